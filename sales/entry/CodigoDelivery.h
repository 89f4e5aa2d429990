#pragma once
// What the delivery order entry reads out of its code line, without the
// database or widgets: a quantity, a star and a code ("3*789"), a weight
// barcode of a label scale (product code and price in cents), or a plain code;
// the quantity such a barcode stands for; the 70 % price of a small part.
// Built on the checkout's readers (CodigoPDV.h).
#include <QString>

#include "sales/entry/CodigoPDV.h"
#include "sales/entry/RegrasFracionado.h"  // the 70 % price of a small part

enum class TipoCodigoDelivery {
  Vazio,       // nothing typed: nothing to look up
  Invalido,    // "Informações inválidas!": an unreadable quantity or barcode
  Quantidade,  // "3*789": the quantity before the star, the code after it
  Balanca,     // a weight barcode: the product code and its price part
  Simples,     // any other code
};

struct CodigoDigitadoDelivery {
  TipoCodigoDelivery tipo = TipoCodigoDelivery::Vazio;
  QString codigo{};          // the product code (mat_004) to look up
  double quantidade = 1;     // the quantity to sell
  // The quantity came with the code (star or barcode) and stays even for a
  // product weighed on the scale.
  bool quantidadeInformada = false;
  double valorCentavos = 0;  // of a weight barcode: the price part
};

// Reads a typed code (trimmed first). campoQuantidade is the text of the
// quantity field, which a retail company's plain code sells (1 when it is 0
// or not a number; 1 for other companies). A weight barcode's quantity is
// left for QuantidadeBalancaDelivery, which needs the product's price.
CodigoDigitadoDelivery LerCodigoDelivery(const QString& texto, const LayoutCodigoBalanca& layout, bool mercado,
                                         const QString& campoQuantidade);

// The quantity of a weight barcode: the price part / the product's price / 100,
// to three decimals; 0 (a failure) when the price is not above 0.
double QuantidadeBalancaDelivery(double valorCentavos, double precoProduto);
