#pragma once
// The server's text of dates and times, read by position.
//
// The connection asks for DateStyle ISO, so the server writes
//   date         2026-12-18
//   time         19:20:05[.123456]
//   timestamp    2026-12-18 19:20:05[.123456]
//   timestamptz  2026-12-18 19:20:05[.123456]-03[:30[:28]]
// with a four-digit year. These readers take exactly that shape and nothing
// else: a year past 9999, BC, 'infinity', '24:00:00' and the like answer false,
// and the caller goes the general way. Fractions of a second are kept to the
// millisecond (cut, not rounded), as the general way keeps them.
//
// No reader looks up a time zone: a timestamp is read into a PgTimestamp (the
// wall-clock reading, or the instant when the text carries an offset), and
// only toLocalDateTime, which makes the local QDateTime, consults the zone.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace db {

struct PgTimestamp {
  // Milliseconds since 1970-01-01 00:00 of the wall clock (instant false) or
  // since 1970-01-01 00:00 UTC (instant true: the text had an offset).
  qint64 msecs = 0;
  bool instant = false;
};

bool parseIsoDate(const char* text, int length, QDate& out);
bool parseIsoTime(const char* text, int length, QTime& out);
// withZone: the text ends with the offset of a timestamptz.
bool parseIsoTimestamp(const char* text, int length, bool withZone, PgTimestamp& out);

// The value as a local date and time. An instant is shown in this computer's
// zone. A wall-clock reading is taken as local time; one that this computer's
// clock never showed (the hour skipped when daylight saving began, such as
// the midnights of some Brazilian spring days) becomes the moment the clock
// showed right after the skip (00:30 of such a day reads 01:30), so the value
// keeps its date instead of turning invalid.
QDateTime toLocalDateTime(const PgTimestamp& t);

}  // namespace db
