/*
 * Writes numbers, dates and argument lists as Brazilian text, reads such text back, and rounds and
 * compares money amounts. A double first becomes its shortest decimal digits through toDecimal;
 * rounding and the number notations work on those digits, and fromDecimal turns them back for the
 * rounding functions. FormatFloat chooses a pattern section, rounds for it and then fills it in,
 * while Format parses its % fields and draws on the same helpers. The Try readers return false on
 * bad input and leave their outputs untouched then.
 */
#include "platform/text/Format.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace txt {
namespace {

// ---- decimal digits of a double --------------------------------------------
//
// A non-negative number as decimal digits: value = 0.d1d2d3... x 10^exp, no
// leading or trailing zero digit; zero has no digits. Every routine here
// rounds on these digits (the shortest text that reads back to the same
// double), never on the binary value, so 2.675 is the half it looks like.
struct Decimal {
  // 123.45 is "12345" with exp 3, and 0.05 is "5" with exp -1.
  std::string digits;
  int exp = 0;
  bool isZero() const { return digits.empty(); }
  // Digit for 10^power ('0' outside the digits).
  char at(int power) const {
    // For 123.45, power 0 gives index 2, the '3', and power -2 gives index 4, the '5'.
    const int i = exp - 1 - power;
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
  }
};

// Restores the rule that no zero stands at either end, which roundKeep relies on to recognise an
// exact half.
void normalise(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  // Each leading zero dropped moves the point one place: "0123" with exp 4 becomes "123" with exp
  // 3.
  d.exp -= static_cast<int>(lead);
  // Gives zero a single form.
  if (d.digits.empty()) d.exp = 0;
}

// |value| as its shortest round-trip digits (value finite).
Decimal toDecimal(double value) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0) return d;
  char buf[64];
  // Without a precision argument to_chars writes the shortest digits that read back to the same
  // double.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string s(buf, res.ptr);
  const std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] != '.') d.digits.push_back(s[i]);
  }
  // Scientific text has one digit before the point and this form has none, hence the + 1:
  // "2.675e+00" becomes "2675" with exp 1.
  d.exp = std::stoi(s.substr(e + 1)) + 1;
  normalise(d);
  return d;
}

double fromDecimal(const Decimal& d, bool negative) {
  // Zero comes back without a sign, even when a negative value was rounded to it.
  if (d.isZero()) return 0.0;
  // The digits are written as a whole number and the exponent corrected by their count: "12345"
  // with exp 3 becomes "12345e-2".
  const std::string s = d.digits + "e" + std::to_string(d.exp - static_cast<int>(d.digits.size()));
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return negative ? -v : v;
}

// The two modes differ only on an exact half: 2.5 becomes 2 with Even and 3 with AwayFromZero,
// while 3.5 becomes 4 with both.
enum class Half { Even, AwayFromZero };

// Keeps the first `keep` digits and rounds on the next one.
Decimal roundKeep(Decimal d, int keep, Half mode) {
  const int n = static_cast<int>(d.digits.size());
  if (keep >= n) return d;
  // The first digit lies beyond the rounding digit, so the value is under a tenth of the last
  // place kept and becomes zero.
  if (keep < 0) return Decimal{};
  const char r = d.digits[static_cast<std::size_t>(keep)];
  const bool more = keep + 1 < n;  // no trailing zeros: anything after r is non-zero
  // With keep 0 the digit before is an implied 0, which is even, so 0.5 goes to 0 under Even.
  const bool lastOdd = keep > 0 && ((d.digits[static_cast<std::size_t>(keep - 1)] - '0') % 2) == 1;
  // 2.665 kept to three digits ends in an exact half after a 6: Even leaves 2.66 and AwayFromZero
  // gives 2.67. 2.675 follows a 7 and becomes 2.68 in both modes.
  const bool up = r > '5' || (r == '5' && (mode == Half::AwayFromZero || more || lastOdd));
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    // Carries through nines: 9.99 kept to two digits turns "99" into "00", then "100" with exp 2,
    // which is normalised to "1" and means 10.
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  normalise(d);
  return d;
}

// Rounded to `decimals` places after the point.
Decimal roundPlaces(const Decimal& d, int decimals, Half mode) { return roundKeep(d, d.exp + decimals, mode); }

// ---- pieces of number text -------------------------------------------------

QString integerDigits(const Decimal& d, int minDigits) {
  QString s;
  // Pads on the left up to minDigits, so 7 with 3 gives "007". With minDigits 0 a value below 1
  // gives no digit, as a pattern made of '#' needs.
  for (int p = std::max(d.exp, minDigits) - 1; p >= 0; --p) s.append(QLatin1Char(d.at(p)));
  return s;
}

QString fractionDigits(const Decimal& d, int decimals) {
  QString s;
  // Places past the stored digits come out as zeros, so 1.5 with 3 decimals gives "500"; zero or
  // fewer decimals give an empty text.
  for (int p = -1; p >= -decimals; --p) s.append(QLatin1Char(d.at(p)));
  return s;
}

QString groupThousands(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    out.append(digits[i]);
    // Takes bare digits without a sign, as every character counts towards a group: "1234567"
    // becomes "1.234.567".
    const qsizetype left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.append(QLatin1Char('.'));
  }
  return out;
}

QString nonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Fixed notation, `decimals` places, halves away from zero; never "-0,00".
QString fixed(double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return nonFinite(value);
  const Decimal d = roundPlaces(toDecimal(value), decimals, Half::AwayFromZero);
  QString intPart = integerDigits(d, 1);
  if (thousands) intPart = groupThousands(intPart);
  // The sign is decided after rounding, so -0.001 with two decimals loses it.
  QString s = (value < 0 && !d.isZero()) ? QStringLiteral("-") : QString();
  s += intPart;
  if (decimals > 0) s += QLatin1Char(',') + fractionDigits(d, decimals);
  return s;
}

// "d,ddd" followed by the exponent letter text.
QString mantissa(const Decimal& d, int significant) {
  QString s;
  s.append(QLatin1Char(d.isZero() ? '0' : d.digits[0]));
  if (significant > 1) {
    s.append(QLatin1Char(','));
    // Missing digits are filled with zeros: 1.5 with four significant digits gives "1,500".
    for (int i = 1; i < significant; ++i) {
      s.append(QLatin1Char(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0'));
    }
  }
  return s;
}

// Delphi's general format: fixed while the number has at most `precision`
// integer digits and is at least 0.00001, otherwise "1,5E20" / "1E-6"
// (no trailing zeros, no decimal comma without decimals).
QString general(const Decimal& d, bool negative, int precision) {
  if (d.isZero()) return QStringLiteral("0");
  QString s = negative ? QStringLiteral("-") : QString();
  const int n = static_cast<int>(d.digits.size());
  // 0.00001 has exp -4 and stays fixed, while 0.000001 has exp -5 and becomes "1E-6". With
  // precision 15, 1E15 has exp 16 and also takes the exponent form.
  if (d.exp <= precision && d.exp >= -4) {
    s += integerDigits(d, 1);
    // 123.45 has 5 digits and exp 3, so 2 decimals; for 1500 the difference is negative and no
    // comma is written.
    const int decimals = n - d.exp;
    if (decimals > 0) s += QLatin1Char(',') + fractionDigits(d, decimals);
  } else {
    s += mantissa(d, n);
    s += QLatin1Char('E') + QString::number(d.exp - 1);
  }
  return s;
}

// ---- FormatFloat -----------------------------------------------------------

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// Cuts the pattern at semicolons outside quotes. The quotes stay in the pieces because scan and
// applySection must still tell literal text from placeholders. There is at least one section, even
// for an empty pattern.
QStringList splitSections(const QString& pattern) {
  QStringList out;
  QString cur;
  QChar quote;
  for (const QChar c : pattern) {
    if (!quote.isNull()) {
      // Only the kind of quote that opened the literal closes it, so the other kind can appear
      // inside.
      if (c == quote) quote = QChar();
    } else if (isQuote(c)) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      out.append(cur);
      cur.clear();
      continue;
    }
    cur.append(c);
  }
  out.append(cur);
  return out;
}

// An E counts as an exponent only with a sign right after it; otherwise it is copied as a plain
// letter.
bool isExponentAt(const QString& s, qsizetype i) {
  return (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e')) && i + 1 < s.size() &&
         (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'));
}

// What scan learns from one section. "#,##0.00" gives digitCount 6, decimalIndex 4, minInt 1,
// minDec 2 and thousands set.
struct SectionInfo {
  int digitCount = 0;     // '0' and '#' placeholders outside the exponent
  int decimalIndex = -1;  // placeholders before the decimal point
  int minInt = 0;         // integer digits always shown (from the leftmost '0')
  int minDec = 0;         // decimals always shown (up to the rightmost '0')
  bool thousands = false;
  bool scientific = false;
};

SectionInfo scan(const QString& s) {
  SectionInfo info;
  int firstZero = INT_MAX, lastZero = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (isQuote(c)) {
      const qsizetype close = s.indexOf(c, i + 1);
      // An unclosed quote makes the rest of the section literal; applySection reads it the same
      // way.
      i = close < 0 ? s.size() : close;
    } else if (c == QLatin1Char('#')) {
      ++info.digitCount;
    } else if (c == QLatin1Char('0')) {
      // firstZero is taken before the count goes up and lastZero after it, so they mark the outer
      // edges of the '0' placeholders.
      firstZero = std::min(firstZero, info.digitCount);
      ++info.digitCount;
      lastZero = info.digitCount;
    } else if (c == QLatin1Char('.')) {
      // Only the first point splits the placeholders.
      if (info.decimalIndex < 0) info.decimalIndex = info.digitCount;
    } else if (c == QLatin1Char(',')) {
      info.thousands = true;
    } else if (!info.scientific && isExponentAt(s, i)) {
      info.scientific = true;
      // Steps over the sign and the zeros of the exponent, which would otherwise be counted as
      // digit placeholders.
      i += 1;
      while (i + 1 < s.size() && s[i + 1] == QLatin1Char('0')) ++i;
    }
  }
  // Without a point all placeholders are integer ones.
  if (info.decimalIndex < 0) info.decimalIndex = info.digitCount;
  // In "#.00" the first '0' comes after the point, so no integer digit is forced and 0.5 shows as
  // ",50".
  info.minInt = firstZero == INT_MAX ? 0 : std::max(info.decimalIndex - firstZero, 0);
  info.minDec = std::max(lastZero - info.decimalIndex, 0);
  return info;
}

// A value already rounded for one section, which must be written with that same section.
struct Rendered {
  Decimal value;  // rounded
  int exponent = 0;  // scientific only
};

Rendered roundFor(const SectionInfo& info, const Decimal& d) {
  Rendered r;
  if (info.scientific) {
    // In scientific form the placeholders on both sides of the point count as significant digits,
    // with at least one kept.
    r.value = roundKeep(d, std::max(info.digitCount, 1), Half::AwayFromZero);
    // Uses the exponent after rounding, so a carry is included: "0.00E+00" turns 9.999 into 10,
    // whose exp 2 less decimalIndex 1 gives "1,00E+01".
    r.exponent = r.value.isZero() ? 0 : r.value.exp - info.decimalIndex;
  } else {
    r.value = roundPlaces(d, info.digitCount - info.decimalIndex, Half::AwayFromZero);
  }
  return r;
}

// Walks the section once and copies literals while it feeds in the integer and decimal digits
// prepared at the top. r must come from roundFor with the same info, or digits and placeholders do
// not line up.
QString applySection(const QString& s, const SectionInfo& info, const Rendered& r, bool negative) {
  QString intDigits, fracDigits;
  if (info.scientific) {
    // Exactly decimalIndex integer digits, then the rest of the significant ones.
    Decimal shifted = r.value;
    // Moves the point so that the digits fill the integer placeholders; the scale removed here is
    // what r.exponent carries.
    if (!shifted.isZero()) shifted.exp = info.decimalIndex;
    for (int p = info.decimalIndex - 1; p >= 0; --p) intDigits.append(QLatin1Char(shifted.at(p)));
    fracDigits = fractionDigits(shifted, info.digitCount - info.decimalIndex);
  } else {
    // Integer digits beyond the placeholders are kept, never cut.
    intDigits = integerDigits(r.value, info.minInt);
    fracDigits = fractionDigits(r.value, info.digitCount - info.decimalIndex);
  }
  while (fracDigits.size() > info.minDec && fracDigits.endsWith(QLatin1Char('0'))) fracDigits.chop(1);

  const int intPlaces = info.decimalIndex;
  const qsizetype n = intDigits.size();
  qsizetype nextInt = 0;   // next integer digit to print
  int intSeen = 0;         // integer placeholders met so far
  int fracSeen = 0;        // decimal placeholders met so far
  bool pointSeen = false;
  bool exponentDone = false;
  QString out = negative ? QStringLiteral("-") : QString();

  // A grouping point follows a digit when a multiple of three digits remains after it, so literals
  // within the number do not disturb the grouping.
  auto putInt = [&](qsizetype upTo) {  // prints integer digits [nextInt, upTo)
    for (; nextInt < upTo; ++nextInt) {
      out.append(intDigits[nextInt]);
      const qsizetype left = n - 1 - nextInt;
      if (info.thousands && !info.scientific && left > 0 && left % 3 == 0) out.append(QLatin1Char('.'));
    }
  };
  auto flushInt = [&]() { putInt(n); };

  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (isQuote(c)) {
      const qsizetype close = s.indexOf(c, i + 1);
      const qsizetype stop = close < 0 ? s.size() : close;
      out += s.mid(i + 1, stop - i - 1);
      i = stop;
    } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !pointSeen && intSeen < intPlaces) {
      // Placeholder k of intPlaces shows digit n - intPlaces + k; the first one
      // also shows the digits that have no placeholder of their own.
      ++intSeen;
      // 12345 under "0-0" has n 5 and intPlaces 2: the first placeholder writes "1234" and the
      // second "5". When the number is shorter than the pattern, the bound stops at 0 and the
      // early placeholders write nothing.
      putInt(std::max<qsizetype>(n - intPlaces + intSeen, 0));
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (!pointSeen) flushInt();
      // Optional decimals were chopped above, so a '#' past the end writes nothing.
      if (fracSeen < fracDigits.size()) out.append(fracDigits[fracSeen]);
      ++fracSeen;
    } else if (c == QLatin1Char('.')) {
      if (!pointSeen) {
        // Needed for patterns such as ".00", which have no integer placeholder to write the
        // integer digits: 12.5 gives "12,50".
        flushInt();
        pointSeen = true;
        // The comma depends on the decimals left over: 5 under "0.##" is just "5".
        if (!fracDigits.isEmpty()) out.append(QLatin1Char(','));
      } else {
        out.append(c);
      }
    } else if (c == QLatin1Char(',')) {
      // thousands flag only
    } else if (info.scientific && !exponentDone && isExponentAt(s, i)) {
      flushInt();
      exponentDone = true;
      const bool plus = s[i + 1] == QLatin1Char('+');
      int width = 0;
      i += 1;
      while (i + 1 < s.size() && s[i + 1] == QLatin1Char('0')) {
        ++width;
        ++i;
      }
      out.append(c);
      // "E+" shows either sign, "E-" only a minus.
      if (r.exponent < 0) out.append(QLatin1Char('-'));
      else if (plus) out.append(QLatin1Char('+'));
      // The zeros in the pattern set the least number of exponent digits, up to 4: exponent 4
      // under "E+00" is "E+04".
      out += QStringLiteral("%1").arg(std::abs(r.exponent), std::min(width, 4), 10, QLatin1Char('0'));
    } else {
      out.append(c);
    }
  }
  // A section without placeholder, point or exponent gives its literal text alone, whatever the
  // value.
  return out;
}

// ---- FormatDateTime --------------------------------------------------------

const char16_t* const kLongDays[] = {u"domingo",     u"segunda-feira", u"terça-feira", u"quarta-feira",
                                     u"quinta-feira", u"sexta-feira",   u"sábado"};
// The day tables start on Sunday, to match weekIndex.
const char16_t* const kShortDays[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};
// The month tables are indexed with the month minus 1.
const char16_t* const kLongMonths[] = {u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
                                       u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro"};
const char16_t* const kShortMonths[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};

// Patterns behind the tokens "t", "c" and runs of "d". None of them contains such a token itself,
// so the recursion in appendDateTime ends after one level.
const QString kShortDateFormat = QStringLiteral("dd/mm/yyyy");
// The quotes keep the "d" of "de" from being read as a day.
const QString kLongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
const QString kShortTimeFormat = QStringLiteral("hh:nn");
const QString kLongTimeFormat = QStringLiteral("hh:nn:ss");

// width is a minimum: 7 with width 2 is "07", and a longer number is written whole.
QString number(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// Does not check the index; it must come from a valid date.
QString fromTable(const char16_t* const* table, int index) { return QString::fromUtf16(table[index]); }

// Sunday = 0, as Delphi's DayOfWeek - 1.
int weekIndex(const QDate& d) { return d.dayOfWeek() % 7; }

bool startsWithCi(const QString& s, qsizetype at, QLatin1String what) {
  return QStringView(s).mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Does an am/pm marker follow the hour at `from` (before the next hour or other "a")?
bool twelveHourClock(const QString& f, qsizetype from) {
  // Quoted text is skipped, so a letter inside a literal does not decide the clock.
  bool quoted = false;
  for (qsizetype p = from; p < f.size(); ++p) {
    const QChar c = f[p];
    if (isQuote(c)) {
      quoted = !quoted;
    } else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A'))) {
      // The first "a" outside quotes settles the answer, whether or not it begins a marker.
      return startsWithCi(f, p, QLatin1String("am/pm")) || startsWithCi(f, p, QLatin1String("a/p")) ||
             startsWithCi(f, p, QLatin1String("ampm"));
    } else if (!quoted && (c == QLatin1Char('h') || c == QLatin1Char('H'))) {
      return false;
    }
  }
  return false;
}

void appendDateTime(QString& out, const QString& f, const QDate& date, const QTime& time) {
  // The last letter token. Separators do not change it, so the "mm" in "hh:mm" still follows an H
  // and means minutes.
  QChar lastToken;
  qsizetype i = 0;
  while (i < f.size()) {
    const QChar starter = f[i];
    if (isQuote(starter)) {
      const qsizetype close = f.indexOf(starter, i + 1);
      const qsizetype stop = close < 0 ? f.size() : close;
      out += f.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // Only ASCII is upper-cased, so accented letters are never taken for tokens.
    QChar token = starter.unicode() < 128 ? starter.toUpper() : starter;
    const bool letter = token >= QLatin1Char('A') && token <= QLatin1Char('Z');
    if (letter) {
      // Changed before it is remembered: in "hh:mm mm" the second "mm" follows an N and is the
      // month again.
      if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) token = QLatin1Char('N');
      lastToken = token;
    }
    qsizetype count = 1;
    while (i + count < f.size() && f[i + count] == starter) ++count;
    const int cnt = static_cast<int>(count);

    switch (letter ? token.toLatin1() : '\0') {
      case 'Y':
        // One or two letters give the last two digits of the year; three or more give at least
        // four digits.
        out += cnt <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
        break;
      case 'M':
        // The count is the least width: month 5 is "5" with "m" and "05" with "mm".
        if (cnt <= 2) out += number(date.month(), cnt);
        else if (cnt == 3) out += fromTable(kShortMonths, date.month() - 1);
        else out += fromTable(kLongMonths, date.month() - 1);
        break;
      case 'D':
        // Five letters expand to the short date pattern and six to the long one; longer runs write
        // nothing.
        if (cnt <= 2) out += number(date.day(), cnt);
        else if (cnt == 3) out += fromTable(kShortDays, weekIndex(date));
        else if (cnt == 4) out += fromTable(kLongDays, weekIndex(date));
        else if (cnt == 5) appendDateTime(out, kShortDateFormat, date, time);
        else if (cnt == 6) appendDateTime(out, kLongDateFormat, date, time);
        break;
      case 'H': {
        int h = time.hour();
        // Hour 0 becomes 12 and hour 13 becomes 1 when a marker follows.
        if (twelveHourClock(f, i + count)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += number(h, std::min(cnt, 2));
        break;
      }
      case 'N':
        out += number(time.minute(), std::min(cnt, 2));
        break;
      case 'S':
        out += number(time.second(), std::min(cnt, 2));
        break;
      case 'Z':
        // The count is a least width, not a precision: 7 ms is "7" with "z" and "007" with "zzz".
        out += number(time.msec(), std::min(cnt, 3));
        break;
      case 'T':
        appendDateTime(out, cnt == 1 ? kShortTimeFormat : kLongTimeFormat, date, time);
        break;
      case 'C':
        appendDateTime(out, kShortDateFormat, date, time);
        // At midnight the time is left out; milliseconds alone do not bring it back.
        if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
          out += QLatin1Char(' ');
          appendDateTime(out, kLongTimeFormat, date, time);
        }
        break;
      case 'A': {
        const bool pm = time.hour() >= 12;
        if (startsWithCi(f, i, QLatin1String("am/pm"))) {
          // Copies the half of the marker that applies, so it keeps the case of the pattern;
          // "ampm" further down gives capitals.
          out += f.mid(pm ? i + 3 : i, 2);
          i += 5;
        } else if (startsWithCi(f, i, QLatin1String("a/p"))) {
          out += f[pm ? i + 2 : i];
          i += 3;
        } else if (startsWithCi(f, i, QLatin1String("ampm"))) {
          out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
          i += 4;
        } else {
          out += starter;
          i += 1;
        }
        // i is already past the marker, so the common advance by count must be skipped.
        continue;
      }
      default:
        // '/' and ':' are the Brazilian date and time separators themselves;
        // every other character is copied one at a time.
        out += starter;
        i += 1;
        continue;
    }
    i += count;
  }
}

// ---- Format ----------------------------------------------------------------

[[noreturn]] void badFormat(const QString& campo) {
  // Raises std::invalid_argument. The callers rely on it not returning, as they go on to use the
  // argument without another test.
  throw std::invalid_argument(QStringLiteral("Formato '%1' inválido ou incompatível com o argumento").arg(campo).toStdString());
}

// Judges by the stored type, not by whether QVariant could convert: a boolean or the text "5" is
// refused for %d.
bool isIntegerVariant(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Integers also serve the floating types, so %f accepts an int.
bool isFloatVariant(const QVariant& v) {
  const int id = v.metaType().id();
  return id == QMetaType::Double || id == QMetaType::Float || isIntegerVariant(v);
}

bool isStringVariant(const QVariant& v) {
  const int id = v.metaType().id();
  return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

QString pad(const QString& s, int width, bool left) {
  // An absent width is -1 and so returns the text as it is. A text longer than the width is not
  // cut.
  if (s.size() >= width) return s;
  const QString blanks(width - s.size(), QLatin1Char(' '));
  return left ? s + blanks : blanks + s;
}

// Scientific with `significant` digits: "1,23450000000000E+003".
QString exponential(double value, int significant) {
  if (!std::isfinite(value)) return nonFinite(value);
  significant = std::max(significant, 1);
  const Decimal d = roundKeep(toDecimal(value), significant, Half::AwayFromZero);
  // The exponent of d,ddd is one less than exp: 1234.5 has exp 4 and ends in "E+003".
  const int e = d.isZero() ? 0 : d.exp - 1;
  QString s = (value < 0 && !d.isZero()) ? QStringLiteral("-") : QString();
  s += mantissa(d, significant);
  s += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
  s += number(std::abs(e), 3);
  return s;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (pattern.isEmpty()) return general(roundKeep(toDecimal(value), 15, Half::AwayFromZero), value < 0, 15);
  const QStringList sections = splitSections(pattern);
  // A missing section reads as empty, so "0;" and "0" behave alike.
  auto sectionAt = [&](int k) { return k < sections.size() ? sections[k] : QString(); };

  const Decimal magnitude = toDecimal(value);
  int used = 0;
  // The negative section supplies its own sign or brackets, so no minus is added to it.
  if (value < 0 && !sectionAt(1).isEmpty()) used = 1;
  SectionInfo info = scan(sectionAt(used));
  Rendered r = roundFor(info, magnitude);
  if (r.value.isZero()) {
    // Zero after rounding: the zero section, or the positive one; never "-0".
    used = sectionAt(2).isEmpty() ? 0 : 2;
    info = scan(sectionAt(used));
    // Rounded again because the new section may have more places. Under "0.000;0.00", -0.001 is
    // zero in the second section but not in the first, which writes "-0,001"; this is why the
    // minus is decided afterwards.
    r = roundFor(info, magnitude);
  }
  const bool minus = value < 0 && used == 0 && !r.value.isZero();
  return applySection(sectionAt(used), info, r, minus);
}

QString FormatDateTime(const QString& pattern, const QDateTime& value) {
  if (!value.isValid()) return QString();
  QString out;
  // An empty pattern means "c": the short date, and the time unless it is midnight.
  appendDateTime(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, value.date(), value.time());
  return out;
}

// Fields have the form %[index:][-][width][.precision]type. An argument that is missing or of the
// wrong kind, or a measure outside the limit, raises std::invalid_argument. Arguments left over
// are ignored.
QString Format(const QString& format, const QVariantList& args) {
  QString out;
  qsizetype argIndex = 0;
  qsizetype i = 0;
  const qsizetype n = format.size();
  auto nextArg = [&](const QString& campo) -> const QVariant& {
    // Each use moves on by one, so '*' measures and values are drawn from the same list in the
    // order they are written.
    if (argIndex < 0 || argIndex >= args.size()) badFormat(campo);
    return args[argIndex++];
  };
  while (i < n) {
    const QChar c = format[i];
    if (c != QLatin1Char('%')) {
      out += c;
      ++i;
      continue;
    }
    const qsizetype start = i++;
    if (i < n && format[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    auto specSoFar = [&]() { return format.mid(start, std::min(i + 1, n) - start); };
    // A number (or '*': the next argument): the argument index when a ':'
    // follows, else the width. Digits stop counting past the limits below.
    auto readNumber = [&](qint64& outValue) -> bool {
      if (i < n && format[i] == QLatin1Char('*')) {
        ++i;
        const QVariant& v = nextArg(specSoFar());
        if (!isIntegerVariant(v)) badFormat(specSoFar());
        // An unsigned 64-bit value is capped before conversion, since it could otherwise turn
        // negative.
        outValue = v.metaType().id() == QMetaType::ULongLong || v.metaType().id() == QMetaType::ULong
                       ? static_cast<qint64>(std::min<quint64>(v.toULongLong(), INT_MAX))
                       : v.toLongLong();
        return true;
      }
      if (i >= n || !format[i].isDigit()) return false;
      qint64 value = 0;
      while (i < n && format[i].isDigit()) {
        // Saturates at INT_MAX, so a long run of digits cannot overflow and is then refused by the
        // range tests.
        value = std::min<qint64>(value * 10 + (format[i].unicode() - '0'), INT_MAX);
        ++i;
      }
      outValue = value;
      return true;
    };
    // Width and precision stay within LIMITE_LARGURA_FORMATO: a text that asks
    // for more is a fault of the format, not a request for gigabytes of blanks.
    auto medida = [&](qint64 v, const char* nome) -> int {
      if (v < 0 || v > LIMITE_LARGURA_FORMATO)
        throw std::invalid_argument(QStringLiteral("%1 %2 fora do limite (0 a %3) no formato '%4'")
                                        .arg(QString::fromUtf8(nome))
                                        .arg(v)
                                        .arg(LIMITE_LARGURA_FORMATO)
                                        .arg(specSoFar())
                                        .toStdString());
      return static_cast<int>(v);
    };

    // -1 stands for "not given", which differs from an explicit 0.
    int width = -1, precision = -1;
    qint64 number = 0;
    bool left = false;
    if (readNumber(number)) {
      if (i < n && format[i] == QLatin1Char(':')) {
        if (number < 0 || number >= args.size())
          throw std::invalid_argument(QStringLiteral("Índice de argumento %1 fora da lista de %2 argumento(s) no "
                                                     "formato '%3'")
                                          .arg(number)
                                          .arg(args.size())
                                          .arg(specSoFar())
                                          .toStdString());
        // The jump lasts: after "%1:s" the next plain field takes argument 2.
        argIndex = number;
        ++i;
      } else {
        width = medida(number, "Largura");
      }
    }
    // Reached without a width, either after an index or when no number came first: "%1:-8.2f" has
    // index 1, left alignment, width 8 and precision 2.
    if (width < 0) {
      if (i < n && format[i] == QLatin1Char('-')) {
        left = true;
        ++i;
      }
      if (readNumber(number)) width = medida(number, "Largura");
    }
    if (i < n && format[i] == QLatin1Char('.')) {
      ++i;
      // A point without a number means precision 0.
      precision = readNumber(number) ? medida(number, "Precisão") : 0;
    }
    if (i >= n) badFormat(format.mid(start));
    const QChar type = format[i].toLower();
    const QString campo = format.mid(start, i + 1 - start);
    ++i;
    // Taken after the measures: "%*d" with 5 and 42 uses 5 as the width and writes 42 after three
    // blanks.
    const QVariant& arg = nextArg(campo);

    QString text;
    switch (type.toLatin1()) {
      case 'd':
      case 'u':
      case 'x': {
        if (!isIntegerVariant(arg)) badFormat(campo);
        QString digits;
        bool negative = false;
        const bool isUnsigned64 = arg.metaType().id() == QMetaType::ULongLong || arg.metaType().id() == QMetaType::ULong;
        if (isUnsigned64) {
          const quint64 u = arg.toULongLong();
          digits = QString::number(u, type == QLatin1Char('x') ? 16 : 10);
        } else {
          const qint64 v = arg.toLongLong();
          // %d writes a sign and the magnitude, while %u and %x show the bits: -1 is 4294967295
          // with %u and FFFFFFFF with %x.
          if (type == QLatin1Char('d')) {
            negative = v < 0;
            // Subtracting in unsigned arithmetic also gives the magnitude of the smallest 64-bit
            // value, whose signed negation would overflow.
            digits = QString::number(v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v));
          } else {
            // Negative values show their two's complement, 32 bits when they fit.
            const quint64 u = (v < 0 && v >= INT_MIN) ? static_cast<quint32>(static_cast<qint32>(v)) : static_cast<quint64>(v);
            digits = QString::number(u, type == QLatin1Char('x') ? 16 : 10);
          }
        }
        digits = digits.toUpper();
        // For whole numbers the precision is a least digit count, and the sign goes before the
        // zeros: -7 with "%.3d" is "-007".
        if (precision > digits.size()) digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        text = negative ? QLatin1Char('-') + digits : digits;
        break;
      }
      case 'f':
      case 'n':
        if (!isFloatVariant(arg)) badFormat(campo);
        text = fixed(arg.toDouble(), precision < 0 ? 2 : precision, type == QLatin1Char('n'));
        break;
      case 'm': {
        if (!isFloatVariant(arg)) badFormat(campo);
        const double v = arg.toDouble();
        text = fixed(v, precision < 0 ? 2 : precision, true);
        // NAN and INF are written without the currency symbol.
        if (!std::isfinite(v)) break;
        // The minus goes before the symbol: -1234.5 is "-R$ 1.234,50".
        text = text.startsWith(QLatin1Char('-')) ? QStringLiteral("-R$ ") + text.mid(1) : QStringLiteral("R$ ") + text;
        break;
      }
      case 'e':
        if (!isFloatVariant(arg)) badFormat(campo);
        text = exponential(arg.toDouble(), precision < 0 ? 15 : precision);
        break;
      case 'g': {
        if (!isFloatVariant(arg)) badFormat(campo);
        const double v = arg.toDouble();
        if (!std::isfinite(v)) {
          text = nonFinite(v);
        } else {
          // Precision 0 counts as not given here.
          const int p = precision <= 0 ? 15 : precision;
          const Decimal d = roundKeep(toDecimal(v), p, Half::AwayFromZero);
          text = general(d, v < 0 && !d.isZero(), p);
        }
        break;
      }
      case 's': {
        if (!isStringVariant(arg)) badFormat(campo);
        text = arg.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(arg.toByteArray()) : arg.toString();
        // For text the precision is a greatest length.
        if (precision >= 0 && precision < text.size()) text.truncate(precision);
        break;
      }
      default:
        badFormat(campo);
    }
    out += pad(text, width, left);
  }
  return out;
}

QString FloatToStr(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  // Nothing is rounded here; 15 only chooses between fixed and exponent form. The sum 0.1 + 0.2
  // gives "0,30000000000000004", where FormatFloat with an empty pattern gives "0,3".
  return general(toDecimal(value), value < 0, 15);
}

// Accepts one comma or point as the decimal mark and no grouping, so "1.234,5" fails and "1.234"
// is a little over one. The text is rebuilt in ASCII because from_chars knows only the point.
bool TryStrToFloat(const QString& text, double& out) {
  const QString t = text.trimmed();
  std::string s;
  qsizetype i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    // A leading plus is dropped, since from_chars does not accept one.
    if (t[i] == QLatin1Char('-')) s.push_back('-');
    ++i;
  }
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      s.push_back(static_cast<char>(c.unicode()));
      digits = true;
    } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !point) {
      s.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    s.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
      s.push_back(static_cast<char>(t[i].unicode()));
      ++i;
    }
    bool expDigits = false;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
      s.push_back(static_cast<char>(t[i].unicode()));
      expDigits = true;
    }
    // An E without digits after it makes the whole text invalid.
    if (!expDigits) return false;
  }
  if (i != t.size()) return false;
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // Also refuses a number too large or too small for a double.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  // Turns a negative zero into a plain one.
  out = v == 0 ? 0.0 : v;
  return true;
}

double StrToFloatDef(const QString& text, double def) {
  double v;
  return TryStrToFloat(text, v) ? v : def;
}

namespace {

// "1.234.567": digits grouped by points in threes after a first group of one to three.
bool gruposDeMilhar(const QStringList& grupos) {
  for (qsizetype i = 0; i < grupos.size(); ++i) {
    const qsizetype n = grupos[i].size();
    if (i == 0 ? (n < 1 || n > 3) : n != 3) return false;
  }
  return true;
}

bool soDigitos(const QString& t) {
  // An empty text passes, so the caller tests separately that some digit was typed.
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// Reads an amount as a person types it, with an optional "R$" and grouping points, and reports in
// casas how many decimals were typed, trailing zeros included: "1,50" gives 2.
bool TryLerValorDigitado(const QString& text, double& out, int& casas) {
  QString t = text.trimmed();
  bool negativo = false;
  auto sinal = [&] {
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
      negativo = t.startsWith(QLatin1Char('-'));
      t = t.mid(1).trimmed();
      return true;
    }
    return false;
  };
  const bool comSinal = sinal();
  if (t.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) t = t.mid(2).trimmed();
  // The sign may stand before or after "R$", but just once: in "-R$ -5" the second minus stays in
  // the text and fails the digit test.
  if (!comSinal) sinal();
  QString inteira = t, fracao;
  // With a comma, points can only group: "1.234,56" is 1234.56 and "12.34,5" is refused.
  if (const qsizetype virgula = t.indexOf(QLatin1Char(',')); virgula >= 0) {
    inteira = t.left(virgula);
    fracao = t.mid(virgula + 1);
    if (inteira.contains(QLatin1Char('.'))) {
      if (!gruposDeMilhar(inteira.split(QLatin1Char('.')))) return false;
      inteira.remove(QLatin1Char('.'));
    }
  } else if (t.contains(QLatin1Char('.'))) {
    const QStringList grupos = t.split(QLatin1Char('.'));
    // Without a comma, grouping is tried first: "1.234" is 1234, while "1.5" and "1234.56" do not
    // fit groups of three and are read as decimals.
    if (gruposDeMilhar(grupos)) {
      inteira = grupos.join(QString());
    } else if (grupos.size() == 2) {
      inteira = grupos[0];
      fracao = grupos[1];
    } else {
      return false;
    }
  }
  // Also catches a second comma, which ends up in fracao.
  if ((inteira.isEmpty() && fracao.isEmpty()) || !soDigitos(inteira) || !soDigitos(fracao)) return false;
  const std::string s = (inteira.isEmpty() ? QStringLiteral("0") : inteira).toStdString() + '.' +
                        (fracao.isEmpty() ? QStringLiteral("0") : fracao).toStdString();
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  out = v == 0 ? 0.0 : (negativo ? -v : v);
  casas = static_cast<int>(fracao.size());
  return true;
}

// The limit itself is inside the range, on both signs; NaN and infinities are outside.
bool ValorNaFaixa(double value) { return std::isfinite(value) && std::fabs(value) <= kMaiorValor; }

QString MotivoValorForaDaFaixa(const QString& valor) {
  return QStringLiteral("O valor %1 está fora da faixa aceita (até %2).")
      .arg(valor.trimmed(), FormatFloat(QStringLiteral("#,##0.00"), kMaiorValor));
}

QString MotivoValorForaDaFaixa(double value) {
  if (std::isnan(value)) return MotivoValorForaDaFaixa(QStringLiteral("NaN"));
  if (std::isinf(value)) return MotivoValorForaDaFaixa(value < 0 ? QStringLiteral("-infinito") : QStringLiteral("infinito"));
  // Seventeen digits identify the double exactly, so a value just past the limit does not look
  // equal to it.
  return MotivoValorForaDaFaixa(QString::number(value, 'g', 17));
}

namespace {

// Keeps a number that is too large apart from text that is no number, so callers can explain the
// refusal.
enum class Externo { Lido, NaoNumero, ForaDaFaixa };

// Reads numbers with a point as the decimal mark and no grouping. out is written only when the
// result is Lido.
Externo lerExterno(const QString& text, double& out) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  auto digitos = [&] {
    const qsizetype ini = i;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
    return i - ini;
  };
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  // from_chars would read these words as values, so they are caught first and count as out of
  // range.
  const QString semSinal = t.mid(i).toLower();
  if (semSinal == QLatin1String("nan") || semSinal == QLatin1String("inf") || semSinal == QLatin1String("infinity"))
    return Externo::ForaDaFaixa;
  qsizetype n = digitos();
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    n += digitos();
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, a lone point does not.
  if (n == 0) return Externo::NaoNumero;
  if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    ++i;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    if (digitos() == 0) return Externo::NaoNumero;
  }
  if (i != t.size()) return Externo::NaoNumero;
  std::string s = t.toStdString();
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars gives the same error for both extremes, and the sign of the exponent separates
  // them: "1e-999" is read as 0 and "1e999" is out of range.
  if (res.ec == std::errc::result_out_of_range) {
    // Too small to tell from zero is zero; too large is past the range.
    const bool expoenteNegativo = s.find("e-") != std::string::npos || s.find("E-") != std::string::npos;
    if (!expoenteNegativo) return Externo::ForaDaFaixa;
    out = 0.0;
    return Externo::Lido;
  }
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return Externo::NaoNumero;
  if (!ValorNaFaixa(v)) return Externo::ForaDaFaixa;
  out = v == 0 ? 0.0 : v;
  return Externo::Lido;
}

}  // namespace

bool PagamentoAceitavel(double valor, double devido, QString& motivo) {
  // Tested first, so an absurd or non-finite amount gets the range message and never reaches the
  // comparison.
  if (!ValorNaFaixa(valor)) {
    motivo = MotivoValorForaDaFaixa(valor);
    return false;
  }
  const double resto = std::max(devido, 0.0);
  // The larger of the two limits holds: for 5 due it is 1005 (not 500), and for 50 due it is 5000
  // (not 1050). motivo is left alone on acceptance.
  if (ArredondarMoeda(valor) <= std::max(resto * 100.0, resto + 1000.0)) return true;
  motivo = Format(QStringLiteral("O valor de %m é muito maior que o valor a pagar (%m). Confira o valor digitado."),
                  {valor, resto});
  return false;
}

ValorForaDaFaixaErro::ValorForaDaFaixaErro(double value)
    : std::invalid_argument(MotivoValorForaDaFaixa(value).toStdString()) {}

bool LerNumeroExterno(const QString& text, double& out) { return lerExterno(text, out) == Externo::Lido; }

bool NumeroForaDaFaixa(const QString& text) {
  double v = 0;
  // False both for a number within range and for text that is no number.
  return lerExterno(text, v) == Externo::ForaDaFaixa;
}

bool TryStrToInt(const QString& text, int& out) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  // Refuses an empty text and a sign on its own.
  if (i >= t.size()) return false;
  qint64 v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return false;
    v = v * 10 + (t[i].unicode() - '0');
    // Stops long before v could overflow, yet lets 2147483648 through because with a minus it is
    // the smallest int; without one the range test below refuses it.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}

int StrToIntDef(const QString& text, int def) {
  int v;
  return TryStrToInt(text, v) ? v : def;
}

QString DateToStr(const QDate& d) {
  if (!d.isValid()) return QString();
  QString out;
  // The midnight is a filler, as the date pattern has no time token.
  appendDateTime(out, kShortDateFormat, d, QTime(0, 0));
  return out;
}

QString DateTimeToStr(const QDateTime& dt) { return FormatDateTime(QStringLiteral("c"), dt); }

QString TimeToStr(const QTime& t) {
  if (!t.isValid()) return QString();
  QString out;
  // The date is a filler, as the time pattern has no date token.
  appendDateTime(out, kLongTimeFormat, QDate(1899, 12, 30), t);
  return out;
}

bool TryStrToDateTime(const QString& text, QDateTime& out) {
  QDate date;
  QTime time;
  if (!TryStrToDateAndTime(text, date, time)) return false;
  out = QDateTime(date, time);
  return true;
}

bool TryStrToDateAndTime(const QString& text, QDate& outDate, QTime& outTime) {
  // Day first with slashes, or year first with hyphens. Both need a four-digit year, and the time
  // and its seconds are optional.
  static const QRegularExpression br(
      QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  static const QRegularExpression iso(
      QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[\sT]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  const QString t = text.trimmed();
  int day, month, year;
  QRegularExpressionMatch m = br.match(t);
  if (m.hasMatch()) {
    day = m.captured(1).toInt();
    month = m.captured(2).toInt();
    year = m.captured(3).toInt();
  } else {
    m = iso.match(t);
    if (!m.hasMatch()) return false;
    year = m.captured(1).toInt();
    month = m.captured(2).toInt();
    day = m.captured(3).toInt();
  }
  const QDate date(year, month, day);
  // The pattern checks only the count of digits; a day such as 31 of February is refused here.
  if (!date.isValid()) return false;
  QTime time(0, 0);
  // Without a time the result is midnight, and missing seconds are 0.
  if (m.hasCaptured(4)) {
    time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    if (!time.isValid()) return false;
  }
  // Written only after both parts passed, so a bad time does not leave a new date behind.
  outDate = date;
  outTime = time;
  return true;
}

double Arredondar(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Exact halves go to the even digit: 2.665 becomes 2.66 and 2.675 becomes 2.68. Negative
  // decimals round to the left of the point, so 1250 with -2 becomes 1200.
  const Decimal d = roundPlaces(toDecimal(value), decimals, Half::Even);
  return fromDecimal(d, value < 0);
}

double ArredondarMoeda(double value) { return Arredondar(value, 2); }

double ArredondarValor(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Exact halves go away from zero: 2.665 becomes 2.67, and -2.665 becomes -2.67.
  const Decimal d = roundPlaces(toDecimal(value), decimals, Half::AwayFromZero);
  return fromDecimal(d, value < 0);
}

namespace {
// Binary noise of sums of money values stays far below this.
constexpr double kNoise = 1e-9;
}  // namespace

bool ValorInsuficiente(double recebido, double total) { return total - ArredondarMoeda(recebido) > 0.001 + kNoise; }

// kNoise keeps a difference of exactly 0.001 inside the tolerance despite binary error. Values a
// cent apart are different.
bool MesmoValor(double a, double b) { return std::fabs(a - b) <= 0.001 + kNoise; }

}  // namespace txt
