#pragma once
// Windows-1252, the "system code page" of the older program's text files and printers.
#include <QByteArray>
#include <QString>

namespace txt {

// Characters outside Windows-1252 become '?'.
QByteArray ToCp1252(const QString& text);
// Every byte maps to a character (the five unassigned bytes map to U+0081 ... U+009D as Windows does).
QString FromCp1252(const QByteArray& bytes);
// True when the bytes are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

}  // namespace txt
