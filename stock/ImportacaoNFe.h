#pragma once
// The pure rules of the supplier NF-e import: which document codes the
// invoice keeps, what counts as a barcode, the unit cost an item enters
// stock with, and the CSOSN a new product proposes for the item's CFOP.
#include <QString>
#include <optional>

namespace importacaonfe {

// A barcode is 8 to 13 digits: "SEM GTIN", 14-digit box codes and anything
// with letters are not looked up and never become a product's barcode.
bool EhCodigoBarras(const QString& codigo);

// A postal code kept as the 8 digits it is written with (leading zeros too);
// 0 or no code gives an empty text.
QString CepOitoDigitos(int cep);

// The document's tax codes the invoice keeps. A code outside the known ones
// (or none) is no code: it stays empty for the user to choose in the review,
// never becomes "00" or another code the document did not give, and is never
// written into a product the import creates.
// The ICMS situation under the normal regime: 00, 10, 20, 30, 40, 41, 45,
// 50, 51, 60, 70, 80, 81 and 90.
std::optional<int> CstIcmsDoCodigo(const QString& codigo);
// The CSOSN under the simple regimes: 101, 102, 103, 201, 202, 203, 300, 400,
// 500 and 900.
std::optional<int> CsosnDoCodigo(const QString& codigo);
// PIS and COFINS: 01 to 09, 49 to 56, 60 to 67, 70 to 75, 98 and 99.
std::optional<int> CstPisCofinsDoCodigo(const QString& codigo);

// The unit cost: with the switch, unit price plus IPI and ICMS ST per unit,
// rounded to cents; without it the unit price as it stands.
double CustoUnitario(bool incluirImpostos, double valorUnitario, double valorIpi, double valorIcmsSt,
                     double quantidade);

// The CSOSN a new product proposes for the item's CFOP ("5102" / "5.102" ->
// "102", "5405" -> "500", "5403" -> "400"); none for any other CFOP.
std::optional<QString> CsosnSugeridoPorCfop(const QString& cfop);

// The margin a sale value gives over the unit price (0 when the price is 0)
// and the sale value a margin gives (nothing for a negative margin).
double MargemDoValorVenda(double valorVenda, double valorUnitario);
std::optional<double> ValorVendaDaMargem(double margem, double valorUnitario);

}  // namespace importacaonfe
