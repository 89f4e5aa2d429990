#pragma once
// Checks of the registration numbers and codes the fiscal layouts carry. Every
// check answers false (ValidarCodigoPais -1) on malformed input; none raises.
#include <QString>

namespace dfe {

// CPF and CNPJ check digits (punctuation allowed; empty or all zeros is invalid).
bool ValidarCNPJ(const QString& cnpj);
bool ValidarCPF(const QString& cpf);
// The CNPJ check when the number has more than 11 digits, else the CPF check.
bool ValidarCNPJouCPF(const QString& documento);
// A state registration for a state: "ISENTO", or 2 to 14 digits (dots,
// hyphens, slashes and blanks allowed between them); the state must be one
// of the 27. The per-state check-digit rules are not applied.
bool ValidarIE(const QString& ie, const QString& uf);
// The check digit of a GTIN-8, -12, -13 or -14.
bool ValidarGTIN(const QString& gtin);
// The GTIN's GS1 prefix lies in a range GS1 assigns to trade items (member
// organisations, the GS1 Global Office, books and serials); restricted
// circulation, coupon, refund and unassigned prefixes are not valid.
bool ValidarPrefixoGTIN(const QString& gtin);

// Export registration: empty, twelve zeros, or 12 digits whose year (first two)
// is within one of this year's (app::agora()) and whose last three are 001 to 999.
bool ValidarNRE(const QString& nre);
// Drawback act: 9 digits (of 11, the first two are dropped) whose year is within
// two of this year's and whose ninth is the modulus-11 digit of the first eight.
bool ValidarNDraw(const QString& nDraw);
// RECOPI: 20 digits with two modulus-11 check digits.
bool ValidarNRECOPI(const QString& nRecopi);
// NVE: two letters followed by four digits.
bool ValidarNVE(const QString& nve);
// SUFRAMA registration: at least nine digits, the ninth the check digit of the first eight.
bool ValidarISUF(const QString& isuf);

// IBGE city code: 9999999 (abroad), one of the codes whose check digit breaks
// the rule, or seven digits of a valid state with the modulus-10 check digit.
bool ValidarMunicipio(int codigo);
// BACEN country code: 1 for a listed country, 0 for an unlisted code with a
// matching check digit, -1 otherwise.
int ValidarCodigoPais(int codigo);
// Service-list item written without its dot (1.01 is 101).
bool ValidarItemListaServicos(int codigo);
// Model of a referenced paper invoice: 1, and from layout 4.00 on also 2.
bool ValidarModeloRefNF(int modelo, double versao);
// The address number trimmed; with the option a one- or two-digit number is
// filled with zeros to three ("7" gives "007").
QString AjustarNumeroEndereco(bool ajustarTagNro, const QString& numero);

}  // namespace dfe
