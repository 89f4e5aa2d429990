/*
 * Issues a sale's NFC-e or CF-e and describes SAT return codes through three replaceable
 * back-ends, each kept in one slot shared by the whole process. The Definir functions install a
 * back-end and hand back the previous one, so a caller can restore it. Each Autorizar clears its
 * result fields, then passes the request to the current back-end along with codigoRet and
 * mensagem.
 */
#include "sales/closing/GeradoresFiscais.h"

#include <stdexcept>
#include <utility>

namespace {

// Built on first use, so installing a back-end does not depend on the order of static
// initialisation.
AutorizadorNFCe& autorizadorNFCe() {
  static AutorizadorNFCe a;
  return a;
}

AutorizadorCFe& autorizadorCFe() {
  static AutorizadorCFe a;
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

QString MensagemCFeIndisponivel() {
  return QStringLiteral(
      "A emissão de CF-e pelo SAT ainda não está disponível neste sistema. "
      "Feche a venda sem documento fiscal.");
}

QString MensagemRetornoSATIndisponivel() {
  return QStringLiteral("Descrição dos códigos de retorno do SAT não disponível.");
}

// bFinalizacaoDelivery is consumed even when no back-end is installed, so a retry must set it
// again.
bool GerarNFCe::Autorizar(int pk_venda, int id_empresa, bool em_contingencia, bool modoDelivery, int pIdEmpEmissao) {
  codigoRet = 0;
  mensagem.clear();
  // Read once, by this document only.
  const bool finalizacaoDelivery = std::exchange(bFinalizacaoDelivery, false);
  // A copy, so installing another back-end during the call leaves this one intact.
  const AutorizadorNFCe a = autorizadorNFCe();
  if (!a) {
    codigoRet = -1;
    mensagem = MensagemNFCeIndisponivel();
    return false;
  }
  const PedidoNFCe pedido{pk_venda,     id_empresa, em_contingencia,     modoDelivery,
                          pIdEmpEmissao, imprimirNota, Antecipado, finalizacaoDelivery};
  return a(pedido, codigoRet, mensagem);
}

AutorizadorNFCe DefinirAutorizadorNFCe(AutorizadorNFCe autorizador) {
  return trocar(autorizadorNFCe(), std::move(autorizador));
}

// When this throws, codigoRet stays 0 and mensagem empty; the reason travels only in the
// exception.
bool GerarCFe::Autorizar(int Ven_001, int Emp_001) {
  codigoRet = 0;
  mensagem.clear();
  const AutorizadorCFe a = autorizadorCFe();
  // Without a back-end there is no device to answer: the closing shows this as
  // a failed communication with the SAT, with the reason.
  if (!a) throw std::runtime_error(MensagemCFeIndisponivel().toStdString());
  return a(PedidoCFe{Ven_001, Emp_001, imprimirNota}, codigoRet, mensagem);
}

AutorizadorCFe DefinirAutorizadorCFe(AutorizadorCFe autorizador) {
  return trocar(autorizadorCFe(), std::move(autorizador));
}

QString TextoRetornoSAT(int codigo) {
  const DescricaoRetornoSAT d = descricaoSAT();
  return d ? d(codigo) : MensagemRetornoSATIndisponivel();
}

DescricaoRetornoSAT DefinirTextoRetornoSAT(DescricaoRetornoSAT descricao) {
  return trocar(descricaoSAT(), std::move(descricao));
}
