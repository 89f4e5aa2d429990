#pragma once
// What the touch item insertion reads out of its code field, without the
// database or widgets (the keyboard checkout's own reading is CodigoPDV.h):
//   a scale label: W characters starting with the digit D; the P characters
//     after the first are the product code (leading zeros drop), the rest but
//     the check digit is the weight in grams;
//   "quantity*code": the quantity before the first '*' ("2,5" or "2.5");
//   any other text: the code, quantity 1.
#include <QString>

#include "sales/entry/CodigoPDV.h"

enum class TipoCodigoInsercao {
  Vazio,      // nothing typed
  Invalido,   // "Informações inválidas!"
  Etiqueta,   // a scale label
  Quantidade, // "quantity*code"
  Simples,
};

struct CodigoInsercaoTouch {
  TipoCodigoInsercao tipo = TipoCodigoInsercao::Vazio;
  QString codigo{};
  double quantidade = 1;
};

CodigoInsercaoTouch LerCodigoInsercao(const QString& texto, const LayoutCodigoBalanca& layout);

// The quantity a scale label sells of a product: its weight, or, for a
// product sold by the unit ("UN" or "PC") whose label reads below 1, the
// number of units (the label's value times 1000).
double QuantidadeEtiqueta(double quantidade, const QString& unidade);
