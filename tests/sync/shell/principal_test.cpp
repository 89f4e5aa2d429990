// The companion's main window without a desktop: its start on a database
// lacking the additions, the tray, the timers' self-disabling rule (also
// after an error), the online-menu hand-overs, the waiting-order alert, the
// start-at-log-on switch and the backup hours read at start.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

#include "ScriptedDialogs.h"
#include "SubstitutoIFood.h"
#include "apoio_sinkora.h"
#include "common/IFoodConfig.h"
#include "common/MerchantIfood.h"
#include "common/TDM.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/ProgramaSinkora.h"

namespace {

// Builds the main window on the test database, calls its handlers or fires its timers by hand, and
// compares the effects. Most work takes two steps: a tick or click posts a job to the window's
// queue, and the job runs when processar() empties it, so a test can look at the state in between.
// Effects are read from recorded operations and sounds, log lines, memos and the database. The
// tables and the schema are shared between the tests, so those that alter them put back what
// others rely on.
class PrincipalTest : public kvtest::SinkoraTest {
 protected:
  // The start reads both columns. A value left by an earlier test, such as backup hours that are
  // not JSON, would make FormCreate fail in a test about something else.
  void SetUp() override {
    SinkoraTest::SetUp();
    ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET horario_bkp = NULL, comandaweb_ativo = false"));
  }
  // The data module's settings: the test database.
  void configurarBanco() {
    // This has to run before a TDM is created, since the data module takes its connection from
    // this file. Tests that pass conn() to the window do not need it.
    const db::ConnectionSettings s = conn().settings();
    QFile f(programDir() + "/config.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[BANCO_DADOS]\r\nSERVER=" + s.server.toUtf8() + "\r\nNOMEBD=" + s.database.toUtf8() +
            "\r\nPORTA=" + QByteArray::number(s.port) + "\r\nUSUARIO=" + s.username.toUtf8() + "\r\n");
  }
  // The result starts at -1, which no count can be, so a query that leaves it untouched cannot
  // pass for a count of 0.
  int contar(const QString& sql) {
    int n = -1;
    BuscarInteiro(conn(), n, sql);
    return n;
  }
  // Runs what the window posted, as its event loop would.
  static void processar(TfrmPrincipal& j) { j.Fila().Processar(); }
};

TEST_F(PrincipalTest, InicioSemAsAdicoesGravaVersaoLogETituloEVaiParaABandeja) {
  // The additions are removed so that FormCreate has to make them again; the counts further down
  // would fail if it skipped one of those they query.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.empresas DROP COLUMN IF EXISTS versaoserver"));
  ExecutarSQL(conn(), QStringLiteral("DROP INDEX IF EXISTS idx_venda_chave_integracao"));
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.venda DROP COLUMN IF EXISTS chave_integracao"));
  ExecutarSQL(conn(), QStringLiteral("DROP TABLE IF EXISTS public.eventos_comandaweb"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM EMPRESAS WHERE emp_001 = 2"));
  // With a second company the version check shows that the start writes to each row and not just
  // to company 1: both counts must be 2.
  ExecutarSQL(conn(), QStringLiteral("INSERT INTO EMPRESAS (emp_001, emp_002, emp_004) VALUES (2, 'FILIAL', '2')"));
  ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET ifood_versao = 'pos-api' WHERE emp_001 = 1"));
  configurarBanco();
  // Old files of the IFOOD and MOTOBOY areas go at start; recent ones stay.
  for (const char* area : {"IFOOD", "MOTOBOY"}) {
    QDir().mkpath(workDir() + "/LOGS/" + area);
    for (const char* nome : {"velho.txt", "novo.txt"}) {
      QFile f(workDir() + "/LOGS/" + area + "/" + nome);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
      f.close();
      // The date is set after the content was written and the file closed, because a later write
      // would move it back to now. QFile sets a file time only while the file is open, hence the
      // second open. The file dated 11 days back must go, the one written just now must stay.
      if (QLatin1String(nome) == QLatin1String("velho.txt")) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-11), QFileDevice::FileModificationTime));
      }
    }
  }
  // An empty version would let the title and log comparisons below pass without showing anything,
  // so the test stops here in that case.
  const QString versao = VersaoProgramaAtual();
  ASSERT_FALSE(versao.isEmpty());
  {
    // The data module is declared before the window and so is destroyed after it; the window uses
    // its connection.
    TDM dm;
    TfrmPrincipal j(dm.Conexao());
    // ExecutarProtegido returns true when the step ran to its end. When it throws, the result is
    // false and the error becomes one line of the general log.
    ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("ZandriSync: ") + versao);
    EXPECT_EQ(j.lblVersao->text(), QStringLiteral("Versão : ") + versao);
    // The whole log is compared, not searched, so an error line written during the start fails the
    // test too.
    EXPECT_EQ(linhasLogGeral(), QStringList{QStringLiteral("Inicializando a aplicação - ZandriSync: ") + versao});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from empresas")), 2);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from empresas where versaoserver = '%1'").arg(versao)), 2);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from pg_indexes where indexname = 'idx_venda_chave_integracao'")), 1);
    EXPECT_FALSE(j.FConfigBKP.has_value()) << "no backup hours";
    for (const char* area : {"IFOOD", "MOTOBOY"}) {
      EXPECT_FALSE(QFile::exists(workDir() + "/LOGS/" + area + "/velho.txt")) << area;
      EXPECT_TRUE(QFile::exists(workDir() + "/LOGS/" + area + "/novo.txt")) << area;
    }
    // The merchant API whatever the row names.
    ASSERT_NE(j.FConfig, nullptr);
    EXPECT_EQ(j.FConfig->Versao, QStringLiteral("merchant"));
    EXPECT_NE(j.FMerchantIntegracaoPedido, nullptr);

    // The window shows, Timer3 sends it to the tray once.
    j.show();
    EXPECT_TRUE(j.Timer3->Enabled());
    EXPECT_EQ(j.Timer3->Interval(), 5000);
    // Disparar fires the tick at once, without the 5 seconds passing, and returns false when the
    // timer is off. This timer acts within the tick itself, so no processar() is needed before the
    // checks.
    EXPECT_TRUE(j.Timer3->Disparar());
    EXPECT_FALSE(j.isVisible());
    EXPECT_TRUE(j.TrayIcon1->Visible());
    EXPECT_FALSE(j.Timer3->Enabled());
    EXPECT_FALSE(j.Timer3->Disparar()) << "once only";
    // A click on the icon brings it back; the icon goes.
    j.TrayIcon1->clicar();
    EXPECT_TRUE(j.isVisible());
    EXPECT_FALSE(j.TrayIcon1->Visible());
    j.ApplicationEvents1Minimize();
    EXPECT_FALSE(j.isVisible());
    EXPECT_TRUE(j.TrayIcon1->Visible());
  }
  // A second start: the catalogue as it was (the codes' texts are data).
  const QStringList antes = kvtest::RetratoEsquema(conn());
  {
    TDM dm;
    TfrmPrincipal j(dm.Conexao());
    ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  }
  // The first start made the additions and this one found them in place. Something created twice
  // or altered again would show as a difference from the snapshot.
  EXPECT_EQ(kvtest::RetratoEsquema(conn()), antes);
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM EMPRESAS WHERE emp_001 = 2"));
}

TEST_F(PrincipalTest, TimersAutoDesligadosVoltamDepoisDoPassoTambemAposErro) {
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
  // This order of today, not confirmed and not cancelled, gives the alert timer a reason to play.
  // Without it the expected step "toque" would never run.
  ExecutarSQL(conn(), QStringLiteral("INSERT INTO VENDA (ven_001, emp_001, canal, sit_001, confirmou_ifood, cancelou_sistema,"
                                     " ven_004) VALUES (1, 1, 1, 8, false, false, now())"));
  // Opening for writing creates an empty file. That is enough, because the sound goes to a
  // recording substitute.
  QFile(programDir() + "/toque_ifood.mp3").open(QIODevice::WriteOnly);
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  struct Caso {
    const char* nome;
    // A pointer to member lets the table name a timer before the window's object is involved;
    // j.*c.timer then picks it.
    app::TTimer* TfrmPrincipal::*timer;
    int periodo;
    QStringList passos;  // what the pass runs
  };
  const Caso casos[] = {
      {"iFood", &TfrmPrincipal::tmrIFoodSite, 30000, {"BkpFTP", "PedidoIFoodVersaoMerchant"}},
      {"alerta", &TfrmPrincipal::TmrTocaPedidos, 10000, {"toque"}},
      {"Dropbox", &TfrmPrincipal::tmrEnvioBkpFtp, 10000, {"BackupDropBox(false)"}},
  };
  // Both rounds use the same window, so the second one also shows that the timers were left usable
  // by the first.
  for (bool comErro : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + (comErro ? " com erro" : ""));
      app::TTimer* t = j.*c.timer;
      EXPECT_EQ(t->Interval(), c.periodo);
      QStringList rodou;
      QList<bool> ligadoDurante;
      // Each step notes whether its timer is on at that moment. The injected error comes only at
      // the last step, after it was recorded, so the expected list is the same in both rounds: for
      // iFood, BkpFTP runs and then PedidoIFoodVersaoMerchant throws.
      auto passo = [&](const QString& nome) {
        rodou << nome;
        ligadoDurante << t->Enabled();
        if (comErro && nome == c.passos.last()) throw std::runtime_error("falha injetada");
      };
      operacoes_.aoExecutar = [&](const QString& nome, TfrmPrincipal&) { passo(nome); };
      som_.aoTocar = [&] { passo(QStringLiteral("toque")); };
      const int linhasAntes = linhasLogGeral().size();
      ASSERT_TRUE(t->Disparar());
      // The timer is off from the tick until its job has ended, not just while the job runs. That
      // way a slow pass cannot pile up further passes behind it.
      EXPECT_FALSE(t->Enabled()) << "off from the tick on";
      EXPECT_FALSE(t->Disparar()) << "no second pass while one waits";
      processar(j);
      EXPECT_EQ(rodou, c.passos);
      EXPECT_EQ(ligadoDurante, QList<bool>(c.passos.size(), false));
      EXPECT_TRUE(t->Enabled()) << "on again after the pass";
      // The log grows over all the cases, so only the lines added since this case began are
      // compared.
      const QStringList novas = linhasLogGeral().mid(linhasAntes);
      EXPECT_EQ(novas, comErro ? QStringList{QStringLiteral("Erro de integração: falha injetada")} : QStringList{});
    }
  }
  // The hooks hold references to variables of the finished loop pass, while the window and its
  // timers are still alive; a later call through them would touch dead objects.
  operacoes_.aoExecutar = nullptr;
  som_.aoTocar = nullptr;
}

TEST_F(PrincipalTest, ComandaWebSoComAChaveLigadaNoInicioEUmaEntregaPendentePorFonte) {
  for (bool ligado : {false, true}) {
    SCOPED_TRACE(ligado ? "ligado" : "desligado");
    ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET comandaweb_ativo = %1 WHERE emp_001 = 1").arg(ligado ? "true" : "false"));
    TfrmPrincipal j(conn());
    // Construction leaves the online-menu timers off and FormCreate decides from the database. The
    // order of these checks separates the two.
    EXPECT_FALSE(j.TmrComandaWeb->Enabled()) << "off when created";
    ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
    EXPECT_EQ(j.TmrComandaWeb->Enabled(), ligado);
    EXPECT_EQ(j.TmrComandaWeb_Eventos->Enabled(), ligado);
    EXPECT_EQ(j.TmrComandaWeb->Interval(), 7000);
    EXPECT_EQ(j.TmrComandaWeb_Eventos->Interval(), 20000);
    if (!ligado) {
      // With the switch off the timer cannot even be fired, so no hand-over can arise and the rest
      // of the round does not apply.
      EXPECT_FALSE(j.TmrComandaWeb->Disparar());
      continue;
    }
    // A change of the switch counts at the next start only.
    ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET comandaweb_ativo = false WHERE emp_001 = 1"));
    // The source name is the key under which the queue keeps a hand-over, and espera is its delay
    // in milliseconds before the job is posted.
    struct Caso {
      app::TTimer* TfrmPrincipal::*timer;
      const char* fonte;
      int espera;
      const char* passo;
    };
    const Caso casos[] = {{&TfrmPrincipal::TmrComandaWeb, "ComandaWeb_Pedidos", 5000, "BuscarPedidosComandaWeb"},
                          {&TfrmPrincipal::TmrComandaWeb_Eventos, "ComandaWeb_Eventos", 1000, "ComandaWeb_Eventos"}};
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.fonte);
      operacoes_.chamadas.clear();
      app::TTimer* t = j.*c.timer;
      // Two timers are in play: the periodic one only asks for a hand-over, and the single-shot
      // one it creates posts the job when its wait ends. For orders that means a tick each 7000
      // ms, a wait of 5000 ms, and then the run from the queue.
      ASSERT_TRUE(t->Disparar());
      EXPECT_TRUE(t->Enabled()) << "ticks on its period";
      app::TTimer* entrega = j.Fila().EntregaPendente(QString::fromLatin1(c.fonte));
      ASSERT_NE(entrega, nullptr);
      EXPECT_EQ(entrega->Interval(), c.espera);
      ASSERT_TRUE(t->Disparar());
      // The second tick must find the same timer object; a different one would mean that the
      // pending hand-over was replaced or doubled.
      EXPECT_EQ(j.Fila().EntregaPendente(QString::fromLatin1(c.fonte)), entrega) << "one pending hand-over per source";
      processar(j);
      // The queue is processed while the hand-over still waits, which shows that the tick itself
      // posts no job.
      EXPECT_TRUE(operacoes_.chamadas.isEmpty()) << "nothing before the wait ends";
      ASSERT_TRUE(entrega->Disparar());
      EXPECT_TRUE(j.Fila().Pendente(QString::fromLatin1(c.fonte))) << "pending until its run starts";
      processar(j);
      EXPECT_EQ(operacoes_.chamadas, QStringList{QString::fromLatin1(c.passo)});
      EXPECT_FALSE(j.Fila().Pendente(QString::fromLatin1(c.fonte)));
    }
    // An error of a handed-over run: logged once, the timers go on.
    operacoes_.aoExecutar = [](const QString&, TfrmPrincipal&) { throw std::runtime_error("sem rede"); };
    // The source is free again after the run above, so this tick creates a new hand-over, whose
    // job now throws.
    ASSERT_TRUE(j.TmrComandaWeb->Disparar());
    ASSERT_TRUE(j.Fila().EntregaPendente(QStringLiteral("ComandaWeb_Pedidos"))->Disparar());
    processar(j);
    EXPECT_EQ(linhasLogGeral().filter(QStringLiteral("Erro de integração: sem rede")).size(), 1);
    EXPECT_TRUE(j.TmrComandaWeb->Enabled());
    operacoes_.aoExecutar = nullptr;
  }
}

TEST_F(PrincipalTest, AlertaPorCaso) {
  QFile(programDir() + "/toque_ifood.mp3").open(QIODevice::WriteOnly);
  // FormCreate is left out on purpose for the checks: the alert timer already works after
  // construction, and the log stays without the start line, which lets the end of the test ask for
  // an empty log.
  TfrmPrincipal j(conn());
  struct Caso {
    const char* nome;
    int dia;  // days from the server's today
    const char* confirmou;
    int sit;
    const char* cancelouSistema;
    int canal;
    bool toca;
  };
  // Each silent case differs from the first one in a single value, so a failure points at one
  // condition. The last one rests on SQL's three-valued logic: a NULL confirmation is not equal to
  // false, so such an order does not ring.
  const Caso casos[] = {
      {"iFood de hoje aguardando", 0, "false", 8, "false", 1, true},
      {"loja virtual de hoje aguardando", 0, "false", 1, "false", 2, true},
      {"de ontem", -1, "false", 8, "false", 1, false},
      {"confirmado", 0, "true", 8, "false", 1, false},
      {"cancelado", 0, "false", 2, "false", 1, false},
      {"cancelado no sistema", 0, "false", 8, "true", 1, false},
      {"venda do balcão", 0, "false", 8, "false", 0, false},
      {"confirmação sem valor", 0, "null", 8, "false", 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
    // The date is counted from the server's now(), so "today" does not depend on the client's
    // clock; -1 becomes interval '-1 day'. The confirmation is passed as SQL text because it has
    // to be able to say null.
    ExecutarSQL(conn(), QStringLiteral("INSERT INTO VENDA (ven_001, emp_001, canal, sit_001, confirmou_ifood, cancelou_sistema,"
                                       " ven_004) VALUES (1, 1, %1, %2, %3, %4, now() + interval '%5 day')")
                            .arg(c.canal)
                            .arg(c.sit)
                            .arg(QLatin1String(c.confirmou), QLatin1String(c.cancelouSistema))
                            .arg(c.dia));
    som_.tocados.clear();
    // The same timer is fired for each case. This works only because it is switched on again after
    // the pass before.
    ASSERT_TRUE(j.TmrTocaPedidos->Disparar());
    processar(j);
    EXPECT_EQ(som_.tocados.size(), c.toca ? 1 : 0);
    if (c.toca) {
      EXPECT_EQ(QFileInfo(som_.tocados.value(0)).fileName(), QStringLiteral("toque_ifood.mp3"));
    }
  }
  // Without the sound file: nothing plays, nothing is logged.
  QFile::remove(programDir() + "/toque_ifood.mp3");
  // The row left by the last case becomes one that rings, so the absent file is the only reason
  // left for silence.
  ExecutarSQL(conn(), QStringLiteral("UPDATE VENDA SET canal = 1, sit_001 = 8, confirmou_ifood = false, ven_004 = now()"));
  som_.tocados.clear();
  ASSERT_TRUE(j.TmrTocaPedidos->Disparar());
  processar(j);
  EXPECT_TRUE(som_.tocados.isEmpty());
  EXPECT_TRUE(linhasLogGeral().isEmpty());
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
}

TEST_F(PrincipalTest, InicializacaoAutomaticaIdaEVolta) {
  const QString arquivo = workDir() + "/xdg/autostart/ZandriSync.desktop";
  // The path is checked before a click writes or deletes the file there. It lies below the test's
  // work folder, so the user's own autostart entries stay untouched.
  EXPECT_EQ(TfrmPrincipal::ArquivoInicializacao(), arquivo);
  {
    TfrmPrincipal j(conn());
    ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
    EXPECT_EQ(j.btnIniciarAuto->text(), QStringLiteral("Iniciar automaticamente?"));
    j.dxBarLargeButton7Click();
    // The menu closes within the click, but the file and the new caption come with the posted job,
    // which is why the caption is read after processar().
    EXPECT_FALSE(j.SubMCadastros->isVisible());
    processar(j);
    EXPECT_EQ(j.btnIniciarAuto->text(), QStringLiteral("Remover Inicialização?"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The quotes keep a program path with spaces together as one argument when the desktop runs
    // the entry.
    EXPECT_TRUE(texto.contains(QStringLiteral("Exec=\"%1\"\n").arg(QCoreApplication::applicationFilePath()))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Name=ZandriSync"))) << texto.toStdString();
  }
  // The next start reads the state from the file; a click removes it.
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_EQ(j.btnIniciarAuto->text(), QStringLiteral("Remover Inicialização?"));
  j.dxBarLargeButton7Click();
  processar(j);
  EXPECT_FALSE(QFileInfo::exists(arquivo));
  EXPECT_EQ(j.btnIniciarAuto->text(), QStringLiteral("Iniciar automaticamente?"));
}

TEST_F(PrincipalTest, HorarioBackupVazioValidoOuInvalido) {
  // The online-menu switch is on for all cases, so its timer tells whether the start got past the
  // backup hours.
  ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET comandaweb_ativo = true WHERE emp_001 = 1"));
  struct Caso {
    const char* nome;
    const char* horario;  // null: NULL
    bool criou;           // the start ran to its end
    bool temConfig;
  };
  const Caso casos[] = {
      {"nulo", nullptr, true, false},
      {"vazio", "", true, false},
      {"horários válidos", R"({"hora1":{"hora":"02:00","ativo":1},"hora2":null,"hora3":null})", true, true},
      {"texto que não é JSON", "nao e json", false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A null pointer becomes an invalid QVariant and so a NULL, while "" stays an empty text. The
    // two are separate cases, and both must count as having no backup hours.
    ExecutarSQLParametros(conn(), QStringLiteral("UPDATE EMPRESAS SET horario_bkp = :H WHERE emp_001 = 1"),
                          QVariantList{c.horario ? QVariant(QString::fromUtf8(c.horario)) : QVariant()});
    const int linhasAntes = linhasLogGeral().size();
    TfrmPrincipal j(conn());
    // The counter and the flag get values that a start does not leave behind. Reading 0 and false
    // later then proves that loading valid hours reset them, not that they were never touched.
    j.Fcontador = 9;
    j.FBKPAtivo = true;
    EXPECT_EQ(ExecutarProtegido([&] { j.FormCreate(); }), c.criou);
    EXPECT_EQ(j.FConfigBKP.has_value(), c.temConfig);
    if (c.temConfig) {
      EXPECT_EQ(j.Fcontador, 0);
      EXPECT_FALSE(j.FBKPAtivo);
      ASSERT_TRUE(j.FConfigBKP->hora1.has_value());
      EXPECT_EQ(j.FConfigBKP->hora1->Hora, QStringLiteral("02:00"));
    }
    // The steps after the failing one do not run: the online menu stays off.
    EXPECT_EQ(j.TmrComandaWeb->Enabled(), c.criou);
    const QStringList novas = linhasLogGeral().mid(linhasAntes);
    // A failed start must leave exactly one error line, and a complete one none.
    EXPECT_EQ(novas.filter(QStringLiteral("Erro de integração: ")).size(), c.criou ? 0 : 1) << novas.join('|').toStdString();
  }
  ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET horario_bkp = NULL, comandaweb_ativo = false"));
}

TEST_F(PrincipalTest, SemPgtosIfoodOInicioParaERegistraUmaLinha) {
  // The table is renamed, not dropped, so its rows survive and the last line of the test can bring
  // it back.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.pgtos_ifood RENAME TO pgtos_ifood_guardada"));
  ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET versaoserver = NULL"));
  {
    TfrmPrincipal j(conn());
    EXPECT_FALSE(ExecutarProtegido([&] { j.FormCreate(); }));
    // The equality covers the start line as well: the failure comes before it would be written, so
    // the error is the only entry.
    EXPECT_EQ(linhasLogGeral(), QStringList{QStringLiteral("Erro de integração: TDataBase.InserirFormasPagamentoIFood: a tabela "
                                                           "PGTOS_IFOOD não existe (atualize o banco pelo Kestrova)")});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from empresas where versaoserver is not null")), 0) << "the start stopped";
    // A start that fails does not take the iFood timer down with it; the window stays up with that
    // timer on.
    EXPECT_TRUE(j.tmrIFoodSite->Enabled());
  }
  // Without this rename the start would stop at the same place in each later test that runs it on
  // this database.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.pgtos_ifood_guardada RENAME TO pgtos_ifood"));
}

TEST_F(PrincipalTest, MenuEIntegracaoManual) {
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  // Items and their visibility.
  EXPECT_FALSE(j.dxBarLargeButton2->isVisibleTo(j.SubMCadastros));
  // The window is not shown here, so isVisible() would be false for everything. isVisibleTo()
  // tells whether an item would appear once its parent does.
  EXPECT_TRUE(j.dxbrlrgbtn1->isVisibleTo(j.SubMCadastros));
  EXPECT_FALSE(j.dxbrlrgbtn4->isVisibleTo(j.SubMCadastros));
  EXPECT_FALSE(j.btnCadastroImpressoraProducao->isVisibleTo(j.SubMCadastros));
  EXPECT_EQ(j.size(), QSize(882, 582));
  j.prc_controlar_menu(j.btnCadastros);
  EXPECT_TRUE(j.SubMCadastros->isVisibleTo(&j));
  // The manual import runs whether or not the channel is on; its error goes to the memo.
  operacoes_.aoExecutar = [](const QString& nome, TfrmPrincipal&) {
    if (nome == QLatin1String("BuscarPedidosComandaWeb")) throw std::runtime_error("API fora do ar");
  };
  j.btnIntegracao->click();
  EXPECT_FALSE(j.SubMCadastros->isVisibleTo(&j));
  // The menu is closed by the click itself, checked just above; the import runs only now.
  processar(j);
  EXPECT_EQ(operacoes_.chamadas, QStringList{"BuscarPedidosComandaWeb"});
  // The line begins with a time stamp, so only its end is compared. New lines are put at the top
  // of a memo, so the end of the text is its oldest entry.
  EXPECT_TRUE(j.memoLogSite->toPlainText().endsWith(QStringLiteral(" : Erro Integração: API fora do ar")))
      << j.memoLogSite->toPlainText().toStdString();
  // The manual import handles its own error, so nothing reaches the exception handler that writes
  // to the general log. The same failure in a run handed over by the timer does get a line there.
  EXPECT_TRUE(linhasLogGeral().filter(QStringLiteral("Erro de integração")).isEmpty());
  operacoes_.aoExecutar = nullptr;
  // The Dropbox item runs the backup without its condition.
  operacoes_.chamadas.clear();
  j.SpeedButton114Click();
  processar(j);
  EXPECT_EQ(operacoes_.chamadas, QStringList{"BackupDropBox(true)"});
}

}  // namespace

namespace {

// The view keeps 2000 lines: of 2005 added, numbers 1 to 5 are dropped, leaving 2005 on top and 6
// at the bottom.
TEST(VisaoLogTest, NovaLinhaNoTopoEAsMaisAntigasSaemPorBaixo) {
  kvtest::ensureQApplication();
  QPlainTextEdit memo;
  for (int i = 1; i <= 2005; ++i) TfrmPrincipal::AdicionarLog(&memo, QStringLiteral("linha %1").arg(i));
  EXPECT_EQ(memo.document()->blockCount(), 2000);
  const QStringList linhas = memo.toPlainText().split(QLatin1Char('\n'));
  EXPECT_TRUE(linhas.first().endsWith(QStringLiteral(" : linha 2005"))) << linhas.first().toStdString();
  EXPECT_TRUE(linhas.last().endsWith(QStringLiteral(" : linha 6"))) << linhas.last().toStdString();
  // The separator stands at 19 because the date takes 10 characters, the space 1 and the time 8.
  EXPECT_EQ(linhas.first().indexOf(QStringLiteral(" : ")), 19) << "dd/mm/yyyy hh:mm:ss : text";
}

}  // namespace

namespace {

// The hidden item "Vincular app - Ifood" runs the linking on the job runner:
// its lines reach the iFood memo; an answer it cannot read ends in the
// exception handler's log line and nothing is asked.
TEST_F(PrincipalTest, VincularAppPeloMenu) {
  kvtest::SubstitutoIFood ifood;
  // The credential is saved before the window exists because the start already reads it and logs
  // which one is in use. Its address is that of the local substitute, so the requests stay within
  // the test.
  GravarCredencialIFood(false, {ifood.base(), QStringLiteral("44444444-aaaa-bbbb-cccc-000000000004"), QStringLiteral("s")});
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  // The line about the credential goes to the IFOOD area's own daily file, not to the general log
  // that linhasLogGeral() reads.
  QFile area(workDir() + QStringLiteral("/LOGS/IFOOD/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".txt"));
  ASSERT_TRUE(area.open(QIODevice::ReadOnly));
  const QString logArea = QString::fromUtf8(area.readAll());
  EXPECT_TRUE(logArea.contains(QStringLiteral("iFood: credencial do aplicativo de produção"))) << logArea.toStdString();
  EXPECT_FALSE(logArea.contains(QStringLiteral("44444444"))) << "the pair is named, never its values";

  // The first two answers end in an error, one for an empty reply and one for text that is not
  // JSON. The third carries the fields the dialogue needs and leaves erro empty, which selects the
  // other branch of the checks.
  struct Caso {
    QByteArray resposta;
    QString erro;  // the start of the handler's line; empty: the dialogue runs
  } casos[] = {
      {"", QStringLiteral("Erro de integração: TIfoodVincularAPP.GerarUserCode: o iFood não respondeu")},
      {"nao e json", QStringLiteral("Erro de integração: The input value is not a valid Object")},
      {R"({"userCode":"ABCD-1234","verificationUrlComplete":"https://portal/?c=ABCD-1234","authorizationCodeVerifier":"v"})",
       QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta.toStdString());
    ifood.responderUserCode(200, c.resposta);
    // The script is new for each case, so shown() counts only this case's dialogs: three for the
    // good answer, none for the others.
    ScriptedDialogs d;
    if (c.erro.isEmpty()) {
      // The dialogs are expected in this order: the question is answered with No, a code is typed,
      // and the notice to restart closes the linking.
      d.expectMessage(QStringLiteral("Confirma")).answer(ui::No);
      d.expectInput(QStringLiteral("Atenção")).answer(QStringLiteral("cod"));
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Reinicie a aplicação por favor"));
    }
    const int antes = linhasLogGeral().size();
    j.dxBarLargeButton2Click();
    processar(j);
    const QStringList novas = linhasLogGeral().mid(antes).filter(QStringLiteral("Erro de integração"));
    if (c.erro.isEmpty()) {
      EXPECT_TRUE(novas.isEmpty()) << novas.join('|').toStdString();
      EXPECT_TRUE(j.memoLogIfood->toPlainText().contains(QStringLiteral("UserCode: ABCD-1234")));
      EXPECT_TRUE(j.memoLogIfood->toPlainText().contains(QStringLiteral("Link de vinculação: https://portal/?c=ABCD-1234")));
      EXPECT_EQ(d.shown().size(), 3u);
    } else {
      ASSERT_EQ(novas.size(), 1) << linhasLogGeral().join('|').toStdString();
      EXPECT_TRUE(novas[0].startsWith(c.erro)) << novas[0].toStdString();
      // An unreadable answer has to stop the linking before its first dialog, so the user is never
      // asked for a code that belongs to no request.
      EXPECT_TRUE(d.shown().empty());
    }
  }
}

}  // namespace
