/*
 * Reads named resources from Qt's resource system under one fixed prefix, and throws when a name
 * cannot be opened.
 */
#include "platform/app/Recursos.h"

#include <QFile>

namespace app {

namespace {
QString caminho(const QString& nome) { return QStringLiteral(":/recursos/") + nome; }
}  // namespace

ErroRecurso::ErroRecurso(const QString& nome)
    : std::runtime_error(QStringLiteral("Recurso não encontrado: %1").arg(nome).toStdString()),
      message_(QStringLiteral("Recurso não encontrado: ") + nome) {}

bool ExisteRecurso(const QString& nome) { return !nome.isEmpty() && QFile::exists(caminho(nome)); }

QByteArray LerRecurso(const QString& nome) {
  QFile f(caminho(nome));
  // An empty name would leave just the prefix, so it is refused before the open is tried.
  if (nome.isEmpty() || !f.open(QIODevice::ReadOnly)) throw ErroRecurso(nome);
  return f.readAll();
}

}  // namespace app
