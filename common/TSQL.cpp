#include "common/TSQL.h"

QString TSQL::BuscarDespacho() const {
  return QStringLiteral(
      "SELECT pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6 AND retorno_despachar IS NULL AND CANAL = 1");
}

QString TSQL::BuscarProntoParaRetirar() const {
  return QStringLiteral(
      "SELECT pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6"
      " AND (retorno_despachar IS NULL OR retorno_despachar = '') AND CANAL = 1 AND B_TAXA_ENTREGA = FALSE");
}

QString TSQL::BuscarVendaIFoodCanceladoOperador() const {
  return QStringLiteral(
      "SELECT ven_027, pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 2 AND IFOOD_STATUS = 0 AND CANAL = 1"
      " AND IFOOD_CANCELADO_AUTOMATICO = FALSE");
}

QString TSQL::AtualizarBuscarDespacho() const {
  return QStringLiteral("UPDATE venda SET retorno_despachar = :RETORNO WHERE pedido_ifood = :REFERENCE");
}

QString TSQL::AtualizarVendaIFoodCanceladoOperador() const {
  return QStringLiteral("UPDATE venda SET IFOOD_STATUS = 1 WHERE pedido_ifood = :pedido_ifood");
}

QString TSQL::UpdateCancelamentoPedido() const {
  return QStringLiteral(
      "UPDATE venda SET cancelou_sistema = false, IFOOD_CANCELADO_AUTOMATICO = TRUE WHERE pedido_ifood = :pedido_ifood");
}
