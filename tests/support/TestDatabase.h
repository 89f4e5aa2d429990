#pragma once
// Throw-away databases for tests.
//
// The test command starts a private PostgreSQL cluster and builds one template
// database (base schema, seed and upgrade). Each TestDatabase is a fresh copy
// of it (CREATE DATABASE ... TEMPLATE), dropped again when it goes away.
// Settings come from KV_TEST_PGHOST, KV_TEST_PGPORT, KV_TEST_PGUSER and
// KV_TEST_TEMPLATE.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace kvtest {

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const QString& name() const { return name_; }
  db::ConnectionSettings settings() const;
  // A new connection to this database.
  std::unique_ptr<db::Connection> connect() const;

  // Settings of the cluster's maintenance database.
  static db::ConnectionSettings adminSettings();

 private:
  QString name_;
};

// Fixture for suites that work on the database: a fresh database per suite,
// one connection installed as the program's main connection, a temporary
// program folder (ini files, logs) and the session's company set to 1.
class DbTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  db::Connection& conn() { return *connection_; }
  QString programDir() const { return dir_->path(); }
  // Writes a file below the program folder (creating folders), bytes as given.
  void writeFile(const QString& relative, const QByteArray& bytes);
  // A file below the program folder; empty when it cannot be read.
  QByteArray readFile(const QString& relative) const;
  static TestDatabase& database() { return *db_; }

 private:
  static std::unique_ptr<TestDatabase> db_;
  static std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// Two terminals at once: runs `terminal` (work on the connection `bloqueada`)
// on a thread of its own while another connection holds a lock it needs;
// waits until the server shows that connection blocked (looking through
// `observador`, at most ten seconds), runs `liberar` (the lock holder's
// commit) and joins the thread. Returns what went wrong: that the terminal
// never blocked or finished before the release, or the text of what it
// raised; empty when it waited and then ran through.
QString ConcorrerComBloqueio(db::Connection& observador, db::Connection& bloqueada, const std::function<void()>& terminal,
                             const std::function<void()>& liberar);

// Fixture with only a temporary program folder (no database).
class ProgramDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString programDir() const { return dir_->path(); }
  // Writes a file below the program folder (creating folders), bytes as given.
  void writeFile(const QString& relative, const QByteArray& bytes);
  QByteArray readFile(const QString& relative) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace kvtest
