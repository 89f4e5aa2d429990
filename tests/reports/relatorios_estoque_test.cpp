// The stock reports against the real server: the eight listings of the stock
// form (rows, groups and sums, the enabling of the filters, the spreadsheet,
// the "no data" message), the inventory's totals and filters, the minimum
// list's cases and the cancelled products.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/RegistroFormularios.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioEstoque.h"
#include "reports/forms/TfrmRelatorioEstoqueMinimo.h"
#include "reports/forms/TfrmRelatorioInventario.h"
#include "reports/forms/TfrmRelatorioProdutosCancelados.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"

// Texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Company 1: categories 1 GERAL, 10 BEBIDAS, 11 LANCHES; units 1 UN, 2 KG;
// sectors 1 ESTOQUE GERAL, 2 COZINHA. 501 AGUA holds exactly its minimum; 502
// REFRIGERANTE has stock in two sectors; 503 and 504 in the kitchen (no
// minimum, minimum 0); 505 a negative stock; 506 inactive; 507 no stock row.
// Company 2 has a 501, an ingredient, a supplier 1 and an invoice of its own. Movements of December (one at midnight after
// the 19th, one a second later), ingredients, two suppliers' invoices.
const char* kDados = R"SQL(
  insert into categoria (cat_001, emp_001, cat_002, sit_001) values
    (10, 1, 'BEBIDAS', 4), (11, 1, 'LANCHES', 4), (10, 2, 'OUTRA', 4);
  insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values (2, 1, 'COZINHA', 4);
  insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012, mat_014, mat_015, cat_001, uni_001,
                         sit_001, id_setor, cfop_consumidor, cso_codigo, ncm) values
    (501, 1, 'AGUA', '789001', 3, 1, 10, 100, 10, 1, 4, 1, '5102', '102', '22011000'),
    (502, 1, 'REFRIGERANTE', '789002', 6, 2, 5, 50, 10, 1, 4, 1, '5405', '500', '22021000'),
    (503, 1, 'QUEIJO', '789003', 5, 2, null, null, 11, 2, 4, 2, '5102', '102', '04069000'),
    (504, 1, 'PRESUNTO', '789004', 5, 2, 0, null, 11, 2, 4, 2, '5102', '102', '16024900'),
    (505, 1, 'PAO D''AGUA GRANDE', '789005', 1, 0.4, 1, null, 1, 1, 4, 1, '5102', '102', '19059090'),
    (506, 1, 'INATIVO', '789006', 9, 9, 2, null, 1, 1, 2, 1, '5102', '102', '00000000'),
    (507, 1, 'GELO', '789007', 2, 1, null, null, 10, 1, 4, 1, '5102', '102', '22019000'),
    (501, 2, 'AGUA DA EMPRESA B', '889001', 3, 1, 3, null, 10, 1, 4, 1, '5102', '102', '22011000');
  insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values
    (501, 1, 1, 10), (502, 1, 1, 4), (502, 2, 1, 3), (503, 2, 1, 10), (504, 2, 1, 4), (505, 1, 1, -2),
    (506, 1, 1, 1), (501, 1, 2, 1);
  insert into usuarios (usu_001, usu_002, sit_001, b_funcao_garcom) values
    (30, 'GARCOM JOAO', 4, true), (31, 'CAIXA ANA', 4, false);
  insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, data_cadastro,
                          id_usuario_cadastro, id_situacao) values
    (1, 1, 'DISTRIBUIDORA A', 'DISTRIBUIDORA A LTDA', 'J', '2026-01-01', 1, 4),
    (2, 1, 'ATACADO B', 'ATACADO B SA', 'J', '2026-01-01', 1, 4),
    (1, 2, 'FORNECEDOR DA B', 'FORNECEDOR DA B LTDA', 'J', '2026-01-01', 1, 4);
  insert into venda (ven_001, emp_001, ven_024, ven_025, sit_001, id_caixa_abertura) values
    (401, 1, 'M', 12, 1, 8), (402, 1, 'B', null, 1, 8), (403, 1, 'D', null, 1, 9);
  insert into vendaitem (ven_001, emp_001, ite_001, ite_002, gar_001) values
    (401, 1, 1, 2, 30), (401, 1, 2, 1, 30), (402, 1, 1, 1, null), (403, 1, 1, 1, null);
  insert into movimentoestoque (id_empresa, id_material, quantidade, id_usuario, tipo_movimento, data, id_fornecedor,
                                valor_venda, valor_custo, id_venda) values
    (1, 501, 5, 31, 'E', '2026-12-01 00:00:00', 1, 0, 0, null),
    (1, 502, 2, 31, 'S', '2026-12-10 12:00:00', null, 6, 2, 401),
    (1, 501, 3, 31, 'E', '2026-12-20 00:00:00', null, 3, 1, null),
    (1, 501, 1, 31, 'E', '2026-12-20 00:00:01', null, 3, 1, null),
    (1, 503, 1.5, 31, 'E', '2026-11-30 23:59:59', null, 5, 2, null),
    (2, 501, 9, 31, 'E', '2026-12-05 10:00:00', null, 3, 1, null),
    (1, 502, 4, null, 'E', '2026-12-15 08:00:00', 2, 7, 2.5, null);
  insert into composicao (id_composicao, id_empresa, descricao, valor_custo, estoque_minimo, id_unidade) values
    (1, 1, 'FARINHA', 3.5, 2, 2), (2, 1, 'OVO', 0.5, null, 1), (1, 2, 'FARINHA DA B', 9, 1, 2);
  insert into setor_estoque_composicao (id_composicao, id_setor, id_empresa, quantidade) values
    (1, 1, 1, 12), (1, 1, 2, 7);
  insert into nota_entrada (id_nota_entrada, id_empresa, id_fornecedor, id_usuario, numero, data_emissao, data_entrada,
                            cfop, valor_total) values
    (1, 1, 1, 1, 100, '2026-12-05', '2026-12-06', '1102', 50),
    (2, 1, 2, 1, 200, '2026-12-18', '2026-12-19', '1403', 30),
    (3, 1, 1, 1, 300, '2026-11-20', '2026-11-21', '1102', 99),
    (4, 2, 1, 1, 400, '2026-12-10', '2026-12-11', '1102', 70);
  insert into nota_entrada_item (id_nota_entrada, id_empresa, item, id_material, descricao_fornecedor, unidade,
                                 quantidade, valor_unitario, valor_base_pis_cofins, id_situacao) values
    (1, 1, 1, 501, 'AGUA MINERAL', 'UN', 10, 1, 10, 4), (1, 1, 2, 502, 'REFRI', 'UN', 20, 2, 40, 4),
    (2, 1, 1, 503, 'QUEIJO MINAS', 'KG', 1.5, 20, 30, 4), (3, 1, 1, 501, 'AGUA', 'UN', 1, 99, 99, 4),
    (4, 2, 1, 501, 'AGUA DA B', 'UN', 7, 10, 70, 4);
  insert into cancelamentos_item (id_venda, id_usuario, qtde, item, valor, data, justificativa, id_material) values
    (401, 31, 2, 1, 4, '2026-12-19 10:00', 'CLIENTE DESISTIU', 501),
    (402, 31, 1, 1, 4, '2026-12-18 11:00', 'PEDIDO ERRADO', 502),
    (401, 31, 1, 2, 4, '2026-12-17 09:00', 'DESISTIU DO PEDIDO', 501),
    (403, 31, 1, 1, 9, '2026-12-19 12:00', 'ATRASO', 503),
    (401, 31, 1, 3, 1, '2026-12-19 13:00', 'SEM PRODUTO', 0);
)SQL";

// Every test runs against a freshly filled schema with the same clock, company and user, so the
// expected rows can be written as literals. The forms read the company from the global Projeto and
// the date from the app clock, which is why both are set before a form is built.
class RelatoriosEstoqueTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because conn() is used below; the QApplication must exist before
    // a test constructs its first widget.
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The fixed day decides the default period of the stock form: opened on 19/12/2026, it starts
    // at 01/12/2026. The December dates in kDados are chosen around that period, so moving this
    // date changes most of the expected rows.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    // The session company. Ids such as product 501 and supplier 1 exist in companies 1 and 2, so a
    // query that joins by id without the company would show up as extra or wrong rows.
    Projeto.iEmp = 1;
    Projeto.iUsuario = 1;
  }
  void TearDown() override {
    // An empty function takes the fixed clock away again, so that the December date does not stay
    // behind for tests that run later in the same process.
    app::setClock({});
    DbTest::TearDown();
  }
  // One field of every row, blank-separated.
  static QString coluna(db::DataSet& q, const char* campo) {
    // Walks the data set from its first row and joins the field's texts with a blank. No rows and
    // a single row with an empty field both give an empty string, so a test that expects an empty
    // text needs a second check to tell them apart.
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QString::fromLatin1(campo)).AsString();
    // The walk ends past the last row. Going back to the first leaves the form's data set on a row
    // for whatever the test calls next.
    q.First();
    return r.join(QLatin1Char(' '));
  }
};

// ---- the stock form

TEST_F(RelatoriosEstoqueTest, TheEnablingRuleOfEachListing) {
  // The second argument is the listing the form opens on, as an index of cbRelatorio; 0 is the
  // stock listing.
  TfrmRelatorioEstoque f(nullptr, 0);
  const struct {
    int indice;
    bool categoria, movimento, tipo, datas;
  } casos[] = {{0, true, false, true, false}, {1, false, true, true, true},  {2, false, true, true, true},
               {3, true, false, true, false}, {5, false, false, true, false}, {6, false, false, true, false},
               {7, false, true, false, true}, {4, false, true, false, true}};  // 4 leaves 7's state as it was
  // The order of the cases matters: listing 4 does not set the filters itself, so its expected
  // values are those left by 7 just before it. Placed after 0, it would find the category enabled
  // and the dates disabled.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.indice);
    f.cbRelatorio->setCurrentIndex(c.indice);
    EXPECT_EQ(f.gbCategoria->isEnabled(), c.categoria);
    EXPECT_EQ(f.gbMovimento->isEnabled(), c.movimento);
    // Asks for the group's own state apart from its parent's. For listing 0 gbMovimento is
    // disabled, so a plain isEnabled() would say false although the kind itself is left enabled.
    EXPECT_EQ(f.rgTipoMovimento->isEnabledTo(f.gbMovimento), c.tipo);
    EXPECT_EQ(f.dtInicio->isEnabled(), c.datas);
    EXPECT_EQ(f.dtFim->isEnabled(), c.datas);
  }
  // The menu's "Mínimo" opens the minimum listing with the filters off.
  RegistrarFormulariosRelatorios();
  // The factory finds the class by its name, so the registration above has to come first. The 6 in
  // the argument list arrives as the listing to open. janela owns the form; m is just a typed view
  // of it and is valid while janela lives.
  auto janela = CriarFormulario(QStringLiteral("TfrmRelatorioEstoque"), nullptr, {6});
  auto* m = qobject_cast<TfrmRelatorioEstoque*>(janela.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->cbRelatorio->currentText(), QStringLiteral("Estoque minimo"));
  EXPECT_FALSE(m->gbCategoria->isEnabled());
  EXPECT_FALSE(m->gbMovimento->isEnabled());
  EXPECT_FALSE(m->dtInicio->isEnabled());
  EXPECT_EQ(m->dtInicio->date(), QDate(2026, 12, 1));
  // The expected number is counted in the database because the company has categories besides the
  // two inserted here. Category 10 of company 2 would make the combo one entry longer if it
  // slipped in.
  EXPECT_EQ(m->cbCategoria->count(),
            conn().exec(QStringLiteral("select count(*) from categoria where emp_001 = 1"))->value(0, 0).toInt());
  EXPECT_EQ(m->cbCategoria->currentIndex(), 0);
}

TEST_F(RelatoriosEstoqueTest, EachListingGivesItsRows) {
  // One form serves all cases, so filter values stay from one case to the next; the loop therefore
  // sets category, kind and supplier anew every time. The dates are not touched and keep the
  // default period, 01/12 to 19/12.
  TfrmRelatorioEstoque f(nullptr, 0);
  const struct {
    int indice;
    int categoria;  // -1: "Todas"
    int tipo;
    const char* fornecedor;
    const char* campo;
    const char* linhas;
  } casos[] = {
      // The company's products of every state, once per stock row, a product
      // without stock once; unit, then code.
      {0, -1, 0, "", "codigo", "789003 789004 789001 789002 789002 789005 789006 789007"},
      {0, 10, 0, "", "codigo", "789001 789002 789002 789007"},
      // The period takes midnight after the end day; kind and supplier filters.
      {1, -1, 0, "", "cod_material", "789001 789002 789002 789001"},
      {1, -1, 1, "", "cod_material", "789001 789002 789001"},
      {1, -1, 2, "", "tipo_mov", "Saída"},
      {1, -1, 0, "2", "cod_material", "789002"},
      {2, -1, 0, "1", "valor_custo", "1"},  // recorded with cost 0: the product's cost
      {2, -1, 0, "2", "fornecedor", "ATACADO B"},
      {3, -1, 0, "", "descricao", "FARINHA OVO"},
      {4, -1, 0, "", "mat_001", "501 502 503 504 505 507"},
      {5, -1, 0, "", "codigo", "789001 789002 789002 789003 789004 789005 789007"},
      {6, -1, 0, "", "estoque_minimo", "10 5 0 0 1 0"},
      // The invoices entered in the period, of every supplier or of the one chosen.
      {7, -1, 0, "", "numero_da_nota", "100 100 200"},
      {7, -1, 0, "2", "nome_produto", "QUEIJO MINAS"},
  };
  // Case {1, -1, 0} traced: company 1 has movements on 01/12 (501), 10/12 and 15/12 (502) and at
  // 20/12 00:00:00 (501), which gives 789001 789002 789002 789001. The one a second after that
  // midnight, the one of 30/11 and company 2's stay out. Kind 1 then drops the exit of 10/12, and
  // kind 2 leaves just that one.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.indice) + " " + c.fornecedor);
    f.cbRelatorio->setCurrentIndex(c.indice);
    f.rbTodas->setChecked(c.categoria < 0);
    f.rbCategoria->setChecked(c.categoria >= 0);
    // The category is looked up by its id, not by its position in the combo. With "Todas" the
    // combo keeps the previous case's category, which the listing must then ignore.
    if (c.categoria >= 0) f.cbCategoria->setCurrentIndex(f.cbCategoria->findData(c.categoria));
    f.rgTipoMovimento->setItemIndex(c.tipo);
    f.lkFornecedor->edCodigo->setText(QString::fromLatin1(c.fornecedor));
    // Setting the text from code moves no focus, so the exit handler that looks the supplier up is
    // called by hand, also for the empty code.
    f.edFornecedorExit();
    f.AbrirListagem();
    // Missing figures are expected as 0, not as empty text: in listing 6, products 503 and 507
    // have a null minimum and give the third and last values of "10 5 0 0 1 0".
    EXPECT_EQ(coluna(*f.qrRelatorio, c.campo), QString::fromUtf8(c.linhas));
  }
  // The last case left supplier 2 in the field. The lookup's label shows the razao_social, while
  // the listing's fornecedor column above shows the nome_fantasia, ATACADO B.
  EXPECT_EQ(f.lkFornecedor->lbNome->text(), QStringLiteral("ATACADO B SA"));
}

TEST_F(RelatoriosEstoqueTest, TemplatesGroupAndSum) {
  TfrmRelatorioEstoque f(nullptr, 0);
  // AbrirListagem runs the query and MontarRelatorio builds the report from its rows, so the two
  // are called in this order after each change of listing.
  f.AbrirListagem();
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.MontarRelatorio()));
  // The UN group: stock 10+4+3-2+1+0, minimum 10+5+5+1+2+0, maximum 100+50+50.
  for (const char* t : {"RELATÓRIO DE ESTOQUE", "CÓDIDO", "QTD. TOTAL", "16,00", "23,00", "200,00", "COZINHA"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();

  f.cbRelatorio->setCurrentIndex(TfrmRelatorioEstoque::EstoqueResumido);
  f.AbrirListagem();
  rel::Relatorio r = f.MontarRelatorio();
  // t points at a block owned by r. Once r is assigned a new report the pointer must be fetched
  // again, as is done for the movements below.
  auto* t = dynamic_cast<rel::BlocoTabela*>(r.blocos().at(0).get());
  ASSERT_NE(t, nullptr);
  // The sum runs over the seven rows of active products: 10+4+3+10+4-2+0 = 29. Product 507 has no
  // stock row and counts 0; the inactive 506 would make it 30.
  EXPECT_DOUBLE_EQ(t->soma(4), 29.0);  // quantity
  // The price is added once per row, not once per product: 502 has two stock rows and counts
  // twice, 3+6+6+5+5+1+2 = 28.
  EXPECT_DOUBLE_EQ(t->soma(5), 28.0);  // price
  EXPECT_EQ(t->rotuloTotal, QStringLiteral("Quantidade Total"));

  // One list per invoice, closed by its own total and item count.
  f.cbRelatorio->setCurrentIndex(TfrmRelatorioEstoque::NotasEntrada);
  f.AbrirListagem();
  r = f.MontarRelatorio();
  // Two blocks per invoice, the item table and then its closing fields, for invoices 100 and 200.
  // Number 300 was entered in November and 400 belongs to company 2.
  ASSERT_EQ(r.blocos().size(), 4u);
  auto* nota = dynamic_cast<rel::BlocoTabela*>(r.blocos().at(0).get());
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->titulo, QStringLiteral("Emissão: 05/12/2026   Nome Fantasia do Fornecedor: DISTRIBUIDORA A   "
                                         "Número Da Nota: 100   CFOP: 1102"));
  EXPECT_EQ(nota->quantidadeLinhas(), 2);
  auto* fim = dynamic_cast<rel::BlocoCampos*>(r.blocos().at(1).get());
  ASSERT_NE(fim, nullptr);
  EXPECT_EQ(fim->valor(QStringLiteral("Valor total da Nota")), QStringLiteral("50,00"));
  EXPECT_EQ(fim->valor(QStringLiteral("Total de itens")), QStringLiteral("2"));

  // The movement rows carry the sale's kind and number.
  f.cbRelatorio->setCurrentIndex(TfrmRelatorioEstoque::MovimentoEstoque);
  f.AbrirListagem();
  r = f.MontarRelatorio();
  t = dynamic_cast<rel::BlocoTabela*>(r.blocos().at(0).get());
  ASSERT_NE(t, nullptr);
  // Row 1 is the second movement, the exit of 10/12 tied to sale 401. Its kind 'M' gives "Mesa",
  // and the number after it is the sale's, not table 12 on which the sale was made.
  EXPECT_EQ(t->textos().at(1).at(5), QStringLiteral("Mesa 401"));
}

TEST_F(RelatoriosEstoqueTest, PrintPreviewsSpreadsheetSavesAndNoDataSaysSo) {
  TfrmRelatorioEstoque f(nullptr, TfrmRelatorioEstoque::EstoqueResumido);
  {
    // The preview is modal and would hold the test until someone closed it; the script ends it
    // with result 0 and records the class name of the dialog that was shown.
    kvtest::ModalScript modal([](QDialog&) { return 0; });
    f.btConfirmaClick();
    EXPECT_EQ(modal.shown(), QStringList{"TfrmVisualizaRelatorio"});
  }
  QTemporaryDir pasta;
  // Output 1 is the spreadsheet. It stays selected for the rest of this test, so the "no data"
  // message further down is checked on the spreadsheet path.
  f.rgTipoGeracao->setItemIndex(1);
  {
    ScriptedDialogs d;
    d.expectFile().answer(pasta.filePath("estoque.xlsx"));
    kvtest::ModalScript modal([](QDialog&) { return 0; });
    f.btConfirmaClick();
    // The second script is there to prove a negative: saving the spreadsheet must not open the
    // preview as well.
    EXPECT_TRUE(modal.shown().isEmpty());
  }
  kvtest::Planilha x(pasta.filePath("estoque.xlsx"));
  // One heading row plus the seven rows of the summary. The headings are the raw field names, and
  // row 3 is the second product row, REFRIGERANTE.
  EXPECT_EQ(x.linhas(), 8);
  EXPECT_EQ(x.celula("A1").valor, QStringLiteral("codigo"));
  EXPECT_EQ(x.celula("A2").valor, QStringLiteral("789001"));
  EXPECT_EQ(x.celula("B3").valor, QStringLiteral("REFRIGERANTE"));

  f.cbRelatorio->setCurrentIndex(TfrmRelatorioEstoque::MovimentoEstoque);
  // October has no movement in kDados, so the query comes back empty and the click ends in the
  // message, not in a file dialog.
  f.dtInicio->setDate(QDate(2026, 10, 1));
  f.dtFim->setDate(QDate(2026, 10, 31));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para os critérios selecionados!"));
  f.btConfirmaClick();
  // A supplier code nobody has lists nothing (rather than every supplier's invoices).
  f.cbRelatorio->setCurrentIndex(TfrmRelatorioEstoque::NotasEntrada);
  // Back to a period that has invoices; otherwise the empty result would come from October and say
  // nothing about the supplier. The exit handler is left out here on purpose of the check: the
  // listing itself has to act on code 99.
  f.dtInicio->setDate(QDate(2026, 12, 1));
  f.dtFim->setDate(QDate(2026, 12, 19));
  f.lkFornecedor->edCodigo->setText(QStringLiteral("99"));
  f.AbrirListagem();
  EXPECT_TRUE(f.qrRelatorio->IsEmpty());
}

// Another company's products, ingredients, supplier and invoice stay out, and
// each listing's sums are the database's.
TEST_F(RelatoriosEstoqueTest, TheListingsAreTheSessionCompanysAndAddUpAsTheDatabase) {
  TfrmRelatorioEstoque f(nullptr, 0);
  // Adds one numeric field over the rows of the listing and returns the cursor to the first row,
  // because the same data set is turned into a report right afterwards.
  auto soma = [](db::DataSet& q, const char* campo) {
    double s = 0;
    for (q.First(); !q.Eof(); q.Next()) s += q.FieldByName(QString::fromLatin1(campo)).AsFloat();
    q.First();
    return s;
  };
  auto valor = [this](const char* sql) { return conn().exec(QString::fromUtf8(sql))->value(0, 0).toDouble(); };
  const struct {
    int indice;
    const char* campo;
    const char* sql;
    const char* deFora;  // a text of company 2 that never shows
  } casos[] = {
      {TfrmRelatorioEstoque::EstoqueAtual, "estoque",
       "select sum(coalesce(s.quantidade, 0)) from materiais m "
       "  left join setor_estoque_material s on s.id_material = m.mat_001 and s.id_empresa = m.emp_001 "
       " where m.emp_001 = 1",
       "889001"},
      {TfrmRelatorioEstoque::EstoqueIngredientes, "estoque",
       "select sum(coalesce(s.quantidade, 0)) from composicao c "
       "  left join setor_estoque_composicao s on s.id_composicao = c.id_composicao and s.id_empresa = c.id_empresa "
       " where c.id_empresa = 1",
       "FARINHA DA B"},
      {TfrmRelatorioEstoque::NotasEntrada, "valor_total",
       "select sum(i.valor_base_pis_cofins) from nota_entrada n "
       "  join nota_entrada_item i on i.id_nota_entrada = n.id_nota_entrada "
       " where n.id_empresa = 1 and n.data_entrada between '2026-12-01' and '2026-12-19'",
       "AGUA DA B"},
      {TfrmRelatorioEstoque::MovimentoEstoqueDetalhado, "quantidade",
       "select sum(quantidade) from movimentoestoque "
       " where id_empresa = 1 and data >= '2026-12-01' and data <= '2026-12-20'",
       "889001"},
  };
  // The sums reached are 30 for the stock (the inactive product's 1 included), 12 for the
  // ingredients, 10+40+30 = 80 for the invoices and 5+2+4+3 = 14 for the movements, where an exit
  // adds its quantity like an entry. Ingredient 1 also has a stock row of 7 in company 2, so a
  // join without the company would give 19.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.indice);
    f.cbRelatorio->setCurrentIndex(c.indice);
    f.AbrirListagem();
    // Guards the comparison below: an empty listing sums to 0 and has no foreign text in it, so it
    // could agree with a query that found nothing.
    ASSERT_FALSE(f.qrRelatorio->IsEmpty());
    EXPECT_DOUBLE_EQ(soma(*f.qrRelatorio, c.campo), valor(c.sql));
    const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.MontarRelatorio()));
    EXPECT_FALSE(pdf.contains(QString::fromUtf8(c.deFora))) << pdf.toStdString();
  }
  // The supplier lookup is the company's: supplier 1 is DISTRIBUIDORA A here.
  f.lkFornecedor->edCodigo->setText(QStringLiteral("1"));
  // Supplier 1 exists in both companies, so a lookup by code alone could return FORNECEDOR DA B
  // LTDA.
  f.edFornecedorExit();
  EXPECT_EQ(f.lkFornecedor->lbNome->text(), QStringLiteral("DISTRIBUIDORA A LTDA"));
}

// ---- inventory and minimum list

TEST_F(RelatoriosEstoqueTest, InventoryTotalsAndFilters) {
  TfrmRelatorioInventario f;
  // The form is not shown on screen here, so the handler that fills the listing is called
  // directly.
  f.FormShow();
  // The stock of each product's own sector; the inactive one and another
  // company's left out.
  EXPECT_EQ(coluna(*f.qrRelatorio, "estoque"), QStringLiteral("10 0 -2 4 10 4"));
  // Cost times stock: 10 + 0 - 0.8 + 8 + 20 + 8 = 45.20. Sale price times stock: 30 + 0 - 2 + 20 +
  // 50 + 24 = 122. The negative stock lowers both totals, and the profit is their difference,
  // 76.80.
  EXPECT_EQ(f.lbTotalCusto->text(), QStringLiteral("Total Custo: R$ 45,20"));
  EXPECT_EQ(f.lbTotalVenda->text(), QStringLiteral("Total Venda: R$ 122,00"));
  EXPECT_EQ(f.lbTotalLucro->text(), QStringLiteral("Total Lucro: R$ 76,80"));
  // The totals against an independent query of the company's active products.
  auto t = conn().exec(QStringLiteral(
      "select sum(coalesce(m.mat_012, 0) * coalesce(s.quantidade, 0)), sum(coalesce(m.mat_008, 0) * coalesce(s.quantidade, 0)) "
      "  from materiais m left join setor_estoque_material s "
      "    on s.id_material = m.mat_001 and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor "
      " where m.emp_001 = 1 and m.sit_001 = 4"));
  EXPECT_NEAR(t->value(0, 0).toDouble(), 45.2, 1e-9);
  EXPECT_NEAR(t->value(0, 1).toDouble(), 122.0, 1e-9);
  {
    // The printed list (it has no totals) carries each product's row of the same query.
    const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.MontarRelatorio()));
    auto linhas = conn().exec(QStringLiteral(
        "select m.mat_001, m.mat_003, coalesce(m.mat_012, 0) * coalesce(s.quantidade, 0), "
        "       coalesce(m.mat_008, 0) * coalesce(s.quantidade, 0) "
        "  from materiais m left join setor_estoque_material s "
        "    on s.id_material = m.mat_001 and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor "
        " where m.emp_001 = 1 and m.sit_001 = 4"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Fixes the number of products first, so that the loop cannot pass by having nothing to check.
    ASSERT_EQ(linhas->rows(), 6);
    for (int i = 0; i < linhas->rows(); ++i) {
      const QString esperado = linhas->value(i, 0).toString() + QLatin1Char(' ') + linhas->value(i, 1).toString();
      // The amounts are formatted as the report prints them, with a decimal comma and two places:
      // AGUA ends in "10,00 30,00".
      const QString valores = br.toString(linhas->value(i, 2).toDouble(), 'f', 2) + QLatin1Char(' ') +
                              br.toString(linhas->value(i, 3).toDouble(), 'f', 2);
      const qsizetype em = pdf.indexOf(esperado);
      // Has to stop the test when the product is not found: the position is used below to cut the
      // printed line out of the text.
      ASSERT_GE(em, 0) << esperado.toStdString() << "\n" << pdf.toStdString();
      // Takes the text from the id and name up to the line's end and compares its last two
      // figures, so whatever columns stand between do not matter.
      EXPECT_TRUE(pdf.mid(em, pdf.indexOf(QLatin1Char('\n'), em) - em).endsWith(valores)) << esperado.toStdString();
    }
    EXPECT_FALSE(pdf.contains(QStringLiteral("889001"))) << pdf.toStdString();
  }
  // Category 11 leaves 4 PRESUNTO and 10 QUEIJO, both with cost 2 and price 5: 8+20 = 28 and 20+50
  // = 70.
  f.lkCategoria->setChave(11);
  f.btFiltrarClick();
  EXPECT_EQ(coluna(*f.qrRelatorio, "produto"), QStringLiteral("PRESUNTO QUEIJO"));
  EXPECT_EQ(f.lbTotalCusto->text(), QStringLiteral("Total Custo: R$ 28,00"));
  EXPECT_EQ(f.lbTotalVenda->text(), QStringLiteral("Total Venda: R$ 70,00"));
  EXPECT_EQ(f.lbTotalLucro->text(), QStringLiteral("Total Lucro: R$ 42,00"));
  // The clear button both empties the category, which then reads -1, and lists again: the six
  // products are back without a call to btFiltrarClick.
  f.btLimparCategoria->click();
  EXPECT_EQ(f.lkCategoria->Chave(), -1);
  EXPECT_EQ(f.qrRelatorio->RecordCount(), 6);
  // A product without a stock row must still be listed, with stock 0 and totals of 0,00, instead
  // of dropping out of the join.
  f.lkProduto->setChave(507);
  f.btFiltrarClick();
  EXPECT_EQ(coluna(*f.qrRelatorio, "estoque"), QStringLiteral("0"));
  EXPECT_EQ(f.lbTotalCusto->text(), QStringLiteral("Total Custo: R$ 0,00"));
  const rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QStringLiteral("RELATÓRIO DE INVENTÁRIO"));
  EXPECT_GT(r.larguraPagina, r.alturaPagina);  // landscape
}

TEST_F(RelatoriosEstoqueTest, MinimumListCases) {
  // The form lists on construction, so the first check needs no filter call.
  TfrmRelatorioEstoqueMinimo f;
  // Equal to its minimum, minimum 0 or none, another company's: out; negative stock, inactive: in.
  EXPECT_EQ(coluna(*f.qrRelatorio, "mat_003"), QStringLiteral("INATIVO PAO D'AGUA GRANDE REFRIGERANTE"));
  const struct {
    const char* texto;
    int escolhido;
    int categoria;
    const char* linhas;
  } casos[] = {{"D'AGUA", -1, -1, "505"},          // a quote is only a quote
               {"REFRIGERANTE", -1, -1, ""},       // the word must stand between blanks
               {"789002", 502, -1, "502"},         // chosen in the search
               {"", -1, 10, "502"},
               {"x' or '1'='1", -1, -1, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    f.filtroProduto->edCodProduto->setText(QString::fromUtf8(c.texto));
    // Sets what a search would have left behind; -1 means no product chosen. It is set after the
    // text, so that the case's value is the one the filter sees whatever the text change does.
    f.filtroProduto->FIdProdutoLocalizado = c.escolhido;
    f.lkCategoria->setChave(c.categoria);
    f.btFiltrarClick();
    EXPECT_EQ(coluna(*f.qrRelatorio, "mat_001"), QString::fromLatin1(c.linhas));
  }
  // Editing the text after a search lets the chosen product go.
  f.filtroProduto->FIdProdutoLocalizado = 502;
  f.filtroProduto->edCodProduto->setText(QStringLiteral("789002"));
  f.lkCategoria->setChave(-1);
  QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the effect can be checked on the next line
  // without an event loop.
  QCoreApplication::sendEvent(f.filtroProduto->edCodProduto, &apaga);
  EXPECT_EQ(f.filtroProduto->FIdProdutoLocalizado, -1);
}

// ---- cancelled products

TEST_F(RelatoriosEstoqueTest, CancelledProductsFiltersTotalAndCount) {
  // Opened without filters, the form lists the cancellations of the clock's day, 19/12. The one of
  // 13:00 has product 0, which matches no product, and is left out.
  TfrmRelatorioProdutosCancelados f;
  auto linhas = [&f] { return coluna(*f.qrRelatorio, "justificativa"); };
  EXPECT_EQ(linhas(), QStringLiteral("CLIENTE DESISTIU ATRASO"));
  // The total adds the recorded values, 4 + 9 = 13, without multiplying by the quantity; the first
  // row's quantity of 2 would otherwise give 17.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total Cancelamento: R$ 13,00"));
  EXPECT_EQ(f.lbRegistros->text(), QStringLiteral("Registros: 2"));
  // A cash session lists its cancellations of every day.
  f.edCaixa->setText(QStringLiteral("8"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(), QStringLiteral("DESISTIU DO PEDIDO PEDIDO ERRADO CLIENTE DESISTIU"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total Cancelamento: R$ 12,00"));
  EXPECT_EQ(f.lbRegistros->text(), QStringLiteral("Registros: 3"));
  const struct {
    const char* justificativa;
    int garcom;
    const char* venda;
    const char* mesa;
    const char* linhas;
  } casos[] = {{"DESISTIU", -1, "", "", "CLIENTE DESISTIU"},  // after a blank only
               {"", 30, "", "", "DESISTIU DO PEDIDO CLIENTE DESISTIU"},
               {"", -1, "402", "", "PEDIDO ERRADO"},
               {"", -1, "", "12", "DESISTIU DO PEDIDO CLIENTE DESISTIU"},
               {"O'BRIEN", -1, "", "", ""}};
  // Session 8 stays in the field for all these cases, which is why rows from before 19/12 can
  // appear. The other four filters are set every time, so none is left over from the case before.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.justificativa);
    f.edJustificativa->setText(QString::fromLatin1(c.justificativa));
    f.lkGarcom->setChave(c.garcom);
    f.edVenda->setText(QString::fromLatin1(c.venda));
    f.edMesa->setText(QString::fromLatin1(c.mesa));
    f.btFiltrarClick();
    EXPECT_EQ(linhas(), QString::fromLatin1(c.linhas));
  }
  // The item without a waiter shows an empty one; the quantity is the item's.
  f.edJustificativa->clear();
  f.lkGarcom->setChave(-1);
  f.edVenda->setText(QStringLiteral("402"));
  f.edMesa->clear();
  f.btFiltrarClick();
  EXPECT_EQ(coluna(*f.qrRelatorio, "garcom"), QString());
  // Shows that the empty waiter above comes from a row that is there, since coluna gives the same
  // empty text for no rows. The sale's kind 'B' is listed as BALCÃO.
  EXPECT_EQ(coluna(*f.qrRelatorio, "modulo"), QStringLiteral("BALCÃO"));
  f.edVenda->clear();
  // The session has to go as well: the cancellation of product 503 belongs to session 9 and would
  // be hidden by 8. Without a session the listing is back to the day's cancellations, and this one
  // is of 19/12.
  f.edCaixa->clear();
  f.lkProduto->setChave(503);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(), QStringLiteral("ATRASO"));
}

}  // namespace
