/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, with the UTF-8
 * check and the accent removal that sit beside it. A round trip over the 256 byte values shows
 * that no byte is lost, and a table then fixes which character a byte stands for, since a wrong
 * but reversible mapping would pass the first test. Characters that have no byte are tested only
 * towards bytes, because the '?' they become can't be turned back.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  QByteArray all;
  // The counter is an int because an unsigned char would wrap at 255 and the loop would never end.
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QString text = txt::FromCp1252(all);
  // One character per byte, including the bytes that Windows-1252 leaves unassigned.
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(txt::ToCp1252(text), all);
}

struct Mapping {
  unsigned char byte;
  char16_t unicode;
};

// Bytes 0x80 to 0x9F are where 1252 departs from Latin-1. Unassigned ones such as 0x81 map to the
// control character of the same number; from 0xA0 on, byte and code point are equal.
TEST(Cp1252, ByteToCharacterTable) {
  const Mapping table[] = {
      {0x00, 0x0000}, {0x41, u'A'},    {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
      {0x83, 0x0192}, {0x85, 0x2026},  {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
      {0x8F, 0x008F}, {0x90, 0x0090},  {0x91, 0x2018}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122},
      {0x9C, 0x0153}, {0x9D, 0x009D},  {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xAA, 0x00AA},
      {0xC7, 0x00C7}, {0xE3, 0x00E3},  {0xFF, 0x00FF},
  };
  for (const Mapping& m : table) {
    // The cast makes the stream print a number and not a character.
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(m.byte));
    const QByteArray byte(1, static_cast<char>(m.byte));
    const QString ch(QChar(m.unicode));
    EXPECT_EQ(txt::FromCp1252(byte), ch);
    EXPECT_EQ(txt::ToCp1252(ch), byte);
  }
}

TEST(Cp1252, PortugueseTextAndEuroBothWays) {
  const QString text = QStringLiteral("Atenção, não, é, ç, ã, õ, Ú €");
  const QByteArray bytes("Aten\xE7\xE3o, n\xE3o, \xE9, \xE7, \xE3, \xF5, \xDA \x80");
  EXPECT_EQ(txt::ToCp1252(text), bytes);
  EXPECT_EQ(txt::FromCp1252(bytes), text);
}

// U+0080 becomes '?' because byte 0x80 already belongs to the euro sign, while U+0081 keeps its
// own byte.
TEST(Cp1252, CharactersOutsideBecomeOneQuestionMarkEach) {
  struct Case {
    QString text;
    QByteArray expected;
  } cases[] = {
      {QStringLiteral("a中b"), "a?b"},
      {QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},          // outside the BMP: one '?', not two
      {QString(QChar(0x0080)), "?"},                              // C1 control that 1252 assigns to €
      {QString(QChar(0x009F)), "?"},
      {QStringLiteral("ą"), "?"},                                 // no best-fit to 'a'
      {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},         // lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(txt::ToCp1252(c.text), c.expected);
  }
}

// The invalid rows sit at the edges of the encoding: C0 AF spells '/' in two bytes where one is
// enough, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last code
// point. The row with a NUL passes its length, or the text would end at the zero byte.
TEST(Cp1252, IsValidUtf8) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ascii", "abc", true},
      {"two bytes", "n\xC3\xA3o", true},
      {"three bytes euro", "\xE2\x82\xAC", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"last code point", "\xF4\x8F\xBF\xBF", true},
      {"embedded nul", QByteArray("a\0b", 3), true},
      {"latin-1 byte", "n\xE3o", false},
      {"lone continuation", "\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong nul", "\xC0\x80", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
      {"truncated two", "a\xC3", false},
      {"truncated three", "\xE2\x82", false},
      {"truncated four", "\xF0\x9F\x98", false},
      {"bad continuation", "\xC3\x28", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(txt::IsValidUtf8(c.bytes), c.valid);
  }
}

// The tab, the control character and the euro sign each become one blank, while CR and LF stay.
TEST(Cp1252, AccentsRemovedAndOtherCharactersBlankedLineBreaksKept) {
  EXPECT_EQ(txt::TirarAcentos(QStringLiteral("Ação Pão Übung ñ ÿ\r\nfim\tx\u0001€")),
            QStringLiteral("Acao Pao Ubung n y\r\nfim x  "));
}

}  // namespace
