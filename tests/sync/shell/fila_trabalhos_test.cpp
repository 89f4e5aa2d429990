// The companion's one runner of GUI-thread work: jobs never start inside
// another, also while that one shows a dialog whose event loop serves the
// posted events; an error reaches the handler once and the queue goes on;
// a hand-over source has at most one pending.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "platform/app/Timers.h"
#include "platform/ui/Dialogs.h"
#include "sync/shell/FilaTrabalhos.h"

namespace {

// A message box as the real one behaves: its own event loop runs (the
// events posted meanwhile are served) before it is answered from the script.
class DialogosComLaco : public ScriptedDialogs {
 public:
  int message(const ui::MessageRequest& r) override {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return ScriptedDialogs::message(r);
  }
};

class FilaTrabalhosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    app::setTimersManuais(true);
  }
  static void laco() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(FilaTrabalhosTest, TrabalhoPostadoDuranteOutroComDialogoRodaDepois) {
  TFilaTrabalhos fila;
  DialogosComLaco dialogos;
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Pedido recusado"));
  QStringList ordem;
  fila.Postar([&] {
    ordem << "A início";
    fila.Postar([&] { ordem << "B"; });
    ui::Aviso(QStringLiteral("Pedido recusado"));
    ordem << "A fim";
  });
  laco();
  EXPECT_EQ(ordem, (QStringList{"A início", "A fim", "B"}));
  EXPECT_FALSE(fila.Executando());
  EXPECT_EQ(fila.Tamanho(), 0u);
}

TEST_F(FilaTrabalhosTest, ErroVaiUmaVezAoTratadorEAFilaSegue) {
  TFilaTrabalhos fila;
  QStringList erros, ordem;
  fila.setTratadorErro([&](const QString& m) { erros << m; });
  fila.Postar([&] {
    ordem << "1";
    throw std::runtime_error("falhou");
  });
  fila.Postar([&] { ordem << "2"; });
  fila.Postar([&] { throw ui::AbortException(); });
  laco();
  EXPECT_EQ(ordem, (QStringList{"1", "2"}));
  EXPECT_EQ(erros, QStringList{"falhou"}) << "a silent stop is no error";
}

TEST_F(FilaTrabalhosTest, UmaEntregaPendentePorFonte) {
  TFilaTrabalhos fila;
  int a = 0, b = 0;
  EXPECT_TRUE(fila.Entregar("A", 5000, [&] { ++a; }));
  EXPECT_FALSE(fila.Entregar("A", 5000, [&] { a += 100; })) << "already pending";
  EXPECT_TRUE(fila.Entregar("B", 1000, [&] { ++b; }));
  app::TTimer* ta = fila.EntregaPendente("A");
  ASSERT_NE(ta, nullptr);
  EXPECT_EQ(ta->Interval(), 5000);
  laco();
  EXPECT_EQ(a, 0) << "nothing before the wait ends";
  ASSERT_TRUE(ta->Disparar());
  EXPECT_FALSE(ta->Enabled()) << "single shot";
  EXPECT_EQ(fila.EntregaPendente("A"), nullptr);
  EXPECT_FALSE(fila.Entregar("A", 5000, [&] { a += 100; })) << "pending until its job starts";
  laco();
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(fila.Pendente("A"));
  EXPECT_TRUE(fila.Entregar("A", 5000, [&] { a += 10; })) << "free again once it ran";
  ASSERT_TRUE(fila.EntregaPendente("A")->Disparar());
  ASSERT_TRUE(fila.EntregaPendente("B")->Disparar());
  laco();
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 1);
}

}  // namespace
