#pragma once
// One running companion per installation, and the way Kestrova asks it to
// show its window (the "Sinkora On" lamp).
//
// The first start takes a lock file in the program's folder (in the temporary
// folder, named after it, when the program's folder is read-only) and listens on a
// local socket named after that folder. A later start finds the lock taken,
// asks the running one (through the socket) to show its window and ends. A
// lock left by a process that died is taken over (the lock file names the
// process, which is checked). Release() gives both up, so a new instance may
// start while this one is still ending (the restart).
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class TInstanciaUnica : public QObject {
  Q_OBJECT
 public:
  // pasta: the folder whose program runs once (the program's folder).
  explicit TInstanciaUnica(const QString& pasta, QObject* parent = nullptr);
  ~TInstanciaUnica() override;

  // Takes the guard; true when this is the only instance, false when another
  // holds it (the program then asks that one to show itself, PedirParaMostrar).
  bool Adquirir();
  // Gives the guard up (lock file and socket); Adquirir may take it again.
  void Liberar();
  bool Ativa() const { return ativa_; }

  // Runs on the holder when a later start asks it to show its window.
  std::function<void()> OnOutraInstancia;

  // Asks the holder of the guard of that folder to show itself; true when it
  // answered within the time given.
  static bool PedirParaMostrar(const QString& pasta, int esperaMs = 3000);
  // The same without waiting, for a window's click: `resposta` runs once on
  // the caller's thread, with true when the holder answered, false when none
  // listens or it did not answer within `esperaMs` (an app::TTimer).
  static void PedirParaMostrarSemEsperar(const QString& pasta, QObject* contexto, std::function<void(bool)> resposta,
                                         int esperaMs = 3000);
  // The lock file and the socket name of a folder.
  static QString ArquivoTrava(const QString& pasta);
  static QString NomeServidor(const QString& pasta);

 private:
  void atender();

  QString pasta_;
  std::unique_ptr<QLockFile> trava_;
  std::unique_ptr<QLocalServer> servidor_;
  bool ativa_ = false;
};
