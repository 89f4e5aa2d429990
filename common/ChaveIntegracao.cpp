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
  return NomeOrigemPedido(origem) + QLatin1Char(':') + idPedido.trimmed();
}
