/*
 * Builds the integration key of an imported order and the SQL around it: the index statements and
 * the condition that finds a sale by that key.
 */
#include "common/ChaveIntegracao.h"

QString NomeOrigemPedido(OrigemPedido origem) {
  switch (origem) {
    case OrigemPedido::ComandaWeb:
      return QStringLiteral("COMANDAWEB");
    case OrigemPedido::Ecommerce:
      return QStringLiteral("ECOMMERCE");
    case OrigemPedido::IFood:
      break;
  }
  return QStringLiteral("IFOOD");
}

QString ChaveIntegracaoPedido(OrigemPedido origem, const QString& idPedido) {
  // An iFood id " 123 " gives "IFOOD:123".
  return NomeOrigemPedido(origem) + QLatin1Char(':') + idPedido.trimmed();
}

QString SqlIndiceChaveIntegracao() {
  return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON public.venda (%2) WHERE %2 IS NOT NULL")
      .arg(QLatin1String(kIndiceChaveIntegracao), QLatin1String(kColunaChaveIntegracao));
}

QString CondicaoPedidoIntegrado() {
  // The old-number fallback needs an empty key, so a keyed sale of another channel with the same
  // number never matches.
  return QStringLiteral("(CHAVE_INTEGRACAO = :CHAVE OR (CHAVE_INTEGRACAO IS NULL AND PEDIDO_IFOOD = :PEDIDO))");
}

QString SqlIndiceAceiteIntegracao() {
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON public.venda (ven_001) WHERE %2 = 'P'")
      .arg(QLatin1String(kIndiceAceiteIntegracao), QLatin1String(kColunaAceiteIntegracao));
}
