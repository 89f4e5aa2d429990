/*
 * Builds SQL text for the amounts of a sale item under alias `a`; the other two expressions reuse
 * the gross value.
 */
#include "sales/entry/ValorItemVenda.h"

QString SqlValorBrutoItem(const QString& a) {
  return QStringLiteral("round(cast(coalesce(%1.ite_002, 0) * coalesce(%1.ite_003, 0) + coalesce(%1.acrescimo, 0)"
                        " as numeric), 2)")
      .arg(a);
}

// Discount already taken out of ite_005, never negative: gross 20, discount 5 and ite_005 15 give
// 5.
QString SqlDescontoEmbutidoItem(const QString& a) {
  return QStringLiteral("greatest(0, least(cast(coalesce(%1.desconto, 0) as numeric), %2 - cast(coalesce(%1.ite_005, 0)"
                        " as numeric)))")
      .arg(a, SqlValorBrutoItem(a));
}

QString SqlValorLiquidoItem(const QString& a) {
  return QStringLiteral("(%2 - cast(coalesce(%1.desconto, 0) as numeric))").arg(a, SqlValorBrutoItem(a));
}
