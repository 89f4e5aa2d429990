/*
 * Works out one incoming item and its taxes, spreads a header's freight and insurance over the
 * rows, and sums the rows into header totals. Nothing is kept between calls. RateiaFreteSeguro
 * writes the shares into the rows it is given, while AtualizaTotalNota only reads its rows and
 * takes freight and insurance from its arguments, not from those shares.
 */
#include "fiscal/emission/CalculoNota.h"

namespace notafiscal {

using nfsaida::Fixo4;

QString CodigoFiscalItem(int regime_empresa, int cst, int csosn) {
  return regime_empresa == 3 ? QStringLiteral("%1").arg(cst, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("%1").arg(csosn, 3, 10, QLatin1Char('0'));
}

ResultadoItem CalcularItem(const EntradaItem& e) {
  ResultadoItem r;
  r.subtotal = e.quantidade * e.valor_unitario;
  const double bruto = e.valor_unitario * e.quantidade + e.valor_despesas;
  // The percentage is taken on the value with expenses: 2 x 50 plus 10 of expenses, with a
  // discount of 11, gives 11 / 110 = 10. The test also keeps a zero base from being divided by.
  r.desconto_perc = bruto > 0 ? e.valor_desconto / bruto * 100.0 : 100.0;
  r.total = e.valor_unitario * e.quantidade - e.valor_desconto + e.valor_despesas;
  r.codigo_fiscal = CodigoFiscalItem(e.regime_empresa, e.cst, e.csosn);

  const Fixo4 total = Fixo4::DeDouble(r.total);
  const Fixo4 reducao = Fixo4::DeDouble(e.icms_aliq_reducao);
  Fixo4 icms, basePis, pis, baseCofins, cofins;
  nfsaida::CalcularICMS(r.codigo_fiscal, Fixo4::DeDouble(e.icms_aliq), total, reducao, icms);
  nfsaida::CalcularPIS(QString(), Fixo4::DeDouble(e.pis_aliq), total, basePis, pis);
  nfsaida::CalcularCOFINS(QString(), Fixo4::DeDouble(e.cofins_aliq), total, baseCofins, cofins);
  // The base stored is the one taxed: reduced for 20 and 90, the total otherwise.
  Fixo4 base = total;
  // 1000000 is 100 percent in raw four-decimal units: a reduction of 40 leaves 600000 (60.0000),
  // so a total of 200 gives a base of 120.
  if (r.codigo_fiscal == QLatin1String("20") || r.codigo_fiscal == QLatin1String("90"))
    base = nfsaida::MultiplicarDividir(total, Fixo4{1000000 - reducao.bruto}, 100);
  r.base_icms = base.ToDouble();
  r.valor_icms = icms.ToDouble();
  r.valor_pis = pis.ToDouble();
  r.valor_cofins = cofins.ToDouble();
  return r;
}

bool RateiaFreteSeguro(double frete, double seguro, double valor_produtos, std::vector<ItemNota>& itens) {
  const double produtos = valor_produtos == 0 ? 0.01 : valor_produtos;
  double peso = 0;
  bool algum = false;
  for (const ItemNota& i : itens)
    if (i.id_situacao == 4) {
      peso += i.peso_unitario_bruto * i.quantidade;
      algum = true;
    }
  if (!algum) return false;
  double somaFrete = 0, somaSeguro = 0;
  for (ItemNota& i : itens) {
    if (i.id_situacao != 4) continue;
    i.valor_frete = peso > 0 ? frete * (i.peso_unitario_bruto * i.quantidade) / peso : frete * i.valor_total / produtos;
    i.valor_seguro = seguro * i.valor_total / produtos;
    somaFrete += i.valor_frete;
    somaSeguro += i.valor_seguro;
  }
  // Runs after all shares are known. Insurance of 10 over a header value of 100, with items of 60
  // and 30, gives 6 and 3; item 1 takes the missing 1 and ends with 7.
  for (ItemNota& i : itens)
    if (i.item == 1) {
      i.valor_frete += frete - somaFrete;
      i.valor_seguro += seguro - somaSeguro;
    }
  return true;
}

TotaisNota AtualizaTotalNota(double frete, double seguro, const std::vector<ItemNota>& itens) {
  TotaisNota t;
  double totalItens = 0;
  for (const ItemNota& i : itens) {
    t.valor_base_icms += i.valor_base_icms;
    t.valor_icms += i.valor_icms;
    t.valor_base_icms_sub += i.valor_base_icms_sub;
    t.valor_icms_sub += i.valor_icms_sub;
    t.valor_produtos += i.quantidade * i.valor_unitario;
    t.valor_desconto += i.valor_desconto;
    t.valor_despesas += i.valor_despesas;
    t.valor_ipi += i.valor_ipi;
    t.valor_pis += i.valor_pis;
    t.valor_cofins += i.valor_cofins;
    totalItens += i.valor_total;
  }
  t.valor_icms_retido = 0;
  t.valor_total = frete + totalItens + seguro;
  return t;
}

}  // namespace notafiscal
