#include "fiscal/sat/CFe.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFeR.h"
#include "fiscal/sat/CFeW.h"
#include "platform/text/Cp1252.h"

namespace vvnCFe {
namespace {

const QByteArray kDeclaracaoUTF8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Whether the first 50 characters declare UTF-8: "encoding" and, after it, "utf-8".
bool declaraUTF8(const QByteArray& texto) {
  const QByteArray inicio = texto.left(50).toLower();
  const qsizetype p = inicio.indexOf("encoding");
  return p >= 0 && inicio.indexOf("utf-8", p) >= 0;
}

// The text without its XML declaration (a "<?xml" ... "?>" at its start).
QString semDeclaracao(const QString& texto) {
  qsizetype i = 0;
  while (i < texto.size() && texto[i].isSpace()) ++i;
  if (!QStringView(texto).mid(i).startsWith(QLatin1String("<?xml"))) return texto;
  const qsizetype fim = texto.indexOf(QLatin1String("?>"), i);
  return fim < 0 ? texto : texto.mid(fim + 2);
}

}  // namespace

void TCFe::Clear() {
  infCFe.Clear();
  ide.Clear();
  Emit.Clear();
  ClearSessao();
}

void TCFe::ClearSessao() {
  FXMLOriginal.clear();
  NomeArquivo.clear();
  ide.ClearSessao();
  Dest.Clear();
  Entrega.Clear();
  Det.Clear();
  Total.Clear();
  Pagto.Clear();
  InfAdic.Clear();
  obsFisco.Clear();
  signature.Clear();
}

QByteArray TCFe::GerarXML(bool ApenasTagsAplicacao) {
  TCFeW escritor(*this);
  escritor.AplicarOpcoesDoDocumento();
  escritor.GerarXml(ApenasTagsAplicacao);  // alerts do not stop the document

  // Through the system code page, as the device's side reads it: what it
  // cannot hold does not survive.
  QByteArray xml = txt::FromCp1252(txt::ToCp1252(escritor.Gerador.ArquivoFormatoXML)).toUtf8();
  if (!declaraUTF8(xml)) xml.prepend(kDeclaracaoUTF8);
  FXMLOriginal = xml;
  return xml;
}

QByteArray TCFe::AsXMLString() {
  if (!FXMLOriginal.isEmpty()) return FXMLOriginal;
  return GerarXML(false);
}

void TCFe::SetXMLString(const QByteArray& AValue) {
  QString texto;
  if (declaraUTF8(AValue)) {
    texto = semDeclaracao(txt::IsValidUtf8(AValue) ? QString::fromUtf8(AValue) : txt::FromCp1252(AValue));
  } else {
    texto = txt::FromCp1252(AValue);
  }
  TCFeR leitor(*this);
  leitor.Leitor.Arquivo = texto;
  leitor.LerXml();
  FXMLOriginal = AValue;
}

bool TCFe::LoadFromFile(const QString& AFileName) {
  QFile arquivo(AFileName);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    throw dfe::EVUVeDFeException(
        QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(AFileName, arquivo.errorString()));
  }
  QByteArray bytes = arquivo.readAll();
  // A byte-order mark names the encoding; the text then goes on in the
  // system code page. Without one the bytes stay as they are.
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
    bytes = txt::ToCp1252(txt::DecodificarTexto(bytes));
  QByteArray texto;
  texto.reserve(bytes.size() + bytes.size() / 32 + 2);
  qsizetype inicio = 0;
  while (inicio < bytes.size()) {
    qsizetype fim = inicio;
    while (fim < bytes.size() && bytes[fim] != '\r' && bytes[fim] != '\n') ++fim;
    texto.append(bytes.constData() + inicio, fim - inicio);
    texto.append("\r\n");
    if (fim < bytes.size() && bytes[fim] == '\r' && fim + 1 < bytes.size() && bytes[fim + 1] == '\n') ++fim;
    inicio = fim + 1;
  }
  SetXMLString(texto);
  NomeArquivo = AFileName;
  return true;
}

bool TCFe::SaveToFile(const QString& AFileName) {
  if (AFileName.isEmpty()) return true;
  GravarArquivoCFe(AFileName, AsXMLString());
  NomeArquivo = AFileName;
  return true;
}

void GravarArquivoCFe(const QString& AFileName, const QByteArray& texto) {
  if (texto.isEmpty() && QFileInfo::exists(AFileName)) return;
  // Replaced whole or not at all: a failed write keeps the file that was there.
  QSaveFile arquivo(AFileName);
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.commit()) {
    throw dfe::EVUVeDFeException(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(AFileName, arquivo.errorString()));
  }
}

}  // namespace vvnCFe
