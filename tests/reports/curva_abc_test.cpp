// The ABC share reports against the real server: per product and per
// category under the three measures, the shares of the period and of the
// category, products without their unit or category row (in the totals, in no
// row), free and cancelled items and cancelled sales left out, each form's
// time boundaries, a zero total, the payment shares, and the templates over
// the last filter's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QTemporaryDir>

#include "FerramentasTeste.h"
#include "PdfTexto.h"
#include "ScriptedDialogs.h"
#include "RelatorioFixture.h"
#include "platform/app/Clock.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioABC.h"
#include "reports/forms/TfrmRelatorioABCPagamentos.h"

namespace {

const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from encerravenda; delete from encerravendaitem;
  insert into categoria (cat_001, emp_001, cat_002) values (2, 1, 'BEBIDAS')
    on conflict (cat_001, emp_001) do update set cat_002 = excluded.cat_002;
  delete from categoria where cat_001 = 7;
  insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_012, mat_006, cat_001, uni_001, id_setor) values
    (401, 1, 'PIZZA', 'P1', 10, 2, 1, 1, 1),
    (402, 1, 'CALZONE', 'P2', null, null, 1, 1, 1),
    (403, 1, 'SUCO', 'B1', 6, null, 2, 2, 1),
    (404, 1, 'REFRI SEM UNIDADE', 'B2', 1, null, 2, 9, 1),
    (405, 1, 'SEM CATEGORIA', 'X1', null, null, 7, 1, 1),
    (401, 2, 'OUTRA EMPRESA', 'P1', 0, 0, 1, 1, 1);
  insert into venda (ven_001, emp_001, sit_001, ven_004) values
    (501, 1, 1,  '2026-12-05 12:00:00'),
    (502, 1, 19, '2026-12-19 23:59:00'),
    (503, 1, 1,  '2026-12-20 00:00:00'),
    (504, 1, 2,  '2026-12-10 12:00:00'),
    (505, 2, 1,  '2026-12-10 12:00:00'),
    (506, 1, 1,  '2026-12-01 00:00:00'),
    (507, 1, 1,  '2026-11-15 12:00:00');
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values
    (501, 1, 1, 401, 2, 30, 60, 4), (501, 1, 2, 402, 1, 20, 20, 4), (501, 1, 3, 403, 4, 5, 20, 4),
    (501, 1, 4, 401, 1, 0, 0, 4), (501, 1, 5, 402, 3, 20, 60, 2),
    (502, 1, 1, 403, 2, 5, 10, 1), (502, 1, 2, 404, 5, 2, 10, 4), (502, 1, 3, 405, 1, 10, 10, 4),
    (503, 1, 1, 401, 10, 30, 300, 4),
    (504, 1, 1, 401, 100, 30, 3000, 4),
    (505, 2, 1, 401, 100, 30, 3000, 4),
    (506, 1, 1, 402, 1, 10, 10, 4),
    (507, 1, 1, 401, 0, 10, 0, 4);
  insert into encerravenda (enc_001, emp_001, ven_001) values (1, 1, 601), (2, 1, 602), (3, 1, 603), (4, 1, 604),
    (5, 1, 605), (6, 1, 606), (7, 2, 607);
  insert into venda (ven_001, emp_001, sit_001, ven_004) values
    (601, 1, 1,  '2026-12-05 12:00:00'),
    (602, 1, 1,  '2026-12-20 00:00:00'),
    (603, 1, 1,  '2026-12-20 00:00:01'),
    (604, 1, 19, '2026-12-06 12:00:00'),
    (605, 1, 1,  '2026-12-07 12:00:00'),
    (606, 1, 1,  '2026-11-10 12:00:00'),
    (607, 2, 1,  '2026-12-07 12:00:00');
  insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003, id_formapgto) values
    (1, 1, 1, 30, 1), (1, 1, 2, 10, 4), (1, 2, 1, 60, 2), (1, 3, 1, 1000, 1), (1, 4, 1, 500, 1),
    (1, 5, 1, 100, 77), (1, 6, 1, 0, 1), (2, 7, 1, 900, 1);
)SQL";

class CurvaAbcTest : public kvtest::RelatorioFixture {
 protected:
  CurvaAbcTest() : RelatorioFixture(kDados) {}
  static QString numero(double v) { return QString::number(std::round(v * 1000) / 1000); }
  // Each row: "cod descr qty sale cost profit percent percent_cat", ordered
  // by category (the query's order) and, within it, by code.
  static QStringList linhas(db::Query& q) {
    QVector<QPair<QString, QString>> r;
    for (q.First(); !q.Eof(); q.Next())
      r.push_back({QString::number(q.FieldByName("id_categoria").AsInteger()) + q.FieldByName("cod_ref").AsString(),
                   QStringList{q.FieldByName("cod_ref").AsString(), q.FieldByName("descricao").AsString(),
                               numero(q.FieldByName("total_quantidade").AsFloat()),
                               numero(q.FieldByName("total_valorvenda").AsFloat()),
                               numero(q.FieldByName("total_custo").AsFloat()),
                               numero(q.FieldByName("total_lucro").AsFloat()), numero(q.FieldByName("percent").AsFloat()),
                               numero(q.FieldByName("percent_cat").AsFloat())}
                       .join(' ')});
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList l;
    for (const auto& p : r) l << p.second;
    return l;
  }
};

TEST_F(CurvaAbcTest, ProductsAndCategoriesUnderTheThreeMeasures) {
  TfrmRelatorioABC f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório Curva ABC"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  EXPECT_EQ(f.rgAnalise->ItemIndex(), 0);
  EXPECT_EQ(f.rgAgrupar->ItemIndex(), 0);
  EXPECT_FALSE(f.qrRelatorioProdutos->Active());
  f.FormShow();
  EXPECT_EQ(f.edHoraInicio->text(), QStringLiteral("00:00"));
  EXPECT_EQ(f.edHoraFim->text(), QStringLiteral("23:59"));

  // In the totals: every item of the period with a price, not cancelled, of a
  // sale not cancelled (state 19 too), of products without their unit (B2) or
  // category (X1) row as well; in the rows only the products that have both.
  // Quantity 16 (cat 1: 4, cat 2: 11), value 140 (90, 40), profit 75 (66, -1).
  struct Caso {
    int analise, agrupar;
    QStringList linhas;
  } casos[] = {
      {TfrmRelatorioABC::Quantidade, TfrmRelatorioABC::Produto,
       {"P1 PIZZA 2 60 24 36 12.5 50", "P2 CALZONE 2 30 0 30 12.5 50", "B1 SUCO 6 30 36 -6 37.5 54.545"}},
      {TfrmRelatorioABC::ValorVenda, TfrmRelatorioABC::Produto,
       {"P1 PIZZA 2 60 24 36 42.857 66.667", "P2 CALZONE 2 30 0 30 21.429 33.333", "B1 SUCO 6 30 36 -6 21.429 75"}},
      // A product sold below its cost has a negative share; its category's
      // other shares then pass 100.
      {TfrmRelatorioABC::Lucro, TfrmRelatorioABC::Produto,
       {"P1 PIZZA 2 60 24 36 48 54.545", "P2 CALZONE 2 30 0 30 40 45.455", "B1 SUCO 6 30 36 -6 -8 600"}},
      // Per category the code is the category number; its share of itself is
      // 100 unless one of its products lacks its unit row.
      {TfrmRelatorioABC::Quantidade, TfrmRelatorioABC::Categoria,
       {"1 GERAL 4 90 24 66 25 100", "2 BEBIDAS 6 30 36 -6 37.5 54.545"}},
      {TfrmRelatorioABC::ValorVenda, TfrmRelatorioABC::Categoria,
       {"1 GERAL 4 90 24 66 64.286 100", "2 BEBIDAS 6 30 36 -6 21.429 75"}},
      {TfrmRelatorioABC::Lucro, TfrmRelatorioABC::Categoria,
       {"1 GERAL 4 90 24 66 88 100", "2 BEBIDAS 6 30 36 -6 -8 600"}},
  };
  for (const Caso& c : casos) {
    f.rgAnalise->setItemIndex(c.analise);
    f.rgAgrupar->setItemIndex(c.agrupar);
    f.btFiltrarClick();
    EXPECT_EQ(linhas(*f.qrRelatorioProdutos), c.linhas) << c.analise << "/" << c.agrupar;
  }
}

TEST_F(CurvaAbcTest, TimeBoundariesAndAZeroTotal) {
  TfrmRelatorioABC f;
  f.FormShow();
  // The whole end minute counts: 23:59:00 is in, midnight of the next day out,
  // and a sale at 23:59:59.9 of the end day in.
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorioProdutos).first(), QStringLiteral("P1 PIZZA 2 60 24 36 12.5 50"));
  conn().execScript(QStringLiteral("update venda set ven_004 = '2026-12-19 23:59:59.9' where ven_001 = 503 and emp_001 = 1"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorioProdutos).first().section(QLatin1Char(' '), 0, 3), QStringLiteral("P1 PIZZA 12 360"));
  conn().execScript(QStringLiteral("update venda set ven_004 = '2026-12-20 00:00:00' where ven_001 = 503 and emp_001 = 1"));
  // From 12:00 of the first day the sale at its midnight is out.
  f.edHoraInicio->setText(QStringLiteral("12:00"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorioProdutos).at(1), QStringLiteral("P2 CALZONE 1 20 0 20 6.667 33.333"));
  f.edHoraFim->setText(QStringLiteral("23:58"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorioProdutos).size(), 3);
  EXPECT_EQ(linhas(*f.qrRelatorioProdutos).at(2), QStringLiteral("B1 SUCO 4 20 24 -4 57.143 100"));

  // A period whose measure adds up to 0: every share 0, no division error.
  f.edHoraInicio->setText(QStringLiteral("00:00"));
  f.edHoraFim->setText(QStringLiteral("23:59"));
  f.dtInicio->setDate(QDate(2026, 11, 15));
  f.dtFim->setDate(QDate(2026, 11, 15));
  for (int analise : {0, 1, 2}) {
    f.rgAnalise->setItemIndex(analise);
    f.btFiltrarClick();
    EXPECT_EQ(linhas(*f.qrRelatorioProdutos), (QStringList{"P1 PIZZA 0 0 0 0 0 0"})) << analise;
  }
}

TEST_F(CurvaAbcTest, TheTemplatesOverTheLastFiltersRows) {
  TfrmRelatorioABC f;
  f.FormShow();
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados no período selecionado!"));
    f.btImprimirClick();
    EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Information);
  }
  f.btFiltrarClick();
  rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QString::fromUtf8("RELATÓRIO CURVA ABC DE VENDAS"));
  EXPECT_GT(r.larguraPagina, r.alturaPagina);
  EXPECT_EQ(r.expandir(r.cabecalho.join('|')),
            QString::fromUtf8("Período: 01/12/2026 a 19/12/2026|Análise por: Quantidade"));
  {
    // A4 on its side.
    QTemporaryDir pasta;
    rel::GerarPdf(r, pasta.filePath("abc.pdf"));
    EXPECT_TRUE(kvtest::InfoPdf(pasta.filePath("abc.pdf")).contains("842 x 595 pts (A4)"))
        << kvtest::InfoPdf(pasta.filePath("abc.pdf")).toStdString();
  }
  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* parte : {"Categoria: GERAL", "Código Produto Quantidade Total Venda Total Custo Total Lucro % Categoria % Total",
                            "P1 PIZZA 2 60 24 36 50,00 12,50", "TOTAL GERAL 4,000 R$ 90,00 R$ 24,00 R$ 66,00 100,00 25,00",
                            "Categoria: BEBIDAS", "TOTAL BEBIDAS 6,000 R$ 30,00 R$ 36,00 R$ -6,00 54,55 37,50",
                            "TOTAL FINAL 10,000 R$ 120,00 R$ 60,00 R$ 60,00 62,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();

  // Changing the choices after the filter: the same rows, the new template and label.
  f.dtInicio->setDate(QDate(2026, 1, 1));
  f.rgAnalise->setItemIndex(TfrmRelatorioABC::Lucro);
  f.rgAgrupar->setItemIndex(TfrmRelatorioABC::Categoria);
  r = f.MontarRelatorio();
  EXPECT_EQ(r.expandir(r.cabecalho.join('|')), QString::fromUtf8("Período: 01/12/2026 a 19/12/2026|Análise por: Lucro"));
  const auto* t = r.primeiro<rel::BlocoTabela>();
  ASSERT_NE(t, nullptr);
  QStringList titulos;
  for (const rel::Coluna& c : t->colunas) titulos << c.titulo;
  EXPECT_EQ(titulos, (QStringList{QString::fromUtf8("Código"), "Categoria", "Quantidade", "Total Venda", "Total Custo",
                                  "Total Lucro", "% Total"}));
  EXPECT_TRUE(t->campoGrupo.isEmpty());
  ASSERT_EQ(t->quantidadeLinhas(), 3);
  EXPECT_TRUE(t->textos().contains(QStringList{"P1", "PIZZA", "2,000", "60", "24", "36", "12,50"}));
}

TEST_F(CurvaAbcTest, PaymentShares) {
  TfrmRelatorioABCPagamentos f;
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados no período selecionado!"));
    f.btImprimirClick();
  }
  // Closed sales only; midnight after the end day is in, a second later out;
  // the 100.00 paid with a method that no longer exists counts in the total
  // (200.00) and shows in no row.
  f.btFiltrarClick();
  auto linhasPagamento = [&f] {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName("id_forma").AsString() + " " + q.FieldByName("descricao_forma").AsString() + " " +
               numero(q.FieldByName("total_valor").AsFloat()) + " " + numero(q.FieldByName("percent").AsFloat());
    r.sort();
    return r;
  };
  EXPECT_EQ(linhasPagamento(), (QStringList{"1 DINHEIRO 30 15", "2 CARTAO DE CREDITO 60 30", "4 PIX 10 5"}));

  const rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QString::fromUtf8("RELATÓRIO CURVA ABC DE PAGAMENTOS"));
  EXPECT_EQ(r.expandir(r.cabecalho.join('|')), QString::fromUtf8("Período: 01/12/2026 a 19/12/2026"));
  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* parte : {"Código Forma de pagamento Total Venda % Total", "1 DINHEIRO R$ 30,00 15,00",
                            "TOTAL R$ 100,00 50,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();

  // A period whose payments add up to 0.
  f.dtInicio->setDate(QDate(2026, 11, 10));
  f.dtFim->setDate(QDate(2026, 11, 10));
  f.btFiltrarClick();
  EXPECT_EQ(linhasPagamento(), (QStringList{"1 DINHEIRO 0 0"}));
}

}  // namespace
