// The one-record editor: states and buttons, the required-field check, saving
// with a code taken under the lock, and delete-or-inactivate.
#include <gtest/gtest.h>

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// A small record form over a table of the test, the way a register builds one.
class Cadastro : public TfrmModeloCadastroSimples {
 public:
  // The query text, required fields and code rule are set before Create, which opens the record.
  // Create is called from this constructor's body, so the overrides below already take part in it.
  // An id of 0 starts a new record; another id is looked up, and may be missing.
  explicit Cadastro(int id, bool novo = true, bool editar = true, bool excluir = true) {
    qrCadastro->SQL.setText(QStringLiteral("select codigo, id_empresa, nome, apelido, situacao from teste_cadastro"
                                           " where codigo = :codigo and id_empresa = :id_empresa"));
    DefinirCampo(QStringLiteral("nome"), QStringLiteral("Nome"), true);
    DefinirCampo(QStringLiteral("apelido"), QStringLiteral("Apelido"), true);
    // Codes count per company: company 1 holds 1 and 2, so a new record is offered 3, whatever
    // company 2 uses.
    DefinirCodigoAutomatico(QStringLiteral("teste_cadastro"), QStringLiteral("codigo"), QStringLiteral("id_empresa"));
    // Only nome gets an edit. The tests fill apelido straight through the query's field.
    edNome = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Nome"), QStringLiteral("nome"), 0, 0);
    Create(QStringLiteral("codigo"), QStringLiteral("situacao"), id, novo, editar, excluir);
  }
  // Fills the columns that have no control. id_empresa is half of the primary key and also a
  // condition of the query, so a row saved without it could not be read back.
  void qrCadastroNewRecord() override {
    qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    qrCadastro->FieldByName(QStringLiteral("situacao")).setAsInteger(4);
  }
  // Lets a test report the record as used without a referencing row, which separates the form's
  // own check from a refusal by the server.
  bool RegistroEmUso() override { return emUso; }
  bool emUso = false;
  dbui::DBEdit* edNome;
};

// The tests fill this by position, so the order novo, editar, excluir, salvar, cancelar must stay
// the same here and in botoes(). Comparing all five at once catches a button left in the wrong
// state.
struct Botoes {
  bool novo, editar, excluir, salvar, cancelar;
  bool operator==(const Botoes&) const = default;
};
// GoogleTest prints the values of a failed comparison through this operator, so the message names
// each button.
std::ostream& operator<<(std::ostream& os, const Botoes& b) {
  return os << "novo " << b.novo << " editar " << b.editar << " excluir " << b.excluir << " salvar " << b.salvar
            << " cancelar " << b.cancelar;
}
Botoes botoes(Cadastro& f) {
  return {f.btNovo->isEnabled(), f.btEditar->isEnabled(), f.btExcluir->isEnabled(), f.btSalvar->isEnabled(),
          f.btCancelar->isEnabled()};
}

class CadastroTest : public kvtest::DbTest {
 protected:
  // Runs before each test, hence the "if not exists". teste_uso is emptied first because its
  // foreign key would block deleting the rows it refers to. Code 1 exists in both companies, so a
  // statement that forgot id_empresa would touch two rows.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // A referencing table stands for a record already used elsewhere.
    ExecutaSQLTexto(QStringLiteral(
        "create table if not exists teste_cadastro (codigo integer not null, id_empresa integer not null,"
        " nome varchar(30), apelido varchar(30), situacao integer, primary key (codigo, id_empresa));"
        "create table if not exists teste_uso (codigo integer, id_empresa integer,"
        " foreign key (codigo, id_empresa) references teste_cadastro);"
        "delete from teste_uso; delete from teste_cadastro;"
        "insert into teste_cadastro values (1, 1, 'PRIMEIRO', 'P', 4), (2, 1, 'SEGUNDO', 'S', 4), (1, 2, 'OUTRA', 'O', 4);"));
  }
  // The condition is pasted into the SQL as it is and no company is added, so "true" counts the
  // rows of both companies, 3 after SetUp.
  static int contar(const QString& onde) {
    int n = 0;
    BuscarInteiro(n, QStringLiteral("select count(*) from teste_cadastro where ") + onde);
    return n;
  }
};

TEST_F(CadastroTest, NewRecordAllowsOnlyConfirmAndCancel) {
  Cadastro f(0);
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
  EXPECT_EQ(botoes(f), (Botoes{false, false, false, true, true}));
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("codigo")).AsInteger(), 3);  // the company's highest plus one
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("situacao")).AsInteger(), 4);
  EXPECT_FALSE(f.edNome->isReadOnly());
}

TEST_F(CadastroTest, ButtonsFollowTheQuery) {
  Cadastro f(2);
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
  EXPECT_EQ(botoes(f), (Botoes{true, true, true, false, false}));
  EXPECT_TRUE(f.edNome->isReadOnly());  // no automatic editing
  f.btEditarClick();
  EXPECT_EQ(botoes(f), (Botoes{false, false, false, true, true}));
  f.btCancelarClick();
  EXPECT_EQ(botoes(f), (Botoes{true, true, true, false, false}));
  // Closing the query, with no form method called, is enough to change the buttons: they follow
  // the state of the dataset and not the clicks.
  f.qrCadastro->Close();
  EXPECT_EQ(botoes(f), (Botoes{true, false, false, false, false}));

  Cadastro semRegistro(99);  // not found: no row to edit or delete
  EXPECT_EQ(botoes(semRegistro), (Botoes{true, false, false, false, false}));

  Cadastro restrito(2, false, true, false);
  EXPECT_TRUE(restrito.btNovo->isHidden());
  EXPECT_TRUE(restrito.btExcluir->isHidden());
  EXPECT_FALSE(restrito.btEditar->isHidden());
  // Calling the handler directly gets past the hidden button, so the handler itself has to refuse.
  restrito.btNovoClick();  // a disabled button does nothing
  EXPECT_EQ(restrito.qrCadastro->State(), db::DataSetState::Browse);
}

TEST_F(CadastroTest, OnlyTheFirstEmptyRequiredFieldIsReported) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Nome não foi preenchido!"));
  Cadastro f(0);
  // Nome and Apelido are both empty here, yet a single message appears before the exception ends
  // the save. The form stays open in Insert and the table keeps its 3 rows, so the user can go on
  // typing.
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  EXPECT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(contar(QStringLiteral("true")), 3);

  // The second one is reported once the first is filled (a blank text counts as empty).
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Apelido não foi preenchido!"));
  ASSERT_TRUE(f.edNome->typeText(QStringLiteral("TERCEIRO")));
  f.qrCadastro->FieldByName(QStringLiteral("apelido")).setAsString(QString());
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
}

TEST_F(CadastroTest, ConfirmSavesTheTypedTextReadsTheRowBackAndCloses) {
  Cadastro f(0);
  ASSERT_TRUE(f.edNome->typeText(QStringLiteral("TERCEIRO")));  // still in the edit: written by Confirmar
  f.qrCadastro->FieldByName(QStringLiteral("apelido")).setAsString(QStringLiteral("T"));
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(contar(QStringLiteral("codigo = 3 and id_empresa = 1 and nome = 'TERCEIRO' and situacao = 4")), 1);
  // The form was opened with id 0, so the parameter must take the saved code before the query is
  // read again; with the old value no row would come back.
  EXPECT_EQ(f.qrCadastro->ParamByName(QStringLiteral("codigo")).AsInteger(), 3);
  EXPECT_EQ(f.qrCadastro->RecordCount(), 1);
}

TEST_F(CadastroTest, ACodeTakenMeanwhileByAnotherTerminalIsTakenAgain) {
  Cadastro f(0);
  ASSERT_EQ(f.qrCadastro->FieldByName(QStringLiteral("codigo")).AsInteger(), 3);
  // A second connection takes code 3 after the form has already offered it. The save must then
  // compute the code afresh, 4, rather than fail on the key or overwrite the other row.
  auto outro = database().connect();
  outro->exec(QStringLiteral("insert into teste_cadastro values (3, 1, 'OUTRO TERMINAL', 'X', 4)"));
  f.qrCadastro->FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("MEU"));
  f.qrCadastro->FieldByName(QStringLiteral("apelido")).setAsString(QStringLiteral("M"));
  f.btSalvarClick();
  EXPECT_EQ(contar(QStringLiteral("codigo = 4 and nome = 'MEU'")), 1);
  EXPECT_EQ(contar(QStringLiteral("codigo = 3 and nome = 'OUTRO TERMINAL'")), 1);

  // A code the user typed himself is kept (and refused by the key when taken).
  Cadastro g(0);
  // The form would offer 5 by now, as 4 is the highest code of company 1. A value that differs
  // from the offer counts as typed and is not recalculated.
  g.qrCadastro->FieldByName(QStringLiteral("codigo")).setAsInteger(40);
  g.qrCadastro->FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("QUARENTA"));
  g.qrCadastro->FieldByName(QStringLiteral("apelido")).setAsString(QStringLiteral("Q"));
  g.btSalvarClick();
  EXPECT_EQ(contar(QStringLiteral("codigo = 40")), 1);
}

TEST_F(CadastroTest, CancelOnANewRecordLeavesNothingToEdit) {
  Cadastro f(0);
  f.btCancelarClick();
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
  EXPECT_TRUE(f.qrCadastro->IsEmpty());
  EXPECT_EQ(botoes(f), (Botoes{true, false, false, false, false}));
  // After the cancel the query is open but empty, and a new record can still be started from
  // there.
  f.btNovoClick();
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
}

TEST_F(CadastroTest, DeletingAFreeRecordRemovesItAndClosesTheQuery) {
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  Cadastro f(2);
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("codigo = 2 and id_empresa = 1")), 0);
  // After the delete the query is closed rather than left open and empty, and the buttons match
  // those of a closed query.
  EXPECT_FALSE(f.qrCadastro->Active());
  EXPECT_EQ(botoes(f), (Botoes{true, false, false, false, false}));
}

TEST_F(CadastroTest, AUsedRecordIsInactivatedOnlyOnYes) {
  const QString segunda = QStringLiteral(
      "Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido usado no sistema. "
      "Gostaria de inativar o item?");
  // Both ways of being in use lead to the same second question. Yes sets situacao to 3 and No
  // leaves it at 4; the row survives in each case.
  struct Case {
    const char* nome;
    bool chaveEstrangeira;  // refused by the server, or found in use by the form
    int resposta;
    int situacao;
  } cases[] = {{"recusado pelo banco, sim", true, ui::Yes, 3},
               {"recusado pelo banco, não", true, ui::No, 4},
               {"em uso pelo formulário, sim", false, ui::Yes, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    // Undoes the previous round: the first case leaves situacao at 3, which would make the second
    // fail, and a leftover row in teste_uso would turn the third into a refusal by the server.
    ExecutaSQLTexto(QStringLiteral("delete from teste_uso; update teste_cadastro set situacao = 4"));
    if (c.chaveEstrangeira) ExecutaSQLTexto(QStringLiteral("insert into teste_uso values (1, 1)"));
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
    d.expectQuestion(segunda).answer(c.resposta);
    Cadastro f(1);
    // Set after construction and before the click, since the delete is what consults it.
    f.emUso = !c.chaveEstrangeira;
    f.btExcluirClick();
    // Index 1 is the second dialog, a question that carries the error icon.
    EXPECT_EQ(d.shown().at(1).icon, ui::Icon::Error);
    EXPECT_EQ(contar(QStringLiteral("codigo = 1 and id_empresa = 1 and situacao = %1").arg(c.situacao)), 1);
  }

  // No to the first question: nothing else is asked or done.
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::No);
  // Record 2 is not referenced and emUso is false, so it could be deleted; only the No keeps it.
  Cadastro f(2);
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("codigo = 2 and id_empresa = 1")), 1);
  EXPECT_TRUE(f.qrCadastro->Active());
}

}  // namespace
