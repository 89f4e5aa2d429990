// The arithmetic of an incoming invoice: one item's total and taxes under
// each regime and code, and the freight and insurance spread with the
// header totals over the items.
#include <gtest/gtest.h>

#include "fiscal/emission/CalculoNota.h"

using notafiscal::EntradaItem;
using notafiscal::ItemNota;

namespace {

// A quantity of 1 makes the subtotal equal the unit price, so base and tax can be traced from the
// row: 100.00 reduced by 33.33 % leaves 66.67, and 18 % of that is 12.0006, kept as 12.00. The
// smallest tax is one cent: 0.05 % of 10.00 is 0.005, which half-to-even alone would turn into
// 0.00, yet 0.01 is expected.
TEST(CalculoNotaEntrada, TaxesByRegimeCodeRateAndReduction) {
  struct Caso {
    int regime, cst, csosn;
    double aliq, reducao, pis, cofins, unitario;
    const char* codigo;
    double base, icms, valorPis, valorCofins;
  } casos[] = {
      {3, 20, 0, 18, 33.33, 0, 0, 100.00, "20", 66.67, 12.00, 0, 0},   // reduced base stored
      {3, 90, 0, 18, 50, 0, 0, 100.00, "90", 50.00, 9.00, 0, 0},
      {3, 0, 0, 18, 50, 0, 0, 100.00, "00", 100.00, 18.00, 0, 0},      // 00 takes no reduction
      {3, 40, 0, 18, 0, 0, 0, 100.00, "40", 100.00, 0, 0, 0},          // exempt: no ICMS
      {1, 0, 101, 2.5, 0, 0, 0, 10.00, "101", 10.00, 0.25, 0, 0},     // Simples: the CSOSN counts
      {1, 20, 102, 2.5, 0, 0, 0, 10.00, "102", 10.00, 0, 0, 0},       // ... and not the CST
      {0, 0, 101, 2.5, 0, 0, 0, 10.00, "101", 10.00, 0.25, 0, 0},     // no regime: not the normal one
      {3, 0, 0, 0.05, 0, 0, 0, 10.00, "00", 10.00, 0.01, 0, 0},       // 0.005 raised to a cent
      {3, 0, 0, 0.15, 0, 0, 0, 10.00, "00", 10.00, 0.02, 0, 0},       // 0.015: half to even
      {3, 0, 0, 0.25, 0, 0, 0, 10.00, "00", 10.00, 0.02, 0, 0},       // 0.025: half to even
      {3, 0, 0, 18, 0, 1.25, 1.35, 10.00, "00", 10.00, 1.80, 0.12, 0.14},  // 0.125 -> 0.12, 0.135 -> 0.14
      {3, 0, 0, 18, 0, 1.65, 7.6, 0, "00", 0, 0, 0, 0},              // nothing to tax: no floor
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.regime << " " << c.codigo << " " << c.aliq << " " << c.reducao);
    EntradaItem e;
    // The regime decides which code counts. With 3 the CST is used; with 1, and also with 0, the
    // CSOSN is. The row holding both 20 and 102 expects "102" and no ICMS.
    e.regime_empresa = c.regime;
    e.cst = c.cst;
    e.csosn = c.csosn;
    e.quantidade = 1;
    e.valor_unitario = c.unitario;
    e.icms_aliq = c.aliq;
    e.icms_aliq_reducao = c.reducao;
    e.pis_aliq = c.pis;
    e.cofins_aliq = c.cofins;
    const auto r = notafiscal::CalcularItem(e);
    // Compared as text because the CST keeps its two digits: 0 has to come out as "00".
    EXPECT_EQ(r.codigo_fiscal, QString::fromLatin1(c.codigo));
    EXPECT_DOUBLE_EQ(r.base_icms, c.base);
    EXPECT_DOUBLE_EQ(r.valor_icms, c.icms);
    // PIS and COFINS follow the same half-to-even rule as ICMS: 1.25 % of 10.00 is 0.125 and goes
    // down to 0.12, while 1.35 % is 0.135 and goes up to 0.14.
    EXPECT_DOUBLE_EQ(r.valor_pis, c.valorPis);
    EXPECT_DOUBLE_EQ(r.valor_cofins, c.valorCofins);
  }
}

// The percentage is the discount over subtotal plus expenses, so 0.45 on 3 x 1.50 gives 10. When
// that sum is 0 the result is 100, not a division by zero.
TEST(CalculoNotaEntrada, SubtotalDiscountPercentageAndTotal) {
  struct Caso {
    double qtd, unitario, desconto, despesas;
    double subtotal, perc, total;
  } casos[] = {
      {2, 10.00, 2.00, 0, 20.00, 10, 18.00},
      {2, 10.00, 0, 5.00, 20.00, 0, 25.00},
      {1, 0, 0, 0, 0, 100, 0},          // zero denominator shows 100
      {0, 10.00, 0, 0, 0, 100, 0},      // no quantity either
      {1, 0, 0, 4.00, 0, 0, 4.00},      // expenses alone make a denominator
      {3, 1.50, 0.45, 0, 4.50, 10, 4.05},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.qtd << " x " << c.unitario << " - " << c.desconto << " + " << c.despesas);
    EntradaItem e;
    e.quantidade = c.qtd;
    e.valor_unitario = c.unitario;
    e.valor_desconto = c.desconto;
    e.valor_despesas = c.despesas;
    const auto r = notafiscal::CalcularItem(e);
    EXPECT_DOUBLE_EQ(r.subtotal, c.subtotal);
    EXPECT_NEAR(r.desconto_perc, c.perc, 1e-9);
    EXPECT_NEAR(r.total, c.total, 1e-9);
  }
}

// Builds an item that takes part in the spread unless told otherwise: situation 4 is the active
// one, and a weight of 0 leaves the value to decide the share.
ItemNota item(int n, double total, double qtd = 1, double peso = 0, int situacao = 4) {
  ItemNota i;
  i.item = n;
  i.valor_total = total;
  i.quantidade = qtd;
  // The unit price is derived from the total, so item(2, 30, 3) costs 10 each; a quantity of 0
  // gives a price of 0 instead of a division by zero.
  i.valor_unitario = qtd > 0 ? total / qtd : 0;
  i.peso_unitario_bruto = peso;
  i.id_situacao = situacao;
  return i;
}

// By weight, each share is unit weight times quantity over the sum: 2 x 1 and 1 x 4 split 12 into
// 4 and 8. Without weights, 30 and 70 of 100 split 10 into 3 and 7.
TEST(CalculoNotaEntrada, FreightAndInsuranceSpread) {
  struct Caso {
    const char* nome;
    double frete, seguro, produtos;
    std::vector<ItemNota> itens;
    // May be shorter than the item list or empty; items without an expected share are then checked
    // through the sums alone.
    std::vector<double> fretes, seguros;
  };
  const std::vector<Caso> casos = {
      {"by weight", 10, 0, 100, {item(1, 50, 1, 1), item(2, 50, 1, 3)}, {2.50, 7.50}, {0, 0}},
      {"weight times quantity", 12, 0, 100, {item(1, 50, 2, 1), item(2, 50, 1, 4)}, {4.00, 8.00}, {0, 0}},
      {"no weights: by value", 10, 5, 100, {item(1, 30), item(2, 70)}, {3.00, 7.00}, {1.50, 3.50}},
      {"products still 0: item 1 takes it all", 10, 5, 0, {item(1, 30)}, {10, 5}, {}},
      {"inactive item gets nothing", 10, 4, 100, {item(1, 50), item(2, 50, 1, 0, 3), item(3, 50)}, {5, 0, 5},
       {2, 0, 2}},
      {"thirds: remainder on item 1", 10, 10, 3, {item(1, 1), item(2, 1), item(3, 1)}, {}, {}},
  };
  // Taken by copy because the spread writes into the items and the table is const.
  for (Caso c : casos) {
    SCOPED_TRACE(c.nome);
    // An inactive item keeps whatever it had.
    for (auto& i : c.itens)
      if (i.id_situacao != 4) i.valor_frete = i.valor_seguro = 0;
    ASSERT_TRUE(notafiscal::RateiaFreteSeguro(c.frete, c.seguro, c.produtos, c.itens));
    double somaF = 0, somaS = 0;
    for (std::size_t k = 0; k < c.itens.size(); ++k) {
      if (k < c.fretes.size()) {
        EXPECT_NEAR(c.itens[k].valor_frete, c.fretes[k], 1e-9) << k;
      }
      if (k < c.seguros.size()) {
        EXPECT_NEAR(c.itens[k].valor_seguro, c.seguros[k], 1e-9) << k;
      }
      somaF += c.itens[k].valor_frete;
      somaS += c.itens[k].valor_seguro;
    }
    // Tighter than the check on each share: the parts must add up to the header amount, so
    // whatever rounding leaves over has to land on an item.
    EXPECT_NEAR(somaF, c.frete, 1e-12);
    EXPECT_NEAR(somaS, c.seguro, 1e-12);
  }
  // The by-value spread with the products value 0 still leaves item 1 with the whole amount.
  std::vector<ItemNota> dois = {item(1, 30), item(2, 70)};
  ASSERT_TRUE(notafiscal::RateiaFreteSeguro(10, 0, 0, dois));
  EXPECT_NEAR(dois[0].valor_frete + dois[1].valor_frete, 10, 1e-9);
  // No active item: nothing changes.
  std::vector<ItemNota> inativos = {item(1, 30, 1, 0, 3)};
  // A value other than 0, so that an overwrite with 0 or with the freight of 10 would show.
  inativos[0].valor_frete = 7;
  EXPECT_FALSE(notafiscal::RateiaFreteSeguro(10, 0, 100, inativos));
  EXPECT_EQ(inativos[0].valor_frete, 7);
}

// Each tax is set on one item only, with different values, so a total that reads the wrong field
// gives a wrong number.
TEST(CalculoNotaEntrada, HeaderTotalsAreTheItemSums) {
  std::vector<ItemNota> itens = {item(1, 18, 2), item(2, 30, 3)};
  // Replaces the 9 that item() derived. Products now count 2 x 10 = 20 while the item's total
  // stays 18, which tells the two sums apart.
  itens[0].valor_unitario = 10;  // 2 x 10 - 2 discount
  itens[0].valor_desconto = 2;
  itens[0].valor_icms = 3.24;
  itens[0].valor_base_icms = 18;
  itens[1].valor_despesas = 1.5;
  itens[1].valor_ipi = 0.75;
  itens[1].valor_pis = 0.2;
  itens[1].valor_cofins = 0.9;
  itens[1].valor_icms_sub = 1.1;
  itens[1].valor_base_icms_sub = 5;
  const auto t = notafiscal::AtualizaTotalNota(10, 2.5, itens);
  EXPECT_DOUBLE_EQ(t.valor_produtos, 20 + 30);
  // Item totals are taken as they stand: the discount, expenses and IPI set above do not change
  // this sum of 60.5.
  EXPECT_DOUBLE_EQ(t.valor_total, 10 + 18 + 30 + 2.5);
  EXPECT_DOUBLE_EQ(t.valor_desconto, 2);
  EXPECT_DOUBLE_EQ(t.valor_despesas, 1.5);
  EXPECT_DOUBLE_EQ(t.valor_icms, 3.24);
  EXPECT_DOUBLE_EQ(t.valor_base_icms, 18);
  EXPECT_DOUBLE_EQ(t.valor_icms_sub, 1.1);
  EXPECT_DOUBLE_EQ(t.valor_base_icms_sub, 5);
  EXPECT_DOUBLE_EQ(t.valor_ipi, 0.75);
  EXPECT_DOUBLE_EQ(t.valor_pis, 0.2);
  EXPECT_DOUBLE_EQ(t.valor_cofins, 0.9);
  EXPECT_EQ(t.valor_icms_retido, 0);
  // With no items, the total is just the two amounts passed in.
  const auto vazio = notafiscal::AtualizaTotalNota(10, 2.5, {});
  EXPECT_DOUBLE_EQ(vazio.valor_total, 12.5);
  EXPECT_EQ(vazio.valor_produtos, 0);
}

}  // namespace
