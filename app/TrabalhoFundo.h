#pragma once
// A job of the main form that runs on a worker thread: at most one run at a
// time, started by the GUI thread.
//
//   TrabalhoFundo producao;
//   if (!producao.Ativo()) producao.Iniciar([sessao = Projeto] { ... });   // GUI thread
//
// The job is active from Iniciar (the GUI thread sets it) until the run's
// function returns or raises (the worker clears it); a start asked for while
// it is active starts nothing. What the run raises ends the run and nothing
// more: the run reports what it wants reported itself.
//
// A run never touches a widget. What must happen on the GUI thread is handed
// over: Avisar (a message box, a status text) goes there without waiting;
// NaInterface runs a step there and waits for its answer (the pre-bill
// printer of the table service, which works on the main form's objects).
// Both arrive through the GUI thread's event loop; Aguardar runs them while it
// waits. When the job ends (its destructor, at the end of the program) a step
// still waiting is answered false without running, and the destructor waits
// for the run to return.
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TrabalhoFundo : public QObject {
  Q_OBJECT
 public:
  explicit TrabalhoFundo(QObject* parent = nullptr);
  ~TrabalhoFundo() override;

  // GUI thread: starts the run on a thread of its own; false (nothing started)
  // while a run is active.
  bool Iniciar(std::function<void()> execucao);
  bool Ativo() const;
  // True once the job is ending: a run stops at its next step.
  bool Encerrando() const;
  // GUI thread: waits until the active run (if any) has ended, running the
  // steps it hands over meanwhile (tests; the end of the program).
  void Aguardar();

  // From the run: the step on the GUI thread, waiting for its answer (what it
  // raises counts as false). False without running it when the job is ending.
  // Called on the GUI thread it simply runs.
  bool NaInterface(const std::function<bool()>& passo);
  // From the run: the step on the GUI thread, without waiting.
  void Avisar(std::function<void()> passo);

 private:
  struct Passo {
    std::function<bool()> f;
    bool espera = false;
    bool feito = false;
    bool resultado = false;
  };
  void entregar(const std::shared_ptr<Passo>& passo);
  void executarPendentes();

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Passo>> fila_;
  bool ativo_ = false;
  bool encerrando_ = false;
  std::thread thread_;
};
