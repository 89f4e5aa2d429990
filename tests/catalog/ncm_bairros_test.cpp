// The NCM register (its own buttons and alerts) and the district record form.
#include <gtest/gtest.h>

#include "catalog/Bairros.h"
#include "catalog/Ncm.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Drives two catalogue forms against a test database and checks both the widgets and the rows they
// leave behind. Each fixture empties its table and inserts known rows before a test, so the counts
// and codes in the assertions are absolute. The tests call the click handlers directly, and a
// ScriptedDialogs object must hold each expected alert before the click that raises it. Results
// are read back through inteiro, which starts from -1 so that a value never filled in cannot pass
// for a count of 0.
int inteiro(const QString& sql) {
  int n = -1;
  BuscarInteiro(n, sql);
  return n;
}

// ---------------------------------------------------------------- NCM

struct Estado {
  // The order of the flags matters, because estado and the expected values fill them by position:
  // {true, false, false, false, true, false} means that only btNovo and btCancelar are enabled.
  bool novo, editar, excluir, salvar, cancelar, campos;
  bool operator==(const Estado&) const = default;
};
// Gives gtest a readable value when a comparison fails, as six digits in member order, for example
// 100010.
std::ostream& operator<<(std::ostream& os, const Estado& e) {
  return os << e.novo << e.editar << e.excluir << e.salvar << e.cancelar << e.campos;
}
// The campos flag is read from edCodigo alone, so the state of the description field is not part
// of the comparison.
Estado estado(TfrmDetalhencm& f) {
  return {f.btNovo->isEnabled(), f.btEditar->isEnabled(), f.btExcluir->isEnabled(),
          f.btSalvar->isEnabled(), f.btCancelar->isEnabled(), f.edCodigo->isEnabled()};
}

class NcmTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // This single row is the base for the later counts: 1 after refused saves, 0 after the
    // deletion.
    ExecutaSQLTexto(QStringLiteral("delete from ncm; insert into ncm values ('22021000', 'AGUAS MINERAIS')"));
  }
};

TEST_F(NcmTest, ButtonStatesFollowEachAction) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("ALERTA"), QStringLiteral("NCM CADASTRADO COM SUCESSO"));
  TfrmDetalhencm f;
  f.FormShow();
  EXPECT_EQ(estado(f), (Estado{true, false, false, false, true, false}));
  f.btNovoClick();
  EXPECT_EQ(estado(f), (Estado{false, false, false, true, true, true}));
  // The blanks around the code are deliberate input: the query after the save looks for '19059090'
  // without them.
  f.edCodigo->typeText(QStringLiteral(" 19059090 "));
  f.edDescricao->typeText(QStringLiteral("PAES"));
  f.btSalvarClick();
  EXPECT_EQ(estado(f), (Estado{true, false, false, false, true, false}));
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ncm where ncm_codigo = '19059090' and ncm_descricao = 'PAES'")), 1);
  // Cancelling with no edit under way still changes the state: Editar and Excluir become available
  // and the code field is emptied.
  f.btCancelarClick();
  EXPECT_EQ(estado(f), (Estado{true, true, true, false, false, false}));
  EXPECT_TRUE(f.edCodigo->text().isEmpty());
  f.btEditarClick();
  // Unlike a new record, an edit leaves Excluir enabled.
  EXPECT_EQ(estado(f), (Estado{false, false, true, true, true, true}));
}

TEST_F(NcmTest, SaveRefusalsInTheirOrder) {
  // The third code carries a trailing blank, so it only counts as a repetition of the seeded
  // 22021000 if the blank is ignored in the comparison.
  struct Case {
    const char* codigo;
    const char* descricao;
    const char* mensagem;
  } cases[] = {
      {"", "X", "CAMPO CÓDIGO NÃO PODE SER VAZIO"},
      {"123", "", "CAMPO DESCIÇÃO NÃO PODE SER VAZIO"},
      {"22021000 ", "OUTRA", "NCM JÁ CADASTRADOR, POR FAVOR INFORME UM NCM SEM CADASTRO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mensagem);
    // A new script and a new form for each case keep shown().at(0) pointing at this case's alert.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ALERTA"), QString::fromUtf8(c.mensagem));
    TfrmDetalhencm f;
    f.FormShow();
    f.btNovoClick();
    f.edCodigo->typeText(QString::fromUtf8(c.codigo));
    f.edDescricao->typeText(QString::fromUtf8(c.descricao));
    f.btSalvarClick();
    EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Question);
    EXPECT_EQ(f.qrNcm->State(), db::DataSetState::Insert);  // still there to correct
  }
  // None of the three refused saves may leave a row, so only the seeded one remains.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ncm")), 1);
}

TEST_F(NcmTest, EditingTheDescriptionOfTheSameCodeIsNotARepetition) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("ALERTA"), QStringLiteral("NCM CADASTRADO COM SUCESSO"));
  TfrmDetalhencm f;
  // The code parameter selects the record, so it has to be set before Open.
  f.qrNcm->ParamByName(QStringLiteral("ncm_codigo")).setAsString(QStringLiteral("22021000"));
  f.qrNcm->Open();
  f.btEditarClick();
  f.edDescricao->typeText(QStringLiteral("AGUAS"));
  f.btSalvarClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ncm where ncm_codigo = '22021000' and ncm_descricao = 'AGUAS'")), 1);
}

TEST_F(NcmTest, DeleteAsksFirst) {
  TfrmDetalhencm f;
  f.qrNcm->ParamByName(QStringLiteral("ncm_codigo")).setAsString(QStringLiteral("22021000"));
  f.qrNcm->Open();
  {
    // The inner block ends this script before the next one is created, so each answer belongs to
    // its own click.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ALERTA"), QStringLiteral("DESEJA REALMENTE EXCLUIR")).answer(ui::Cancel);
    f.btExcluirClick();
    EXPECT_EQ(d.shown().at(0).buttons, ui::Ok | ui::Cancel);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ncm")), 1);
  }
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("ALERTA"), QStringLiteral("DESEJA REALMENTE EXCLUIR")).answer(ui::Ok);
  f.btExcluirClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ncm")), 0);
  EXPECT_EQ(estado(f), (Estado{true, false, true, true, false, false}));
}

// ---------------------------------------------------------------- districts

class BairroTest : public kvtest::DbTest {
 protected:
  // Code 1 exists in both companies, so a district is identified by bai_001 together with emp_001.
  // In sit_001, 4 is an active district and 3 a deleted one.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ExecutaSQLTexto(QStringLiteral(
        "delete from bairro;"
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values"
        " (1, 1, 'CENTRO', 5, 4), (2, 1, 'VILA VELHA', 7.5, 3), (1, 2, 'JARDIM', 6, 4);"));
  }
  // A new district with the name and fee typed; true when it was saved.
  static bool novo(const QString& nome, const QString& taxa) {
    // Code 0 starts a new record; the other tests pass 1 to open an existing one.
    TfrmDetalheBairro f(nullptr, 0);
    f.edBairro->typeText(nome);
    f.edTaxa->typeText(taxa);
    // A refused save arrives here as an AbortException after its alert, which lets the caller
    // compare a plain true or false.
    try {
      f.btSalvarClick();
    } catch (const ui::AbortException&) {
      return false;
    }
    EXPECT_FALSE(f.Fechado());  // the form stays open in browse mode
    EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
    return true;
  }
};

TEST_F(BairroTest, NameMustBeNewAcrossCompaniesAndSituations) {
  struct Case {
    const char* nome;
    const char* taxa;
    const char* mensagem;  // null: saved
  } cases[] = {
      {"VILA VELHA", "3", "Bairro ja cadastrado"},  // deleted, same company
      {"JARDIM", "3", "Bairro ja cadastrado"},      // another company
      {"Jardim", "0", nullptr},                     // letter case differs; a fee of 0 is a fee
      {"", "3", "Descrição não informada!"},
      {"PRAIA", "", "Taxa não informada!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs d;
    // A case without a message registers nothing, so its save has to pass without an expected
    // alert.
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(novo(QString::fromUtf8(c.nome), QString::fromUtf8(c.taxa)), c.mensagem == nullptr);
  }
  // Three seeded rows plus the one accepted name, 'Jardim', make 4.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from bairro")), 4);
  // Company 1 already holds codes 1 and 2, so the new district gets 3.
  EXPECT_EQ(inteiro(QStringLiteral("select bai_001 from bairro where bai_002 = 'Jardim'")), 3);
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from bairro where bai_002 = 'Jardim'")), 4);
}

TEST_F(BairroTest, RenamingToAUsedNameIsAccepted) {
  TfrmDetalheBairro f(nullptr, 1);
  EXPECT_EQ(f.lbStatus->text(), QStringLiteral("ATIVO"));
  EXPECT_EQ(f.edTaxa->text(), QStringLiteral("5,00"));
  EXPECT_FALSE(f.edCodigo->isEnabled());
  f.btEditarClick();
  f.edBairro->typeText(QStringLiteral("JARDIM"));
  f.btSalvarClick();
  // The two rows are company 2's JARDIM and the renamed district: the repetition check that stops
  // a new record does not stop an edit.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from bairro where bai_002 = 'JARDIM'")), 2);
}

TEST_F(BairroTest, EscDropsTheEditAndKeepsTheFormOpen) {
  TfrmDetalheBairro f(nullptr, 1);
  f.btEditarClick();
  f.edBairro->typeText(QStringLiteral("OUTRO NOME"));
  // Pushes the typed text into the record first, so Escape has to undo a change in the dataset and
  // not just in the edit box.
  f.dsCadastro->UpdateRecord();
  int key = Qt::Key_Escape;
  f.FormKeyDown(key, Qt::NoModifier);
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
  EXPECT_EQ(f.edBairro->text(), QStringLiteral("CENTRO"));
}

TEST_F(BairroTest, DeleteMarksTheDistrictDeleted) {
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  TfrmDetalheBairro f(nullptr, 1);
  f.btExcluirClick();
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from bairro where bai_001 = 1 and emp_001 = 1")), 3);
  // District 1 of company 2 stays active, which shows that the deletion is limited by company as
  // well as by code.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from bairro where bai_001 = 1 and emp_001 = 2")), 4);
  EXPECT_FALSE(f.qrCadastro->Active());
  EXPECT_TRUE(f.btNovo->isEnabled());
  EXPECT_FALSE(f.btEditar->isEnabled());
}

}  // namespace
