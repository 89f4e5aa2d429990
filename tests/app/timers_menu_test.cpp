// The main form's timers and background work: the kitchen timer's worker run
// (its own connection and printer, one run at a time, the mobile pre-bills),
// the error box of a failing printer, the automatic print of imported online
// orders, the WhatsApp queue against a local gateway, the lamps and the
// backup age.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <stdexcept>

#include "app/TimersMenu.h"
#include "app/TrabalhoFundo.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "printing/ImpressoraPOS.h"
#include "printing/impressoras_teste.h"
#include "QtApp.h"
#include "sales/tables/PreConta.h"
#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "shell/InstanciaUnica.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/WhatsGateway.h"
#include "TestDatabase.h"

namespace {

using imptest::Impressoras;

// Everything here that depends on the current time is measured from this moment. The seconds
// matter: a backup sent on 2026-08-29 at 12:00:41 is exactly three days old, while one sent an
// hour later is still two.
const QDateTime kAgora(QDate(2026, 9, 1), QTime(12, 0, 41));

// The pre-bill printer of the table service, as the test sees it: what it was
// asked, on which thread, and whether it prints.
struct PreContas {
  // The request is kept by value, so a test can read it after the run that made it has ended.
  struct Chamada {
    PedidoPreConta pedido;
    bool naInterface = false;
  };
  // There is no lock on this list. The tests read it after Aguardar has returned, or after a
  // direct call on their own thread, when nothing is adding to it.
  std::vector<Chamada> chamadas;
  // Set to false, ImprimeVenda still records the call but reports a failure with an error text.
  bool imprime = true;
};

// The creator set in SetUp makes a new one of these for each request, so the calls are recorded in
// the fixture's PreContas, which outlives the printer object.
class PreContaDeTeste : public TImpressoraPreConta {
 public:
  explicit PreContaDeTeste(PreContas& p) : p_(p) {}
  bool ImprimeVenda(const PedidoPreConta& pedido, QString& erro) override {
    // The application object belongs to the GUI thread, so comparing its thread with the current
    // one tells whether the worker handed the printing over. It needs an existing application,
    // which SetUp ensures.
    p_.chamadas.push_back({pedido, QThread::currentThread() == QCoreApplication::instance()->thread()});
    if (!p_.imprime) erro = QStringLiteral("Impressora MOBILE sem papel");
    return p_.imprime;
  }

 private:
  PreContas& p_;
};

// Gives each test a TimersMenu with its hooks installed, a fixed clock and a recording pre-bill
// printer. Timers are fired by hand, through Disparar or by calling the handler, so a test decides
// when each tick happens.
class TimersMenuTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Set before TimersMenu is built, since its constructor already leaves two timers enabled.
    app::setTimersManuais(true);
    app::setClock([] { return kAgora; });
    // Items go before their sales and products, so no row is deleted while another still refers to
    // it. Of the two products only 103 takes the service charge, and both online order sources
    // start switched off for the tests to turn on as needed.
    conn().execScript(QStringLiteral(R"SQL(
      delete from vendaitemopcional; delete from vendaitem; delete from venda; delete from materiais;
      delete from eventos_whats;
      insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, mat_021, tipo_produto, calcula_comissao) values
        (103, 1, 'X-BURGUER', 1, 1, 2, 0, true), (102, 1, 'COCA-COLA 2L', 1, 1, 3, 0, false);
      update empresas set taxa_comissao = true, ifood_ativo = false, comandaweb_ativo = false;
    )SQL"));
    for (const char* s : {"COZINHA", "BAR"}) imptest::SecaoImpressora(QString::fromLatin1(s), 48);
    // The creator refers to this fixture, so the one it replaces is kept and put back in TearDown.
    // Otherwise a later test would print into a destroyed object.
    anterior_ = DefinirCriadorPreConta([this](const QString&) { return std::make_unique<PreContaDeTeste>(preContas); });
    timers = std::make_unique<TimersMenu>();
    timers->InstalarGanchos();
  }
  // The timers go first, while the factories and hooks they may use are still in place. The
  // factories are global and can hold references to a test's local objects, so none may stay
  // installed after the test.
  void TearDown() override {
    timers.reset();
    DefinirFabricaImpressoraTrabalho({});
    DefinirCriadorPreConta(anterior_);
    frmmenu().restaurarGanchos();
    // One test takes the main connection away, and a failed ASSERT there would return before
    // putting it back. Restoring it here keeps such a failure from spreading to the following
    // tests.
    MenuServices::instance().setConexao(&conn());
    app::setTimersManuais(false);
    DbTest::TearDown();
  }
  static void geral(const char* chave, bool valor) { GravarGeralBoolean(QString::fromLatin1(chave), valor); }
  // Worker runs print on printers of their own, here on the test's ports.
  void impressorasDoTrabalho(Impressoras& imp) {
    // The printers are captured by reference, so a test must wait for its run with Aguardar before
    // they leave scope.
    DefinirFabricaImpressoraTrabalho([&imp] { return imp.nova(); });
  }
  // Joins the two print marks of each item of a sale into one text. An item with ite_008 'N' and
  // ite_011 'S' reads "1:NS" and waits for the kitchen; once printed it reads "1:SN". Several
  // items are separated by a comma, in item order.
  QString marcas(int venda) {
    return conn()
        .exec(QStringLiteral("select string_agg(ite_001 || ':' || ite_008 || ite_011, ', ' order by ite_001) "
                             "from vendaitem where ven_001 = %1")
                  .arg(venda))
        ->value(0, 0)
        .toString();
  }
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  // Returns the log of the whole day, so lines from earlier steps of the same test are still in
  // it.
  QString logDoDia() const { return imptest::LogDoDia(programDir()); }

  PreContas preContas;
  std::unique_ptr<TimersMenu> timers;

 private:
  CriadorPreConta anterior_;
};

// A table sale waiting for the kitchen, and a pre-bill a device asked for.
const char* kPedidos = R"SQL(
  insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_027, sit_001, ven_009, valor_comissao,
                     revogou_comissao, imprimir_prefechamento_mobile) values
    (2001, 1, 'N', 'M', 5, '', 8, 0, 0, false, false),
    (2002, 1, 'N', 'M', 6, '', 21, 50.35, 0, false, true);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_005, quantidade_impressao, ite_008, ite_011,
                         ite_013, sit_001) values
    (2001, 1, 1, 103, 1, 20, 1, 'N', 'S', 2, 4),
    (2002, 1, 1, 103, 1, 40.35, 1, 'S', 'N', 2, 4), (2002, 1, 2, 102, 1, 10, 1, 'S', 'N', 3, 4);
)SQL";

// ---------------------------------------------------------------- the kitchen timer

TEST_F(TimersMenuTest, AsTimersQueComecamComAJanelaEAtivarTimer) {
  // These two run from construction on. The timers in the loop below stay off until AtivarTimer
  // names them.
  EXPECT_TRUE(timers->TmrAttCaixaAberto->Enabled());
  EXPECT_TRUE(timers->tmStatus->Enabled());
  for (app::TTimer* t : {timers->TmImpMobile, timers->TmrPedidosIntegracao, timers->TmrWhats, timers->TimerAtualizacao,
                         timers->TmrComandaWeb})
    EXPECT_FALSE(t->Enabled()) << t->objectName().toStdString();
  struct Caso {
    app::TTimer* timer;
    int intervalo;
  };
  for (const Caso& c : {Caso{timers->TmImpMobile, 5000}, Caso{timers->TmrPedidosIntegracao, 15000},
                        Caso{timers->TmrWhats, 300000}, Caso{timers->TimerAtualizacao, 800}}) {
    // The timer is looked up by its object name, so renaming the object would break those who
    // start it through this hook.
    frmmenu().ganchos().AtivarTimer(c.timer->objectName());
    EXPECT_TRUE(c.timer->Enabled()) << c.timer->objectName().toStdString();
    EXPECT_EQ(c.timer->Interval(), c.intervalo);
  }
  // A tick's handler keeps its timer on after its work.
  EXPECT_TRUE(timers->TmImpMobile->Disparar());
  EXPECT_TRUE(timers->TmImpMobile->Enabled());
}

// Sale 2001 has an item waiting for the kitchen and sale 2002 a pre-bill asked for by a device, so
// one run has to do both jobs: print and mark the item on the worker, and pass the pre-bill to the
// GUI thread.
TEST_F(TimersMenuTest, UmaRodadaSemConexaoPrincipalImprimeMarcaEImprimeAPreContaUmaVez) {
  conn().execScript(QString::fromUtf8(kPedidos));
  geral("CKIMPRIMEPEDIDOSCOZINHA", true);
  Impressoras imp;
  impressorasDoTrabalho(imp);
  // With no main connection, a run that leaned on it instead of opening its own could not do its
  // work.
  MenuServices::instance().setConexao(nullptr);  // the run opens its own

  timers->TmImpMobileTimer();
  // Still active for certain: the run needs the GUI thread for the pre-bill, and that thread is
  // busy here until Aguardar.
  ASSERT_TRUE(timers->TrabalhoProducao().Ativo());
  // The run waits for the GUI thread to print the pre-bill: a tick meanwhile starts nothing.
  timers->TmImpMobileTimer();
  // The wait has to let the GUI thread serve the worker's request; a plain block would leave the
  // two waiting for each other. The single kitchen job and single pre-bill checked below also show
  // that the second tick added no run.
  timers->TrabalhoProducao().Aguardar();
  MenuServices::instance().setConexao(&conn());

  // The items of sale 2002 already carry the printed marks, so the one job comes from sale 2001.
  EXPECT_EQ(imp.ordem(), QStringList{QStringLiteral("COZINHA")});
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN"));
  ASSERT_EQ(preContas.chamadas.size(), 1u);
  const PreContas::Chamada& c = preContas.chamadas[0];
  EXPECT_TRUE(c.naInterface);
  EXPECT_EQ(c.pedido.id_venda, 2002);
  EXPECT_FALSE(c.pedido.pre_visualizar);
  EXPECT_TRUE(c.pedido.Conta);
  EXPECT_TRUE(c.pedido.pImpMobile);
  // 10 % of the items that take the charge (40.35), halves to the even cent.
  EXPECT_DOUBLE_EQ(c.pedido.VlrComissao, 4.04);
  // The sale's 50.35 plus the charge of 4.04. The cola's 10.00 is part of the total but adds
  // nothing to the charge, because product 102 does not take it.
  EXPECT_DOUBLE_EQ(c.pedido.VlrTotalVenda, 54.39);
  // Clearing the request is what keeps the next run from printing the same pre-bill again.
  EXPECT_FALSE(valor(QStringLiteral("select imprimir_prefechamento_mobile from venda where ven_001 = 2002")).toBool());
  EXPECT_TRUE(valor(QStringLiteral("select calculou_comissao_mobile from venda where ven_001 = 2002")).toBool());

  // Nothing waits any more: the next run prints nothing.
  timers->TmImpMobileTimer();
  timers->TrabalhoProducao().Aguardar();
  EXPECT_EQ(imp.jobs.size(), 1);
  EXPECT_EQ(preContas.chamadas.size(), 1u);
}

// CKIMPRIMEPEDIDOSCOZINHA is not written here, so the test rests on the setting reading as off
// when it has no value. The one switch holds back both the kitchen items and the pre-bill.
TEST_F(TimersMenuTest, ComOInterruptorDesligadoNadaComeca) {
  conn().execScript(QString::fromUtf8(kPedidos));
  Impressoras imp;
  impressorasDoTrabalho(imp);
  timers->TmImpMobileTimer();
  EXPECT_FALSE(timers->TrabalhoProducao().Ativo());
  // Waiting is allowed when no run was started.
  timers->TrabalhoProducao().Aguardar();
  EXPECT_TRUE(imp.jobs.isEmpty());
  EXPECT_TRUE(preContas.chamadas.empty());
  EXPECT_EQ(marcas(2001), QStringLiteral("1:NS"));
}

TEST_F(TimersMenuTest, ATaxaDaPreContaMobileSegueAEmpresaEARevogacao) {
  struct Caso {
    const char* nome;
    bool taxaEmpresa;
    bool revogou;
    double comissao;  // what the pre-bill is printed with
  };
  const Caso casos[] = {
      {"taxa ligada", true, false, 4.04},
      {"taxa desligada na empresa", false, false, 1.5},
      {"taxa revogada", true, true, 1.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The script inserts the same sale numbers for each case, so the rows of the case before must
    // go first.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda;") + QString::fromUtf8(kPedidos));
    conn().execScript(QStringLiteral("update venda set valor_comissao = 1.5, revogou_comissao = %1 where ven_001 = 2002; "
                                     "update empresas set taxa_comissao = %2")
                          .arg(c.revogou ? u"true" : u"false", c.taxaEmpresa ? u"true" : u"false"));
    preContas.chamadas.clear();
    // Called directly on the test's thread and connection, so the result can be checked at once
    // without waiting for a worker.
    timers->ImprimePrefechamentoMobile(conn(), Projeto);
    ASSERT_EQ(preContas.chamadas.size(), 1u);
    EXPECT_DOUBLE_EQ(preContas.chamadas[0].pedido.VlrComissao, c.comissao);
    // The total follows the charge that was printed: 50.35 + 4.04 = 54.39 in the first case, and
    // 50.35 + 1.5 = 51.85 in the other two.
    EXPECT_DOUBLE_EQ(preContas.chamadas[0].pedido.VlrTotalVenda, 50.35 + c.comissao);
  }
}

// A failed pre-bill keeps its request flag, so the next call tries it again; the flag is cleared
// once the printer reports success. The failure goes to the log with the sale number and the
// printer's own text.
TEST_F(TimersMenuTest, UmaPreContaQueNaoImprimeContinuaPedida) {
  conn().execScript(QString::fromUtf8(kPedidos));
  preContas.imprime = false;
  timers->ImprimePrefechamentoMobile(conn(), Projeto);
  EXPECT_EQ(preContas.chamadas.size(), 1u);
  EXPECT_TRUE(valor(QStringLiteral("select imprimir_prefechamento_mobile from venda where ven_001 = 2002")).toBool());
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("ImprimePrefechamentoMobile: venda 2002: Impressora MOBILE sem papel")));
  preContas.imprime = true;
  timers->ImprimePrefechamentoMobile(conn(), Projeto);
  EXPECT_EQ(preContas.chamadas.size(), 2u);
  EXPECT_FALSE(valor(QStringLiteral("select imprimir_prefechamento_mobile from venda where ven_001 = 2002")).toBool());
}

// The warning is tied to the state of the printer, not to a run: shown at the first failure,
// silent while the failure lasts, and armed again by a successful print. Without this a printer
// out of paper would raise a box at each tick.
TEST_F(TimersMenuTest, OAvisoDeUmaImpressoraQueFalhaSaiUmaVezAteElaVoltarAImprimir) {
  geral("CKIMPRIMEPEDIDOSCOZINHA", true);
  Impressoras imp;
  impressorasDoTrabalho(imp);
  const QString aviso = QStringLiteral("Não foi possível imprimir os pedidos na impressora COZINHA\r\n"
                                       "Detalhes do erro: Impressora sem papel");
  // Inserts a table sale with one item waiting for the kitchen. The number is used for both the
  // sale and its item, as arg replaces each place where %1 stands.
  auto pedido = [&](int id) {
    conn().execScript(QStringLiteral("insert into venda (ven_001, emp_001, ven_023, ven_024, ven_027, sit_001) "
                                     "values (%1, 1, 'N', 'M', '', 8); "
                                     "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, "
                                     "quantidade_impressao, ite_008, ite_011, ite_013, sit_001) "
                                     "values (%1, 1, 1, 103, 1, 1, 'N', 'S', 2, 4)")
                          .arg(id));
  };
  auto rodada = [&] {
    timers->TmImpMobileTimer();
    timers->TrabalhoProducao().Aguardar();
  };
  pedido(3001);
  // Changed between runs, after Aguardar, so no worker is reading the list at that moment.
  imp.semPapel << QStringLiteral("COZINHA");
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), aviso).answer(ui::Ok);
    rodada();  // shown, on the GUI thread
    rodada();  // still failing: not again
  }
  // Both failed runs left the item waiting, which is why it prints by itself once there is paper
  // again.
  EXPECT_EQ(marcas(3001), QStringLiteral("1:NS"));
  EXPECT_TRUE(logDoDia().contains(aviso));

  imp.semPapel.clear();
  {
    // No message is scripted for this run, as a successful print has nothing to report.
    ScriptedDialogs d;
    rodada();  // printed: the items are marked
  }
  EXPECT_EQ(marcas(3001), QStringLiteral("1:SN"));

  // A new sale is needed to make the printer fail again: the item of 3001 is marked as printed and
  // would not be sent to it any more.
  pedido(3002);
  imp.semPapel << QStringLiteral("COZINHA");
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), aviso).answer(ui::Ok);
    rodada();  // failing again after it printed: shown again
  }
}

// ---------------------------------------------------------------- imported online orders

TEST_F(TimersMenuTest, PedidosImportadosDeHojeEOntemUmaVez) {
  // With the clock at 2026-09-01 the period starts at midnight of 08-31, so 4002 is just inside
  // and 4003, one second earlier, is out. Sale 4004 is not of type 'D' and 4005 does not ask for
  // automatic printing. The items start with the printed marks, so they must be released before
  // they can print.
  conn().execScript(QStringLiteral(R"SQL(
    update empresas set ifood_ativo = true;
    insert into venda (ven_001, emp_001, ven_023, ven_024, ven_004, sit_001, imprimir_automatico) values
      (4001, 1, 'N', 'D', '2026-09-01 11:00', 8, true),
      (4002, 1, 'N', 'D', '2026-08-31 00:00', 8, true),
      (4003, 1, 'N', 'D', '2026-08-30 23:59:59', 8, true),
      (4004, 1, 'N', 'M', '2026-09-01 11:00', 8, true),
      (4005, 1, 'N', 'D', '2026-09-01 11:30', 8, false);
    insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011, ite_013, sit_001)
      select v, 1, 1, 103, 2, 0, 'S', 'N', 0, 4 from unnest(array[4001, 4002, 4003, 4004, 4005]) v;
  )SQL"));
  geral("INTEGRACAO_ACEITA_AUTOMATICO", true);
  geral("IMPRIMIR_PRODUCAO_AUTOMATICO", true);
  geral("INTEGRACAO_IMP_MOTOBOY", true);
  std::vector<int> vias;
  // Replaces the courier hook with one that notes the sale number. It refers to a local list, and
  // TearDown restores the hooks.
  frmmenu().ganchos().ImprimirViaEntregador = [&](int id) { vias.push_back(id); };
  // The worker's printer factory is not set here, because this timer does its work within the call
  // and the results are checked straight after it.
  Impressoras imp;

  timers->TmrPedidosIntegracaoTimer();
  // Both of the last two days, each once: production tickets and the courier copy.
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("COZINHA")}));
  EXPECT_EQ(vias, (std::vector<int>{4001, 4002}));
  // The item began with these same marks, so they show that it was released and then marked again
  // only together with the two jobs counted above.
  EXPECT_EQ(marcas(4001), QStringLiteral("1:SN"));
  // The flag is cleared for the sales that were handled. 4003 and 4004 keep theirs because they
  // were not picked, and 4005 never had it.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(ven_001::text, ',' order by ven_001) from venda "
                                 "where imprimir_automatico")),
            QStringLiteral("4003,4004"));
  EXPECT_EQ(marcas(4003), QStringLiteral("1:SN"));  // never released
  const QString log = logDoDia();
  for (const char* linha :
       {"frmmenu.TmrPedidosIntegracaoTimer: INICIO", "VerificaPedidosIntegracao: INICIO",
        "VerificaPedidosIntegracao.ConfigAceitaAutomaticamenteIntegracao = HABILITADO",
        "VerificaPedidosIntegracao.ConfigImprimirProducaoAutomatico ou ConfigImprimirViaMotoboy = HABILITADO",
        "VerificaPedidosIntegracao: Encontrou a venda 4001 para imprimir.", "VerificaPedidosIntegracao.LiberaItensImpressao: REALIZADO",
        "VerificaPedidosIntegracao.ImprimePedidoProducaoDiretaNovo: DEPOIS", "frmmenu.TmrPedidosIntegracaoTimer: FIM"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha;

  // The cleared flags are what stop a second printing: the counts stay at two.
  timers->TmrPedidosIntegracaoTimer();
  EXPECT_EQ(imp.jobs.size(), 2);
  EXPECT_EQ(vias.size(), 2u);
}

// Each case stops the check at a later point: before it begins, at the automatic acceptance, and
// at the choice of what to print. In all of them the order keeps its flag and its item marks, so a
// later tick can still take it.
TEST_F(TimersMenuTest, PedidosImportadosQueNaoSeguemFicamParaOProximoTique) {
  struct Caso {
    const char* nome;
    bool ifood, aceita, producao, motoboy, gancho;
    // Together with the line that must appear, this shows how far the tick went, which the
    // untouched order alone could not tell.
    const char* ausente;  // a log line that must not appear
    const char* presente;
  };
  const Caso casos[] = {
      {"sem iFood nem cardápio", false, true, true, false, false, "VerificaPedidosIntegracao: INICIO",
       "frmmenu.TmrPedidosIntegracaoTimer: FIM"},
      {"sem aceite automático", true, false, true, false, false,
       "VerificaPedidosIntegracao.ConfigAceitaAutomaticamenteIntegracao", "VerificaPedidosIntegracao: INICIO"},
      {"nem produção nem motoboy", true, true, false, false, false, "Encontrou a venda",
       "ConfigAceitaAutomaticamenteIntegracao = HABILITADO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda; "
                                     "insert into venda (ven_001, emp_001, ven_023, ven_024, ven_004, sit_001, "
                                     "imprimir_automatico) values (4001, 1, 'N', 'D', '2026-09-01 11:00', 8, true); "
                                     "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_008, "
                                     "ite_011, ite_013, sit_001) values (4001, 1, 1, 103, 1, 'S', 'N', 0, 4); "
                                     "update empresas set ifood_ativo = %1")
                          .arg(c.ifood ? u"true" : u"false"));
    // The settings last from one case to the next, so all three are written each time.
    geral("INTEGRACAO_ACEITA_AUTOMATICO", c.aceita);
    geral("IMPRIMIR_PRODUCAO_AUTOMATICO", c.producao);
    geral("INTEGRACAO_IMP_MOTOBOY", c.motoboy);
    // The log keeps growing through the cases, so its length is noted and just the part added by
    // this tick is searched.
    const QString antes = logDoDia();
    Impressoras imp;
    timers->TmrPedidosIntegracaoTimer();
    const QString log = logDoDia().mid(antes.size());
    EXPECT_TRUE(imp.jobs.isEmpty());
    EXPECT_TRUE(valor(QStringLiteral("select imprimir_automatico from venda where ven_001 = 4001")).toBool());
    EXPECT_EQ(marcas(4001), QStringLiteral("1:SN"));
    EXPECT_FALSE(log.contains(QString::fromUtf8(c.ausente))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.presente))) << log.toStdString();
  }
}

// With the courier copy on and no courier slip to print in this system, the
// kitchen tickets still go out, once; the missing slip is one line of the log.
TEST_F(TimersMenuTest, PedidosImportadosSemViaDoEntregadorImprimemACozinha) {
  conn().execScript(QStringLiteral(R"SQL(
    update empresas set ifood_ativo = true;
    insert into venda (ven_001, emp_001, ven_023, ven_024, ven_004, sit_001, imprimir_automatico) values
      (4001, 1, 'N', 'D', '2026-09-01 11:00', 8, true),
      (4002, 1, 'N', 'D', '2026-09-01 11:10', 8, true);
    insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011, ite_013, sit_001)
      select v, 1, 1, 103, 2, 0, 'S', 'N', 0, 4 from unnest(array[4001, 4002]) v;
  )SQL"));
  geral("INTEGRACAO_ACEITA_AUTOMATICO", true);
  geral("IMPRIMIR_PRODUCAO_AUTOMATICO", true);
  geral("INTEGRACAO_IMP_MOTOBOY", true);
  // The courier setting stays on while the function that would print the slip is absent.
  frmmenu().ganchos().ImprimirViaEntregador = nullptr;
  Impressoras imp;

  timers->TmrPedidosIntegracaoTimer();
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("COZINHA")}));
  // The flags are cleared although no courier slip came out. If they stayed, the kitchen would get
  // the same tickets again at each tick.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from venda where imprimir_automatico")).toInt(), 0);
  const QString log = logDoDia();
  EXPECT_FALSE(log.contains(QStringLiteral("Erro VerificaPedidosIntegracao"))) << log.toStdString();
  for (int venda : {4001, 4002})
    EXPECT_EQ(log.count(QStringLiteral("via do entregador da venda %1 não impressa").arg(venda)), 1) << venda;

  timers->TmrPedidosIntegracaoTimer();  // printed once
  EXPECT_EQ(imp.jobs.size(), 2);
}

// ---------------------------------------------------------------- the WhatsApp queue

class WhatsTest : public TimersMenuTest {
 protected:
  // Sets up a queue with one row of each kind: a text, an empty row, a document and one already
  // sent. The token holds a quote to test the JSON escaping, the owner's phone has spaces and
  // punctuation to be stripped, and the empty sender phone makes the default one serve.
  void SetUp() override {
    TimersMenuTest::SetUp();
    // The address is stored with a slash at its end, yet the request line expected below has a
    // single one, so joining the path must not double it.
    GravarGeralTexto(QStringLiteral("WHATS_URL_GATEWAY"), servidor.endereco() + QStringLiteral("/"));
    GravarSegredoConfiguracao(QStringLiteral("WHATS_CHAVE_PADRAO"), QStringLiteral("chave-padrao"));
    GravarGeralTexto(QStringLiteral("WHATS_TELEFONE_PADRAO"), QStringLiteral("5511999990000"));
    conn().execScript(QStringLiteral(R"SQL(
      update empresas set telefone_proprietario = ' (11) 98765-4321 ', token_whats = 'tok"1', telefone_whats = null
       where emp_001 = 1;
      insert into eventos_whats (id, data, usuario, texto, arquivo, flag_enviado) values
        (1, '2026-09-01 10:00', 1, 'fechamento', null, false),
        (2, '2026-09-01 09:00', 1, null, null, false),
        (3, '2026-09-01 11:00', 1, null, decode(repeat('QUJD', 100), 'base64'), false),
        (4, '2026-09-01 08:00', 1, 'já enviado', null, true);
    )SQL"));
    Projeto.sEmpFantasia = QStringLiteral("Pizzaria Boa");
    Projeto.sUsuarioCaixa = QStringLiteral("ANA");
    frmmenu().ganchos().InternetDisponivel = [] { return true; };
  }
  // Row 4 is marked from the start, so its number is in the list even when nothing was sent.
  QString enviados() {
    return valor(QStringLiteral("select string_agg(id::text, ',' order by id) from eventos_whats where flag_enviado"))
        .toString();
  }
  // The sending runs in the background; without the wait the requests and marks would be read too
  // early.
  void rodada() {
    timers->TmrWhatsTimer();
    timers->TrabalhoWhats().Aguardar();
  }
  // Answers 200 with an empty JSON object unless a test sets its own handler. As a member it
  // exists before SetUp runs, which needs its address.
  kvtest::ServidorHttpLocal servidor{QByteArrayLiteral("{}"), 200};
};

TEST_F(WhatsTest, AFilaVaiAoGatewayComOsCorposDaMensagemESoO200Marca) {
  rodada();
  const std::vector<kvtest::PedidoHttp> p = servidor.pedidos();
  ASSERT_EQ(p.size(), 2u);  // the empty row is skipped, the sent one not read
  for (const kvtest::PedidoHttp& x : p) {
    EXPECT_EQ(x.linha, QByteArrayLiteral("POST /api/WhatsGw/Send HTTP/1.1"));
    EXPECT_TRUE(x.cabecalho("Content-Type").startsWith("application/json"));
  }
  // Checks the whole body, so the order of the fields counts too. The token's quote arrives
  // escaped, the phone as 5511987654321, and a no-break space stands between "operador" and the
  // name.
  EXPECT_EQ(QString::fromUtf8(p[0].corpo),
            QStringLiteral(R"({"apikey":"tok\"1","phone_number":"5511999990000","contact_phone_number":"5511987654321",)"
                           R"("message_custom_id":"Pizzaria Boa","message_type":"text","message_body":"Olá, \r\n\r\n)"
                           R"(Segue fechamento de caixa detalhado do dia 01/09/2026, operador)") +
                QChar(0x00A0) + QStringLiteral(R"(ANA.","check_status":"1"})"));
  // The file travels as base64 inside the JSON text. Its 400 characters must come as one unbroken
  // run, without the line breaks some encoders add.
  EXPECT_EQ(QString::fromUtf8(p[1].corpo),
            QStringLiteral(R"({"apikey":"tok\"1","phone_number":"5511999990000","contact_phone_number":"5511987654321",)"
                           R"("message_custom_id":"Pizzaria Boa","message_type":"document","message_body":")") +
                QString(QStringLiteral("QUJD")).repeated(100) +
                QStringLiteral(R"(","download":"1","message_body_mimetype":"application/pdf",)"
                               R"("message_body_filename":"RelatorioCaixa.pdf"})"));
  // Row 2 has neither text nor file: it is passed over but not marked as sent.
  EXPECT_EQ(enviados(), QStringLiteral("1,3,4"));
  // The file written for the document is removed once the gateway has accepted it.
  EXPECT_FALSE(QFile::exists(app::resolve(QStringLiteral("RelatorioCaixa.PDF"))));
  // The key never reaches the log.
  EXPECT_FALSE(logDoDia().contains(QStringLiteral("tok\"1")));
}

TEST_F(WhatsTest, OutraRespostaDeixaPendenteEADefaultDaInstalacaoServeSemChaveDaEmpresa) {
  // An empty token counts as no token, so the installation's key is used, while the company's own
  // sender phone takes the place of the default one.
  conn().execScript(QStringLiteral("update empresas set token_whats = '', telefone_whats = '5521900000000'"));
  // Refuses documents and accepts the rest, so one run holds both a failure and a success.
  servidor.tratar([](const kvtest::PedidoHttp& p) {
    return kvtest::RespostaHttp{p.corpo.contains("\"document\"") ? 500 : 200, "{}", {}};
  });
  rodada();
  const std::vector<kvtest::PedidoHttp> p = servidor.pedidos();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0].corpo.startsWith(R"({"apikey":"chave-padrao","phone_number":"5521900000000",)"));
  EXPECT_EQ(enviados(), QStringLiteral("1,4"));
  // The document stays pending, its file kept for the next run to write again.
  rodada();
  // Two requests from the first run plus one retry of the document. The accepted text is not sent
  // twice.
  EXPECT_EQ(servidor.pedidos().size(), 3u);
  EXPECT_EQ(enviados(), QStringLiteral("1,4"));
}

// Each case fails one condition and meets the other: a terminal with internet, then a server
// without it. The run must not even start, so the queue stays as it was.
TEST_F(WhatsTest, SoOServidorComInternetEnvia) {
  struct Caso {
    const char* nome;
    int tipoPc;
    bool internet;
  };
  for (const Caso& c : {Caso{"terminal", 1, true}, Caso{"sem internet", 0, false}}) {
    SCOPED_TRACE(c.nome);
    GravarTipoPC(c.tipoPc);
    // The hook refers to the loop's current case, so it is set anew in each pass.
    frmmenu().ganchos().InternetDisponivel = [&c] { return c.internet; };
    timers->TmrWhatsTimer();
    EXPECT_FALSE(timers->TrabalhoWhats().Ativo());
    timers->TrabalhoWhats().Aguardar();
    EXPECT_TRUE(servidor.pedidos().empty());
    EXPECT_EQ(enviados(), QStringLiteral("4"));
  }
}

// Brackets, dots, dashes and spaces are dropped and 55 goes in front: "[21]3333.4444" becomes
// 552133334444. A text with no digits gives an empty result, not a bare 55, so it cannot be taken
// for a number.
TEST(WhatsDestinatario, CincoECincoESoOsDigitos) {
  struct Caso {
    const char* telefone;
    const char* destinatario;
  };
  const Caso casos[] = {
      {"(11) 98765-4321", "5511987654321"},
      {" 11 9 8765 4321 ", "5511987654321"},
      {"[21]3333.4444", "552133334444"},
      {"", ""},
      {" - ", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DestinatarioWhats(QString::fromUtf8(c.telefone)), QString::fromUtf8(c.destinatario)) << c.telefone;
}

// ---------------------------------------------------------------- lamps, status, backups

TEST_F(TimersMenuTest, LampadasDaIntegracaoEDoSinkora) {
  // The test's own program is sure to be running, so its name stands in for a companion that is
  // on.
  const QString esteTeste = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  struct Caso {
    bool comandaWeb;
    // Null means this test's own program, which is found running.
    const char* executavel;
    const char* textoCx;
    const char* textoSinkora;
  };
  const Caso casos[] = {
      {true, nullptr, "Integração On", "Sinkora On"},
      {false, "kv-nao-existe", "Integração Off", "Sinkora Off"},
  };
  for (const Caso& c : casos) {
    conn().execScript(QStringLiteral("update empresas set comandaweb_ativo = %1").arg(c.comandaWeb ? u"true" : u"false"));
    GravarGeralTexto(QStringLiteral("EXECUTAVEL_INTEGRACAO"), c.executavel ? QString::fromLatin1(c.executavel) : esteTeste);
    timers->TmrAttCaixaAbertoTimer();
    EXPECT_EQ(timers->LblCx->text(), QString::fromUtf8(c.textoCx));
    EXPECT_EQ(timers->LblSinkora->text(), QString::fromUtf8(c.textoSinkora));
    // The first lamp follows the company's setting and the second the running process. Each paints
    // its shape and its caption in the same colour.
    const QColor cx = c.comandaWeb ? QColor(0, 128, 0) : QColor(255, 0, 0);
    const QColor sk = c.executavel ? QColor(255, 0, 0) : QColor(0, 128, 0);
    EXPECT_EQ(timers->ShapeCx->Cor(), cx);
    EXPECT_EQ(timers->LblCx->palette().color(QPalette::WindowText), cx);
    EXPECT_EQ(timers->ShapeSinkora->Cor(), sk);
    EXPECT_EQ(timers->LblSinkora->palette().color(QPalette::WindowText), sk);
  }
  // A click on the lamp asks to start the companion only when it is not running.
  {
    ScriptedDialogs d;
    // The last case left a program name that is not running, so the click leads to the question.
    // The answer is No, so nothing gets started.
    d.expectQuestion(QStringLiteral("Deseja abrir o Sinkora?")).answer(ui::No);
    timers->LblSinkoraClick();
  }
  // Running: the click asks it, through its single-instance guard (a local
  // socket named after its folder), to show its window, also from the tray.
  GravarGeralTexto(QStringLiteral("EXECUTAVEL_INTEGRACAO"), esteTeste);
  // Keeps the event loop turning while it waits, as the answers arrive through it. After 20
  // seconds it gives up without an error, and the checks that follow it report the failure.
  auto esperar = [](const std::function<bool()>& pronto) {
    const QDeadlineTimer prazo(20000);
    while (!pronto() && !prazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  {
    ScriptedDialogs d;
    // Plays the running companion: it holds the guard for the same folder the click asks for. It
    // is released at the end of this block, which leaves the next one with a process that runs but
    // does not answer.
    TInstanciaUnica sinkora(app::programDir());
    ASSERT_TRUE(sinkora.Adquirir());
    int pedidos = 0;
    sinkora.OnOutraInstancia = [&] { ++pedidos; };
    timers->LblSinkoraClick();
    esperar([&] { return pedidos > 0; });
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(d.shown().empty());
  }
  // Running but not answering (another installation's, or hung): it is said.
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O Sinkora está em execução, mas não respondeu ao pedido para mostrar a janela."));
    timers->LblSinkoraClick();
    // The box comes after the request has gone unanswered, not during the click itself, so the
    // test must wait for it.
    esperar([&] { return !d.shown().empty(); });
  }
}

// Counts whole days and drops the rest: 2 days and 23 hours give 2. The sign is dropped too, so a
// date three days ahead gives 3.
TEST_F(TimersMenuTest, DiasSemBackup) {
  struct Caso {
    const char* envio;  // data_envio_ftp
    int dias;
  };
  const Caso casos[] = {
      {"2026-08-29 13:00:41", 2},  // 2 days and 23 hours
      {"2026-08-29 12:00:41", 3},
      {"2026-09-01 12:00:41", 0},
      {"2026-09-04 12:00:41", 3},  // ahead of this computer: the distance all the same
      {nullptr, 46266},           // never: day 0 of the date-time scale
  };
  for (const Caso& c : casos) {
    // The quotes are added just for a real date, since a quoted null would be read as a text and
    // refused as a date.
    conn().execScript(QStringLiteral("update empresas set data_envio_ftp = %1 where emp_001 = 1")
                          .arg(c.envio ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.envio)) : QStringLiteral("null")));
    EXPECT_EQ(frmmenu().ganchos().DiasSemBackup(), c.dias) << (c.envio ? c.envio : "null");
  }
}

TEST_F(TimersMenuTest, TextosDaBarraDeStatusEUltimoBackup) {
  Projeto.sUsuario = QStringLiteral("ANA");
  Projeto.sEmp = QStringLiteral("PIZZARIA BOA LTDA");
  Projeto.iIDCaixa = 12;
  Projeto.sUsuarioCaixa = QStringLiteral("ANA");
  // The opening is kept in two values: the panel takes the day from this one and the hour from the
  // next, giving 01/09/2026 08:05.
  Projeto.dCaixaDataAbertura = QDateTime(QDate(2026, 9, 1), QTime(0, 0));
  Projeto.dCaixaHoraAbertura = QDateTime(QDate(2026, 9, 1), QTime(8, 5));
  conn().execScript(QStringLiteral("update empresas set data_sincronizacao_endpoint = '2026-09-01 11:58:07'"));
  frmmenu().ganchos().AtualizarBarraStatus();
  EXPECT_EQ(timers->Panels[0]->text(), QStringLiteral("ANA"));
  EXPECT_TRUE(timers->Panels[1]->text().startsWith(QStringLiteral("SERVIDOR: ")));
  EXPECT_TRUE(timers->Panels[2]->text().startsWith(QStringLiteral("PC LOCAL: ")));
  EXPECT_EQ(timers->Panels[3]->text(), QStringLiteral("CAIXA ABERTO: (12 - ANA) ABERTURA: 01/09/2026 08:05"));
  EXPECT_EQ(timers->Panels[4]->text(), QStringLiteral("PIZZARIA BOA LTDA"));
  EXPECT_EQ(timers->LblDataSincronizacao->text(), QStringLiteral("Sincronização OK: 01/09/2026 11:58:07 "));
  // The other register values are left filled in, so the zero number alone makes the panel say the
  // register is closed.
  Projeto.iIDCaixa = 0;
  timers->tmStatusTimer();
  EXPECT_EQ(timers->Panels[3]->text(), QStringLiteral("CAIXA FECHADO"));

  // The printer set-up's error goes to the first panel.
  AvisoBarraStatus(QStringLiteral("Erro Impressora POS: porta fechada"));
  EXPECT_EQ(timers->Panels[0]->text(), QStringLiteral("Erro Impressora POS: porta fechada"));

  frmmenu().ganchos().MostrarUltimoBackup();
  // Without a backup the date falls back to day 0 of the date-time scale, 30/12/1899.
  EXPECT_EQ(timers->LblBackup->text(), QStringLiteral("Último Backup realizado dia [30/12/1899]"));
  QDir().mkpath(app::resolve(QStringLiteral("BackupTremolin")));
  for (const char* nome : {"BackupTremolin/bkp_20260901.ZIP", "BackupTremolin/outro.zip"}) {
    QFile f(app::resolve(QString::fromLatin1(nome)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  frmmenu().ganchos().MostrarUltimoBackup();
  // Compared with the computer's real date and not with the fixed clock, because the date comes
  // from files created a moment ago.
  EXPECT_EQ(timers->LblBackup->text(), QStringLiteral("Último Backup realizado dia [%1]")
                                           .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

// The timer switches itself off in its tick whatever the check gives: nothing new, a new version
// or an error. An error ends in the log and starts no update.
TEST_F(TimersMenuTest, AVerificacaoDeAtualizacaoUmaVezEmSegundoPlano) {
  std::vector<bool> atualizacoes;  // the background flag of each update
  frmmenu().ganchos().AtualizarVersao = [&](bool segundoPlano) { atualizacoes.push_back(segundoPlano); };
  struct Caso {
    const char* nome;
    // Stands in for the question to the update server; the last case throws to act as a server
    // that does not answer.
    std::function<bool()> existe;
    std::vector<bool> atualizacoes;
    const char* log;  // a line of the daily log, or none
  };
  const Caso casos[] = {
      {"sem versão nova", [] { return false; }, {}, nullptr},
      {"versão nova", [] { return true; }, {true}, nullptr},
      {"servidor de atualização fora", []() -> bool { throw std::runtime_error("sem resposta do servidor"); }, {},
       "TimerAtualizacaoTimer: sem resposta do servidor"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    atualizacoes.clear();
    frmmenu().ganchos().ExisteAtualizacao = c.existe;
    // The tick of the case before switched the timer off, so it is started again for each one.
    frmmenu().ganchos().AtivarTimer(QStringLiteral("TimerAtualizacao"));
    EXPECT_TRUE(timers->TimerAtualizacao->Disparar());
    EXPECT_FALSE(timers->TimerAtualizacao->Enabled());  // one tick
    // The single true in the second case means that the update was asked to run in the background;
    // the other cases ask for none.
    EXPECT_EQ(atualizacoes, c.atualizacoes);
    if (c.log) {
      EXPECT_TRUE(logDoDia().contains(QString::fromUtf8(c.log)));
    }
  }
}

}  // namespace
