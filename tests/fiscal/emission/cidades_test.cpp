// The cities registry against the real server: the new city's proposed state
// and code (also with another terminal saving at the same moment), save and
// reopen, the list, and the delete that refuses a city something points to.
#include <atomic>
#include <chrono>
#include <thread>

#include "apoio_cadastros_fiscais.h"
#include "fiscal/emission/forms/Cidades.h"
#include "shell/forms/FormFactory.h"

namespace {

using kvtest::CadastrosFiscaisTest;
const QString kAtencao = QStringLiteral("Atenção");
// The same text is expected for all five kinds of reference, so the user is not told which table
// holds the city.
const QString kRecusa = QStringLiteral(
    "Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido usado no sistema!");

class CidadesTest : public CadastrosFiscaisTest {
 protected:
  // Leaves 8 as the highest code, which is why the tests can expect 9 for a new city. Clients,
  // suppliers, postal codes and the company's reseller city are cleared too, so that nothing
  // points to a city a test wants to delete.
  void SetUp() override {
    CadastrosFiscaisTest::SetUp();
    // The seed's cities 1 to 8; company 1 in Curitiba (PR, 41).
    ExecutaSQLTexto(QStringLiteral("delete from cidades where cid_001 > 8; update empresas set cid_001 = 7 where emp_001 = 1;"
                                   " delete from clientes where cid_001 > 0; delete from fornecedor;"
                                   " delete from ceps; update empresas set revenda_id_cidade = null;"));
  }
  // Goes through the fields and the save button as a user would. The IBGE code may be empty, and
  // the state stays the one the form proposed.
  static void salvarNova(TfrmDetalheCidade& f, const QString& nome, const QString& ibge) {
    f.edCidade->typeText(nome);
    f.edIBGE->typeText(ibge);
    f.btSalvarClick();
  }
};

// Nothing is saved inside the loop, so each new form proposes 9 again while the state follows the
// company's city. A null city and a code without a row both fall back to state 26.
TEST_F(CidadesTest, ANewCityProposesTheCompanysStateAndTheNextCodeOfTheWholeTable) {
  const struct {
    const char* cidadeEmpresa;  // empresas.cid_001 of the company
    int estado;
  } casos[] = {
      {"5", 33},      // Rio de Janeiro
      {"null", 26},   // no city
      {"999", 26},    // a city that is not there
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cidadeEmpresa);
    // The value goes in without quotes, so that "null" becomes an SQL NULL and not a text.
    ExecutaSQLTexto(QStringLiteral("update empresas set cid_001 = %1 where emp_001 = 1").arg(QLatin1String(c.cidadeEmpresa)));
    // Code 0 opens the form on a new record, in Insert state, with the proposals already in the
    // fields.
    TfrmDetalheCidade f(nullptr, 0);
    EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger(), 9);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("est_001")).AsInteger(), c.estado);
  }
  // Another company's session numbers over the same rows.
  ExecutaSQLTexto(QStringLiteral("insert into cidades (cid_001, cid_002, est_001) values (12, 'DE OUTRA', 41)"));
  // The number comes from the highest code in the table, 12, and gives 13. Neither the gap at 9
  // nor the change of company matters.
  Projeto.iEmp = 2;
  TfrmDetalheCidade f(nullptr, 0);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger(), 13);
}

// The first form lives in its own block and is gone before the second one opens, so the values
// checked afterwards come from the table.
TEST_F(CidadesTest, SavedCityReopensWithItsFieldsAndAnEditKeepsItsCode) {
  {
    TfrmDetalheCidade f(nullptr, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Cidade"));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("Cadastro de Cidades"));
    // PR is the proposal, since SetUp puts company 1 in city 7. Choosing SC next proves that the
    // user's choice, 42, is what gets saved.
    EXPECT_EQ(f.cbUF->currentText(), QStringLiteral("PR"));
    f.cbUF->choose(f.cbUF->findText(QStringLiteral("SC")));
    salvarNova(f, QStringLiteral("JOINVILLE"), QStringLiteral("4209102"));
    EXPECT_TRUE(f.Fechado());
  }
  EXPECT_EQ(texto(QStringLiteral("select concat(cid_001, '/', cid_002, '/', cid_003, '/', est_001) from cidades where cid_001 = 9")),
            QStringLiteral("9/JOINVILLE/4209102/42"));
  TfrmDetalheCidade f(nullptr, 9);
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
  EXPECT_EQ(f.edCidade->text(), QStringLiteral("JOINVILLE"));
  EXPECT_EQ(f.edIBGE->text(), QStringLiteral("4209102"));
  EXPECT_EQ(f.cbUF->currentText(), QStringLiteral("SC"));
  // The record opened in Browse state, so editing has to be started before the text is changed.
  f.btEditarClick();
  f.edCidade->clear();
  f.edCidade->typeText(QStringLiteral("JOINVILE"));
  f.btSalvarClick();
  // Joins the names of all cities from 9 up: a single name shows that the edit changed the row and
  // did not add another.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(cid_002, ',') from cidades where cid_001 >= 9")), QStringLiteral("JOINVILE"));
}

TEST_F(CidadesTest, RequiredFieldsAreAskedFor) {
  dialogos_->expectMessage(kAtencao, QStringLiteral("O campo obrigatório Cidade não foi preenchido!"));
  TfrmDetalheCidade f(nullptr, 0);
  // The abort leaves btSalvarClick before anything is written, and the count below confirms that
  // no row was added.
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cidades where cid_001 > 8")), 0);
}

// Another terminal saves a city while this one confirms its own: the one that
// waits for the code lock takes the next code, and both rows stay.
TEST_F(CidadesTest, TwoTerminalsSavingAtOnceGetTwoCodes) {
  // Opened before the other terminal writes, so this form proposes 9 as well and the two codes
  // collide.
  TfrmDetalheCidade f(nullptr, 0);
  ASSERT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger(), 9);

  // Two extra connections are needed: one holds the lock in its transaction, and the other watches
  // while the save keeps conn() blocked.
  auto outro = database().connect();
  auto observador = database().connect();
  // Read before the save starts, because afterwards this connection is busy waiting. The pid lets
  // the observer look at this session alone.
  const int pid = conn().exec(QStringLiteral("select pg_backend_pid()"))->value(0, 0).toInt();
  outro->StartTransaction();
  BloquearTabelaChave(*outro, QStringLiteral("cidades"), 0);
  // Uncommitted, so this session cannot see row 9 yet. The save must read the highest code after
  // it gets the lock, or it would use 9 again.
  outro->exec(QStringLiteral("insert into cidades (cid_001, cid_002, est_001) values (9, 'OUTRO TERMINAL', 35)"));
  std::atomic<bool> esperou{false};
  // The save below blocks the main thread until the other transaction ends, so the commit has to
  // come from a second thread.
  std::thread liberador([&] {
    // At most 3000 rounds of 20 ms, about a minute of sleep. After that the commit happens anyway,
    // and a save that did not wait fails the check below instead of hanging the test.
    for (int i = 0; i < 3000 && !esperou; ++i) {
      esperou = observador->exec(QStringLiteral("select 1 from pg_stat_activity where pid = $1 and wait_event_type = 'Lock'"),
                                 {pid})->rows() > 0;
      if (!esperou) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outro->Commit();
  });
  salvarNova(f, QStringLiteral("JOINVILLE"), QString());
  // Joined before esperou is checked and before the connections that the thread uses by reference
  // go out of scope.
  liberador.join();
  EXPECT_TRUE(esperou) << "the save did not wait for the other terminal's code lock";
  EXPECT_EQ(texto(QStringLiteral("select string_agg(cid_001 || ':' || cid_002, ',' order by cid_001) from cidades where cid_001 > 8")),
            QStringLiteral("9:OUTRO TERMINAL,10:JOINVILLE"));
  // The form must also show the code it was really saved with, not the 9 it proposed.
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger(), 10);
}

// Each case creates city 9 with exactly one reference to it, so a refusal can be put down to that
// table or column.
TEST_F(CidadesTest, ACityThatSomethingPointsToIsNotDeleted) {
  const struct {
    const char* nome;
    const char* referencia;
  } casos[] = {
      {"cliente", "insert into clientes (cli_001, emp_001, cli_002, cid_001) values (901, 1, 'ANA', 9)"},
      {"empresa", "update empresas set cid_001 = 9 where emp_001 = 1"},
      {"revenda", "update empresas set revenda_id_cidade = 9 where emp_001 = 1"},
      {"fornecedor", "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, data_cadastro, id_usuario_cadastro,"
                         " id_situacao, id_cidade) values (901, 1, 'F', 'J', now(), 1, 4, 9)"},
      {"cep", "insert into ceps (cep_001, cep_002, cid_001) values (901, '80000000', 9)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutaSQLTexto(QStringLiteral("insert into cidades (cid_001, cid_002, est_001) values (9, 'USADA', 41);") +
                    QLatin1String(c.referencia));
    {
      // A script for this case alone, so the last dialog shown is the refusal of this deletion.
      ScriptedDialogs d;
      d.expectQuestion(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
      d.expectMessage(kAtencao, kRecusa);
      TfrmDetalheCidade f(nullptr, 9);
      f.btExcluirClick();
      // After the refusal the form is still on its record and not in an edit state.
      EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
      EXPECT_EQ(d.shown().back().icon, ui::Icon::Error);
    }
    EXPECT_EQ(texto(QStringLiteral("select cid_002 from cidades where cid_001 = 9")), QStringLiteral("USADA"));
    // Undoes every kind of reference, whichever case ran, so the next one can insert city 9 again
    // and starts with no other reference.
    ExecutaSQLTexto(QStringLiteral("delete from cidades where cid_001 = 9; delete from clientes where cli_001 = 901;"
                                   " update empresas set cid_001 = 7 where emp_001 = 1; update empresas set revenda_id_cidade = null;"
                                   " delete from fornecedor; delete from ceps;"));
  }
}

// The same form is asked twice: a "No" must leave both the row and the form usable, so that the
// second click can still delete.
TEST_F(CidadesTest, AnUnusedCityIsDeletedOnlyWhenConfirmed) {
  ExecutaSQLTexto(QStringLiteral("insert into cidades (cid_001, cid_002, est_001) values (9, 'LIVRE', 41)"));
  TfrmDetalheCidade f(nullptr, 9);
  dialogos_->expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::No);
  f.btExcluirClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cidades where cid_001 = 9")), 1);
  dialogos_->expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
  f.btExcluirClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cidades where cid_001 = 9")), 0);
  // With the record gone the dataset is closed, and the button is disabled so that the deletion
  // cannot be repeated.
  EXPECT_FALSE(f.qrCadastro->Active());
  EXPECT_FALSE(f.btExcluir->isEnabled());
}

TEST_F(CidadesTest, TheListShowsEveryCityWithItsStateAndOpensTheRecordForm) {
  TfrmConsCidade lista(nullptr);
  EXPECT_EQ(lista.windowTitle(), QStringLiteral("Cidades"));
  EXPECT_EQ(lista.Label6->text(), QStringLiteral("Cadastro de Cidade"));
  EXPECT_EQ(lista.cbCampoFiltro->count(), 2);
  EXPECT_EQ(lista.cbCampoFiltro->currentText(), QStringLiteral("Cidade"));
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 8);
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("cid_001"), 7));
  // The state's abbreviation is read from the list's own query, next to the city's fields.
  EXPECT_EQ(lista.qrConsulta->FieldByName(QStringLiteral("est_003")).AsString(), QStringLiteral("PR"));

  // "Novo": the record form for a new city; the list is not read again.
  kvtest::ModalScript modal([](QDialog& f) {
    auto& cad = dynamic_cast<TfrmDetalheCidade&>(f);
    EXPECT_EQ(cad.qrCadastro->State(), db::DataSetState::Insert);
    cad.edCidade->typeText(QStringLiteral("LONDRINA"));
    cad.btSalvarClick();
    return 1;
  });
  // The handler had to be in place before this click, because it plays the user while the record
  // form is open.
  lista.btNovoClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cidades where cid_002 = 'LONDRINA'")), 1);
  // The table now has nine cities, but the list still shows the eight it read when it opened.
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 8);

  // "Abrir": the current city's record, then the list again.
  lista.edBusca->setText(QStringLiteral("LOND"));
  // Changing the search text does read the table again, which is how the new city comes into view.
  ASSERT_EQ(lista.qrConsulta->RecordCount(), 1);
  int aberta = 0;
  modal.setHandler([&](QDialog& f) {
    aberta = dynamic_cast<TfrmDetalheCidade&>(f).qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger();
    return 0;
  });
  lista.btAbrirRegistroClick();
  EXPECT_EQ(aberta, 9);
  lista.edBusca->setText(QStringLiteral("NENHUMA"));
  lista.btAbrirRegistroClick();
  // Still the two forms opened before: with an empty list there is no current city, so "Abrir"
  // opens nothing.
  EXPECT_EQ(modal.shown().size(), 2);
}

}  // namespace
