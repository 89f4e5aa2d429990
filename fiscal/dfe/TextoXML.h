#pragma once
// The one filter every text field passes on its way into a fiscal XML, and
// the decoding of the reader.
#include <QString>

namespace dfe {

// The content to put between the tags, in this order: accents removed over
// Windows-1252 (retirarAcentos; every other character outside printable ASCII,
// line breaks and backspace then becomes a blank), characters outside
// Windows-1252 as "?", the five XML special characters escaped, runs of blanks
// collapsed (retirarEspacos), line breaks (CR LF, CR, LF) replaced by
// quebraLinha (when substituirQuebras), leading and trailing blanks and control
// characters removed.
QString PrepararTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos, bool substituirQuebras,
                         const QString& quebraLinha);

// The five characters XML reserves as entities, nothing else changed: a text
// put into an attribute value (or element text) exactly as it is.
QString EscaparXML(const QString& texto);

// The text of an element or attribute as written: a CDATA section loses its
// markers and nothing else; otherwise the five predefined entities and the
// numeric character references (decimal or hexadecimal, each a code point)
// are decoded in one pass, so "&amp;lt;" gives "&lt;". A reference that is
// not well formed stays as written. The result is trimmed.
QString DecodificarTextoXML(const QString& texto);

// The number in decimal, filled on the left with "0" to the width; of a longer
// text the rightmost width characters remain.
QString PreencherComZeros(qint64 numero, int largura);

// The text without leading and trailing blanks and control characters.
QString TrimControle(const QString& texto);

}  // namespace dfe
