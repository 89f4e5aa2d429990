#include "fiscal/emission/OperacoesNFCe.h"

#include <utility>

#include "fiscal/emission/GeradoresFiscais.h"

namespace {

OperacoesNFCe& operacoes() {
  static OperacoesNFCe o;
  return o;
}

bool recusar(int& codigoRet, QString& mensagem) {
  codigoRet = -1;
  mensagem = MensagemNFCeIndisponivel();
  return false;
}

}  // namespace

OperacoesNFCe DefinirOperacoesNFCe(OperacoesNFCe novas) { return std::exchange(operacoes(), std::move(novas)); }

bool CancelarNFCe(int idVenda, int idEmpresa, const QString& justificativa, const QString& chave, int& codigoRet,
                  QString& mensagem) {
  if (!operacoes().Cancelar) return recusar(codigoRet, mensagem);
  return operacoes().Cancelar(idVenda, idEmpresa, justificativa, chave, codigoRet, mensagem);
}

bool ImprimirNFCe(int idVenda, int idEmpresa, bool pdf, const QString& caminhoPdf, int& codigoRet, QString& mensagem) {
  if (!operacoes().Imprimir) return recusar(codigoRet, mensagem);
  return operacoes().Imprimir(idVenda, idEmpresa, pdf, caminhoPdf, codigoRet, mensagem);
}

bool TransmitirContingenciaNFCe(int idVenda, int idEmpresa, int& codigoRet, QString& mensagem) {
  if (!operacoes().TransmitirContingencia) return recusar(codigoRet, mensagem);
  return operacoes().TransmitirContingencia(idVenda, idEmpresa, codigoRet, mensagem);
}
