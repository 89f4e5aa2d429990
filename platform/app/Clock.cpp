/*
 * Gives the current time through a replaceable function kept under a mutex, and settles the
 * process's time zone at start-up.
 */
#include "platform/app/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>
#include <ctime>

namespace app {
namespace {
QMutex g_lock;
std::function<QDateTime()> g_clock;
}  // namespace

QDateTime agora() {
  std::function<QDateTime()> c;
  {
    QMutexLocker lock(&g_lock);
    // Copied out so the clock runs unlocked; one that called setClock() would otherwise deadlock.
    c = g_clock;
  }
  return c ? c() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) {
  QMutexLocker lock(&g_lock);
  g_clock = std::move(clock);
}

void fixarZonaLocal() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", ":/etc/localtime");
  tzset();
}

}  // namespace app
