/*
 * Gives each test suite its own PostgreSQL database cloned from a template, and each case a fresh
 * program state around it. The suite hooks create the database and one shared connection; the
 * per-case hooks install that connection, a temporary program folder and the session values into
 * process-wide services. Rows a case writes stay for the next case of the same suite unless
 * something deletes them. A helper at the end runs work on a second thread and proves through the
 * server's lock table that it had to wait.
 */
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

QString env(const char* name, const char* def) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? QString::fromLatin1(def) : v;
}

QString quoteIdent(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

db::ConnectionSettings TestDatabase::adminSettings() {
  db::ConnectionSettings s;
  s.server = env("KV_TEST_PGHOST", "127.0.0.1");
  s.port = env("KV_TEST_PGPORT", "25432").toInt();
  s.username = env("KV_TEST_PGUSER", "postgres");
  s.database = QStringLiteral("postgres");
  s.applicationName = QStringLiteral("kestrova-tests");
  return s;
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  // Process id plus counter keeps names apart between test processes and within one: process 4711
  // makes kvt_4711_0, then kvt_4711_1.
  name_ = QStringLiteral("kvt_%1_%2").arg(getpid()).arg(counter++);
  const QString templ = env("KV_TEST_TEMPLATE", "kv_template");
  auto admin = db::makeConnection(adminSettings());
  // Process ids come round again, so a database left by a killed run may already carry this name.
  admin->exec(QStringLiteral("drop database if exists %1").arg(quoteIdent(name_)));
  // PostgreSQL refuses to copy a template that other sessions are connected to.
  admin->exec(QStringLiteral("create database %1 template %2 strategy file_copy").arg(quoteIdent(name_), quoteIdent(templ)));
}

TestDatabase::~TestDatabase() {
  // An exception leaving a destructor would end the process, so a drop that fails just leaves the
  // database behind.
  try {
    auto admin = db::makeConnection(adminSettings());
    admin->exec(QStringLiteral("drop database if exists %1 with (force)").arg(quoteIdent(name_)));
  } catch (...) {
  }
}

db::ConnectionSettings TestDatabase::settings() const {
  db::ConnectionSettings s = adminSettings();
  s.database = name_;
  return s;
}

std::unique_ptr<db::Connection> TestDatabase::connect() const { return db::makeConnection(settings()); }

// ---------------------------------------------------------------- DbTest

std::unique_ptr<TestDatabase> DbTest::db_;
std::unique_ptr<db::Connection> DbTest::connection_;

void DbTest::SetUpTestSuite() {
  db_ = std::make_unique<TestDatabase>();
  connection_ = db_->connect();
}

void DbTest::TearDownTestSuite() {
  // The order matters: the services let go of the pointer before the connection dies, and the
  // connection closes before its database is dropped.
  MenuServices::instance().setConexao(nullptr);
  connection_.reset();
  db_.reset();
}

void DbTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  app::setProgramDir(dir_->path());
  // The connection is shared by the suite, so a case that ended inside a transaction would pass it
  // on to this one.
  if (connection_->InTransaction()) connection_->Rollback();
  MenuServices::instance().setConexao(connection_.get());
  MenuServices::instance().setConnectionSettings(db_->settings());
  Projeto = TProjeto{};
  Projeto.iEmp = 1;
  Projeto.iUsuario = 1;
  // A clock difference a case took (signing in) must not reach the next one.
  EsquecerRelogioServidor();
}

void DbTest::TearDown() {
  app::setClock({});
  app::setProgramDir(QString());
  dir_.reset();
}

// ---------------------------------------------------------------- ProgramDirTest

void ProgramDirTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  app::setProgramDir(dir_->path());
}

void ProgramDirTest::TearDown() {
  app::setClock({});
  app::setProgramDir(QString());
  dir_.reset();
}

namespace {

// ASSERT_TRUE returns from this helper only; the calling case goes on with the failure recorded.
void escreverArquivo(const QString& base, const QString& relative, const QByteArray& bytes) {
  const QString path = base + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
  f.write(bytes);
}

QByteArray lerArquivo(const QString& base, const QString& relative) {
  QFile f(base + QLatin1Char('/') + relative);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

}  // namespace

void ProgramDirTest::writeFile(const QString& relative, const QByteArray& bytes) {
  escreverArquivo(dir_->path(), relative, bytes);
}

QByteArray ProgramDirTest::readFile(const QString& relative) const { return lerArquivo(dir_->path(), relative); }

void DbTest::writeFile(const QString& relative, const QByteArray& bytes) {
  escreverArquivo(dir_->path(), relative, bytes);
}

QByteArray DbTest::readFile(const QString& relative) const { return lerArquivo(dir_->path(), relative); }

QString ConcorrerComBloqueio(db::Connection& observador, db::Connection& bloqueada, const std::function<void()>& terminal,
                             const std::function<void()>& liberar) {
  std::atomic<bool> terminou{false};
  QString erro;
  std::thread t([&] {
    try {
      terminal();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
    terminou = true;
  });
  bool bloqueou = false;
  QElapsedTimer espera;
  espera.start();
  while (!bloqueou && !terminou && espera.elapsed() < 60000) {
    // An ungranted request is listed under the backend waiting for it. The query needs a second
    // connection, since the blocked one is busy with its own statement.
    auto r = observador.exec(QStringLiteral("select count(*) from pg_locks where not granted and pid = $1"),
                             {QVariant(bloqueada.backendPid())});
    bloqueou = r->value(0, 0).toInt() > 0;
    if (!bloqueou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Read before the release, because afterwards the thread is expected to finish and the flag
  // would no longer tell whether it had waited.
  const bool antes = terminou;
  // Runs even when no block was seen; a thread still waiting on the lock would make the join hang.
  liberar();
  t.join();
  if (!erro.isEmpty()) return erro;
  if (antes || !bloqueou) return QStringLiteral("the terminal did not wait for the lock");
  return QString();
}

}  // namespace kvtest
