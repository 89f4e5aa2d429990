#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Any failure of the data layer. what() is the server's message (UTF-8), so
// callers that look for a text ("duplicate key", "does not exist") find it.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message, const QString& sqlState = QString(), const QString& detail = QString())
      : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), detail_(detail) {}
  const QString& message() const { return message_; }
  // Five-character SQLSTATE of a server error ("23505" unique violation ...); empty otherwise.
  const QString& sqlState() const { return sqlState_; }
  const QString& detail() const { return detail_; }

 private:
  QString message_;
  QString sqlState_;
  QString detail_;
};

// The link to the server dropped (or could not be made).
class ConnectionLost : public Error {
 public:
  using Error::Error;
};

// The server ended a transaction with ROLLBACK where COMMIT was asked: a
// statement inside it failed (and the caller went on), so nothing it wrote
// was kept. message() is Portuguese and says so.
class TransactionRolledBack : public Error {
 public:
  using Error::Error;
};

// A data set used the wrong way: field not found, Post outside edit, ...
class DataSetError : public Error {
 public:
  using Error::Error;
};

}  // namespace db
