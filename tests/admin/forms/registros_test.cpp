// The terminal and table registries.
#include <gtest/gtest.h>

#include "admin/RegistroFormularios.h"
#include "admin/forms/TfrmCadastrarMesa.h"
#include "admin/forms/TfrmCadastroTerminal.h"
#include "platform/app/Timers.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Starts each test with three known terminals and no tables from code 1 up, and keeps the timers
// under the test's control.
class RegistrosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // With manual timers a refresh happens when a test calls Disparar, not after five seconds of
    // real time. The setting is global, so TearDown has to switch it back for the tests that
    // follow.
    app::setTimersManuais(true);
    Projeto.iEmp = 1;
    // COZINHA-PC has a null flag_mobile and must still be listed as a PC; its null description
    // serves the save test.
    conn().execScript(QStringLiteral(
        "delete from terminal; delete from mesa where mes_001 > 0;"
        "insert into terminal (nome, ip, versao, data, status, flag_mobile, descricao) values"
        " ('CAIXA-01', '10.0.0.1', '1.0', now(), 1, false, 'CAIXA'),"
        " ('COZINHA-PC', '10.0.0.2', '1.0', now(), 1, null, null),"
        " ('TABLET-7', '10.0.0.9', '1.0', now(), 1, true, 'GARCOM')"));
  }
  void TearDown() override {
    app::setTimersManuais(false);
    DbTest::TearDown();
  }
  QString mensagem(const char* texto) { return QString::fromUtf8(texto); }
  QString descricaoTerminal(const QString& nome) {
    QString v;
    BuscarTexto(conn(), v, QStringLiteral("select coalesce(descricao, '<nulo>') from terminal where nome = :N"), {nome});
    return v;
  }
  // Counts in the database, not in the form's dataset, so a check does not depend on the form
  // having refreshed.
  int contar(const QString& sql) {
    int n = 0;
    BuscarInteiro(conn(), n, sql);
    return n;
  }
  // The company comes last here so that it can default to 1, but second in the SQL; the parameter
  // list below puts the values in the SQL's order.
  void inserirMesa(int codigo, const QString& descricao, int numero, int empresa = 1) {
    conn().exec(QStringLiteral("insert into mesa (mes_001, emp_001, mes_002, mes_003) values ($1, $2, $3, $4)"),
                {codigo, empresa, descricao, numero});
  }
  // Fills the three edits and saves without touching the form's mode, so the same helper adds a
  // table or, after an edit was started, changes one.
  void salvar(TfrmCadastrarMesa& f, const QString& codigo, const QString& descricao, const QString& numero) {
    f.edCodigo->setText(codigo);
    f.edDescricao->setText(descricao);
    f.edNumero->setText(numero);
    f.btSalvarClick();
  }
  ScriptedDialogs dialogos;
};

TEST_F(RegistrosTest, TerminalListsSplitPcAndMobileAndRefreshOnTheTimer) {
  TfrmCadastroTerminal f;
  f.FormShow();
  // CAIXA-01 with false and COZINHA-PC with null make two PCs; TABLET-7 is the one mobile.
  EXPECT_EQ(f.qrTerminalPC->RecordCount(), 2);
  EXPECT_EQ(f.qrTerminalMobile->RecordCount(), 1);
  EXPECT_EQ(f.Timer1->Interval(), 5000);
  EXPECT_TRUE(f.Timer1->Enabled());

  conn().exec(QStringLiteral("insert into terminal (nome, flag_mobile) values ('TABLET-8', true)"));
  // The list keeps the rows it read on opening. The new tablet shows up once the timer's handler
  // reads them again, and that handler must leave the timer running.
  EXPECT_EQ(f.qrTerminalMobile->RecordCount(), 1);
  EXPECT_TRUE(f.Timer1->Disparar());
  EXPECT_EQ(f.qrTerminalMobile->RecordCount(), 2);
  EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(RegistrosTest, TerminalDescriptionIsSavedOnThePickedRowOnly) {
  TfrmCadastroTerminal f;
  f.FormShow();
  // Nothing picked: nothing saved.
  f.edDescricaoPC->setText(QStringLiteral("SEM ESCOLHA"));
  f.btSalvarPCClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from terminal where descricao = 'SEM ESCOLHA'")), 0);

  // A double click on the mobile device loads its description into its own edit.
  f.qrTerminalMobile->Locate(QStringLiteral("nome"), QStringLiteral("TABLET-7"));
  // The double click handler works on the dataset's current row, so Locate stands in for clicking
  // a row in the grid. The name it stores in FNomeTerminal ties the later save to that terminal.
  f.cxGridMobileDblClick();
  EXPECT_EQ(f.edDescricaoMobile->text(), QStringLiteral("GARCOM"));
  EXPECT_EQ(f.FNomeTerminal, QStringLiteral("TABLET-7"));
  // The PC list's button does not save it.
  f.btSalvarPCClick();
  EXPECT_EQ(descricaoTerminal(QStringLiteral("TABLET-7")), QStringLiteral("GARCOM"));
  f.edDescricaoMobile->setText(QStringLiteral("SALAO"));
  f.btSalvarMobileClick();
  EXPECT_EQ(descricaoTerminal(QStringLiteral("TABLET-7")), QStringLiteral("SALAO"));
  EXPECT_TRUE(f.edDescricaoMobile->text().isEmpty());

  // A refresh between the pick and the save keeps the picked row.
  f.qrTerminalPC->Locate(QStringLiteral("nome"), QStringLiteral("COZINHA-PC"));
  f.cxGridPCDblClick();
  conn().exec(QStringLiteral("insert into terminal (nome, flag_mobile) values ('AAA-NOVO', false)"));
  // The refresh reads the list again with an extra row in it, which can move the current position.
  // The save therefore has to go by the terminal picked earlier, or the description could end up
  // on AAA-NOVO.
  f.Timer1->Disparar();
  f.edDescricaoPC->setText(QStringLiteral("COZINHA"));
  f.btSalvarPCClick();
  EXPECT_EQ(descricaoTerminal(QStringLiteral("COZINHA-PC")), QStringLiteral("COZINHA"));
  EXPECT_EQ(descricaoTerminal(QStringLiteral("AAA-NOVO")), QStringLiteral("<nulo>"));
}

TEST_F(RegistrosTest, TerminalDeleteRemovesTheCurrentRowAndEmptyListsSaySo) {
  TfrmCadastroTerminal f;
  f.FormShow();
  f.qrTerminalMobile->Locate(QStringLiteral("nome"), QStringLiteral("TABLET-7"));
  // Deleting takes the current row, with no double click before it, and no question is queued:
  // unlike a table, a terminal goes without being asked about.
  f.btExcluirMobileClick();
  EXPECT_EQ(f.qrTerminalMobile->RecordCount(), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from terminal where nome = 'TABLET-7'")), 0);
  dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Nenhum mobile cadastrado!"));
  f.btExcluirMobileClick();

  conn().exec(QStringLiteral("delete from terminal"));
  // The rows were deleted without the form knowing, so the list has to be read again before it
  // counts as empty.
  f.Timer1->Disparar();
  dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Nenhum terminal cadastrado!"));
  f.btExcluirPCClick();
}

TEST_F(RegistrosTest, NewTableProposesTheNextCodeAndTheTableWord) {
  // Written before the form opens, since FormShow already builds the proposed description from
  // this word.
  GravarConfiguracaoTexto(QStringLiteral("MESA_TEXTO_PADRAO"), QStringLiteral("MESA"));
  TfrmCadastrarMesa f;
  f.FormShow();
  // Read back through the program's own function, so the expected text follows what that function
  // returns and not the literal written above.
  const QString palavra = LerMesaTextoPadrao();
  EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
  EXPECT_EQ(f.edNumero->text(), QStringLiteral("1"));
  EXPECT_EQ(f.edDescricao->text(), palavra + QStringLiteral(" 1"));

  f.btSalvarClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 1 and mes_003 = 1 and emp_001 = 1")), 1);
  // The save proposes the next one.
  EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));
  EXPECT_EQ(f.edDescricao->text(), palavra + QStringLiteral(" 2"));
}

TEST_F(RegistrosTest, TableSaveRefusesBadInputAndDuplicates) {
  inserirMesa(10, QStringLiteral("MESA 10"), 10);
  inserirMesa(11, QStringLiteral("OUTRA EMPRESA"), 11, 2);  // checks cover every company
  TfrmCadastrarMesa f;
  f.FormShow();
  // Each case has one fault and is otherwise acceptable: code 5 and number 5 are free, while 10
  // and 11 are taken, 11 by company 2. Blanks alone count as a missing description.
  struct Caso {
    const char* codigo;
    const char* descricao;
    const char* numero;
    const char* mensagem;
  } casos[] = {
      {"1A", "MESA", "5", "Código é obrigatório, verifique..."},
      {"", "MESA", "5", "Código é obrigatório, verifique..."},
      {"5", "MESA", "cinco", "Número é obrigatório, verifique..."},
      {"5", "   ", "5", "Descrição é obrigatório, verifique..."},
      {"10", "MESA", "5", "Código já cadastrado, verifique..."},
      {"11", "MESA", "5", "Código já cadastrado, verifique..."},
      {"5", "MESA", "10", "Número já cadastrado, verifique..."},
      {"5", "MESA", "11", "Número já cadastrado, verifique..."},
  };
  for (const Caso& c : casos) {
    // Queued inside the loop, so each save is matched with its own message and a wrong one is not
    // taken for another case's.
    dialogos.expectMessage(frmmenu().TituloAplicacao(), mensagem(c.mensagem));
    salvar(f, QString::fromUtf8(c.codigo), QString::fromUtf8(c.descricao), QString::fromUtf8(c.numero));
    // Two tables were inserted above, and a refused save must leave it at two.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa")), 2) << c.codigo << "/" << c.numero;
  }
}

TEST_F(RegistrosTest, EditingATableKeepsItsOwnNumberAndMovesItToANewCode) {
  inserirMesa(3, QStringLiteral("MESA 3"), 3);
  inserirMesa(4, QStringLiteral("MESA 4"), 4);
  TfrmCadastrarMesa f;
  f.FormShow();
  ASSERT_TRUE(f.qrMesa->Locate(QStringLiteral("mes_001"), 3));
  // Loads the current row into the edits and sets FEditar, which makes the next save change that
  // table instead of adding one.
  f.btEditarClick();
  EXPECT_TRUE(f.FEditar);
  EXPECT_EQ(f.edDescricao->text(), QStringLiteral("MESA 3"));

  // Its own number and code are no duplicates; another table's number is.
  dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Número já cadastrado, verifique..."));
  salvar(f, QStringLiteral("3"), QStringLiteral("MESA 3"), QStringLiteral("4"));
  // A refused save stays in edit mode, so the input can be corrected and saved again; the accepted
  // save below ends it.
  EXPECT_TRUE(f.FEditar);
  salvar(f, QStringLiteral("3"), QStringLiteral("VARANDA 3"), QStringLiteral("3"));
  EXPECT_FALSE(f.FEditar);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 3 and mes_002 = 'VARANDA 3'")), 1);

  // A changed code: one row, under the new code.
  ASSERT_TRUE(f.qrMesa->Locate(QStringLiteral("mes_001"), 3));
  // The last save ended the edit mode, so the row is picked again, this time by double click,
  // which does the same as the edit button.
  f.cxGridMesaDblClick();
  salvar(f, QStringLiteral("30"), QStringLiteral("VARANDA 30"), QStringLiteral("30"));
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 3")), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 30 and mes_002 = 'VARANDA 30' and mes_003 = 30")), 1);
  // Together with the two counts above, this shows that table 3 was moved to code 30: a copy would
  // have left three rows.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa")), 2);
}

// An occupied table keeps its code: its open sale names the table by it.
TEST_F(RegistrosTest, AnOccupiedTablesCodeCannotBeChanged) {
  inserirMesa(5, QStringLiteral("MESA 5"), 5);
  // The two rows point at each other: the sale names table 5 in ven_025, and id_venda on the table
  // marks it as occupied. A new code would leave the sale pointing at a table that no longer
  // exists.
  conn().execScript(QStringLiteral("insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, sit_001) "
                                   "values (900, 1, 'N', 'M', 5, 8); "
                                   "update mesa set id_venda = 900 where mes_001 = 5"));
  TfrmCadastrarMesa f;
  f.FormShow();
  ASSERT_TRUE(f.qrMesa->Locate(QStringLiteral("mes_001"), 5));
  f.btEditarClick();
  dialogos.expectMessage(frmmenu().TituloAplicacao(),
                         mensagem("Mesa ocupada: o código não pode ser alterado enquanto ela tiver uma venda aberta, "
                                  "verifique..."));
  salvar(f, QStringLiteral("50"), QStringLiteral("MESA 50"), QStringLiteral("50"));
  EXPECT_TRUE(f.FEditar);
  // The refusal covers the whole save: the new description must not be stored either, although it
  // would be allowed by itself.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 5 and mes_002 = 'MESA 5' and id_venda = 900")), 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 50")), 0);

  // Its name and number may change while it is occupied.
  salvar(f, QStringLiteral("5"), QStringLiteral("VARANDA 5"), QStringLiteral("15"));
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 5 and mes_002 = 'VARANDA 5' and mes_003 = 15")), 1);

  // Free again, it may take another code.
  conn().exec(QStringLiteral("update mesa set id_venda = null where mes_001 = 5"));
  ASSERT_TRUE(f.qrMesa->Locate(QStringLiteral("mes_001"), 5));
  f.btEditarClick();
  // Number 15 is the table's own since the last save, so it does not count as a duplicate.
  salvar(f, QStringLiteral("50"), QStringLiteral("VARANDA 50"), QStringLiteral("15"));
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 50")), 1);
}

TEST_F(RegistrosTest, DeletingATableAsksFirst) {
  inserirMesa(7, QStringLiteral("MESA 7"), 7);
  TfrmCadastrarMesa f;
  f.FormShow();
  ASSERT_TRUE(f.qrMesa->Locate(QStringLiteral("mes_001"), 7));
  dialogos.expectQuestion(QStringLiteral("Deseja excluir esta mesa?")).answer(ui::No);
  // After No, the row stays current, so the second click asks about the same table again.
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 7")), 1);
  dialogos.expectQuestion(QStringLiteral("Deseja excluir esta mesa?")).answer(ui::Yes);
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from mesa where mes_001 = 7")), 0);
  // The form's own list must be up to date right after the delete, without being opened again.
  EXPECT_EQ(f.qrMesa->RecordCount(), 0);
}

TEST_F(RegistrosTest, TheRegistriesAndTheCompanyScreenOpenByName) {
  // The names below are unknown to the factory until this has run.
  RegistrarFormulariosAdmin();
  for (const char* nome : {"TfrmCadastroTerminal", "TfrmCadastrarMesa", "TfrmConfiguracaoEmpresa"})
    EXPECT_TRUE(FormularioRegistrado(QString::fromLatin1(nome))) << nome;
  auto f = CriarFormulario(QStringLiteral("TfrmCadastrarMesa"), nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Cadastrar Mesa"));
  // The form made here is a temporary destroyed at the end of the statement; the title is returned
  // by value, so comparing it is still valid.
  EXPECT_EQ(CriarFormulario(QStringLiteral("TfrmCadastroTerminal"), nullptr)->windowTitle(),
            QStringLiteral("Cadastro de Terminais"));
}

}  // namespace
