#pragma once
// The price rules of a fractioned item (half-and-half and the pizzas of three
// or four flavours) over a plain list of its parts, without the database or
// widgets; both fraction composers and the delivery entry price through here.
//
// The two switches of a sale type:
//   H (b_item_maior_valor)          the item costs its dearest part;
//   S (b_70pc_categoria_diferente)  parts of different categories each cost
//                                   70 % of their own full price.
// The item comes to the sum of the parts' valor_fracionado:
//   H on, S off  the highest unit value (every part carries it);
//   H off        the plain average of the parts' unit values;
//   H on, S on   that average rounded to cents (halves to the even cent),
//                split equally.
//
// Every recalculation starts again from each part's reference price, so that
// deleting the dearest part, or the last part of another category, brings the
// others back to their own prices (the older screens kept the raised values).
#include <QString>
#include <QVector>

struct ParteFracionada {
  int id_categoria = 0;
  double valor_unit_ref = 0;  // the part's own price (of the item's size)
  // Set by the rules:
  int nro_item = 0;           // 1..n
  double quantidade = 1;      // 1/n
  double valor_unit = 0;      // the unit value as the rules leave it
  double valor_fracionado = 0;  // the part's share of the item (not rounded)
  bool b_70pc_valor_unit = false;
};

// One pass of the split (rateiaValores) over the parts' current unit values;
// the item value a the screens show (0 without parts): the highest unit value
// with H on and S off, else the average rounded to cents. (With H off the item
// is charged the parts' valor_fracionado, the unrounded average.)
double RateiaValores(QVector<ParteFracionada>& partes, bool b_item_maior_valor, bool b_70pc_categoria_diferente);
// True when some part's category differs from another's.
bool CategoriasDiferentes(const QVector<ParteFracionada>& partes);
// valida70pc: with parts of different categories, each unit value becomes
// 70 % of the reference price per whole item (ref x 0.7 / quantidade) and the
// split runs again. False (and nothing changed) when the categories agree.
bool Valida70pc(QVector<ParteFracionada>& partes, bool b_item_maior_valor);
// The whole recalculation after any change of the parts: unit values back to
// the references, the split, and with S the 70 % rule. Returns the item value
// (without add-ons).
double RecalcularFracionado(QVector<ParteFracionada>& partes, bool b_item_maior_valor, bool b_70pc_categoria_diferente);

// The minimum charge of a product sold in a fractional quantity: with the
// switch (CKEXIGIR70PCVALORUNIT...) and the product's b_exige_70pc_valor_unit,
// a quantity above 0 and below 0.7 costs 70 % of one whole unit.
bool Aplica70pc(bool configuracao, bool produtoExige, double quantidade);
// The unit value of such a quantity: the full price x 0.7 / quantity;
// otherwise `valorUnit` as it is.
double ValorUnitario70pc(double valorUnit, double valorUnitRef, double quantidade);
// Both: the unit value the screen shows for the quantity.
double ValorUnitarioMinimo(bool configuracao, bool produtoExige, double valorUnit, double valorUnitRef,
                           double quantidade);
