#pragma once
// How much a stored sale item comes to, shown once.
//
// An item's total ite_005 and its discount column do not mean the same on
// every item: a category promotion is taken out of ite_005 when the item is
// written (ite_005 is then already net) and also recorded in `desconto`, while
// a discount given later by the item actions dialog only goes to `desconto`
// (and to the sale's discount log), leaving ite_005 as it was. "ite_005 -
// desconto" therefore takes a promotion off twice. The net amount is worked
// out from the gross value instead: quantity x unit price plus the add-ons
// (`acrescimo`), in cents, less the whole discount. The part of the discount
// that is already inside ite_005 (the promotion) is the gross value less
// ite_005, never below 0 nor above the discount.
#include <QString>

// SQL expressions over the VENDAITEM alias given.
QString SqlValorBrutoItem(const QString& alias);
QString SqlDescontoEmbutidoItem(const QString& alias);
QString SqlValorLiquidoItem(const QString& alias);
