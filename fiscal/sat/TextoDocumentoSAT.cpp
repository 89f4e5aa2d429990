/*
 * Converts XML texts between the form a writer produces, the bytes a SAT document stores and the
 * text a reader takes. Storing and reading share one test for a UTF-8 declaration, so what the
 * first function declares the second decodes as such. The line functions are separate from that
 * path and only settle line ends, working on single bytes.
 */
#include "fiscal/sat/TextoDocumentoSAT.h"

#include <QFile>
#include <QStringView>

#include "fiscal/dfe/Excecoes.h"
#include "platform/text/Cp1252.h"

namespace vvnCFe {
namespace {

const QByteArray kDeclaracaoUTF8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Whether the first 50 characters declare UTF-8: "encoding" and, after it, "utf-8".
bool declaraUTF8(const QByteArray& texto) {
  const QByteArray inicio = texto.left(50).toLower();
  const qsizetype p = inicio.indexOf("encoding");
  // The search for "utf-8" starts at "encoding", so a mention before it does not count. The
  // declaration added here is 38 characters long and fits the 50 examined.
  return p >= 0 && inicio.indexOf("utf-8", p) >= 0;
}

// The text without its XML declaration (a "<?xml" ... "?>" at its start).
QString semDeclaracao(const QString& texto) {
  qsizetype i = 0;
  while (i < texto.size() && texto[i].isSpace()) ++i;
  if (!QStringView(texto).mid(i).startsWith(QLatin1String("<?xml"))) return texto;
  const qsizetype fim = texto.indexOf(QLatin1String("?>"), i);
  // An unclosed declaration leaves the text whole; otherwise blanks before the declaration go with
  // it.
  return fim < 0 ? texto : texto.mid(fim + 2);
}

}  // namespace

QByteArray TextoDocumentoSAT(const QString& gerado) {
  QByteArray xml = txt::FromCp1252(txt::ToCp1252(gerado)).toUtf8();
  if (!declaraUTF8(xml)) xml.prepend(kDeclaracaoUTF8);
  return xml;
}

QString TextoParaLeitura(const QByteArray& bytes) {
  if (!declaraUTF8(bytes)) return txt::FromCp1252(bytes);
  return semDeclaracao(txt::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : txt::FromCp1252(bytes));
}

QByteArray LerLinhasArquivoSAT(const QString& AFileName) {
  QFile arquivo(AFileName);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    throw dfe::EVUVeDFeException(
        QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(AFileName, arquivo.errorString()));
  }
  QByteArray bytes = arquivo.readAll();
  // UTF-16 has to be decoded before the split, which compares single bytes.
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
    bytes = txt::ToCp1252(txt::DecodificarTexto(bytes));
  return LinhasCRLF(bytes);
}

QByteArray LinhasCRLF(const QByteArray& bytes) {
  QByteArray texto;
  texto.reserve(bytes.size() + bytes.size() / 32 + 2);
  qsizetype inicio = 0;
  while (inicio < bytes.size()) {
    qsizetype fim = inicio;
    while (fim < bytes.size() && bytes[fim] != '\r' && bytes[fim] != '\n') ++fim;
    texto.append(bytes.constData() + inicio, fim - inicio);
    texto.append("\r\n");
    // CR LF counts as one line end, while "a\r\rb" keeps its empty middle line.
    if (fim < bytes.size() && bytes[fim] == '\r' && fim + 1 < bytes.size() && bytes[fim + 1] == '\n') ++fim;
    inicio = fim + 1;
  }
  return texto;
}

}  // namespace vvnCFe
