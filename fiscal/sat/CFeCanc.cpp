/*
 * Converts one cancellation between its fields, its XML and a file, with FXMLOriginal as the kept
 * text that saving prefers over the fields.
 */
#include "fiscal/sat/CFeCanc.h"

#include "fiscal/sat/CFeCancR.h"
#include "fiscal/sat/CFeCancW.h"
#include "fiscal/sat/TextoDocumentoSAT.h"

namespace vvnCFe {

void TCFeCanc::Clear() {
  infCFe.Clear();
  ide.Clear();
  Emit.Clear();
  ClearSessao();
}

void TCFeCanc::ClearSessao() {
  FXMLOriginal.clear();
  NomeArquivo.clear();
  ide.ClearSessao();
  Dest.Clear();
  Total.Clear();
  InfAdic.Clear();
  signature.Clear();
}

QByteArray TCFeCanc::GerarXML(bool ApenasTagsAplicacao) {
  FXMLOriginal = GerarTextoSAT<TCFeCancW>(*this, ApenasTagsAplicacao);
  return FXMLOriginal;
}

QByteArray TCFeCanc::AsXMLString() {
  // Field changes made after a read or generation stay out of this text until GerarXML runs again.
  if (!FXMLOriginal.isEmpty()) return FXMLOriginal;
  return GerarXML(false);
}

void TCFeCanc::SetXMLString(const QByteArray& AValue) { LerTextoSAT<TCFeCancR>(*this, AValue, FXMLOriginal); }

bool TCFeCanc::LoadFromFile(const QString& AFileName) {
  SetXMLString(LerLinhasArquivoSAT(AFileName));
  // Set after the read, because the reader's Clear empties NomeArquivo.
  NomeArquivo = AFileName;
  return true;
}

bool TCFeCanc::SaveToFile(const QString& AFileName) {
  GravarArquivoCFe(AFileName, AsXMLString());
  NomeArquivo = AFileName;
  return true;
}

}  // namespace vvnCFe
