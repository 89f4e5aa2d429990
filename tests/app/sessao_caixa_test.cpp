/*
 * Follows a cash session as it is found, chosen, opened and closed, in shared mode and in per-user
 * mode, where config.ini remembers a session under the user's name. The tests insert rows in
 * caixa, call the session functions and read what these left in Projeto, the database and
 * config.ini. The mode is a column of empresas and has to be set before a session is loaded. Menu
 * hooks and AcoesMenuSessao callbacks are replaced by lambdas that count or record calls, which
 * also shows their order. Both are global and are put back between tests.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "admin/sessao_apoio.h"
#include "admin/Usuarios.h"
#include "app/Instalacao.h"
#include "app/Sessao.h"
#include "finance/forms/TfrmSelecionaCaixa.h"
#include "platform/ini/IniFile.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"
#include "TestDatabase.h"

namespace {

class SessaoCaixa : public kvtest::DbTest {
 protected:
  void TearDown() override {
    // The hooks set by the tests capture local variables by reference. Left in place, they would
    // point to variables that no longer exist when a later test triggers them.
    frmmenu().restaurarGanchos();
    setAcoesMenuSessao({});
    DbTest::TearDown();
  }

  void SetUp() override {
    DbTest::SetUp();
    sessaotest::garantirQApplication();
    // Emptied before InstalarKestrova, so that whatever the installation sets is still there when
    // the test runs.
    setAcoesMenuSessao({});
    InstalarKestrova(nullptr);  // the cash selection as the program installs it
    frmmenu().restaurarGanchos();
    // The tables that point to a sale, mesa and vendaitem, are emptied before venda itself.
    conn().execScript(QStringLiteral(
        "delete from usuarios where usu_001 >= 10; delete from caixa; delete from mesa; delete from vendaitem; delete from venda;"));
    // The two users differ in b_estornar_fechamento, so Projeto.bEstornaFechamento reveals whose
    // row was read along with the session.
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("ANA"), QStringLiteral("x"), {QStringLiteral("b_estornar_fechamento = true")});
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("BETO"), QStringLiteral("x"), {QStringLiteral("b_estornar_fechamento = false")});
    Projeto.iUsuario = 10;
    Projeto.sUsuario = QStringLiteral("ANA");
  }

  // Changes company 1 only. True means one session shared by the users, for which CaixaIndividual
  // returns false.
  void modoColetivo(bool coletivo) {
    conn().exec(QStringLiteral("update empresas set b_pdv_coletivo = $1 where emp_001 = 1"), {QVariant(coletivo)});
  }

  // Inserts a session for company 1; the default situacao 4 is an open one and the tests pass 1
  // for a closed one. The opening date and hour are separate columns, so two sessions can share a
  // date and differ only in the hour.
  void caixa(int id, int usuario, const char* data, const char* hora, int situacao = 4) {
    conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, "
                               "id_situacao, terminal) values ($1, 1, $2::timestamp, $3::time, 0, $4, $5, 'OUTRO')"),
                {QVariant(id), QVariant(QString::fromLatin1(data)), QVariant(QString::fromLatin1(hora)), QVariant(usuario),
                 QVariant(situacao)});
  }

  int contar(const QString& sql) {
    auto r = conn().exec(sql);
    return r->value(0, 0).toInt();
  }

  // Builds a new object on each call, so a test does not hold on to one while the code under test
  // changes the same file.
  ini::IniFile config() { return ini::IniFile(ArquivoConfig()); }

  ScriptedDialogs dialogos;
};

TEST_F(SessaoCaixa, SharedModeTakesTheNewestOpenSessionWithItsOpener) {
  modoColetivo(true);
  caixa(1, 11, "2024-05-01 10:00", "10:00");
  caixa(2, 11, "2024-05-02 00:00", "08:00");
  caixa(3, 10, "2024-05-02 00:00", "09:00");   // same date as 2, later time
  caixa(4, 10, "2024-05-03 00:00", "07:00", 1);  // newer but closed
  EXPECT_FALSE(CaixaIndividual());

  // Session 4 is the newest but closed. Sessions 2 and 3 share the date 2024-05-02, so the hour
  // decides: 09:00 beats 08:00 and 3 is taken.
  CarregarCaixaAberto();
  EXPECT_EQ(Projeto.iIDCaixa, 3);
  EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("ANA"));
  EXPECT_TRUE(Projeto.bEstornaFechamento);
  EXPECT_EQ(Projeto.dCaixaDataAbertura, QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
  EXPECT_EQ(Projeto.dCaixaHoraAbertura.time(), QTime(9, 0));

  // The opener's row is gone: the inner join no longer finds that session.
  conn().exec(QStringLiteral("delete from usuarios where usu_001 = 10"));
  CarregarCaixaAberto();
  EXPECT_EQ(Projeto.iIDCaixa, 2);
  EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("BETO"));
  EXPECT_FALSE(Projeto.bEstornaFechamento);

  // With nothing open, the id becomes 0 and the opener's name is emptied, but the hour is not
  // rewritten: 08:00 belongs to session 2, loaded just before.
  conn().exec(QStringLiteral("update caixa set id_situacao = 1"));
  CarregarCaixaAberto();
  EXPECT_EQ(Projeto.iIDCaixa, 0);
  EXPECT_TRUE(Projeto.sUsuarioCaixa.isEmpty());
  EXPECT_EQ(Projeto.dCaixaHoraAbertura.time(), QTime(8, 0));  // kept from before
}

TEST_F(SessaoCaixa, PerUserModeLoadsTheSessionRememberedForTheUser) {
  modoColetivo(false);
  caixa(1, 11, "2024-05-01 10:00", "10:00");
  caixa(2, 10, "2024-05-02 09:00", "09:00", 1);
  EXPECT_TRUE(CaixaIndividual());
  // The remembered id is only a hint that is checked against caixa. A closed session removes the
  // user's section from config.ini, while an id without a row gives 0 and leaves the key where it
  // was.
  struct Caso {
    const char* chave;  // config.ini [ANA] CAIXA; nullptr: no key
    int esperado;
    bool secaoFica;
    bool chaveFica;
  } casos[] = {
      {nullptr, 0, false, false},
      {"1", 1, true, true},    // a session opened by another user may be chosen
      {"2", 0, false, false},  // closed: the whole section goes
      {"9", 0, true, true},    // no longer exists: the key stays
  };
  for (const Caso& c : casos) {
    config().EraseSection(QStringLiteral("ANA"));
    // BETO's section is the control: whatever happens to ANA's, it must survive.
    config().WriteString(QStringLiteral("BETO"), QStringLiteral("CAIXA"), QStringLiteral("1"));
    if (c.chave) {
      config().WriteString(QStringLiteral("ANA"), QStringLiteral("CAIXA"), QString::fromLatin1(c.chave));
      // A second key tells removing the section apart from removing just CAIXA: if only CAIXA
      // went, OUTRA would keep the section alive.
      config().WriteString(QStringLiteral("ANA"), QStringLiteral("OUTRA"), QStringLiteral("x"));
    }
    // Leftovers of an earlier session, so that the checks below see what the load really
    // overwrites.
    Projeto.iIDCaixa = 55;
    Projeto.sUsuarioCaixa = QStringLiteral("ANTES");
    Projeto.dCaixaDataAbertura = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    CarregarCaixaAberto();
    const char* nome = c.chave ? c.chave : "none";
    EXPECT_EQ(Projeto.iIDCaixa, c.esperado) << nome;
    EXPECT_EQ(config().SectionExists(QStringLiteral("ANA")), c.secaoFica) << nome;
    EXPECT_EQ(config().ValueExists(QStringLiteral("ANA"), QStringLiteral("CAIXA")), c.chaveFica) << nome;
    EXPECT_TRUE(config().ValueExists(QStringLiteral("BETO"), QStringLiteral("CAIXA"))) << nome;
    if (c.esperado == 1) {
      EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("BETO"));
      EXPECT_EQ(Projeto.dCaixaDataAbertura, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    } else if (c.chave) {
      EXPECT_TRUE(Projeto.sUsuarioCaixa.isEmpty()) << nome;
    }
    // A closed session also resets the opening date to an invalid QDateTime, so the 2020 date set
    // above must be gone.
    if (c.chave && QByteArray(c.chave) == "2") {
      EXPECT_FALSE(Projeto.dCaixaDataAbertura.isValid());
    }
  }
}

TEST_F(SessaoCaixa, SelectedSessionClosedMeanwhileIsDroppedAndTheChoiceOffered) {
  modoColetivo(false);
  caixa(1, 11, "2024-05-01 10:00", "10:00");
  caixa(2, 10, "2024-05-02 09:00", "09:00", 1);
  int selecoes = 0, status = 0;
  frmmenu().ganchos().AtualizarBarraStatus = [&] { ++status; };
  // Plays the user in the selection window: checks what is offered, clicks the one button and
  // answers the confirmation. It runs only if the window is opened, so selecoes counts the
  // openings.
  auto modal = kvtest::ModalScript::of<TfrmSelecionaCaixa>([&](TfrmSelecionaCaixa& f) {
    ++selecoes;
    EXPECT_EQ(Projeto.iIDCaixa, 0);  // already dropped when the choice opens
    // Session 2 is closed, so session 1 is the one choice left, although another user opened it.
    EXPECT_EQ(f.BotoesCaixa.size(), 1);
    // EXPECT does not stop the lambda, and ASSERT cannot be used in a function that returns a
    // value, so this return guards the index below.
    if (f.BotoesCaixa.size() != 1) return 0;
    dialogos.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Confirma seleção deste caixa?")).answer(ui::Yes);
    f.btonclick(f.BotoesCaixa[0]);
    return f.result();
  });

  Projeto.iIDCaixa = 1;  // still open: nothing happens
  config().WriteInteger(QStringLiteral("ANA"), QStringLiteral("CAIXA"), 1);
  VerificaCaixaSelecionadoAberto();
  EXPECT_EQ(selecoes, 0);
  EXPECT_EQ(Projeto.iIDCaixa, 1);

  // From here the remembered session is the closed one. It is dropped with a warning, the window
  // offers session 1, the choice is written to config.ini and then loaded, which is why both
  // Projeto and the file end at 1.
  Projeto.iIDCaixa = 2;
  config().WriteInteger(QStringLiteral("ANA"), QStringLiteral("CAIXA"), 2);
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Este caixa encontra-se FECHADO, por favor selecione um novo caixa"));
  VerificaCaixaSelecionadoAberto();
  modal.reset();
  EXPECT_EQ(selecoes, 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Projeto.iIDCaixa, 1);  // the session chosen, loaded again from config.ini
  EXPECT_EQ(config().ReadInteger(QStringLiteral("ANA"), QStringLiteral("CAIXA"), 0), 1);
}

TEST_F(SessaoCaixa, SwitchingInSharedModeOnlyTellsSo) {
  modoColetivo(true);
  caixa(1, 11, "2024-05-01 10:00", "10:00");
  int selecoes = 0;
  // Accepts any QDialog, so whatever window might open would be counted.
  kvtest::ModalScript modal([&](QDialog&) {
    ++selecoes;
    return 0;
  });
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Opção liberada somente para uso de PDV individual."));
  BtnSelecionarCaixaClick();
  EXPECT_EQ(selecoes, 0);
  EXPECT_EQ(Projeto.iIDCaixa, 1);
  EXPECT_FALSE(config().SectionExists(QStringLiteral("ANA")));
}

TEST_F(SessaoCaixa, AutomaticOpeningPerUserRecordsTheNewSessionAndReusesIt) {
  modoColetivo(false);
  caixa(3, 11, "2024-05-01 10:00", "10:00");  // BETO's: not this user's session
  // 0 means no session is loaded, which is what makes VerificaCaixaAberto look for one or open it.
  Projeto.iIDCaixa = 0;
  VerificaCaixaAberto();
  // The new id follows the highest one present: BETO's session is 3, so ANA gets 4.
  EXPECT_EQ(Projeto.iIDCaixa, 4);
  EXPECT_EQ(config().ReadInteger(QStringLiteral("ANA"), QStringLiteral("CAIXA"), 0), 4);
  EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("ANA"));
  // The last column compares the opening time with the database clock and allows a minute, since
  // some time passes between the insert and this query: 2 seconds apart gives true.
  auto r = conn().exec(QStringLiteral(
      "select valor_inicial, id_usuario, id_situacao, periodo_abertura, terminal, turno, "
      "abs(extract(epoch from (data_abertura - localtimestamp))) < 60 from caixa where id_caixa = 4 and id_empresa = 1"));
  ASSERT_EQ(r->rows(), 1);
  EXPECT_EQ(r->value(0, 0).toDouble(), 0.0);
  EXPECT_EQ(r->value(0, 1).toInt(), 10);
  EXPECT_EQ(r->value(0, 2).toInt(), 4);
  EXPECT_EQ(r->value(0, 3).toInt(), 0);
  EXPECT_EQ(r->value(0, 4).toString(), NomeComputador());
  EXPECT_EQ(r->value(0, 5).toInt(), 1);
  EXPECT_TRUE(r->value(0, 6).toBool());

  // The next sale screen: the cash session is loaded again and reused.
  CarregarCaixaAberto();
  VerificaCaixaAberto();
  EXPECT_EQ(Projeto.iIDCaixa, 4);
  // BETO's session 3 and the new 4. A second automatic opening would make it 3.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from caixa")), 2);
}

TEST_F(SessaoCaixa, AutomaticOpeningInSharedModeIgnoresASessionWithoutItsUser) {
  modoColetivo(true);
  caixa(1, 50, "2024-05-01 10:00", "10:00");  // user 50 does not exist
  CarregarCaixaAberto();
  ASSERT_EQ(Projeto.iIDCaixa, 0);
  VerificaCaixaAberto();
  EXPECT_EQ(Projeto.iIDCaixa, 2);
  // Session 1 is still open in the table although the load did not find it, so together with the
  // new session 2 there are two.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from caixa where id_situacao = 4")), 2);
  EXPECT_FALSE(config().SectionExists(QStringLiteral("ANA")));  // shared mode remembers nothing
}

// Terminal X is inserting a cash session (under the lock every new-code insert
// of caixa takes) when terminal Y opens one automatically: Y waits for X and then
// neither clashes on the id nor, in shared mode, opens a second session.
TEST_F(SessaoCaixa, TwoTerminalsOpeningAtOnceGetOneSessionEach) {
  // In shared mode Y finds session 1 once X has committed and returns it, so one row remains. In
  // individual mode session 1 belongs to user 11, so Y opens number 2 for user 10.
  struct Caso {
    bool individual;
    int idY;
    int sessoes;
  } casos[] = {{false, 1, 1}, {true, 2, 2}};
  for (const Caso& c : casos) {
    conn().exec(QStringLiteral("delete from caixa"));
    // Two connections of their own are needed: an advisory lock does not block the connection that
    // holds it, and uncommitted rows are hidden only from others.
    auto x = database().connect();
    auto y = database().connect();
    x->StartTransaction();
    // Taken before the insert and held until the transaction ends. Without it Y could not see X's
    // uncommitted row and might pick id 1 as well.
    x->exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(lower($1)), $2)"), {QVariant(QStringLiteral("caixa")), QVariant(1)});
    x->exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao) "
                           "values (1, 1, localtimestamp, localtime, 11, 4)"));
    int idY = -1;
    // The first action is Y's opening, the second the commit that releases the lock Y waits for.
    // An empty text means that the run went as expected.
    const QString falha = kvtest::ConcorrerComBloqueio(
        conn(), *y, [&] { idY = AbrirCaixaAutomatico(*y, 1, 10, c.individual, QStringLiteral("Y")); },
        [&] { x->Commit(); });
    EXPECT_TRUE(falha.isEmpty()) << "individual=" << c.individual << ": " << falha.toStdString();
    EXPECT_EQ(idY, c.idY) << c.individual;
    EXPECT_EQ(contar(QStringLiteral("select count(*) from caixa")), c.sessoes) << c.individual;
  }
}

TEST_F(SessaoCaixa, ClosingAsksAboutContingencyNotes) {
  // Sales 1 and 3 are counted. Sale 2 differs in its status and sale 4 in its document type, so
  // each is left out for one reason.
  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, sit_001, tipofiscal, nfce_contingencia) values "
                             "(1, 1, 4, 'NFCE', true), (2, 1, 2, 'NFCE', true), (3, 2, 4, 'NFCE', true), (4, 1, 4, 'NFE', true)"));
  EXPECT_EQ(ContarNFCeContingencia(), 2);  // every company; cancelled sales and NF-e aside
  QStringList formas;
  AcoesMenuSessao acoes;
  acoes.AbrirCaixaAberturaFechamento = [&](const QString& tipo) { formas << tipo; };
  setAcoesMenuSessao(acoes);
  dialogos
      .expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Existem [2] notas em CONTINGÊNCIA, é necessário realizar a transmissão desas notas "
                                     "para evitar PROBLEMAS FISCAIS. Deseja continuar com o fechamento de caixa?"))
      .answer(ui::No);
  // Answering No ends the closing here: the callback that opens the closing window is not called.
  btFecharCaixaClick();
  EXPECT_TRUE(formas.isEmpty());
  dialogos.expectMessage(QStringLiteral("ZandriFood - Pergunta")).containing(QStringLiteral("CONTINGÊNCIA")).answer(ui::Yes);
  btFecharCaixaClick();
  EXPECT_EQ(formas, QStringList{QStringLiteral("F")});
}

TEST_F(SessaoCaixa, ClosingFinishesTheEmptyTableSalesFirst) {
  // Both answers run on the same data, which is built again on each pass because Yes changes the
  // sales and tables.
  for (bool finalizar : {false, true}) {
    // Sale 100 has no items, 101 has one with status 2 and 102 one with status 4. The first two
    // count as empty, hence the "2 venda(s)" in the question; table 4 has no sale at all.
    conn().execScript(QStringLiteral(
        "delete from mesa; delete from vendaitem; delete from venda;"
        "insert into venda (ven_001, emp_001, sit_001, ven_027) values (100, 1, 4, null), (101, 1, 4, null), (102, 1, 4, null);"
        "insert into vendaitem (ven_001, emp_001, ite_001, ite_005, sit_001) values (101, 1, 1, 10, 2), (102, 1, 1, 10, 4);"
        "insert into mesa (mes_001, emp_001, id_venda) values (1, 1, 100), (2, 1, 101), (3, 1, 102), (4, 1, null);"));
    GravarConfiguracaoBoolean(QStringLiteral("MESAS_FINALIZAR_FECHAMENTO"), true);
    QStringList passos;
    AcoesMenuSessao acoes;
    // The tables and sales are read inside the callback, so the snapshot shows their state at the
    // moment the closing window would open, not after the whole click.
    acoes.AbrirCaixaAberturaFechamento = [&](const QString& tipo) {
      // A null joined to text gives null, and string_agg skips nulls, so without coalesce table 4
      // would vanish from the list instead of reading "4:-".
      auto mesas = conn().exec(QStringLiteral("select string_agg(mes_001 || ':' || coalesce(id_venda::text, '-'), ' ' order by mes_001) from mesa"));
      auto vendas = conn().exec(QStringLiteral(
          "select string_agg(ven_001 || ':' || sit_001 || ':' || coalesce(ven_027, '-'), ' ' order by ven_001) from venda"));
      passos << tipo << mesas->value(0, 0).toString() << vendas->value(0, 0).toString();
    };
    frmmenu().ganchos().AtualizarIndicadoresIntegracao = [&] { passos << QStringLiteral("lampadas"); };
    setAcoesMenuSessao(acoes);
    dialogos.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Existe 2 venda(s) em aberto. Deseja finalizar?")).answer(finalizar ? ui::Yes : ui::No);
    btFecharCaixaClick();
    // After Yes, sales 100 and 101 have status 2 and the automatic note, and tables 1 and 2 are
    // free; 102 keeps its table. After No nothing changes, yet the closing goes on. In both cases
    // the indicators are refreshed last.
    const QStringList esperado =
        finalizar ? QStringList{QStringLiteral("F"), QStringLiteral("1:- 2:- 3:102 4:-"),
                                QStringLiteral("100:2:CANCELAMENTO AUTOMATICO 101:2:CANCELAMENTO AUTOMATICO 102:4:-"),
                                QStringLiteral("lampadas")}
                  : QStringList{QStringLiteral("F"), QStringLiteral("1:100 2:101 3:102 4:-"),
                                QStringLiteral("100:4:- 101:4:- 102:4:-"), QStringLiteral("lampadas")};
    EXPECT_EQ(passos, esperado) << finalizar;
  }
}

}  // namespace
