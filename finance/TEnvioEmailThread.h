#pragma once
// One e-mail with one attachment, sent on a worker thread so that closing a
// cash session does not wait for the mail server. The thread works only on its
// own copies of the texts and on the file: no database, no widget. A failed
// send's message is shown on the GUI thread (EnviarEmail hands it over). The
// object frees itself when the thread has finished.
#include <QString>
#include <QThread>

class TEnvioEmailThread : public QThread {
  Q_OBJECT

 public:
  // Starts at once unless CreateSuspended (then start() it).
  TEnvioEmailThread(const QString& remetente, const QString& destino, const QString& assunto, const QString& mensagem,
                    const QString& anexo, bool deletaanexo, bool CreateSuspended);

  const QString remetente;  // kept; the mail routine sends from its own account
  const QString destino;
  const QString assunto;
  const QString mensagem;
  const QString anexo;
  const bool deletaanexo;

 protected:
  void run() override;  // Execute
};
