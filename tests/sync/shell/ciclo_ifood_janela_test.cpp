// The iFood cycle as the companion's window runs it, with manual timers and
// iFood as a local stand-in: the 30 s pass imports, the three status jobs
// are hand-overs that run 5 s later as jobs of their own (after the cycle,
// never inside it, one pending per job), nothing with iFood switched off;
// the manual test with its file setting; "Teste Eventos".
#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <nlohmann/json.hpp>

#include "common/MerchantTeste.h"
#include "apoio_sinkora.h"
#include "common/MerchantIfood.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/OperacoesPrograma.h"
#include "sync/shell/ProgramaSinkora.h"

using nlohmann::json;

namespace {

const QStringList kFontesStatus{"BuscarDespacho", "BuscarProntoPraRetirar", "BuscarVendasCanceladas"};

// The program's operations, with a hook run inside the cycle's job after its work.
class OperacoesComGancho : public OperacoesSinkoraPrograma {
 public:
  void PedidoIFoodVersaoMerchant(TfrmPrincipal& j) override {
    OperacoesSinkoraPrograma::PedidoIFoodVersaoMerchant(j);
    if (dentroDoCiclo) dentroDoCiclo(j);
  }
  std::function<void(TfrmPrincipal&)> dentroDoCiclo;
};

class CicloIFoodJanelaTest : public kvtest::SinkoraTest {
 protected:
  void SetUp() override {
    SinkoraTest::SetUp();
    DefinirOperacoesSinkora(&programa);
    DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoMerchant>());
    kvtest::PrepararImportacaoMerchant(conn(), ifood, cep, QDateTime::currentDateTime());
    ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET horario_bkp = NULL, comandaweb_ativo = false, ifood_ativo = true"));
  }
  void TearDown() override {
    DefinirOperacoesSinkora(nullptr);
    DefinirGravadorPedidoIFood(nullptr);
    SinkoraTest::TearDown();
  }
  void servir(const std::string& id) {
    ifood.servirPedido(QString::fromStdString(id), QByteArray::fromStdString(kvtest::PedidoMerchantBase(id).dump()));
    ifood.aceitarAcoes({QString::fromStdString(id)});
  }
  // Today's sale out for delivery, for the dispatch job.
  void emEntrega(const QString& pedido) {
    ExecutarSQLParametros(conn(),
                          "INSERT INTO VENDA (VEN_001, EMP_001, VEN_004, SIT_001, CANAL, PEDIDO_IFOOD, CHAVE_INTEGRACAO,"
                          " B_TAXA_ENTREGA, IFOOD_STATUS, IFOOD_CANCELADO_AUTOMATICO)"
                          " VALUES (900, 1, now(), 6, 1, :P, :CHAVE, true, 0, false)",
                          ArrayDeVariant(pedido, "IFOOD:" + pedido));
  }
  size_t despachos(const QString& pedido) const { return ifood.pedidosAcao(pedido, "dispatch").size(); }
  int vendas(const QString& pedido) {
    int n = -1;
    BuscarInteiro(conn(), n, QStringLiteral("SELECT count(*) FROM venda WHERE chave_integracao = 'IFOOD:%1'").arg(pedido));
    return n;
  }

  OperacoesComGancho programa;
  kvtest::SubstitutoIFood ifood;
  kvtest::ServidorHttpLocal cep;
};

TEST_F(CicloIFoodJanelaTest, TheTickImportsAndTheStatusJobsRunFiveSecondsLaterAfterTheCycle) {
  emEntrega(QStringLiteral("s-1"));
  servir("n-1");
  ifood.adicionarEvento(QStringLiteral("loja-42"), QStringLiteral("e-1"), QStringLiteral("PLACED"), QStringLiteral("n-1"));
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));

  // Inside the cycle's job, after its work: the hand-overs wait; firing them
  // now only queues their jobs behind the running one.
  QStringList dentro;
  programa.dentroDoCiclo = [&](TfrmPrincipal& janela) {
    for (const QString& f : kFontesStatus) {
      app::TTimer* t = janela.Fila().EntregaPendente(f);
      if (!t) {
        dentro << f + QStringLiteral(" sem entrega");
        continue;
      }
      EXPECT_EQ(t->Interval(), 5000) << f.toStdString();
      EXPECT_TRUE(t->Disparar());
    }
    EXPECT_EQ(janela.Fila().Processar(), 0) << "nothing runs inside a job";
    if (despachos(QStringLiteral("s-1")) != 0) dentro << QStringLiteral("despacho dentro do ciclo");
  };
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  EXPECT_FALSE(j.tmrIFoodSite->Enabled());
  j.Fila().Processar();
  EXPECT_TRUE(dentro.isEmpty()) << dentro.join(", ").toStdString();
  EXPECT_EQ(vendas(QStringLiteral("n-1")), 1);
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
  // The jobs queued during the cycle ran right after it, each once.
  EXPECT_EQ(despachos(QStringLiteral("s-1")), 1u);
  for (const QString& f : kFontesStatus) EXPECT_FALSE(j.Fila().Pendente(f)) << f.toStdString();
}

TEST_F(CicloIFoodJanelaTest, AtMostOneStatusJobIsPendingEachAndRunsOnlyWhenItsWaitEnds) {
  emEntrega(QStringLiteral("s-2"));
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  j.Fila().Processar();
  std::map<QString, app::TTimer*> primeiras;
  for (const QString& f : kFontesStatus) {
    primeiras[f] = j.Fila().EntregaPendente(f);
    ASSERT_NE(primeiras[f], nullptr) << f.toStdString();
  }
  // Two more ticks before the wait ends: still the same one pending each.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(j.tmrIFoodSite->Disparar());
    j.Fila().Processar();
  }
  for (const QString& f : kFontesStatus) EXPECT_EQ(j.Fila().EntregaPendente(f), primeiras[f]) << f.toStdString();
  EXPECT_EQ(despachos(QStringLiteral("s-2")), 0u) << "not before the wait";
  for (const QString& f : kFontesStatus) EXPECT_TRUE(j.Fila().EntregaPendente(f)->Disparar());
  j.Fila().Processar();
  EXPECT_EQ(despachos(QStringLiteral("s-2")), 1u);
  for (const QString& f : kFontesStatus) EXPECT_FALSE(j.Fila().Pendente(f)) << f.toStdString();
}

TEST_F(CicloIFoodJanelaTest, AStatusJobThatFailsReachesTheWindowsHandlerAndTheOthersStillRun) {
  emEntrega(QStringLiteral("s-4"));
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  j.Fila().Processar();
  // The cancellation job's selection cannot run.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE venda RENAME COLUMN ifood_cancelado_automatico TO x_cancelado"));
  for (const QString& f : kFontesStatus) EXPECT_TRUE(j.Fila().EntregaPendente(f)->Disparar());
  j.Fila().Processar();
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE venda RENAME COLUMN x_cancelado TO ifood_cancelado_automatico"));
  EXPECT_EQ(despachos(QStringLiteral("s-4")), 1u);
  EXPECT_EQ(linhasLogGeral().filter(QStringLiteral("Erro de integração: ")).size(), 1) << linhasLogGeral().join('\n').toStdString();
  // The next tick hands the jobs over again.
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  j.Fila().Processar();
  for (const QString& f : kFontesStatus) EXPECT_TRUE(j.Fila().Pendente(f)) << f.toStdString();
}

TEST_F(CicloIFoodJanelaTest, WithIFoodSwitchedOffAtStartNothingRuns) {
  ExecutarSQL(conn(), QStringLiteral("UPDATE EMPRESAS SET ifood_ativo = false"));
  servir("n-3");
  ifood.adicionarEvento(QStringLiteral("loja-42"), QStringLiteral("e-3"), QStringLiteral("PLACED"), QStringLiteral("n-3"));
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  j.Fila().Processar();
  for (const QString& f : kFontesStatus) EXPECT_FALSE(j.Fila().Pendente(f)) << f.toStdString();
  EXPECT_TRUE(ifood.servidor.pedidos("GET", kvtest::SubstitutoIFood::kCaminhoPolling).empty());
  EXPECT_EQ(vendas(QStringLiteral("n-3")), 0);
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
}

TEST_F(CicloIFoodJanelaTest, TheManualTestImportsTheFileOfItsSettingAndRestartsTheTimersAlertIncluded) {
  json pedido = kvtest::PedidoMerchantBase("m-9");
  pedido["createdAt"] = "2026-12-19T12:50:00.123456X";
  QFile f(workDir() + QStringLiteral("/pedido_manual.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(pedido.dump(2)));  // on several lines
  f.close();
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_ARQUIVO_TESTE"), f.fileName());
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_EQ(TfrmPrincipal::ArquivoTesteIFood(), f.fileName());
  j.TmrTocaPedidos->setEnabled(true);
  j.dxbrlrgbtn4Click();
  j.Fila().Processar();
  EXPECT_EQ(vendas(QStringLiteral("m-9")), 1);
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
  EXPECT_TRUE(j.Timer3->Enabled());
  EXPECT_TRUE(j.TmrTocaPedidos->Enabled()) << "the waiting-order alert is on again";
  EXPECT_TRUE(ifood.reconhecidos().isEmpty());

  // Without the file: nothing is imported, the error reaches the general log
  // and the timers are on again all the same.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_ARQUIVO_TESTE"),
                                            QStringLiteral("nao_existe.txt"));
  EXPECT_EQ(TfrmPrincipal::ArquivoTesteIFood(), programDir() + QStringLiteral("/nao_existe.txt"));
  j.tmrIFoodSite->setEnabled(false);
  j.TmrTocaPedidos->setEnabled(false);
  j.dxbrlrgbtn4Click();
  j.Fila().Processar();
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
  EXPECT_TRUE(j.TmrTocaPedidos->Enabled());
  EXPECT_FALSE(linhasLogGeral().filter(QStringLiteral("nao_existe.txt")).isEmpty()) << linhasLogGeral().join('\n').toStdString();
}

TEST_F(CicloIFoodJanelaTest, TesteEventosLogsRunsTheOnlineMenuEventsOnceAndHidesTheMenu) {
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  j.SubMCadastros->show();
  j.TesteEnvento();
  EXPECT_TRUE(j.memoLogSite->toPlainText().contains(QStringLiteral(" : Teste Eventos Zandri Web.")));
  EXPECT_TRUE(j.Fila().Pendente(QStringLiteral("ComandaWeb_Eventos")));
  EXPECT_TRUE(j.SubMCadastros->isHidden());
}

}  // namespace

// The orders set aside are listed with their errors; "Integrar novamente"
// runs a cycle at once that takes the chosen one again.
TEST_F(CicloIFoodJanelaTest, AnOrderSetAsideIsShownAndTakenAgainOnRequest) {
  servir("n-9");
  ifood.adicionarEvento(QStringLiteral("loja-42"), QStringLiteral("e-9"), QStringLiteral("PLACED"), QStringLiteral("n-9"));
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  EXPECT_FALSE(j.pnlPedidosComFalha->isVisibleTo(&j));
  for (int i = 0; i < TPedidosComFalha::kTentativas; ++i)
    j.FPedidosComFalha.Falhou(QStringLiteral("n-9"), QStringLiteral("Dn-9"), QStringLiteral("valor muito longo"));
  EXPECT_TRUE(j.pnlPedidosComFalha->isVisibleTo(&j));
  ASSERT_EQ(j.lstPedidosComFalha->count(), 1);
  EXPECT_EQ(j.lstPedidosComFalha->item(0)->text(), QStringLiteral("Pedido Dn-9 (n-9): valor muito longo"));
  // The timer's cycle passes it over.
  EXPECT_TRUE(j.tmrIFoodSite->Disparar());
  j.Fila().Processar();
  EXPECT_EQ(vendas(QStringLiteral("n-9")), 0);
  EXPECT_EQ(ifood.eventosPendentes(), (QStringList{"e-9"}));
  // Asked for again: a cycle runs as the next job and imports it.
  j.lstPedidosComFalha->setCurrentRow(0);
  j.btnIntegrarNovamente->click();
  EXPECT_FALSE(j.pnlPedidosComFalha->isVisibleTo(&j));
  j.Fila().Processar();
  EXPECT_EQ(vendas(QStringLiteral("n-9")), 1);
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
  EXPECT_TRUE(j.tmrIFoodSite->Enabled());
}
