// The chart of accounts and the bank accounts: codes under each kind of
// parent, the hierarchy written with the insert, two terminals under one
// parent, the list, the parents and the uses of the session company only,
// deletes, and the bank account codes.
#include <gtest/gtest.h>

#include "../linhas_apoio.h"

#include "finance/RegistroFormularios.h"
#include "finance/forms/PlanoContas.h"
#include "platform/db/Connection.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Exercises the account and bank account forms against a test database, with company 1 as the
// session company. Accounts are found by description through idConta, since their ids come from
// the database, and results are read back with SQL as text, with fields joined by | and rows by
// commas. A new account takes its code from its parent: the parent's ultimo_cod goes up by one and
// becomes the last part of the code, so many tests check both rows. The bank account tests further
// down reuse this setup.
class PlanoContasTest : public kvtest::DbTest {
 protected:
  // The base setup comes first because the rest relies on its database. Qt needs an application
  // object before any widget is built, and the session company is global state, so it is set again
  // for every test.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosFinanceiro();
    Projeto.iEmp = 1;
  }
  static QString linhas(const QString& sql) { return recebertest::Linhas(sql); }
  // Gives 0 when no account has the description, which the delete tests use as proof that the row
  // is gone. If several share it, the lowest id wins.
  static int idConta(const QString& descricao) {
    int id = 0;
    BuscarInteiro(id, QStringLiteral("select id_conta from conta where descricao = :d order by id_conta limit 1"),
                  QVariantList{descricao});
    return id;
  }
  // Deletes the account, answering yes to the question.
  static void excluirConfirmando(const QString& descricao) {
    // Scripts a single question, so it suits accounts that are not in use; one in use brings a
    // second question, about inactivating it.
    TfrmDetalheConta f(nullptr, idConta(descricao));
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("exclusão")).answer(ui::Yes);
    f.btExcluirClick();
  }
  // "Novo" on the list with the cursor on the parent; the record form gets the
  // description and is saved.
  static void novaSubConta(const QString& pai, const QString& descricao) {
    // Goes through the list and not straight to the record form, so that parent, level and type
    // are worked out from the row under the cursor, as they are for a user.
    TfrmConsConta lista(nullptr);
    lista.FormShow();
    ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("id_conta"), idConta(pai)));
    // Has to be in place before btNovoClick, which opens the record form modally and returns once
    // this handler has filled and saved it.
    auto modal = kvtest::ModalScript::of<TfrmDetalheConta>([&](TfrmDetalheConta& f) {
      f.qrCadastro->FieldByName(QStringLiteral("descricao")).setAsString(descricao);
      f.btSalvarClick();
      return 1;
    });
    lista.btNovoClick();
  }
  // sub_conta holds the id of the parent. The left join keeps an account without a parent in the
  // result, and the description itself is left out, so the text can be compared across a rename.
  static QString hierarquia(const QString& descricao) {
    return linhas(QStringLiteral("select c.codigo_montado, c.nivel, c.tipo, p.descricao, c.ultimo_cod, c.id_empresa "
                                 "from conta c left join conta p on p.id_conta = c.sub_conta where c.descricao = '") +
                  descricao + QStringLiteral("'"));
  }
};

// The new code is the parent's code plus the counter raised by one. A parent code that ends in a
// dot gets no second one ("2." with 1 gives 2.2), and 9 is followed by 10 as a number.
TEST_F(PlanoContasTest, CodeOfASubAccount) {
  struct Caso {
    const char* pai;
    int ultimo;
    const char* codigo;
  } casos[] = {{"2.1", 3, "2.1.4"}, {"2.", 1, "2.2"}, {"1.1.1", 0, "1.1.1.1"}, {"2.1.1.1", 9, "2.1.1.1.10"}};
  for (const Caso& c : casos)
    EXPECT_EQ(TfrmDetalheConta::CodigoSubConta(QString::fromUtf8(c.pai), c.ultimo), QString::fromUtf8(c.codigo));
}

// Levels are stored from zero: an account directly under DESPESAS has 1, while the form shows a
// stored 3 as Nível 4. Type is 0 for expenses and 1 for revenue.
TEST_F(PlanoContasTest, NewAccountsUnderEachLevel) {
  struct Caso {
    const char* pai;
    const char* nova;
    const char* esperado;  // code|level|type|parent|own counter|company
    const char* contadorPai;
  } casos[] = {
      {"DESPESAS", "DESPESAS FINANCEIRAS", "2.2|1|0|DESPESAS|0|1", "2"},
      {"DESPESAS OPERACIONAIS", "DESPESAS COM PESSOAL", "2.1.4|2|0|DESPESAS OPERACIONAIS|0|1", "4"},
      {"RECEITAS OPERACIONAIS", "RECEITAS DE EVENTOS", "1.1.6|2|1|RECEITAS OPERACIONAIS|0|1", "6"},
      {"DESPESAS ADMINISTRATIVAS", "ALUGUEL", "2.1.1.4|3|0|DESPESAS ADMINISTRATIVAS|0|1", "4"},
      // under a fourth-level account the new one stays at the fourth level
      {"HONORARIOS", "HONORARIOS CONTABEIS", "2.1.1.1.1|3|0|HONORARIOS|0|1", "1"},
  };
  // The cases share one database, but each has a different parent, so no case moves the counter
  // another one expects.
  for (const Caso& c : casos) {
    novaSubConta(QString::fromUtf8(c.pai), QString::fromUtf8(c.nova));
    EXPECT_EQ(hierarquia(QString::fromUtf8(c.nova)), QString::fromUtf8(c.esperado)) << c.nova;
    // The parent's counter must match the last part of the code just given: 2.1.4 leaves 4 on
    // DESPESAS OPERACIONAIS.
    EXPECT_EQ(linhas(QStringLiteral("select ultimo_cod from conta where descricao = '") + QString::fromUtf8(c.pai) +
                     QStringLiteral("'")),
              QString::fromUtf8(c.contadorPai))
        << c.pai;
  }
}

TEST_F(PlanoContasTest, TheNewFormShowsTheParentAndALevelBelowIt) {
  TfrmDetalheConta f(nullptr, 0);
  // HONORARIOS is itself at the fourth level. The form still reads Nível 4 for its new child, in
  // line with the insert, which stores 3 for HONORARIOS CONTABEIS.
  f.Nivel = 4;
  f.ContaPai = idConta(QStringLiteral("HONORARIOS"));
  f.Tipo = 0;
  // These fields are what the list would hand over. They must be set before FormShow, which shows
  // them in the combos.
  f.NovaConta = true;
  f.FormShow();
  EXPECT_EQ(f.cbNivel->currentText(), QStringLiteral("Nível 4"));
  EXPECT_EQ(f.cbContaPai->currentText(), QStringLiteral("HONORARIOS"));
  EXPECT_EQ(f.cbTipo->currentText(), QStringLiteral("DESPESA"));
  // The level follows from the parent, so the user cannot change it.
  EXPECT_FALSE(f.cbNivel->isEnabled());
  // The id is still null while the form is open; a new account does not have one before it is
  // saved.
  EXPECT_TRUE(f.qrCadastro->FieldByName(QStringLiteral("id_conta")).IsNull());
}

TEST_F(PlanoContasTest, AnEditLeavesTheHierarchyAlone) {
  // Code, level, type, parent, counter and company as they are before the edit, to be compared
  // after the rename.
  const QString antes = hierarquia(QStringLiteral("SALARIOS"));
  TfrmDetalheConta f(nullptr, idConta(QStringLiteral("SALARIOS")));
  f.FormShow();
  EXPECT_EQ(f.cbNivel->currentText(), QStringLiteral("Nível 4"));
  EXPECT_EQ(f.cbContaPai->currentText(), QStringLiteral("DESPESAS ADMINISTRATIVAS"));
  f.btEditarClick();
  f.qrCadastro->FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("SALARIOS E ENCARGOS"));
  f.btSalvarClick();
  EXPECT_EQ(hierarquia(QStringLiteral("SALARIOS E ENCARGOS")), antes);
  // Saving an edit must not number the account again; that would move the parent's counter from 3
  // to 4.
  EXPECT_EQ(linhas(QStringLiteral("select ultimo_cod from conta where descricao = 'DESPESAS ADMINISTRATIVAS'")),
            QStringLiteral("3"));
}

TEST_F(PlanoContasTest, AnEmptyDescriptionIsRefused) {
  TfrmDetalheConta f(nullptr, 0);
  f.NovaConta = true;
  f.ContaPai = idConta(QStringLiteral("DESPESAS"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Descrição não foi preenchido!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  // The counter is still 1: a refused save must not use up a code under the parent.
  EXPECT_EQ(linhas(QStringLiteral("select ultimo_cod from conta where descricao = 'DESPESAS'")), QStringLiteral("1"));
}

// Both terminals start from a counter of 3. The first holds the parent row until it commits, so
// the second has to wait and then reads 4; without that lock both would take 2.1.4.
TEST_F(PlanoContasTest, TwoTerminalsUnderOneParentTakeTwoCodes) {
  const int pai = idConta(QStringLiteral("DESPESAS OPERACIONAIS"));
  // Inserted without code or parent, so that GravarHierarquia can be run by itself for each
  // account, on the connection the test chooses.
  ExecutaSQLTexto(QStringLiteral("insert into conta (descricao, id_empresa, id_situacao) values ('A', 1, 4), ('B', 1, 4)"));
  auto outra = database().connect();
  // A third connection, because the other two are busy: one holds the open transaction and the
  // other is waiting for it.
  auto observador = database().connect();
  outra->StartTransaction();
  EXPECT_EQ(TfrmDetalheConta::GravarHierarquia(*outra, idConta(QStringLiteral("A")), pai), QStringLiteral("2.1.4"));
  QString codigoB;
  // The second numbering runs on the test's own connection while the first transaction is open;
  // the last function commits that transaction and lets it go on.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(), [&] { codigoB = TfrmDetalheConta::GravarHierarquia(conn(), idConta(QStringLiteral("B")), pai); },
      [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(codigoB, QStringLiteral("2.1.5"));
  // 3 + 2 = 5: neither of the two increments is lost.
  EXPECT_EQ(linhas(QStringLiteral("select ultimo_cod from conta where id_conta = ") + QString::number(pai)),
            QStringLiteral("5"));
}

TEST_F(PlanoContasTest, TheListHoldsTheSessionCompanysAccountsAndSearchesTheDescription) {
  // Holds the word searched for below, so it would show up both in the count and in the search if
  // the company were ignored.
  ExecutaSQLTexto(QStringLiteral("insert into conta (descricao, id_empresa, id_situacao) values ('ENERGIA LOJA 2', 2, 4)"));
  TfrmConsConta lista(nullptr);
  lista.FormShow();
  int total = 0;
  // Counted in the database instead of written as a number, so adding accounts to the seed data
  // does not break the test.
  BuscarInteiro(total, QStringLiteral("select count(*) from conta where id_empresa = 1"));
  EXPECT_EQ(lista.qrConsulta->RecordCount(), total);
  QStringList colunas;
  for (int i = 0; i < lista.qrConsulta->FieldCount(); ++i)
    if (lista.qrConsulta->Fields(i).Visible) colunas << lista.qrConsulta->Fields(i).displayLabel();
  EXPECT_EQ(colunas.join(QLatin1Char('|')), QStringLiteral("Código|Conta|Nível|Conta Pai|Id"));
  // Changing the text runs the search by itself; no button is clicked.
  lista.edBusca->setText(QStringLiteral("ENERGIA"));
  QStringList achadas;
  for (lista.qrConsulta->First(); !lista.qrConsulta->Eof(); lista.qrConsulta->Next())
    achadas << lista.qrConsulta->FieldByName(QStringLiteral("conta")).AsString();
  // Sorted so that the check does not depend on the order of the list.
  achadas.sort();
  EXPECT_EQ(achadas.join(QLatin1Char('|')), QStringLiteral("ENERGIA ELETRICA"));
}

TEST_F(PlanoContasTest, AnotherCompanysAccountIsNoParentAndNoUse) {
  // FILHA and LIVRE DAQUI have neither a code nor a parent yet, so one can be offered a parent and
  // the other deleted freely.
  ExecutaSQLTexto(QStringLiteral(
      "insert into conta (descricao, id_empresa, id_situacao, codigo_montado, ultimo_cod) values "
      "  ('OUTRA EMPRESA', 2, 4, '9', 0), ('FILHA', 1, 4, null, null), ('LIVRE DAQUI', 1, 4, null, null);"));
  const int outra = idConta(QStringLiteral("OUTRA EMPRESA"));
  // The parent list of the record form: this company's accounts only.
  {
    TfrmDetalheConta f(nullptr, idConta(QStringLiteral("FILHA")));
    f.FormShow();
    // findData gives -1 for a value that is not in the combo. The next check finds an account of
    // this company, which shows that the list was filled at all.
    EXPECT_EQ(f.cbContaPai->findData(outra), -1);
    EXPECT_NE(f.cbContaPai->findData(idConta(QStringLiteral("LIVRE DAQUI"))), -1);
  }
  // Another company's account is not a parent to lock and number under.
  EXPECT_THROW(TfrmDetalheConta::GravarHierarquia(conn(), idConta(QStringLiteral("FILHA")), outra), std::runtime_error);
  // The failed call must not have touched the other company's counter.
  EXPECT_EQ(linhas(QStringLiteral("select ultimo_cod from conta where descricao = 'OUTRA EMPRESA'")), QStringLiteral("0"));
  // Another company's payable on an account of the same id does not keep it in use.
  ExecutaSQLTexto(QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, id_conta, valor, id_situacao) "
                                 "select 2, 1, id_conta, 10, 4 from conta where descricao = 'LIVRE DAQUI'"));
  // Expects the plain deletion question and no offer to inactivate, so this also shows that
  // company 2's payable was not taken as a use.
  excluirConfirmando(QStringLiteral("LIVRE DAQUI"));
  EXPECT_EQ(idConta(QStringLiteral("LIVRE DAQUI")), 0);
}

TEST_F(PlanoContasTest, DeleteOrInactivate) {
  ExecutaSQLTexto(QStringLiteral("insert into conta (descricao, id_empresa, id_situacao) values ('LIVRE', 1, 4), "
                                 "('USADA', 1, 4)"));
  // A payable of the session company is what puts USADA in use; LIVRE has none and can be removed.
  ExecutaSQLTexto(QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, id_conta, valor, id_situacao) "
                                 "select 1, 1, id_conta, 10, 4 from conta where descricao = 'USADA'"));
  excluirConfirmando(QStringLiteral("LIVRE"));
  EXPECT_EQ(idConta(QStringLiteral("LIVRE")), 0);
  {
    // Not done through excluirConfirmando, because a used account asks twice: first about the
    // deletion, then whether to inactivate it instead.
    TfrmDetalheConta f(nullptr, idConta(QStringLiteral("USADA")));
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("exclusão")).answer(ui::Yes);
    d.expectQuestion().containing(QStringLiteral("inativar")).answer(ui::Yes);
    f.btExcluirClick();
  }
  // 3 is the inactive situation. The row stays, so the payable still has its account.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from conta where descricao = 'USADA'")), QStringLiteral("3"));
}

// ----- bank accounts

class ContaCorrenteTest : public PlanoContasTest {
 protected:
  // Leaves out the code and the balance, which the form sets itself for a new record.
  static void preencher(TfrmDetalheContaCorrente& f) {
    f.qrCadastro->FieldByName(QStringLiteral("agencia")).setAsString(QStringLiteral("0001"));
    f.qrCadastro->FieldByName(QStringLiteral("conta")).setAsString(QStringLiteral("12345-6"));
    f.qrCadastro->FieldByName(QStringLiteral("banco")).setAsString(QStringLiteral("BANCO DO BRASIL"));
  }
};

TEST_F(ContaCorrenteTest, ANewAccountTakesTheNextCodeAndAZeroBalance) {
  // Codes run per company: with 7 in use by company 2, the first code of company 1 is still 1 and
  // not 8.
  ExecutaSQLTexto(QStringLiteral("delete from contacorrente; insert into contacorrente "
                                 "(id_contacorrente, id_empresa, agencia, conta, banco, saldo, id_situacao) "
                                 "values (7, 2, 'X', 'Y', 'OUTRA EMPRESA', 0, 4)"));
  // An id of 0 opens a new record. The code is already filled in at this point, but it is
  // provisional.
  TfrmDetalheContaCorrente f(nullptr, 0);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("id_contacorrente")).AsInteger(), 1);
  EXPECT_DOUBLE_EQ(f.qrCadastro->FieldByName(QStringLiteral("saldo")).AsFloat(), 0.0);
  preencher(f);
  // Another terminal saved code 1 meanwhile: this one takes 2.
  ExecutaSQLTexto(QStringLiteral("insert into contacorrente (id_contacorrente, id_empresa, agencia, conta, banco, "
                                 "saldo, id_situacao) values (1, 1, 'A', 'B', 'C', 0, 4)"));
  f.btSalvarClick();
  // Saving has to look for the next code again. Keeping the 1 shown on opening would clash with
  // the row inserted meanwhile, so the form's record ends up as 2 with a balance of 0.
  EXPECT_EQ(linhas(QStringLiteral("select id_contacorrente, agencia, conta, banco, saldo, id_situacao from contacorrente "
                                  "where id_empresa = 1 order by id_contacorrente")),
            QStringLiteral("1|A|B|C|0|4,2|0001|12345-6|BANCO DO BRASIL|0|4"));
}

TEST_F(ContaCorrenteTest, AnEditedBalanceIsSavedAsTyped) {
  ExecutaSQLTexto(QStringLiteral("delete from contacorrente; insert into contacorrente (id_contacorrente, id_empresa, "
                                 "agencia, conta, banco, saldo, id_situacao) values (3, 1, 'A', 'B', 'C', 0, 4)"));
  TfrmDetalheContaCorrente f(nullptr, 3);
  f.btEditarClick();
  // Has cents, so a balance that is rounded or loses its decimal separator on the way to the
  // database shows up in the comparison.
  f.qrCadastro->FieldByName(QStringLiteral("saldo")).setAsFloat(1234.56);
  f.btSalvarClick();
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 3")), QStringLiteral("1234.56"));
  TfrmConsContaCorrente lista(nullptr);
  lista.FormShow();
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 1);
}

// Every required field is empty, yet one message is expected: the check stops at the first missing
// one, Agência, and the save is aborted.
TEST_F(ContaCorrenteTest, RequiredFields) {
  TfrmDetalheContaCorrente f(nullptr, 0);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Agência não foi preenchido!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
}

}  // namespace
