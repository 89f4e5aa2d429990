/*
 * Calculates an invoice line's totals and taxes, doing the tax arithmetic on integers so that
 * binary fractions cannot disturb the rounding. LerLinhaNotaSaida fills a line from the current
 * record, and CalcularLinhaNotaSaida turns it into results, converting the doubles through
 * Fixo4::DeDouble before the ICMS, PIS and COFINS routines. Their roundings all go through
 * dividirPar, which works in 128 bits and throws when a result does not fit 64.
 */
#include "common/CalculoImpostosNota.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/db/DataSet.h"

namespace nfsaida {

namespace {

__extension__ typedef __int128 i128;

// n / d rounded to the nearest integer, ties to even (d > 0).
std::int64_t dividirPar(i128 n, i128 d) {
  i128 q = n / d;
  i128 r = n % d;
  // Division truncates toward zero, so a negative remainder is moved up to make q the floor. For
  // -7 / 2, q goes from -3 to -4 and r becomes 1; that is a tie, and -4 stays because it is even.
  if (r < 0) {
    r += d;
    q -= 1;
  }
  const i128 dobro = 2 * r;
  if (dobro > d || (dobro == d && (q % 2 != 0))) q += 1;
  if (q > INT64_MAX || q < INT64_MIN) throw std::overflow_error("valor fora da faixa");
  return static_cast<std::int64_t>(q);
}

}  // namespace

Fixo4 Fixo4::DeDouble(double v) {
  if (!std::isfinite(v)) throw std::domain_error("valor não numérico");
  // The shortest digits that read back as v: 0.1 is 0.1, not 0.1000000000000000055.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string s(buf, res.ptr);
  const auto e = s.find('e');
  // The exponent follows the 'e' with its sign. For 0.00015 the text is 1.5e-04: digits 15,
  // exponent -4, shift -1, so 15 / 10 is a tie between 1 and 2 and gives 2, that is 0.0002.
  const int expoente = std::stoi(s.substr(e + 1));
  std::string digitos;
  bool negativo = false;
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] == '-') negativo = true;
    else if (s[i] >= '0' && s[i] <= '9') digitos += s[i];
  }
  // value = 0.d1d2d3... x 10^(expoente + 1); as ten-thousandths: shift by expoente + 1 + 4 - digits.
  const int deslocamento = expoente + 1 + 4 - static_cast<int>(digitos.size());
  // Bounds the shift so that the multiplications by ten below stay within 128 bits.
  if (digitos.size() > 30 || deslocamento > 20) throw std::overflow_error("valor fora da faixa");
  i128 n = 0;
  for (char c : digitos) n = n * 10 + (c - '0');
  std::int64_t bruto;
  if (deslocamento >= 0) {
    for (int i = 0; i < deslocamento; ++i) n *= 10;
    if (n > INT64_MAX) throw std::overflow_error("valor fora da faixa");
    bruto = static_cast<std::int64_t>(n);
  } else if (-deslocamento > 30) {
    // So many places below a ten-thousandth always round to zero, and the power of ten might not
    // fit 128 bits.
    bruto = 0;
  } else {
    i128 d = 1;
    for (int i = 0; i < -deslocamento; ++i) d *= 10;
    bruto = dividirPar(n, d);
  }
  // The sign can be put back last because ties to even round a magnitude alike on both sides of
  // zero.
  return Fixo4{negativo ? -bruto : bruto};
}

Fixo4 MultiplicarDividir(Fixo4 a, Fixo4 b, std::int64_t divisor) {
  // The product of two counts of ten-thousandths carries the scale twice, so 10000 takes one out.
  // 100.00 x 18 / 100 is 1000000 x 180000 / 1000000 = 180000, or 18.00. The divisor must be
  // positive, as dividirPar requires.
  return Fixo4{dividirPar(static_cast<i128>(a.bruto) * b.bruto, static_cast<i128>(10000) * divisor)};
}

// 12.345 is 123450; divided by 100 it ties at 1234.5, goes to the even 1234 and returns as 123400,
// or 12.34.
Fixo4 ArredondarCentavos(Fixo4 v) { return Fixo4{dividirPar(v.bruto, 100) * 100}; }

void CalcularICMS(const QString& ps_CST, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4 pr_RedBc, Fixo4& pr_Valor) {
  pr_Valor = Fixo4{};
  if (ps_CST == QLatin1String("00") || ps_CST == QLatin1String("20") || ps_CST == QLatin1String("90") ||
      ps_CST == QLatin1String("101")) {
    Fixo4 base = pr_ValorProd;
    // 1000000 stands for 100.0000 percent. A reduction of 40 leaves 600000, so a line of 200.00
    // has a base of 120.00.
    if (ps_CST == QLatin1String("20") || ps_CST == QLatin1String("90"))
      base = MultiplicarDividir(pr_ValorProd, Fixo4{1000000 - pr_RedBc.bruto}, 100);
    pr_Valor = MultiplicarDividir(base, pr_Aliq, 100);
    // Must come before the rounding to cents, which would turn 0.0030 into zero.
    if (pr_Valor.bruto > 0 && pr_Valor.bruto < 100) pr_Valor = Fixo4{100};
  }
  pr_Valor = ArredondarCentavos(pr_Valor);
}

namespace {
void calcularContribuicao(Fixo4 aliq, Fixo4 valorProd, Fixo4& base, Fixo4& valor) {
  base = valorProd;
  valor = ArredondarCentavos(MultiplicarDividir(base, aliq, 100));
}
}  // namespace

void CalcularPIS(const QString&, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4& pr_BaseCalc, Fixo4& pr_Valor) {
  calcularContribuicao(pr_Aliq, pr_ValorProd, pr_BaseCalc, pr_Valor);
}

void CalcularCOFINS(const QString&, Fixo4 pr_Aliq, Fixo4 pr_ValorProd, Fixo4& pr_BaseCalc, Fixo4& pr_Valor) {
  calcularContribuicao(pr_Aliq, pr_ValorProd, pr_BaseCalc, pr_Valor);
}

bool CfopRemessaAmostra(const QString& cfop) {
  return cfop == QLatin1String("1917") || cfop == QLatin1String("2917");
}

LinhaNotaSaida LerLinhaNotaSaida(db::DataSet& q, int regime) {
  auto num = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
  auto inteiro = [&q](const char* c) { return static_cast<int>(q.FieldByName(QLatin1String(c)).AsInteger()); };
  LinhaNotaSaida l;
  l.regime = regime;
  l.cst = inteiro("cst");
  l.csosn = inteiro("csosn");
  l.cst_pis = inteiro("cst_pis");
  l.cst_cofins = inteiro("cst_cofins");
  l.quantidade = num("quantidade");
  l.valor_unitario = num("valor_unitario");
  l.valor_desconto = num("valor_desconto");
  l.valor_despesas = num("valor_despesas");
  l.icms_aliq = num("icms_aliq");
  l.icms_aliq_reducao = num("icms_aliq_reducao");
  l.pis_aliq = num("pis_aliq");
  l.cofins_aliq = num("cofins_aliq");
  l.cfop = q.FieldByName(QStringLiteral("cfop")).AsString();
  l.efetuar_calculos = q.FieldByName(QStringLiteral("efetuar_calculos")).AsBoolean();
  return l;
}

ValoresLinhaNotaSaida CalcularLinhaNotaSaida(const LinhaNotaSaida& l) {
  auto digitos = [](int v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); };
  ValoresLinhaNotaSaida r;
  r.valor_subtotal = l.quantidade * l.valor_unitario;
  const double bruto = l.quantidade * l.valor_unitario + l.valor_despesas;
  // The test also keeps a zero or negative gross amount out of the division.
  r.valor_desconto_perc = bruto > 0 ? l.valor_desconto / bruto * 100.0 : 100.0;
  const double v = l.quantidade * l.valor_unitario - l.valor_desconto + l.valor_despesas;
  r.valor_total = v;
  // Leaves before any conversion to Fixo4; impostos stays false, which tells the caller that the
  // zero tax fields are not results.
  if (!l.efetuar_calculos) return r;
  r.impostos = true;
  // The zero padding matters because CalcularICMS compares texts: CST 0 has to arrive as "00" to
  // be taxed.
  const QString codigo = l.regime == 3 ? digitos(l.cst, 2) : digitos(l.csosn, 3);
  const Fixo4 valor = Fixo4::DeDouble(v);
  Fixo4 icms, basePis, pis, baseCofins, cofins;
  CalcularICMS(codigo, Fixo4::DeDouble(l.icms_aliq), valor, Fixo4::DeDouble(l.icms_aliq_reducao), icms);
  CalcularPIS(digitos(l.cst_pis, 2), Fixo4::DeDouble(l.pis_aliq), valor, basePis, pis);
  CalcularCOFINS(digitos(l.cst_cofins, 2), Fixo4::DeDouble(l.cofins_aliq), valor, baseCofins, cofins);
  r.valor_base_icms = v;
  r.valor_icms = icms.ToDouble();
  // Clears the ICMS pair only; PIS and COFINS are still handed back below.
  if (CfopRemessaAmostra(l.cfop)) r.valor_base_icms = r.valor_icms = 0.0;
  // One field serves both taxes, since each base is the same line value. It has passed through
  // Fixo4 and so has four decimals, while valor_base_icms keeps the unrounded double.
  r.valor_base_pis_cofins = baseCofins.ToDouble();
  r.valor_pis = pis.ToDouble();
  r.valor_cofins = cofins.ToDouble();
  return r;
}

}  // namespace nfsaida

