// The stock history list against the real server: each filter alone and
// combined, the product typed as a barcode (a 13-digit one too), as its code,
// a part of a name and a name nobody has, both edges of the end day, the module of each
// kind of sale and of lines without a sale, and the login shown as the user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "reports/forms/TfrmRelatorioHistoricoEstoque.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// Users 10 and 11 active (12 not); categories 11 BEBIDAS, 12 PIZZAS (13 inactive);
// company 1's products 100, 101 (both "COLA"), 102 (barcode "2"), company 2's
// 103. Sales: 500 table, 501 counter, 502 delivery, 503 POS, 504 order slip.
// Lines h1..h7 fall on 19/12/2026 (h1 at its first second, h7 at its last);
// h8 is the next day at midnight, h9 the day before.
const char* kDados = R"SQL(
  insert into usuarios (usu_001, usu_002, usu_003, sit_001) values
    (10, 'ANA SILVA', 'ana', 4), (11, 'BRUNO COSTA', 'bruno', 4), (12, 'CARLA INATIVA', 'carla', 2);
  insert into categoria (cat_001, emp_001, cat_002, sit_001) values
    (11, 1, 'BEBIDAS', 4), (12, 1, 'PIZZAS', 4), (13, 1, 'ANTIGA', 2);
  insert into materiais (mat_001, emp_001, mat_003, mat_004, cat_001, id_setor, sit_001) values
    (100, 1, 'COCA COLA LATA', '7891000100103', 11, 1, 4),
    (101, 1, 'COCA COLA 2L', '7891000100110', 11, 1, 4),
    (102, 1, 'PIZZA CALABRESA', '2', 12, 1, 4),
    (103, 2, 'GUARANA OUTRA', '3', 11, 1, 4);
  insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, data_cadastro, id_usuario_cadastro,
                          id_situacao) values (7, 1, 'DISTRIBUIDORA SUL', 'J', '2026-01-01', 1, 4);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004) values
    (500, 1, 'M', 1, '2026-12-19 10:00'), (501, 1, 'B', 1, '2026-12-19 11:00'), (502, 1, 'D', 1, '2026-12-19 12:00'),
    (503, 1, 'P', 1, '2026-12-19 13:00'), (504, 1, 'C', 1, '2026-12-19 14:00');
  insert into historico_estoque (tipo, qtde, total, id_produto, custo, fornecedor, id_venda, id_vendaitem, modulo,
                                 usuario, data, obs) values
    ('ENTRADA', 10, 30, 100, 3, 7, -1, -1, 'NOTA ENTRADA', 10, '2026-12-19 00:00:00', 'h1'),
    ('SAIDA', 1, 5, 100, 3, -1, 500, 1, 'VENDA', 11, '2026-12-19 10:00:00', 'h2'),
    ('SAIDA', 2, 16, 101, 4, -1, 501, 1, 'VENDA', 11, '2026-12-19 11:00:00', 'h3'),
    ('SAIDA', 1, 40, 102, 12, -1, 502, 1, 'VENDA', 10, '2026-12-19 12:00:00', 'h4'),
    ('SAIDA', 1, 40, 102, 12, -1, 503, 1, 'VENDA', 10, '2026-12-19 13:00:00', 'h5'),
    ('SAIDA', 1, 5, 100, 3, -1, 504, 1, 'VENDA', 10, '2026-12-19 14:00:00', 'h6'),
    ('ENTRADA', 5, 60, 102, 12, -1, -1, -1, 'MOVIMENTO ESTOQUE', 11, '2026-12-19 23:59:59', 'h7'),
    ('ENTRADA', 4, 16, 101, 4, -1, -1, -1, 'MOVIMENTO ESTOQUE', 11, '2026-12-20 00:00:00', 'h8'),
    ('SAIDA', 1, 5, 100, 3, -1, -1, -1, 'DEVOLUCAO', 10, '2026-12-18 23:59:59', 'h9');
)SQL";

// Each test gets the seeded rows, company 1 and a clock stopped at 19/12/2026 10:00. Both date
// edits of the form start on the clock's day, so a test that sets no dates filters the day of h1
// to h7.
class HistoricoEstoqueTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base set-up runs before anything else here because the seed goes through its connection;
    // TearDown mirrors this and calls the base last.
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    // The form takes its company from this global, not from a parameter. Product 103 belongs to
    // company 2 and must therefore stay unfindable.
    Projeto.iEmp = 1;
  }
  void TearDown() override {
    // The clock is process-wide, so the fixed one is taken away before the next test.
    app::setClock({});
    DbTest::TearDown();
  }
  // The observation of each listed line, in order.
  static QStringList obs(TfrmRelatorioHistoricoEstoque& f) {
    // Walks the form's own data set, so the result also shows the order of the lines. The cursor
    // is left at the end; First() at the start makes a second call on the same form work.
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("obs")).AsString();
    return r;
  }
};

// Only the constructor runs here, no filter: the lists are filled and the dates set, but no line
// is read until the filter button is clicked.
TEST_F(HistoricoEstoqueTest, OpensEmptyWithTodayAndTheActiveLists) {
  TfrmRelatorioHistoricoEstoque f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Historico de Estoque"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 19));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  EXPECT_EQ(f.cbOperacao->currentText(), QStringLiteral("TODOS"));
  EXPECT_FALSE(f.TemLinhas());
  // The active ones only.
  EXPECT_NE(f.lkUsuario->findText(QStringLiteral("ANA SILVA")), -1);
  // findText gives -1 for a text that is not in the list, so -1 here means that the inactive user
  // was left out.
  EXPECT_EQ(f.lkUsuario->findText(QStringLiteral("CARLA INATIVA")), -1);
  EXPECT_NE(f.lkCategoria->findText(QStringLiteral("PIZZAS")), -1);
  EXPECT_EQ(f.lkCategoria->findText(QStringLiteral("ANTIGA")), -1);
  // A key of -1 stands for nothing chosen. The filter cases below pass the same value to setChave
  // to leave a user or category unfiltered.
  EXPECT_EQ(f.lkUsuario->Chave(), -1);
  EXPECT_EQ(f.filtroProduto->FIdProdutoLocalizado, -1);
  int tecla = Qt::Key_Escape;
  f.FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_TRUE(f.Fechado());
}

TEST_F(HistoricoEstoqueTest, FiltersAloneAndCombined) {
  struct Caso {
    const char* nome;
    int usuario, categoria;
    const char* operacao;
    const char* produto;
    QStringList esperado;
    int produtoLocalizado;
  } casos[] = {
      {"everything of the day, both edges", -1, -1, "TODOS", "", {"h1", "h2", "h3", "h4", "h5", "h6", "h7"}, -1},
      {"one user", 10, -1, "TODOS", "", {"h1", "h4", "h5", "h6"}, -1},
      {"one category", -1, 11, "TODOS", "", {"h1", "h2", "h3", "h6"}, -1},
      {"entries only", -1, -1, "ENTRADA", "", {"h1", "h7"}, -1},
      {"exits of one category", -1, 12, "SAIDA", "", {"h4", "h5"}, -1},
      {"user, exits and category", 11, 11, "SAIDA", "", {"h2", "h3"}, -1},
      {"product by its short barcode", -1, -1, "TODOS", "2", {"h4", "h5", "h7"}, 102},
      {"barcode typed with blanks", -1, -1, "TODOS", " 2 ", {"h4", "h5", "h7"}, 102},
      // Both 100 and 101 contain it: the first product alone is filtered.
      {"part of a name", -1, -1, "TODOS", "COLA", {"h1", "h2", "h6"}, 100},
      // Digits are a barcode first (an EAN-13 too), then the product's code.
      {"13-digit barcode", -1, -1, "TODOS", "7891000100103", {"h1", "h2", "h6"}, 100},
      {"product by its code", -1, -1, "TODOS", "101", {"h3"}, 101},
      {"a name no product has", -1, -1, "TODOS", "LASANHA", {}, -1},
      {"another company's product", -1, -1, "TODOS", "GUARANA", {}, -1},
      {"a quote in the name", -1, -1, "TODOS", "D'AGUA", {}, -1},
  };
  // Each case builds a new form, so that no choice or product found in one case can leak into the
  // next.
  for (const Caso& c : casos) {
    TfrmRelatorioHistoricoEstoque f;
    f.lkUsuario->setChave(c.usuario);
    f.lkCategoria->setChave(c.categoria);
    f.cbOperacao->setCurrentText(QString::fromLatin1(c.operacao));
    f.filtroProduto->edCodProduto->setText(QString::fromLatin1(c.produto));
    // The edit's exit handler is not called in this test, so the typed text must be resolved to a
    // product by the time this click returns.
    f.btnFiltrarClick();
    // The order counts as well as the set, since the joined texts are compared. Plain strings keep
    // a failure message readable.
    EXPECT_EQ(obs(f).join(' ').toStdString(), c.esperado.join(' ').toStdString()) << c.nome;
    // The id alone does not tell an empty edit from a failed search. Both give -1, yet the empty
    // edit lists all seven lines of the day and LASANHA must list none.
    EXPECT_EQ(f.filtroProduto->FIdProdutoLocalizado, c.produtoLocalizado) << c.nome;
  }
}

// The product id outlives the search that found it, so the filter has to look at the edit again
// and not trust the id it holds.
TEST_F(HistoricoEstoqueTest, ProductFoundEarlierIsDroppedWhenTheEditIsCleared) {
  TfrmRelatorioHistoricoEstoque f;
  f.filtroProduto->edCodProduto->setText(QStringLiteral("2"));
  // Leaving the edit resolves the barcode at once, before any filtering: "2" becomes product 102.
  f.filtroProduto->edCodProdutoExit();
  EXPECT_EQ(f.filtroProduto->FIdProdutoLocalizado, 102);
  // Cleared without the exit handler, so the click itself must reset the id. With 102 still held,
  // only h4, h5 and h7 would be listed instead of seven lines.
  f.filtroProduto->edCodProduto->clear();
  f.btnFiltrarClick();
  EXPECT_EQ(f.filtroProduto->FIdProdutoLocalizado, -1);
  EXPECT_EQ(obs(f).size(), 7);
}

// Both dates are whole days. The neighbouring lines lie one second apart across midnight, so a
// bound that is off by a second changes the result.
TEST_F(HistoricoEstoqueTest, BoundariesOfTheEndDay) {
  TfrmRelatorioHistoricoEstoque f;
  f.dtInicio->setDate(QDate(2026, 12, 18));
  f.dtFim->setDate(QDate(2026, 12, 18));
  f.btnFiltrarClick();
  // h9, at 23:59:59 of the end day, is in; h1, one second later, is out.
  EXPECT_EQ(obs(f), QStringList{QStringLiteral("h9")});
  f.dtFim->setDate(QDate(2026, 12, 20));
  f.btnFiltrarClick();
  // From the 18th to the 20th all nine lines are listed, h8 at the first instant of the end day
  // included.
  EXPECT_EQ(obs(f).size(), 9);
  f.dtInicio->setDate(QDate(2026, 12, 20));
  f.btnFiltrarClick();
  // The start bound cuts the other way: h7, at 23:59:59 of the 19th, is out and h8 at midnight is
  // in.
  EXPECT_EQ(obs(f), QStringList{QStringLiteral("h8")});
}

// Checks the columns that are looked up from other tables and not stored in the history line as
// shown.
TEST_F(HistoricoEstoqueTest, ModuleLoginProductAndSupplierShown) {
  TfrmRelatorioHistoricoEstoque f;
  f.btnFiltrarClick();
  QStringList r;
  db::Query& q = *f.qrRelatorio;
  for (q.First(); !q.Eof(); q.Next())
    r << QStringLiteral("%1 %2 %3 %4 %5")
             .arg(q.FieldByName(QStringLiteral("obs")).AsString(), q.FieldByName(QStringLiteral("tipo_venda")).AsString(),
                  q.FieldByName(QStringLiteral("nomeusuario")).AsString(),
                  q.FieldByName(QStringLiteral("nomeproduto")).AsString(),
                  q.FieldByName(QStringLiteral("nomefornecedor")).AsString());
  // The user is the login (ana), not the name (ANA SILVA). "Outro" covers both a line without a
  // sale (h1, h7) and a sale of type C (h6). A supplier of -1 finds no row and leaves the text
  // empty, hence the trailing blank.
  EXPECT_EQ(r.join('|').toStdString(), (QStringList{QStringLiteral("h1 Outro ana COCA COLA LATA DISTRIBUIDORA SUL"),
                            QStringLiteral("h2 Mesa bruno COCA COLA LATA "),
                            QString::fromUtf8("h3 Balcão bruno COCA COLA 2L "),
                            QStringLiteral("h4 Delivery ana PIZZA CALABRESA "),
                            QStringLiteral("h5 PDV ana PIZZA CALABRESA "),
                            QStringLiteral("h6 Outro ana COCA COLA LATA "),
                            QStringLiteral("h7 Outro bruno PIZZA CALABRESA ")})
                                               .join('|')
                                               .toStdString());
  // The grid's captions and the quantity with three decimals.
  dbui::DBGridModel* m = f.cxGrid->gridModel();
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Data/Hora"));
  EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Módulo"));
  // The comma is the decimal separator: row 0 is h1, whose quantity is 10, not ten thousand.
  EXPECT_EQ(m->cellText(0, 1), QStringLiteral("10,000"));
}

}  // namespace
