#pragma once
// What the catalogue-exchange tests share: pointing the companion's data
// module (config.ini of the program folder) at a test database, and reading a
// table's rows as comparable texts.
#include <QDir>
#include <QFile>
#include <QStringList>

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/app/AppPaths.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

// A new TDM connects to this database from now on.
inline void ApontarDataModule(const db::ConnectionSettings& s) {
  ini::IniFile f(app::resolve(QStringLiteral("config.ini")));
  f.WriteString(QStringLiteral("BANCO_DADOS"), QStringLiteral("SERVER"), s.server);
  f.WriteString(QStringLiteral("BANCO_DADOS"), QStringLiteral("NOMEBD"), s.database);
  f.WriteInteger(QStringLiteral("BANCO_DADOS"), QStringLiteral("PORTA"), s.port);
  f.WriteString(QStringLiteral("BANCO_DADOS"), QStringLiteral("USUARIO"), s.username);
  f.UpdateFile();
  if (!s.passFile.isEmpty()) {
    QFile::remove(app::resolve(QStringLiteral("pgpass")));
    QFile::copy(s.passFile, app::resolve(QStringLiteral("pgpass")));
  }
}

// The rows of a selection, each as its JSON text (column names and values).
inline QStringList LinhasComoTexto(db::Connection& c, const QString& selecao) {
  QStringList r;
  auto q = AbrirConsulta(c, QStringLiteral("SELECT row_to_json(t)::text AS linha FROM (") + selecao +
                                QStringLiteral(") t"), {});
  for (; !q->Eof(); q->Next()) r << q->FieldByName(QStringLiteral("linha")).AsString();
  return r;
}

}  // namespace kvtest
