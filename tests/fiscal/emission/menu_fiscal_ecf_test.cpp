// The checkout's fiscal menu, against the printer and card-client doubles and
// on this installation's refusing printer.
#include <gtest/gtest.h>

#include "EcfTefDuplo.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "fiscal/emission/RegistroFormularios.h"
#include "fiscal/emission/forms/TfrmPDVMenuFiscalECF.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

using kvtest::EcfDuplo;
using kvtest::TefDuplo;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kPerguntaZ =
    u("A Redução Z vai bloquear o ECF até o próximo dia útil. Confirma a geração da Redução Z?");

class MenuFiscalECFTest : public kvtest::ProgramDirTest {
 protected:
  // The clock stands at 20 May 2026, 10:00, which fixes the dates the form proposes. Pauses are
  // noted in esperas instead of slept. The form is not built here, so a test can still store
  // settings before opening it.
  void SetUp() override {
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0, 0)); });
    app::setEspera([this](int ms) { esperas << ms; });
    dialogos = std::make_unique<ScriptedDialogs>();
    duplos = std::make_unique<kvtest::InstalarDuplosEcfTef>();
  }
  // The form goes first, while the printer and card doubles it works with still exist. The pause
  // function is reset because its lambda holds a pointer to this fixture.
  void TearDown() override {
    form.reset();
    duplos.reset();
    dialogos.reset();
    app::resetEspera();
    ProgramDirTest::TearDown();
  }
  // Builds the form and runs FormShow as an opening would. Settings the form reads must be stored
  // before this call.
  TfrmPDVMenuFiscalECF& abrir() {
    form = std::make_unique<TfrmPDVMenuFiscalECF>();
    form->FormShow();
    return *form;
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
  std::unique_ptr<kvtest::InstalarDuplosEcfTef> duplos;
  std::unique_ptr<TfrmPDVMenuFiscalECF> form;
  QList<int> esperas;
};

TEST_F(MenuFiscalECFTest, ReadingsConnectRunAndDisconnectWithTheChosenRange) {
  auto& f = abrir();
  // The range offered runs from the first day of the current month to today, both by the fixed
  // clock.
  EXPECT_EQ(f.edtDtInicial->date(), QDate(2026, 5, 1));
  EXPECT_EQ(f.edtDtFinal->date(), QDate(2026, 5, 20));
  EXPECT_TRUE(f.rbIntervaloData->isChecked());
  EXPECT_EQ(f.edtCOOInicial->value(), 1);
  EXPECT_EQ(f.edtCOOFinal->value(), 1);

  // porCoo picks the range button. The X reading takes no range, so its command has no arguments.
  struct Caso {
    const char* nome;
    void (TfrmPDVMenuFiscalECF::*botao)();
    bool porCoo;
    const char* comando;
  } casos[] = {
      {"X reading", &TfrmPDVMenuFiscalECF::btLeituraXClick, false, "LeituraX"},
      {"complete by dates", &TfrmPDVMenuFiscalECF::btLeituraMFClick, false,
       "LeituraMemoriaFiscal(01/05/2026;20/05/2026;completa)"},
      {"simplified by dates", &TfrmPDVMenuFiscalECF::btLeituraMFSClick, false,
       "LeituraMemoriaFiscal(01/05/2026;20/05/2026;simplificada)"},
      {"complete by counters", &TfrmPDVMenuFiscalECF::btLeituraMFClick, true, "LeituraMemoriaFiscal(40;45;completa)"},
      {"simplified by counters", &TfrmPDVMenuFiscalECF::btLeituraMFSClick, true,
       "LeituraMemoriaFiscal(40;45;simplificada)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    (c.porCoo ? f.rbIntervaloCOO : f.rbIntervaloData)->setChecked(true);
    // The counters are filled in the date cases too: the button chosen must decide the range, not
    // the fields that have a value.
    f.edtCOOInicial->setValue(40);
    f.edtCOOFinal->setValue(45);
    duplos->comandosEcf.clear();
    (f.*c.botao)();
    // The whole list is compared, so a second command, or one sent outside the connection, fails
    // the case.
    EXPECT_EQ(duplos->comandosEcf, (QStringList{u("Ativar"), u(c.comando), u("Desativar")}));
  }
  EXPECT_TRUE(dialogos->shown().empty());
}

TEST_F(MenuFiscalECFTest, TheZReductionAsksUnlessThePrinterRequiresIt) {
  // When the printer itself requires the reduction there is no question to decline; in the other
  // state the answer decides.
  struct Caso {
    const char* nome;
    dev::EstadoECF estado;
    bool pergunta;
    int resposta;
    bool reduz;
  } casos[] = {
      {"required: at once", dev::EstadoECF::estRequerZ, false, 0, true},
      {"confirmed", dev::EstadoECF::estLivre, true, ui::Yes, true},
      {"declined", dev::EstadoECF::estLivre, true, ui::No, false},
  };
  auto& f = abrir();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    duplos->ecf->estado = c.estado;
    duplos->comandosEcf.clear();
    // The boxes of the earlier cases are dropped so that the count at the end of the pass belongs
    // to this case alone.
    dialogos->clearShown();
    if (c.pergunta) dialogos->expectMessage(u("Atenção"), kPerguntaZ).answer(c.resposta);
    f.btReducaoZClick();
    EXPECT_EQ(duplos->comandosEcf.contains(u("ReducaoZ")), c.reduz);
    // The printer is disconnected in the declined case too, not only after a reduction.
    EXPECT_EQ(duplos->comandosEcf.last(), u("Desativar"));
    EXPECT_EQ(dialogos->shown().size(), c.pergunta ? 1u : 0u);
  }
}

// Two failures at different points: first the command fails on an open connection, then the
// connection itself is refused. Desativar is sent in both, and in the second no reading is tried.
TEST_F(MenuFiscalECFTest, AnErrorIsShownAndThePrinterLeftDisconnected) {
  auto& f = abrir();
  duplos->ecf->falhas[u("LeituraX")] = u("Pouco papel");
  dialogos->expectMessage(u("Atenção"), u("Erro ao completar o procedimento:\nPouco papel"));
  f.btLeituraXClick();
  EXPECT_EQ(duplos->comandosEcf, (QStringList{u("Ativar"), u("LeituraX"), u("Desativar")}));
  EXPECT_FALSE(duplos->ecf->ativo);

  duplos->ecf->recusaConexao = true;
  duplos->comandosEcf.clear();
  dialogos->expectMessage(u("Atenção"), u("Erro ao completar o procedimento:\nPorta não encontrada"));
  f.btLeituraMFClick();
  EXPECT_EQ(duplos->comandosEcf, (QStringList{u("Ativar"), u("Desativar")}));
}

TEST_F(MenuFiscalECFTest, TheCardAdministrationInitialisesTheConfiguredClientOnce) {
  // Stored before abrir because the form takes its client type from this setting when it opens.
  GravarGeralInteiro(u("cbTEFGP"), dev::gpCliSiTef);
  auto& f = abrir();
  EXPECT_EQ(f.tipo_tef, dev::gpCliSiTef);
  f.btTransacoesADMTEFClick();
  f.btTransacoesADMTEFClick();
  // Two clicks give one Inicializar and two ADM: the client is initialised on first use and then
  // kept.
  EXPECT_EQ(duplos->comandosTef, (QStringList{u("Inicializar(4)"), u("ADM(4)"), u("ADM(4)")}));
  EXPECT_TRUE(duplos->comandosEcf.isEmpty());  // the printer is reached only through the client's events

  // With the list emptied the client counts as not initialised, so the next click tries again and
  // meets the refusal.
  duplos->tef->inicializados.clear();
  duplos->tef->recusaInicializar = true;
  dialogos->expectMessage(u("Atenção"), u("Erro ao completar o procedimento:\nGerenciador Padrão não está ativo"));
  f.btTransacoesADMTEFClick();
}

// The events are fired on the card double directly, with no transaction running. The printer is
// set active by hand, since here no button has connected it.
TEST_F(MenuFiscalECFTest, ClientEventsOfTheMenu) {
  auto& f = abrir();
  TefDuplo& t = *duplos->tef;
  EcfDuplo& e = *duplos->ecf;
  e.ativo = true;
  // The administrative voucher goes to a management report, logged into log_tef.
  EXPECT_EQ(t.ComandaECF(dev::OperacaoECF::opeAbreGerencial), 1);
  EXPECT_EQ(t.ImprimeVia(dev::TipoRelatorioTEF::trGerencial, 2, {u("RELATORIO ADM")}), 1);
  EXPECT_EQ(t.Subtotaliza(3), 1);
  // Only the last three commands are compared, so whatever came before them does not matter.
  EXPECT_EQ(e.comandos.mid(e.comandos.size() - 3),
            (QStringList{u("AbreRelatorioGerencial"), u("LinhaRelatorioGerencial(RELATORIO ADM)"),
                         u("SubtotalizaCupom(3,00;)")}));
  EXPECT_TRUE(f.log_tef.contains(u("VUVeTEFD1ComandaECFImprimeVia, Tipo: trGerencial Via: 2")));
  EXPECT_TRUE(f.log_tef.contains(u("RELATORIO ADM")));
  e.estado = dev::EstadoECF::estRelatorio;
  EXPECT_EQ(t.Info(dev::InfoECF::ineEstadoECF), u("R"));

  // Every operator or client message is a box; the voucher highlight repeats
  // after each 200 ms pause for 3 seconds; the other-payments question is No.
  dialogos->expectMessage(u("Atenção"), u("PASSE O CARTAO"));
  t.ExibeMsg(dev::OperacaoMensagem::opmExibirMsgCliente, u("PASSE O CARTAO"));
  // The clock stands still in this fixture, so the pauses alone end the repeats: 15 boxes with 200
  // ms after each make 3000 ms.
  dialogos->expectMessage(u("Atenção"), u("DESTAQUE A VIA")).times(15);
  t.ExibeMsg(dev::OperacaoMensagem::opmDestaqueVia, u("DESTAQUE A VIA"));
  EXPECT_EQ(esperas, QList<int>(15, 200));
  // No box is scripted for this question: it is answered No without asking the operator.
  EXPECT_EQ(t.ExibeMsg(dev::OperacaoMensagem::opmYesNo, PerguntaOutrasFormasTEF()), ui::No);
}

TEST_F(MenuFiscalECFTest, TheVoucherHighlightEndsThreeSecondsAfterTheFirstBoxByTheClock) {
  // A box left open for 2.5 s: the clock ends the repeats before the pauses add up.
  QDateTime agora(QDate(2026, 5, 20), QTime(10, 0, 0));
  app::setClock([&] { return agora; });
  // Here each pause moves the clock on, so time passes both in the pauses and while the first box
  // is open.
  app::setEspera([&](int ms) { agora = agora.addMSecs(ms); });
  int mostrados = 0;
  RepetirDestaqueVia([&](int) {
    if (mostrados++ == 0) agora = agora.addMSecs(2500);
  });
  // The first box ends at 2.5 s. A pause brings 2.7 s and the second box, another 2.9 s and the
  // third; the next would be at 3.1 s, past the three seconds, so the repeats stop.
  EXPECT_EQ(mostrados, 3);  // at 0, then at 2.7 s and 2.9 s
}

// ---------------------------------------------------------------- this installation's printer

class MenuFiscalSemImpressoraTest : public kvtest::ProgramDirTest {};

TEST_F(MenuFiscalSemImpressoraTest, TheCheckoutOpensItByNameAndEveryCommandReportsTheMessage) {
  kvtest::ensureQApplication();
  ScriptedDialogs dialogos;
  // The form can be created by name only after its registration. No doubles are installed here, so
  // the buttons reach the devices of the installation itself.
  RegistrarFormulariosEmissaoFiscal();
  auto d = CriarFormulario(u("TfrmPDVMenuFiscalECF"), nullptr, {});
  auto* f = dynamic_cast<TfrmPDVMenuFiscalECF*>(d.get());
  ASSERT_NE(f, nullptr);
  const QString msg = u("Erro ao completar o procedimento:\nECF não disponível nesta instalação.");
  // Four boxes for the four printer buttons. The Z reduction fails before its question comes up,
  // so no answer is scripted for it.
  dialogos.expectMessage(u("Atenção"), msg).times(4);
  f->btLeituraXClick();
  f->btLeituraMFClick();
  f->btLeituraMFSClick();
  f->btReducaoZClick();
  dialogos.expectMessage(u("Atenção"), u("Erro ao completar o procedimento:\nTEF não disponível nesta instalação."));
  f->btTransacoesADMTEFClick();
}

}  // namespace
