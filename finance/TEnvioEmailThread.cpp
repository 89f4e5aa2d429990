/*
 * Sends one mail on its own thread, then optionally deletes the attachment and lets the object
 * delete itself, so it must be created with new and not touched after finishing.
 */
#include "finance/TEnvioEmailThread.h"

#include <QFile>
#include <QStringList>

#include "shell/Email.h"

TEnvioEmailThread::TEnvioEmailThread(const QString& remetente_, const QString& destino_, const QString& assunto_,
                                     const QString& mensagem_, const QString& anexo_, bool deletaanexo_,
                                     bool CreateSuspended)
    : remetente(remetente_),
      destino(destino_),
      assunto(assunto_),
      mensagem(mensagem_),
      anexo(anexo_),
      deletaanexo(deletaanexo_) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  // Started last, when the members that run() reads are already initialised.
  if (!CreateSuspended) start();
}

void TEnvioEmailThread::run() {
  const QStringList anexos{anexo};
  // A missing file is left out by the mail routine; a failure is shown by it.
  EnviarEmail(destino, assunto, mensagem, anexos);
  if (deletaanexo && QFile::exists(anexo)) QFile::remove(anexo);
}
