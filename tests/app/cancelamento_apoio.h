#pragma once
// Fixture of the cancellation tests (whole sale, single item): one-value
// queries, row counts and the text of the program's logs.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"
#include "TestDatabase.h"

namespace kvtest {

class CancelamentoDbTest : public DbTest {
 protected:
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  int contar(const QString& tabela, const QString& condicao = QStringLiteral("true")) {
    return valor(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao)).toInt();
  }
  // Everything written to the log files below the program folder.
  QString logDoDia() {
    QString tudo;
    QDirIterator it(programDir() + QStringLiteral("/Logs"), {QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) tudo += QString::fromLatin1(f.readAll());
    }
    return tudo;
  }
};

}  // namespace kvtest
