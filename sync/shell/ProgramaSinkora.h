#pragma once
// Sinkora's start: the single-instance guard, the data module, the main window
// and its creation, then the message loop. Every event goes through the
// application's notify, so what a handler lets escape is logged once
// (TfrmPrincipal::ApplicationEvents1Exception) instead of ending the program.
#include <QApplication>
#include <functional>

class AplicacaoSinkora : public QApplication {
 public:
  AplicacaoSinkora(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Runs the code; what it raises goes to the exception handler (one log line).
// False then.
bool ExecutarProtegido(const std::function<void()>& codigo);

// Runs the program inside an AplicacaoSinkora already made; answers the exit
// code. A second start asks the running one to show itself and answers 0.
int ExecutarSinkora();
