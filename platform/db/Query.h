#pragma once
// A query on a connection: SQL text held as lines, :NAME parameters always bound
// as real parameters, the result as an editable data set.
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/ParamScanner.h"
#include "platform/db/ParamValue.h"

namespace db {

class Param {
 public:
  explicit Param(const QString& name = QString()) : name_(name) {}
  const QString& Name() const { return name_; }
  const QVariant& Value() const { return value_; }
  bool IsNull() const { return value_.isNull() || !value_.isValid(); }
  // PostgreSQL type to send; 0 lets the value choose (texts go untyped).
  unsigned DataType() const { return type_; }
  void setDataType(unsigned oid) { type_ = oid; }

  void setValue(const QVariant& v) { value_ = v; }
  void Clear() { value_ = QVariant(); }
  void setAsInteger(long long v) { value_ = QVariant(static_cast<qlonglong>(v)); }
  void setAsFloat(double v) { value_ = QVariant(v); }
  void setAsCurrency(double v) { value_ = QVariant(v); }
  void setAsBoolean(bool v) { value_ = QVariant(v); }
  void setAsString(const QString& v) { value_ = QVariant(v); }
  void setAsDateTime(const QDateTime& v) { value_ = QVariant(v); }
  void setAsDate(const QDate& v) { value_ = QVariant(v); }
  void setAsTime(const QTime& v) { value_ = QVariant(v); }
  void setAsBytes(const QByteArray& v) { value_ = QVariant(v); }
  Param& operator=(const QVariant& v) {
    value_ = v;
    return *this;
  }
  int AsInteger() const { return value_.toInt(); }
  double AsFloat() const { return value_.toDouble(); }
  QString AsString() const { return value_.toString(); }

 private:
  QString name_;
  QVariant value_;
  unsigned type_ = 0;
};

class Query;

// The SQL text as lines; any change re-reads the parameters (values of names
// that remain are kept).
class SqlLines {
 public:
  explicit SqlLines(Query* owner) : owner_(owner) {}
  void Clear();
  void Add(const QString& line);
  SqlLines& operator<<(const QString& line) {
    Add(line);
    return *this;
  }
  void setText(const QString& text);
  QString Text() const { return lines_.join(QLatin1Char('\n')); }
  const QStringList& lines() const { return lines_; }
  int Count() const { return lines_.size(); }

 private:
  Query* owner_;
  QStringList lines_;
};

class Query : public DataSet {
 public:
  explicit Query(Connection* connection = nullptr);
  ~Query() override;

  Connection* connection() const { return conn_; }
  void setConnection(Connection* c) { conn_ = c; }

  SqlLines SQL{this};

  // Parameters in order of first appearance.
  int ParamCount() const { return params_.size(); }
  Param& Params(int i);
  Param& ParamByName(const QString& name);
  Param* FindParam(const QString& name);
  // Gives the parameters their values by position: value i to parameter i, in
  // the order of first appearance. More values than parameters raise; the
  // parameters after the last value keep theirs.
  void setParams(const QVariantList& values);
  template <Bindable... T>
  void setParams(const T&... values) {
    setParams(toParams(values...));
  }

  // Runs a statement that returns no rows (or whose rows are not wanted).
  void ExecSQL();
  long long RowsAffected() const { return rowsAffected_; }

  // Statements that write the edits of the data set back, with :field (new value)
  // and :OLD_field (value before the edit) parameters. RefreshSQL re-reads a
  // posted record (to pick up defaults and generated ids). When a statement is
  // not given it is generated for UpdatingTable (default: the single table the
  // columns come from) keyed by KeyFields (default: that table's primary key).
  QString InsertSQL, ModifySQL, DeleteSQL, RefreshSQL;
  QString UpdatingTable;
  QString KeyFields;
  bool ReadOnly = false;

 protected:
  void doOpen() override;
  void doInsert(Row& row) override;
  void doUpdate(const Row& oldRow, Row& row, const std::vector<bool>& changed) override;
  void doDelete(const Row& row) override;
  void doClose() override;
  QVariant convertPending(const QVariant& pending) const override;

 private:
  friend class SqlLines;
  void sqlChanged();
  Connection& conn() const;
  // Runs the query's own SQL with its parameters.
  std::shared_ptr<Result> runSql() const;
  // Runs one of the update statements with :field / :OLD_field taken from the rows.
  std::shared_ptr<Result> runUpdate(const QString& sql, const Row& newRow, const Row* oldRow) const;
  void resolveTable();
  void readBack(Row& row, const std::shared_ptr<Result>& r) const;
  // "k1 = $n and k2 = $m" for the key fields, their values appended to `values`.
  QString keyCondition(const Row& row, QVector<QVariant>& values) const;

  Connection* conn_;
  ScannedSql scanned_;  // the SQL with $n, scanned when it changes
  std::shared_ptr<Result> result_;  // the rows as the server sent them, while values wait in their text
  QVector<Param> params_;
  // The parameters' names as written -> their index, for statements of more
  // than kParamsSemIndice parameters (sqlChanged).
  static constexpr int kParamsSemIndice = 8;
  QHash<QString, int> porNome_;
  long long rowsAffected_ = 0;
  // generated-statement support
  QString table_;
  QStringList keys_;
  unsigned tableOid_ = 0;
};

// Type of a result column as a field type.
FieldType fieldTypeOf(unsigned pgType);

}  // namespace db
