// Categories, units and stock sectors: their search lists and record forms on
// the base forms, with each register's own defaults and refusals.
#include <gtest/gtest.h>

#include <functional>

#include "catalog/Categorias.h"
#include "catalog/RegistroFormularios.h"
#include "catalog/SetoresEstoque.h"
#include "catalog/Unidades.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Runs the record forms of categories, units and stock sectors, and the category list, against a
// test database with a fixed clock. SetUp cuts the tables down to a few low-numbered rows, so the
// tests can rely on exact counts and next codes. A record form made with code 0 starts a new
// record and one made with another code opens that row; the button handlers are then called
// directly and the result is read back with SQL. ScriptedDialogs answers message boxes, while
// ModalScript plays the user in forms opened modally from the list. This constant is the time the
// forms see, and the saved-row checks repeat it as text.
const QDateTime kAgora(QDate(2026, 12, 18), QTime(14, 5, 9));

class RegistrosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    app::setClock([] { return kAgora; });
    // Company 2 is left without rows in the three registers, and company 1 keeps categories up to
    // 2, units up to 3 and sector 1. Products from 900 up are removed because the tests insert
    // their own under those codes.
    ExecutaSQLTexto(QStringLiteral(
        "delete from categoria where emp_001 = 2 or cat_001 > 2; delete from unidades where emp_001 = 2 or uni_001 > 3;"
        "delete from setor_estoque where id_empresa = 2 or id_setor > 1;"
        "delete from materiais where mat_001 >= 900;"));
  }
  void TearDown() override {
    // The clock is set for the whole program, not for the fixture, so the fixed time is taken out
    // before the next test.
    app::setClock({});
    DbTest::TearDown();
  }
  // Starts from -1 so that a query which leaves n untouched cannot pass for a count of 0.
  static int inteiro(const QString& sql) {
    int n = -1;
    BuscarInteiro(n, sql);
    return n;
  }
};

TEST_F(RegistrosTest, NewRecordsTakeTheCompanysNextCodeAndTheirDefaults) {
  // The factory returns the base form type, which lets one loop drive three different classes.
  // verificacao counts rows matching every expected column, so 1 proves the defaults together, and
  // 0 means at least one differs without saying which.
  struct Case {
    const char* nome;
    std::function<std::unique_ptr<TfrmModeloCadastroSimples>()> criar;
    const char* campoTexto;
    const char* verificacao;  // the saved row, code 1 of company 2
  } cases[] = {
      {"categoria", [] { return std::make_unique<TfrmDetalheCategoria>(nullptr, 0); }, "cat_002",
       "select count(*) from categoria where cat_001 = 1 and emp_001 = 2 and cat_002 = 'NOVO' and sit_001 = 4"
       " and cat_003 = 1 and b_exibir_icone = false and usu_001_1 = 1 and dat_001_1 = '2026-12-18 14:05:09'"},
      {"unidade", [] { return std::make_unique<TfrmDetalheUnidade>(nullptr, 0); }, "uni_002",
       "select count(*) from unidades where uni_001 = 1 and emp_001 = 2 and uni_002 = 'NOVO' and sit_001 = 4"
       " and usu_001_1 = 1 and dat_001_1 = '2026-12-18 14:05:09'"},
      {"setor", [] { return std::make_unique<TfrmDetalheSetor>(nullptr, 0); }, "descricao",
       "select count(*) from setor_estoque where id_setor = 1 and id_empresa = 2 and descricao = 'NOVO'"
       " and id_situacao = 4"},
  };
  Projeto.iEmp = 2;  // a company with no rows yet: the first code is 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    auto f = c.criar();
    // The code is already in the key field before the save. campo_chave gives the name of that
    // field, which differs between the three registers.
    EXPECT_EQ(f->qrCadastro->FieldByName(f->campo_chave).AsInteger(), 1);
    f->qrCadastro->FieldByName(QLatin1String(c.campoTexto)).setAsString(QStringLiteral("NOVO"));
    // A unit is also refused without its abbreviation, so this case needs a second field. The
    // std::string makes the comparison look at the characters; two const char pointers would be
    // compared by address.
    if (c.campoTexto == std::string("uni_002")) f->qrCadastro->FieldByName(QStringLiteral("uni_003")).setAsString(QStringLiteral("NV"));
    f->btSalvarClick();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QString::fromUtf8(c.verificacao)), 1);
  }
}

TEST_F(RegistrosTest, ACategoryWithoutDescriptionIsRefused) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Descrição não foi preenchido!"));
  TfrmDetalheCategoria f(nullptr, 0);
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  // Two is the number of company 1 categories SetUp leaves, so the refused record was not added.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from categoria where emp_001 = 1")), 2);
}

TEST_F(RegistrosTest, AUnitNeedsNameAndAbbreviationAndTakesTheirSizes) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Sigla não foi preenchido!"));
  TfrmDetalheUnidade f(nullptr, 0);
  EXPECT_EQ(f.edUnidade->maxLength(), 15);
  EXPECT_EQ(f.edSigla->maxLength(), 3);
  // With the name filled in, the refusal moves on to the abbreviation, which is the message
  // expected above.
  f.qrCadastro->FieldByName(QStringLiteral("uni_002")).setAsString(QStringLiteral("CAIXA"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
}

TEST_F(RegistrosTest, SectorOneIsReservedAndAUsedSectorIsInactivated) {
  // Sector 5 is used by product 900 and sector 6 by none. That difference decides below between
  // inactivating and deleting.
  ExecutaSQLTexto(QStringLiteral(
      "insert into setor_estoque values (5, 1, 'BAR', 4), (6, 1, 'DEPOSITO', 4);"
      "insert into materiais (mat_001, emp_001, mat_003, id_setor) values (900, 1, 'CERVEJA', 5);"));
  {
    ScriptedDialogs d;
    // No question is scripted here: the reserved sector is refused before any confirmation is
    // asked.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Este registro é reservado pelo sistema e não pode ser excluído!"));
    TfrmDetalheSetor f(nullptr, 1);
    f.btExcluirClick();
    EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Information);
    EXPECT_EQ(d.shown().at(0).buttons, ui::Ok);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from setor_estoque where id_setor = 1 and id_empresa = 1")), 1);
  }
  {
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
    // The second question comes only for a sector in use. Answering yes keeps the row and sets its
    // situation to 3, which the open form then shows as INATIVO.
    d.expectQuestion().containing(QStringLiteral("Gostaria de inativar o item?")).answer(ui::Yes);
    TfrmDetalheSetor f(nullptr, 5);
    EXPECT_EQ(f.cbStatus->currentText(), QStringLiteral("ATIVO"));
    f.btExcluirClick();
    EXPECT_EQ(inteiro(QStringLiteral("select id_situacao from setor_estoque where id_setor = 5 and id_empresa = 1")), 3);
    EXPECT_EQ(f.cbStatus->currentText(), QStringLiteral("INATIVO"));
  }
  {
    ScriptedDialogs d;
    // Nothing refers to sector 6, so the confirmation is the only dialog and the row is really
    // removed.
    d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
    TfrmDetalheSetor f(nullptr, 6);
    f.btExcluirClick();
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from setor_estoque where id_setor = 6")), 0);
  }
}

TEST_F(RegistrosTest, ACategoryUsedByAProductIsNotDeleted) {
  ExecutaSQLTexto(QStringLiteral(
      "insert into categoria (cat_001, emp_001, cat_002) values (7, 1, 'BEBIDAS');"
      "insert into materiais (mat_001, emp_001, mat_003, cat_001) values (901, 1, 'SUCO', 7);"));
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
  // Declining the inactivation must leave the category as it was. The row still reads 4
  // afterwards, so it was neither deleted nor set to 3.
  d.expectQuestion().containing(QStringLiteral("Gostaria de inativar o item?")).answer(ui::No);
  TfrmDetalheCategoria f(nullptr, 7);
  f.btExcluirClick();
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from categoria where cat_001 = 7 and emp_001 = 1")), 4);
}

TEST_F(RegistrosTest, SearchListOpensTheRecordFormAndShowsTheNewRow) {
  TfrmConsCategoria lista(nullptr);
  EXPECT_EQ(lista.windowTitle(), QStringLiteral("Categoria"));
  EXPECT_EQ(lista.cbCampoFiltro->currentText(), QStringLiteral("Descrição"));
  const int antes = lista.qrConsulta->RecordCount();
  // The handler runs when the list opens a modal form, so it has to be in place before
  // btNovoClick. Its return value stands for the modal result: 1 here after a save, 0 further down
  // where the form is only looked at.
  kvtest::ModalScript modal([](QDialog& f) {
    auto& cad = dynamic_cast<TfrmDetalheCategoria&>(f);
    EXPECT_EQ(cad.qrCadastro->State(), db::DataSetState::Insert);
    cad.edDescricao->typeText(QStringLiteral("SOBREMESAS"));
    cad.btSalvarClick();
    return 1;
  });
  lista.btNovoClick();
  // The new row shows without a search or reopening, so the list reads its data again after the
  // record form returns.
  EXPECT_EQ(lista.qrConsulta->RecordCount(), antes + 1);

  // Abrir: the record form for the current row.
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("cat_002"), QStringLiteral("SOBREMESAS")));
  int aberto = 0;
  // The second handler saves nothing; it only notes which category the form was opened with, to
  // compare with the list's current row.
  modal.setHandler([&](QDialog& f) {
    aberto = dynamic_cast<TfrmDetalheCategoria&>(f).qrCadastro->FieldByName(QStringLiteral("cat_001")).AsInteger();
    return 0;
  });
  lista.cxGrid1DBTableView1DblClick();
  EXPECT_EQ(aberto, lista.qrConsulta->FieldByName(QStringLiteral("cat_001")).AsInteger());

  // With nothing listed, Abrir opens nothing.
  lista.edBusca->setText(QStringLiteral("NADA DISSO"));
  ASSERT_TRUE(lista.qrConsulta->IsEmpty());
  lista.btAbrirRegistroClick();
  // The two forms shown are those of Novo and of the double click. A third would mean that Abrir
  // opened a form without a current row.
  EXPECT_EQ(modal.shown().size(), 2);
}

TEST_F(RegistrosTest, KeysOfTheCategoryAndUnitForms) {
  TfrmDetalheCategoria categoria(nullptr, 1);
  int key = Qt::Key_Escape;
  categoria.FormKeyDown(key, Qt::NoModifier);
  EXPECT_TRUE(categoria.Fechado());

  TfrmDetalheUnidade unidade(nullptr, 1);
  // The first focus is set while the form is being shown, so it has to be shown really and not
  // only created.
  unidade.show();
  EXPECT_EQ(unidade.focusWidget(), unidade.edUnidade);  // after the base form's show step
  key = Qt::Key_Return;
  // Return works as a move to the next field. The handler takes key by reference and sets it to 0
  // to mark it as used, which the last check reads back.
  unidade.FormKeyPress(key);
  EXPECT_EQ(unidade.focusWidget(), unidade.edSigla);
  EXPECT_EQ(key, 0);
}

}  // namespace
