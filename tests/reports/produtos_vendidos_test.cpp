// Products sold against the real server: a row per product and unit price,
// cost with the composition cost, discounts, profit and the labels, the cash
// session, category and product filters, both orderings, the no-data case,
// the golden slip over two categories on the capture printer, the A4 report's
// variables and company lines, and the spreadsheet read back with its open
// recorded.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>

#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/app/ServicoSistema.h"
#include "printing/impressoras_teste.h"
#include "reports/Saida.h"
#include "reports/Slip.h"
#include "reports/forms/TfrmRelatorioProdutosVendidos.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "platform/text/Format.h"

namespace {

using imptest::Ouro;

// Session 5 grouped by category, the largest total first in each; the
// 44-character name cut to 31.
const char* kSlip = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
               PRODUTOS VENDIDOS                |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
PRODUTO                            QTDE    TOTAL|
</linha_simples>|
<n>BEBIDAS</n>|
</linha_simples>|
COCA COLA LATA                    2,000    19,00|
AGUA MINERAL                      1,000     5,00|
</linha_simples>|
<n>TOTAL: R$ 24,00  QTDE: 3,00</n> |
</linha_simples>|
|
<n>PIZZAS</n>|
</linha_simples>|
PIZZA CALABRESA GRANDE COM BORD   1,000    45,00|
</linha_simples>|
<n>TOTAL: R$ 45,00  QTDE: 1,00</n> |
</linha_simples>|
|
</linha_simples>|
TOTAL GERAL:                            R$ 69,00|
QTDE GERAL:                                 4,00|
</linha_simples>|
</corte>|
|)";

// Products: 100 cost 3 (no composition), 101 cost 1 + composition 0.50, 102
// (a 44-character name) cost 10 + composition 5, 103 without a name.
// Sales of 19/12/2026: 600 (session 5), 601 (session 6, one item cancelled and
// one without a discount value), 602 cancelled, 603 (session 5) at 23:59:30;
// 604 the next day, 605 another company's.
const char* kDados = R"SQL(
  update empresas set emp_002 = 'BELLA PIZZARIA LTDA', emp_003 = 'PIZZARIA BELLA', emp_004 = '12345678000199'
   where emp_001 = 1;
  insert into categoria (cat_001, emp_001, cat_002, sit_001) values
    (11, 1, 'BEBIDAS', 4), (12, 1, 'PIZZAS', 4), (13, 1, 'ANTIGA', 2), (11, 2, 'OUTRA', 4);
  insert into materiais (mat_001, emp_001, mat_003, mat_004, cat_001, id_setor, mat_012, mat_006, sit_001) values
    (100, 1, 'COCA COLA LATA', '7891000100103', 11, 1, 3, null, 4),
    (101, 1, 'AGUA MINERAL', '7891000100110', 11, 1, 1, 0.5, 4),
    (102, 1, 'PIZZA CALABRESA GRANDE COM BORDA RECHEADA XX', '2', 12, 1, 10, 5, 4),
    (103, 1, null, '3', 12, 1, 1, 0, 4),
    (100, 2, 'COCA OUTRA EMPRESA', '9', 11, 1, 2, 0, 4);
  insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (100, 1, 1, 42);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, id_caixa_abertura) values
    (600, 1, 'M', 1, '2026-12-19 00:00:00', 5), (601, 1, 'B', 4, '2026-12-19 12:00:00', 6),
    (602, 1, 'B', 2, '2026-12-19 12:30:00', 5), (603, 1, 'P', 1, '2026-12-19 23:59:30', 5),
    (604, 1, 'P', 1, '2026-12-20 00:00:00', 5), (605, 2, 'P', 1, '2026-12-19 15:00:00', 9);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, desconto, sit_001) values
    (600, 1, 1, 100, 2, 10, 20, 1, 1), (600, 1, 2, 101, 1, 5, 5, 0, 1),
    (601, 1, 1, 101, 1, 4.5, 4.5, null, 1), (601, 1, 2, 102, 1, 50, 50, 0, 1), (601, 1, 3, 100, 1, 10, 10, 0, 2),
    (601, 1, 4, 103, 1, 7, 7, 0, 1),
    (602, 1, 1, 100, 5, 10, 50, 0, 1),
    (603, 1, 1, 102, 1, 50, 50, 5, 1),
    (604, 1, 1, 100, 1, 10, 10, 0, 1),
    (605, 2, 1, 100, 1, 8, 8, 0, 1);
)SQL";

// Nothing here sets a date: the form's own starting period has to fall on the day of the fixed
// clock, 19/12/2026, for the expected rows to appear. Figures are compared as text, so decimals
// carry a comma, as in "1,5".
class ProdutosVendidosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the script below runs on conn(), and the application has
    // to exist before a test builds its first widget.
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The date decides which sales are in; the slip's header prints this moment as "19/12/2026
    // 10:00", without the 12 seconds.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 12)); });
    conn().execScript(QString::fromUtf8(kDados));
    // This query belongs to the shared menu, not to the test, and the script has just changed
    // company 1's names and CNPJ. Closing it keeps a row fetched earlier from being used in their
    // place.
    frmmenu().qrEmpresa().Close();
    // Company 2 reuses product 100 and category 11, so a query that forgets the company shows up
    // as extra rows or wrong sums. The user name below is the operator in the slip's header.
    Projeto.iEmp = 1;
    Projeto.sUsuario = QStringLiteral("CAIXA1");
  }
  void TearDown() override {
    // The clock is shared by the whole program, so the fixed one is taken away before the next
    // test.
    app::setClock({});
    DbTest::TearDown();
  }
  // "code price qty total discount cost profit category" per row, as listed.
  static QStringList linhas(TfrmRelatorioProdutosVendidos& f) {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    // Rows are kept in the order the query gives, which the ordering checks rely on. The walk ends
    // past the last row, so whoever needs a current row afterwards has to move the cursor again.
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList c;
      // The total is already net of the discount, and the profit is that total less the cost: two
      // units at 10 with 1 of discount and a unit cost of 3 give 19, 1, 6 and 13.
      for (const char* n : {"codigo_produto", "preco", "quantidadevenda", "totalvenda", "totaldesconto", "totalcusto2",
                            "totallucro", "nome_categoria"})
        c << q.FieldByName(QString::fromLatin1(n)).AsString();
      r << c.join(QLatin1Char(' '));
    }
    return r;
  }
  // The five labels joined in a fixed order: profit, cost, subtotal, total, discount. They have to
  // agree with each other: 129,50 - 6,00 = 123,50, and 123,50 - 39,00 = 84,50.
  static QString rotulos(TfrmRelatorioProdutosVendidos& f) {
    return QStringList{f.lbLucro->text(), f.lbCusto->text(), f.lbSubTotal->text(), f.lbTotal->text(),
                       f.lbDesconto->text()}
        .join(QStringLiteral(" | "));
  }
};

// A change of unit price starts a new row, while sales at the same price are summed. Product 102
// sells at 50 in sales 601 and 603: 50 + (50 - 5) = 95, cost 2 x (10 + 5) = 30, profit 65. Product
// 100 has a null composition cost, which counts as zero.
TEST_F(ProdutosVendidosTest, RowPerProductAndPriceWithCostsDiscountsAndProfit) {
  TfrmRelatorioProdutosVendidos f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Produtos Vendidos"));
  EXPECT_EQ(f.edHoraInicial->text(), QStringLiteral("00:00"));
  EXPECT_EQ(f.edHoraFinal->text(), QStringLiteral("23:59"));
  // The active categories of the session company.
  EXPECT_EQ(f.lkCategoria->findText(QStringLiteral("OUTRA")), -1);
  // BEBIDAS and OUTRA both have number 11, each under its own company, so a lookup by number alone
  // would let OUTRA in.
  EXPECT_NE(f.lkCategoria->findText(QStringLiteral("BEBIDAS")), -1);
  // ANTIGA is of the right company but has sit_001 = 2, where the listed categories have 4.
  EXPECT_EQ(f.lkCategoria->findText(QStringLiteral("ANTIGA")), -1);
  // Loaded on creation, the largest total first. 102 sold twice at 50 (one
  // with 5 of discount; the sale at 23:59:30 is inside "23:59"); 101 at two
  // prices; an item without a discount value still counts; the cancelled sale
  // and item, the nameless product, the next day and another company's sale
  // are left out.
  EXPECT_EQ(linhas(f).join(" | ").toStdString(),
            "102 50 2 95 5 30 65 PIZZAS | 100 10 2 19 1 6 13 BEBIDAS | "
            "101 5 1 5 0 1,5 3,5 BEBIDAS | 101 4,5 1 4,5 0 1,5 3 BEBIDAS");
  // The labels are the sums of the four rows: profit 65 + 13 + 3,5 + 3, cost 30 + 6 + 1,5 + 1,5,
  // total 95 + 19 + 5 + 4,5. The subtotal adds the 6,00 of discount back.
  EXPECT_EQ(rotulos(f).toStdString(),
            "Lucro R$ 84,50 | Custo R$ 39,00 | Sub Total R$ 129,50 | Total R$ 123,50 | Desconto R$ 6,00");
  // The total against an independent query of the day's items of the company.
  auto q = conn().exec(QStringLiteral(
      "select sum(vi.ite_005 - coalesce(vi.desconto, 0)) from vendaitem vi "
      "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
      "  join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001 "
      " where v.emp_001 = 1 and v.sit_001 <> 2 and vi.sit_001 <> 2 and m.mat_003 is not null "
      "   and v.ven_004 >= '2026-12-19' and v.ven_004 < '2026-12-20'"));
  // The query adds item by item, without grouping: 19 + 5 + 4.5 + 50 + 45 = 123.50. It joins on
  // number and company together because the numbers repeat between companies, and turns a null
  // discount into zero, since a null would drop that item from the sum.
  EXPECT_EQ(f.lbTotal->text(), txt::Format(QStringLiteral("Total R$ %.2f"), {q->value(0, 0).toDouble()}));
  EXPECT_EQ(f.cxGrid->gridModel()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Total"));
}

// Session, category, product and ordering are set together in each case, so a case also shows that
// the boxes left neutral (an empty text or category -1) don't narrow the list.
TEST_F(ProdutosVendidosTest, FiltersAndOrderings) {
  struct Caso {
    const char* nome;
    const char* caixa;
    int categoria;
    const char* produto;
    int ordenacao;
    // The expected rows as "code@price", in order. The price is needed because product 101 has two
    // rows, at 5 and at 4,5.
    QStringList codigosPrecos;
    // Null where only the rows matter; an empty list still has its labels checked, at zero.
    const char* rotulos;
  } casos[] = {
      {"session 5", "5", -1, "", 0, {"102@50", "100@10", "101@5"},
       "Lucro R$ 46,50 | Custo R$ 22,50 | Sub Total R$ 75,00 | Total R$ 69,00 | Desconto R$ 6,00"},
      {"session 0 is no filter", "0", -1, "", 0, {"102@50", "100@10", "101@5", "101@4,5"}, nullptr},
      {"letters are no filter", "abc", -1, "", 0, {"102@50", "100@10", "101@5", "101@4,5"}, nullptr},
      {"one category", "", 11, "", 0, {"100@10", "101@5", "101@4,5"}, nullptr},
      {"smallest first", "", -1, "", 1, {"101@4,5", "101@5", "100@10", "102@50"}, nullptr},
      // Two units at 10.00 with 1.00 of discount and cost 3.00.
      {"one product by a part of its name", "5", -1, "COLA", 0, {"100@10"},
       "Lucro R$ 13,00 | Custo R$ 6,00 | Sub Total R$ 20,00 | Total R$ 19,00 | Desconto R$ 1,00"},
      {"one product by its barcode", "", -1, "2", 0, {"102@50"}, nullptr},
      {"a name nobody has", "", -1, "LASANHA", 0, {},
       "Lucro R$ 0,00 | Custo R$ 0,00 | Sub Total R$ 0,00 | Total R$ 0,00 | Desconto R$ 0,00"},
      {"a session nobody has", "999", -1, "", 0, {}, nullptr},
  };
  for (const Caso& c : casos) {
    // A new form for each case, so no filter carries over from the one before.
    TfrmRelatorioProdutosVendidos f;
    f.edCaixa->setText(QString::fromLatin1(c.caixa));
    f.lkCategoria->setChave(c.categoria);
    f.filtroProduto->edCodProduto->setText(QString::fromLatin1(c.produto));
    f.rgOrdenacao->setItemIndex(c.ordenacao);
    f.btFiltrarClick();
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName(QStringLiteral("codigo_produto")).AsString() + QLatin1Char('@') +
               q.FieldByName(QStringLiteral("preco")).AsString();
    // Joined in list order, so a right set of rows in the wrong order fails too.
    EXPECT_EQ(r.join(' ').toStdString(), c.codigosPrecos.join(' ').toStdString()) << c.nome;
    if (c.rotulos) {
      EXPECT_EQ(rotulos(f).toStdString(), c.rotulos) << c.nome;
    }
  }
}

// The start is inclusive: sale 601, at 12:00:00 sharp, stays. The end covers its whole minute, so
// "23:59" takes in sale 603 at 23:59:30 and "23:58" leaves it out. Product 102 falls to the one
// unit of sale 601, without discount.
TEST_F(ProdutosVendidosTest, EndTimeAndStartTimeBoundTheSales) {
  TfrmRelatorioProdutosVendidos f;
  f.edHoraInicial->setText(QStringLiteral("12:00"));
  f.edHoraFinal->setText(QStringLiteral("23:58"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f).join(" | ").toStdString(), "102 50 1 50 0 15 35 PIZZAS | 101 4,5 1 4,5 0 1,5 3 BEBIDAS");
}

TEST_F(ProdutosVendidosTest, GoldenSlipOverTwoCategories) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioProdutosVendidos f;
  f.edCaixa->setText(QStringLiteral("5"));  // this company's sales: two categories
  f.btFiltrarClick();
  imptest::Impressoras imp;
  // The click is checked by the number of jobs only; the text is compared further down, on a slip
  // built directly.
  f.btImprimirClick();
  ASSERT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1);
  EXPECT_FALSE(imp.p.Ativo());
  // The list is back in its usual order afterwards.
  EXPECT_EQ(linhas(f).value(0).toStdString(), "102 50 1 45 5 15 30 PIZZAS");
  // The slip needs the rows grouped by category, which is what true asks for: the list's usual
  // order puts 102 of PIZZAS before the BEBIDAS products. The click left the list in that usual
  // order, so it is loaded again before MontarSlip.
  f.CarregarLista(true);
  const QString slip = f.MontarSlip();
  EXPECT_TRUE(slip == Ouro(kSlip)) << imptest::Diferenca(slip, Ouro(kSlip));
}

TEST_F(ProdutosVendidosTest, EmptyListPrintsNothing) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioProdutosVendidos f;
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  imptest::Impressoras imp;
  f.btImprimirClick();
  EXPECT_TRUE(imp.jobs.isEmpty());
  // The count of attempts is checked besides the jobs: an empty list has to stop before the
  // printer is tried at all.
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("CAIXA")), 0);
}

TEST_F(ProdutosVendidosTest, A4ReportWithTheCompanyAndTheFiveVariables) {
  TfrmRelatorioProdutosVendidos f;
  // No filter click is needed, as the list is loaded when the form is created; the variables carry
  // the same texts as the labels.
  const rel::Relatorio r = f.MontarRelatorio(false);
  EXPECT_EQ(r.titulo, QStringLiteral("PRODUTOS VENDIDOS"));
  EXPECT_EQ(r.variaveis.value("CUSTOTOTAL"), QStringLiteral("Custo R$ 39,00"));
  EXPECT_EQ(r.variaveis.value("CUSTOTOTALPERC"), QStringLiteral("Lucro R$ 84,50"));
  EXPECT_EQ(r.variaveis.value("DESCONTO"), QStringLiteral("Desconto R$ 6,00"));
  EXPECT_EQ(r.variaveis.value("SUBTOTAL"), QStringLiteral("Sub Total R$ 129,50"));
  EXPECT_EQ(r.variaveis.value("TOTAL"), QStringLiteral("Total R$ 123,50"));
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  // The items sold are the sum of the quantities, 2 + 2 + 1 + 1 = 6,00, not the number of rows.
  for (const char* s : {"EMPRESA: BELLA PIZZARIA LTDA", "CNPJ: 12345678000199", "COD.BARRA", "DESCRIÇÃO", "7891000100103",
                        "Itens vendidos: 6,00", "Sub Total R$ 129,50", "Custo R$ 39,00"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

  // Previewed, also with no row.
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  // The preview is modal and would wait for a user; the script answers it with 0 and keeps the
  // name of what was shown.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  f.btImprimirA4Click();
  EXPECT_EQ(modal.shown(), QStringList{"TfrmVisualizaRelatorio"});
}

TEST_F(ProdutosVendidosTest, SpreadsheetInTheProgramFolderReadBackAndOpened) {
  QStringList abertos;
  auto anterior = app::DefinirAbridorArquivo([&](const QString& a) {
    abertos << a;
    return true;
  });
  TfrmRelatorioProdutosVendidos f;
  f.btExcelClick();
  const QString arquivo = programDir() + QStringLiteral("/PRODUTOS_VENDIDOS.xlsx");
  EXPECT_EQ(TfrmRelatorioProdutosVendidos::ArquivoPlanilha(), arquivo);
  EXPECT_EQ(abertos, QStringList{arquivo});
  kvtest::Planilha x(arquivo);
  EXPECT_EQ(x.linhas(), 5);
  EXPECT_EQ(x.celula("A1").valor, QStringLiteral("COD.BARRA"));
  EXPECT_EQ(x.celula("E1").valor, QStringLiteral("QTD"));
  EXPECT_EQ(x.celula("A2").valor, QStringLiteral("2"));
  EXPECT_EQ(x.celula("B3").valor, QStringLiteral("COCA COLA LATA"));
  EXPECT_EQ(x.celula("C3").valor, QStringLiteral("BEBIDAS"));
  // The price has to be stored as a number, with a point, and not as the list's text "4,5", or the
  // spreadsheet could not calculate with it.
  const kvtest::Celula preco = x.celula("D5");
  EXPECT_TRUE(preco.numero);
  EXPECT_EQ(preco.valor, QStringLiteral("4.5"));
  EXPECT_EQ(x.celula("E2").valor, QStringLiteral("2"));
  EXPECT_FALSE(x.celula("A6").existe);

  // Nothing listed: no file written over, nothing opened.
  QFile::remove(arquivo);
  // The file and the record of the first export are cleared, so whatever turns up below could only
  // come from the second click.
  abertos.clear();
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  f.btExcelClick();
  EXPECT_FALSE(QFile::exists(arquivo));
  EXPECT_TRUE(abertos.isEmpty());
  app::DefinirAbridorArquivo(anterior);
}

TEST(AbrirArquivo, OnlyAnExistingFileReachesTheOpener) {
  QStringList abertos;
  auto anterior = app::DefinirAbridorArquivo([&](const QString& a) {
    abertos << a;
    return true;
  });
  EXPECT_FALSE(app::AbrirArquivo(QString()));
  EXPECT_FALSE(app::AbrirArquivo(QStringLiteral("/nao/existe/arquivo.xlsx")));
  EXPECT_FALSE(app::AbrirArquivo(QStringLiteral("https://example.invalid/x")));
  EXPECT_TRUE(abertos.isEmpty());
  // Passes as well on a machine without this file, where AbrirArquivo rightly returns false.
  EXPECT_TRUE(app::AbrirArquivo(QStringLiteral("/etc/hostname")) || !QFile::exists("/etc/hostname"));
  app::DefinirAbridorArquivo(anterior);
}

}  // namespace
