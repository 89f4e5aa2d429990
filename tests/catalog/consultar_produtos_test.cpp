// The product browse: the search terms (bound), its check boxes and category,
// the session company only, deleted rows in red, the record of the line of
// business and the return to the row after an edit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "catalog/RegistroFormularios.h"
#include "catalog/TfrmCadProdutoLoja.h"
#include "catalog/TfrmConsultarProdutos.h"
#include "catalog/TfrmDetalheProduto.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Fixture that rebuilds the same seven products before each test and installs scripted dialogs.
// Tests drive the form by calling its handlers directly, then read the results from its grid or
// its query.
class ConsultarProdutosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    Projeto.iUsuario = 1;
    // Products 2, 123 and 4 carry 123 in the name, the id and the barcode respectively, so one
    // term exercises three ways of matching. Product 6 has situation 3 and product 7 belongs to
    // company 2. The business line goes back to 0 because one test sets it to 1.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; update empresas set ramo_atividade = 0;"
        " delete from categoria where cat_001 > 2;"
        " insert into categoria (cat_001, emp_001, cat_002, sit_001) values (3, 1, 'BEBIDAS', 4);"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, cat_001, id_setor, sit_001, ncm, uni_001)"
        " values (1, 1, 'PÃO DE QUEIJO', '7890000000010', 4.5, 1, 1, 4, '19059090', 1),"
        " (2, 1, 'REFRIGERANTE 123', '0123', 6, 3, 1, 4, null, 1),"
        " (123, 1, 'COXINHA', '555', 7, 1, 1, 4, null, 1),"
        " (4, 1, 'SUCO', '123', 8, 3, 1, 4, null, 1),"
        " (5, 1, 'ITEM IFOOD', '5', 9, 2, 1, 4, null, 1),"
        " (6, 1, 'CERVEJA ANTIGA', '6', 9, 3, 1, 3, null, 1),"
        " (7, 2, 'PÃO DA OUTRA EMPRESA', '7', 1, 1, 1, 4, null, 1);"));
    dialogos_ = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    dialogos_.reset();
    DbTest::TearDown();
  }

  // Reads the grid model rather than the query, so it checks what the user sees. Sorting frees the
  // expected lists from the browse's order by name, and a row shown twice would still fail the
  // comparison.
  static QList<int> ids(TfrmConsultarProdutos& f) {
    QList<int> out;
    for (int r = 0; r < f.cxGrid1->gridModel()->rowCount(); ++r)
      out << f.cxGrid1->gridModel()->value(r, QStringLiteral("mat_001")).toInt();
    std::sort(out.begin(), out.end());
    return out;
  }
  std::unique_ptr<ScriptedDialogs> dialogos_;
};

TEST_F(ConsultarProdutosTest, FindsByNameCodeAndBarcodeAmongTheSessionCompanysProducts) {
  TfrmConsultarProdutos f(nullptr);
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de 0 produtos localizados"));
  EXPECT_EQ(f.IdCategoriaDesconhecido, 2);
  f.FormShow();
  EXPECT_EQ(ids(f), (QList<int>{1, 2, 4, 5, 123}));  // active ones, company 1 only
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de 5 registros localizados"));
  // "0123" is compared with ids and barcodes as the number 123: it finds product 123 by id and
  // product 4 by its barcode 123, but not product 2, whose barcode is the text 0123.
  struct Caso {
    const char* busca;
    QList<int> achados;
  } casos[] = {
      {"123", {2, 4, 123}},   // the name contains it, the barcode is it, the id is it
      {"0123", {4, 123}},     // a barcode with leading zeros is not found by its digits
      {"PAO", {1}},           // the name compared without accents
      {"QUEIJO", {1}},
      {"7890000000010", {1}}, // a thirteen-digit barcode is a number too
      {"X' OR '1'='1", {}},   // the terms are values, never SQL
      {"", {1, 2, 4, 5, 123}},
  };
  // Each term differs from the one before it, and the empty one comes last, so every setText is a
  // real change of the text.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.busca);
    f.edBusca->setText(QString::fromUtf8(c.busca));  // every change searches
    EXPECT_EQ(ids(f), c.achados);
  }
}

TEST_F(ConsultarProdutosTest, CheckBoxesAndCategoryNarrowTheListAndDeletedRowsShowInRed) {
  TfrmConsultarProdutos f(nullptr);
  f.FormShow();
  // The category list leaves the unknown-products category out.
  QStringList categorias;
  for (int i = 0; i < f.DBLookupComboBoxCategoria->count(); ++i) categorias << f.DBLookupComboBoxCategoria->itemText(i);
  EXPECT_EQ(categorias, (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("GERAL")}));

  // Index 0 is BEBIDAS, category 3, which holds products 2, 4 and 6. Product 6 stays out until the
  // active-only box is cleared below.
  f.DBLookupComboBoxCategoria->setCurrentIndex(0);
  f.DBLookupComboBoxCategoriaClick();
  EXPECT_EQ(ids(f), (QList<int>{2, 4}));
  f.ckSomenteAtivos->setChecked(false);
  f.btFiltrarClick();
  EXPECT_EQ(ids(f), (QList<int>{2, 4, 6}));
  dbui::DBGridModel* m = f.cxGrid1->gridModel();
  for (int r = 0; r < m->rowCount(); ++r) {
    // The optional holds a style only for a row in situation 3, here product 6; other rows must
    // return nothing.
    const auto estilo = m->OnGetRowStyle(r);
    const bool excluido = m->value(r, QStringLiteral("id_situacao")).toInt() == 3;
    EXPECT_EQ(estilo.has_value(), excluido) << r;
    if (excluido) {
      EXPECT_EQ(m->cellText(r, 6), QStringLiteral("INATIVO"));
    }
  }
  // The price 9 must come out formatted as currency. The 4 here and the 6 above are grid column
  // numbers, so moving columns means changing them.
  EXPECT_EQ(m->cellText(0, 4), QStringLiteral("R$ 9,00"));  // CERVEJA ANTIGA, first by name

  // "Mostrar Desconhecidos" overrides the category.
  f.ckMostrarDesconhecidos->setChecked(true);
  f.ckMostrarDesconhecidosClick();
  EXPECT_EQ(ids(f), QList<int>{5});
  // Delete in the category list clears it without searching.
  f.ckMostrarDesconhecidos->setChecked(false);
  // The handler takes the key by reference and sets it to 0 to mark it as consumed.
  int tecla = Qt::Key_Delete;
  f.DBLookupComboBoxCategoriaKeyDown(tecla);
  EXPECT_EQ(tecla, 0);
  EXPECT_EQ(f.CategoriaEscolhida(), 0);
  // Still the result of the previous search. Only the filter button applies the cleared category,
  // and product 6 then appears because the active-only box is still off.
  EXPECT_EQ(ids(f), QList<int>{5});
  f.btFiltrarClick();
  EXPECT_EQ(ids(f), (QList<int>{1, 2, 4, 5, 6, 123}));
}

TEST_F(ConsultarProdutosTest, OpensTheRecordOfTheLineOfBusinessAndReturnsToTheRow) {
  for (bool mercado : {false, true}) {
    SCOPED_TRACE(mercado);
    ExecutarSQLParametros(QStringLiteral("update empresas set ramo_atividade = :r where emp_001 = 1"), QVariant(mercado ? 1 : 0));
    TfrmConsultarProdutos f(nullptr);
    f.FormShow();
    // isHidden tells whether the button itself was hidden. isVisible would be false for both
    // business lines, as the test never puts the window on screen.
    EXPECT_EQ(!f.btEtiqueta->isHidden(), mercado);
    EXPECT_EQ(!f.btBalanca->isHidden(), mercado);
    ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("mat_001"), 4));
    // Runs while the record is open. Both record forms derive from the base class named here, and
    // the reference cast throws if another dialog appears.
    kvtest::ModalScript modal([](QDialog& d) {
      auto& registro = dynamic_cast<TfrmCadastroProdutoBase&>(d);
      EXPECT_EQ(registro.Campo(QStringLiteral("mat_001")).AsInteger(), 4);
      // Renamed so that it sorts first: the browse still comes back to it.
      registro.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("AAA SUCO"));
      registro.btSalvarClick();
      return 1;
    });
    f.cxGrid1DblClick();
    EXPECT_EQ(modal.shown(), QStringList{mercado ? QStringLiteral("TfrmCadProdutoLoja") : QStringLiteral("TfrmDetalheProduto")});
    EXPECT_EQ(f.qrConsulta->FieldByName(QStringLiteral("mat_001")).AsInteger(), 4);
    EXPECT_EQ(f.qrConsulta->FieldByName(QStringLiteral("mat_003")).AsString(), QStringLiteral("AAA SUCO"));
    // By name, SUCO was the last of the five active products; as AAA SUCO it is the first. Staying
    // on product 4 therefore means finding it by id, not by its old position.
    EXPECT_EQ(f.qrConsulta->RecNo(), 1);
    // Restores the name so that the second pass also starts with product 4 at the end of the list.
    ExecutaSQLTexto(QStringLiteral("update materiais set mat_003 = 'SUCO' where mat_001 = 4"));
  }
}

TEST_F(ConsultarProdutosTest, NewReplicateAndTheOtherToolsOpenThroughTheFactory) {
  // Makes product 2 a grid product, so replicating it opens TfrmProdutoGrade, while product 4
  // opens TfrmProdutoDuplicar.
  ExecutaSQLTexto(QStringLiteral("update materiais set trabalha_grade = true where mat_001 = 2"));
  TfrmConsultarProdutos f(nullptr);
  f.FormShow();
  QStringList abertos;
  QList<QVariantList> argumentos;
  // Keeps the creators that SubstituirFormulario hands back. The substitutes record the class and
  // its arguments and return an empty dialog, so none of these four forms is really built.
  std::vector<std::pair<QString, CriadorFormulario>> anteriores;
  for (const char* classe :
       {"TfrmProdutoGrade", "TfrmProdutoDuplicar", "TfrmAtualizarFiscal", "TfrmControleNotaFiscalEntrada"})
    anteriores.emplace_back(QString::fromLatin1(classe),
                            SubstituirFormulario(QString::fromLatin1(classe), [&, classe](QWidget*, const QVariantList& a) {
                              abertos << QString::fromLatin1(classe);
                              argumentos << a;
                              return std::make_unique<QDialog>();
                            }));
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("mat_001"), 2));
  int insert = Qt::Key_Insert;
  f.FormKeyDown(insert, Qt::NoModifier);  // Insert replicates
  ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("mat_001"), 4));
  f.btReplicarClick();
  f.btTributacaoClick();
  EXPECT_EQ(f.qrConsulta->FieldByName(QStringLiteral("mat_001")).AsInteger(), 4);  // back on the replicated row
  f.btCompraClick();  // the incoming invoices
  f.btNovoClick();
  EXPECT_EQ(abertos, (QStringList{QStringLiteral("TfrmProdutoGrade"), QStringLiteral("TfrmProdutoDuplicar"),
                                  QStringLiteral("TfrmAtualizarFiscal"), QStringLiteral("TfrmControleNotaFiscalEntrada")}));
  EXPECT_EQ(argumentos.value(0), QVariantList{2});
  EXPECT_EQ(argumentos.value(1), QVariantList{4});
  // The new-product form is not substituted, so it is absent from abertos and shows up only in the
  // modal script's list.
  EXPECT_EQ(modal.shown().last(), QStringLiteral("TfrmDetalheProduto"));
  // The substitutes refer to local lists of this test, so they must not stay registered after it
  // ends.
  for (auto& [classe, criador] : anteriores) SubstituirFormulario(classe, criador);
}

// The search runs on every keystroke: one search over 20,000 products.
// Run by hand: test_catalog --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Benchmark*'
TEST_F(ConsultarProdutosTest, DISABLED_BenchmarkOneSearchOver20000Products) {
  // Of the 20,000 rows, 200 have PÃO in the name and 1,000 are inactive. The analyze gives the
  // planner statistics on the new rows before anything is timed.
  ExecutaSQLTexto(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, cat_001, id_setor, sit_001)"
      " select 1000 + g, 1, 'PRODUTO ' || md5(g::text) || CASE WHEN g % 100 = 7 THEN ' PÃO' ELSE '' END,"
      " (7890000000000 + g)::text, g % 50, 1 + g % 3, 1, CASE WHEN g % 20 = 0 THEN 3 ELSE 4 END"
      " from generate_series(1, 20000) g; analyze materiais;"));
  TfrmConsultarProdutos f(nullptr);
  f.FormShow();
  struct Medida {
    const char* busca;
    std::vector<double> ms;
  } medidas[] = {{"PAO", {}}, {"PRODUTO 1A", {}}, {"7890000001234", {}}, {"", {}}};
  // The terms alternate within each round because setting the same text twice in a row is no
  // change and would time no search.
  for (int rodada = 0; rodada < 15; ++rodada)
    for (Medida& m : medidas) {
      QElapsedTimer t;
      t.start();
      f.edBusca->setText(QString::fromUtf8(m.busca));  // the same path as a keystroke
      m.ms.push_back(t.nsecsElapsed() / 1e6);
    }
  for (Medida& m : medidas) {
    std::sort(m.ms.begin(), m.ms.end());
    // Searches again so that the record count printed belongs to this term; with 15 sorted times,
    // index 7 is the median.
    f.edBusca->setText(QString::fromUtf8(m.busca));
    std::printf("busca '%s': %d linhas, mediana %.1f ms, pior %.1f ms\n", m.busca, f.qrConsulta->RecordCount(),
                m.ms[m.ms.size() / 2], m.ms.back());
  }
}

}  // namespace
