#pragma once
// The key that names an imported order in VENDA.chave_integracao:
// "<origin>:<the channel's order id>". The column is unique where set, so an
// order becomes one sale whichever program (Kestrova or Sinkora) and whichever
// connection imports it; an insert that meets the key again fails with a
// unique violation and means "already imported".
//
// Both iFood APIs (merchant and the older POS API) give the same origin, so a
// switch of API imports nothing again.
#include <QString>

enum class OrigemPedido { ComandaWeb, Ecommerce, IFood };

// "COMANDAWEB", "ECOMMERCE", "IFOOD".
QString NomeOrigemPedido(OrigemPedido origem);
// The key; the order id trimmed of blanks.
QString ChaveIntegracaoPedido(OrigemPedido origem, const QString& idPedido);
