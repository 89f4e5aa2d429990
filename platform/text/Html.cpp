/*
 * Turns text into plain ASCII markup by walking it one code point at a time. The five markup
 * characters are settled first, then the rest of ASCII passes unchanged, the upper Latin-1 range
 * goes through the name table, and whatever remains becomes a decimal reference.
 */
#include "platform/text/Html.h"

#include <array>

namespace txt {
namespace {

// The named entities of U+00A0 ... U+00FF, in code-point order.
constexpr std::array<const char*, 96> kLatin1 = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

}  // namespace

QString CodificarEntidadesHTML(const QString& texto) {
  QString out;
  out.reserve(texto.size());
  // UCS-4 joins surrogate pairs, so U+1F600 gives the single reference 128512 instead of two
  // halves that name no character.
  for (const char32_t cp : texto.toUcs4()) {
    switch (cp) {
      // Each continue goes on to the next code point; without it the ASCII branch below would add
      // the raw character after its entity.
      case U'&': out += QLatin1String("&amp;"); continue;
      case U'<': out += QLatin1String("&lt;"); continue;
      case U'>': out += QLatin1String("&gt;"); continue;
      case U'"': out += QLatin1String("&quot;"); continue;
      case U'\'': out += QLatin1String("&#39;"); continue;
      default: break;
    }
    if (cp < 0x80) {
      out += QChar(static_cast<char16_t>(cp));
    } else if (cp >= 0xA0 && cp <= 0xFF) {
      // The table starts at U+00A0: "ç" is 0xE7, and 0xE7 - 0xA0 = 71 is the entry "ccedil".
      out += QLatin1Char('&') + QLatin1String(kLatin1[cp - 0xA0]) + QLatin1Char(';');
    } else {
      // U+0080 to U+009F also land here, as the table has no names for them.
      out += QStringLiteral("&#%1;").arg(static_cast<quint32>(cp));
    }
  }
  return out;
}

}  // namespace txt
