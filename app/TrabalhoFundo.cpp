// A job of the main form on a worker thread (see TrabalhoFundo.h).
#include "app/TrabalhoFundo.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace {

bool NaThreadDaInterface() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace

TrabalhoFundo::TrabalhoFundo(QObject* parent) : QObject(parent) {}

TrabalhoFundo::~TrabalhoFundo() {
  {
    std::lock_guard<std::mutex> l(m_);
    encerrando_ = true;
    for (const auto& p : fila_) p->feito = true;  // answered false, never run
    fila_.clear();
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool TrabalhoFundo::Iniciar(std::function<void()> execucao) {
  {
    std::lock_guard<std::mutex> l(m_);
    if (ativo_ || encerrando_) return false;
    ativo_ = true;
  }
  // The previous run has ended (it cleared the flag as its last step).
  if (thread_.joinable()) thread_.join();
  try {
    thread_ = std::thread([this, execucao = std::move(execucao)] {
      try {
        execucao();
      } catch (...) {
      }
      {
        std::lock_guard<std::mutex> l(m_);
        ativo_ = false;
      }
      cv_.notify_all();
    });
  } catch (...) {
    std::lock_guard<std::mutex> l(m_);
    ativo_ = false;
    throw;
  }
  return true;
}

bool TrabalhoFundo::Ativo() const {
  std::lock_guard<std::mutex> l(m_);
  return ativo_;
}

bool TrabalhoFundo::Encerrando() const {
  std::lock_guard<std::mutex> l(m_);
  return encerrando_;
}

void TrabalhoFundo::Aguardar() {
  for (;;) {
    executarPendentes();
    std::unique_lock<std::mutex> l(m_);
    if (!ativo_) break;
    cv_.wait_for(l, std::chrono::milliseconds(50), [this] { return !fila_.empty() || !ativo_; });
  }
  if (thread_.joinable()) thread_.join();
  executarPendentes();
}

bool TrabalhoFundo::NaInterface(const std::function<bool()>& passo) {
  if (NaThreadDaInterface()) return passo();
  auto p = std::make_shared<Passo>();
  p->f = passo;
  p->espera = true;
  std::unique_lock<std::mutex> l(m_);
  if (encerrando_) return false;
  fila_.push_back(p);
  l.unlock();
  entregar(p);
  l.lock();
  cv_.wait(l, [&] { return p->feito; });
  return p->resultado;
}

void TrabalhoFundo::Avisar(std::function<void()> passo) {
  auto p = std::make_shared<Passo>();
  p->f = [passo = std::move(passo)] {
    passo();
    return true;
  };
  {
    std::lock_guard<std::mutex> l(m_);
    if (encerrando_) return;
    fila_.push_back(p);
  }
  cv_.notify_all();
  entregar(p);
}

void TrabalhoFundo::entregar(const std::shared_ptr<Passo>&) {
  cv_.notify_all();  // an Aguardar of the GUI thread runs it at once
  // Otherwise the GUI thread's event loop runs it; the call is dropped if the
  // job is gone by then (its destructor answered the step).
  QMetaObject::invokeMethod(this, [this] { executarPendentes(); }, Qt::QueuedConnection);
}

void TrabalhoFundo::executarPendentes() {
  for (;;) {
    std::shared_ptr<Passo> p;
    {
      std::lock_guard<std::mutex> l(m_);
      if (fila_.empty()) return;
      p = fila_.front();
      fila_.pop_front();
    }
    bool resultado = false;
    try {
      resultado = p->f();
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> l(m_);
      p->resultado = resultado;
      p->feito = true;
    }
    cv_.notify_all();
  }
}
