#include "platform/db/PgText.h"

namespace db {

namespace {

constexpr qint64 MS_POR_DIA = 86400000;

// Two digits at p, or -1.
inline int dois(const char* p) {
  const unsigned a = static_cast<unsigned char>(p[0]) - '0', b = static_cast<unsigned char>(p[1]) - '0';
  return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
}

inline int quatro(const char* p) {
  const int a = dois(p), b = dois(p + 2);
  return a < 0 || b < 0 ? -1 : a * 100 + b;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
qint64 diasDesde1970(int y, int m, int d) {
  y -= m <= 2;
  const qint64 era = (y >= 0 ? y : y - 399) / 400;
  const qint64 yoe = y - era * 400;
  const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "yyyy-mm-dd" at p (10 characters).
bool data(const char* p, int& y, int& m, int& d) {
  if (p[4] != '-' || p[7] != '-') return false;
  y = quatro(p);
  m = dois(p + 5);
  d = dois(p + 8);
  return y > 0 && QDate::isValid(y, m, d);
}

// "hh:mm:ss[.f...]" from p to end; the milliseconds of the day. Returns the
// position after the fraction, or nullptr.
const char* hora(const char* p, const char* end, int& msDia) {
  if (end - p < 8 || p[2] != ':' || p[5] != ':') return nullptr;
  const int h = dois(p), mi = dois(p + 3), s = dois(p + 6);
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return nullptr;
  p += 8;
  int ms = 0;
  if (p < end && *p == '.') {
    ++p;
    int digitos = 0;
    for (; p < end && static_cast<unsigned>(static_cast<unsigned char>(*p) - '0') < 10; ++p, ++digitos)
      if (digitos < 3) ms = ms * 10 + (*p - '0');
    if (digitos == 0 || digitos > 6) return nullptr;
    for (int k = digitos; k < 3; ++k) ms *= 10;
  }
  msDia = ((h * 60 + mi) * 60 + s) * 1000 + ms;
  return p;
}

}  // namespace

bool parseIsoDate(const char* text, int length, QDate& out) {
  int y, m, d;
  if (length != 10 || !data(text, y, m, d)) return false;
  out = QDate(y, m, d);
  return true;
}

bool parseIsoTime(const char* text, int length, QTime& out) {
  int ms = 0;
  if (hora(text, text + length, ms) != text + length) return false;
  out = QTime::fromMSecsSinceStartOfDay(ms);
  return true;
}

bool parseIsoTimestamp(const char* text, int length, bool withZone, PgTimestamp& out) {
  int y, m, d, ms = 0;
  if (length < 19 || text[10] != ' ' || !data(text, y, m, d)) return false;
  const char* end = text + length;
  const char* p = hora(text + 11, end, ms);
  if (!p) return false;
  qint64 total = diasDesde1970(y, m, d) * MS_POR_DIA + ms;
  if (withZone) {
    // +hh, +hh:mm or +hh:mm:ss
    if (end - p < 3 || (*p != '+' && *p != '-')) return false;
    const int sinal = *p == '-' ? -1 : 1;
    int partes[3] = {0, 0, 0};
    partes[0] = dois(p + 1);
    if (partes[0] < 0) return false;
    p += 3;
    for (int k = 1; k < 3 && p < end; ++k) {
      if (end - p < 3 || *p != ':' || (partes[k] = dois(p + 1)) < 0 || partes[k] > 59) return false;
      p += 3;
    }
    if (p != end) return false;
    total -= sinal * ((partes[0] * 60 + partes[1]) * 60 + partes[2]) * qint64(1000);
  } else if (p != end) {
    return false;
  }
  out.msecs = total;
  out.instant = withZone;
  return true;
}

QDateTime toLocalDateTime(const PgTimestamp& t) {
  if (t.instant) return QDateTime::fromMSecsSinceEpoch(t.msecs, Qt::LocalTime);
  const qint64 dias = t.msecs >= 0 ? t.msecs / MS_POR_DIA : -((-t.msecs + MS_POR_DIA - 1) / MS_POR_DIA);
  const int msDia = static_cast<int>(t.msecs - dias * MS_POR_DIA);
  const QDate dia = QDate::fromJulianDay(dias + 2440588);
  const QDateTime local(dia, QTime::fromMSecsSinceStartOfDay(msDia));
  if (local.isValid()) return local;
  // A reading inside the hour the clock skipped: the offset in force a day
  // before (ahead of the skip) places it, and the local clock after the skip
  // shows it.
  const int antes = QDateTime::fromMSecsSinceEpoch(t.msecs - MS_POR_DIA, Qt::LocalTime).offsetFromUtc();
  return QDateTime::fromMSecsSinceEpoch(t.msecs - antes * qint64(1000), Qt::LocalTime);
}

}  // namespace db
