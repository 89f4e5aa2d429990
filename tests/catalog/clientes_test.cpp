// Customers: the right, a new customer's defaults, the field rules (document,
// district, city, postal code from the local table and from the web), saving
// for a caller, the current-account dialog, block and unblock, and the list.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "catalog/Clientes.h"
#include "catalog/RegistroFormularios.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/ContaCliente.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/ServidorHttpLocal.h"
#include "support/TestDatabase.h"

namespace {

// Runs the customer record form, its account and block dialogs and the customer list against a
// test database, with a fixed clock and user 1 logged in. A test opens the form with code 0 for a
// new customer or with an existing code, changes values through the edit controls or through
// campo, calls the button handlers and then compares fields and stored rows. Message boxes are
// answered by ScriptedDialogs, modal forms by ModalScript or Justificativa, and web requests by a
// local HTTP server. A second connection, a direct update and a trigger play the other programs
// writing to the same table. This helper reads a single text for those comparisons.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

// Answers the justification prompt with a text (empty: the prompt is cancelled).
class Justificativa {
 public:
  // The handler keeps a pointer to this object and appends to titulos each time a prompt opens.
  // The object must therefore stay where it was made, not be moved, for as long as a prompt may
  // appear.
  explicit Justificativa(const QString& motivo)
      : modal_(kvtest::ModalScript::of<TfrmMemo>([this, motivo](TfrmMemo& m) {
          titulos << m.windowTitle() + QLatin1Char('|') + m.lbTitulo->text() + QLatin1Char('|') + m.edTitulo->text();
          if (motivo.isEmpty()) {
            m.btCancelaClick();
          } else {
            m.Memo1->setPlainText(motivo);
            m.btConfirmaClick();
          }
          // The form's own Tag is passed on as the modal result, so the caller sees what the
          // pressed button left there and not a value chosen by the script.
          return m.Tag;
        })) {}
  // One entry per prompt: window title, label and edit text joined by '|'. It is declared before
  // modal_, so it exists before the handler is made and outlives it.
  QStringList titulos;

 private:
  std::unique_ptr<kvtest::ModalScript> modal_;
};

class ClienteTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    app::setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(15, 20, 0)); });
    // User 1 is the one the delete below keeps, and the account test expects this id in the
    // movements.
    Projeto.iUsuario = 1;
    Projeto.sUsuario = QStringLiteral("administrador");
    // The rows differ on purpose. Customer 1 has a document stored as digits, a balance of -40 and
    // a limit of 100; customer 2 has a punctuated document and no city. Customer 3 and district 2
    // belong to company 2, so a lookup that forgets the company will find them.
    ExecutaSQLTexto(QStringLiteral(
        "delete from clientes; delete from bairro; delete from ceps; delete from movimentocontacliente;"
        " delete from usuarios where usu_001 <> 1;"
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (1, 1, 'CENTRO', 5, 4),"
        " (2, 2, 'DE OUTRA EMPRESA', 7, 4);"
        "insert into ceps values (1, '01001-000', 'SE', 'PRACA DA SE', 1);"
        "insert into clientes (cli_001, emp_001, cli_002, cli_004, tipo_pessoa, situacao_ie, sexo, sit_001,"
        " saldo_atual, limite_credito, b_limite_fiado, cid_001, cidade_desc, uf) values"
        " (1, 1, 'MARIA', '12345678909', 'F', 'N', 'F', 4, -40, 100, true, 1, 'SÃO PAULO', 'SP'),"
        " (2, 1, 'JOAO', '987.654.321-00', 'F', 'N', 'M', 4, 0, 0, false, null, null, null),"
        " (3, 2, 'DE OUTRA EMPRESA', '11144477735', 'F', 'N', 'M', 4, 0, 0, false, null, null, null)"));
  }
  void TearDown() override {
    // The fixed clock is program-wide and would otherwise still be in force in the tests that
    // follow.
    app::setClock({});
    DbTest::TearDown();
  }
  // Gives the dataset field by reference, for reading and for writing. A value set this way does
  // not pass through the edit control, unlike typeText followed by commit.
  static db::Field& campo(TfrmDetalheCliente& f, const char* nome) { return f.qrDetalhe->FieldByName(QLatin1String(nome)); }
};

TEST_F(ClienteTest, TheFormIsNotMadeWithoutTheRight) {
  // One user has the right set to false and the other has null. Both are refused, so a missing
  // value counts as no right.
  ExecutaSQLTexto(QStringLiteral("insert into usuarios (usu_001, usu_002, usu_003, sit_001, b_acesso_clientes)"
                                 " values (10, 'CAIXA', 'caixa', 4, false), (11, 'GERENTE', 'gerente', 4, null)"));
  for (int usuario : {10, 11}) {
    Projeto.iUsuario = usuario;
    // The message names the user from Projeto.sUsuario, so the name has to change along with the
    // id.
    Projeto.sUsuario = usuario == 10 ? QStringLiteral("CAIXA") : QStringLiteral("GERENTE");
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Acesso negado para o usuário %1!").arg(Projeto.sUsuario));
    // The refusal leaves as an exception from the creation itself, so the caller never gets a form
    // to show.
    EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmDetalheCliente"), nullptr, {0}), ui::AbortException);
  }
}

TEST_F(ClienteTest, ANewCustomerFromACallerAndFromNovo) {
  TfrmDetalheCliente f(nullptr, 0);
  // The form is never put on screen in this test, so its show step is called by hand.
  f.FormShow();
  EXPECT_EQ(f.qrDetalhe->State(), db::DataSetState::Insert);
  // The code stays 0 until the row is saved, because only the save settles which code it gets.
  EXPECT_EQ(campo(f, "cli_001").AsInteger(), 0);
  EXPECT_EQ(campo(f, "emp_001").AsInteger(), 1);
  EXPECT_EQ(campo(f, "tipo_pessoa").AsString(), QStringLiteral("F"));
  EXPECT_EQ(campo(f, "situacao_ie").AsString(), QStringLiteral("N"));
  EXPECT_EQ(campo(f, "sexo").AsString(), QStringLiteral("F"));
  EXPECT_FALSE(campo(f, "b_limite_fiado").AsBoolean());  // made for a caller
  EXPECT_EQ(campo(f, "id_situacao_spc").AsInteger(), 1);
  EXPECT_EQ(campo(f, "sit_001").AsInteger(), 4);
  EXPECT_EQ(campo(f, "situacao").AsString(), QStringLiteral("ATIVO"));
  // The clock stands at 15:20 but the field holds midnight: the default is the date alone.
  EXPECT_EQ(campo(f, "dat_001_1").AsDateTime(), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
  // The company's city, with its name and state.
  EXPECT_EQ(campo(f, "cid_001").AsInteger(), 1);
  EXPECT_EQ(campo(f, "cidade_desc").AsString(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(campo(f, "uf").AsString(), QStringLiteral("SP"));
  EXPECT_EQ(f.btAtivar->text(), QStringLiteral("Desativar Cliente"));
  // Credit and points buttons are off while the customer has no stored row.
  EXPECT_FALSE(f.btLancarCredito->isEnabled());
  EXPECT_FALSE(f.btPontosMais->isEnabled());

  // "Novo" inside the form keeps the default limit block; a legal entity is a contributor without sex.
  f.btCancelarClick();
  f.btNovoClick();
  EXPECT_TRUE(campo(f, "b_limite_fiado").AsBoolean());
  // Choosing the legal entity and then going back shows that the sex follows the person type both
  // ways, from F to N and to F again.
  ASSERT_TRUE(f.rgTipoPessoa->choose(1));
  EXPECT_EQ(campo(f, "situacao_ie").AsString(), QStringLiteral("C"));
  EXPECT_EQ(campo(f, "sexo").AsString(), QStringLiteral("N"));
  ASSERT_TRUE(f.rgTipoPessoa->choose(0));
  EXPECT_EQ(campo(f, "sexo").AsString(), QStringLiteral("F"));
  // The name is copied into the second name.
  ASSERT_TRUE(f.edNome->typeText(QStringLiteral("ANA")));
  // Typing alone only fills the control. The commit hands the text to the field, and the copy in
  // cli_003 is looked at after it.
  f.edNome->commit();
  EXPECT_EQ(campo(f, "cli_003").AsString(), QStringLiteral("ANA"));
}

TEST_F(ClienteTest, ADocumentOfAnotherCustomerIsAQuestionPunctuationAside) {
  // Builds the whole question, line breaks included, since the scripted dialog is given the exact
  // text to expect.
  const auto pergunta = [](const char* cliente) {
    return QStringLiteral("O CPF/CNPJ informado já está cadastrado para o cliente: \r\n%1\r\n"
                          "Deseja continuar com o registro mesmo assim?")
        .arg(QString::fromUtf8(cliente));
  };
  // resposta is used only when a question is expected. fica tells whether the typed document stays
  // in the field.
  struct Caso {
    const char* digitado;
    QString pergunta;  // empty: none
    int resposta;
    bool fica;
  } casos[] = {
      {"123.456.789-09", pergunta("1 - MARIA"), ui::No, false},  // stored without punctuation
      {"123.456.789-09", pergunta("1 - MARIA"), ui::Yes, true},
      {"98765432100", pergunta("2 - JOAO"), ui::No, false},      // stored with it
      {"11144477735", QString(), 0, true},                     // another company's customer
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    ScriptedDialogs d;
    // For the document of another company's customer no question is scripted, so the commit is
    // expected to pass silently.
    if (!c.pergunta.isEmpty()) d.expectQuestion(c.pergunta).answer(c.resposta);
    TfrmDetalheCliente f(nullptr, 0);
    ASSERT_TRUE(f.edCpfCnpj->typeText(QString::fromUtf8(c.digitado)));
    if (c.fica) {
      f.edCpfCnpj->commit();
      // Punctuation is ignored for the comparison only. The field keeps the document as typed:
      // 123.456.789-09 matches the stored 12345678909 and is still held with its dots and dash.
      EXPECT_EQ(campo(f, "cli_004").AsString(), QString::fromUtf8(c.digitado));
    } else {
      // Answering No aborts the commit and leaves the field null, so the repeated document cannot
      // be saved by accident.
      EXPECT_THROW(f.edCpfCnpj->commit(), ui::AbortException);
      EXPECT_TRUE(campo(f, "cli_004").IsNull());
    }
  }
  // A customer's own document is no repetition.
  ScriptedDialogs d;
  TfrmDetalheCliente maria(nullptr, 1);
  // These are the same digits customer 1 already has, written with punctuation. The search must
  // leave out the customer being edited, or each correction of a document would raise the
  // question.
  campo(maria, "cli_004").setAsString(QStringLiteral("123.456.789-09"));
  EXPECT_TRUE(d.shown().empty());
}

TEST_F(ClienteTest, DistrictCityAndPostalCodeRules) {
  TfrmDetalheCliente f(nullptr, 0);
  // The control takes the district's code, and its name lands in cep_003.
  ASSERT_TRUE(f.edBairro->typeText(QStringLiteral("1")));
  f.edBairro->commit();
  EXPECT_EQ(campo(f, "cep_003").AsString(), QStringLiteral("CENTRO"));

  ScriptedDialogs d;
  // A district of another company is not found.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Bairro não encontrada(o)!"));
  ASSERT_TRUE(f.edBairro->typeText(QStringLiteral("2")));
  EXPECT_THROW(f.edBairro->commit(), ui::AbortException);
  // The field held district 1 before this entry. A refused code does not bring the old one back
  // but leaves the field null.
  EXPECT_TRUE(campo(f, "bai_001").IsNull());

  // City 7 is not inserted by SetUp; it comes with the test database, and the web lookup test
  // relies on it too.
  ASSERT_TRUE(f.edCidade->typeText(QStringLiteral("7")));
  f.edCidade->commit();
  EXPECT_EQ(campo(f, "cidade_desc").AsString(), QStringLiteral("CURITIBA"));
  EXPECT_EQ(campo(f, "uf").AsString(), QStringLiteral("PR"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cidade não encontrada(o)!"));
  ASSERT_TRUE(f.edCidade->typeText(QStringLiteral("999")));
  EXPECT_THROW(f.edCidade->commit(), ui::AbortException);
  // The name and state of city 7 were filled just before. The code itself is null after the
  // refusal, so the 1 checked further down can only come from the postal code.
  EXPECT_TRUE(campo(f, "cid_001").IsNull());

  // The local postal-code table fills city, street and city name; an unknown code changes nothing.
  ASSERT_TRUE(f.edCep->typeText(QStringLiteral("01001-000")));
  f.edCep->commit();
  EXPECT_EQ(campo(f, "cid_001").AsInteger(), 1);
  EXPECT_EQ(campo(f, "cep_004").AsString(), QStringLiteral("PRACA DA SE"));
  EXPECT_EQ(campo(f, "cidade_desc").AsString(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(campo(f, "uf").AsString(), QStringLiteral("SP"));
  ASSERT_TRUE(f.edCep->typeText(QStringLiteral("99999-999")));
  // No message is scripted for the unknown postal code: the commit passes, and street and city
  // keep the values of the previous one.
  f.edCep->commit();
  EXPECT_EQ(campo(f, "cep_004").AsString(), QStringLiteral("PRACA DA SE"));
  EXPECT_EQ(campo(f, "cid_001").AsInteger(), 1);
}

TEST_F(ClienteTest, TheWebPostalCodeLookupAsksTheConfiguredService) {
  kvtest::ServidorHttpLocal servidor;
  // The stored setting sends the lookup to the local server. It ends in a slash on purpose: the
  // path checked below still starts with a single one.
  GravarConfiguracaoTexto(QString::fromLatin1(TVUVeCEP::CHAVE_URL), servidor.endereco() + QStringLiteral("/"));
  // rua, cidade, uf and codigoCidade are what the form must hold after the lookup, whether or not
  // the answer was usable.
  struct Caso {
    const char* nome;
    int status;
    QByteArray corpo;
    QString rua, cidade, uf;
    int codigoCidade;
  } casos[] = {
      {"endereço de uma cidade conhecida", 200,
       QByteArray(R"({"resultado":"1","resultado_txt":"sucesso - cep completo","uf":"PR","cidade":"Curitiba",)"
                  R"("bairro":"Centro","tipo_logradouro":"Rua","logradouro":"XV de Novembro"})"),
       QStringLiteral("RUA XV DE NOVEMBRO"), QStringLiteral("CURITIBA"), QStringLiteral("PR"), 7},
      // A city the table does not know keeps the city code held, whose name and state come back;
      // an answer in Windows-1252 reads as well as one in UTF-8.
      {"cidade desconhecida", 200,
       QString::fromUtf8(R"({"resultado":"1","uf":"SC","cidade":"São José","tipo_logradouro":"Rua",)"
                         R"("logradouro":"Joaquim Távora"})")
           .toLatin1(),
       QStringLiteral("RUA JOAQUIM TÁVORA"), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), 1},
      {"nenhum endereço", 200, QByteArray(R"({"resultado":"0","resultado_txt":"cep não encontrado"})"),
       QStringLiteral("AV ANTIGA"), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), 1},
      {"erro do serviço", 500, QByteArray("falhou"), QStringLiteral("AV ANTIGA"), QStringLiteral("SÃO PAULO"),
       QStringLiteral("SP"), 1},
      {"resposta ilegível", 200, QByteArray("<html>"), QStringLiteral("AV ANTIGA"), QStringLiteral("SÃO PAULO"),
       QStringLiteral("SP"), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    servidor.responder(c.status, c.corpo);
    TfrmDetalheCliente f(nullptr, 0);
    // An old street is set first so that an unusable answer can be told apart from a cleared
    // field: in the last three cases AV ANTIGA must still be there.
    campo(f, "cep_004").setAsString(QStringLiteral("AV ANTIGA"));
    campo(f, "cep_002").setAsString(QStringLiteral("80010-000"));
    f.btBuscaCepClick();
    // The street is put together from tipo_logradouro and logradouro and turned to capitals: "Rua"
    // and "XV de Novembro" give RUA XV DE NOVEMBRO.
    EXPECT_EQ(campo(f, "cep_004").AsString(), c.rua);
    EXPECT_EQ(campo(f, "cidade_desc").AsString(), c.cidade);
    EXPECT_EQ(campo(f, "uf").AsString(), c.uf);
    // 1 is the company's city, which a new customer starts with. Only the answer naming a known
    // city replaces it, with 7.
    EXPECT_EQ(campo(f, "cid_001").AsInteger(), c.codigoCidade);
  }
  const auto pedidos = servidor.pedidos();
  // One request per case: a failed or unreadable answer is not asked for again. The assertion also
  // guards the indexing that follows.
  ASSERT_EQ(pedidos.size(), 5u);
  EXPECT_EQ(pedidos[0].metodo, QByteArray("GET"));
  // The postal code 80010-000 goes out without its dash, as 80010000.
  EXPECT_EQ(pedidos[0].caminho, QByteArray("/web_cep.php?cep=80010000&formato=json"));

  // A blank postal code, or one without eight digits, sends nothing.
  TfrmDetalheCliente f(nullptr, 0);
  f.btBuscaCepClick();
  campo(f, "cep_002").setAsString(QStringLiteral("8001"));
  f.btBuscaCepClick();
  // The blank code and the four-digit 8001 were both stopped before a request, so the count is
  // still that of the cases above.
  EXPECT_EQ(servidor.pedidos().size(), 5u);
  // The default address is compared as text only; nothing is sent to it.
  EXPECT_EQ(TVUVeCEP::URLBasePadrao(), QStringLiteral("https://cep.republicavirtual.com.br"));
}

TEST_F(ClienteTest, SavingForACallerReturnsTheCodeTheRowGot) {
  // The delivery panel's way: a new customer with its search text as name and phone.
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), nullptr, {0});
  auto& cliente = dynamic_cast<TfrmDetalheCliente&>(*f);
  cliente.FormShow();
  campo(cliente, "cli_002").setAsString(QStringLiteral("PEDRO"));
  campo(cliente, "cli_012").setAsString(QStringLiteral("41999990000"));
  // Meanwhile another terminal saves a customer, taking the next code.
  auto outro = database().connect();
  // Company 1 has customers 1 and 2, so 3 was the next code when the form opened. Taking it on
  // another connection forces the save to settle on 4.
  outro->exec(QStringLiteral("insert into clientes (cli_001, emp_001, cli_002) values (3, 1, 'DO OUTRO TERMINAL')"));
  // A city name and state of no city keep the city code already set.
  campo(cliente, "cidade_desc").setAsString(QStringLiteral("CIDADE NENHUMA"));
  cliente.btSalvarClick();
  EXPECT_TRUE(cliente.Fechado());
  // The caller reads the new code from this field after the form closes. It was 0 until the save,
  // so the save must put the row's real code there.
  EXPECT_EQ(campo(cliente, "cli_001").AsInteger(), 4);
  // cli_003 was never set here, yet it holds the name. The year is compared with the machine's own
  // date and not with the fixed clock, since the stored date follows real time.
  EXPECT_EQ(texto(QStringLiteral("select cli_002 || '|' || cli_003 || '|' || cli_012 || '|' || cid_001 || '|' ||"
                                 " to_char(dat_001_1, 'yyyy') || '|' || sit_001 from clientes"
                                 " where cli_001 = 4 and emp_001 = 1")),
            QStringLiteral("PEDRO|PEDRO|41999990000|1|%1|4").arg(QDate::currentDate().year()));

  // Closing without saving gives 0.
  TfrmDetalheCliente g(nullptr, 0);
  // The field still holds the 0 the form began with, so a caller can tell that no customer was
  // saved.
  g.cxImage1Click();
  EXPECT_EQ(campo(g, "cli_001").AsInteger(), 0);

  // Saving without a name is refused; the name and state resolve the city.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Favor informar o nome"));
  TfrmDetalheCliente h(nullptr, 0);
  // The code held is the company's city, 1. The name and state set here belong to city 7 and must
  // win over it.
  campo(h, "cidade_desc").setAsString(QStringLiteral("CURITIBA"));
  campo(h, "uf").setAsString(QStringLiteral("PR"));
  EXPECT_THROW(h.btSalvarClick(), ui::AbortException);
  // After the refusal the record is still being inserted, so the user can add the name and save
  // again.
  EXPECT_EQ(h.qrDetalhe->State(), db::DataSetState::Insert);
  // The city is already 7 although nothing was saved, so resolving it does not depend on a save
  // that succeeds.
  EXPECT_EQ(campo(h, "cid_001").AsInteger(), 7);
}

TEST_F(ClienteTest, TheReturnedCodeIsTheRowsOwnWhenAnotherInsertFollowsAtOnce) {
  // A writer that takes no lock (the companion importing customers) inserts
  // right after our row, inside the same moment: a trigger stands in for it.
  // The form must keep the code its own row got, not the highest one.
  ExecutaSQLTexto(QStringLiteral(
      "create function kv_teste_outro_cliente() returns trigger language plpgsql as $$ begin "
      "if new.cli_002 = 'MARIA' then insert into clientes (cli_001, emp_001, cli_002) "
      "values (new.cli_001 + 1, new.emp_001, 'DO OUTRO PROGRAMA'); end if; return null; end $$; "
      "create trigger kv_teste_outro after insert on clientes for each row execute function kv_teste_outro_cliente()"));
  // With customers 1 and 2 this gives 3, and the trigger's row then takes 4. A form that read the
  // highest code back after saving would report 4.
  const int esperado = texto(QStringLiteral("select coalesce(max(cli_001), 0) + 1 from clientes where emp_001 = 1")).toInt();
  TfrmDetalheCliente f(nullptr, 0);
  f.FormShow();
  // The trigger acts only on this name. The row it inserts has another name, so it does not set
  // itself off again.
  campo(f, "cli_002").setAsString(QStringLiteral("MARIA"));
  f.btSalvarClick();
  EXPECT_EQ(campo(f, "cli_001").AsInteger(), esperado);
  EXPECT_EQ(texto(QStringLiteral("select cli_002 from clientes where emp_001 = 1 and cli_001 = %1").arg(esperado)),
            QStringLiteral("MARIA"));
  // Shows that the trigger really inserted its row; without it the check of the code would prove
  // nothing.
  EXPECT_EQ(texto(QStringLiteral("select cli_002 from clientes where emp_001 = 1 and cli_001 = %1").arg(esperado + 1)),
            QStringLiteral("DO OUTRO PROGRAMA"));
}

TEST_F(ClienteTest, EditingKeepsTheBalanceOfTheAccountMovements) {
  TfrmDetalheCliente f(nullptr, 1);
  f.FormShow();
  EXPECT_EQ(f.qrDetalhe->State(), db::DataSetState::Edit);
  EXPECT_TRUE(f.btPontosMais->isEnabled());
  // Two points added and one taken away must be stored as a net 1.
  f.btPontosMaisClick();
  f.btPontosMaisClick();
  f.btPontosMenosClick();
  // Another terminal posts a movement while the form is open.
  ExecutaSQLTexto(QStringLiteral("update clientes set saldo_atual = -55 where cli_001 = 1 and emp_001 = 1"));
  // The form loaded a balance of -40 and the table now holds -55. Changing another field makes the
  // save write the row without giving it a reason to touch the balance.
  campo(f, "limite_credito").setAsFloat(150);
  f.btSalvarClick();
  // The new limit and points are stored, but the balance is the other terminal's -55. Writing back
  // the loaded -40 would have lost that movement.
  EXPECT_EQ(texto(QStringLiteral("select saldo_atual || '|' || limite_credito || '|' || pontos_atuais from clientes"
                                 " where cli_001 = 1 and emp_001 = 1")),
            QStringLiteral("-55|150|1"));
}

TEST_F(ClienteTest, TheAccountDialogRefusesADebitBeyondTheLimitAndPostsACredit) {
  // movimento is D for a debit or C for a credit. The limit case passes a small d, which must be
  // treated as a debit too: 60,01 would take the balance from -40 to -100.01, one cent past the
  // limit of 100.
  struct Caso {
    const char* nome;
    const char* movimento;
    QString valor, observacao;
    QString mensagem;  // empty: the movement is written
  } casos[] = {
      {"valor zero", "D", QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("Valor inválido!")},
      {"valor vazio", "C", QString(), QStringLiteral("x"), QStringLiteral("Valor inválido!")},
      {"sem motivo", "C", QStringLiteral("10"), QStringLiteral("   "), QStringLiteral("Informe o motivo do lançamento!")},
      // Balance -40 and limit 100: a debit may take the balance to -100, not beyond.
      {"além do limite", "d", QStringLiteral("60,01"), QStringLiteral("compra"),
       QStringLiteral("O cliente não possui saldo suficente!\r\nSaldo: -R$ 40,00\r\nLimite: R$ 100,00")},
      // A credit of 1e20 (21 digits) is no amount: refused, the balance untouched.
      {"crédito de 21 dígitos", "C", QStringLiteral("100000000000000000000"), QStringLiteral("acerto"),
       QStringLiteral("'100000000000000000000' não é um valor válido: o maior valor aceito é 9.999.999.999.999,99.")},
      {"crédito que não é valor", "C", QStringLiteral("cem"), QStringLiteral("acerto"),
       QStringLiteral("'cem' não é um valor válido. Digite o valor como em 1.234,50.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    // The dialog is made directly for customer 1, without the record form, so only its own checks
    // are at work.
    TfrmDetalheClienteMovimentoConta m(nullptr, QString::fromLatin1(c.movimento), 1);
    m.edValor->setText(c.valor);
    m.edObservacao->setText(c.observacao);
    m.btConfirmaClick();
    // Tag 0 is the sign that no movement was written, and the dialog stays open for a correction.
    EXPECT_EQ(m.Tag, 0);
    EXPECT_FALSE(m.Fechado());
  }
  // Counted once after the loop, as none of the refusals may have left a movement behind.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentocontacliente")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select saldo_atual from clientes where cli_001 = 1 and emp_001 = 1")),
            QStringLiteral("-40"));
  // The routine refuses such an amount too, before it writes.
  EXPECT_THROW(LancarMovimentoContaCliente(Projeto.iEmp, 1, Projeto.iUsuario, 1e20, QStringLiteral("E"),
                                           QStringLiteral("x"), app::agora(), QVariant(), false, 0, true, false),
               txt::ValorForaDaFaixaErro);
  // The exception must come before the first write, so the table is still empty.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentocontacliente")), QStringLiteral("0"));

  // The limit exactly, then a credit (no limit test), from the record form's buttons.
  TfrmDetalheCliente f(nullptr, 1);
  // The form opens an existing customer in edit state. Cancelling leaves that state, and the debit
  // button is expected to be available afterwards.
  f.btCancelarClick();
  ASSERT_TRUE(f.btLancarDebito->isEnabled());
  QStringList tipos;
  // One handler serves both dialogs and picks the amount from FMovimento. It also records which
  // radio button was preset, to check that each button opens its own kind of movement.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& m = dynamic_cast<TfrmDetalheClienteMovimentoConta&>(d);
    tipos << m.FMovimento + (m.rbDebito->isChecked() ? QStringLiteral("/debito") : QStringLiteral("/credito"));
    // 60 is exactly what is left: -40 less 60 gives -100, which the limit of 100 still allows.
    m.edValor->setText(m.FMovimento == QLatin1String("D") ? QStringLiteral("60") : QStringLiteral("25,50"));
    m.edObservacao->setText(QStringLiteral("acerto manual"));
    m.btConfirmaClick();
    EXPECT_EQ(m.Tag, 1);
    return m.Tag;
  });
  f.btLancarDebitoClick();
  // The form shows the new balance without being reopened. The credit then gives -100 plus 25.50,
  // that is -74.5.
  EXPECT_DOUBLE_EQ(campo(f, "saldo_atual").AsFloat(), -100.0);
  f.btLancarCreditoClick();
  EXPECT_DOUBLE_EQ(campo(f, "saldo_atual").AsFloat(), -74.5);
  EXPECT_EQ(tipos, (QStringList{QStringLiteral("D/debito"), QStringLiteral("C/credito")}));
  // The dialog's D is stored as S and its C as E. Sorting by amount fixes the order of the two
  // rows, which share the same minute of the fixed clock, and the '-' shows that no sale is
  // attached.
  EXPECT_EQ(texto(QStringLiteral(
                "select string_agg(tipo_movimento || ':' || valor || ':' || lancamento_manual || ':' || id_usuario || ':'"
                " || coalesce(id_venda::text, '-') || ':' || to_char(data, 'dd/mm/yyyy hh24:mi'), ',' order by valor desc)"
                " from movimentocontacliente where id_cliente = 1 and id_empresa = 1")),
            QStringLiteral("S:60:true:1:-:10/03/2026 15:20,E:25.5:true:1:-:10/03/2026 15:20"));
  // A manual debit changes only the account; it adds no row to creceber.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from creceber")), QStringLiteral("0"));
}

TEST_F(ClienteTest, BlockAndUnblockForDelivery) {
  TfrmDetalheCliente f(nullptr, 1);
  f.FormShow();
  EXPECT_TRUE(f.btBloquear->isEnabled());
  EXPECT_FALSE(f.btDesbloquear->isEnabled());
  {
    // The braces matter: with parentheses this line would declare a function taking a function,
    // and no script would be installed. The empty text cancels the prompt, which must leave the
    // customer unblocked.
    Justificativa vazia{QString()};
    f.btBloquearClick();
    EXPECT_EQ(campo(f, "sit_001").AsInteger(), 4);
  }
  {
    Justificativa j(QStringLiteral("não paga as entregas"));
    f.btBloquearClick();
    // The prompt must name what is being blocked: its edit shows 1, the customer's code.
    EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Motivo de bloqueio de cliente|Cliente|1")});
  }
  EXPECT_EQ(campo(f, "sit_001").AsInteger(), 5);
  EXPECT_EQ(campo(f, "obs_bloqueio").AsString(), QStringLiteral("não paga as entregas"));
  EXPECT_EQ(campo(f, "situacao").AsString(), QStringLiteral("BLOQUEADO"));
  EXPECT_FALSE(f.btBloquear->isEnabled());
  EXPECT_TRUE(f.btDesbloquear->isEnabled());
  // While the customer is blocked, activation is disabled as well, so the way back from 5 goes
  // through the unblock button and its question.
  EXPECT_FALSE(f.btAtivar->isEnabled());

  ScriptedDialogs d;
  // The first answer is No and must leave the block in place. The second question, answered with
  // Yes, also checks the window title.
  d.expectQuestion(QStringLiteral("Confirma o desbloqueio do cliente?")).answer(ui::No);
  f.btDesbloquearClick();
  EXPECT_EQ(campo(f, "sit_001").AsInteger(), 5);
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Confirma o desbloqueio do cliente?")).answer(ui::Yes);
  f.btDesbloquearClick();
  EXPECT_EQ(campo(f, "sit_001").AsInteger(), 4);
  // Unblocking removes the stored reason together with the state.
  EXPECT_TRUE(campo(f, "obs_bloqueio").IsNull());
  // Deactivate and activate again.
  f.btAtivarClick();
  // The button's text names the next action, not the current state, so it changes after each
  // click. Neither click asks a question.
  EXPECT_EQ(f.btAtivar->text(), QStringLiteral("Ativar Cliente"));
  f.btAtivarClick();
  EXPECT_EQ(campo(f, "sit_001").AsInteger(), 4);
}

TEST_F(ClienteTest, ExcluirInactivatesTheCustomer) {
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  TfrmDetalheCliente f(nullptr, 2);
  // Leaves the edit state in which the form opened, before the record is excluded.
  f.btCancelarClick();
  f.btExcluirClick();
  // The dataset is closed although the row still exists with situation 3. With no record loaded,
  // Novo is available and Editar is not.
  EXPECT_FALSE(f.qrDetalhe->Active());
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from clientes where cli_001 = 2 and emp_001 = 1")), QStringLiteral("3"));
  EXPECT_TRUE(f.btNovo->isEnabled());
  EXPECT_FALSE(f.btEditar->isEnabled());
}

TEST_F(ClienteTest, TheListShowsTheCompanysCustomersAndOpensTheRecordForm) {
  ExecutaSQLTexto(QStringLiteral("update clientes set sit_001 = 3 where cli_001 = 2"));
  TfrmConsCliente lista(nullptr);
  lista.FormShow();
  EXPECT_EQ(lista.windowTitle(), QStringLiteral("Clientes"));
  EXPECT_EQ(lista.cbCampoFiltro->currentText(), QStringLiteral("Nome"));
  QStringList linhas;
  for (lista.qrConsulta->First(); !lista.qrConsulta->Eof(); lista.qrConsulta->Next())
    linhas << lista.qrConsulta->FieldByName(QStringLiteral("cli_002")).AsString() + QLatin1Char('|') +
                  lista.qrConsulta->FieldByName(QStringLiteral("situacao")).AsString();
  // Sorted so that the comparison does not depend on the order in which the list returns its rows.
  linhas.sort();
  // Also the inactive one; not the other company's.
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("JOAO|INATIVO"), QStringLiteral("MARIA|ATIVO")}));
  // Every listed column may be searched, the situation's text too.
  lista.cbCampoFiltro->setCurrentIndex(lista.cbCampoFiltro->findText(QStringLiteral("Status")));
  // The search ignores case and accepts part of the text. "inat" is found in INATIVO but not in
  // ATIVO, so only JOAO is left.
  lista.edBusca->setText(QStringLiteral("inat"));
  ASSERT_EQ(lista.qrConsulta->RecordCount(), 1);
  EXPECT_EQ(lista.qrConsulta->FieldByName(QStringLiteral("cli_002")).AsString(), QStringLiteral("JOAO"));
  lista.cbCampoFiltro->setCurrentIndex(lista.cbCampoFiltro->findText(QStringLiteral("Nome")));
  // Leaves MARIA as the single row, and so as the current one that Abrir uses below.
  lista.edBusca->setText(QStringLiteral("mar"));
  ASSERT_EQ(lista.qrConsulta->RecordCount(), 1);

  QVector<int> abertos;
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& f = dynamic_cast<TfrmDetalheCliente&>(d);
    abertos << f.qrDetalhe->FieldByName(QStringLiteral("cli_001")).AsInteger();
    return 0;
  });
  lista.btAbrirRegistroClick();
  lista.btNovoClick();
  // Abrir opens the form with the code of the current row, 1, and Novo opens it with the 0 of an
  // unsaved customer.
  EXPECT_EQ(abertos, (QVector<int>{1, 0}));
  // Forms are created from these names as text, so a missing registration would show only when the
  // form is asked for. The user forms are checked here for registration alone.
  for (const char* nome : {"TfrmConsCliente", "TfrmDetalheCliente", "TfrmConsultaUsuarios", "TfrmDetalheUsuario",
                           "TfrmConsultaUsuariosTerceiros", "TfrmDetalheUsuariosTerceiros"})
    EXPECT_TRUE(FormularioRegistrado(QString::fromLatin1(nome))) << nome;
}

}  // namespace
