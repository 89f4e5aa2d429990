/*
 * Runs SQL over libpq on one session and turns its text results into Qt values. Parameters are
 * converted to bytes by paramText and laid out by bind; exec, execPipeline or execScript then
 * sends them, and successful results from the first two come back in a Result that owns the libpq
 * memory. Failures go through fail and checkLost, which raise Error or ConnectionLost and remember
 * what aborted the open transaction. Connect must come first, because its session settings fix the
 * text formats that fromPgText reads. The prepared table, the transaction flag, the savepoint
 * count and the abort cause belong to the Connection, and the scope classes at the end drive them
 * by object lifetime.
 */
#include "platform/db/Connection.h"

#include "platform/db/PgText.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QVarLengthArray>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace db {

// ---------------------------------------------------------------- Result

Result::Result(pg_result* r) : r_(r) {}
// The result is owned here, so pointers handed out by text() die with this object; raw() copies
// its bytes and may outlive it.
Result::~Result() {
  if (r_) PQclear(r_);
}
int Result::rows() const { return PQntuples(r_); }
int Result::columns() const { return PQnfields(r_); }
QString Result::columnName(int c) const { return QString::fromUtf8(PQfname(r_, c)); }
unsigned Result::columnType(int c) const { return PQftype(r_, c); }
int Result::columnModifier(int c) const { return PQfmod(r_, c); }
unsigned Result::columnTable(int c) const { return PQftable(r_, c); }
int Result::columnTableAttr(int c) const { return PQftablecol(r_, c); }
bool Result::isNull(int r, int c) const { return PQgetisnull(r_, r, c) != 0; }
QByteArray Result::raw(int r, int c) const { return QByteArray(PQgetvalue(r_, r, c), PQgetlength(r_, r, c)); }
// SQL NULL becomes an invalid QVariant, which keeps it apart from an empty text. The other values
// are converted by the column's type.
QVariant Result::value(int r, int c) const {
  if (isNull(r, c)) return QVariant();
  return fromPgText(columnType(c), PQgetvalue(r_, r, c), PQgetlength(r_, r, c));
}
// For a NULL field libpq hands back an empty string, so ask isNull first when the difference
// matters. Pair it with length() when the bytes may hold a zero.
const char* Result::text(int r, int c) const { return PQgetvalue(r_, r, c); }
int Result::length(int r, int c) const { return PQgetlength(r_, r, c); }
QString Result::commandStatus() const { return QString::fromLatin1(PQcmdStatus(r_)); }
// libpq gives the count as text, empty for commands that have none, such as BEGIN; those count as
// 0.
long long Result::rowsAffected() const {
  const char* t = PQcmdTuples(r_);
  return (t && *t) ? std::atoll(t) : 0;
}

namespace {

// ----- the general way, for the texts the readers by position do not take
// (years past 9999, BC, infinity, '24:00:00').

// Splits the fraction of seconds off "...hh:mm:ss.ffffff"; returns the milliseconds.
int takeMilliseconds(QString& s) {
  const int dot = s.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  // Padding makes the digits count as thousandths: ".5" becomes "500", 500 ms, while ".123456" is
  // cut to "123", 123 ms.
  QString frac = s.mid(dot + 1).left(3);
  while (frac.size() < 3) frac += QLatin1Char('0');
  s = s.left(dot);
  return frac.toInt();
}

// Reads the date and time as written; when a zone is present the moment is then converted to the
// machine's local time.
QDateTime parseTimestamp(const QByteArray& text, bool withZone) {
  // "2026-12-18 19:20:00[.123456][+00[:30]]"
  QString s = QString::fromLatin1(text);
  QString zone;
  if (withZone) {
    // The date fills positions 0 to 9 and has hyphens of its own at 4 and 7, so a sign counts as
    // the start of the zone only past position 10.
    int p = s.lastIndexOf(QLatin1Char('+'));
    const int m = s.lastIndexOf(QLatin1Char('-'));
    if (m > 10 && m > p) p = m;
    if (p > 10) {
      zone = s.mid(p);
      s = s.left(p);
    }
  }
  // The zone must be off by now: taken first, the fraction of "19:20:00.5-03" would read as "5-0"
  // and the zone would be dropped with it.
  const int msec = takeMilliseconds(s);
  QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // A text that does not fit the format, such as "infinity", ends as an invalid QDateTime and
  // raises nothing.
  if (!dt.isValid()) return QDateTime();
  dt = dt.addMSecs(msec);
  if (withZone && !zone.isEmpty()) {
    const int sign = zone[0] == QLatin1Char('-') ? -1 : 1;
    const QStringList parts = zone.mid(1).split(QLatin1Char(':'));
    // Missing parts count as 0: "+05:30" gives 5*3600 + 30*60 = 19800 seconds, and "-03" gives
    // 10800, made negative by the sign.
    int offset = parts.value(0).toInt() * 3600 + parts.value(1).toInt() * 60 + parts.value(2).toInt();
    QDateTime utc(dt.date(), dt.time(), QTimeZone(sign * offset));
    return utc.toLocalTime();
  }
  return dt;
}

// Fallback of fromPgText for dates and times, reached when the reader by position refuses the
// text.
QVariant temporalGeral(unsigned type, const QByteArray& text) {
  switch (type) {
    case oid::Date:
      return QVariant(QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")));
    case oid::Time: {
      QString s = QString::fromLatin1(text);
      const int msec = takeMilliseconds(s);
      return QVariant(QTime::fromString(s, QStringLiteral("HH:mm:ss")).addMSecs(msec));
    }
    default:
      return QVariant(parseTimestamp(text, type == oid::TimestampTz));
  }
}

// True only when the whole text was one number that fits T; a partial read such as "12a" is
// refused. The length bounds the read, so no terminating zero is needed.
template <typename T>
bool inteiro(const char* p, int n, T& x) {
  const auto [fim, erro] = std::from_chars(p, p + n, x);
  return erro == std::errc() && fim == p + n;
}

}  // namespace

QVariant fromPgText(unsigned type, const QByteArray& text) { return fromPgText(type, text.constData(), text.size()); }

// Tries a reader that needs no copy first and a Qt conversion after it. The formats expected here
// are those Connect sets for the session; a type without a case comes back as text.
QVariant fromPgText(unsigned type, const char* p, int n) {
  switch (type) {
    case oid::Bool:
      return QVariant(n == 1 && *p == 't');
    case oid::Int2:
    case oid::Int4: {
      int x = 0;
      if (!inteiro(p, n, x)) x = QByteArray::fromRawData(p, n).toInt();
      return QVariant(x);
    }
    case oid::Int8:
    case oid::Oid: {
      qlonglong x = 0;
      if (!inteiro(p, n, x)) x = QByteArray::fromRawData(p, n).toLongLong();
      return QVariant(x);
    }
    case oid::Float4:
    case oid::Float8:
    // Numeric shares the path of the reals and comes back as a double, so digits beyond a double's
    // precision are rounded.
    case oid::Numeric: {
      double x = 0;
      const auto [fim, erro] = std::from_chars(p, p + n, x);
      if (erro == std::errc() && fim == p + n) return QVariant(x);
      const QByteArray text = QByteArray::fromRawData(p, n);
      if (text == "NaN") return QVariant(std::nan(""));
      if (text == "Infinity") return QVariant(HUGE_VAL);
      if (text == "-Infinity") return QVariant(-HUGE_VAL);
      return QVariant(text.toDouble());
    }
    case oid::Date: {
      QDate d;
      if (parseIsoDate(p, n, d)) return QVariant(d);
      return temporalGeral(type, QByteArray(p, n));
    }
    case oid::Time: {
      QTime t;
      if (parseIsoTime(p, n, t)) return QVariant(t);
      return temporalGeral(type, QByteArray(p, n));
    }
    case oid::Timestamp:
    case oid::TimestampTz: {
      PgTimestamp t;
      if (parseIsoTimestamp(p, n, type == oid::TimestampTz, t)) return QVariant(toLocalDateTime(t));
      return temporalGeral(type, QByteArray(p, n));
    }
    case oid::Bytea: {
      // hex output format: \x0102...
      if (n >= 2 && p[0] == '\\' && p[1] == 'x') return QVariant(QByteArray::fromHex(QByteArray::fromRawData(p + 2, n - 2)));
      return QVariant(QByteArray(p, n));
    }
    // The server pads char(n) with blanks up to its width; they are cut here, so "AB   " in a
    // char(5) compares equal to "AB".
    case oid::Bpchar:
      while (n > 0 && p[n - 1] == ' ') --n;
      return QVariant(QString::fromUtf8(p, n));
    default:
      return QVariant(QString::fromUtf8(p, n));
  }
}

// ---------------------------------------------------------------- Connection

Connection::Connection() = default;
Connection::Connection(const ConnectionSettings& settings) : settings_(settings) {}
Connection::~Connection() { Disconnect(); }

// Does nothing on a live session; a broken one is released first. On return the session settings
// are in force, and a failure leaves no half-open connection behind.
void Connection::Connect() {
  if (Connected()) return;
  Disconnect();
  std::vector<QByteArray> keys, values;
  auto add = [&](const char* k, const QString& v) {
    // An empty setting is left out altogether, so libpq falls back on its own default for it.
    if (v.isEmpty()) return;
    keys.emplace_back(k);
    values.emplace_back(v.toUtf8());
  };
  add("host", settings_.server);
  add("port", QString::number(settings_.port));
  add("dbname", settings_.database);
  add("user", settings_.username);
  add("passfile", settings_.passFile);
  add("sslmode", settings_.sslMode);
  add("sslrootcert", settings_.sslRootCert);
  add("connect_timeout", QString::number(settings_.connectTimeoutSeconds));
  add("application_name", settings_.applicationName);
  add("client_encoding", QStringLiteral("UTF8"));
  std::vector<const char*> k, v;
  // The pointers are taken in a second pass, once both vectors have stopped growing, and the
  // vectors must live until the connect call returns.
  for (size_t i = 0; i < keys.size(); ++i) {
    k.push_back(keys[i].constData());
    v.push_back(values[i].constData());
  }
  // libpq finds the end of both arrays by a null entry. The 0 in the call below makes it take
  // dbname as a plain name, not as a connection string to expand.
  k.push_back(nullptr);
  v.push_back(nullptr);
  conn_ = PQconnectdbParams(k.data(), v.data(), 0);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // libpq usually returns an object even when the connection fails; its message has to be copied
    // before Disconnect frees it.
    QString msg = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("out of memory");
    Disconnect();
    throw ConnectionLost(msg);
  }
  inTransaction_ = false;
  savepoints_ = 0;
  abortCause_.clear();
  // Prepared names live in the server's session, so a name kept from the previous one would not
  // exist in this one.
  prepared_.clear();
  // Notices ("table does not exist, skipping") are not errors: keep them off the console.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  // Dates in ISO, bytes in hex, reals with all their digits: the conversions
  // of this layer rely on them, so a session that refuses one is no session.
  // Server messages in English where the user may ask for it: lc_messages is
  // for superusers only, so another user keeps the server's language (callers
  // match errors by SQLSTATE first).
  struct Ajuste {
    const char* sql;
    // When true, a refusal closes the session and raises ConnectionLost; when false, it is
    // ignored.
    bool obrigatorio;
  };
  static const Ajuste ajustes[] = {{"SET lc_messages TO 'C'", false},
                                   {"SET datestyle TO 'ISO, DMY'", true},
                                   {"SET bytea_output TO 'hex'", true},
                                   {"SET extra_float_digits TO 1", true}};
  for (const Ajuste& a : ajustes) {
    ++roundTrips_;
    pg_result* res = PQexec(conn_, a.sql);
    const bool ok = res && PQresultStatus(res) == PGRES_COMMAND_OK;
    // Copied before PQclear, which frees the text the message points to.
    const QString msg = ok ? QString() : QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_)).trimmed();
    PQclear(res);
    if (!ok && a.obrigatorio) {
      Disconnect();
      throw ConnectionLost(QStringLiteral("%1: %2").arg(QString::fromLatin1(a.sql), msg));
    }
  }
}

// May be called repeatedly. The prepared table and the abort cause are left as they are; the next
// successful Connect clears them.
void Connection::Disconnect() {
  if (conn_) {
    PQfinish(conn_);
    conn_ = nullptr;
  }
  inTransaction_ = false;
}

// Reads the state libpq holds and does not ask the server, so a link that dropped while idle still
// shows as connected until a call on it fails.
bool Connection::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

int Connection::backendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

// Returns quietly while the link holds. When it is gone, the transaction flag falls before the
// callback runs, so a listener already sees no open transaction, and then ConnectionLost is
// raised. The dead handle stays in conn_ until Disconnect or the next Connect.
void Connection::checkLost() {
  if (conn_ && PQstatus(conn_) == CONNECTION_BAD) {
    inTransaction_ = false;
    if (OnConnectionLost) OnConnectionLost();
    throw ConnectionLost(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
  }
}

// Takes ownership of res, which may be null, and does not return: it ends in ConnectionLost or
// Error. The fields are copied out before PQclear because they point into the result.
void Connection::fail(pg_result* res) {
  QString msg, state, detail;
  if (res) {
    const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
    const char* st = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    const char* det = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL);
    msg = QString::fromUtf8(primary ? primary : PQresultErrorMessage(res)).trimmed();
    state = QString::fromLatin1(st ? st : "");
    detail = QString::fromUtf8(det ? det : "");
    PQclear(res);
  }
  if (msg.isEmpty() && conn_) msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
  // Goes before the general Error, so a statement that failed because the link dropped raises
  // ConnectionLost instead.
  checkLost();
  // Keeps the first failure only. Later statements in an aborted transaction fail just because it
  // is aborted, and their messages would hide the real cause from Commit.
  if (inTransaction_ && abortCause_.isEmpty() && TransactionAborted()) abortCause_ = msg;
  throw Error(msg, state, detail);
}

namespace {

// Guards isoTexto, whose "%04d" layout holds for years 1 to 9999; other dates are written by Qt's
// toString.
bool quatroDigitos(const QDate& d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

// "yyyy-MM-dd", "HH:mm:ss.zzz" or both, as QDate/QTime::toString write them.
QByteArray isoTexto(const QDate& d, const QTime* t) {
  // With both parts the text is like "2026-12-18 19:20:00.500"; with an invalid date n stays 0, so
  // the time goes without the leading blank.
  char buf[64];
  int n = 0;
  if (d.isValid()) n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  if (t)
    n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%s%02d:%02d:%02d.%03d", n ? " " : "", t->hour(),
                       t->minute(), t->second(), t->msec());
  return QByteArray(buf, n);
}

// Returns the bytes to send and fills in the type when the caller gave none (0); a type the caller
// chose is kept. format is 0 for text and 1 for binary.
QByteArray paramText(const QVariant& v, unsigned& type, int& format) {
  format = 0;
  switch (v.typeId()) {
    case QMetaType::Bool:
      type = type ? type : oid::Bool;
      return v.toBool() ? "t" : "f";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      type = type ? type : oid::Int4;
      return QByteArray::number(v.toInt());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      // 18446744073709551615 does not fit a signed 64-bit integer and takes this branch; values up
      // to 9223372036854775807 fall through to the signed case.
      if (v.toULongLong() > static_cast<qulonglong>(INT64_MAX)) {
        // Above the signed range: the whole number as numeric, not wrapped round.
        type = type ? type : oid::Numeric;
        return QByteArray::number(v.toULongLong());
      }
      [[fallthrough]];
    case QMetaType::LongLong:
    case QMetaType::Long: {
      const qlonglong x = v.toLongLong();
      // The smallest type that fits is declared: 5 goes as int4, 3000000000 as int8. The same SQL
      // can thus be sent with different types, which is why exec puts the types in its key.
      if (!type) type = (x >= INT32_MIN && x <= INT32_MAX) ? oid::Int4 : oid::Int8;
      return QByteArray::number(x);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      type = type ? type : oid::Numeric;
      const double d = v.toDouble();
      if (std::isnan(d)) return "NaN";
      if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
      // The fewest digits that read back as the same double, so 0.1 goes as "0.1" and picks up no
      // binary tail.
      return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
      type = type ? type : oid::Date;
      const QDate d = v.toDate();
      if (quatroDigitos(d)) return isoTexto(d, nullptr);
      return d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    }
    case QMetaType::QTime: {
      type = type ? type : oid::Time;
      const QTime t = v.toTime();
      if (t.isValid()) return isoTexto(QDate(), &t);
      return t.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    }
    case QMetaType::QDateTime: {
      type = type ? type : oid::Timestamp;
      // The default type carries no zone, so the local wall-clock time is what gets sent, matching
      // the local time parseTimestamp yields for zoned values.
      const QDateTime dt = v.toDateTime().toLocalTime();
      const QDate d = dt.date();
      const QTime t = dt.time();
      if (quatroDigitos(d) && t.isValid()) return isoTexto(d, &t);
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    }
    case QMetaType::QByteArray:
      if (!type || type == oid::Bytea) {
        type = oid::Bytea;
        // Binary format sends the bytes untouched, with no hex or escaping, and libpq uses their
        // length. Under another declared type they go as text, which libpq reads up to the first
        // zero byte.
        format = 1;
        return v.toByteArray();
      }
      return v.toByteArray();
    default:
      // Texts go untyped, so the server reads them as the type the statement needs
      // (a text bound to an integer column is taken as that integer).
      return v.toString().toUtf8();
  }
}

}  // namespace

namespace {

// The values of one statement as libpq takes them.
struct Bound {
  // Sized once for n parameters and filled by bind. data owns the bytes ptrs points into, so the
  // object must outlive the libpq call; up to 16 parameters the arrays need no heap.
  explicit Bound(int n) : data(n), ptrs(n), lengths(n), formats(n), oids(n) {}
  QVarLengthArray<QByteArray, 16> data;
  QVarLengthArray<const char*, 16> ptrs;
  QVarLengthArray<int, 16> lengths, formats;
  QVarLengthArray<Oid, 16> oids;
};

// types may be shorter than params; positions past its end get 0, which leaves the choice to
// paramText or the server.
void bind(const QVector<QVariant>& params, const QVector<unsigned>& types, Bound& b) {
  for (int i = 0; i < params.size(); ++i) {
    unsigned t = i < types.size() ? types[i] : 0u;
    // A null pointer is how libpq is told SQL NULL. A QByteArray variant skips this branch, so
    // even a null one is sent as a zero-length value.
    if (params[i].isNull() && params[i].typeId() != QMetaType::QByteArray) {
      b.ptrs[i] = nullptr;
      b.lengths[i] = 0;
      b.formats[i] = 0;
      b.oids[i] = t;
      continue;
    }
    int fmt = 0;
    b.data[i] = paramText(params[i], t, fmt);
    b.ptrs[i] = b.data[i].constData();
    b.lengths[i] = b.data[i].size();
    b.formats[i] = fmt;
    b.oids[i] = t;
  }
}

// A statement that changes the tables or functions the prepared plans stand
// on; after it the connection prepares its texts again.
bool mudaEsquema(const QByteArray& text) {
  static const char* const palavras[] = {"create", "alter", "drop", "truncate", "comment", "reindex", "cluster"};
  int i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r' || text[i] == '('))
    ++i;
  for (const char* p : palavras) {
    const int n = static_cast<int>(std::strlen(p));
    if (text.size() - i >= n && qstrnicmp(text.constData() + i, p, n) == 0) return true;
  }
  return false;
}

// Looks for the words anywhere, since a script holds many statements. A false match, such as the
// word inside a literal, costs only preparing the texts again.
bool scriptMudaEsquema(const QByteArray& text) {
  const QByteArray t = text.toLower();
  for (const char* p : {"create ", "alter ", "drop ", "truncate ", "comment ", "reindex", "cluster"})
    if (t.contains(p)) return true;
  return false;
}

// "cached plan must not change result type": a table under a prepared text
// changed its columns (on another connection).
bool planoVencido(pg_result* res) {
  const char* st = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  return st && std::strcmp(st, "0A000") == 0;
}

}  // namespace

// Turning it off also forgets the known names, so turning it on again starts the counting afresh.
void Connection::setPrepareStatements(bool on) {
  prepare_ = on;
  if (!on) forgetPrepared();
}

void Connection::forgetPrepared() {
  // The server keeps the old ones under their names until the session ends;
  // new names never meet them.
  prepared_.clear();
}

// Called before sending, so the listener also sees statements that then fail. Values are copied
// with their lengths because binary ones may hold zero bytes; NULL becomes nullopt.
void Connection::record(const QByteArray& text, int n, const char* const* values, const int* lengths,
                        const int* formats, const unsigned* oids) {
  if (!OnStatement) return;
  SentStatement s;
  s.sql = text;
  for (int i = 0; i < n; ++i) {
    s.values.push_back(values[i] ? std::optional<QByteArray>(QByteArray(values[i], lengths[i])) : std::nullopt);
    s.types.push_back(oids[i]);
    s.formats.push_back(formats[i]);
  }
  OnStatement(s);
}

// Returns the name to run the text by, or null when it should go unprepared. The pointer leads
// into prepared_ and holds only until that table changes.
const QByteArray* Connection::preparedFor(const QByteArray& key, const QByteArray& text, int n, const unsigned* oids) {
  auto it = prepared_.find(key);
  if (it == prepared_.end()) {
    // A text seen once is not prepared (texts built with their values would
    // only fill the server); the table of texts stays bounded.
    if (prepared_.size() < 4000) prepared_.insert(key, Prepared{1, {}});
    return nullptr;
  }
  Prepared& p = it.value();
  // Marked by exec after a heavy run; the mark lasts until the table is cleared.
  if (p.report) return nullptr;
  if (!p.name.isEmpty()) return &p.name;
  // The first sight inserted the text with 1 use, so the second makes 2 and prepares it: from then
  // on it runs by name.
  if (++p.uses < 2) return nullptr;
  // The counter goes on when the table is cleared, so after "kv_p7" comes "kv_p8" even for the
  // same text, and no name is used twice in a session.
  const QByteArray name = "kv_p" + QByteArray::number(++preparedNames_);
  ++roundTrips_;
  pg_result* res = PQprepare(conn_, name.constData(), text.constData(), n, oids);
  if (!res || PQresultStatus(res) != PGRES_COMMAND_OK) fail(res);
  PQclear(res);
  p.name = name;
  return &p.name;
}

// Runs one call and returns its result, or raises through fail. With parameters the text must be a
// single statement, as libpq's parameter calls accept no more.
std::shared_ptr<Result> Connection::exec(const QString& sql, const QVector<QVariant>& params,
                                         const QVector<unsigned>& types) {
  if (!conn_) throw ConnectionLost(QStringLiteral("Not connected"));
  const QByteArray text = sql.toUtf8();
  pg_result* res = nullptr;
  QByteArray key;  // the text and its parameters' types, when it may be prepared
  std::chrono::steady_clock::time_point inicio;
  ++statements_;
  if (params.isEmpty()) {
    // Without parameters the simple protocol runs the text as it is, so a text
    // holding several statements works (the result is the last statement's).
    record(text, 0, nullptr, nullptr, nullptr, nullptr);
    ++roundTrips_;
    res = PQexec(conn_, text.constData());
  } else {
    const int n = params.size();
    Bound b(n);
    bind(params, types, b);
    record(text, n, b.ptrs.data(), b.lengths.data(), b.formats.data(), b.oids.data());
    const QByteArray* name = nullptr;
    if (prepare_) {
      key.reserve(text.size() + 1 + n * int(sizeof(Oid)));
      // The text, a zero byte and the raw type numbers: the same SQL with an int4 and with an int8
      // parameter makes two entries, each prepared for its own types.
      key.append(text).append('\0').append(reinterpret_cast<const char*>(b.oids.data()), n * int(sizeof(Oid)));
      name = preparedFor(key, text, n, b.oids.data());
    }
    ++roundTrips_;
    // Started after any PQprepare, so the time to prepare does not count towards the report limit.
    inicio = std::chrono::steady_clock::now();
    if (name) {
      res = PQexecPrepared(conn_, name->constData(), n, b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
      if (planoVencido(res)) {
        // Dropped in either case, so the text starts counting again and gets a new name. Outside a
        // transaction it is run once more unprepared; inside one the error has already aborted the
        // transaction, a second run could not succeed, and the error goes on to fail.
        prepared_.remove(key);
        if (!inTransaction_) {
          PQclear(res);
          ++roundTrips_;
          res = PQexecParams(conn_, text.constData(), n, b.oids.data(), b.ptrs.data(), b.lengths.data(),
                             b.formats.data(), 0);
        }
      }
    } else {
      res = PQexecParams(conn_, text.constData(), n, b.oids.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
    }
  }
  if (!res) fail(nullptr);
  const ExecStatusType st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) fail(res);
  // A text that runs as a report runs (many rows, or a long run) is planned
  // for its values every time. Its planning is nothing beside its run, and a
  // prepared text is run, from its sixth time on, by the plan the server
  // makes for any values: a period read by a plan made without its dates (the
  // month's fiscal list and its totals took three times as long). The main
  // road's short statements stay prepared.
  if (!key.isEmpty() &&
      ((st == PGRES_TUPLES_OK && PQntuples(res) > kReportRows) ||
       std::chrono::steady_clock::now() - inicio > std::chrono::milliseconds(kReportMs))) {
    // The entry may be absent: removed as stale just above, or not admitted because the table was
    // full.
    auto it = prepared_.find(key);
    if (it != prepared_.end()) it.value().report = true;
  }
  if (!prepared_.isEmpty() && mudaEsquema(text)) forgetPrepared();
  return std::make_shared<Result>(res);
}

// Sends the whole batch before reading, for one wait on the network. Results come back in the
// order of the statements, and one failure raises for the batch: the server skips what follows the
// failed statement up to the sync.
std::vector<std::shared_ptr<Result>> Connection::execPipeline(const std::vector<PipelineStatement>& statements) {
  if (!conn_) throw ConnectionLost(QStringLiteral("Not connected"));
  std::vector<std::shared_ptr<Result>> results;
  if (statements.empty()) return results;
  // A lone statement gains nothing from a pipeline, and through exec it can use a prepared plan.
  if (statements.size() == 1) {
    results.push_back(exec(statements[0].sql, statements[0].params));
    return results;
  }
  if (PQenterPipelineMode(conn_) != 1) fail(nullptr);
  bool schema = false;
  bool sent = true;
  for (const PipelineStatement& s : statements) {
    const QByteArray text = s.sql.toUtf8();
    const int n = s.params.size();
    Bound b(n);
    bind(s.params, {}, b);
    ++statements_;
    record(text, n, b.ptrs.data(), b.lengths.data(), b.formats.data(), b.oids.data());
    schema = schema || mudaEsquema(text);
    if (PQsendQueryParams(conn_, text.constData(), n, b.oids.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(),
                          0) != 1) {
      sent = false;
      break;
    }
  }
  ++roundTrips_;
  if (!sent || PQpipelineSync(conn_) != 1) {
    PQexitPipelineMode(conn_);
    checkLost();
    throw Error(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
  }
  pg_result* erro = nullptr;
  // Each statement's result, then the end of its result (null); then the sync.
  for (size_t i = 0; i < statements.size(); ++i) {
    pg_result* res = PQgetResult(conn_);
    if (!res) {
      checkLost();
      break;
    }
    const ExecStatusType st = PQresultStatus(res);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) {
      results.push_back(std::make_shared<Result>(res));
    } else if (!erro && st != PGRES_PIPELINE_ABORTED) {
      // Kept for fail, which frees it after the pipeline is closed. Statements skipped because of
      // it arrive as PGRES_PIPELINE_ABORTED and say nothing of the cause, so they are just freed.
      erro = res;
    } else {
      PQclear(res);
    }
    while (pg_result* resto = PQgetResult(conn_)) PQclear(resto);
  }
  // The sync result has to be consumed too: libpq refuses to leave pipeline mode while results are
  // pending, and ordinary calls such as PQexec would then fail.
  while (pg_result* res = PQgetResult(conn_)) {
    const bool sync = PQresultStatus(res) == PGRES_PIPELINE_SYNC;
    PQclear(res);
    if (sync) break;
  }
  PQexitPipelineMode(conn_);
  // Raised only now, with the connection back in normal mode, so the caller can send ROLLBACK on
  // it.
  if (erro) fail(erro);
  checkLost();
  if (results.size() != statements.size()) throw Error(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
  if (schema) forgetPrepared();
  return results;
}

// Runs several statements in one call by the simple protocol and discards the result. Without
// BEGIN or COMMIT in the text, the server treats them as one transaction.
void Connection::execScript(const QString& sql) {
  if (!conn_) throw ConnectionLost(QStringLiteral("Not connected"));
  const QByteArray text = sql.toUtf8();
  ++statements_;
  ++roundTrips_;
  record(text, 0, nullptr, nullptr, nullptr, nullptr);
  pg_result* res = PQexec(conn_, text.constData());
  if (!res) fail(nullptr);
  const ExecStatusType st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) fail(res);
  PQclear(res);
  if (!prepared_.isEmpty() && scriptMudaEsquema(text)) forgetPrepared();
}

// Uses the state libpq already tracks, so asking costs no round trip.
bool Connection::TransactionAborted() const {
  return inTransaction_ && conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

namespace {

QString rolledBackMessage(const QString& cause) {
  QString msg = QStringLiteral(
      "A transação foi desfeita pelo servidor (ROLLBACK) e nada do que ela gravou foi mantido: um comando dentro "
      "dela falhou");
  return cause.isEmpty() ? msg + QLatin1Char('.') : msg + QStringLiteral(" (") + cause + QStringLiteral(").");
}

}  // namespace

void Connection::StartTransaction() {
  if (inTransaction_) throw Error(QStringLiteral("Transaction is already active"));
  exec(QStringLiteral("BEGIN"));
  // Set after BEGIN succeeded; if it raised, the object still counts as outside a transaction.
  inTransaction_ = true;
  savepoints_ = 0;
  abortCause_.clear();
}

// Returns normally only when the server confirmed the COMMIT. An aborted transaction raises
// TransactionRolledBack, which names the statement failure that caused it.
void Connection::Commit() {
  if (!inTransaction_) throw Error(QStringLiteral("Transaction is not active"));
  // Copied first because the state is cleared before sending. Clearing early means that even if
  // COMMIT raises, the object does not go on believing a transaction is open.
  const QString cause = abortCause_;
  inTransaction_ = false;
  savepoints_ = 0;
  abortCause_.clear();
  // In an aborted transaction the server answers COMMIT with the tag ROLLBACK.
  const auto r = exec(QStringLiteral("COMMIT"));
  if (r->commandStatus() != QLatin1String("COMMIT"))
    throw TransactionRolledBack(rolledBackMessage(cause), QStringLiteral("40000"));
}

void Connection::Rollback() {
  if (!inTransaction_) return;
  inTransaction_ = false;
  savepoints_ = 0;
  abortCause_.clear();
  // On a lost link there is nothing to send, as the server undoes the open transaction when the
  // session ends.
  if (Connected()) exec(QStringLiteral("ROLLBACK"));
}

void Connection::Savepoint(const QString& name) { exec(QStringLiteral("SAVEPOINT ") + name); }

void Connection::RollbackToSavepoint(const QString& name) {
  exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
  // Going back to a savepoint taken before the failure revives the transaction, so the remembered
  // cause no longer applies to it.
  if (!TransactionAborted()) abortCause_.clear();
}

void Connection::ReleaseSavepoint(const QString& name) { exec(QStringLiteral("RELEASE SAVEPOINT ") + name); }

// Raises when the connection fails, so a returned pointer holds an open session.
std::unique_ptr<Connection> makeConnection(const ConnectionSettings& settings) {
  auto c = std::make_unique<Connection>(settings);
  c->Connect();
  return c;
}

// ---------------------------------------------------------------- TransactionScope

TransactionScope::TransactionScope(Connection& c) : c_(c) {
  // Nested scopes join the open transaction: only the one that began it commits or rolls back, and
  // the inner ones leave owner_ as it was.
  if (!c_.InTransaction()) {
    c_.StartTransaction();
    owner_ = true;
  }
}

// Undoes the work when the owner leaves without commit(), as when an exception passes. Errors are
// swallowed because one escaping a destructor during unwinding would end the program.
TransactionScope::~TransactionScope() {
  if (owner_ && !done_) {
    try {
      c_.Rollback();
    } catch (...) {
    }
  }
}

void TransactionScope::commit() {
  if (done_) return;
  if (!owner_) {
    // The outer owner commits; a failed statement here already spoiled it.
    if (c_.TransactionAborted()) throw TransactionRolledBack(rolledBackMessage(c_.abortCause_), QStringLiteral("40000"));
    done_ = true;
    return;
  }
  // Set before Commit, which clears the transaction flag itself: if it raises, the destructor has
  // nothing left to roll back.
  done_ = true;
  c_.Commit();
}

// ---------------------------------------------------------------- SavepointScope

SavepointScope::SavepointScope(Connection& c) : c_(c) {
  // Outside a transaction SAVEPOINT is an error, so the scope stays inactive; an empty name_ marks
  // that for the destructor and release().
  if (!c_.InTransaction()) return;
  // Named by depth: the first scope takes kv_passo_1 and one opened inside it kv_passo_2. The
  // count rises only after the server accepted the savepoint.
  const QString name = QStringLiteral("kv_passo_%1").arg(c_.savepoints_ + 1);
  c_.Savepoint(name);
  ++c_.savepoints_;
  name_ = name;
}

SavepointScope::~SavepointScope() {
  if (name_.isEmpty()) return;
  --c_.savepoints_;
  if (!c_.InTransaction() || !c_.Connected()) return;
  try {
    // ROLLBACK TO undoes the step but keeps the savepoint itself, so it is released afterwards.
    c_.RollbackToSavepoint(name_);
    c_.ReleaseSavepoint(name_);
  } catch (...) {
  }
}

// Keeps the step's work as part of the surrounding transaction, whose commit still decides whether
// it lasts.
void SavepointScope::release() {
  if (name_.isEmpty()) return;
  // Raises when a failed statement of the step aborted the transaction; the
  // destructor then undoes the step.
  if (c_.InTransaction()) c_.ReleaseSavepoint(name_);
  // Emptied only after the release succeeded, which turns the destructor into a no-op and keeps
  // the count from falling twice.
  name_.clear();
  --c_.savepoints_;
}

}  // namespace db
