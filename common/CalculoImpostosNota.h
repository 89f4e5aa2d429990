#pragma once
// The tax routines of an invoice line (outgoing and incoming): ICMS, PIS and COFINS on
// fixed-point amounts with four decimals, the values rounded to cents.
//
// Every amount and rate enters as a count of ten-thousandths (Fixo4): a
// double is taken through its shortest decimal digits and rounded to four
// places with ties to even, so 0.00005 becomes 0.0000 and 0.00015 0.0002.
// Products and quotients are kept at four decimals (ties to even); the
// values handed back are rounded to two decimals, ties to even.
#include <QString>
#include <cstdint>

namespace db {
class DataSet;
}

namespace nfsaida {

struct Fixo4 {
  std::int64_t bruto = 0;  // ten-thousandths
  static Fixo4 DeDouble(double v);
  double ToDouble() const { return static_cast<double>(bruto) / 10000.0; }
  friend bool operator==(Fixo4, Fixo4) = default;
};

// a x b / divisor, kept at four decimals (ties to even).
Fixo4 MultiplicarDividir(Fixo4 a, Fixo4 b, std::int64_t divisor);
// Rounded to two decimals, ties to even (still counted in ten-thousandths).
Fixo4 ArredondarCentavos(Fixo4 v);

// ICMS of a line: computed for the codes "00", "20", "90" and "101" only
// (the base reduced by pr_RedBc percent for "20" and "90"), a positive value
// below one cent raised to one cent; 0 for every other code.
void CalcularICMS(const QString& ps_CST, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4 pr_RedBc, Fixo4& pr_Valor);
// PIS and COFINS: the base is the line value, the value base x rate / 100.
// The CST is not consulted.
void CalcularPIS(const QString& ps_CST, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4& pr_BaseCalc, Fixo4& pr_Valor);
void CalcularCOFINS(const QString& ps_CST, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4& pr_BaseCalc, Fixo4& pr_Valor);

// A sample shipment ("1917", "2917") carries no ICMS.
bool CfopRemessaAmostra(const QString& cfop);

// One outgoing-invoice line as its editor calculates it while it is edited
// (and the quote import, which writes lines without showing the editor).
struct LinhaNotaSaida {
  int regime = 0;  // EMPRESAS.crt_codigo: 3 (regime normal) takes the CST, any other the CSOSN
  int cst = 0, csosn = 0, cst_pis = 0, cst_cofins = 0;
  double quantidade = 0, valor_unitario = 0, valor_desconto = 0, valor_despesas = 0;
  double icms_aliq = 0, icms_aliq_reducao = 0, pis_aliq = 0, cofins_aliq = 0;
  QString cfop;
  bool efetuar_calculos = true;  // false: the taxes typed by hand stay
};
struct ValoresLinhaNotaSaida {
  double valor_subtotal = 0;       // quantity x price
  double valor_total = 0;          // quantity x price - discount + expenses
  double valor_desconto_perc = 0;  // of quantity x price + expenses; 100 when that is 0
  bool impostos = false;           // the five values below were calculated
  double valor_base_icms = 0, valor_icms = 0, valor_base_pis_cofins = 0, valor_pis = 0, valor_cofins = 0;
};
ValoresLinhaNotaSaida CalcularLinhaNotaSaida(const LinhaNotaSaida& l);
// The line of the current record of a data set holding nota_saida_item's
// columns of those names.
LinhaNotaSaida LerLinhaNotaSaida(db::DataSet& q, int regime);

}  // namespace nfsaida
