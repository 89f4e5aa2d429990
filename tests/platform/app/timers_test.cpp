// Form timers and waits: real ticks when the program runs, manual ticks in
// tests, never a handler entered twice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "QtApp.h"
#include "platform/app/Timers.h"

namespace {

struct Manual {
  Manual() { app::setTimersManuais(true); }
  ~Manual() { app::setTimersManuais(false); }
};

TEST(Timers, ManualTicksRunOnlyWhileEnabled) {
  kvtest::ensureQApplication();
  Manual manual;
  app::TTimer t(nullptr, 5000);
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  EXPECT_FALSE(t.Disparar());  // disabled
  t.setEnabled(true);
  EXPECT_TRUE(t.Disparar());
  EXPECT_TRUE(t.Disparar());
  // Never fires by itself in manual mode, however long the loop runs.
  QElapsedTimer e;
  e.start();
  t.setInterval(1);
  while (e.elapsed() < 30) QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 2);
  t.setEnabled(false);
  EXPECT_FALSE(t.Disparar());
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(t.Interval(), 1);
}

TEST(Timers, ATickDuringItsOwnHandlerIsDropped) {
  kvtest::ensureQApplication();
  Manual manual;
  app::TTimer t;
  int ticks = 0;
  bool dentro = true;
  t.OnTimer = [&] {
    ++ticks;
    EXPECT_TRUE(t.Executando());
    dentro = t.Disparar();  // a tick while the handler still runs
  };
  t.setEnabled(true);
  EXPECT_TRUE(t.Disparar());
  EXPECT_FALSE(dentro);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(t.Executando());
  // A handler that raises leaves the timer usable.
  t.OnTimer = [&] { throw std::runtime_error("falhou"); };
  EXPECT_THROW(t.Disparar(), std::runtime_error);
  EXPECT_FALSE(t.Executando());
}

TEST(Timers, RealTimerFiresOnTheEventLoop) {
  kvtest::ensureQApplication();
  app::TTimer t(nullptr, 1);
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  t.setEnabled(true);
  QElapsedTimer e;
  e.start();
  while (ticks < 2 && e.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  EXPECT_GE(ticks, 2);
}

TEST(Timers, WaitsCanBeReplaced) {
  std::vector<int> pedidas;
  app::setEspera([&](int ms) { pedidas.push_back(ms); });
  app::esperar(700);
  app::esperar(5);
  EXPECT_EQ(pedidas, (std::vector<int>{700, 5}));
  app::setEspera(nullptr);  // no wait at all
  QElapsedTimer e;
  e.start();
  app::esperar(60000);
  EXPECT_LT(e.elapsed(), 30000);  // far below the minute asked for
  app::resetEspera();
  e.restart();
  app::esperar(20);
  EXPECT_GE(e.elapsed(), 19);
}

}  // namespace
