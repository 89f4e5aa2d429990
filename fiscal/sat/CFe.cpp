#include "fiscal/sat/CFe.h"

#include <QFileInfo>
#include <QSaveFile>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFeR.h"
#include "fiscal/sat/CFeW.h"
#include "fiscal/sat/TextoDocumentoSAT.h"

namespace vvnCFe {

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
  FXMLOriginal = GerarTextoSAT<TCFeW>(*this, ApenasTagsAplicacao, &FAlertas);
  return FXMLOriginal;
}

QByteArray TCFe::AsXMLString() {
  if (!FXMLOriginal.isEmpty()) return FXMLOriginal;
  return GerarXML(false);
}

void TCFe::SetXMLString(const QByteArray& AValue) {
  LerTextoSAT<TCFeR>(*this, AValue, FXMLOriginal);
}

bool TCFe::LoadFromFile(const QString& AFileName) {
  SetXMLString(LerLinhasArquivoSAT(AFileName));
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
