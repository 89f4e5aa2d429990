#include "sync/shell/FilaTrabalhos.h"

#include <QMetaObject>
#include <exception>

#include "platform/app/Timers.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"

TFilaTrabalhos::TFilaTrabalhos(QObject* parent) : QObject(parent) {}

TFilaTrabalhos::~TFilaTrabalhos() = default;

void TFilaTrabalhos::Postar(Trabalho trabalho) {
  fila_.push_back(std::move(trabalho));
  agendarProcessamento();
}

void TFilaTrabalhos::agendarProcessamento() {
  if (agendado_) return;
  agendado_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        agendado_ = false;
        // Inside a job (a dialog's or a wait's event loop) nothing starts: the
        // running job picks the queue up again when it ends.
        if (executando_) return;
        if (executarUm() && !fila_.empty()) agendarProcessamento();
      },
      Qt::QueuedConnection);
}

bool TFilaTrabalhos::executarUm() {
  if (executando_ || fila_.empty()) return false;
  Trabalho t = std::move(fila_.front());
  fila_.pop_front();
  executando_ = true;
  struct Fim {
    TFilaTrabalhos* f;
    ~Fim() {
      f->executando_ = false;
      if (!f->fila_.empty()) f->agendarProcessamento();
    }
  } fim{this};
  QString erro;
  bool falhou = false;
  try {
    t();
  } catch (const ui::AbortException&) {
    // a silent stop asked for by the job itself
  } catch (const db::Error& e) {
    falhou = true;
    erro = e.message();
  } catch (const std::exception& e) {
    falhou = true;
    erro = QString::fromUtf8(e.what());
  } catch (...) {
    falhou = true;
    erro = QStringLiteral("Erro desconhecido");
  }
  if (falhou && tratador_) tratador_(erro);
  return true;
}

int TFilaTrabalhos::Processar() {
  int n = 0;
  while (!executando_ && executarUm()) ++n;
  return n;
}

bool TFilaTrabalhos::Entregar(const QString& fonte, int atrasoMs, Trabalho trabalho) {
  if (entregas_.count(fonte)) return false;
  Entrega& e = entregas_[fonte];
  e.timer = std::make_unique<app::TTimer>(nullptr, atrasoMs);
  e.timer->OnTimer = [this, fonte, t = std::move(trabalho)]() mutable {
    auto it = entregas_.find(fonte);
    if (it == entregas_.end() || it->second.postada) return;
    it->second.postada = true;
    it->second.timer->setEnabled(false);
    // The source stays pending until its job starts; the timer goes then.
    Postar([this, fonte, t = std::move(t)] {
      auto p = entregas_.find(fonte);
      if (p != entregas_.end()) {
        // The timer's own tick has long returned: the job runs from the queue.
        entregas_.erase(p);
      }
      t();
    });
  };
  e.timer->setEnabled(true);
  return true;
}

app::TTimer* TFilaTrabalhos::EntregaPendente(const QString& fonte) const {
  auto it = entregas_.find(fonte);
  if (it == entregas_.end() || it->second.postada) return nullptr;
  return it->second.timer.get();
}

bool TFilaTrabalhos::Pendente(const QString& fonte) const { return entregas_.count(fonte) > 0; }
