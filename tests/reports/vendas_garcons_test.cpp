// Waiter and seller sales against the real server: the waiter's own share
// (set, null, 0), products that earn no commission, cancelled sales and items,
// the end minute, the filters, the golden slips at 32, 42 and 48 columns, the
// customised commission over its percentages and the seller rows.
#include <gtest/gtest.h>

#include "RelatorioFixture.h"
#include "ScriptedDialogs.h"
#include "platform/app/Clock.h"
#include "printing/impressoras_teste.h"
#include "reports/SlipsPessoas.h"
#include "reports/forms/TfrmRelatorioVendasGarcons.h"
#include "reports/forms/TfrmRelatorioVendasVendedores.h"
#include "reports/linhas_dados.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "platform/text/Format.h"

namespace {

using imptest::Ouro;

// Waiters: 30 ANA (own share 50 %), 31 BRUNO (null), 32 CARLA (0), 34 an
// inactive waiter; 33 a seller. Products 1 and 3 earn a commission, 2 does not.
// Sales of 19/12/2026: 201 (items: ANA's pizza, ANA's soda, BRUNO's chopp
// without a discount value and ANA's cancelled pizza), 202 cancelled, 203 at
// the end minute, 205 another sale; 204 at midnight after the day, 206 the day
// before; 207 of company 2 (never counted here).
const char* kDados = R"SQL(
  update empresas set emp_003 = 'PIZZARIA BELLA' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, sit_001, b_funcao_garcom, b_funcao_vendedor, perc_comissao_vendedor) values
    (30, 'ANA GARCONETE DA SILVA', 4, true, false, 50), (31, 'BRUNO', 4, true, false, null),
    (32, 'CARLA', 4, true, false, 0), (33, 'DIEGO VENDEDOR', 4, false, true, null),
    (34, 'EDU INATIVO', 2, true, true, null);
  insert into materiais (mat_001, emp_001, mat_003, calcula_comissao) values
    (1, 1, 'PIZZA CALABRESA GRANDE', true), (2, 1, 'REFRIGERANTE LATA', false), (3, 1, 'CHOPP', true);
  insert into venda (ven_001, emp_001, sit_001, ven_004, ven_009, id_caixa_abertura, id_vendedor, vlr_comissao_vendedor) values
    (201, 1, 1, '2026-12-19 12:00:00', 135, 5, 33, 6),
    (202, 1, 2, '2026-12-19 12:30:00', 100, 5, 33, 9),
    (203, 1, 1, '2026-12-19 23:59:00', 70, 6, null, 0),
    (204, 1, 1, '2026-12-20 00:00:00', 80, 6, 33, 4),
    (205, 1, 1, '2026-12-19 13:00:00', 10, 5, null, 0),
    (206, 1, 1, '2026-12-18 13:00:00', 10, 5, 33, 1),
    (207, 2, 1, '2026-12-19 13:00:00', 99, 5, 33, 9);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, gar_001, ite_002, ite_005, valor_comissao, sit_001, desconto) values
    (201, 1, 1, 1, 30, 2, 100, 10, 1, 5),
    (201, 1, 2, 2, 30, 3, 15, 1.5, 1, 0),
    (201, 1, 3, 3, 31, 1, 20, 2, 1, null),
    (201, 1, 4, 1, 30, 1, 50, 5, 2, 0),
    (202, 1, 1, 1, 30, 1, 100, 10, 1, 0),
    (203, 1, 1, 3, 32, 1, 30, 3, 1, 0),
    (203, 1, 2, 1, 31, 1, 40, 4, 1, 0),
    (204, 1, 1, 1, 30, 1, 80, 8, 1, 0),
    (205, 1, 1, 3, 31, 2, 10, 1, 1, 0),
    (206, 1, 1, 1, 30, 1, 10, 1, 1, 0),
    (207, 2, 1, 3, 31, 5, 99, 9, 1, 0),
    (207, 2, 2, 1, 30, 1, 50, 5, 1, 0);
)SQL";

class VendasGarconsTest : public kvtest::RelatorioFixture {
 protected:
  VendasGarconsTest() : RelatorioFixture(kDados, QDateTime(QDate(2026, 12, 19), QTime(10, 0, 12))) {}
  void SetUp() override {
    RelatorioFixture::SetUp();
    frmmenu().qrEmpresa().Close();
    Projeto.sUsuario = QStringLiteral("CAIXA1");
  }
  static QStringList linhas(db::DataSet& q, const QStringList& campos) { return kvtest::LinhasDados(q, campos); }
  // "name orders qty sales commission share commission2" per listed row.
  static QStringList garcons(TfrmRelatorioVendasGarcons& f) {
    return linhas(*f.qrRelatorio, {"Garcom", "QuantidadePedidos", "QuantidadeVenda", "TotalVenda", "TotalComissao",
                                   "PercComissaoVendedor", "Comissao2"});
  }
};

TEST_F(VendasGarconsTest, RowsPerWaiterWithTheirOwnShareAndTheLabels) {
  TfrmRelatorioVendasGarcons f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas por Garçom"));
  EXPECT_EQ(f.edHoraInicio->text(), QStringLiteral("00:00"));
  EXPECT_EQ(f.edHoraFim->text(), QStringLiteral("23:59"));
  // Active waiters only.
  ASSERT_EQ(f.lkGarcom->count(), 3);
  EXPECT_EQ(f.lkGarcom->itemText(0), QStringLiteral("ANA GARCONETE DA SILVA"));
  // ANA: only her pizza (the soda earns nothing, the cancelled item and sale
  // and the sale after the day are out), half of it hers. BRUNO without a
  // share of his own keeps it all (100 %), CARLA with 0 too (shown 0); the end
  // minute itself is in, company 2's sale out.
  EXPECT_EQ(garcons(f), (QStringList{QStringLiteral("ANA GARCONETE DA SILVA 1 2 100 10 50 5"),
                                     QStringLiteral("BRUNO 3 4 70 7 100 7"), QStringLiteral("CARLA 1 1 30 3 0 3")}));
  EXPECT_EQ(f.lbComissao->text(), QStringLiteral("Comissão R$ 20,00"));
  EXPECT_EQ(f.lbComissao2->text(), QStringLiteral("Comissão 2 R$ 15,00"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 200,00"));
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(0, 4), QStringLiteral("5,00"));
  // The labels against an independent query of the company's commissioned items.
  auto q = conn().exec(QStringLiteral(
      "select sum(vi.ite_005), sum(vi.valor_comissao) from vendaitem vi "
      "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
      "  join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001 "
      " where v.emp_001 = 1 and v.sit_001 <> 2 and vi.sit_001 <> 2 and vi.gar_001 is not null and vi.ite_005 > 0 "
      "   and m.calcula_comissao and v.ven_004 >= '2026-12-19' and v.ven_004 < '2026-12-20'"));
  EXPECT_EQ(f.lbTotal->text(), txt::Format(QStringLiteral("Total R$ %.2f"), {q->value(0, 0).toDouble()}));
  EXPECT_EQ(f.lbComissao->text(), txt::Format(QStringLiteral("Comissão R$ %.2f"), {q->value(0, 1).toDouble()}));
  // The whole end minute is in: a sale at 23:59:30 counts.
  conn().execScript(QStringLiteral("update venda set ven_004 = '2026-12-19 23:59:30' where ven_001 = 204 and emp_001 = 1"));
  f.btFiltrarClick();
  EXPECT_EQ(garcons(f).value(0), QStringLiteral("ANA GARCONETE DA SILVA 2 3 180 18 50 9"));
  conn().execScript(QStringLiteral("update venda set ven_004 = '2026-12-20 00:00:00' where ven_001 = 204 and emp_001 = 1"));
  EXPECT_EQ(f.cxGrid->gridModel()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("% Garçom"));

  // The session and the waiter filters, then "X" clears the waiter.
  f.edMovimento->setText(QStringLiteral("6"));
  f.btFiltrarClick();
  EXPECT_EQ(garcons(f), (QStringList{QStringLiteral("BRUNO 1 1 40 4 100 4"), QStringLiteral("CARLA 1 1 30 3 0 3")}));
  f.lkGarcom->setChave(32);
  f.btFiltrarClick();
  EXPECT_EQ(garcons(f), (QStringList{QStringLiteral("CARLA 1 1 30 3 0 3")}));
  f.btLimparGarcom->click();
  EXPECT_EQ(f.lkGarcom->Chave(), -1);
  f.edMovimento->clear();
  // An end in the next day takes the sale at its midnight in.
  f.dtFim->setDate(QDate(2026, 12, 20));
  f.edHoraFim->setText(QStringLiteral("00:00"));
  f.btFiltrarClick();
  EXPECT_EQ(garcons(f).value(0), QStringLiteral("ANA GARCONETE DA SILVA 2 3 180 18 50 9"));
  // A time that is none: a message, the listing stays as it was.
  f.edHoraFim->setText(QStringLiteral("25:00"));
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Hora inválida: 25:00"));
    EXPECT_THROW(f.btFiltrarClick(), ui::AbortException);
  }
  EXPECT_EQ(garcons(f).value(0), QStringLiteral("ANA GARCONETE DA SILVA 2 3 180 18 50 9"));
  int tecla = Qt::Key_Escape;
  f.FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_TRUE(f.Fechado());
}

const char* kGarcons32 = R"(</zera></ae>              PIZZARIA BELLA              |
    Imp: 19/12/2026 10:00 Ope: CAIXA1     |
            VENDAS POR GARCOM             |
           19/12/26 à 19/12/26            |
--------------------------------|
GARCOM                TOTAL VENDAS      COMISSAO|
--------------------------------|
ANA GARCONETE D  100,00    5,00|
BRUNO             70,00    7,00|
CARLA             30,00    3,00|
--------------------------------|
TOTAL VENDA:                           R$ 200,00|
TOTAL COMISSAO:                         R$ 15,00|
--------------------------------|
</corte>|
|)";

const char* kProdutos32 = R"(</zera></ae>PIZZARIA BELLA|
Imp: 19/12/2026 10:00 Ope: CAIXA1|
VENDAS POR GARCOM AGRUPADO|
ANA GARCONETE DA SILVA|
19/12/26 à 19/12/26|
--------------------------------|
PRODUTO            QTDE.   TOTAL|
--------------------------------|
PIZZA CALABRESA     2,00  100,00|
REFRIGERANTE LA     3,00   15,00|
--------------------------------|
QTDE VENDA: 5,00|
TOTAL: R$ 115,00|
TOTAL COMISSAO: R$ 5,75|
--------------------------------|
</corte>|
|)";

const char* kGarcons48 = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
               VENDAS POR GARCOM                |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
GARCOM                TOTAL VENDAS      COMISSAO|
</linha_simples>|
ANA GARCONETE DA SILV    R$ 100,00       R$ 5,00|
BRUNO                     R$ 70,00       R$ 7,00|
CARLA                     R$ 30,00       R$ 3,00|
</linha_simples>|
TOTAL VENDA:                           R$ 200,00|
TOTAL COMISSAO:                         R$ 15,00|
</linha_simples>|
</corte>|
|)";

const char* kProdutos48 = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
           VENDAS POR GARCOM AGRUPADO           |
             ANA GARCONETE DA SILVA             |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
PRODUTO                            QTDE.   TOTAL|
</linha_simples>|
PIZZA CALABRESA GRANDE              2,00  100,00|
REFRIGERANTE LATA                   3,00   15,00|
</linha_simples>|
QTDE VENDA:                                 5,00|
TOTAL VENDA:                           R$ 115,00|
TOTAL COMISSAO:                          R$ 5,75|
</linha_simples>|
</corte>|
|)";

TEST_F(VendasGarconsTest, GoldenWaiterAndProductSlipsAtEachWidth) {
  struct Caso {
    int colunas;
    const char* garcons;
    const char* produtos;
  } casos[] = {{32, kGarcons32, kProdutos32}, {42, kGarcons32, kProdutos32}, {48, kGarcons48, kProdutos48}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colunas);
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), c.colunas);
    TfrmRelatorioVendasGarcons f;
    imptest::Impressoras imp;
    f.btImprimirClick();
    f.btProdutosVendidosClick();  // of the current row: ANA
    const QStringList textos = imp.textos(QStringLiteral("CAIXA"));
    ASSERT_EQ(textos.size(), 2);
    const QString garcons = c.colunas == 48 ? f.MontarCupomGarcons48() : f.MontarCupomGarcons42();
    const QString produtos = c.colunas == 48 ? f.MontarCupomProdutosGarcom48() : f.MontarCupomProdutosGarcom42();
    EXPECT_TRUE(garcons == Ouro(c.garcons)) << imptest::Diferenca(garcons, Ouro(c.garcons)) << garcons.toStdString();
    EXPECT_TRUE(produtos == Ouro(c.produtos)) << imptest::Diferenca(produtos, Ouro(c.produtos)) << produtos.toStdString();
    EXPECT_TRUE(textos.value(1).contains(QStringLiteral("REFRIGERANTE"))) << "products without commission are listed";
    EXPECT_FALSE(imp.p.Ativo());
  }
}

TEST_F(VendasGarconsTest, NoRowPrintsNothing) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioVendasGarcons f;
  f.edMovimento->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  imptest::Impressoras imp;
  f.btImprimirClick();
  f.btProdutosVendidosClick();
  EXPECT_TRUE(imp.jobs.isEmpty());
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("CAIXA")), 0);
}

TEST(ComissaoMostrada, PercentagesAndHalvesToTheEvenCent) {
  const struct {
    double base, p, m;
    double comissao, total;
  } casos[] = {
      {123.45, 10, 10, 12.34, 123.40},   // 12.345 is a half: to the even cent
      {100.00, 10, 20, 10.00, 50.00},    // M twice P: half of the sales
      {100.00, 10, 5, 10.00, 200.00},    // M half of P: twice
      {0.25, 10, 10, 0.02, 0.20},        // 0.025 -> 0.02 (even)
      {0.35, 10, 10, 0.04, 0.40},        // 0.035 -> 0.04 (even)
      {80.00, 10, 0, 8.00, 80.00},       // M not set: the basis unscaled
      {80.005, 0, 0, 0.00, 80.00},       // nothing earned, the basis to the even cent
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.base);
    const rel::ComissaoMostrada r = rel::CalcularComissaoMostrada(c.base, c.p, c.m);
    EXPECT_DOUBLE_EQ(r.comissao, c.comissao);
    EXPECT_DOUBLE_EQ(r.totalVenda, c.total);
  }
}

TEST_F(VendasGarconsTest, CustomisedReportShowsAShareOfTheSales) {
  const struct {
    double p, m;
    QStringList linhas;
    const char* comissao;
    const char* total;
  } casos[] = {
      // P = M: each waiter's real item total; CARLA's own share is 0: she earns nothing.
      {10, 10, {"ANA GARCONETE DA SILVA 1 2 10 100", "BRUNO 3 4 7 70", "CARLA 1 1 0 0"}, "Comissão R$ 17,00", "Total R$ 170,00"},
      {10, 20, {"ANA GARCONETE DA SILVA 1 2 10 50", "BRUNO 3 4 7 35", "CARLA 1 1 0 0"}, "Comissão R$ 17,00", "Total R$ 85,00"},
      // M missing: the sales basis as it is.
      {10, 0, {"ANA GARCONETE DA SILVA 1 2 10 100", "BRUNO 3 4 7 70", "CARLA 1 1 0 30"}, "Comissão R$ 17,00", "Total R$ 200,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.m);
    GravarConfiguracaoDecimal(QStringLiteral("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM"), c.p);
    GravarConfiguracaoDecimal(QStringLiteral("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM_MOSTRAR"), c.m);
    TfrmRelatorioVendasGarconsPersonalizada f;
    EXPECT_EQ(linhas(*f.cdsDados, {"Garcom", "QuantidadePedidos", "QuantidadeProd", "Comissao", "TotalVenda"}), c.linhas);
    EXPECT_EQ(f.lbComissao->text(), QString::fromUtf8(c.comissao));
    EXPECT_EQ(f.lbTotal->text(), QString::fromUtf8(c.total));
    EXPECT_FALSE(f.lbComissao2->isVisibleTo(&f));
  }
  // The slip prints the shown figures; the products slip is the selected waiter's.
  GravarConfiguracaoDecimal(QStringLiteral("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM_MOSTRAR"), 20);
  TfrmRelatorioVendasGarconsPersonalizada f;
  const QString slip = f.MontarCupomGarcons48();
  const QString bruno = QStringLiteral("BRUNO") + QString(21, QLatin1Char(' ')) + QStringLiteral("R$ 35,00") +
                        QString(7, QLatin1Char(' ')) + QStringLiteral("R$ 7,00");
  EXPECT_TRUE(slip.contains(bruno)) << slip.toStdString();
  f.cdsDados->setRecNo(2);
  EXPECT_TRUE(f.MontarCupomProdutosGarcom48().contains(QStringLiteral("CHOPP")));
  EXPECT_TRUE(f.MontarCupomProdutosGarcom48().contains(QStringLiteral("BRUNO")));
}

TEST_F(VendasGarconsTest, SellerRowsAndLabel) {
  TfrmRelatorioVendasVendedores f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas por Vendedor"));
  ASSERT_EQ(f.lkVendedor->count(), 1);
  // DIEGO's sale 201: three live item rows (the cancelled item and the
  // cancelled sale out), each carrying the sale's commission; the chopp
  // without a discount value counts whole (95 + 15 + 20); company 2's sale out.
  const QStringList campos{"Garcom", "QuantidadePedidos", "QuantidadeVenda", "TotalVenda", "TotalComissao"};
  EXPECT_EQ(linhas(*f.qrRelatorio, campos), QStringList{QStringLiteral("DIEGO VENDEDOR 3 6 130 18")});
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 130,00"));
  auto q = conn().exec(QStringLiteral(
      "select sum(coalesce(vi.ite_005, 0) - coalesce(vi.desconto, 0)) from vendaitem vi "
      "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
      " where v.emp_001 = 1 and v.sit_001 <> 2 and vi.sit_001 <> 2 and v.id_vendedor is not null and vi.ite_005 > 0 "
      "   and v.ven_004 >= '2026-12-19' and v.ven_004 < '2026-12-20'"));
  EXPECT_EQ(f.lbTotal->text(), txt::Format(QStringLiteral("Total R$ %.2f"), {q->value(0, 0).toDouble()}));
  f.edMovimento->setText(QStringLiteral("5"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, campos), QStringList{QStringLiteral("DIEGO VENDEDOR 3 6 130 18")});
  f.lkVendedor->setChave(33);
  f.edMovimento->clear();
  f.dtInicio->setDate(QDate(2026, 12, 18));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, campos), QStringList{QStringLiteral("DIEGO VENDEDOR 4 7 140 19")});
  // The whole last second of the day is in: a sale at 23:59:59.5 counts.
  conn().execScript(QStringLiteral("update venda set ven_004 = '2026-12-19 23:59:59.5' where ven_001 = 204 and emp_001 = 1"));
  f.dtInicio->setDate(QDate(2026, 12, 19));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, campos), QStringList{QStringLiteral("DIEGO VENDEDOR 4 7 210 22")});
}

}  // namespace
