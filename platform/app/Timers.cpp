/*
 * Wraps QTimer and the thread's sleep so that tests can take over both. Changes of interval or
 * enabling go through apply(), which decides whether the QTimer runs, and its timeouts go through
 * Disparar(), the same entry tests call. The replacement wait is shared by all threads under a
 * mutex.
 */
#include "platform/app/Timers.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace app {

namespace {
std::atomic<bool> g_manual{false};
QMutex g_waitLock;
// Kept apart from g_wait because an empty function is a valid replacement, meaning no wait at all.
bool g_waitReplaced = false;
std::function<void(int)> g_wait;
}  // namespace

TTimer::TTimer(QObject* parent, int intervalMs) : QObject(parent), timer_(new QTimer(this)), interval_(intervalMs) {
  connect(timer_, &QTimer::timeout, this, [this] { Disparar(); });
}

TTimer::~TTimer() = default;

void TTimer::setInterval(int ms) {
  interval_ = ms;
  apply();
}

void TTimer::setEnabled(bool on) {
  enabled_ = on;
  apply();
}

void TTimer::apply() {
  // Like the older form timers: changing the interval or enabling restarts the count.
  timer_->stop();
  if (enabled_ && interval_ > 0 && !g_manual) timer_->start(interval_);
}

bool TTimer::Disparar() {
  if (!enabled_ || running_ || !OnTimer) return false;
  running_ = true;
  // Clears running_ even when OnTimer throws; left set, it would make every later tick be dropped.
  struct Fim {
    bool& r;
    ~Fim() { r = false; }
  } fim{running_};
  OnTimer();
  return true;
}

void setTimersManuais(bool manual) { g_manual = manual; }
bool timersManuais() { return g_manual; }

void esperar(int ms) {
  std::function<void(int)> w;
  bool replaced;
  {
    QMutexLocker l(&g_waitLock);
    replaced = g_waitReplaced;
    w = g_wait;
  }
  if (replaced) {
    if (w) w(ms);
    return;
  }
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void setEspera(std::function<void(int)> espera) {
  QMutexLocker l(&g_waitLock);
  g_waitReplaced = true;
  g_wait = std::move(espera);
}

void resetEspera() {
  QMutexLocker l(&g_waitLock);
  g_waitReplaced = false;
  g_wait = nullptr;
}

}  // namespace app
