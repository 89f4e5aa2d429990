// The sales charts against the real server, over one fixture: the series of
// each chart (labels and values), the limit and the label cuts, the end
// bound's first instant of the next day, the sale-type filter, a sale that
// moved two cash sessions counted once, customers only with a customer row,
// profit always by value, the legend formats of both display options, the
// no-data message and the preview.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedDialogs.h"
#include "RelatorioFixture.h"
#include "platform/app/Clock.h"
#include "reports/RegistroFormularios.h"
#include "reports/forms/TfrmGraficoVendas.h"
#include "shell/forms/FormFactory.h"

namespace {

const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from caixaitem; delete from caixa; delete from clientes;
  insert into usuarios (usu_001, usu_002, sit_001) values (50, 'MOTO JOAO', 4), (51, 'GARCOM ZE', 4);
  insert into clientes (cli_001, emp_001, cli_002) values (1, 1, 'MARIA DA SILVA SAURO LONGO'), (2, 1, 'JOSE');
  insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_012, mat_006, cat_001, uni_001, id_setor) values
    (101, 1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234', 'A1', 2, 1, 1, 1, 1),
    (102, 1, 'COCA', 'B2', null, 0.5, 1, 1, 1),
    (103, 1, 'AGUA', 'C3', 1, null, 1, 1, 1),
    (104, 1, 'PIZZA', 'D4', 50, 0, 1, 1, 1),
    (101, 2, 'OUTRA EMPRESA', 'Z9', 0, 0, 1, 1, 1);
  insert into caixa (id_caixa, id_empresa) values (1, 1), (2, 1), (1, 2);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_008, cli_001, id_entregador) values
    (201, 1, 'M', 1, '2026-12-05 12:00:00', 30, 0, 1, null),
    (202, 1, 'D', 1, '2026-12-10 20:00:00', 25, 5, 1, 50),
    (203, 1, 'B', 1, '2026-12-20 00:00:00', 40, 0, null, null),
    (204, 1, 'B', 1, '2026-12-20 00:00:01', 100, 0, 2, null),
    (205, 1, 'M', 2, '2026-12-06 12:00:00', 50, 0, 2, null),
    (206, 1, 'M', 1, '2026-12-07 12:00:00', 60, 0, 2, null),
    (207, 1, 'M', 1, '2026-12-08 12:00:00', 16, 3, 2, null),
    (208, 2, 'M', 1, '2026-12-08 12:00:00', 70, 0, 1, null),
    (209, 1, 'M', 1, '2026-12-09 12:00:00', 7, 0, 99, null);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, gar_001) values
    (201, 1, 1, 101, 2, 10, 20, 4, null), (201, 1, 2, 102, 1, 10, 10, 4, null),
    (202, 1, 1, 101, 1, 10, 10, 4, null), (202, 1, 2, 103, 3, 5, 15, 4, null), (202, 1, 3, 104, 1, 40, 40, 2, null),
    (203, 1, 1, 104, 1, 40, 40, 4, null),
    (204, 1, 1, 103, 100, 1, 100, 4, null),
    (205, 1, 1, 102, 50, 1, 50, 4, null),
    (206, 1, 1, 102, 60, 1, 60, 4, null),
    (207, 1, 1, 102, 4, 4, 16, 4, 51), (207, 1, 2, 103, 1, 5, 5, 1, 51),
    (208, 2, 1, 101, 70, 1, 70, 4, null);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, classificacao) values
    (1, 1, 1, 'E', 15, 1, 201, 'V'), (2, 1, 1, 'E', 15, 1, 201, 'V'),
    (1, 1, 2, 'E', 25, 1, 202, 'V'), (1, 1, 3, 'E', 40, 1, 203, 'V'), (1, 1, 4, 'E', 100, 1, 204, 'V'),
    (1, 1, 5, 'E', 50, 1, 205, 'V'), (2, 1, 2, 'E', 16, 1, 207, 'V'), (1, 2, 1, 'E', 70, 1, 208, 'V'),
    (1, 1, 6, 'E', 7, 1, 209, 'V');
)SQL";

class GraficoVendasTest : public kvtest::RelatorioFixture {
 protected:
  GraficoVendasTest() : RelatorioFixture(kDados) {}
  // Opens the chart with these choices; the display shows values, no legend.
  static void abrir(TfrmGraficoVendas& f, int grafico, int analise, int filtro = 0, int limite = 20) {
    f.cbRelatorio->setCurrentIndex(grafico);
    f.rgFiltroTipo->setItemIndex(analise);
    f.rgFiltro->setItemIndex(filtro);
    f.edRegistros->setValue(limite);
    f.btAbrirClick();
  }
  static QStringList ordenados(QStringList l) {
    l.sort();
    return l;
  }
};

TEST_F(GraficoVendasTest, EachChartsSeries) {
  TfrmGraficoVendas f(nullptr, TfrmGraficoVendas::MaisVendidos);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Gráfico de Vendas"));
  f.FormShow();
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  // Opened once on show: best sellers by quantity. The first sale moved two
  // cash sessions and counts once; the product name is cut to 25 characters;
  // the sale at midnight after the end day is in, the one a second later out.
  EXPECT_EQ(f.Rotulos(), (QStringList{"COCA 5", "ABCDEFGHIJKLMNOPQRSTUVWXY 3", "AGUA 3", "PIZZA 1"}));
  EXPECT_EQ(f.Valores(), (QVector<double>{5, 3, 3, 1}));

  struct Caso {
    int grafico, analise, filtro;
    QStringList rotulos;
    QVector<double> valores;
  } casos[] = {
      {TfrmGraficoVendas::MenosVendidos, 0, 0, {"PIZZA 1", "ABCDEFGHIJKLMNOPQRSTUVWXY 3", "AGUA 3", "COCA 5"}, {1, 3, 3, 5}},
      {TfrmGraficoVendas::MaisVendidos,
       1,
       0,
       {"PIZZA R$ 40,00", "ABCDEFGHIJKLMNOPQRSTUVWXY R$ 30,00", "COCA R$ 26,00", "AGUA R$ 15,00"},
       {40, 30, 26, 15}},
      // Delivery only.
      {TfrmGraficoVendas::MaisVendidos, 0, 2, {"AGUA 3", "ABCDEFGHIJKLMNOPQRSTUVWXY 1"}, {3, 1}},
      // Customers: id, blank and name cut to 20; sales without a customer
      // row (none, or one that does not exist) stay out.
      {TfrmGraficoVendas::Clientes, 0, 0, {"1 MARIA DA SILVA SAU 2", "2 JOSE 1"}, {2, 1}},
      {TfrmGraficoVendas::Clientes, 1, 0, {"1 MARIA DA SILVA SAU R$ 55,00", "2 JOSE R$ 16,00"}, {55, 16}},
      // Profit: sale value less (cost + composition cost, each 0 when empty)
      // x quantity. A pie slice is drawn by the size of its value; the label
      // keeps the loss's sign.
      {TfrmGraficoVendas::Lucro,
       0,
       0,
       {"COCA R$ 23,50", "ABCDEFGHIJKLMNOPQRSTUVWXY R$ 21,00", "AGUA R$ 12,00", "PIZZA R$ -10,00"},
       {23.5, 21, 12, 10}},
  };
  for (const Caso& c : casos) {
    abrir(f, c.grafico, c.analise, c.filtro);
    EXPECT_EQ(f.Rotulos(), c.rotulos) << c.grafico << "/" << c.analise << "/" << c.filtro;
    EXPECT_EQ(f.Valores(), c.valores) << c.grafico << "/" << c.analise << "/" << c.filtro;
  }

  // Fees: per courier, else the first item's waiter; in no set order.
  abrir(f, TfrmGraficoVendas::Taxas, 0);
  EXPECT_EQ(ordenados(f.Rotulos()), (QStringList{"GARCOM ZE 1", "MOTO JOAO 1"}));
  abrir(f, TfrmGraficoVendas::Taxas, 1);
  EXPECT_EQ(ordenados(f.Rotulos()), (QStringList{"GARCOM ZE R$ 3,00", "MOTO JOAO R$ 5,00"}));
}

TEST_F(GraficoVendasTest, TheLimitAndProfitAlwaysByValue) {
  TfrmGraficoVendas f(nullptr, TfrmGraficoVendas::Lucro);
  f.rgFiltroTipo->setItemIndex(0);
  f.FormShow();
  EXPECT_EQ(f.rgFiltroTipo->ItemIndex(), 1);
  EXPECT_FALSE(f.rgFiltroTipo->isEnabled());
  EXPECT_EQ(f.Valores(), (QVector<double>{23.5, 21, 12, 10}));
  // Choosing quantity again does not change the profit chart.
  f.rgFiltroTipo->setItemIndex(0);
  f.btAbrirClick();
  EXPECT_EQ(f.rgFiltroTipo->ItemIndex(), 1);
  EXPECT_EQ(f.Rotulos().last(), QStringLiteral("PIZZA R$ -10,00"));
  f.cbRelatorio->setCurrentIndex(TfrmGraficoVendas::MaisVendidos);
  f.cbRelatorioChange();
  EXPECT_TRUE(f.rgFiltroTipo->isEnabled());

  for (int limite : {1, 2, 5}) {
    abrir(f, TfrmGraficoVendas::MaisVendidos, 0, 0, limite);
    EXPECT_EQ(f.Valores().size(), std::min(limite, 4)) << limite;
  }
  EXPECT_EQ(f.edRegistros->minimum(), 1);
  // The limit is the entry count as a whole number, whatever the chart.
  for (int g = 0; g <= 4; ++g)
    EXPECT_TRUE(TfrmGraficoVendas::SqlGrafico(g, 0, false, 7).endsWith(QStringLiteral(" limit 7"))) << g;
  EXPECT_TRUE(TfrmGraficoVendas::SqlGrafico(0, 3, false, 7).contains(QStringLiteral("v.ven_024 = 'B'")));
  EXPECT_FALSE(TfrmGraficoVendas::SqlGrafico(0, 0, false, 7).contains(QStringLiteral("ven_024")));
}

TEST_F(GraficoVendasTest, TheFormatsOfBothDisplayOptions) {
  struct Caso {
    double valor;
    bool porValor, porcentagem;
    const char* texto;
  } casos[] = {
      {1234.5, true, false, "R$ 1.234,50"}, {2.5, false, false, "2,5"},   {2.0, false, false, "2"},
      {1.23456, false, false, "1,235"},     {41.66667, true, true, "41,667"}, {41.66667, false, true, "41,667"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TfrmGraficoVendas::FormatarValor(c.valor, c.porValor, c.porcentagem), QString::fromUtf8(c.texto)) << c.texto;

  TfrmGraficoVendas f(nullptr, TfrmGraficoVendas::MaisVendidos);
  f.FormShow();
  EXPECT_FALSE(f.cbLegenda->isChecked());
  f.cbLegenda->setChecked(true);
  f.rgOpcoes->setItemIndex(0);
  f.btAbrirClick();
  // Shares of 5, 3, 3 and 1 (of 12).
  EXPECT_EQ(f.Rotulos(), (QStringList{"COCA 41,667%", "ABCDEFGHIJKLMNOPQRSTUVWXY 25%", "AGUA 25%", "PIZZA 8,333%"}));
  EXPECT_EQ(f.Valores(), (QVector<double>{5, 3, 3, 1}));
  abrir(f, TfrmGraficoVendas::MaisVendidos, 1);
  EXPECT_EQ(f.Rotulos().first(), QStringLiteral("PIZZA 36,036%"));
}

TEST_F(GraficoVendasTest, TheNoDataMessageAndThePreview) {
  TfrmGraficoVendas f(nullptr, TfrmGraficoVendas::Clientes);
  f.FormShow();
  QVector<QImage> impressas;
  TfrmGraficoVendas::DefinirImpressaoGrafico([&](const QImage& i) { impressas << i; });
  {
    ScriptedDialogs d;
    d.expectPreview();                   // closed: nothing printed
    d.expectPreview().answer(ui::Ok);    // its print button
    f.btImprimirClick();
    f.btImprimirClick();
    ASSERT_EQ(d.shown().size(), 2u);
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("1"));
  }
  ASSERT_EQ(impressas.size(), 1);
  EXPECT_FALSE(impressas[0].isNull());

  f.dtInicio->setDate(QDate(2025, 1, 1));
  f.dtFim->setDate(QDate(2025, 1, 31));
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para exibir com estes critérios de pesquisa!"));
    f.btAbrirClick();
    EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Information);
  }
  EXPECT_TRUE(f.Rotulos().isEmpty());
  {
    ScriptedDialogs d;  // no rows: no preview
    f.btImprimirClick();
  }
  TfrmGraficoVendas::DefinirImpressaoGrafico({});
  EXPECT_EQ(impressas.size(), 1);
}

TEST_F(GraficoVendasTest, TheMenuOpensTheChosenChart) {
  DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
  auto f = CriarFormulario(QStringLiteral("TfrmGraficoVendas"), nullptr, {3});
  auto* g = dynamic_cast<TfrmGraficoVendas*>(f.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cbRelatorio->currentIndex(), 3);
  f.reset();
  DefinirRegistroFormularios({});
}

}  // namespace
