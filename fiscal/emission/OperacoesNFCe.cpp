/*
 * Sends each NFC-e operation either to an installed back-end or to a GerarNFCe built for that one
 * call. The shared set in operacoes() decides, and each member is tested by itself, so a set may
 * replace Imprimir alone and leave the rest on GerarNFCe. Both routes answer alike: the bool is
 * the return value, code and message go out through the reference parameters.
 */
#include "fiscal/emission/OperacoesNFCe.h"

#include <utility>

#include "fiscal/emission/GeradoresFiscais.h"

namespace {

OperacoesNFCe& operacoes() {
  static OperacoesNFCe o;
  return o;
}

// Without an installed back-end each operation runs the NFC-e emission's own
// (GerarNFCe), reporting its code and message.
bool resultado(GerarNFCe& g, bool ok, int& codigoRet, QString& mensagem) {
  // The operation has already run when this body starts, because a call's arguments are evaluated
  // first and g is a reference; the code and message read here are therefore the ones it left.
  codigoRet = g.codigoRet;
  mensagem = g.mensagem;
  return ok;
}

}  // namespace

// The old set is moved out to the caller, who can install it again to restore it; passing
// OperacoesNFCe{} puts the operations back on GerarNFCe.
OperacoesNFCe DefinirOperacoesNFCe(OperacoesNFCe novas) { return std::exchange(operacoes(), std::move(novas)); }

bool CancelarNFCeVenda(int idVenda, int idEmpresa, const QString& justificativa, const QString& chave, int& codigoRet,
                  QString& mensagem) {
  if (!operacoes().Cancelar) {
    GerarNFCe g;
    return resultado(g, g.Cancelar(idVenda, idEmpresa, justificativa, chave), codigoRet, mensagem);
  }
  return operacoes().Cancelar(idVenda, idEmpresa, justificativa, chave, codigoRet, mensagem);
}

bool ImprimirNFCeVenda(int idVenda, int idEmpresa, bool pdf, const QString& caminhoPdf, int& codigoRet, QString& mensagem) {
  if (!operacoes().Imprimir) {
    GerarNFCe g;
    return resultado(g, g.Imprimir(idVenda, idEmpresa, pdf, caminhoPdf), codigoRet, mensagem);
  }
  return operacoes().Imprimir(idVenda, idEmpresa, pdf, caminhoPdf, codigoRet, mensagem);
}

bool TransmitirContingenciaNFCeVenda(int idVenda, int idEmpresa, int& codigoRet, QString& mensagem) {
  if (!operacoes().TransmitirContingencia) {
    GerarNFCe g;
    return resultado(g, g.TransmitirContingencia(idVenda, idEmpresa), codigoRet, mensagem);
  }
  return operacoes().TransmitirContingencia(idVenda, idEmpresa, codigoRet, mensagem);
}

bool InutilizarNumeracaoNFCe(const QString& justificativa, int ano, int modelo, int serie, int numeroInicial,
                             int numeroFinal, QString& pNomeXML, int& codigoRet, QString& mensagem) {
  if (!operacoes().Inutilizar) {
    GerarNFCe g;
    return resultado(g, g.Inutilizar(justificativa, ano, modelo, serie, numeroInicial, numeroFinal, pNomeXML),
                     codigoRet, mensagem);
  }
  return operacoes().Inutilizar(justificativa, ano, modelo, serie, numeroInicial, numeroFinal, pNomeXML, codigoRet,
                                mensagem);
}
