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

// The condition on VENDA that finds the sale of an order: its key, or, for a
// sale written before keys existed (key empty), its PEDIDO_IFOOD. Parameters
// :CHAVE and :PEDIDO, in that order (the key and the order id).
QString CondicaoPedidoIntegrado();

// The column and its unique index as both programs create them (Kestrova's
// upgrade and the companion's schema additions), so either may come first.
inline constexpr const char* kColunaChaveIntegracao = "chave_integracao";
inline constexpr const char* kTipoChaveIntegracao = "varchar(120)";
inline constexpr const char* kIndiceChaveIntegracao = "idx_venda_chave_integracao";
QString SqlIndiceChaveIntegracao();

// The channel's acceptance of an imported order (common/IntegracaoPedido.h):
// ACEITE_INTEGRACAO 'P' owed, 'A' taken by the channel, 'R' refused by it
// (null: none owed), DATA_ACEITE_INTEGRACAO when the channel answered; a
// partial index finds the owed ones. Both programs create them as they do the key.
inline constexpr const char* kColunaAceiteIntegracao = "aceite_integracao";
inline constexpr const char* kTipoAceiteIntegracao = "varchar(1)";
inline constexpr const char* kColunaDataAceiteIntegracao = "data_aceite_integracao";
inline constexpr const char* kTipoDataAceiteIntegracao = "timestamp";
inline constexpr const char* kIndiceAceiteIntegracao = "idx_venda_aceite_pendente";
QString SqlIndiceAceiteIntegracao();
