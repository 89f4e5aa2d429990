// kv_dbtool: prepares databases for the installation and for the tests.
//
//   kv_dbtool --host H --port P --user U --create-template NAME --base-schema FILE
//       drops and recreates NAME from the base schema (and the seed beside it);
//       the tests copy their databases from it.
//   kv_dbtool --host H --port P --user U --ensure-database NAME --base-schema FILE
//       creates NAME from the base schema when it does not exist yet.
//   --upgrade (with either of them)
//       then brings the database to the current schema version, as the
//       program does at its start, and prints the time it took. Settings that
//       the versions write go to a temporary program folder (with a copy of the
//       config.ini beside the tool, for the installation settings).
//
// The password, when one is needed, comes from libpq's password file (PGPASSFILE).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "admin/SchemaUpgrade.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Connection.h"
#include "shell/MenuServices.h"

namespace {

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("não foi possível ler " + path).toStdString());
  return QString::fromUtf8(f.readAll());
}

QString quoteIdent(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

void loadBase(const db::ConnectionSettings& target, const QString& schemaFile) {
  auto c = db::makeConnection(target);
  c->execScript(readText(schemaFile));
  const QString seed = QFileInfo(schemaFile).absolutePath() + QStringLiteral("/base_seed.sql");
  if (QFileInfo::exists(seed)) c->execScript(readText(seed));
}

// Runs the schema upgrade on the database as the main connection of this process.
void upgrade(const db::ConnectionSettings& target) {
  const QString ferramenta = app::programDir();
  QTemporaryDir pasta;
  if (!pasta.isValid()) throw std::runtime_error("não foi possível criar uma pasta temporária");
  const QString config = ferramenta + QStringLiteral("/config.ini");
  if (QFileInfo::exists(config)) QFile::copy(config, pasta.path() + QStringLiteral("/config.ini"));
  app::setProgramDir(pasta.path());
  auto c = db::makeConnection(target);
  MenuServices& menu = MenuServices::instance();
  menu.setConexao(c.get());
  menu.setConnectionSettings(target);
  QElapsedTimer timer;
  timer.start();
  try {
    AtualizaBancoDados();
  } catch (...) {
    menu.setConexao(nullptr);
    app::setProgramDir(QString());
    throw;
  }
  menu.setConexao(nullptr);
  app::setProgramDir(QString());
  std::printf("kv_dbtool: banco %s atualizado até a versão %d em %lld ms\n", qPrintable(target.database),
              VERSAO_BANCO_ATUAL, static_cast<long long>(timer.elapsed()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  db::ConnectionSettings s;
  s.server = QStringLiteral("127.0.0.1");
  s.database = QStringLiteral("postgres");
  s.applicationName = QStringLiteral("kv_dbtool");
  s.passFile = qEnvironmentVariable("PGPASSFILE");
  QString createTemplate, ensure, schema;
  bool atualizar = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = i + 1 < args.size() ? args[i + 1] : QString();
    if (a == QLatin1String("--host")) s.server = v, ++i;
    else if (a == QLatin1String("--port")) s.port = v.toInt(), ++i;
    else if (a == QLatin1String("--user")) s.username = v, ++i;
    else if (a == QLatin1String("--create-template")) createTemplate = v, ++i;
    else if (a == QLatin1String("--ensure-database")) ensure = v, ++i;
    else if (a == QLatin1String("--base-schema")) schema = v, ++i;
    else if (a == QLatin1String("--upgrade")) atualizar = true;
    else {
      std::fprintf(stderr, "kv_dbtool: argumento desconhecido: %s\n", qPrintable(a));
      return 2;
    }
  }
  try {
    QElapsedTimer timer;
    timer.start();
    auto admin = db::makeConnection(s);
    if (!createTemplate.isEmpty()) {
      admin->exec(QStringLiteral("drop database if exists %1").arg(quoteIdent(createTemplate)));
      admin->exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(quoteIdent(createTemplate)));
      db::ConnectionSettings t = s;
      t.database = createTemplate;
      loadBase(t, schema);
      std::printf("kv_dbtool: banco modelo %s criado em %lld ms\n", qPrintable(createTemplate),
                  static_cast<long long>(timer.elapsed()));
      if (atualizar) upgrade(t);
    }
    if (!ensure.isEmpty()) {
      auto r = admin->exec(QStringLiteral("select 1 from pg_database where datname = $1"), {QVariant(ensure)});
      if (r->rows() == 0) {
        admin->exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(quoteIdent(ensure)));
        db::ConnectionSettings t = s;
        t.database = ensure;
        loadBase(t, schema);
        std::printf("kv_dbtool: banco %s criado\n", qPrintable(ensure));
      }
      if (atualizar) {
        db::ConnectionSettings t = s;
        t.database = ensure;
        upgrade(t);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}
