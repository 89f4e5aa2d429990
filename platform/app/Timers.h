#pragma once
// Timers and waits behind one replaceable service, so tests never sleep
// through an interval.
//
// TTimer is the form timer the screens use (`tmStatus`, `TmrAttCaixaAberto`,
// the table map's refresh ...): Interval in milliseconds, Enabled, OnTimer,
// fired on the thread that owns it (the GUI thread for forms). A tick that
// comes while OnTimer still runs is dropped, so a slow handler is never
// entered twice.
//
// In tests, setTimersManuais(true) keeps every timer from firing by itself:
// the test calls Disparar() (runs OnTimer once, as a tick would, only while
// Enabled) and reads Enabled()/Interval() to check what the screen set.
//
// esperar(ms) is the pause some steps make between two actions; tests set it
// to nothing with setEspera.
#include <QObject>
#include <functional>

class QTimer;

namespace app {

class TTimer : public QObject {
  Q_OBJECT
 public:
  explicit TTimer(QObject* parent = nullptr, int intervalMs = 1000);
  ~TTimer() override;

  int Interval() const { return interval_; }
  void setInterval(int ms);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);

  std::function<void()> OnTimer;

  // One tick now, as the timer would give it: runs OnTimer when Enabled and
  // not already running. False when nothing ran.
  bool Disparar();
  // True while OnTimer runs.
  bool Executando() const { return running_; }

 private:
  void apply();
  QTimer* timer_ = nullptr;
  int interval_;
  bool enabled_ = false;
  bool running_ = false;
};

// When true, timers never fire by themselves (tests). Affects timers enabled
// after the call.
void setTimersManuais(bool manual);
bool timersManuais();

// Pauses the calling thread (the real wait by default).
void esperar(int ms);
// Replaces the wait (tests: an empty function makes every wait return at once;
// pass a function to record the waits asked for). resetEspera() restores the
// real one.
void setEspera(std::function<void(int)> espera);
void resetEspera();

}  // namespace app
