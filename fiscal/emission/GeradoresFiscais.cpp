/*
 * Routes an NFC-e request or a SAT code lookup to an installed std::function, or to the built-in
 * implementation when none is installed. Each function sits in a function-local static, empty at
 * first and shared by the whole process, so an install affects later calls until the previous one
 * is put back.
 */
#include "fiscal/emission/GeradoresFiscais.h"

#include <utility>

#include "fiscal/emission/AutorizarNFCe.h"
#include "fiscal/sat/TextoRetornoSAT.h"

namespace {

AutorizadorNFCe& autorizadorNFCe() {
  static AutorizadorNFCe a;
  return a;
}

DescricaoRetornoSAT& descricaoSAT() {
  static DescricaoRetornoSAT d;
  return d;
}

template <typename F>
F trocar(F& atual, F novo) {
  F anterior = std::move(atual);
  atual = std::move(novo);
  return anterior;
}

}  // namespace

QString MensagemNFCeIndisponivel() {
  return QStringLiteral(
      "A emissão de NFC-e ainda não está disponível neste sistema. Feche a venda sem documento fiscal.");
}


bool GerarNFCe::Autorizar(int pk_venda, int id_empresa, bool em_contingencia, bool modoDelivery, int pIdEmpEmissao) {
  // Cleared first so a reused generator does not carry an earlier failure into this result.
  codigoRet = 0;
  mensagem.clear();
  // Read once, by this document only.
  const bool finalizacaoDelivery = std::exchange(bFinalizacaoDelivery, false);
  // A copy keeps the callable alive through the call even if it installs another back-end.
  const AutorizadorNFCe a = autorizadorNFCe();
  const PedidoNFCe pedido{pk_venda,     id_empresa, em_contingencia,     modoDelivery,
                          pIdEmpEmissao, imprimirNota, Antecipado, finalizacaoDelivery};
  // Without a back-end of its own the emission itself does the work.
  if (!a) return AutorizarNFCeVenda(pedido, codigoRet, mensagem);
  return a(pedido, codigoRet, mensagem);
}

AutorizadorNFCe DefinirAutorizadorNFCe(AutorizadorNFCe autorizador) {
  return trocar(autorizadorNFCe(), std::move(autorizador));
}

QString TextoRetornoSAT(int codigo) {
  const DescricaoRetornoSAT d = descricaoSAT();
  return d ? d(codigo) : vvnSAT::TextoRetornoSAT(codigo);
}

DescricaoRetornoSAT DefinirTextoRetornoSAT(DescricaoRetornoSAT descricao) {
  return trocar(descricaoSAT(), std::move(descricao));
}
