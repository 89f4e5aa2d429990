#pragma once
// What the keyboard checkout reads out of a typed or scanned code, without the
// database or widgets: the quantity prefix ("3*7891234"), the weight barcode of
// label scales (product code and price in cents), the quantity such a barcode
// stands for (with the small-unit rule of "UN" and "PC"), the tare of a scale
// read and the texts of a scale read without a weight. The touch screens parse
// their codes elsewhere.
#include <QString>

// A number as the checkout's fields take it: "1,5", "1.5" or "1.234,5". False
// for an empty text or one that is not a number.
bool LerNumeroDigitado(const QString& texto, double& valor);
double NumeroDigitado(const QString& texto, double padrao);
// Only the digits 0 to 9 (and at least one).
bool TextoSoDigitos(const QString& texto);

// "3*7891234": the quantity before the first '*', the code after it.
struct PrefixoQuantidadePDV {
  bool temPrefixo = false;   // the text holds a '*'
  bool valido = true;        // the part before the '*' is a number (also when there is none)
  double quantidade = 0;     // the number before the '*' (0 when invalid or absent)
  QString textoQuantidade{}; // the trimmed part before the '*'
  QString codigo{};          // the trimmed code (after the '*' when there is one)
};
PrefixoQuantidadePDV SepararPrefixoQuantidade(const QString& texto);

// What the typing of '*' moves to the quantity field: the number before it, 1
// when that is not a number.
double QuantidadeAntesDoAsterisco(const QString& texto);

// The layout of the weight barcodes (EDBALANCALARGURACODIGOBARRAS,
// EDBALANCALARGURACODIGOPRODUTO, EDBALANCACODIGOBARRASDIGITOINICIAL).
struct LayoutCodigoBalanca {
  int largura = 0;         // W: the whole barcode
  int larguraProduto = 0;  // P: the product part
  int digitoInicial = 0;   // D: the first character
};

// A weight barcode: W characters, the first the digit D.
bool EhCodigoBalanca(const QString& codigo, const LayoutCodigoBalanca& layout);

// The parts of a weight barcode: character 1 is D, 2 to P+1 the product code
// (leading zeros drop), P+2 to W-1 the price in cents, W a check digit that is
// not checked.
struct CodigoBalancaPDV {
  bool produtoValido = false;  // the product part is a whole number
  bool valorValido = false;    // the price part is a number
  QString codigoProduto{};     // the product code without its leading zeros ("1234")
  double valorCentavos = 0;    // 1234 for "01234"
};
CodigoBalancaPDV LerCodigoBalanca(const QString& codigo, const LayoutCodigoBalanca& layout);

// The quantity a weight barcode sells: its price in cents / the product's price
// / 100. 0 when the price is not above 0.
double QuantidadeCodigoBalanca(double valorCentavos, double precoProduto);

// The quantity the checkout writes for a weight barcode: the three-decimal
// quantity when it is above 0; otherwise, for a product sold by the unit ("UN"
// or "PC") whose quantity is below 1, the quantity times 1000 (the label scale
// printed grams of a unit product).
double QuantidadeFinalCodigoBalanca(double quantidade, const QString& unidade);

// The quantity of a scale read: the weight less the tare, unless the weight is
// below the tare (then the weight as read).
double PesoDescontandoTara(double peso, double tara);

// The detail of a scale read without a weight, by the scale's last code
// (0 time-out, -1 unstable, -2 negative, -9 communication, -10 overweight).
QString TextoLeituraBalanca(double codigo);
