/*
 * Checks the DATAPACKET XML reader and writer in both directions, then the in-memory table that
 * keeps its rows in such a file. Small helpers wrap field and row elements into a whole packet and
 * compare values by type as well as content. The reading tests start from XML text and look at the
 * parsed fields and rows; the writing tests compare exact bytes or fragments, and most then parse
 * the result back. Tests that touch the disk each use a temporary directory of their own, so no
 * state passes from one test to the next.
 */
#include "platform/db/CdsXml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/db/MemTable.h"
#include "platform/text/Cp1252.h"

namespace {

using db::CdsPacket;
using db::FieldDef;
using db::FieldType;

// Text for failure messages. The type name goes in front because values of different types can
// print alike: an integer and a double of 48 show as int(48) and double(48). Bytes are shown in
// hex since they may hold zeros, times keep their milliseconds, and 17 significant digits tell
// 0.30000000000000004 from 0.3.
std::string show(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return "NULL";
  QString text;
  switch (v.typeId()) {
    case QMetaType::QByteArray: text = QString::fromLatin1(v.toByteArray().toHex()); break;
    case QMetaType::QDateTime: text = v.toDateTime().toString(Qt::ISODateWithMs); break;
    case QMetaType::QTime: text = v.toTime().toString(Qt::ISODateWithMs); break;
    case QMetaType::Double: text = QString::number(v.toDouble(), 'g', 17); break;
    default: text = v.toString();
  }
  return std::string(v.metaType().name()) + "(" + text.toStdString() + ")";
}

// Same kind of value and same value (NULL only equals NULL).
testing::AssertionResult sameValue(const QVariant& actual, const QVariant& expected) {
  // A default QVariant stands for NULL in the expected values. An empty string is a valid,
  // non-null variant, so a reader that turned V="" into NULL fails here.
  const bool nullA = !actual.isValid() || actual.isNull();
  const bool nullE = !expected.isValid() || expected.isNull();
  if (nullA && nullE) return testing::AssertionSuccess();
  // The type is compared apart from the value because QVariant's own comparison converts between
  // numeric types: 48 as int equals 48.0 as double. Without the typeId test, an integer column
  // read as floating point would pass.
  if (nullA != nullE || actual.typeId() != expected.typeId() || actual != expected)
    return testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
  return testing::AssertionSuccess();
}

// The two blanks after the declaration and the closing CRLF are the same bytes the writer is
// expected to give. The declaration names no encoding, so the parser has to work it out from the
// bytes. Arguments go in as they are: the caller escapes them and picks their encoding.
QByteArray packet(const QByteArray& fields, const QByteArray& rows, const QByteArray& params = "<PARAMS/>") {
  return "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
         "</FIELDS>" + params + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>\r\n";
}

// Zero means "not given": a String with size 0 leaves the width to the writer, while precision and
// scale count for Numeric. The required flag is not a parameter; a test that needs it sets it on
// the result.
FieldDef field(const QString& name, FieldType type, int size = 0, int precision = 0, int scale = 0) {
  FieldDef d;
  d.name = name;
  d.type = type;
  d.size = size;
  d.precision = precision;
  d.scale = scale;
  return d;
}

// Lets EXPECT_STREQ print a readable name instead of a number when types differ. A new FieldType
// needs its own case here, since two unlisted types would both give "?" and compare as equal.
const char* typeName(FieldType t) {
  switch (t) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::String: return "String";
    case FieldType::Memo: return "Memo";
    case FieldType::FixedChar: return "FixedChar";
    case FieldType::Smallint: return "Smallint";
    case FieldType::Integer: return "Integer";
    case FieldType::LargeInt: return "LargeInt";
    case FieldType::Float: return "Float";
    case FieldType::Numeric: return "Numeric";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Blob: return "Blob";
  }
  return "?";
}

// A plain literal passed here ends at its first zero byte. Content with zeros inside must come as
// a QByteArray built with its length, as the wide memo and the binary blob do.
QByteArray b64(const QByteArray& bytes) { return bytes.toBase64(); }

// A file that cannot be opened and an empty one give the same empty result, so a caller must check
// for emptiness before it looks at the content.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// ASSERT_TRUE returns from the function it stands in, which must therefore return void. The file
// is closed when f goes out of scope, so its bytes can be read as soon as this returns.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// ------------------------------------------------------------------ reading field by field

struct ReadCase {
  // Goes into SCOPED_TRACE, so a failure inside the loop tells which case it belongs to.
  const char* what;
  QByteArray fieldXml;  // one FIELD element, attrname="V"
  QByteArray rowXml;    // one ROW element
  FieldType type;
  // Expected field properties, not what the XML says literally. A string.uni WIDTH counts bytes,
  // two for each character, so 100 gives size 50. For fixed and fixedFMT, WIDTH becomes the
  // precision and DECIMALS the scale, with size left at 0. A memo ignores its WIDTH.
  int size, precision, scale;
  // Must hold the exact type the reader gives: int for Smallint and Integer, qlonglong for
  // LargeInt, double for Float and Numeric. A default QVariant expects NULL.
  QVariant value;
};

// Unsigned columns go to the next wider type when their range needs it: ui2 is an Integer because
// 65535 does not fit 16 signed bits, and ui4 is a LargeInt because 4294967295 does not fit an int.
// Text that cannot be converted, such as the date 20061332 or the integer abc, reads as NULL and
// raises nothing. A field type the reader does not know falls back to String.
TEST(CdsXmlRead, FieldTypesAndValues) {
  // The length is needed because every second byte is zero: without it the array would end after
  // the "O". Six characters of two bytes make 12.
  const QByteArray utf16 = QByteArray("O\0b\0s\0 \0\xE7\0\xE3\0", 12);  // "Obs çã" as UTF-16LE
  // In a time the last group joins seconds and milliseconds: 08:05:07123 is 7 s and 123 ms. The i8
  // value 9007199254740993 is 2^53 + 1, which a double cannot hold, so it comes out right only if
  // it never passes through floating point. The memo bytes E7 E3 are not valid UTF-8, since E3
  // cannot follow E7 there, and so must be taken as Windows-1252; the same word in valid UTF-8
  // must give the same text.
  const ReadCase cases[] = {
      {"string", R"(<FIELD attrname="V" fieldtype="string" WIDTH="50"/>)", R"(<ROW V="abc def"/>)",
       FieldType::String, 50, 0, 0, QVariant(QStringLiteral("abc def"))},
      {"string keeps blanks", R"(<FIELD attrname="V" fieldtype="string" WIDTH="10"/>)", R"(<ROW V="  x  "/>)",
       FieldType::String, 10, 0, 0, QVariant(QStringLiteral("  x  "))},
      {"empty string is not NULL", R"(<FIELD attrname="V" fieldtype="string" WIDTH="10"/>)", R"(<ROW V=""/>)",
       FieldType::String, 10, 0, 0, QVariant(QString(""))},
      {"missing attribute is NULL", R"(<FIELD attrname="V" fieldtype="string" WIDTH="10"/>)", R"(<ROW/>)",
       FieldType::String, 10, 0, 0, QVariant()},
      {"string.uni width in bytes", R"(<FIELD attrname="V" fieldtype="string.uni" WIDTH="100"/>)",
       R"(<ROW V="Olá"/>)", FieldType::String, 50, 0, 0, QVariant(QStringLiteral("Olá"))},
      {"fixed char", R"(<FIELD attrname="V" fieldtype="string" SUBTYPE="FixedChar" WIDTH="2"/>)",
       R"(<ROW V="SP"/>)", FieldType::FixedChar, 2, 0, 0, QVariant(QStringLiteral("SP"))},
      {"boolean TRUE", R"(<FIELD attrname="V" fieldtype="boolean"/>)", R"(<ROW V="TRUE"/>)", FieldType::Boolean,
       0, 0, 0, QVariant(true)},
      {"boolean FALSE", R"(<FIELD attrname="V" fieldtype="boolean"/>)", R"(<ROW V="FALSE"/>)",
       FieldType::Boolean, 0, 0, 0, QVariant(false)},
      {"boolean any case", R"(<FIELD attrname="V" fieldtype="boolean"/>)", R"(<ROW V="True"/>)",
       FieldType::Boolean, 0, 0, 0, QVariant(true)},
      {"boolean missing", R"(<FIELD attrname="V" fieldtype="boolean"/>)", R"(<ROW/>)", FieldType::Boolean, 0, 0,
       0, QVariant()},
      {"date", R"(<FIELD attrname="V" fieldtype="date"/>)", R"(<ROW V="20061222"/>)", FieldType::Date, 0, 0, 0,
       QVariant(QDate(2006, 12, 22))},
      {"time", R"(<FIELD attrname="V" fieldtype="time"/>)", R"(<ROW V="14:30:00000"/>)", FieldType::Time, 0, 0, 0,
       QVariant(QTime(14, 30))},
      {"time with milliseconds", R"(<FIELD attrname="V" fieldtype="time"/>)", R"(<ROW V="08:05:07123"/>)",
       FieldType::Time, 0, 0, 0, QVariant(QTime(8, 5, 7, 123))},
      {"dateTime", R"(<FIELD attrname="V" fieldtype="dateTime"/>)", R"(<ROW V="20061222T14:30:00000"/>)",
       FieldType::DateTime, 0, 0, 0, QVariant(QDateTime(QDate(2006, 12, 22), QTime(14, 30)))},
      {"dateTime without time", R"(<FIELD attrname="V" fieldtype="dateTime"/>)", R"(<ROW V="20061222"/>)",
       FieldType::DateTime, 0, 0, 0, QVariant(QDateTime(QDate(2006, 12, 22), QTime(0, 0)))},
      {"SQLdateTime", R"(<FIELD attrname="V" fieldtype="SQLdateTime"/>)", R"(<ROW V="19991231T23:59:59999"/>)",
       FieldType::DateTime, 0, 0, 0, QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)))},
      {"bad date is NULL", R"(<FIELD attrname="V" fieldtype="date"/>)", R"(<ROW V="20061332"/>)", FieldType::Date,
       0, 0, 0, QVariant()},
      {"r8 decimal", R"(<FIELD attrname="V" fieldtype="r8"/>)", R"(<ROW V="1.5"/>)", FieldType::Float, 0, 0, 0,
       QVariant(1.5)},
      {"r8 whole", R"(<FIELD attrname="V" fieldtype="r8"/>)", R"(<ROW V="48"/>)", FieldType::Float, 0, 0, 0,
       QVariant(48.0)},
      {"r8 exponent", R"(<FIELD attrname="V" fieldtype="r8"/>)", R"(<ROW V="1.5E-7"/>)", FieldType::Float, 0, 0,
       0, QVariant(1.5e-7)},
      {"r8 money subtype", R"(<FIELD attrname="V" fieldtype="r8" SUBTYPE="Money"/>)", R"(<ROW V="-12.75"/>)",
       FieldType::Float, 0, 0, 0, QVariant(-12.75)},
      {"fixed", R"(<FIELD attrname="V" fieldtype="fixed" DECIMALS="2" WIDTH="15"/>)", R"(<ROW V="1234.50"/>)",
       FieldType::Numeric, 0, 15, 2, QVariant(1234.5)},
      {"fixedFMT", R"(<FIELD attrname="V" fieldtype="fixedFMT" DECIMALS="4" WIDTH="18"/>)", R"(<ROW V="0.0001"/>)",
       FieldType::Numeric, 0, 18, 4, QVariant(0.0001)},
      {"i4", R"(<FIELD attrname="V" fieldtype="i4"/>)", R"(<ROW V="-7"/>)", FieldType::Integer, 0, 0, 0,
       QVariant(-7)},
      {"i4 autoinc", R"(<FIELD attrname="V" fieldtype="i4" SUBTYPE="Autoinc"/>)", R"(<ROW V="12"/>)",
       FieldType::Integer, 0, 0, 0, QVariant(12)},
      {"i2", R"(<FIELD attrname="V" fieldtype="i2"/>)", R"(<ROW V="32767"/>)", FieldType::Smallint, 0, 0, 0,
       QVariant(32767)},
      {"i1", R"(<FIELD attrname="V" fieldtype="i1"/>)", R"(<ROW V="-3"/>)", FieldType::Smallint, 0, 0, 0,
       QVariant(-3)},
      {"ui1", R"(<FIELD attrname="V" fieldtype="ui1"/>)", R"(<ROW V="255"/>)", FieldType::Smallint, 0, 0, 0,
       QVariant(255)},
      {"ui2", R"(<FIELD attrname="V" fieldtype="ui2"/>)", R"(<ROW V="65535"/>)", FieldType::Integer, 0, 0, 0,
       QVariant(65535)},
      {"ui4 beyond int", R"(<FIELD attrname="V" fieldtype="ui4"/>)", R"(<ROW V="4294967295"/>)",
       FieldType::LargeInt, 0, 0, 0, QVariant(qlonglong(4294967295LL))},
      {"i8 exact", R"(<FIELD attrname="V" fieldtype="i8"/>)", R"(<ROW V="9007199254740993"/>)",
       FieldType::LargeInt, 0, 0, 0, QVariant(qlonglong(9007199254740993LL))},
      {"bad integer is NULL", R"(<FIELD attrname="V" fieldtype="i4"/>)", R"(<ROW V="abc"/>)", FieldType::Integer,
       0, 0, 0, QVariant()},
      {"memo text base64", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="Text" WIDTH="1"/>)",
       "<ROW V=\"" + b64("linha 1\r\nlinha 2") + "\"/>", FieldType::Memo, 0, 0, 0,
       QVariant(QStringLiteral("linha 1\r\nlinha 2"))},
      {"memo in Windows-1252", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="Text"/>)",
       "<ROW V=\"" + b64("Observa\xE7\xE3o") + "\"/>", FieldType::Memo, 0, 0, 0,
       QVariant(QStringLiteral("Observação"))},
      {"memo in UTF-8", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="Text"/>)",
       "<ROW V=\"" + b64(QStringLiteral("Observação").toUtf8()) + "\"/>", FieldType::Memo, 0, 0, 0,
       QVariant(QStringLiteral("Observação"))},
      {"wide memo", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="WideText"/>)",
       "<ROW V=\"" + b64(utf16) + "\"/>", FieldType::Memo, 0, 0, 0, QVariant(QStringLiteral("Obs çã"))},
      {"binary blob", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="Binary"/>)",
       "<ROW V=\"" + b64(QByteArray("\x00\xFF\x10\xE7", 4)) + "\"/>", FieldType::Blob, 0, 0, 0,
       QVariant(QByteArray("\x00\xFF\x10\xE7", 4))},
      {"graphic blob", R"(<FIELD attrname="V" fieldtype="bin.hex" SUBTYPE="Graphics"/>)",
       "<ROW V=\"" + b64("\x89PNG") + "\"/>", FieldType::Blob, 0, 0, 0, QVariant(QByteArray("\x89PNG"))},
      {"unknown type read as text", R"(<FIELD attrname="V" fieldtype="ArrayOfThings" WIDTH="8"/>)",
       R"(<ROW V="1,2,3"/>)", FieldType::String, 8, 0, 0, QVariant(QStringLiteral("1,2,3"))},
      {"entities in a value", R"(<FIELD attrname="V" fieldtype="string" WIDTH="50"/>)",
       R"(<ROW V="a &amp; b &lt;c&gt; &quot;d&quot; e&#13;&#10;f"/>)", FieldType::String, 50, 0, 0,
       QVariant(QStringLiteral("a & b <c> \"d\" e\r\nf"))},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CdsPacket p = db::parseCdsPacket(packet(c.fieldXml, c.rowXml));
    // The size checks are ASSERTs because the lines after them index into the lists, and a wrong
    // count would read past the end. An ASSERT that fails ends the whole test, so the later cases
    // do not run.
    ASSERT_EQ(p.fields.size(), 1);
    EXPECT_EQ(p.fields[0].name, QStringLiteral("V"));
    EXPECT_STREQ(typeName(p.fields[0].type), typeName(c.type));
    EXPECT_EQ(p.fields[0].size, c.size);
    EXPECT_EQ(p.fields[0].precision, c.precision);
    EXPECT_EQ(p.fields[0].scale, c.scale);
    ASSERT_EQ(p.rows.size(), 1);
    ASSERT_EQ(p.rows[0].size(), 1);
    EXPECT_TRUE(sameValue(p.rows[0][0], c.value));
  }
}

// A value belongs to a field only when the attribute has exactly the field's name, letter case
// included. RowState, nome and EXTRA in the first row match no field and are dropped without an
// error. The log entry 1 0 4 only marks record 1 as inserted, so all three rows stay.
TEST(CdsXmlRead, RowsMatchFieldsByExactNameAndIgnoreOtherAttributes) {
  const CdsPacket p = db::parseCdsPacket(packet(
      R"(<FIELD attrname="NOME" fieldtype="string" WIDTH="50" required="true"/><FIELD attrname="NUMERO" fieldtype="r8"/>)",
      R"(<ROW RowState="4" NOME="A" nome="x" EXTRA="y"/><ROW NUMERO="2"/><ROW Numero="3" NOME="C"/>)",
      R"(<PARAMS LCID="1046" CHANGE_LOG="1 0 4"/>)"));
  ASSERT_EQ(p.fields.size(), 2);
  EXPECT_TRUE(p.fields[0].required);
  EXPECT_FALSE(p.fields[1].required);
  ASSERT_EQ(p.rows.size(), 3);
  // With nome="x" later in the same row, a match that ignored letter case could give "x" here.
  EXPECT_TRUE(sameValue(p.rows[0][0], QVariant(QStringLiteral("A"))));
  EXPECT_TRUE(sameValue(p.rows[0][1], QVariant()));
  EXPECT_TRUE(sameValue(p.rows[1][0], QVariant()));
  EXPECT_TRUE(sameValue(p.rows[1][1], QVariant(2.0)));
  EXPECT_TRUE(sameValue(p.rows[2][0], QVariant(QStringLiteral("C"))));
  EXPECT_TRUE(sameValue(p.rows[2][1], QVariant()));  // "Numero" is not "NUMERO"
}

// An absent ROWDATA is a table without rows, not an error, and its fields are still known. The
// metadata is stricter: BrokenInputRaisesNamingTheFile expects a packet without METADATA or FIELDS
// to raise.
TEST(CdsXmlRead, EmptyRowDataAndMissingRowData) {
  const CdsPacket empty = db::parseCdsPacket(packet(R"(<FIELD attrname="A" fieldtype="i4"/>)", ""));
  EXPECT_EQ(empty.fields.size(), 1);
  EXPECT_TRUE(empty.rows.isEmpty());
  const CdsPacket noRows = db::parseCdsPacket(
      R"(<?xml version="1.0"?><DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="A" fieldtype="i4"/></FIELDS></METADATA></DATAPACKET>)");
  EXPECT_EQ(noRows.fields.size(), 1);
  EXPECT_TRUE(noRows.rows.isEmpty());
}

// A table saved without merging its change log keeps the original of each edited
// record next to a record with just the changed fields, and deleted records too.
TEST(CdsXmlRead, UnmergedChangesAreApplied) {
  // The three fields let a partial change be seen: what a modification record leaves out must keep
  // the value of its original.
  const QByteArray fields =
      R"(<FIELD attrname="NOME" fieldtype="string" WIDTH="50"/><FIELD attrname="NUMERO" fieldtype="r8"/><FIELD attrname="LOGICO" fieldtype="boolean"/>)";
  {
    SCOPED_TRACE("with a change log");
    // The log is read in threes: record, the record it refers to (0 for none), state; records
    // count from 1. So 3 is deleted, 4 inserted, 5 modifies 1, and 6 modifies 5. The last two form
    // a chain that ends at record 1, which therefore takes NUMERO 48 from record 5 and LOGICO TRUE
    // from record 6. Records 1, 2 and 4 are left.
    const CdsPacket p = db::parseCdsPacket(
        packet(fields,
               R"(<ROW RowState="1" NOME="COLUNAS" NUMERO="40" LOGICO="FALSE"/>)"
               R"(<ROW NOME="MODELO" NUMERO="1"/>)"
               R"(<ROW RowState="2" NOME="APAGADO" NUMERO="9"/>)"
               R"(<ROW RowState="4" NOME="NOVO" NUMERO="5"/>)"
               R"(<ROW RowState="8" NUMERO="48"/>)"
               R"(<ROW RowState="8" LOGICO="TRUE"/>)",
               R"(<PARAMS CHANGE_LOG="3 0 2 4 0 4 5 1 8 6 5 8"/>)"));
    // Rows keep the order of the file. Records 5 and 6 add no rows of their own, because their
    // changes went into record 1.
    ASSERT_EQ(p.rows.size(), 3);
    EXPECT_TRUE(sameValue(p.rows[0][0], QVariant(QStringLiteral("COLUNAS"))));
    EXPECT_TRUE(sameValue(p.rows[0][1], QVariant(48.0)));
    EXPECT_TRUE(sameValue(p.rows[0][2], QVariant(true)));
    EXPECT_TRUE(sameValue(p.rows[1][0], QVariant(QStringLiteral("MODELO"))));
    EXPECT_TRUE(sameValue(p.rows[2][0], QVariant(QStringLiteral("NOVO"))));
  }
  {
    SCOPED_TRACE("without a change log the modification follows its original");
    // RowState 8 alone has to be enough here: the third record changes the one just before it, B,
    // whose NUMERO goes from 2 to 3. A, two records back, keeps its 1.
    const CdsPacket p = db::parseCdsPacket(packet(
        fields, R"(<ROW NOME="A" NUMERO="1"/><ROW RowState="1" NOME="B" NUMERO="2"/><ROW RowState="8" NUMERO="3"/>)"));
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_TRUE(sameValue(p.rows[0][1], QVariant(1.0)));
    EXPECT_TRUE(sameValue(p.rows[1][0], QVariant(QStringLiteral("B"))));
    EXPECT_TRUE(sameValue(p.rows[1][1], QVariant(3.0)));
  }
  {
    SCOPED_TRACE("a deletion naming its record");
    // The entry 3 1 2 says that record 3 is the deletion of record 1, so both go and only B
    // remains. In the first block the deletion referred to 0 and took away just its own record.
    const CdsPacket p = db::parseCdsPacket(
        packet(fields, R"(<ROW RowState="1" NOME="A"/><ROW NOME="B"/><ROW RowState="2"/>)",
               R"(<PARAMS CHANGE_LOG="3 1 2"/>)"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_TRUE(sameValue(p.rows[0][0], QVariant(QStringLiteral("B"))));
  }
}

// Both packets come without an encoding name and must give the same text. Bytes that are valid
// UTF-8 are read as UTF-8, the others as Windows-1252. The euro sign tells the latter from
// Latin-1: byte 80 is the euro in Windows-1252 but a control character in ISO-8859-1.
TEST(CdsXmlRead, Windows1252FileIsRecognised) {
  const QByteArray fields =
      R"(<FIELD attrname="NOME" fieldtype="string" WIDTH="50"/><FIELD attrname="TEXTO" fieldtype="string" WIDTH="2000"/>)";
  const QByteArray cp1252 = packet(fields, "<ROW NOME=\"CAMIMPCOZINHA\" TEXTO=\"Configura\xE7\xE3o da Cozinha \x80 5\"/>");
  const QByteArray utf8 =
      packet(fields, QStringLiteral("<ROW NOME=\"CAMIMPCOZINHA\" TEXTO=\"Configuração da Cozinha € 5\"/>").toUtf8());
  for (const QByteArray& bytes : {cp1252, utf8}) {
    const CdsPacket p = db::parseCdsPacket(bytes);
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_TRUE(sameValue(p.rows[0][1], QVariant(QStringLiteral("Configuração da Cozinha € 5"))));
  }
  // A file that names its 8-bit encoding is read in that encoding.
  const QByteArray latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
      "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW NOME=\"A\" TEXTO=\"a\xE7\xE3o\"/></ROWDATA></DATAPACKET>";
  // This document is written out in full because packet() has no place for an encoding name.
  const CdsPacket p = db::parseCdsPacket(latin1);
  ASSERT_EQ(p.rows.size(), 1);
  EXPECT_TRUE(sameValue(p.rows[0][1], QVariant(QStringLiteral("ação"))));
}

// Reading a file and parsing bytes must both raise DataSetError for broken content; the file
// reader also has to put the path into the message, so that the user knows which file to look at.
TEST(CdsXmlRead, BrokenInputRaisesNamingTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Broken {
    const char* name;
    QByteArray content;
  };
  // The contents go from no XML at all to XML that is well formed but lacks a needed part.
  // outro.xml has METADATA and FIELDS under another root element, so the name of the root itself
  // must be checked.
  const Broken files[] = {
      {"vazio.xml", ""},
      {"texto.xml", "isto nao e xml"},
      {"cortado.xml", R"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=")"},
      {"outro.xml", R"(<?xml version="1.0"?><CONFIG><METADATA><FIELDS/></METADATA></CONFIG>)"},
      {"semmeta.xml", R"(<?xml version="1.0"?><DATAPACKET Version="2.0"><ROWDATA/></DATAPACKET>)"},
      {"semfields.xml", R"(<?xml version="1.0"?><DATAPACKET Version="2.0"><METADATA><PARAMS/></METADATA></DATAPACKET>)"},
  };
  for (const Broken& b : files) {
    SCOPED_TRACE(b.name);
    const QString path = dir.filePath(QString::fromLatin1(b.name));
    writeFile(path, b.content);
    try {
      db::readCdsPacket(path);
      // Reached only when nothing was raised. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const db::DataSetError& e) {
      EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // The same bytes without a file: there is no path to name here, so only the exception type is
    // checked.
    EXPECT_THROW(db::parseCdsPacket(b.content), db::DataSetError);
  }
  // A file that is not there and a directory given as a file both fail at the opening, before any
  // parsing, and must give the same message.
  for (const QString& path : {dir.filePath(QStringLiteral("nao_existe.xml")), dir.path()}) {
    try {
      db::readCdsPacket(path);
      ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const db::DataSetError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("Não foi possível abrir o arquivo '%1'").arg(path));
    }
  }
}

// ------------------------------------------------------------------ writing

const QByteArray kServerXml =
    "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD "
    "attrname=\"SERVER\" fieldtype=\"string\" WIDTH=\"256\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA>"
    "<ROWDATA><ROW RowState=\"4\" SERVER=\"%s\"/></ROWDATA></DATAPACKET>\r\n";

// Puts the name in place of the %s mark by plain text replacement, not by printf rules. It works
// on a copy since replace changes its object. The name must come already escaped and in
// Windows-1252, as it goes in untouched.
QByteArray serverXml(const QByteArray& escapedName) {
  QByteArray out = kServerXml;
  return out.replace("%s", escapedName);
}

// Pins the exact bytes of a file with one field and one row, so that an added blank, another
// attribute order or another line end fails. The third name shows the two steps a value goes
// through: the characters & " < > become entities and ã becomes the single byte E3. Backslashes
// need neither.
TEST(CdsXmlWrite, ServerFileCharacterForCharacter) {
  struct Case {
    QString server;
    QByteArray written;
  };
  const Case cases[] = {
      {QStringLiteral("localhost"), "localhost"},
      {QStringLiteral("SERVIDOR\\PDV"), "SERVIDOR\\PDV"},
      {QStringLiteral("Balcão & \"Caixa\" <1>"), "Balc\xE3o &amp; &quot;Caixa&quot; &lt;1&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server.toStdString());
    const QByteArray expected = serverXml(c.written);
    const QVector<FieldDef> fields{field(QStringLiteral("SERVER"), FieldType::String, 256)};
    EXPECT_EQ(db::formatCdsPacket(fields, {{QVariant(c.server)}}), expected);

    const CdsPacket p = db::parseCdsPacket(expected);
    ASSERT_EQ(p.fields.size(), 1);
    EXPECT_EQ(p.fields[0].name, QStringLiteral("SERVER"));
    EXPECT_EQ(p.fields[0].type, FieldType::String);
    EXPECT_EQ(p.fields[0].size, 256);
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_TRUE(sameValue(p.rows[0][0], QVariant(c.server)));
    // What was parsed must format to the same bytes, so loading this file and saving it unchanged
    // leaves its content as it was. This also needs the parser to hand back everything the writer
    // uses.
    EXPECT_EQ(db::formatCdsPacket(p.fields, p.rows), expected);
  }
}

// With no rows there is nothing to log: PARAMS has no CHANGE_LOG, and ROWDATA is still written as
// an opening and a closing tag.
TEST(CdsXmlWrite, EmptyTableAndNullValues) {
  const QVector<FieldDef> fields{field(QStringLiteral("NOME"), FieldType::String, 50),
                                 field(QStringLiteral("NUMERO"), FieldType::Float),
                                 field(QStringLiteral("LOGICO"), FieldType::Boolean)};
  EXPECT_EQ(db::formatCdsPacket(fields, {}),
            QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                       "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"50\"/><FIELD attrname=\"NUMERO\" "
                       "fieldtype=\"r8\"/><FIELD attrname=\"LOGICO\" fieldtype=\"boolean\"/></FIELDS><PARAMS/>"
                       "</METADATA><ROWDATA></ROWDATA></DATAPACKET>\r\n"));
  // The second row holds two values for three fields. The missing LOGICO counts as NULL, the same
  // as the explicit QVariant() before it.
  const QByteArray two = db::formatCdsPacket(
      fields, {{QVariant(QStringLiteral("A")), QVariant(), QVariant(false)}, {QVariant(), QVariant(1.5)}});
  // One entry of three numbers for each row: its position from 1, then 0 and 4, the latter being
  // the RowState of an inserted record.
  EXPECT_TRUE(two.contains(R"(<PARAMS CHANGE_LOG="1 0 4 2 0 4"/>)")) << two.toStdString();
  // NULL is told by the absence of the attribute. FALSE is a value and must be written, or it
  // would read back as NULL.
  EXPECT_TRUE(two.contains(R"(<ROW RowState="4" NOME="A" LOGICO="FALSE"/><ROW RowState="4" NUMERO="1.5"/>)"))
      << two.toStdString();
}

// The number texts use the fewest digits that bring the value back: no decimal point on whole
// numbers, no zeros added up to the scale (1234.5, though the scale is 2), and an exponent with a
// capital E, no plus sign and no leading zeros. Milliseconds are padded to three digits right
// after the seconds, so 5 ms past 14:30 is 14:30:00005.
TEST(CdsXmlWrite, NumberAndDateTexts) {
  struct Case {
    FieldType type;
    QVariant value;
    const char* text;
  };
  const Case cases[] = {
      {FieldType::Float, QVariant(1.5), "1.5"},
      {FieldType::Float, QVariant(48.0), "48"},
      {FieldType::Float, QVariant(0.1), "0.1"},
      {FieldType::Float, QVariant(-2.25), "-2.25"},
      {FieldType::Float, QVariant(123456789.123), "123456789.123"},
      {FieldType::Float, QVariant(1e20), "1E20"},
      {FieldType::Float, QVariant(1.5e-7), "1.5E-7"},
      {FieldType::Float, QVariant(0.0), "0"},
      {FieldType::Numeric, QVariant(1234.5), "1234.5"},
      {FieldType::Integer, QVariant(-7), "-7"},
      {FieldType::Integer, QVariant(7.0), "7"},
      {FieldType::LargeInt, QVariant(qlonglong(9007199254740993LL)), "9007199254740993"},
      {FieldType::Boolean, QVariant(true), "TRUE"},
      {FieldType::Date, QVariant(QDate(2006, 12, 22)), "20061222"},
      {FieldType::Time, QVariant(QTime(14, 30, 0, 5)), "14:30:00005"},
      {FieldType::DateTime, QVariant(QDateTime(QDate(2006, 12, 22), QTime(14, 30))), "20061222T14:30:00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets the same size, precision and scale, so the table needs no columns for them.
    const QByteArray xml = db::formatCdsPacket({field(QStringLiteral("V"), c.type, 0, 15, 2)}, {{c.value}});
    // The blank before V and the closing of the element are part of the search, so only the whole
    // value matches: 7 is not found inside -7.
    EXPECT_TRUE(xml.contains(QByteArray(" V=\"") + c.text + "\"/>")) << xml.toStdString();
    const CdsPacket p = db::parseCdsPacket(xml);
    ASSERT_EQ(p.rows.size(), 1);
    // The Integer case with 7.0 starts as a double and comes back as an int, which sameValue would
    // refuse because of the type. Here only the number has to agree.
    if (c.type == FieldType::Integer)
      EXPECT_EQ(p.rows[0][0].toInt(), c.value.toInt());
    else
      EXPECT_TRUE(sameValue(p.rows[0][0], c.value));
  }
}

// Runs the same text through both ways of storing it: a String as an escaped attribute, a Memo as
// Base64 of its Windows-1252 bytes. Both must bring back each character.
TEST(CdsXmlWrite, TextIsWindows1252AndEscapedBothWays) {
  const QVector<FieldDef> fields{field(QStringLiteral("TEXTO"), FieldType::String, 2000),
                                 field(QStringLiteral("OBS"), FieldType::Memo)};
  // CR, LF and tab need character references, because an XML reader turns the bare characters into
  // blanks inside an attribute. The apostrophe may stay, since the attribute is in double quotes.
  // The blank at the end would be lost if either side trimmed.
  const QString tricky = QStringLiteral("Configuração \"A\" & 'B' <C> >\r\nlinha\tfim ");
  const QByteArray xml = db::formatCdsPacket(fields, {{QVariant(tricky), QVariant(tricky)}});
  EXPECT_TRUE(xml.contains("TEXTO=\"Configura\xE7\xE3o &quot;A&quot; &amp; 'B' &lt;C&gt; &gt;&#13;&#10;linha&#9;fim \""))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains("OBS=\"" + txt::ToCp1252(tricky).toBase64() + "\""));
  // The only line feed and the only carriage return are those of the closing CRLF. A line break
  // from the data that got through unescaped would raise either count.
  EXPECT_EQ(xml.indexOf('\n'), xml.size() - 1);  // one line
  EXPECT_EQ(xml.count('\r'), 1);

  const CdsPacket p = db::parseCdsPacket(xml);
  ASSERT_EQ(p.rows.size(), 1);
  EXPECT_TRUE(sameValue(p.rows[0][0], QVariant(tricky)));
  EXPECT_TRUE(sameValue(p.rows[0][1], QVariant(tricky)));

  // What 8-bit text cannot carry becomes '?', and so do control characters XML cannot hold.
  const QByteArray odd = db::formatCdsPacket({fields[0]}, {{QVariant(QStringLiteral("Ω€\x01x"))}});
  // Ω has no place in Windows-1252 and becomes a question mark, while the euro has one, byte 80,
  // and is kept.
  EXPECT_TRUE(odd.contains("TEXTO=\"?\x80?x\"")) << odd.toStdString();
  // A control character such as 01 is not allowed in XML 1.0 even as a character reference. Left
  // in the text, it would make the packet unreadable.
  EXPECT_NO_THROW(db::parseCdsPacket(odd));
}

// Sends one full row and one row of NULLs through the writer and the parser and compares both the
// fields and the values. "VALOR TOTAL" is here for its blank: an XML attribute name cannot hold
// one, so the writer has to encode the name in the rows and the parser has to undo that.
TEST(CdsXmlWrite, EveryFieldTypeRoundTrips) {
  const QVector<FieldDef> fields{
      field(QStringLiteral("S"), FieldType::String, 40),
      field(QStringLiteral("FC"), FieldType::FixedChar, 2),
      field(QStringLiteral("M"), FieldType::Memo),
      field(QStringLiteral("I2"), FieldType::Smallint),
      field(QStringLiteral("I4"), FieldType::Integer),
      field(QStringLiteral("I8"), FieldType::LargeInt),
      field(QStringLiteral("F"), FieldType::Float),
      field(QStringLiteral("N"), FieldType::Numeric, 0, 15, 2),
      field(QStringLiteral("B"), FieldType::Boolean),
      field(QStringLiteral("D"), FieldType::Date),
      field(QStringLiteral("T"), FieldType::Time),
      field(QStringLiteral("DT"), FieldType::DateTime),
      field(QStringLiteral("BL"), FieldType::Blob),
      field(QStringLiteral("VALOR TOTAL"), FieldType::Float),
  };
  // Only I4, at index 4, is required. The check further down relies on that index, so a field put
  // in before I4 moves it.
  QVector<FieldDef> withRequired = fields;
  withRequired[4].required = true;
  // The values follow the order of the fields and are picked to show losses: 2^40 does not fit 32
  // bits, 0.1 + 0.2 is 0.30000000000000004 and needs 17 digits, 29 February exists only in leap
  // years, 7 ms tests the padding, and the blob starts with a zero byte. In the second row each
  // QVariant is a default one and so NULL.
  const QVector<QVector<QVariant>> rows{
      {QVariant(QStringLiteral("Pão de queijo")), QVariant(QStringLiteral("MG")),
       QVariant(QStringLiteral("Sem sal\r\nBem assado")), QVariant(-12), QVariant(100000), QVariant(qlonglong(1) << 40),
       QVariant(0.1 + 0.2), QVariant(99.95), QVariant(true), QVariant(QDate(2024, 2, 29)), QVariant(QTime(23, 59, 58, 7)),
       QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1, 250))), QVariant(QByteArray("\x00\x01\xFE\xFF", 4)),
       QVariant(7.25)},
      QVector<QVariant>(fields.size()),  // all NULL
  };
  const QByteArray xml = db::formatCdsPacket(withRequired, rows);
  // The attribute appears on the field that is marked. The search for N just below ends right
  // after WIDTH, so a required attribute there would fail it.
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="I4" fieldtype="i4" required="true"/>)")) << xml.toStdString();
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="N" fieldtype="fixed" DECIMALS="2" WIDTH="15"/>)"));
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="M" fieldtype="bin.hex" SUBTYPE="Text"/>)"));
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="BL" fieldtype="bin.hex" SUBTYPE="Binary"/>)"));
  // Even a row of NULLs is written, with its RowState alone; leaving it out would lose a record.
  EXPECT_TRUE(xml.contains(R"(<ROW RowState="4"/>)"));

  // The parser sees nothing but the XML, so types, sizes, precision and scale must all be
  // recoverable from the FIELD elements.
  const CdsPacket p = db::parseCdsPacket(xml);
  ASSERT_EQ(p.fields.size(), fields.size());
  for (qsizetype i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(fields[i].name.toStdString());
    EXPECT_EQ(p.fields[i].name, fields[i].name);
    EXPECT_STREQ(typeName(p.fields[i].type), typeName(fields[i].type));
    EXPECT_EQ(p.fields[i].size, fields[i].size);
    EXPECT_EQ(p.fields[i].precision, fields[i].precision);
    EXPECT_EQ(p.fields[i].scale, fields[i].scale);
    EXPECT_EQ(p.fields[i].required, i == 4);
  }
  ASSERT_EQ(p.rows.size(), 2);
  for (qsizetype i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(fields[i].name.toStdString());
    EXPECT_TRUE(sameValue(p.rows[0][i], rows[0][i]));
    // An absent value must read as NULL for each type, not as that type's zero, false or empty
    // text.
    EXPECT_TRUE(sameValue(p.rows[1][i], QVariant()));
  }
}

// Both fields leave their size at 0. The width is then the length of the longest value but no less
// than 255: A holds 300 characters and gets 300, B holds one and gets 255.
TEST(CdsXmlWrite, StringWithoutSizeGetsRoomForItsLongestValue) {
  const QString longText(300, QLatin1Char('x'));
  const QByteArray xml =
      db::formatCdsPacket({field(QStringLiteral("A"), FieldType::String), field(QStringLiteral("B"), FieldType::String)},
                          {{QVariant(longText), QVariant(QStringLiteral("y"))}});
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="A" fieldtype="string" WIDTH="300"/>)")) << xml.toStdString();
  EXPECT_TRUE(xml.contains(R"(<FIELD attrname="B" fieldtype="string" WIDTH="255"/>)"));
}

// The writer does not create folders: a path inside a missing one raises DataSetError with the
// full path in the message, and nothing is left on disk.
TEST(CdsXmlWrite, UnwritableFileRaises) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("CONF/SERVER.XML"));  // CONF does not exist
  try {
    db::writeCdsPacket(path, {field(QStringLiteral("SERVER"), FieldType::String, 256)}, {{QVariant("x")}});
    ADD_FAILURE() << "no error";
  } catch (const db::DataSetError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo '%1'").arg(path));
  }
  EXPECT_FALSE(QFile::exists(path));
}

// ------------------------------------------------------------------ the in-memory table with a file

TEST(CdsMemTable, CloseWritesTheFileAndOpenReadsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("CONF")));
  const QString path = dir.filePath(QStringLiteral("CONF/CONFIGURACAO.XML"));
  {
    db::MemTable t;
    // Ties the table to the file that Close will write. The file need not exist yet, only its
    // folder, which is why CONF was created above.
    t.FileName = path;
    t.addField(QStringLiteral("NOME"), FieldType::String, 50);
    t.addField(QStringLiteral("NUMERO"), FieldType::Float);
    t.addField(QStringLiteral("LOGICO"), FieldType::Boolean);
    t.addField(QStringLiteral("DATA"), FieldType::DateTime);
    t.addField(QStringLiteral("TEXTO"), FieldType::String, 2000);
    // Makes an empty, open table out of the fields added before it; records can be appended from
    // here on.
    t.CreateDataSet();
    t.Append();
    t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("VERSAO"));
    t.FieldByName(QStringLiteral("TEXTO")).setAsString(QStringLiteral("1.0.0.12"));
    // Post completes the record in memory. Fields that were not set, NUMERO, LOGICO and DATA in
    // this one, stay NULL.
    t.Post();
    t.Append();
    t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("COLUNAS"));
    t.FieldByName(QStringLiteral("NUMERO")).setAsFloat(48);
    t.Post();
    t.Append();
    t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("CKUTILIZAGAVETA"));
    t.FieldByName(QStringLiteral("LOGICO")).setAsBoolean(true);
    t.FieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(QDate(2006, 12, 22), QTime(14, 30)));
    t.FieldByName(QStringLiteral("TEXTO")).setAsString(QStringLiteral("Impressão \"térmica\""));
    t.Post();
    // Posting three records has not touched the disk: the data reaches the file only at Close.
    EXPECT_FALSE(QFile::exists(path));
    t.Close();
  }
  const QByteArray bytes = readFile(path);
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"));
  // The whole row is matched: the three fields never set leave no attribute, and the number set as
  // the float 48 is written without decimals.
  EXPECT_TRUE(bytes.contains("<ROW RowState=\"4\" NOME=\"COLUNAS\" NUMERO=\"48\"/>")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("TEXTO=\"Impress\xE3o &quot;t\xE9rmica&quot;\""));

  // This table gets no addField calls, so its names, types and sizes can only come from the file.
  db::MemTable again;
  again.FileName = path;
  again.Open();
  ASSERT_EQ(again.RecordCount(), 3);
  ASSERT_EQ(again.FieldCount(), 5);
  EXPECT_EQ(again.FieldByName(QStringLiteral("NOME")).Size(), 50);
  EXPECT_EQ(again.FieldByName(QStringLiteral("TEXTO")).Size(), 2000);
  EXPECT_EQ(again.FieldByName(QStringLiteral("NUMERO")).DataType(), FieldType::Float);
  EXPECT_EQ(again.FieldByName(QStringLiteral("LOGICO")).DataType(), FieldType::Boolean);
  EXPECT_EQ(again.FieldByName(QStringLiteral("DATA")).DataType(), FieldType::DateTime);

  // Locate moves to the record it finds, and the field reads below depend on it. It is an ASSERT
  // because after a failed search they would look at some other record.
  ASSERT_TRUE(again.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("COLUNAS"))));
  EXPECT_EQ(again.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 48);
  // COLUNAS never had LOGICO set; after the trip through the file it is still NULL and not false.
  EXPECT_TRUE(again.FieldByName(QStringLiteral("LOGICO")).IsNull());
  // The last argument makes the search ignore letter case: the lower-case text finds
  // CKUTILIZAGAVETA.
  ASSERT_TRUE(again.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("ckutilizagaveta")), true));
  EXPECT_TRUE(again.FieldByName(QStringLiteral("LOGICO")).AsBoolean());
  EXPECT_EQ(again.FieldByName(QStringLiteral("DATA")).AsDateTime(), QDateTime(QDate(2006, 12, 22), QTime(14, 30)));
  EXPECT_EQ(again.FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("Impressão \"térmica\""));
  ASSERT_TRUE(again.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("VERSAO"))));
  EXPECT_EQ(again.FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("1.0.0.12"));
  // A value that is in no record gives false and raises nothing.
  EXPECT_FALSE(again.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("NAOEXISTE"))));

  // An edit saved and read once more.
  ASSERT_TRUE(again.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("COLUNAS"))));
  // The same rule holds for an opened table: Edit and Post change the record in memory, and Close
  // writes the file again, over the first one.
  again.Edit();
  again.FieldByName(QStringLiteral("NUMERO")).setAsFloat(40);
  again.Post();
  again.Close();
  db::MemTable third;
  // Takes the path directly and fills the table without FileName or Open.
  third.LoadFromFile(path);
  // Still three records: the edit replaced the values of COLUNAS and added no second row to the
  // file.
  ASSERT_EQ(third.RecordCount(), 3);
  ASSERT_TRUE(third.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("COLUNAS"))));
  EXPECT_EQ(third.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 40);
}

// Opens a file made by packet() and not by the table's own writer, so this does not rest on the
// two sides agreeing with each other.
TEST(CdsMemTable, ReadsAFileOfTheOlderProgram) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("IMP_COZINHA.xml"));
  // Absent attributes are NULL fields. The TEXTO of PORTA is a network path, whose backslashes are
  // ordinary characters in XML, and its É is the single Windows-1252 byte C9 with no encoding
  // named in the file.
  writeFile(path, packet(R"(<FIELD attrname="NOME" fieldtype="string" WIDTH="50"/><FIELD attrname="NUMERO" fieldtype="r8"/>)"
                         R"(<FIELD attrname="TEXTO" fieldtype="string" WIDTH="500"/><FIELD attrname="LOGICO" fieldtype="boolean"/>)"
                         R"(<FIELD attrname="DATA" fieldtype="dateTime"/>)",
                         "<ROW RowState=\"4\" NOME=\"MODELO\" NUMERO=\"3\"/><ROW RowState=\"4\" NOME=\"COLUNAS\" NUMERO=\"48\"/>"
                         "<ROW RowState=\"4\" NOME=\"PORTA\" TEXTO=\"\\\\CAIXA\\Cozinha \xC9pson\"/>",
                         R"(<PARAMS CHANGE_LOG="1 0 4 2 0 4 3 0 4"/>)"));
  db::MemTable t;
  t.FileName = path;
  t.Open();
  ASSERT_EQ(t.RecordCount(), 3);
  ASSERT_TRUE(t.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("PORTA"))));
  // The C++ text doubles each backslash; the value itself starts with two and has one before
  // Cozinha.
  EXPECT_EQ(t.FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("\\\\CAIXA\\Cozinha Épson"));
  ASSERT_TRUE(t.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("MODELO"))));
  EXPECT_EQ(t.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 3);
}

}  // namespace
