#pragma once
// A connection to the PostgreSQL server (the stand-in for the data-access
// component's connection). Not thread-safe: a worker thread opens its own
// connection from the same settings (see makeConnection()).
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
  // libpq's sslmode and sslrootcert: "verify-full" with the authority's
  // certificate checks the server's certificate and its name; empty, libpq's
  // defaults.
  QString sslMode;
  QString sslRootCert;
  int connectTimeoutSeconds = 10;
  QString applicationName = QStringLiteral("Kestrova");
};

// Result of one statement, rows already fetched.
class Result;

// One statement as it went to the server: its text (parameters as $n), each
// value's text (none for a null), type and format. Handed to
// Connection::OnStatement, so a measurement can replay the same work on bare
// libpq.
struct SentStatement {
  QByteArray sql;
  std::vector<std::optional<QByteArray>> values;
  std::vector<unsigned> types;
  std::vector<int> formats;
};

// A statement for Connection::execPipeline: the text with $n and its values.
struct PipelineStatement {
  QString sql;
  QVector<QVariant> params;
};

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

  // Runs statements that do not depend on each other's results in one round
  // trip (libpq's pipeline), in order, and returns their results. The first
  // failure raises once every statement has been answered; inside a
  // transaction the statements after the failed one are skipped by the server
  // (the transaction is aborted), outside one each runs on its own.
  std::vector<std::shared_ptr<Result>> execPipeline(const std::vector<PipelineStatement>& statements);

  // What this connection sent: statements (every exec, script, pipelined
  // statement and transaction command) and round trips (a statement whose
  // text is prepared on its second use costs one more then; a pipeline costs
  // one). Tests assert them so a change cannot add round trips unnoticed.
  long long statementCount() const { return statements_; }
  long long roundTripCount() const { return roundTrips_; }
  // Called for every statement sent (before it goes); empty by default.
  std::function<void(const SentStatement&)> OnStatement;

  // Statements with parameters whose text comes back are prepared once per
  // connection (keyed by the text and the parameter types) and then run by
  // name, which spares the server the parse and the plan. Off: every
  // statement goes as text.
  void setPrepareStatements(bool on);
  bool prepareStatements() const { return prepare_; }

  // Called on the thread that used the connection when the link drops.
  std::function<void()> OnConnectionLost;

  // Server process id (tests, advisory locks).
  int backendPid() const;
  // The libpq connection itself (measurements that compare with bare libpq).
  pg_conn* nativeHandle() const { return conn_; }

 private:
  [[noreturn]] void fail(pg_result* res);
  void checkLost();
  struct Prepared {
    int uses = 0;
    QByteArray name;  // empty until prepared
    bool report = false;  // has run as a report runs: always sent with its values
  };
  // A result this long, or a run this slow, marks its text as a report's
  // (see Prepared::report).
  static constexpr int kReportRows = 1000;
  static constexpr int kReportMs = 50;
  // The prepared statement to run `key` with (null: send the text).
  const QByteArray* preparedFor(const QByteArray& key, const QByteArray& text, int n, const unsigned* oids);
  void forgetPrepared();
  void record(const QByteArray& text, int n, const char* const* values, const int* lengths, const int* formats,
              const unsigned* oids);

  ConnectionSettings settings_;
  pg_conn* conn_ = nullptr;
  bool inTransaction_ = false;
  int savepoints_ = 0;   // open SavepointScopes, for their names
  QString abortCause_;   // the server's message of the statement that aborted the transaction
  long long statements_ = 0;
  long long roundTrips_ = 0;
  bool prepare_ = true;
  int preparedNames_ = 0;
  QHash<QByteArray, Prepared> prepared_;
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
