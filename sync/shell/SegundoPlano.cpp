#include "sync/shell/SegundoPlano.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <thread>

void EsperarTrabalhoEmSegundoPlano(const std::function<void()>& trabalho) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    trabalho();  // no window to keep alive: the caller's own thread does it
    return;
  }
  QEventLoop espera;
  std::atomic<bool> terminou{false};
  std::thread executor([&] {
    trabalho();
    terminou = true;
    // Queued: the loop quits from its own thread, also when it has not
    // started yet (the event waits for it).
    QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A quit of the whole program also ends this loop: the work is still
  // waited for, so nothing it uses goes away under it.
  if (!terminou) espera.exec();
  executor.join();
}
