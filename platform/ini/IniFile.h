#pragma once
// Windows profile files (config.ini, configuracao.ini, impressoras.ini ...).
//
// Behaves like Delphi's TIniFile over GetPrivateProfileString and friends:
// - "[SECAO]" lines open a section, "CHAVE=valor" lines hold the values;
//   section and key names match without regard to letter case and the first
//   spelling written stays in the file;
// - a value is the text after the first '=', blanks around it trimmed and a
//   pair of surrounding quotes (" or ') removed;
// - lines starting with ';' or '#' are comments; comments, lines without '=',
//   "=x" lines and lines before the first section are kept as they are;
// - readers never raise: a missing file, section or key, or a value that does
//   not convert, gives the default;
// - every write goes to disk at once (the whole file is read, changed and
//   written back through a temporary file in the same folder and a rename);
// - files are read as UTF-8 when the bytes are strictly valid UTF-8 and as
//   Windows-1252 otherwise; a write keeps the file's encoding and the bytes of
//   every line it does not change (line ends become CRLF). A new file is
//   Windows-1252; a Windows-1252 file given a character it cannot hold is
//   rewritten whole in UTF-8, every other line's text unchanged.
//
// Each call opens the file itself; a process-wide lock keeps two threads from
// losing each other's writes.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace ini {

// A write that did not reach the file. message() is Portuguese and names the file.
class IniError : public std::runtime_error {
 public:
  explicit IniError(const QString& message, const QString& fileName = QString(), const QString& detail = QString())
      : std::runtime_error(message.toStdString()), message_(message), fileName_(fileName), detail_(detail) {}
  const QString& message() const { return message_; }
  const QString& fileName() const { return fileName_; }
  // The system's reason, when there is one.
  const QString& detail() const { return detail_; }

 private:
  QString message_;
  QString fileName_;
  QString detail_;
};

// One value for WriteValues: section, key and the text WriteString would take.
struct IniValue {
  QString section;
  QString key;
  QString value;
};

// The text a reader gets back for a value written as `written`: line breaks
// become blanks, the blanks around it and one pair of surrounding quotes go.
QString ValueAsRead(const QString& written);
// A value as ReadInteger reads it: decimal with optional sign, or hex as
// "$1F" / "0x1F"; nullopt for anything else.
std::optional<int> ParseInteger(const QString& value);
// Raises IniError when the section or key cannot be written to a profile file
// (empty, a line break, "]" in a section, "=" in a key ...); the message names fileName.
void CheckNames(const QString& fileName, const QString& section, const QString& key);
// How a line of a profile text is read (the in-memory ini reads the same way):
// the section of a "[name]" line; the key of a "key=value" line (nullopt for
// comments, lines without '=' or with an empty key); the value of a key line.
std::optional<QString> SectionOfLine(const QString& line);
std::optional<QString> KeyOfLine(const QString& line);
QString ValueOfLine(const QString& line);

class IniFile {
 public:
  explicit IniFile(const QString& fileName);

  const QString& FileName() const { return fileName_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // Whole value as a 32-bit integer: decimal with optional sign, or hex as
  // "$1F" / "0x1F"; anything else ("12abc", "") gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // True when the value is a non-zero integer (see ReadInteger); def when it is not an integer.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Decimal comma or decimal point, whatever the process locale.
  double ReadFloat(const QString& section, const QString& key, double def) const;
  // "dd/mm/yyyy[ hh:nn[:ss]]" or "yyyy-mm-dd[ hh:nn[:ss]]".
  QDateTime ReadDateTime(const QString& section, const QString& key, const QDateTime& def) const;

  // Writers raise IniError when the file cannot be written (or an existing
  // file cannot be read, which would otherwise wipe its other keys).
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
  void WriteFloat(const QString& section, const QString& key, double value);  // decimal comma, round trip
  void WriteDateTime(const QString& section, const QString& key, const QDateTime& value);  // "dd/mm/yyyy hh:nn:ss"

  // Writes every value in one write of the file, as the writers above would
  // one after the other (a later value of the same key wins). With
  // keepExisting, the keys the file already holds keep their values and only
  // the others are added. Names are checked first: a bad one raises before
  // anything is written; a failed write leaves the file as it was.
  void WriteValues(const QList<IniValue>& values, bool keepExisting = false);

  // As Delphi: a section counts as existing when it holds at least one key.
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Key names of the section, in file order and spelling.
  QStringList ReadSection(const QString& section) const;
  // Section names, in file order and spelling (each name once).
  QStringList ReadSections() const;
  // Removes the section (every section of that name) with its lines.
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);
  // Writes are immediate; kept for the callers that flush after writing.
  void UpdateFile() {}

 private:
  QString fileName_;
};

}  // namespace ini
