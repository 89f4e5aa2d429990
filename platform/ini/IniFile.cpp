#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>
#include <mutex>
#include <optional>

#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace ini {
namespace {

// One lock for every profile file of the process: a write is read, change,
// write back, and two of them on the same file must not interleave.
std::mutex& fileLock() {
  static std::mutex m;
  return m;
}

// ---- encodings ------------------------------------------------------------
//
// A file is UTF-8 when its bytes are strictly valid UTF-8 (a sequence cut off
// at the end of the file is not), Windows-1252 otherwise. A write keeps the
// bytes of every line it does not change and encodes the lines it changes in
// the file's encoding; see save() for the one case where the file becomes UTF-8.

enum class Codificacao {
  Ascii,   // no byte above 0x7F: both encodings read it alike
  Utf8,
  Cp1252,
};

const QByteArray kBom("\xEF\xBB\xBF");

bool temBytesAltos(const QByteArray& b) {
  for (const char c : b)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

bool cabeEmCp1252(const QString& text) { return txt::FromCp1252(txt::ToCp1252(text)) == text; }

// One line of a UTF-8 file. A U+FEFF at the start of a line is a character of
// that line (only the file's first bytes can be a byte order mark).
QString deUtf8(const QByteArray& linha) {
  QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return d.decode(linha);
}

// ---- file model -----------------------------------------------------------

struct Lines {
  QStringList lines;       // the text of each line, without its line end
  QList<QByteArray> raw;   // the bytes each line had in the file; null for a line this write changed
  Codificacao encoding = Codificacao::Ascii;
  bool bom = false;
  bool exists = false;
  bool readable = true;

  void set(qsizetype i, const QString& text) {
    lines[i] = text;
    raw[i] = QByteArray();
  }
  void insert(qsizetype i, const QString& text) {
    lines.insert(i, text);
    raw.insert(i, QByteArray());
  }
  void append(const QString& text) { insert(lines.size(), text); }
  void remove(qsizetype i, qsizetype n = 1) {
    lines.remove(i, n);
    raw.remove(i, n);
  }
};

Lines load(const QString& path) {
  Lines doc;
  QFileInfo info(path);
  doc.exists = info.exists();
  if (!doc.exists) return doc;
  QFile f(path);
  if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
    doc.readable = false;
    return doc;
  }
  QByteArray bytes = f.readAll();
  if (bytes.startsWith(kBom) && txt::IsValidUtf8(bytes)) {
    doc.bom = true;
    bytes.remove(0, kBom.size());
  }
  if (doc.bom || (temBytesAltos(bytes) && txt::IsValidUtf8(bytes)))
    doc.encoding = Codificacao::Utf8;
  else if (temBytesAltos(bytes))
    doc.encoding = Codificacao::Cp1252;
  QList<QByteArray> pieces = bytes.split('\n');
  if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
  for (QByteArray& l : pieces) {
    if (l.endsWith('\r')) l.chop(1);
    // A line of the file is never null, also when empty: null marks changed lines.
    if (l.isNull()) l = QByteArray("");
    doc.lines.append(doc.encoding == Codificacao::Cp1252 ? txt::FromCp1252(l) : deUtf8(l));
    doc.raw.append(l);
  }
  return doc;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// Section name of a "[name]" line, nullopt for any other line.
std::optional<QString> sectionOf(const QString& line) {
  const QString t = trimBlanks(line);
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0) return std::nullopt;
  return trimBlanks(t.mid(1, close - 1));
}

bool isComment(const QString& t) { return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')); }

// Key name of a "key=value" line, nullopt for comments, lines without '=' and
// lines with an empty key.
std::optional<QString> keyOf(const QString& line) {
  const QString t = trimBlanks(line);
  if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0) return std::nullopt;
  QString key = trimBlanks(t.left(eq));
  if (key.isEmpty()) return std::nullopt;
  return key;
}

QString valueOf(const QString& line) {
  QString v = trimBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
  if (v.size() >= 2) {
    const QChar q = v.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q) v = v.mid(1, v.size() - 2);
  }
  return v;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the header line of the first section called name at or after from, or -1.
qsizetype findSection(const QStringList& lines, const QString& name, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i) {
    const auto s = sectionOf(lines[i]);
    if (s && sameName(*s, name)) return i;
  }
  return -1;
}

// One past the last line of the section whose header is at index header.
qsizetype sectionEnd(const QStringList& lines, qsizetype header) {
  qsizetype i = header + 1;
  while (i < lines.size() && !sectionOf(lines[i])) ++i;
  return i;
}

qsizetype findKey(const QStringList& lines, qsizetype begin, qsizetype end, const QString& key) {
  for (qsizetype i = begin; i < end; ++i) {
    const auto k = keyOf(lines[i]);
    if (k && sameName(*k, key)) return i;
  }
  return -1;
}

// The value line of section/key (first section of that name, first key in it), or -1.
qsizetype findValue(const QStringList& lines, const QString& section, const QString& key) {
  const qsizetype h = findSection(lines, section);
  if (h < 0) return -1;
  return findKey(lines, h + 1, sectionEnd(lines, h), key);
}

QString writeError(const QString& path) {
  return QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\".").arg(QFileInfo(path).absoluteFilePath());
}

Lines loadForWrite(const QString& path) {
  Lines doc = load(path);
  if (!doc.readable) {
    throw IniError(writeError(path), path, QStringLiteral("o arquivo existe mas não pode ser lido"));
  }
  return doc;
}

QByteArray encodeLines(const Lines& doc, bool utf8) {
  QByteArray out;
  if (utf8 && doc.bom) out += kBom;
  // The bytes read can stand when the file's encoding is the one written.
  const bool keepRaw = doc.encoding == Codificacao::Ascii || (doc.encoding == Codificacao::Utf8) == utf8;
  for (qsizetype i = 0; i < doc.lines.size(); ++i) {
    if (keepRaw && !doc.raw[i].isNull())
      out += doc.raw[i];
    else
      out += utf8 ? doc.lines[i].toUtf8() : txt::ToCp1252(doc.lines[i]);
    out += "\r\n";
  }
  return out;
}

// A UTF-8 file stays UTF-8; any other file is written in Windows-1252, unless
// a changed line holds a character Windows-1252 lacks or the bytes would read
// back as UTF-8 (text such as "Ã©" written in Windows-1252 is valid UTF-8): then
// the whole file is written in UTF-8, every line's text unchanged, so nothing
// becomes '?' and the next read decodes every line as written.
QByteArray encodeFile(const Lines& doc) {
  if (doc.encoding != Codificacao::Utf8) {
    bool cabe = true;
    for (qsizetype i = 0; i < doc.lines.size() && cabe; ++i)
      if (doc.raw[i].isNull()) cabe = cabeEmCp1252(doc.lines[i]);
    if (cabe) {
      QByteArray bytes = encodeLines(doc, false);
      if (!temBytesAltos(bytes) || !txt::IsValidUtf8(bytes)) return bytes;
    }
  }
  return encodeLines(doc, true);
}

void save(const QString& path, const Lines& doc) {
  const QByteArray bytes = encodeFile(doc);
  QSaveFile f(path);
  // A folder the program may not create files in still lets it rewrite an
  // existing file in place.
  f.setDirectWriteFallback(true);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    const QString reason = f.errorString();
    f.cancelWriting();
    throw IniError(writeError(path), path, reason);
  }
}

void checkNames(const QString& path, const QString& section, const QString& key) {
  auto bad = [](const QString& s) {
    return s.isEmpty() || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
  };
  if (bad(section) || section.contains(QLatin1Char(']')) || bad(key) || key.contains(QLatin1Char('=')) ||
      key.startsWith(QLatin1Char('[')) || isComment(key)) {
    throw IniError(
        QStringLiteral("Seção \"%1\" ou chave \"%2\" inválida para o arquivo de configuração \"%3\".")
            .arg(section, key, QFileInfo(path).absoluteFilePath()),
        path);
  }
}

// Optional sign, then decimal digits or hex after "$" / "0x" / "x" (as Delphi's Val).
std::optional<int> parseInteger(const QString& text) {
  QString t = text.trimmed();
  bool neg = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    neg = t.front() == QLatin1Char('-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(QLatin1Char('$'))) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  } else if (t.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 1);
  }
  if (t.isEmpty() || t.size() > 20) return std::nullopt;
  quint64 v = 0;
  for (const QChar c : t) {
    int d;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d = c.unicode() - '0';
    else if (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) d = c.toLower().unicode() - 'a' + 10;
    else return std::nullopt;
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  qint64 r;
  if (base == 16) {
    r = static_cast<qint32>(static_cast<quint32>(v));  // "$FFFFFFFF" is -1, as in Delphi
  } else {
    r = static_cast<qint64>(v);
    if (r > (neg ? 2147483648LL : 2147483647LL)) return std::nullopt;
  }
  if (neg) r = -r;
  return static_cast<int>(r);
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  std::lock_guard lock(fileLock());
  const Lines doc = load(fileName_);
  const qsizetype i = findValue(doc.lines, section.trimmed(), key.trimmed());
  return i < 0 ? def : valueOf(doc.lines[i]);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  return parseInteger(ReadString(section, key, QString())).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const auto v = parseInteger(ReadString(section, key, QString()));
  return v ? *v != 0 : def;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  return txt::StrToFloatDef(ReadString(section, key, QString()), def);
}

QDateTime IniFile::ReadDateTime(const QString& section, const QString& key, const QDateTime& def) const {
  QDateTime out;
  return txt::TryStrToDateTime(ReadString(section, key, QString()), out) ? out : def;
}

namespace {

// A line break would end the value and start a line of its own.
QString semQuebras(const QString& value) {
  QString v = value;
  v.replace(QLatin1String("\r\n"), QLatin1String(" "));
  v.replace(QLatin1Char('\r'), QLatin1Char(' '));
  v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return v;
}

// Puts section/key = value into the lines (names already checked and trimmed).
void applyValue(Lines& doc, const QString& sec, const QString& k, const QString& v, bool keepExisting) {
  const QStringList& lines = doc.lines;
  const qsizetype h = findSection(lines, sec);
  if (h >= 0) {
    const qsizetype end = sectionEnd(lines, h);
    const qsizetype at = findKey(lines, h + 1, end, k);
    if (at >= 0) {
      if (!keepExisting) doc.set(at, *keyOf(lines[at]) + QLatin1Char('=') + v);
    } else {
      // After the last non-blank line of the section: the blank lines that
      // part it from the next section stay where they are.
      qsizetype pos = end;
      while (pos > h + 1 && trimBlanks(lines[pos - 1]).isEmpty()) --pos;
      doc.insert(pos, k + QLatin1Char('=') + v);
    }
  } else {
    if (!lines.isEmpty() && !trimBlanks(lines.last()).isEmpty()) doc.append(QString());
    doc.append(QLatin1Char('[') + sec + QLatin1Char(']'));
    doc.append(k + QLatin1Char('=') + v);
  }
}

}  // namespace

QString ValueAsRead(const QString& written) { return valueOf(QLatin1Char('=') + semQuebras(written)); }

std::optional<int> ParseInteger(const QString& value) { return parseInteger(value); }
std::optional<QString> SectionOfLine(const QString& line) { return sectionOf(line); }
std::optional<QString> KeyOfLine(const QString& line) { return keyOf(line); }
QString ValueOfLine(const QString& line) { return valueOf(line); }

void CheckNames(const QString& fileName, const QString& section, const QString& key) {
  checkNames(fileName, section.trimmed(), key.trimmed());
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteValues({IniValue{section, key, value}});
}

void IniFile::WriteValues(const QList<IniValue>& values, bool keepExisting) {
  if (values.isEmpty()) return;
  QList<IniValue> limpos;
  limpos.reserve(values.size());
  for (const IniValue& v : values) {
    IniValue l{v.section.trimmed(), v.key.trimmed(), semQuebras(v.value)};
    checkNames(fileName_, l.section, l.key);
    limpos.append(std::move(l));
  }
  std::lock_guard lock(fileLock());
  Lines doc = loadForWrite(fileName_);
  for (const IniValue& v : limpos) applyValue(doc, v.section, v.key, v.value, keepExisting);
  save(fileName_, doc);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value) {
  WriteString(section, key, txt::FloatToStr(value));
}

void IniFile::WriteDateTime(const QString& section, const QString& key, const QDateTime& value) {
  WriteString(section, key, txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), value));
}

bool IniFile::SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  std::lock_guard lock(fileLock());
  const Lines doc = load(fileName_);
  return findValue(doc.lines, section.trimmed(), key.trimmed()) >= 0;
}

QStringList IniFile::ReadSection(const QString& section) const {
  std::lock_guard lock(fileLock());
  const Lines doc = load(fileName_);
  QStringList keys;
  const qsizetype h = findSection(doc.lines, section.trimmed());
  if (h < 0) return keys;
  const qsizetype end = sectionEnd(doc.lines, h);
  for (qsizetype i = h + 1; i < end; ++i) {
    const auto k = keyOf(doc.lines[i]);
    if (k && !keys.contains(*k, Qt::CaseInsensitive)) keys.append(*k);
  }
  return keys;
}

QStringList IniFile::ReadSections() const {
  std::lock_guard lock(fileLock());
  const Lines doc = load(fileName_);
  QStringList names;
  for (const QString& l : doc.lines) {
    const auto s = sectionOf(l);
    if (s && !names.contains(*s, Qt::CaseInsensitive)) names.append(*s);
  }
  return names;
}

void IniFile::EraseSection(const QString& section) {
  const QString sec = section.trimmed();
  std::lock_guard lock(fileLock());
  if (!QFileInfo::exists(fileName_)) return;
  Lines doc = loadForWrite(fileName_);
  bool changed = false;
  for (qsizetype h = findSection(doc.lines, sec); h >= 0; h = findSection(doc.lines, sec, h)) {
    doc.remove(h, sectionEnd(doc.lines, h) - h);
    changed = true;
  }
  if (changed) save(fileName_, doc);
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  const QString sec = section.trimmed();
  const QString k = key.trimmed();
  std::lock_guard lock(fileLock());
  if (!QFileInfo::exists(fileName_)) return;
  Lines doc = loadForWrite(fileName_);
  bool changed = false;
  for (qsizetype h = findSection(doc.lines, sec); h >= 0; h = findSection(doc.lines, sec, h + 1)) {
    qsizetype end = sectionEnd(doc.lines, h);
    for (qsizetype at = findKey(doc.lines, h + 1, end, k); at >= 0; at = findKey(doc.lines, at, end, k)) {
      doc.remove(at);
      --end;
      changed = true;
    }
  }
  if (changed) save(fileName_, doc);
}

}  // namespace ini
