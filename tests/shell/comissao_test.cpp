/*
 * Checks the service-charge and promotion calculations against a real test database. The two
 * fixtures empty the tables they use and insert rows chosen so that each condition in a rule
 * decides at least one expected result; the tests then set the company flags, call the function
 * and compare. Two clocks matter: the product price is looked up with the application clock, while
 * the category discount takes its weekday from the server clock. Sale and charge lookups depend on
 * Projeto.iEmp, so the last test switches it between calls. The discount split is pure arithmetic
 * and needs no fixture.
 */
#include "shell/Comissao.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "shell/Caixa.h"
#include "shell/SqlHelpers.h"
#include "shell/Projeto.h"

namespace {

// The item amounts are picked for their rounding: ten percent of 1.25, 1.35 and 2.05 is 0.125,
// 0.135 and 0.205, each exactly half a cent. Changing one of them loses a rounding case even if
// the test still passes.
class SchemaRecalcularComissaoItensTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(QStringLiteral(
        "delete from vendaitem; delete from venda;"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, valor_comissao, revogou_comissao) values "
        "  (101, 1, 'M', 1, 5, false),"  // closed table sale with a charge
        "  (102, 1, 'M', 2, 5, false),"  // cancelled table sale
        "  (103, 1, 'M', 8, 5, false),"  // still open
        "  (104, 1, 'M', 1, 0, false),"  // no charge
        "  (105, 1, 'M', 1, 5, true),"   // charge revoked
        "  (106, 1, 'B', 1, 5, false),"  // counter sale
        "  (101, 2, 'M', 1, 5, false);"  // same numbers in company 2
        "insert into vendaitem (ven_001, emp_001, ite_001, ite_005, perc_comissao, valor_comissao) values "
        "  (101, 1, 1, 1.25, 0, 0), (101, 1, 2, 1.35, 0, null), (101, 1, 3, 2.05, 0, 0), (101, 1, 4, 30, 7, 2.5),"
        "  (102, 1, 1, 12.34, 0, 0), (103, 1, 1, 10, 0, 0), (104, 1, 1, 10, 0, 0), (105, 1, 1, 10, 0, 0),"
        "  (106, 1, 1, 10, 0, 0), (101, 2, 1, 8, 0, 0);"));
  }
  // Joins percentage and share as "perc/valor", so one string comparison covers both columns. A
  // NULL column becomes empty text, which tells a share never written ("0/") from a stored zero
  // ("0/0"). The row must exist, since row 0 is read without a check.
  QString item(int venda, int empresa, int numero) {
    auto r = conn().exec(QStringLiteral("select perc_comissao, valor_comissao from vendaitem "
                                        "where ven_001 = $1 and emp_001 = $2 and ite_001 = $3"),
                         {venda, empresa, numero});
    return r->value(0, 0).toString() + QLatin1Char('/') + r->value(0, 1).toString();
  }
};

// Both closed (1) and cancelled (2) table sales are filled, while situation 8 is left alone: item
// 1 of sale 102 gets 10% of 12.34 = 1.234, stored as 1.23. Sale 101 exists in two companies, so
// matching items by sale number alone would mix them; the company 2 item must get 0.8 from its own
// 8.
TEST_F(SchemaRecalcularComissaoItensTest, ItemsOfChargedTableSalesGetTenPercent) {
  conn().exec(QStringLiteral("update empresas set taxa_comissao = true"));
  RecalcularComissaoItens();
  struct Caso {
    int venda, empresa, numero;
    const char* esperado;
  } casos[] = {
      {101, 1, 1, "10/0.12"},                      // 0.125: half to even
      {101, 1, 2, "10/0.14"},                      // NULL share; 0.135 goes to 0.14
      {101, 1, 3, "10/0.2"},                       // 0.205 goes to 0.20
      {101, 1, 4, "7/2.5"},                        // had a share: kept
      {102, 1, 1, "10/1.23"}, {103, 1, 1, "0/0"},  // open sale
      {104, 1, 1, "0/0"},                          // sale without a charge
      {105, 1, 1, "0/0"},                          // charge revoked
      {106, 1, 1, "0/0"},                          // not a table sale
      {101, 2, 1, "10/0.8"},                       // the item of its own company
  };
  for (const Caso& c : casos)
    EXPECT_EQ(item(c.venda, c.empresa, c.numero), QString::fromLatin1(c.esperado))
        << c.venda << "/" << c.empresa << "/" << c.numero;
}

// With the flag off the call must not write at all: item 2 of sale 101 still has its NULL share
// afterwards, not a zero.
TEST_F(SchemaRecalcularComissaoItensTest, NothingChangesWithoutTheServiceCharge) {
  conn().exec(QStringLiteral("update empresas set taxa_comissao = false"));
  RecalcularComissaoItens();
  EXPECT_EQ(item(101, 1, 1), QStringLiteral("0/0"));
  EXPECT_EQ(item(101, 1, 2), QStringLiteral("0/"));
  EXPECT_EQ(item(102, 1, 1), QStringLiteral("0/0"));
}

// 12/03/2026 is a Thursday.
QDateTime em(int dia, int h, int m, int seg = 0) { return QDateTime(QDate(2026, 3, dia), QTime(h, m, seg)); }

// Shared by the price, category and service-charge tests. The products inserted here are used
// again by the last test, which marks 9002 as free of the charge.
class PrecosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Happy hour and the service charge start switched off, so a test that needs either turns it
    // on itself. Weekdays run from SEGUNDA to DOMINGO with Sunday last, which is why SEGUNDA to
    // DOMINGO covers the whole week and SEXTA to TERCA covers nothing.
    conn().execScript(QStringLiteral(
        "delete from materiais_promo; delete from materiais; delete from promocao; delete from vendaitem; delete from venda;"
        "delete from usuarios where usu_001 > 1;"
        "update empresas set b_happy_hour = false, taxa_comissao = false;"
        "insert into materiais (mat_001, emp_001, mat_002, promo_ativa) values"
        "  (9001, 1, 'PIZZA', true), (9002, 1, 'SUCO', true), (9003, 1, 'BOLO', true), (9004, 1, 'CAFE', true),"
        "  (9005, 1, 'CHA', true), (9006, 1, 'PAO', false), (9007, 1, 'AGUA', null);"
        "insert into materiais_promo (id_produto, promo_diaini, promo_diafim, promo_diaini_hora, promo_diafim_hora, promo_preco) values"
        "  (9001, 'QUARTA', 'SEXTA', '11:30', '14:00', 25),"
        // of two rows that apply, the one read last wins
        "  (9002, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 10), (9002, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 12),"
        // start day after end day, a missing time, no price: never
        "  (9003, 'SEXTA', 'TERCA', '00:00', '23:59', 5), (9003, 'QUINTA', 'QUINTA', '', '23:59', 5),"
        "  (9003, 'QUINTA', 'QUINTA', '00:00', null, 5), (9003, 'QUINTA', 'QUINTA', '00:00', '23:59', 0),"
        // a time that is not a time ends the search with what was found so far
        "  (9004, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 7), (9004, 'QUINTA', 'QUINTA', '25:00', '23:59', 9),"
        "  (9004, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 8),"
        // any other day name is Sunday
        "  (9005, 'DOMINGO', 'FERIADO', '9:05', '10:00', 3),"
        "  (9006, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 4), (9007, 'SEGUNDA', 'DOMINGO', '00:00', '23:59', 4);"));
  }
  // An empty function removes the server clock a test may have installed, so its fixed date does
  // not reach the next test.
  void TearDown() override {
    setRelogioServidor({});
    DbTest::TearDown();
  }
  // The clock stays installed after this returns, so the lambda must hold its own copy of the
  // moment; a reference to the parameter would dangle.
  double precoEm(int produto, const QDateTime& quando) {
    app::setClock([quando] { return quando; });
    return PrecoPromocional(produto);
  }
};

// A price of 0 means no promotion applies. Product 9004 shows the order of reading: the first row
// gives 7, the second has the hour 25:00 and stops the search, so the 8 in the third row is not
// reached. For 9005 the unknown end day counts as Sunday, giving a window of Sunday 9:05 to 10:00,
// and the one-digit hour is accepted.
TEST_F(PrecosTest, PromotionPriceFollowsItsTimeWindow) {
  struct Caso {
    int produto;
    QDateTime quando;
    double preco;
  } casos[] = {
      {9001, em(12, 11, 30, 0), 25},   // Thursday, at the start minute
      {9001, em(12, 14, 0, 59), 25},   // the end minute to its last second
      {9001, em(12, 11, 29, 59), 0},
      {9001, em(12, 14, 1, 0), 0},
      {9001, em(10, 12, 0), 0},        // Tuesday
      {9001, em(11, 11, 30), 25},      // Wednesday, the start day
      {9001, em(13, 14, 0), 25},       // Friday, the end day
      {9001, em(14, 12, 0), 0},        // Saturday
      {9002, em(12, 8, 0), 12},
      {9003, em(12, 12, 0), 0},
      {9003, em(13, 12, 0), 0},
      {9004, em(12, 12, 0), 7},
      {9005, em(15, 9, 5), 3},         // Sunday
      {9005, em(15, 10, 1), 0},
      {9005, em(14, 9, 30), 0},        // Saturday
      {9006, em(12, 12, 0), 0},        // promotions switched off
      {9007, em(12, 12, 0), 0},
      {9999, em(12, 12, 0), 0},        // no rows
  };
  for (const Caso& c : casos)
    EXPECT_EQ(precoEm(c.produto, c.quando), c.preco) << c.produto << " " << qPrintable(c.quando.toString(Qt::ISODate));

  // Happy hour overrides product promotions: at this same Thursday noon both products are inside
  // their windows, yet the price must come back as 0.
  conn().exec(QStringLiteral("update empresas set b_happy_hour = true"));
  EXPECT_EQ(precoEm(9001, em(12, 12, 0)), 0);
  EXPECT_EQ(precoEm(9002, em(12, 12, 0)), 0);
}

TEST_F(PrecosTest, CategoryPromotionOfTheServerWeekdayAndSaleType) {
  // Id 2 is inserted before id 1 so that insertion order alone would give 20 instead of the
  // expected 15. Situation 4 is the active one here; the row with 3 must be ignored.
  conn().execScript(QStringLiteral(
      "insert into promocao (id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto, dia_qui, dia_dom,"
      "                      tipo_mesa, tipo_comanda, tipo_delivery, tipo_balcao, tipo_pdv) values"
      "  (2, 1, 5, 4, 'B', 20, true, false, true, false, false, false, false),"
      "  (1, 1, 5, 4, 'A', 15, true, false, true, false, false, false, false),"
      "  (3, 1, 5, 3, 'INATIVA', 30, true, false, false, false, true, false, false),"
      "  (4, 1, 5, 4, 'PDV', 5, true, false, false, false, false, false, true),"
      "  (5, 1, 5, 4, 'DOMINGO', 8, false, true, false, true, false, true, false),"
      "  (6, 2, 5, 4, 'OUTRA EMPRESA', 40, true, false, false, false, true, false, false);"));
  struct Caso {
    int dia;
    const char* tipo;
    int categoria;
    bool aplica;
    double desconto;
  } casos[] = {
      {12, "m", 5, true, 15},  // two promotions: the smaller id wins
      {12, "D", 5, false, 0},  // only an inactive one and another company's
      {12, "X", 5, true, 5},   // any other type: the checkout
      {12, "P", 5, true, 5},
      {12, "M", 6, false, 0},
      {13, "M", 5, false, 0},  // Friday
      {15, "C", 5, true, 8},   // Sunday
      {15, "B", 5, true, 8},
      {15, "M", 5, false, 0},
  };
  for (const Caso& c : casos) {
    // The last second of the day must still count as that day.
    const QDateTime quando = em(c.dia, 23, 59, 59);
    setRelogioServidor([quando](db::Connection&) { return quando; });
    // The 16th is a Monday, a day none of the rows switches on, so a lookup using this clock would
    // miss the expected discounts.
    app::setClock([] { return em(16, 12, 0); });  // this computer's day does not count
    // The starting -1 shows that the output is left untouched when no promotion applies.
    double desconto = -1;
    EXPECT_EQ(DescontoPromocaoCategoria(QString::fromLatin1(c.tipo), c.categoria, desconto), c.aplica) << c.dia << c.tipo;
    EXPECT_EQ(desconto, c.aplica ? c.desconto : -1) << c.dia << c.tipo;
  }
}

TEST(CalcularDescontoPercentualItem, SplitsIntoCentsThatDivideByTheQuantity) {
  struct Caso {
    double p, q, u, a;
    double desconto, total;
  } casos[] = {
      {10, 3, 3.33, 0, 0.99, 9.00},  // 1.00 / 8.99, 8.99 does not divide by 3: 0.01 moves
      {10, 3, 1.00, 0, 0.30, 2.70},
      {0, 3, 3.00, 0.01, 0.01, 9.00},  // 9.01 gives 3.00 a unit: the cent goes to the discount
      {15, 1, 9.99, 0, 1.50, 8.49},    // 1.4985
      {10, 2, 10.25, 0, 2.06, 18.44},  // 18.45 / 2 = 9.225 is 9.22 (half to even): 18.44
      {10, 0, 5, 2, 0.20, 1.80},       // no quantity: nothing to even out
  };
  for (const Caso& c : casos) {
    // Neither expected value is negative, so an output the function failed to write would show up
    // as -1.
    double desconto = -1, total = -1;
    CalcularDescontoPercentualItem(desconto, total, c.p, c.q, c.u, c.a);
    EXPECT_DOUBLE_EQ(desconto, c.desconto) << c.p << " " << c.q << " " << c.u << " " << c.a;
    EXPECT_DOUBLE_EQ(total, c.total) << c.p << " " << c.q << " " << c.u << " " << c.a;
  }
}

TEST_F(PrecosTest, ServiceChargeOfTheCompanyAndTheSale) {
  EXPECT_EQ(PercentualTaxaServico(), 0);
  conn().exec(QStringLiteral("update empresas set taxa_comissao = true"));
  EXPECT_EQ(PercentualTaxaServico(), 10);
  // The rate is read for the session company; without a row for it the result is 0, as with the
  // flag off.
  Projeto.iEmp = 2;  // no company row
  EXPECT_EQ(PercentualTaxaServico(), 0);
  Projeto.iEmp = 1;

  // Sale 300 exists in both companies with opposite flags and different charges (6.5 and 99), so a
  // lookup that ignored the company would be caught. Sale 301 has NULL in those columns and no
  // items.
  conn().execScript(QStringLiteral(
      "update materiais set calcula_comissao = false where mat_001 = 9002;"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, valor_comissao, revogou_comissao, alterou_comissao) values"
      "  (300, 1, 'M', 1, 6.5, true, true), (301, 1, 'M', 1, null, null, null), (300, 2, 'M', 1, 99, false, false);"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_005, sit_001) values"
      "  (300, 1, 1, 9001, 40, 4), (300, 1, 2, 9002, 20, 4), (300, 1, 3, 9001, 15, 2), (300, 1, 4, 9003, 25.5, 4);"
      "insert into usuarios (usu_001, usu_002, tipo_comissionamento) values (21, 'ANA', 1), (22, 'BETO', 2), (23, 'CAIO', null);"));
  EXPECT_DOUBLE_EQ(TotalItensComissao(300), 65.5);  // 40 + 25.5: not the cancelled item nor the one without the charge
  // No items, a NULL charge and an unknown sale must each read as 0 and not fail.
  EXPECT_DOUBLE_EQ(TotalItensComissao(301), 0);
  EXPECT_DOUBLE_EQ(BuscarValorComissaoVenda(300), 6.5);
  EXPECT_DOUBLE_EQ(BuscarValorComissaoVenda(301), 0);
  EXPECT_DOUBLE_EQ(BuscarValorComissaoVenda(999), 0);
  EXPECT_TRUE(VendaRevogouComissao(300));
  EXPECT_TRUE(VendaAlterouComissao(300));
  EXPECT_FALSE(VendaRevogouComissao(301));
  EXPECT_FALSE(VendaAlterouComissao(301));
  Projeto.iEmp = 2;
  EXPECT_FALSE(VendaRevogouComissao(300));  // the sale of the session company
  EXPECT_DOUBLE_EQ(BuscarValorComissaoVenda(300), 99);
  // User 21 is found while the session company is 2. Type 2, a NULL type and a user that does not
  // exist all give false.
  EXPECT_TRUE(ComissionamentoTipo1(21));
  EXPECT_FALSE(ComissionamentoTipo1(22));
  EXPECT_FALSE(ComissionamentoTipo1(23));
  EXPECT_FALSE(ComissionamentoTipo1(99));
}

}  // namespace
