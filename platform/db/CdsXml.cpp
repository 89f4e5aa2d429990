/*
 * Converts between XML data packets and rows of QVariant, in both directions. Reading settles the
 * character set, has libxml2 build the tree, takes the field list, collects one RawRow for each
 * ROW and lastly lets resolveChanges() fold the change log into the final rows. Writing builds the
 * text by hand from formatted values and encodes it as a whole. Values are found by their column's
 * position in the field list, so that order must hold throughout. A packet that cannot be opened,
 * recognised or written raises DataSetError, while a number, date or boolean that cannot be parsed
 * becomes null.
 */
#include "platform/db/CdsXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTime>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <system_error>

#include "platform/text/Cp1252.h"

namespace db {
namespace {

// ------------------------------------------------------------------ messages

QString openError(const QString& path) { return QStringLiteral("Não foi possível abrir o arquivo '%1'").arg(path); }

QString notPacketError(const QString& path) {
  // An empty path means the packet came from memory, so there is no file to name.
  if (path.isEmpty()) return QStringLiteral("O conteúdo não é um pacote de dados XML válido");
  return QStringLiteral("O arquivo '%1' não é um pacote de dados XML válido").arg(path);
}

QString writeError(const QString& path) { return QStringLiteral("Não foi possível gravar o arquivo '%1'").arg(path); }

// Row states of the change log kept in the packet (bit flags).
constexpr int kRowOriginal = 1;   // the values before a modification
constexpr int kRowDeleted = 2;
// Written for every row. Reading needs no test for it, since a row that is neither removed nor
// modified is kept anyway.
constexpr int kRowInserted = 4;
constexpr int kRowModified = 8;   // carries only the fields that changed
constexpr int kRowUnused = 32;

// ------------------------------------------------------------------ libxml2 helpers

struct DocFree {
  // Runs when a DocPtr goes out of scope, so a DataSetError thrown halfway through reading still
  // frees the tree.
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Value of an attribute, or a null QByteArray when the element has none.
QByteArray attr(xmlNode* node, const char* name) {
  // xmlGetProp returns a copy that the caller must free, so the bytes go into the QByteArray
  // before xmlFree.
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!v) return QByteArray();
  QByteArray out(reinterpret_cast<const char*>(v));
  xmlFree(v);
  // Absent and empty must stay apart: parsePacket() skips a null value, while an empty one marks
  // the field as present in the row.
  if (out.isNull()) out = QByteArray("");  // present but empty
  return out;
}

QByteArray attr(xmlNode* node, const QByteArray& name) { return attr(node, name.constData()); }

bool isElement(xmlNode* n, const char* name) {
  // A null node is accepted, so the result of a failed lookup can be passed straight in.
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

xmlNode* childElement(xmlNode* parent, const char* name) {
  // A null parent gives null, which lets parsePacket() chain lookups and test just the last
  // result.
  if (!parent) return nullptr;
  for (xmlNode* c = parent->children; c; c = c->next)
    if (isElement(c, name)) return c;
  return nullptr;
}

// The encoding named in the XML declaration (lower case), empty when there is none.
QByteArray declaredEncoding(const QByteArray& xml) {
  // A UTF-8 byte order mark takes three bytes and may stand before the declaration.
  const qsizetype start = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  if (xml.mid(start, 5) != "<?xml") return QByteArray();
  const qsizetype end = xml.indexOf("?>", start);
  if (end < 0) return QByteArray();
  const QByteArray decl = xml.mid(start, end - start);
  const qsizetype p = decl.indexOf("encoding");
  if (p < 0) return QByteArray();
  qsizetype q = decl.indexOf('=', p);
  if (q < 0) return QByteArray();
  ++q;
  while (q < decl.size() && (decl[q] == ' ' || decl[q] == '\t' || decl[q] == '\r' || decl[q] == '\n')) ++q;
  if (q >= decl.size() || (decl[q] != '"' && decl[q] != '\'')) return QByteArray();
  // XML allows single or double quotes, and the value ends at the same kind that opened it.
  const char quote = decl[q];
  const qsizetype close = decl.indexOf(quote, q + 1);
  if (close < 0) return QByteArray();
  return decl.mid(q + 1, close - q - 1).trimmed().toLower();
}

// 8-bit text from the field: UTF-8 when it is valid UTF-8, otherwise Windows-1252.
QString decodeText(const QByteArray& bytes) {
  // This test has to come first: accented Windows-1252 text is rarely valid UTF-8, but UTF-8 bytes
  // read as Windows-1252 would turn into wrong characters without any failure.
  if (txt::IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  return txt::FromCp1252(bytes);
}

// ------------------------------------------------------------------ field types

struct FieldInfo {
  FieldDef def;
  QByteArray attrName;  // the ROW attribute holding the field
  bool wideText = false;  // a memo stored as UTF-16LE bytes
};

FieldInfo readField(xmlNode* node) {
  FieldInfo f;
  // Values are looked up under this name, even when the field is shown under another one.
  f.attrName = attr(node, "attrname");
  const QByteArray shownName = attr(node, "fieldname");
  f.def.name = QString::fromUtf8(shownName.isEmpty() ? f.attrName : shownName);
  // Type and subtype are compared in lower case, so the "dateTime" and "FixedChar" that
  // appendField() writes are recognised here.
  const QByteArray type = attr(node, "fieldtype").trimmed().toLower();
  const QByteArray subtype = attr(node, "SUBTYPE").trimmed().toLower();
  // A missing or malformed number reads as 0, which appendField() takes as a field without a size.
  const int width = attr(node, "WIDTH").trimmed().toInt();
  const int decimals = attr(node, "DECIMALS").trimmed().toInt();
  f.def.required = attr(node, "required").trimmed().toLower() == "true";

  FieldDef& d = f.def;
  if (type == "string") {
    d.type = subtype == "fixedchar" ? FieldType::FixedChar : FieldType::String;
    d.size = width;
  } else if (type == "string.uni") {
    d.type = subtype == "fixedchar" ? FieldType::FixedChar : FieldType::String;
    d.size = width / 2;  // the width counts bytes, two per character
  } else if (type == "fixed" || type == "fixedfmt") {
    d.type = FieldType::Numeric;
    // For fixed-point types the width is the total number of digits: WIDTH 15 with DECIMALS 2
    // gives precision 15 and scale 2.
    d.precision = width;
    d.scale = decimals;
  } else if (type == "i1" || type == "ui1" || type == "i2") {
    d.type = FieldType::Smallint;
  } else if (type == "ui2" || type == "i4") {
    // Unsigned types go one size up: ui2 reaches 65535, too much for 16 signed bits, and for the
    // same reason ui4 goes to LargeInt below.
    d.type = FieldType::Integer;
  } else if (type == "ui4" || type == "i8") {
    d.type = FieldType::LargeInt;
  } else if (type == "r8" || type == "r4") {
    d.type = FieldType::Float;
  } else if (type == "boolean") {
    d.type = FieldType::Boolean;
  } else if (type == "date") {
    d.type = FieldType::Date;
  } else if (type == "time") {
    d.type = FieldType::Time;
  } else if (type == "datetime" || type == "sqldatetime") {
    d.type = FieldType::DateTime;
  } else if (type == "bin.hex") {
    if (subtype == "text" || subtype == "widetext") {
      d.type = FieldType::Memo;
      f.wideText = subtype == "widetext";
    } else {
      // Any other subtype, or none, stays as raw bytes and is not decoded to text.
      d.type = FieldType::Blob;
      d.size = width;
    }
  } else {
    d.type = FieldType::String;  // a type this program does not know: keep the text
    d.size = width;
  }
  return f;
}

// ------------------------------------------------------------------ value parsing

bool allDigits(QByteArrayView s) {
  // Stricter than toInt(), which would accept a sign or leading spaces; an empty text fails too.
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "yyyymmdd" (also "yyyy-mm-dd").
QDate parseDate(QByteArray s) {
  s.replace("-", "");
  if (s.size() != 8 || !allDigits(s)) return QDate();
  // QDate checks the calendar itself, so "20230230" passes the digit test and still comes back
  // invalid.
  return QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
}

// "hh:nn:sszzz" ("14:30:00000"); the milliseconds may be missing or follow a '.'.
QTime parseTime(const QByteArray& s) {
  const QList<QByteArray> parts = s.split(':');
  if (parts.size() < 2 || parts.size() > 3) return QTime();
  if (!allDigits(parts[0]) || !allDigits(parts[1])) return QTime();
  int sec = 0, ms = 0;
  if (parts.size() == 3) {
    QByteArray rest = parts[2];
    // The first two digits are the seconds and what follows is the fraction: "05250" gives 5
    // seconds and 250 milliseconds.
    if (rest.size() < 2 || !allDigits(rest.left(2))) return QTime();
    sec = rest.left(2).toInt();
    rest = rest.mid(2);
    if (rest.startsWith('.') || rest.startsWith(',')) rest = rest.mid(1);
    if (!rest.isEmpty()) {
      if (!allDigits(rest)) return QTime();
      // The fraction is cut or padded to three digits, so "5" means 500 milliseconds and "1234"
      // means 123.
      rest = rest.left(3);
      while (rest.size() < 3) rest.append('0');
      ms = rest.toInt();
    }
  }
  return QTime(parts[0].toInt(), parts[1].toInt(), sec, ms);
}

// "yyyymmddThh:nn:sszzz"; the time part may be missing.
QDateTime parseDateTime(const QByteArray& s) {
  qsizetype t = s.indexOf('T');
  // A space is accepted as the separator when there is no 'T'.
  if (t < 0) t = s.indexOf(' ');
  const QDate d = parseDate(t < 0 ? s : s.left(t));
  if (!d.isValid()) return QDateTime();
  // A date alone, or one that ends at the separator, means midnight.
  QTime tm(0, 0);
  if (t >= 0 && t + 1 < s.size()) {
    tm = parseTime(s.mid(t + 1));
    // A malformed time makes the whole value invalid instead of passing as midnight.
    if (!tm.isValid()) return QDateTime();
  }
  return QDateTime(d, tm);
}

bool parseDouble(QByteArray s, double& out) {
  s = s.trimmed();
  if (s.isEmpty()) return false;
  bool ok = false;
  out = s.toDouble(&ok);
  // Tried only after the plain reading failed and when there is no point: "12,5" gives 12.5, but
  // "1.234,56" is refused because the separators are mixed.
  if (!ok && s.contains(',') && !s.contains('.')) out = s.replace(',', '.').toDouble(&ok);  // a decimal comma
  return ok;
}

QVariant parseValue(const FieldInfo& f, const QByteArray& raw) {
  // Numbers, dates and booleans are read from this trimmed copy; strings use raw, so their leading
  // and trailing spaces survive. An invalid QVariant stands for null.
  const QByteArray s = raw.trimmed();
  switch (f.def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Unknown:
      return QVariant(QString::fromUtf8(raw.isNull() ? QByteArray("") : raw));
    case FieldType::Memo: {
      // Though the type is called bin.hex, the content is Base64, the form formatValue() writes.
      const QByteArray bytes = QByteArray::fromBase64(raw);
      if (f.wideText) {
        QString text;
        text.reserve(bytes.size() / 2);
        // Each character is two bytes, low one first: 41 00 gives "A". The i + 1 test leaves out
        // an odd last byte, and the unsigned casts keep bytes from 80 up from spreading their sign
        // into the high half.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
          text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8))));
        return QVariant(text);
      }
      return QVariant(decodeText(bytes));
    }
    case FieldType::Blob:
      return QVariant(QByteArray::fromBase64(raw));
    case FieldType::Smallint:
    case FieldType::Integer: {
      bool ok = false;
      const qlonglong v = s.toLongLong(&ok);
      if (!ok) return QVariant();
      // A value beyond the int range is kept whole as a 64-bit number: 3000000000 would otherwise
      // turn negative in the cast.
      if (v < INT_MIN || v > INT_MAX) return QVariant(v);
      return QVariant(static_cast<int>(v));
    }
    case FieldType::LargeInt: {
      bool ok = false;
      qlonglong v = s.toLongLong(&ok);
      if (!ok) {
        const qulonglong u = s.toULongLong(&ok);  // ui4 never needs this; an odd file might
        if (!ok || u > static_cast<qulonglong>(LLONG_MAX)) return QVariant();
        v = static_cast<qlonglong>(u);
      }
      return QVariant(v);
    }
    case FieldType::Float:
    case FieldType::Numeric: {
      double d = 0;
      if (!parseDouble(s, d)) return QVariant();
      return QVariant(d);
    }
    case FieldType::Boolean: {
      // Lower case first, because formatValue() writes TRUE and FALSE. Any other word gives null.
      const QByteArray b = s.toLower();
      if (b == "true") return QVariant(true);
      if (b == "false") return QVariant(false);
      return QVariant();
    }
    case FieldType::Date: {
      const QDate d = parseDate(s);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
      const QTime t = parseTime(s);
      return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
      const QDateTime dt = parseDateTime(s);
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
  }
  return QVariant();
}

// ------------------------------------------------------------------ change log

struct RawRow {
  // Runs parallel to the field list, as present does; parsePacket() sizes both to the number of
  // fields.
  QVector<QVariant> values;
  // Tells a missing attribute from one that was read as null, so that a modification overwrites
  // only what it carries.
  QVector<bool> present;
  // The kRow flags; 0 when the ROW has no RowState, which makes it an ordinary kept row.
  int state = 0;
};

// "1 0 4 2 0 4 3 1 8": triples of (record, parent record, state); records count from 1 in ROWDATA order.
QHash<int, int> parentRecords(const QByteArray& changeLog) {
  QHash<int, int> parents;
  const QList<QByteArray> items = changeLog.simplified().split(' ');
  // The i + 2 test ignores an incomplete triple at the end.
  for (qsizetype i = 0; i + 2 < items.size(); i += 3) {
    bool ok1 = false, ok2 = false;
    const int rec = items[i].toInt(&ok1);
    const int parent = items[i + 1].toInt(&ok2);
    // Parent 0 means no parent and is left out, so the example above yields a single entry, 3 to
    // 1. The state in the triple is not used; the ROW's own RowState decides.
    if (ok1 && ok2 && rec > 0 && parent > 0) parents.insert(rec, parent);
  }
  return parents;
}

// Applies the unmerged changes a packet may carry: a modification row (only the changed
// fields) is folded into the record it changes, deleted records are left out.
QVector<QVector<QVariant>> resolveChanges(const QVector<RawRow>& raw, const QByteArray& changeLog) {
  const QHash<int, int> parents = parentRecords(changeLog);
  const qsizetype n = raw.size();
  // It stays -1 for a row that holds no values. A change to an already changed record gets the
  // same root, so a chain of modifications ends up in one record.
  QVector<int> root(n, -1);     // record that holds the current values of each row
  QVector<bool> kept(n, false);
  QVector<QVector<QVariant>> merged(n);

  auto parentOf = [&](qsizetype i) -> int {
    // The log counts from 1 and the vectors from 0: for i = 2, record 3 is looked up and its
    // parent 1 becomes index 0. A record without an entry gives 0 - 1 = -1.
    const int p = parents.value(static_cast<int>(i + 1), 0) - 1;
    // Only earlier rows qualify, because root is filled in row by row and a later one is not
    // settled yet.
    if (p >= 0 && p < i) return p;
    return -1;
  };

  // Take three rows with states 4, 4 and 8 and a log that names record 1 as the parent of record
  // 3. The first two are kept as they are, the third overwrites its changed fields in the first,
  // and two rows come out.
  for (qsizetype i = 0; i < n; ++i) {
    const RawRow& r = raw[i];
    // Tested before the modified flag, so a row with both is removed. It hides the record it
    // points at, and its own root stays -1, which leaves a later change that names it without a
    // target.
    if (r.state & (kRowDeleted | kRowUnused)) {
      int p = parentOf(i);
      if (p >= 0 && root[p] >= 0) kept[root[p]] = false;
      continue;
    }
    if (r.state & kRowModified) {
      int p = parentOf(i);
      if (p < 0) {
        // No change log entry: the modification follows the original it changes.
        for (qsizetype j = i - 1; j >= 0; --j) {
          if (raw[j].state & kRowOriginal) {
            p = static_cast<int>(j);
            break;
          }
        }
      }
      if (p >= 0 && root[p] >= 0) {
        const int target = root[p];
        // Columns the row does not carry keep the record's value. One that is present but was
        // parsed as null does overwrite.
        for (qsizetype c = 0; c < r.values.size(); ++c)
          if (r.present[c]) merged[target][c] = r.values[c];
        root[i] = target;
        continue;
      }
    }
    // Originals, inserted rows and rows without a state start a record of their own. So does a
    // modification whose record was not found, with null in the fields it lacks.
    root[i] = static_cast<int>(i);
    kept[i] = true;
    merged[i] = r.values;
  }

  QVector<QVector<QVariant>> out;
  // Records keep their place in ROWDATA order, since a modification changes the values but not the
  // position.
  for (qsizetype i = 0; i < n; ++i)
    if (kept[i]) out.push_back(merged[i]);
  return out;
}

// ------------------------------------------------------------------ reading

CdsPacket parsePacket(const QByteArray& bytes, const QString& source) {
  // xmlReadMemory takes its length as an int, so larger input is refused. The check comes again
  // after the conversion, because accented characters take two or more bytes in UTF-8.
  if (bytes.size() > INT_MAX) throw DataSetError(notPacketError(source));
  QByteArray xml = bytes;
  const char* encoding = nullptr;
  if (!txt::IsValidUtf8(bytes)) {
    // Only bytes that are not valid UTF-8 get here. A declaration naming another character set is
    // left for libxml2 to follow; one that is missing, or says UTF-8 against the evidence, leads
    // to the conversion.
    const QByteArray declared = declaredEncoding(bytes);
    if (declared.isEmpty() || declared == "utf-8" || declared == "utf8") {
      // 8-bit text without a usable declaration, as the older program wrote it.
      xml = txt::FromCp1252(bytes).toUtf8();
      // Names the encoding of the converted text, overriding a declaration inside it. While this
      // is null, libxml2 works the encoding out from the document.
      encoding = "UTF-8";
    }
  }
  if (xml.size() > INT_MAX) throw DataSetError(notPacketError(source));

  // NONET forbids network access during parsing. The other two flags silence libxml2's own
  // messages, as failure already shows in the null document.
  DocPtr doc(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, encoding,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) throw DataSetError(notPacketError(source));
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!isElement(root, "DATAPACKET")) throw DataSetError(notPacketError(source));
  xmlNode* meta = childElement(root, "METADATA");
  xmlNode* fieldsNode = childElement(meta, "FIELDS");
  // A missing METADATA also ends here. A missing ROWDATA is accepted and gives a packet without
  // rows.
  if (!fieldsNode) throw DataSetError(notPacketError(source));

  QVector<FieldInfo> fields;
  for (xmlNode* c = fieldsNode->children; c; c = c->next)
    if (isElement(c, "FIELD")) fields.push_back(readField(c));

  QByteArray changeLog;
  // Without PARAMS the log stays empty, and modifications are then matched to the nearest original
  // before them.
  if (xmlNode* params = childElement(meta, "PARAMS")) changeLog = attr(params, "CHANGE_LOG");

  QVector<RawRow> raw;
  if (xmlNode* rowData = childElement(root, "ROWDATA")) {
    for (xmlNode* rowNode = rowData->children; rowNode; rowNode = rowNode->next) {
      if (!isElement(rowNode, "ROW")) continue;
      RawRow r;
      r.values.resize(fields.size());
      r.present.fill(false, fields.size());
      r.state = attr(rowNode, "RowState").trimmed().toInt();
      for (qsizetype i = 0; i < fields.size(); ++i) {
        // A FIELD without an attrname cannot be matched to any attribute; its column is kept, with
        // null in every row.
        if (fields[i].attrName.isEmpty()) continue;
        const QByteArray v = attr(rowNode, fields[i].attrName);
        // Leaving the attribute out is how a packet expresses null, so the value stays an invalid
        // QVariant.
        if (v.isNull()) continue;
        r.present[i] = true;
        r.values[i] = parseValue(fields[i], v);
      }
      raw.push_back(std::move(r));
    }
  }

  CdsPacket p;
  for (const FieldInfo& f : fields) p.fields.push_back(f.def);
  p.rows = resolveChanges(raw, changeLog);
  return p;
}

// ------------------------------------------------------------------ writing

// Shortest text that reads back to the same double, with '.' as the decimal point;
// like Delphi, an exponent ("1E20", "1E-7") only for very large or very small values.
QString formatDouble(double d, bool allowExponent) {
  if (std::isnan(d)) return QStringLiteral("NAN");
  if (std::isinf(d)) return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Negative zero also compares equal to 0 and loses its sign here.
  if (d == 0) return QStringLiteral("0");
  // Fixed notation can need more than 300 characters: 1e308 alone has 309 digits.
  char buf[512];
  const double a = std::fabs(d);
  // Numeric fields pass false and get plain digits at any size. For Float, 1e15 becomes "1E15"
  // while 123456.5 stays "123456.5".
  const bool scientific = allowExponent && (a < 1e-5 || a >= 1e15);
  const auto res = std::to_chars(buf, buf + sizeof buf, d,
                                 scientific ? std::chars_format::scientific : std::chars_format::fixed);
  if (res.ec != std::errc()) return QString::number(d, 'g', 17);
  QString s = QString::fromLatin1(buf, res.ptr - buf);
  if (scientific) {
    // "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7"
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    QString sign;
    if (exp.startsWith(QLatin1Char('+'))) {
      exp.remove(0, 1);
    } else if (exp.startsWith(QLatin1Char('-'))) {
      sign = QStringLiteral("-");
      exp.remove(0, 1);
    }
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
    s = mant + QLatin1Char('E') + sign + exp;
  }
  return s;
}

// Attribute value text: the markup characters and line breaks as references; other
// control characters cannot be carried by XML and become '?'.
void appendEscaped(QString& out, const QString& value) {
  for (QChar ch : value) {
    switch (ch.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      // An XML parser turns a raw tab or line break inside an attribute into a space, so these
      // three must go out as references to survive reading.
      case '\t': out += QLatin1String("&#9;"); break;
      case '\n': out += QLatin1String("&#10;"); break;
      case '\r': out += QLatin1String("&#13;"); break;
      default:
        if (ch.unicode() < 0x20 || ch.unicode() == 0xFFFE || ch.unicode() == 0xFFFF)
          out += QLatin1Char('?');
        else
          out += ch;
    }
  }
}

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) {
  // A colon is refused as well, since libxml2 would take the text before it as a namespace prefix.
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool isXmlName(const QString& s) {
  if (s.isEmpty() || !isNameStart(s.front())) return false;
  for (QChar c : s)
    if (!isNameChar(c)) return false;
  return true;
}

// ROW attribute names: the field name itself, or (for names XML cannot carry as an
// attribute, "VALOR TOTAL", "?column?") a cleaned-up unique name, the real name then
// going into the FIELD's fieldname attribute.
QStringList attributeNames(const QVector<FieldDef>& fields) {
  QStringList names;
  for (const FieldDef& f : fields) {
    QString n = f.name;
    // RowState is already the attribute for the row's own state, so a field of that name has to be
    // renamed too.
    if (!isXmlName(n) || n == QLatin1String("RowState")) {
      QString clean;
      // "VALOR TOTAL" becomes "VALOR_TOTAL" and "?column?" becomes "_column_". A name such as
      // "2VIA" has only allowed characters but a bad first one, so the next line makes it "_2VIA".
      for (QChar c : n) clean += isNameChar(c) ? c : QLatin1Char('_');
      if (clean.isEmpty() || !isNameStart(clean.front())) clean.prepend(QLatin1Char('_'));
      n = clean;
    }
    QString unique = n;
    // XML forbids two attributes of the same name in one element, so a second "TOTAL" becomes
    // "TOTAL_2" and a third "TOTAL_3".
    for (int k = 2; names.contains(unique) || unique == QLatin1String("RowState"); ++k)
      unique = n + QLatin1Char('_') + QString::number(k);
    names << unique;
  }
  return names;
}

QString formatDate(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
// The milliseconds follow the seconds with no separator, as parseTime() expects: 5 seconds and 250
// milliseconds end in "05250".
QString formatTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:sszzz")); }

// Attribute text of a value, null when the ROW carries no attribute for it.
QString formatValue(const FieldDef& f, const QVariant& v) {
  // A null QString makes formatCdsPacket() leave the attribute out, while an empty one is written
  // as empty. That keeps null and empty text distinct when the packet is read back.
  if (!v.isValid() || v.isNull()) return QString();
  switch (f.type) {
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::FixedChar: {
      QString s = v.toString();
      // A QVariant holding a null QString can pass the test above; without this line its attribute
      // would be left out and read back as null.
      if (s.isNull()) s = QLatin1String("");
      return s;
    }
    case FieldType::Memo:
      // Base64 is plain ASCII, so the memo's Windows-1252 bytes are not touched by the encoding of
      // the whole packet at the end.
      return QString::fromLatin1(txt::ToCp1252(v.toString()).toBase64());
    case FieldType::Blob:
      return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      // A double is rounded to the nearest whole number, halves away from zero: 2.5 is written as
      // 3.
      if (v.typeId() == QMetaType::Double) return QString::number(std::llround(v.toDouble()));
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      // A value that does not convert to a number loses its attribute and so reads back as null.
      return ok ? QString::number(n) : QString();
    }
    case FieldType::Float:
    case FieldType::Numeric: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      return ok ? formatDouble(d, f.type == FieldType::Float) : QString();
    }
    case FieldType::Boolean:
      return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: {
      const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
      return d.isValid() ? formatDate(d) : QString();
    }
    case FieldType::Time: {
      const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
      return t.isValid() ? formatTime(t) : QString();
    }
    case FieldType::DateTime: {
      // startOfDay() gives the first moment that exists on that day, which is later than midnight
      // where a clock change skips midnight.
      QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
      if (!dt.isValid()) return QString();
      // The packet carries no zone and parseDateTime() reads local time, so a value in UTC or
      // another zone is converted before its parts are taken.
      if (dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
      return formatDate(dt.date()) + QLatin1Char('T') + formatTime(dt.time());
    }
  }
  return QString();
}

// Longest text of a string field, for the width of one defined without a size.
int longestText(const QVector<QVector<QVariant>>& rows, qsizetype field) {
  int longest = 0;
  for (const auto& r : rows)
    if (field < r.size() && r[field].isValid() && !r[field].isNull())
      longest = std::max(longest, static_cast<int>(r[field].toString().size()));
  return longest;
}

void appendField(QString& out, const FieldDef& f, const QString& attrName, const QVector<QVector<QVariant>>& rows,
                 qsizetype index) {
  out += QLatin1String("<FIELD attrname=\"");
  appendEscaped(out, attrName);
  out += QLatin1Char('"');
  // readField() falls back on attrname, so fieldname is needed only when attributeNames() changed
  // the name.
  if (attrName != f.name) {
    out += QLatin1String(" fieldname=\"");
    appendEscaped(out, f.name);
    out += QLatin1Char('"');
  }
  // Each case fills in what its type needs, and those left empty are not written.
  QString type, subtype, decimals, width;
  switch (f.type) {
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::FixedChar:
      // The rows matter only for this width: without a size, a longest value of 300 characters
      // gives WIDTH 300, and shorter ones give 255.
      type = QStringLiteral("string");
      if (f.type == FieldType::FixedChar) subtype = QStringLiteral("FixedChar");
      // A field without a size (unlimited text) gets room for the longest value.
      width = QString::number(f.size > 0 ? f.size : std::max(255, longestText(rows, index)));
      break;
    case FieldType::Memo:
      type = QStringLiteral("bin.hex");
      subtype = QStringLiteral("Text");
      break;
    case FieldType::Blob:
      type = QStringLiteral("bin.hex");
      subtype = QStringLiteral("Binary");
      break;
    case FieldType::Smallint: type = QStringLiteral("i2"); break;
    case FieldType::Integer: type = QStringLiteral("i4"); break;
    case FieldType::LargeInt: type = QStringLiteral("i8"); break;
    case FieldType::Float: type = QStringLiteral("r8"); break;
    case FieldType::Numeric:
      // Precision 15 with scale 2 gives DECIMALS 2 and WIDTH 15. A precision of 0 counts as
      // unconstrained, and the scale is then ignored.
      type = QStringLiteral("fixed");
      // An unconstrained numeric gets the widest BCD.
      decimals = QString::number(f.precision > 0 ? f.scale : 8);
      width = QString::number(f.precision > 0 ? f.precision : 32);
      break;
    case FieldType::Boolean: type = QStringLiteral("boolean"); break;
    case FieldType::Date: type = QStringLiteral("date"); break;
    case FieldType::Time: type = QStringLiteral("time"); break;
    case FieldType::DateTime: type = QStringLiteral("dateTime"); break;
  }
  out += QLatin1String(" fieldtype=\"") + type + QLatin1Char('"');
  if (f.required) out += QLatin1String(" required=\"true\"");
  if (!subtype.isEmpty()) out += QLatin1String(" SUBTYPE=\"") + subtype + QLatin1Char('"');
  if (!decimals.isEmpty()) out += QLatin1String(" DECIMALS=\"") + decimals + QLatin1Char('"');
  if (!width.isEmpty()) out += QLatin1String(" WIDTH=\"") + width + QLatin1Char('"');
  out += QLatin1String("/>");
}

}  // namespace

// ================================================================ public

CdsPacket parseCdsPacket(const QByteArray& xml) { return parsePacket(xml, QString()); }

CdsPacket readCdsPacket(const QString& path) {
  // Refuses a folder as well as a missing path, with the same message as a failed open.
  if (!QFileInfo(path).isFile()) throw DataSetError(openError(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw DataSetError(openError(path));
  const QByteArray bytes = f.readAll();
  // readAll() returns whatever it got even when a read fails, so without this check a partly read
  // file would be reported as malformed.
  if (f.error() != QFileDevice::NoError) throw DataSetError(openError(path));
  return parsePacket(bytes, path);
}

// The packet as the older program wrote it: one line of Windows-1252 text ending in
// CR LF, every row an inserted record of the change log.
QByteArray formatCdsPacket(const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows) {
  // Worked out once and used for both the FIELD and the ROW elements, which must agree for a
  // reader to match them.
  const QStringList names = attributeNames(fields);
  QString out;
  out += QLatin1String("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  for (qsizetype i = 0; i < fields.size(); ++i) appendField(out, fields[i], names[i], rows, i);
  out += QLatin1String("</FIELDS>");
  if (rows.isEmpty()) {
    out += QLatin1String("<PARAMS/>");
  } else {
    out += QLatin1String("<PARAMS CHANGE_LOG=\"");
    for (qsizetype r = 0; r < rows.size(); ++r) {
      if (r) out += QLatin1Char(' ');
      // Record number from 1, parent 0 for none, then the state: two rows give "1 0 4 2 0 4".
      out += QString::number(r + 1) + QLatin1String(" 0 ") + QString::number(kRowInserted);
    }
    out += QLatin1String("\"/>");
  }
  out += QLatin1String("</METADATA><ROWDATA>");
  for (const auto& row : rows) {
    out += QLatin1String("<ROW RowState=\"") + QString::number(kRowInserted) + QLatin1Char('"');
    for (qsizetype i = 0; i < fields.size(); ++i) {
      // A row shorter than the field list counts as null in the columns it lacks.
      const QString v = formatValue(fields[i], i < row.size() ? row[i] : QVariant());
      if (v.isNull()) continue;
      // The name needs no escaping, since attributeNames() lets through only letters, digits, '_',
      // '-' and '.'.
      out += QLatin1Char(' ') + names[i] + QLatin1String("=\"");
      appendEscaped(out, v);
      out += QLatin1Char('"');
    }
    out += QLatin1String("/>");
  }
  out += QLatin1String("</ROWDATA></DATAPACKET>\r\n");
  // The declaration names no encoding, so parsePacket() recognises accented text by its not being
  // valid UTF-8 and converts it back from Windows-1252.
  return txt::ToCp1252(out);
}

void writeCdsPacket(const QString& path, const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows) {
  const QByteArray bytes = formatCdsPacket(fields, rows);
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
  // leaves the previous packet as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw DataSetError(writeError(path));
  // A short write and a failed commit() are treated alike; commit() also reports errors met while
  // the last data is flushed.
  if (f.write(bytes) != bytes.size() || !f.commit()) {
    f.cancelWriting();
    throw DataSetError(writeError(path));
  }
}

}  // namespace db
