// The companion's windows on the point-of-sale screen (1366x768, offscreen):
// its main window and every form it registers that opens without a record fit
// the screen, every button visible and reachable.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "ScriptedDialogs.h"
#include "TelaCaixa.h"
#include "apoio_sinkora.h"
#include "shell/forms/FormFactory.h"
#include "sync/shell/DataBase.h"
#include "sync/shell/RegistroFormulariosSinkora.h"
#include "sync/shell/TfrmPrincipal.h"

namespace {

class TelasSinkora : public kvtest::SinkoraTest {
 protected:
  // The companion's own tables, as its start adds them.
  static void SetUpTestSuite() {
    kvtest::SinkoraTest::SetUpTestSuite();
    TDataBase(*database().connect()).ExecutarQuerys();
  }
  void SetUp() override {
    kvtest::TelaDoCaixa();
    kvtest::SinkoraTest::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kvtest::kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
    DefinirRegistroFormularios(RegistrarFormulariosSinkora);
    RegistrarFormulariosSinkora();
    dialogos.allowAll();
  }
  ScriptedDialogs dialogos;
};

TEST_F(TelasSinkora, TheMainWindowFitsTheScreen) {
  TfrmPrincipal janela(conn());
  janela.show();
  kvtest::ConferirBotoesNaTela(janela, {});
}

TEST_F(TelasSinkora, EveryRegisteredFormThatOpensWithoutARecordFitsTheScreen) {
  const int abertos = kvtest::ConferirFormulariosRegistrados([](QDialog& f) { kvtest::ConferirBotoesNaTela(f, {}); });
  EXPECT_GE(abertos, 3);  // the printer list, the synchronisation and the backup settings
}

}  // namespace
