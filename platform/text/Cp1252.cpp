#include "platform/text/Cp1252.h"

#include <array>

namespace txt {
namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes Windows leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control with the same value,
// as MultiByteToWideChar does; every other byte equals its code point.
constexpr std::array<char16_t, 32> kHigh = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char toByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

QByteArray ToCp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      ++i;  // a character outside the BMP: never in Windows-1252, one '?' for the pair
      out.append('?');
    } else if (QChar::isSurrogate(c)) {
      out.append('?');  // a lone surrogate
    } else {
      out.append(toByte(c));
    }
  }
  return out;
}

QString FromCp1252(const QByteArray& bytes) {
  QString out;
  out.resize(bytes.size());
  QChar* dst = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes.at(i));
    dst[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(static_cast<char16_t>(b));
  }
  return out;
}

bool IsValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    } else {
      return false;  // a continuation byte without a lead, or 0xF8..0xFF
    }
    if (i + len > n) return false;  // truncated sequence
    for (int k = 1; k < len; ++k) {
      const unsigned char c = p[i + k];
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min) return false;                      // overlong form
    if (cp > 0x10FFFF) return false;                 // beyond Unicode
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // UTF-16 surrogates are not characters
    i += len;
  }
  return true;
}

// The plain letter of each Windows-1252 byte from 0xC0 (À) to 0xFF (ÿ).
constexpr char kSemAcento[] =
    "AAAAAAACEEEEIIII"   // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "DNOOOOOx0UUUUYbB"   // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii"   // à á â ã ä å æ ç è é ê ë ì í î ï
    "onooooo/0uuuuyby";  // ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
static_assert(sizeof(kSemAcento) == 65);

QByteArray RetirarAcentos(QByteArray bytes) {
  for (char& b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    if (u >= 0xC0) b = kSemAcento[u - 0xC0];
    const auto c = static_cast<unsigned char>(b);
    if (c != 8 && c != '\n' && c != '\r' && (c < 32 || c > 126)) b = ' ';
  }
  return bytes;
}

QString TirarAcentos(const QString& texto) { return FromCp1252(RetirarAcentos(ToCp1252(texto))); }

}  // namespace txt
