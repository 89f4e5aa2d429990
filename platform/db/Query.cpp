/*
 * Runs a parameterised statement, serves its rows to the data set and writes row edits back to the
 * server. A change to the SQL lines goes through sqlChanged, which rescans the text and rebuilds
 * the parameters; opening sends that scanned text through runSql and fills defs_ and rows_. Many
 * cells stay as server text owned by result_, so that result must outlive them until
 * convertPending has read them. Inserts, updates and deletes run the caller's own SQL when it is
 * set, otherwise a statement built from the table and keys that resolveTable finds and caches
 * until the SQL changes.
 */
#include "platform/db/Query.h"

#include <QSet>


namespace db {
// A value of an open query still in the server's text (Query::doOpen).
struct QueryPendingText {
  // Borrowed, not owned: it points into the Result that doOpen keeps in result_.
  const char* text;
  int length;
  unsigned type;
};
}  // namespace db

// Lets a QVariant carry the struct, so a pending cell fits in a Row beside converted values.
Q_DECLARE_METATYPE(db::QueryPendingText)

namespace db {

// Types without a case, varchar among them, become String. Oid goes to LargeInt because it is an
// unsigned 32-bit number and its upper half does not fit a signed int.
FieldType fieldTypeOf(unsigned t) {
  switch (t) {
    case oid::Bool: return FieldType::Boolean;
    case oid::Int2: return FieldType::Smallint;
    case oid::Int4: return FieldType::Integer;
    case oid::Int8:
    case oid::Oid: return FieldType::LargeInt;
    case oid::Float4:
    case oid::Float8: return FieldType::Float;
    case oid::Numeric: return FieldType::Numeric;
    case oid::Date: return FieldType::Date;
    case oid::Time: return FieldType::Time;
    case oid::Timestamp:
    case oid::TimestampTz: return FieldType::DateTime;
    case oid::Bytea: return FieldType::Blob;
    case oid::Text: return FieldType::Memo;
    case oid::Bpchar: return FieldType::FixedChar;
    default: return FieldType::String;
  }
}

// ---------------------------------------------------------------- SqlLines

void SqlLines::Clear() {
  lines_.clear();
  owner_->sqlChanged();
}
// Each added line closes an open query and rescans the whole text; setText does that once for a
// long statement.
void SqlLines::Add(const QString& line) {
  lines_.append(line);
  owner_->sqlChanged();
}
void SqlLines::setText(const QString& text) {
  lines_ = text.split(QLatin1Char('\n'));
  owner_->sqlChanged();
}

// ---------------------------------------------------------------- Query

Query::Query(Connection* connection) : conn_(connection) {}
Query::~Query() = default;

Connection& Query::conn() const {
  if (!conn_) throw DataSetError(QStringLiteral("Consulta sem conexão"));
  return *conn_;
}

// Parameters that survive the edit keep their value and type, matched by name without regard to
// case. FindParam must still see the old params_ with the old porNome_ during the loop, so both
// are replaced only after it. The cached table and keys belong to the old statement and are
// dropped.
void Query::sqlChanged() {
  if (Active()) Close();
  scanned_ = scanParameters(SQL.Text());
  const ScannedSql& s = scanned_;
  QVector<Param> fresh;
  fresh.reserve(s.names.size());
  for (const QString& n : s.names) {
    Param p(n);
    if (const Param* old = FindParam(n)) {
      p.setValue(old->Value());
      p.setDataType(old->DataType());
    }
    fresh.push_back(p);
  }
  params_ = std::move(fresh);
  // A statement of many rows (hundreds of :NAMEs) finds its parameters by
  // name through an index of the names as written; a small one by looking.
  porNome_.clear();
  if (params_.size() > kParamsSemIndice)
    for (int i = 0; i < params_.size(); ++i) porNome_.insert(params_[i].Name(), i);
  table_.clear();
  keys_.clear();
  tableOid_ = 0;
}

Param& Query::Params(int i) {
  if (i < 0 || i >= params_.size()) throw DataSetError(QStringLiteral("Índice de parâmetro fora do intervalo: %1").arg(i));
  return params_[i];
}

// The index holds names exactly as first written, so a miss there proves nothing: with :Id in the
// SQL, a lookup of "ID" misses the index and is found by the scan. Returns nullptr when neither
// finds it.
Param* Query::FindParam(const QString& name) {
  if (!porNome_.isEmpty()) {
    const auto i = porNome_.constFind(name);
    if (i != porNome_.cend()) return &params_[*i];
  }
  // Names match whatever their letter case.
  for (auto& p : params_)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

// Assigns by position in order of first appearance. Too many values throw before any is set; with
// fewer, the remaining parameters keep what they had.
void Query::setParams(const QVariantList& values) {
  if (values.size() > params_.size())
    throw DataSetError(QStringLiteral("%1 valores para %2 parâmetros").arg(values.size()).arg(params_.size()));
  for (int i = 0; i < values.size(); ++i) params_[i].setValue(values[i]);
}

Param& Query::ParamByName(const QString& name) {
  Param* p = FindParam(name);
  if (!p) throw DataSetError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
  return *p;
}

std::shared_ptr<Result> Query::runSql() const {
  // The parameters are the statement's own, in the order of its $n.
  QVector<QVariant> values;
  QVector<unsigned> types;
  values.reserve(params_.size());
  types.reserve(params_.size());
  for (const Param& p : params_) {
    values.push_back(p.Value());
    types.push_back(p.DataType());
  }
  return conn().exec(scanned_.text, values, types);
}

// Reads through the borrowed pointer, so it must run while result_ still holds the rows; doClose
// releases them.
QVariant Query::convertPending(const QVariant& pending) const {
  const QueryPendingText v = pending.value<QueryPendingText>();
  return fromPgText(v.type, v.text, v.length);
}

void Query::doClose() { result_.reset(); }

// Fills defs_ and rows_ by appending, and later steps index defs_ by result column, so both must
// be empty on entry.
void Query::doOpen() {
  result_.reset();
  auto r = runSql();
  rowsAffected_ = r->rowsAffected();
  const int cols = r->columns();
  for (int c = 0; c < cols; ++c) {
    FieldDef d;
    d.name = r->columnName(c);
    d.pgType = r->columnType(c);
    d.type = fieldTypeOf(d.pgType);
    const int mod = r->columnModifier(c);
    // PostgreSQL stores the declared length plus 4: varchar(20) arrives as 24 and gives size 20.
    // Without a declared length the modifier is -1 and size stays at its default.
    if ((d.pgType == oid::Varchar || d.pgType == oid::Bpchar) && mod > 4) d.size = mod - 4;
    if (d.pgType == oid::Numeric && mod > 4) {
      // Precision sits in the high 16 bits and scale in the low 16, again plus 4: numeric(10,2)
      // arrives as 655366, less 4 is 655362, which splits into 10 and 2.
      d.precision = ((mod - 4) >> 16) & 0xffff;
      d.scale = (mod - 4) & 0xffff;
    }
    d.tableOid = r->columnTable(c);
    d.tableColumn = r->columnTableAttr(c);
    defs_.push_back(d);
  }
  // Integers and booleans are converted at once (as cheap as keeping them);
  // the other values stay as the server's text, held by result_, until the
  // data set first hands them out (DataSet::stored).
  std::vector<bool> lazy(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) {
    const unsigned t = defs_[c].pgType;
    lazy[static_cast<size_t>(c)] =
        t != oid::Bool && t != oid::Int2 && t != oid::Int4 && t != oid::Int8 && t != oid::Oid;
  }
  const int n = r->rows();
  rows_.reserve(n);
  for (int i = 0; i < n; ++i) {
    Row row(cols);
    for (int c = 0; c < cols; ++c) {
      // A null cell stays an invalid QVariant, which keeps it distinct from an empty text.
      if (r->isNull(i, c)) continue;
      const char* text = r->text(i, c);
      const int length = r->length(i, c);
      const unsigned type = defs_[c].pgType;
      row[c] = lazy[static_cast<size_t>(c)] ? QVariant::fromValue(QueryPendingText{text, length, type})
                                             : fromPgText(type, text, length);
    }
    rows_.push_back(std::move(row));
  }
  pendingType_ = qMetaTypeId<QueryPendingText>();
  // Only the shared pointer moves, not the Result, so the text pointers stored in the rows stay
  // valid.
  result_ = std::move(r);
}

void Query::ExecSQL() {
  if (Active()) Close();
  auto r = runSql();
  rowsAffected_ = r->rowsAffected();
}

// Finds the table to write and its key columns once; later calls return at the first line until
// sqlChanged clears table_.
void Query::resolveTable() {
  if (!table_.isEmpty()) return;
  if (!UpdatingTable.isEmpty()) {
    table_ = UpdatingTable;
    // to_regclass answers null for an unknown name instead of raising a server error, so the
    // message below is the one reported.
    auto r = conn().exec(QStringLiteral("select to_regclass($1)::oid"), {QVariant(UpdatingTable)});
    tableOid_ = r->rows() && !r->isNull(0, 0) ? r->value(0, 0).toUInt() : 0;
    if (!tableOid_) throw DataSetError(QStringLiteral("Tabela '%1' não encontrada").arg(UpdatingTable));
  } else {
    // Computed columns have no table oid and are ignored. A join that shows columns of two tables
    // leaves two entries and is refused, since the target would be ambiguous.
    QSet<unsigned> tables;
    for (const auto& d : defs_)
      if (d.tableOid) tables.insert(d.tableOid);
    if (tables.size() != 1)
      throw DataSetError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
    tableOid_ = *tables.begin();
    // The regclass text comes already quoted and schema-qualified where needed, so table_ goes
    // into statements without quoteIdent.
    auto r = conn().exec(QStringLiteral("select $1::oid::regclass::text"), {QVariant(static_cast<qlonglong>(tableOid_))});
    table_ = r->value(0, 0).toString();
  }
  if (!KeyFields.isEmpty()) {
    keys_.clear();
    for (const QString& k : KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) keys_ << k.trimmed();
  } else {
    // Reads the primary key columns in key order, not in table order.
    auto r = conn().exec(QStringLiteral("select a.attname from pg_index i join pg_attribute a on a.attrelid = i.indrelid "
                                        "and a.attnum = any(i.indkey) where i.indrelid = $1::oid and i.indisprimary "
                                        "order by array_position(i.indkey::int2[], a.attnum)"),
                         {QVariant(static_cast<qlonglong>(tableOid_))});
    for (int i = 0; i < r->rows(); ++i) keys_ << r->value(i, 0).toString();
    if (keys_.isEmpty())
      throw DataSetError(QStringLiteral("A tabela '%1' não tem chave primária: informe os campos-chave").arg(table_));
  }
}

namespace {
// PostgreSQL folds unquoted names to lower case, so Nome must go out as "Nome" to match; an inner
// quote is doubled.
QString quoteIdent(const QString& name) {
  // Our identifiers are plain words; quote only what needs it.
  for (QChar c : name)
    if (!(c.isLower() || c.isDigit() || c == QLatin1Char('_'))) {
      QString q = name;
      q.replace(QLatin1Char('"'), QLatin1String("\"\""));
      return QLatin1Char('"') + q + QLatin1Char('"');
    }
  return name;
}
}  // namespace

// Binds each :NAME of a caller-written statement to a field first and to a query parameter second.
// An OLD_ prefix reads the row before the edit: on an update, :OLD_ID gives the former id and :ID
// the new one. On an insert there is no old row and both read the new one.
std::shared_ptr<Result> Query::runUpdate(const QString& sql, const Row& newRow, const Row* oldRow) const {
  const ScannedSql s = scanParameters(sql);
  QVector<QVariant> values;
  for (const QString& n : s.names) {
    QString name = n;
    const Row* source = &newRow;
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
      name = name.mid(4);
      source = oldRow ? oldRow : &newRow;
    }
    int fi = -1;
    for (int i = 0; i < defs_.size(); ++i)
      if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
        fi = i;
        break;
      }
    if (fi >= 0) {
      values.push_back((*source)[fi]);
      continue;
    }
    const Param* p = nullptr;
    // Compares the full name, OLD_ included, because the prefix is stripped only for the field
    // lookup.
    for (const auto& q : params_)
      if (q.Name().compare(n, Qt::CaseInsensitive) == 0) p = &q;
    if (!p) throw DataSetError(QStringLiteral("Parâmetro '%1' não encontrado").arg(n));
    values.push_back(p->Value());
  }
  return conn().exec(s.text, values);
}

// Appends the key values to those already present, so numbering continues: after two SET values
// the first key becomes $3. Every key field must be among the query's columns.
QString Query::keyCondition(const Row& row, QVector<QVariant>& values) const {
  QStringList where;
  for (const QString& k : keys_) {
    int fi = -1;
    for (int i = 0; i < defs_.size(); ++i)
      if (defs_[i].name.compare(k, Qt::CaseInsensitive) == 0) fi = i;
    if (fi < 0) throw DataSetError(QStringLiteral("Campo-chave '%1' não está na consulta").arg(k));
    values << row[fi];
    where << QStringLiteral("%1 = $%2").arg(quoteIdent(defs_[fi].name)).arg(values.size());
  }
  return where.join(QLatin1String(" and "));
}

// Copies the first returned row over the fields of the same name, which brings in defaults and
// trigger changes. Returned columns the query lacks are ignored, and with no row the edited values
// stay.
void Query::readBack(Row& row, const std::shared_ptr<Result>& r) const {
  if (!r || r->rows() < 1) return;
  for (int c = 0; c < r->columns(); ++c) {
    const QString name = r->columnName(c);
    for (int i = 0; i < defs_.size(); ++i)
      if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) row[i] = r->value(0, c);
  }
}

void Query::doInsert(Row& row) {
  if (ReadOnly) throw DataSetError(QStringLiteral("Não é possível alterar um conjunto de dados somente leitura"));
  if (!InsertSQL.isEmpty()) {
    readBack(row, runUpdate(InsertSQL, row, nullptr));
  } else {
    resolveTable();
    QStringList cols, vals;
    QVector<QVariant> values;
    for (int i = 0; i < defs_.size(); ++i) {
      // Without UpdatingTable, a field counts only if it comes from the resolved table as an
      // ordinary column; computed columns and system columns are left out.
      const bool fromTable = UpdatingTable.isEmpty() ? defs_[i].tableOid == tableOid_ && defs_[i].tableColumn > 0 : true;
      // Null fields are omitted so that the server applies the column's default.
      if (!fromTable || row[i].isNull()) continue;
      cols << quoteIdent(defs_[i].name);
      values << row[i];
      vals << QStringLiteral("$%1").arg(values.size());
    }
    QString sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values returning *").arg(table_)
                                 : QStringLiteral("insert into %1 (%2) values (%3) returning *")
                                       .arg(table_, cols.join(QLatin1String(", ")), vals.join(QLatin1String(", ")));
    readBack(row, conn().exec(sql, values));
  }
  // Runs after the read-back, so a key generated by the insert is already in the row for the
  // refresh to use.
  if (!RefreshSQL.isEmpty()) readBack(row, runUpdate(RefreshSQL, row, nullptr));
}

void Query::doUpdate(const Row& oldRow, Row& row, const std::vector<bool>& changed) {
  if (ReadOnly) throw DataSetError(QStringLiteral("Não é possível alterar um conjunto de dados somente leitura"));
  if (!ModifySQL.isEmpty()) {
    readBack(row, runUpdate(ModifySQL, row, &oldRow));
  } else {
    resolveTable();
    QStringList sets;
    QVector<QVariant> values;
    for (int i = 0; i < defs_.size(); ++i) {
      if (!changed[i]) continue;
      const bool fromTable = UpdatingTable.isEmpty() ? defs_[i].tableOid == tableOid_ && defs_[i].tableColumn > 0 : true;
      if (!fromTable) continue;
      values << row[i];
      sets << QStringLiteral("%1 = $%2").arg(quoteIdent(defs_[i].name)).arg(values.size());
    }
    // Nothing of this table changed, so no statement is sent and RefreshSQL does not run either.
    if (sets.isEmpty()) return;
    // Uses the old row, so an edit of the key itself still finds the stored record.
    const QString where = keyCondition(oldRow, values);
    const QString sql = QStringLiteral("update %1 set %2 where %3 returning *")
                            .arg(table_, sets.join(QLatin1String(", ")), where);
    auto r = conn().exec(sql, values);
    if (r->rowsAffected() == 0) throw DataSetError(QStringLiteral("Update failed. Found 0 records"));
    readBack(row, r);
  }
  if (!RefreshSQL.isEmpty()) readBack(row, runUpdate(RefreshSQL, row, &oldRow));
}

void Query::doDelete(const Row& row) {
  if (ReadOnly) throw DataSetError(QStringLiteral("Não é possível alterar um conjunto de dados somente leitura"));
  if (!DeleteSQL.isEmpty()) {
    // The row serves as both new and old, so :ID and :OLD_ID read the same value.
    runUpdate(DeleteSQL, row, &row);
    return;
  }
  resolveTable();
  QVector<QVariant> values;
  const QString where = keyCondition(row, values);
  auto r = conn().exec(QStringLiteral("delete from %1 where %2").arg(table_, where), values);
  if (r->rowsAffected() == 0) throw DataSetError(QStringLiteral("Delete failed. Found 0 records"));
}

}  // namespace db
