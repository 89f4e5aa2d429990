#pragma once
// The values of one profile file composed in memory and written in one go.
//
// The writers keep each value waiting instead of rewriting the file; the
// readers give the waiting value of a key, and the file's for every other key,
// by the rules of IniFile (names without regard to letter case, the first
// spelling written stays, a value reads back trimmed and unquoted). UpdateFile
// writes every waiting value with one write of the file and keeps every other
// line, so a routine that stores some hundred keys costs one write instead of
// one per key, and the file is either written whole or not at all.
//
// Not shared between threads: each user composes its own.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ini/IniFile.h"

namespace ini {

class IniComposto {
 public:
  explicit IniComposto(const QString& fileName);

  const QString& FileName() const { return file_.FileName(); }

  // The value waits for UpdateFile. A section or key the file cannot hold
  // raises IniError here, before anything waits.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);      // "1" / "0"
  void WriteFloat(const QString& section, const QString& key, double value);  // as IniFile::WriteFloat

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  double ReadFloat(const QString& section, const QString& key, double def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The file's keys of the section, then the waiting keys it does not hold yet.
  QStringList ReadSection(const QString& section) const;

  // True while values wait.
  bool Pendente() const { return !valores_.isEmpty(); }
  int QuantidadePendente() const { return static_cast<int>(valores_.size()); }

  // Writes the waiting values with one write of the file (IniFile::WriteValues)
  // and forgets them. With keepExisting the keys the file already holds keep
  // their values. Nothing waits: nothing is written (a missing file stays
  // missing). Raises IniError when the file cannot be written; the values
  // then still wait and the file is as it was.
  void UpdateFile(bool keepExisting = false);
  // Forgets the waiting values.
  void Descartar();

 private:
  static QString chave(const QString& section, const QString& key);
  const IniValue* pendente(const QString& section, const QString& key) const;

  IniFile file_;
  QList<IniValue> valores_;
  QHash<QString, qsizetype> indice_;  // chave() -> position in valores_
};

}  // namespace ini
