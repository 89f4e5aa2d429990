#pragma once
// The companion's one runner of work on the GUI thread.
//
// Every database and HTTP step of the program runs as a job of this queue:
// timer ticks post their pass, and the hand-overs (the iFood cycle's status
// jobs, the online-menu runs) post theirs when their wait is over. Jobs run
// one at a time, in the order they were posted, from the event loop: a job
// posted while another runs (also while that one shows a dialog or waits for
// a process, whose event loops keep serving timers) starts only after it has
// ended, so no job ever runs inside another and they may share the data
// module's connection and the channel clients without locks.
//
// A hand-over is a single-shot timer (app::TTimer, so tests fire it by hand)
// that posts its job when its wait ends; no thread sleeps for it. At most one
// hand-over of a source is pending at a time, from the moment it is asked for
// until its job starts: asking again meanwhile changes nothing.
//
// What a job raises is handed to the error handler (one call per error) and
// the queue goes on with the next job.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace app {
class TTimer;
}

class TFilaTrabalhos : public QObject {
  Q_OBJECT
 public:
  using Trabalho = std::function<void()>;
  using TratadorErro = std::function<void(const QString& mensagem)>;

  explicit TFilaTrabalhos(QObject* parent = nullptr);
  ~TFilaTrabalhos() override;

  // Queues the job; it runs from the event loop once every job posted before
  // it has ended.
  void Postar(Trabalho trabalho);
  // Asks for a hand-over: after atrasoMs the job is posted. False (nothing
  // changes) while one of the same source is still pending.
  bool Entregar(const QString& fonte, int atrasoMs, Trabalho trabalho);
  // The single-shot timer of the source's pending hand-over (tests fire it);
  // null when none waits.
  app::TTimer* EntregaPendente(const QString& fonte) const;
  // True while the source's hand-over waits or its job is queued.
  bool Pendente(const QString& fonte) const;

  // Runs the queued jobs now, as the event loop would (tests); does nothing
  // inside a job. Answers how many ran.
  int Processar();

  bool Executando() const { return executando_; }
  std::size_t Tamanho() const { return fila_.size(); }

  // Receives the message of what a job raised (none: the message is dropped).
  void setTratadorErro(TratadorErro tratador) { tratador_ = std::move(tratador); }

 private:
  void agendarProcessamento();
  bool executarUm();

  struct Entrega {
    std::unique_ptr<app::TTimer> timer;
    bool postada = false;
  };
  std::deque<Trabalho> fila_;
  std::map<QString, Entrega> entregas_;
  TratadorErro tratador_;
  bool executando_ = false;
  bool agendado_ = false;
};
