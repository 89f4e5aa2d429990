#pragma once
// Sinkora's web-store client: the client of common/IntegracaoEcommerce.h with
// its writer filled in. Each order of an import pass becomes a delivery sale
// (type 'D', state 8, CANAL 2) with its customer, lines and payment row,
// through the imported-order writer (common/IntegracaoPedido.h) under the key
// ECOMMERCE:<idPedido>, in one transaction per order: an order is written
// whole or not at all, and an order polled again is never a second sale.
//
// With automatic acceptance (configuracao.ini [GERAL]
// INTEGRACAO_ACEITA_AUTOMATICO) the sale is written with its print flag for
// Kestrova and the acceptance it owes the store (common/IntegracaoPedido.h).
// After an order's commit the store is told that the order and its customer
// were taken in and, when owed, "in preparation" (recorded); each pass first
// tells the store of the acceptances earlier passes still owe.
//
// With a job runner every order is a job of its own (posted in list order),
// so the window's other work runs between two orders; without one (tests,
// tools) the orders are written at once. An order whose write fails raises
// out of its job (the runner's error handler gets it, and the log area
// SITE\ the message): the orders before it stay written, those after it in
// the same pass are left for the next pass. Jobs still queued when the client
// goes away do nothing.
#include <memory>

#include "common/IntegracaoEcommerce.h"
#include "common/IntegracaoPedido.h"

class TFilaTrabalhos;

namespace db {
class Connection;
}

class TIntegracaoEcommerceSinkora : public TIntegracaoEcommerce {
 public:
  // conexao: the data module's connection (the writer's); fila: the window's
  // runner, or null to write in the caller's call.
  TIntegracaoEcommerceSinkora(db::Connection& conexao, TFilaTrabalhos* fila);

  // How many sales the jobs of this client wrote so far (for the window's log
  // and tests).
  int PedidosGravados() const { return gravados_; }

  // The product code of a line or complement that the store sent without one
  // ("" or "0"): the order id followed by the running counter of the order's
  // lines and complements, e.g. 123 and 2 give "1232".
  static QString CodigoSubstituto(qint64 idPedido, int contador);
  // The store's payment code n (1..10) as the payment method id of the
  // settings' _n; 0 (the default method) for another code or a text that is
  // not a number.
  static long long FormaPagamento(const TConfigECommerce& config, int codigo);

 protected:
  void GravarPedidos() override;
  void EnviarPendentes() override;

 private:
  // "In preparation" as an acceptance's answer.
  RespostaAceite EmPreparo(qint64 idPedido);
  // Writes one order (the checks, the transaction, the reports after it).
  void GravarPedido(UECommerce_Pedidos::TItems pedido);

  db::Connection& conexao_;
  TFilaTrabalhos* fila_;
  int gravados_ = 0;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};
