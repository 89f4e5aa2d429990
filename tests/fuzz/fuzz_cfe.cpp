// The SAT documents' readers with any text, as the SAT device's answer or a
// saved file reaches them: the CF-e, its cancellation and the network
// settings, then their writers on what was read. A text they read is one
// they read again into the same values; whatever they refuse, they refuse
// with the fiscal exception or a conversion error, never a crash; the
// writers write whatever the readers left, without raising.
#include <stdexcept>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/Rede.h"
#include "fuzz_apoio.h"

namespace {

// One document kind: read, read again alike, write in both modes.
template <class Documento>
void LerEscrever(const QByteArray& bytes) {
  Documento doc;
  try {
    doc.SetXMLString(bytes);
  } catch (const dfe::EVUVeDFeException&) {
    return;
  } catch (const std::invalid_argument&) {
    return;  // an impossible date or an item number that is none
  } catch (const std::out_of_range&) {
    return;
  }
  FUZZ_EXIGE(doc.XMLOriginal() == bytes, "o texto lido não ficou guardado");
  Documento outro;
  outro.SetXMLString(bytes);
  FUZZ_EXIGE(outro == doc, "a mesma leitura deu outro documento");
  const QByteArray completo = doc.GerarXML(false);
  const QByteArray aplicacao = doc.GerarXML(true);
  FUZZ_EXIGE(completo.startsWith("<?xml") && aplicacao.startsWith("<?xml"), "documento sem declaração");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  LerEscrever<vvnCFe::TCFe>(bytes);
  LerEscrever<vvnCFe::TCFeCanc>(bytes);

  // The network settings read anything; what they write they read back alike.
  vvnRede::TRede rede;
  rede.SetXMLString(bytes);
  const QByteArray xml = rede.AsXMLString();
  vvnRede::TRede lida;
  lida.SetXMLString(xml);
  FUZZ_EXIGE(lida.AsXMLString() == xml, "a configuração de rede escrita não se lê igual");
  return 0;
}
