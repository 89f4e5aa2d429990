#include "fiscal/sat/Rede.h"

#include <QRegularExpression>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/RedeR.h"
#include "fiscal/sat/RedeW.h"
#include "fiscal/sat/TextoDocumentoSAT.h"

namespace vvnRede {

void TRede::Clear() { *this = TRede{}; }

QByteArray TRede::GetXMLString() const {
  TRedeW escritor(*this);
  escritor.Opcoes.IdentarXML = true;
  escritor.Opcoes.TamanhoIdentacao = 3;
  escritor.GerarXml();  // alerts do not stop the document
  return vvnCFe::TextoDocumentoSAT(escritor.Gerador.ArquivoFormatoXML);
}

void TRede::SetXMLString(const QByteArray& AValue) {
  TRedeR leitor(*this);
  leitor.Leitor.Arquivo = vvnCFe::TextoParaLeitura(AValue);
  leitor.LerXml();
}

bool TRede::LoadFromFile(const QString& AFileName) {
  SetXMLString(vvnCFe::LerLinhasArquivoSAT(AFileName));
  return true;
}

bool TRede::SaveToFile(const QString& AFileName, bool /*ApenasTagsAplicacao*/) const {
  vvnCFe::GravarArquivoCFe(AFileName, vvnCFe::LinhasCRLF(GetXMLString()));
  return true;
}

QString MascararSegredosRede(const QString& texto) {
  static const QRegularExpression segredo(
      QStringLiteral("(<(codigo|senha|proxy_senha)(?:\\s[^>]*)?>)([^<]+)(</\\2\\s*>)"),
      QRegularExpression::CaseInsensitiveOption);
  QString resultado = texto;
  resultado.replace(segredo, QStringLiteral("\\1***\\4"));
  return resultado;
}

}  // namespace vvnRede
