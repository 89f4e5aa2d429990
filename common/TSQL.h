#pragma once
// The SQL texts of the channel clients. Each method answers a statement's
// text; every value a statement needs is a ":NAME" parameter the caller binds.
#include <QString>

class TSQL {
 public:
  // pedido_ifood of today's iFood sales in transit (state 6) whose dispatch
  // was not told yet.
  QString BuscarDespacho() const;
  // The same, for take-away orders (no delivery fee) with an empty answer.
  QString BuscarProntoParaRetirar() const;
  // ven_027 (the operator's reason) and pedido_ifood of today's iFood sales
  // cancelled in the program and not yet told, nor cancelled by iFood itself.
  QString BuscarVendaIFoodCanceladoOperador() const;
  // :RETORNO, :REFERENCE.
  QString AtualizarBuscarDespacho() const;
  // :pedido_ifood.
  QString AtualizarVendaIFoodCanceladoOperador() const;
  // :pedido_ifood: the sale was cancelled by iFood, not by the program.
  QString UpdateCancelamentoPedido() const;
};
