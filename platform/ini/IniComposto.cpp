/*
 * Lays a list of waiting values over a profile file: valores_ keeps them in first-write order and
 * indice_ maps a normalised section and key to a position in that list. Both change together, so a
 * stored position stays valid. The typed writers turn their value into text and go through
 * WriteString; lookups of one key ask pendente() first and turn to file_ only when nothing waits.
 */
#include "platform/ini/IniComposto.h"

#include "platform/text/Format.h"

namespace ini {

IniComposto::IniComposto(const QString& fileName) : file_(fileName) {}

// CheckNames refuses line breaks inside names, so the separator keeps pairs apart: "a" + "bc"
// gives "A\nBC", "ab" + "c" gives "AB\nC".
QString IniComposto::chave(const QString& section, const QString& key) {
  return section.trimmed().toUpper() + QLatin1Char('\n') + key.trimmed().toUpper();
}

// The pointer leads into valores_, so use it before the next write or Descartar().
const IniValue* IniComposto::pendente(const QString& section, const QString& key) const {
  const auto it = indice_.constFind(chave(section, key));
  return it == indice_.constEnd() ? nullptr : &valores_[*it];
}

void IniComposto::WriteString(const QString& section, const QString& key, const QString& value) {
  CheckNames(file_.FileName(), section, key);
  const QString k = chave(section, key);
  const auto it = indice_.constFind(k);
  if (it != indice_.constEnd()) {
    valores_[*it].value = value;  // the first spelling stays
    return;
  }
  // The size before the append is the new element's position: with two values waiting, the third
  // gets 2.
  indice_.insert(k, valores_.size());
  valores_.append(IniValue{section.trimmed(), key.trimmed(), value});
}

void IniComposto::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniComposto::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniComposto::WriteFloat(const QString& section, const QString& key, double value) {
  WriteString(section, key, txt::FloatToStr(value));
}

QString IniComposto::ReadString(const QString& section, const QString& key, const QString& def) const {
  if (const IniValue* v = pendente(section, key)) return ValueAsRead(v->value);
  return file_.ReadString(section, key, def);
}

int IniComposto::ReadInteger(const QString& section, const QString& key, int def) const {
  // A waiting value hides the file's even when it does not convert: "abc" waiting over a stored 5
  // yields def.
  if (const IniValue* v = pendente(section, key)) return ParseInteger(ValueAsRead(v->value)).value_or(def);
  return file_.ReadInteger(section, key, def);
}

bool IniComposto::ReadBool(const QString& section, const QString& key, bool def) const {
  if (const IniValue* v = pendente(section, key)) {
    const auto n = ParseInteger(ValueAsRead(v->value));
    return n ? *n != 0 : def;
  }
  return file_.ReadBool(section, key, def);
}

double IniComposto::ReadFloat(const QString& section, const QString& key, double def) const {
  if (const IniValue* v = pendente(section, key)) return txt::StrToFloatDef(ValueAsRead(v->value), def);
  return file_.ReadFloat(section, key, def);
}

bool IniComposto::ValueExists(const QString& section, const QString& key) const {
  return pendente(section, key) != nullptr || file_.ValueExists(section, key);
}

QStringList IniComposto::ReadSection(const QString& section) const {
  QStringList keys = file_.ReadSection(section);
  const QString sec = section.trimmed();
  // The file's spelling wins: "Porta" there and "PORTA" waiting list only "Porta".
  for (const IniValue& v : valores_)
    if (v.section.compare(sec, Qt::CaseInsensitive) == 0 && !keys.contains(v.key, Qt::CaseInsensitive)) keys.append(v.key);
  return keys;
}

void IniComposto::UpdateFile(bool keepExisting) {
  if (valores_.isEmpty()) return;
  // An IniError leaves here before Descartar() runs, which keeps the values for another attempt.
  file_.WriteValues(valores_, keepExisting);
  Descartar();
}

void IniComposto::Descartar() {
  valores_.clear();
  indice_.clear();
}

}  // namespace ini
