#pragma once
// A connection to the PostgreSQL server (the stand-in for the data-access
// component's connection). Not thread-safe: a worker thread opens its own
// connection from the same settings (see makeConnection()).
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/db/Errors.h"

struct pg_conn;
struct pg_result;

namespace db {

struct ConnectionSettings {
  QString server;      // host name or address
  int port = 5432;
  QString database;
  QString username = QStringLiteral("postgres");
  // libpq password file (mode 0600). The password itself is never held here,
  // written to an ini file or logged.
  QString passFile;
  int connectTimeoutSeconds = 10;
  QString applicationName = QStringLiteral("Kestrova");
};

// Result of one statement, rows already fetched.
class Result;

class Connection {
 public:
  Connection();
  explicit Connection(const ConnectionSettings& settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ConnectionSettings& settings() { return settings_; }
  const ConnectionSettings& settings() const { return settings_; }

  void Connect();      // raises ConnectionLost with the server's message on failure
  void Disconnect();
  bool Connected() const;

  // Transactions. Statements outside a transaction commit on their own.
  // A failed statement aborts the open transaction on the server: every later
  // statement fails and COMMIT only rolls back. Commit() then raises
  // TransactionRolledBack (the transaction is over, nothing of it kept). A
  // step that may fail without spoiling the transaction runs under a
  // SavepointScope.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }
  // True when a statement of the open transaction failed and no savepoint
  // undid it: the transaction can only be rolled back.
  bool TransactionAborted() const;

  // Savepoints of the open transaction (SavepointScope uses them).
  void Savepoint(const QString& name);
  void RollbackToSavepoint(const QString& name);
  void ReleaseSavepoint(const QString& name);

  // Runs a statement with positional parameters ($1..$n already in the text).
  std::shared_ptr<Result> exec(const QString& sql, const QVector<QVariant>& params = {},
                               const QVector<unsigned>& types = {});

  // Runs a text that may hold several statements, without parameters.
  void execScript(const QString& sql);

  // Called on the thread that used the connection when the link drops.
  std::function<void()> OnConnectionLost;

  // Server process id (tests, advisory locks).
  int backendPid() const;
  // The libpq connection itself (measurements that compare with bare libpq).
  pg_conn* nativeHandle() const { return conn_; }

 private:
  [[noreturn]] void fail(pg_result* res);
  void checkLost();

  ConnectionSettings settings_;
  pg_conn* conn_ = nullptr;
  bool inTransaction_ = false;
  int savepoints_ = 0;   // open SavepointScopes, for their names
  QString abortCause_;   // the server's message of the statement that aborted the transaction
  friend class TransactionScope;
  friend class SavepointScope;
};

// A new, connected connection with the given settings (worker threads, tests).
std::unique_ptr<Connection> makeConnection(const ConnectionSettings& settings);

// Rolls back on destruction unless committed. Inside an outer transaction of
// the same connection it neither begins nor ends anything: the outer owner does.
// commit() raises TransactionRolledBack when the transaction cannot commit
// because a statement inside it failed, also in a scope that joined an outer
// transaction (the outer owner's scope then rolls it back).
class TransactionScope {
 public:
  explicit TransactionScope(Connection& c);
  ~TransactionScope();
  void commit();
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

 private:
  Connection& c_;
  bool owner_ = false;
  bool done_ = false;
};

// A step inside a transaction that is allowed to fail: SAVEPOINT on creation,
// ROLLBACK TO SAVEPOINT on destruction unless release() was called, so a failed
// statement of the step undoes only the step and the transaction goes on.
// Outside a transaction it does nothing (each statement commits on its own).
//
//   try {
//     db::SavepointScope passo(c);
//     ... statements that may fail ...
//     passo.release();
//   } catch (const db::Error&) {
//     // only the step was undone
//   }
class SavepointScope {
 public:
  explicit SavepointScope(Connection& c);
  ~SavepointScope();
  void release();
  SavepointScope(const SavepointScope&) = delete;
  SavepointScope& operator=(const SavepointScope&) = delete;

 private:
  Connection& c_;
  QString name_;  // empty: no transaction was open
};

// PostgreSQL type OIDs we use.
namespace oid {
constexpr unsigned Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26, Float4 = 700,
                   Float8 = 701, Bpchar = 1042, Varchar = 1043, Date = 1082, Time = 1083, Timestamp = 1114,
                   TimestampTz = 1184, Numeric = 1700, Unknown = 0;
}

class Result {
 public:
  explicit Result(pg_result* r);
  ~Result();
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int rows() const;
  int columns() const;
  QString columnName(int c) const;
  unsigned columnType(int c) const;
  int columnModifier(int c) const;
  unsigned columnTable(int c) const;  // OID of the source table, 0 when computed
  int columnTableAttr(int c) const;   // column number in the source table
  bool isNull(int r, int c) const;
  QByteArray raw(int r, int c) const;
  QVariant value(int r, int c) const;  // converted by the column type
  // The server's text of a value and its length in bytes (valid while the Result lives).
  const char* text(int r, int c) const;
  int length(int r, int c) const;
  long long rowsAffected() const;
  QString commandStatus() const;  // the server's tag: "INSERT 0 1", "COMMIT", "ROLLBACK" ...

 private:
  pg_result* r_;
};

// Converts a server text value of the given type into a QVariant.
QVariant fromPgText(unsigned type, const QByteArray& text);
QVariant fromPgText(unsigned type, const char* text, int length);

}  // namespace db
