#include "platform/db/ParamScanner.h"

#include <QHash>

namespace db {
namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A character the scanner looks at: it may start a comment, a quoted text, a
// dollar quote or a parameter; every other one is copied as it is.
bool podeIniciar(QChar c) {
  switch (c.unicode()) {
    case '-':
    case '/':
    case '\'':
    case '"':
    case '$':
    case ':':
      return true;
    default:
      return false;
  }
}

// Length of a dollar-quote tag starting at i ("$$" or "$tag$"), 0 when none.
int dollarTagLength(const QString& s, int i) {
  if (s[i] != QLatin1Char('$')) return 0;
  int j = i + 1;
  if (j < s.size() && s[j] == QLatin1Char('$')) return 2;
  if (j >= s.size() || !isIdentStart(s[j])) return 0;
  while (j < s.size() && isIdentChar(s[j])) ++j;
  if (j < s.size() && s[j] == QLatin1Char('$')) return j - i + 1;
  return 0;
}

}  // namespace

ScannedSql scanParameters(const QString& sql) {
  ScannedSql out;
  QHash<QString, int> lower;  // a name in lower case -> its index (statements of many rows have hundreds)
  out.text.reserve(sql.size() + 8);
  const int n = sql.size();
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    // comments
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      int j = sql.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n;
      out.text += QStringView(sql).mid(i, j - i);
      i = j;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      // block comments nest in PostgreSQL
      int depth = 0, j = i;
      while (j < n) {
        if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
          ++depth;
          j += 2;
        } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
          --depth;
          j += 2;
          if (depth == 0) break;
        } else {
          ++j;
        }
      }
      out.text += QStringView(sql).mid(i, j - i);
      i = j;
      continue;
    }
    // quoted strings and identifiers
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const bool escapes = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                           (i < 2 || !isIdentChar(sql[i - 2]));
      int j = i + 1;
      while (j < n) {
        if (escapes && sql[j] == QLatin1Char('\\')) {
          j += 2;
          continue;
        }
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      if (j > n) j = n;
      out.text += QStringView(sql).mid(i, j - i);
      i = j;
      continue;
    }
    // dollar quoting (not after an identifier character: "a$1" is no tag)
    if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(sql[i - 1]))) {
      const int tagLen = dollarTagLength(sql, i);
      if (tagLen > 0) {
        const QString tag = sql.mid(i, tagLen);
        int end = sql.indexOf(tag, i + tagLen);
        end = end < 0 ? n : end + tagLen;
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
        continue;
      }
    }
    if (c == QLatin1Char(':')) {
      if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
        out.text += QStringView(sql).mid(i, 2);
        i += 2;
        continue;
      }
      if (i + 1 < n && isIdentStart(sql[i + 1])) {
        int j = i + 1;
        while (j < n && isIdentChar(sql[j])) ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        const QString key = name.toLower();
        const auto onde = lower.constFind(key);
        int idx = 0;
        if (onde == lower.cend()) {
          idx = static_cast<int>(out.names.size());
          lower.insert(key, idx);
          out.names.append(name);
        } else {
          idx = *onde;
        }
        out.text += QLatin1Char('$') + QString::number(idx + 1);
        i = j;
        continue;
      }
    }
    // Up to the next character that may start one of the above, in one go.
    int j = i + 1;
    while (j < n && !podeIniciar(sql[j])) ++j;
    out.text += QStringView(sql).mid(i, j - i);
    i = j;
  }
  return out;
}

}  // namespace db
