// The distribution answer reader with any text, as the national environment
// or a saved answer file reaches it: its documents are Base64 of compressed
// data the reader inflates. It raises nothing but EVUVeDFeException, never
// inflates one document beyond its bound, and a reading is repeatable (a
// new reader reads the same items, or fails with the same message).
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/DistDFeInt.h"
#include "fuzz_apoio.h"

using vvnNFe::TRetDistDFeInt;

namespace {

constexpr qint64 kLimite = 1 << 20;

// The result of one reading: true / false, or the message it raised.
QString ler(TRetDistDFeInt& r, const QString& texto) {
  r.TamanhoMaximoDocumento = kLimite;
  r.Leitor.Arquivo = texto;
  try {
    return r.LerXml() ? QStringLiteral("true") : QStringLiteral("false");
  } catch (const dfe::EVUVeDFeException& e) {
    return QStringLiteral("erro: ") + e.Message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const bool registrado = [] {
    vvnNFe::RegistrarTpEventoNFe();
    return true;
  }();
  (void)registrado;
  const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));

  TRetDistDFeInt a(QStringLiteral("NFe"));
  const QString ra = ler(a, texto);
  TRetDistDFeInt b(QStringLiteral("NFe"));
  FUZZ_EXIGE(ler(b, texto) == ra, "a mesma leitura deu outro resultado");
  FUZZ_EXIGE(a.docZip().Count() == b.docZip().Count(), "a mesma leitura deu outra lista");
  FUZZ_EXIGE(ra != QStringLiteral("false") || a.docZip().Count() == 0, "sem retorno e com itens");
  for (int i = 0; i < a.docZip().Count(); ++i) {
    const QString& xml = a.docZip()[i].XML;
    FUZZ_EXIGE(xml == b.docZip()[i].XML, "a mesma leitura deu outro documento");
    FUZZ_EXIGE(xml.isEmpty() || xml.startsWith(QStringLiteral("<?xml")), "documento sem declaração");
    FUZZ_EXIGE(xml.toUtf8().size() <= kLimite + 64, "documento além do limite");
  }
  return 0;
}
