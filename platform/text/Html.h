#pragma once
// Text written into an HTML or XML page that the program builds by hand.
#include <QString>

namespace txt {

// The text with "&", "<", ">", '"' and "'" as entities, every Latin-1
// character from U+00A0 to U+00FF (the accented letters, "º", "ª" ...) as its
// named HTML entity ("&ccedil;", "&ordm;") and every other character beyond
// ASCII as a numeric reference ("&#8364;"), so the result is plain ASCII and
// reads the same whatever code page the file is written in.
QString CodificarEntidadesHTML(const QString& texto);

}  // namespace txt
