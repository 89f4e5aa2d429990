#pragma once
// Windows-1252, the "system code page" of the older program's text files and printers.
#include <QByteArray>
#include <QString>

namespace txt {

// Characters outside Windows-1252 become '?'.
QByteArray ToCp1252(const QString& text);
// Every byte maps to a character (the five unassigned bytes map to U+0081 ... U+009D as Windows does).
QString FromCp1252(const QByteArray& bytes);
// Windows-1252 bytes with the accented letters (0xC0 to 0xFF) as plain
// letters, then every byte outside printable ASCII as a blank, line breaks
// (CR, LF) and backspace kept.
QByteArray RetirarAcentos(QByteArray bytes);
// The same for a text (characters outside Windows-1252 first become '?').
QString TirarAcentos(const QString& texto);
// True when the bytes are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

}  // namespace txt
