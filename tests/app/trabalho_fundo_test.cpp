// A worker job of the main form: one run at a time, steps handed to the GUI
// thread (waited for or not), a run that raises, and the end of the program
// while a run waits for the GUI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <future>
#include <stdexcept>

#include "app/TrabalhoFundo.h"
#include "QtApp.h"

namespace {

bool NaThreadDaInterface() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

class TrabalhoFundoTest : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ensureQApplication(); }
};

TEST_F(TrabalhoFundoTest, UmaRodadaPorVezEAQueLevantaTerminaOTrabalho) {
  TrabalhoFundo t;
  std::promise<void> solta;
  std::shared_future<void> soltou = solta.get_future().share();
  std::atomic<int> rodadas{0};
  ASSERT_TRUE(t.Iniciar([&] {
    ++rodadas;
    soltou.wait();
    throw std::runtime_error("falhou");
  }));
  EXPECT_TRUE(t.Ativo());
  EXPECT_FALSE(t.Iniciar([&] { ++rodadas; }));  // while one is active: nothing
  solta.set_value();
  t.Aguardar();
  EXPECT_FALSE(t.Ativo());  // what it raised ended the run, and the job is idle again
  ASSERT_TRUE(t.Iniciar([&] { ++rodadas; }));
  t.Aguardar();
  EXPECT_EQ(rodadas.load(), 2);
}

TEST_F(TrabalhoFundoTest, PassosNaThreadDaInterface) {
  TrabalhoFundo t;
  struct Resultado {
    bool passo = false, levantou = true, avisoNaInterface = false;
  } r;
  ASSERT_TRUE(t.Iniciar([&] {
    r.passo = t.NaInterface([] { return NaThreadDaInterface(); });
    r.levantou = t.NaInterface([]() -> bool { throw std::runtime_error("erro"); });
    t.Avisar([&] { r.avisoNaInterface = NaThreadDaInterface(); });
  }));
  t.Aguardar();
  EXPECT_TRUE(r.passo);
  EXPECT_FALSE(r.levantou);  // a step that raises answers false
  EXPECT_TRUE(r.avisoNaInterface);
  // On the GUI thread a step simply runs.
  EXPECT_TRUE(t.NaInterface([] { return NaThreadDaInterface(); }));
}

TEST_F(TrabalhoFundoTest, OFimDoProgramaNaoEsperaPorUmPassoQueNuncaRoda) {
  std::atomic<bool> rodou{false};
  std::atomic<int> resposta{-1};
  std::promise<void> chamou;
  {
    TrabalhoFundo t;
    ASSERT_TRUE(t.Iniciar([&] {
      chamou.set_value();
      resposta = t.NaInterface([&] {
        rodou = true;
        return true;
      });
      EXPECT_TRUE(t.Encerrando());
    }));
    chamou.get_future().wait();
  }  // the GUI thread never ran its event loop: the step is answered false and the run ends
  EXPECT_FALSE(rodou.load());
  EXPECT_EQ(resposta.load(), 0);
}

}  // namespace
