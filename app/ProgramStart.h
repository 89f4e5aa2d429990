#pragma once
// The start of Kestrova, as one object the program entry (and a test) runs:
//   1. the splash "Carregando Sistema, aguarde ... ", shown and painted at once;
//   2. the application title "Vabro Food";
//   3. the main window (its FormCreate connects, upgrades, checks, migrates,
//      registers and signs in), then the data module TDM with its own
//      connection, then the consumer document prompt TfrmCpfVenda;
//   4. the first showing of the main window (FormShow), which closes the splash.
// An exception of a step goes to the exception hook, as the message loop would
// hand it, and the start goes on; a step that ends the program (no server, no
// connection, a cancelled sign-in) stops the start.
#include <QApplication>
#include <QPointer>
#include <functional>
#include <memory>

class TDM;
class Tfrmmenu;
class TfrmCarregandoSistema;
class TfrmCpfVenda;

// Runs code the way the message loop runs an event handler: the quiet
// cancellation (ui::AbortException) is swallowed, every other exception goes
// to the exception hook (MenuServices::ApplicationEvents1Exception). True when
// the code ran to its end.
bool ExecutarProtegido(const std::function<void()>& codigo);

// The program's application object: every event goes through ExecutarProtegido,
// so no exception leaves an event handler.
class AplicacaoKestrova : public QApplication {
 public:
  AplicacaoKestrova(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

class ProgramStart {
 public:
  ProgramStart();
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // Runs the start. True when the main window is shown and the message loop
  // may run; false when the start ended the program (see codigoSaida()).
  bool Iniciar();
  // Called with the main window right after it is created, before FormCreate;
  // the program installs what the shared services need of it there
  // (InstalarKestrova; tests may leave it empty).
  std::function<void(QWidget*)> aoCriarJanela;
  int codigoSaida() const;

  Tfrmmenu* frmmenu() const { return frmmenu_.get(); }
  TDM* DM() const { return dm_.get(); }
  TfrmCpfVenda* frmCpfVenda() const { return frmCpfVenda_.get(); }
  // The splash while it is open (null once the main window closed it).
  TfrmCarregandoSistema* frmCarregandoSistema() const;

 private:
  void fecharSplash();

  QPointer<TfrmCarregandoSistema> splash_;
  std::unique_ptr<Tfrmmenu> frmmenu_;
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<TfrmCpfVenda> frmCpfVenda_;
};
