/*
 * Fixes the exact text that numbers, dates and %-style formats take in Brazilian form, and what is
 * accepted when such text is read back. Most tests walk a table of rows under a trace message, so
 * a failure shows which row broke. Two rounding rules run through the expected values: formatting
 * sends halves away from zero, while Arredondar and the check for a short payment send them to the
 * even digit. The last suite repeats a sample of the calls under two locales, changing settings of
 * the whole process and putting them back afterwards.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Pattern and expected text are UTF-8 and are converted with fromUtf8 before the comparison.
struct FloatCase {
  const char* pattern;
  double value;
  const char* expected;
};

// Rounding works on the decimal text of the value, not on its binary form: 2.675 is stored
// slightly below the half, yet gives 2,68. The section after ';' is chosen from the rounded value,
// so -0.001 takes the zero section, or the positive one without a minus when there is no zero
// section. When the positive section serves a negative value, the minus goes before any literal,
// as in "-R$ 1,00".
TEST(FormatFloat, PatternTable) {
  const FloatCase cases[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", -1234.567, "-1.234,57"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", 999.995, "1.000,00"},  // carry through every digit
      {"#,##0.00", 0.5, "0,50"},
      {"0.00", 2.675, "2,68"},   // the decimal text is a half: away from zero
      {"0.00", 2.665, "2,67"},
      {"0.00", -2.675, "-2,68"},
      {"0.00", 1.005, "1,01"},
      {"0.00", 0.005, "0,01"},
      {"0.00", -0.004, "0,00"},  // never a negative zero
      {"0.00", -0.0, "0,00"},
      {"0", 12.5, "13"},
      {"0", -0.5, "-1"},
      {"0", 1e20, "100000000000000000000"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 1, "1"},  // no decimal comma without decimals
      {"0.##", 1.05, "1,05"},
      {"#.##", 0.5, ",5"},
      {"#", 0, ""},
      {"0.0#", 3, "3,0"},
      {"000000", 42, "000042"},
      {"00.00", 5.5, "05,50"},
      {"#,##0", 1234567, "1.234.567"},
      {"000,000", 12, "000.012"},
      {"0.000", 1.2345, "1,235"},
      {"0.00;(0.00)", -5, "(5,00)"},
      {"0.00;(0.00)", 5, "5,00"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;(0.00);'zero'", -0.001, "zero"},  // zero after rounding takes the zero section
      {"0.00;(0.00)", -0.001, "0,00"},
      {"0.00;;'nada'", -3, "-3,00"},           // empty negative section: positive one with a minus
      {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
      {"R$ #,##0.00", -1, "-R$ 1,00"},
      {"'Total: '0.00", 3, "Total: 3,00"},
      {"\"#\"0", 7, "#7"},
      {"0.00' %'", 12.3, "12,30 %"},
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.00E+00", 0.000123, "1,23E-04"},
      {"0.0E-0", 12345, "1,2E4"},
      {"0.00E+00", 0, "0,00E+00"},
      {"", 1.5, "1,5"},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern \"" << c.pattern << "\" value " << c.value);
    EXPECT_EQ(txt::FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
  }
}

// The pattern plays no part for these values: no decimals and no comma are written.
TEST(FormatFloat, NonFiniteValues) {
  EXPECT_EQ(txt::FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(txt::FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(txt::FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

struct DateCase {
  const char* pattern;
  QDateTime value;
  const char* expected;
};

TEST(FormatDateTime, PatternTable) {
  // Day, month, hour, minute and second all differ, so a mixed-up field shows in the text. The 45
  // milliseconds tell "zzz" (045) from "z" (45).
  const QDateTime tue(QDate(2024, 3, 5), QTime(14, 7, 9, 45));  // a Tuesday
  // Half past midnight is 0:30 on the 24-hour clock and 12:30 on the 12-hour one.
  const QDateTime sun(QDate(2024, 3, 3), QTime(0, 30, 0));
  const QDateTime sat(QDate(2024, 12, 28), QTime(12, 0, 0));
  // The half second shows that "c" leaves the time out when hour, minute and second are zero, even
  // if milliseconds remain.
  const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0, 0, 500));
  const DateCase cases[] = {
      {"dd/mm/yyyy hh:nn:ss", tue, "05/03/2024 14:07:09"},
      {"yyyy-mm-dd", tue, "2024-03-05"},
      {"dd.mm.yyyy", tue, "05.03.2024"},
      {"hh:nn", tue, "14:07"},
      {"yyyymmdd", tue, "20240305"},
      {"d/m/yy", tue, "5/3/24"},
      {"DD/MM/YYYY", tue, "05/03/2024"},
      {"dddd", tue, "terça-feira"},
      {"ddd", tue, "ter"},
      {"dddd", sun, "domingo"},
      {"ddd", sun, "dom"},
      {"dddd", sat, "sábado"},
      {"ddd", sat, "sáb"},
      {"mmmm", tue, "março"},
      {"mmm", tue, "mar"},
      {"mmmm", sat, "dezembro"},
      {"mmm", sat, "dez"},
      {"hh:mm", tue, "14:07"},              // m right after h is minutes
      {"hh:mm dd/mm", tue, "14:07 05/03"},  // after d it is the month again
      {"h:mm", sun, "0:30"},
      {"h:nn am/pm", tue, "2:07 pm"},
      {"hh AM/PM", tue, "02 PM"},
      {"h:nn a/p", sun, "12:30 a"},
      {"h:nn ampm", sat, "12:00 PM"},
      {"dd 'de' mmmm", tue, "05 de março"},
      {"\"dia\" d", tue, "dia 5"},
      {"zzz", tue, "045"},
      {"z", tue, "45"},
      {"c", tue, "05/03/2024 14:07:09"},
      {"c", midnight, "05/03/2024"},  // no time at midnight
      {"ddddd", tue, "05/03/2024"},
      {"dddddd", tue, "terça-feira, 5 de março de 2024"},
      {"t", tue, "14:07"},
      {"tt", tue, "14:07:09"},
      {"hh\"h\"nn", tue, "14h07"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern \"" << c.pattern << "\"");
    EXPECT_EQ(txt::FormatDateTime(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
  }
  // An invalid date gives an empty text, not a pattern filled with zeros.
  EXPECT_EQ(txt::FormatDateTime("dd/mm/yyyy", QDateTime()), QString());
}

// A null expected text marks the one row whose result is too long to write out; the loop builds
// it.
struct FormatCase {
  const char* format;
  QVariantList args;
  const char* expected;
};

// Precision counts digits without the sign (-5 with ".4" is -0005), and for %s it cuts the text,
// while a width never cuts. A '*' takes its number from the argument list before the value. In
// "%*:d" with {1, 42} that number is an index into the whole list, so 42 is printed. After an
// explicit index the next specifier goes on from there: "%1:s %s" prints b and then c. %u and %x
// show -1 as 32 bits, though %d takes 64-bit values.
TEST(Format, SpecifierTable) {
  const FormatCase cases[] = {
      {"%d", {42}, "42"},
      {"%.4d", {42}, "0042"},
      {"%.4d", {-5}, "-0005"},
      {"%5d", {42}, "   42"},
      {"%-5d|", {42}, "42   |"},
      {"%3d", {12345}, "12345"},
      {"%d", {qlonglong(1) << 40}, "1099511627776"},
      {"%u", {-1}, "4294967295"},
      {"%*d", {5, 42}, "   42"},
      {"%*:d", {1, 42}, "42"},
      {"%-*d|", {3, 7}, "7  |"},
      {"%.*f", {1, 2.24}, "2,2"},
      {"%4096d", {1}, nullptr},  // the limit itself: 4095 blanks and the digit
      {"%s", {QStringLiteral("Pão")}, "Pão"},
      {"%10s|", {QStringLiteral("abc")}, "       abc|"},
      {"%-10s|", {QStringLiteral("abc")}, "abc       |"},
      {"%.3s", {QStringLiteral("abcdef")}, "abc"},
      {"%f", {1.5}, "1,50"},
      {"%.2f", {2.675}, "2,68"},
      {"%8.2f", {3.14159}, "    3,14"},
      {"%.0f", {2.5}, "3"},
      {"%.2f", {-0.001}, "0,00"},
      {"%.2f", {3}, "3,00"},
      {"%n", {1234567.891}, "1.234.567,89"},
      {"%.0n", {1234.5}, "1.235"},
      {"%m", {1234.56}, "R$ 1.234,56"},
      {"%m", {-1.0}, "-R$ 1,00"},
      {"%m", {-0.001}, "R$ 0,00"},
      {"%12m|", {5.0}, "     R$ 5,00|"},
      {"%x", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%e", {1234.5}, "1,23450000000000E+003"},
      {"%.3e", {-0.00012345}, "-1,23E-004"},
      {"%g", {0.5}, "0,5"},
      {"%g", {1e20}, "1E20"},
      {"100%%", {}, "100%"},
      {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
      {"%1:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b c"},
      {"Mesa %d - %s: %.2f", {7, QStringLiteral("João"), 10.5}, "Mesa 7 - João: 10,50"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\"");
    // The widest field allowed, 4096 characters, holding the single digit 1 at its right end.
    const QString expected = c.expected ? QString::fromUtf8(c.expected) : QString(4095, QLatin1Char(' ')) + QLatin1Char('1');
    EXPECT_EQ(txt::Format(QString::fromUtf8(c.format), c.args), expected);
  }
}

// Arguments are not converted between kinds: %d refuses 1.5, true and the text "12", and %x
// refuses even 2.0. The index 1 << 40 is there because its low 32 bits are zero; narrowed to an
// int it would pass as the valid index 0.
TEST(Format, WrongOrMissingArgumentRaises) {
  const FormatCase cases[] = {
      {"%d", {1.5}, ""},                     // EConvertError in Delphi
      {"%d", {QStringLiteral("12")}, ""},
      {"%d", {true}, ""},
      {"%x", {2.0}, ""},
      {"%s", {12}, ""},
      {"%f", {QStringLiteral("1,5")}, ""},
      {"%d", {}, ""},
      {"%d %d", {1}, ""},
      {"%2:d", {1, 2}, ""},
      {"%k", {1}, ""},
      {"abc %", {}, ""},
      {"%.2", {1.0}, ""},
      // argument indexes outside the list, also when they come from an argument
      {"%*:d", {-7, 5}, ""},
      {"%*:d", {2, 5}, ""},
      {"%*:d", {qlonglong(1) << 40, 5}, ""},
      {"%-1:d", {1}, ""},
      // widths and precisions past the limit, written or from an argument
      {"%2147483647d", {1}, ""},
      {"%99999999999999999999d", {1}, ""},
      {"%4097s", {QStringLiteral("a")}, ""},
      {"%.2147483647f", {1.0}, ""},
      {"%*d", {4097, 1}, ""},
      {"%*d", {-3, 1}, ""},
      {"%.*f", {-1, 1.0}, ""},
      {"%.*e", {100000, 1.0}, ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\"");
    EXPECT_THROW(txt::Format(QString::fromUtf8(c.format), c.args), std::invalid_argument);
  }
  // The message names what is wrong.
  const std::pair<const char*, const char*> mensagens[] = {
      {"%*:d", "Índice de argumento -7 fora da lista de 2 argumento(s) no formato '%*:'"},
      {"%*d", "Largura -7 fora do limite (0 a 4096) no formato '%*d'"},
      {"%.99999f", "Precisão 99999 fora do limite (0 a 4096) no formato '%.99999f'"},
  };
  for (const auto& [formato, mensagem] : mensagens) {
    try {
      txt::Format(QString::fromUtf8(formato), {-7, 5});
      // Reached only when nothing was thrown. It records the failure and lets the other rows run.
      ADD_FAILURE() << formato;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(mensagem));
    }
  }
}

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

// Halves are judged on the decimal text and go to the even digit: 2.665 gives 2.66 and 2.675 gives
// 2.68. Anything past the half goes up, so 1.2345 gives 1.234 but 1.23451 gives 1.235. Negative
// decimals round to the left of the comma: 1234.5 with -2 gives 1200.
TEST(FormatArredondar, HalvesToEvenOnTheDecimalText) {
  const RoundCase cases[] = {
      {2.675, 2, 2.68},  {2.665, 2, 2.66},    {0.125, 2, 0.12},    {0.135, 2, 0.14},  {1.005, 2, 1.0},
      {-2.675, 2, -2.68}, {-0.125, 2, -0.12}, {2.5, 0, 2},         {3.5, 0, 4},       {0.5, 0, 0},
      {1.2345, 3, 1.234}, {1.23451, 3, 1.235}, {9.995, 2, 10.0},   {9.985, 2, 9.98},  {123.456, 0, 123},
      {0.004, 2, 0},      {0.006, 2, 0.01},   {1e20, 2, 1e20},     {1234.5, -2, 1200}, {0.1 + 0.2, 2, 0.3},
      {1.15, 1, 1.2},     {1.25, 1, 1.2},     {10.0 / 3, 2, 3.33}, {-0.004, 2, 0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
    const double got = txt::Arredondar(c.value, c.decimals);
    // Compared exactly, so the result must be the same double as the written literal, with no
    // residue from scaling.
    EXPECT_EQ(got, c.expected);
    // 0.0 and -0.0 compare equal, so the sign bit has to be checked apart.
    EXPECT_FALSE(std::signbit(got) && got == 0) << "negative zero";
  }
  // The money form gives the same results as two decimals with halves to even.
  EXPECT_EQ(txt::ArredondarMoeda(2.675), 2.68);
  EXPECT_EQ(txt::ArredondarMoeda(0.125), 0.12);
  // NaN passes through. It is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(txt::Arredondar(std::nan(""), 2)));
}

// Where the two money rules part: exact halves of the last digit kept. The
// away-from-zero rule is what formatting with "0.00" and reading back gives.
TEST(FormatArredondarValor, ExactHalvesGoAwayFromZeroWhereHalfToEvenGoesDown) {
  // Each row runs through both rules. They part only where an exact half follows an even digit:
  // 0.125 gives 0.13 or 0.12, but 0.135 gives 0.14 under both.
  struct Caso {
    double valor;
    int decimais;
    double longeDoZero, par;
  };
  const Caso casos[] = {
      {0.125, 2, 0.13, 0.12},   {2.665, 2, 2.67, 2.66},   {9.985, 2, 9.99, 9.98},  {-0.125, 2, -0.13, -0.12},
      {-2.665, 2, -2.67, -2.66}, {5.005, 2, 5.01, 5.0},   {0.005, 2, 0.01, 0.0},   {2.5, 0, 3, 2},
      {0.5, 0, 1, 0},           {1.25, 1, 1.3, 1.2},     // the rules agree off the half and on odd halves
      {2.675, 2, 2.68, 2.68},   {0.135, 2, 0.14, 0.14},  {1.004, 2, 1.0, 1.0},   {1.006, 2, 1.01, 1.01},
      {-0.004, 2, 0, 0},        {10.0 / 3, 2, 3.33, 3.33}, {0.1 + 0.2, 2, 0.3, 0.3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.valor << " to " << c.decimais);
    const double valor = txt::ArredondarValor(c.valor, c.decimais);
    EXPECT_EQ(valor, c.longeDoZero);
    EXPECT_EQ(txt::Arredondar(c.valor, c.decimais), c.par);
    EXPECT_FALSE(std::signbit(valor) && valor == 0) << "negative zero";
  }
  EXPECT_TRUE(std::isnan(txt::ArredondarValor(std::nan(""), 2)));
}

TEST(FormatMoney, ShortAndSameAmount) {
  struct Case {
    double recebido, total;
    bool insuficiente;
  };
  const Case cases[] = {
      {9.99, 10.0, true},
      {9.999, 10.0, false},   // rounds to 10,00
      {9.995, 10.0, false},   // half to even: 10,00
      {9.985, 9.99, true},    // half to even: 9,98
      {10.0, 10.001, false},  // exactly 0.001 below is not "more than"
      {10.0, 10.002, true},
      {0.1 + 0.2, 0.3, false},
      {50.0, 49.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recebido << " / " << c.total);
    EXPECT_EQ(txt::ValorInsuficiente(c.recebido, c.total), c.insuficiente);
  }
  EXPECT_TRUE(txt::MesmoValor(0.1 + 0.2, 0.3));
  // A difference of exactly 0.001 still counts as the same amount. In binary 1.0 - 0.999 comes out
  // slightly above 0.001, so a bare comparison of the difference would fail the next check.
  EXPECT_TRUE(txt::MesmoValor(1.0, 1.001));
  EXPECT_TRUE(txt::MesmoValor(1.0, 0.999));
  EXPECT_FALSE(txt::MesmoValor(1.0, 1.0011));
  EXPECT_FALSE(txt::MesmoValor(-1.0, -1.002));
}

// Uses the fewest digits that still identify the double, which is why 0.1 + 0.2 needs 17. The
// exponent form starts at 1E15 for large values and is used for 1E-6, while 0.00001 is still
// written out.
TEST(FormatFloatToStr, ShortestTextWithComma) {
  const std::pair<double, const char*> cases[] = {
      {0.1, "0,1"},          {10, "10"},        {1.5, "1,5"},
      {-3.25, "-3,25"},      {0, "0"},          {-0.0, "0"},
      {1e20, "1E20"},        {1e15, "1E15"},    {123456789012345.0, "123456789012345"},
      {0.00001, "0,00001"},  {1e-6, "1E-6"},    {1.5e-7, "1,5E-7"},
      {0.1 + 0.2, "0,30000000000000004"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(testing::Message() << value);
    EXPECT_EQ(txt::FloatToStr(value), QString::fromUtf8(expected));
  }
}

// The values include the largest double and the smallest denormal, where a lost digit or a wrong
// exponent would change the number. The comparison is exact.
TEST(FormatFloatToStr, ReadsBackToTheSameDouble) {
  const double values[] = {0.1, 1.0 / 3, 2.675, -1234.5678, 1e20, 1.5e-7, 123456789.123, DBL_MAX, DBL_MIN,
                           std::numeric_limits<double>::denorm_min(), 0.1 + 0.2, 99999999999999.99};
  for (const double v : values) {
    SCOPED_TRACE(testing::Message() << v);
    double back = 0;
    ASSERT_TRUE(txt::TryStrToFloat(txt::FloatToStr(v), back)) << txt::FloatToStr(v).toStdString();
    EXPECT_EQ(back, v);
  }
}

// Either sign can mark the decimals, but only one may appear: "1.234,5" is refused, so text with
// thousands separators does not read back. Blanks and tabs around the number are ignored. "inf",
// "nan" and "0x10", which strtod takes, are refused, and so is "1e999", which is too large for a
// double.
TEST(FormatTryStrToFloat, AcceptsCommaOrPointOnly) {
  const std::pair<const char*, double> good[] = {
      {"1,5", 1.5}, {"1.5", 1.5}, {" 2 ", 2},   {"-3,25", -3.25}, {"+4", 4},          {",5", 0.5},
      {"5,", 5},    {"1E3", 1000}, {"1,5E-7", 1.5e-7}, {"0", 0},  {"\t7,25\t", 7.25},
  };
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    double v = -1;
    ASSERT_TRUE(txt::TryStrToFloat(QString::fromUtf8(text), v));
    EXPECT_EQ(v, expected);
  }
  const char* bad[] = {"", "  ", "1,2,3", "abc", "1.5.2", "1,5.2", "1.234,5", "12abc", "inf",
                       "nan", "--1", "1e", "0x10", "1 2", ",", "-", "1e999"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // The preset value shows that a failed reading leaves the caller's variable untouched.
    double v = 123;
    EXPECT_FALSE(txt::TryStrToFloat(QString::fromUtf8(text), v));
    EXPECT_EQ(v, 123) << "out changed on failure";
  }
  // The default is returned only when the text can't be read.
  EXPECT_EQ(txt::StrToFloatDef("x", 9.5), 9.5);
  EXPECT_EQ(txt::StrToFloatDef("2,5", 9.5), 2.5);
}

// Covers both ends of the int range and the first value past each, which must be refused and not
// wrapped. Leading zeros do not mean octal: "007" is 7.
TEST(FormatTryStrToInt, DecimalWithSign) {
  const std::pair<const char*, int> good[] = {{"42", 42},   {" -7 ", -7}, {"+3", 3}, {"2147483647", 2147483647},
                                              {"-2147483648", INT_MIN}, {"007", 7}};
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    int v = -1;
    ASSERT_TRUE(txt::TryStrToInt(QString::fromUtf8(text), v));
    EXPECT_EQ(v, expected);
  }
  const char* bad[] = {"2147483648", "-2147483649", "", "1.0", "12abc", "-", "0x1F", "1 2", "99999999999999999999"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    int v = 0;
    EXPECT_FALSE(txt::TryStrToInt(QString::fromUtf8(text), v));
  }
  EXPECT_EQ(txt::StrToIntDef("abc", 200), 200);
  EXPECT_EQ(txt::StrToIntDef("150", 200), 150);
}

// At midnight the time is left out, so a date with no time and one at exactly 00:00:00 give the
// same text.
TEST(FormatDateText, WritesBrazilianDates) {
  EXPECT_EQ(txt::DateToStr(QDate(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(txt::DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
  EXPECT_EQ(txt::DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05/03/2024 14:07:09");
  EXPECT_EQ(txt::TimeToStr(QTime(9, 5, 3)), "09:05:03");
  EXPECT_EQ(txt::DateToStr(QDate()), QString());
}

// With slashes the day comes first, and "05/13/2024" is refused rather than read with the month
// first. The year needs four digits. A time needs at least hour and minute, and seconds may be
// missing. Days are checked against the calendar, so 29/02 is read in 2024 and refused in 2023.
TEST(FormatDateText, ReadsBrazilianAndIsoDates) {
  const std::pair<const char*, QDateTime> good[] = {
      {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"5/3/2024 14:07", QDateTime(QDate(2024, 3, 5), QTime(14, 7))},
      {" 05/03/2024 14:07:09 ", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
      {"29/02/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"2024-03-05 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
      {"2024-03-05T14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
  };
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    QDateTime v;
    ASSERT_TRUE(txt::TryStrToDateTime(QString::fromUtf8(text), v));
    EXPECT_EQ(v, expected);
  }
  const char* bad[] = {"31/02/2024", "29/02/2023", "05/13/2024", "2024-13-01", "05/03/2024 25:00",
                       "05/03/2024 14:60", "abc", "", "05/03/24", "05/03/2024 14"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    QDateTime v;
    EXPECT_FALSE(txt::TryStrToDateTime(QString::fromUtf8(text), v));
  }
}

// The same text under the C locale and under Brazilian settings, for the
// process locale (printf/strtod) and for Qt's default locale.
class FormatLocale : public testing::TestWithParam<const char*> {
 protected:
  // Both settings belong to the whole process, so without this the tests that run later would
  // inherit them. It also runs after a skipped test.
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
};

// Under the Brazilian locale printf and strtod use the decimal comma, and under "C" the point.
// Code that leaned on either would pass one run and fail the other.
TEST_P(FormatLocale, ResultsDoNotDependOnTheLocale) {
  const std::string name = GetParam();
  // setlocale returns null and changes nothing when the locale is missing. The test is then
  // skipped, since going on would only repeat the "C" run under another name.
  if (!std::setlocale(LC_ALL, name.c_str())) GTEST_SKIP() << "locale " << name << " not installed";
  // Qt keeps its own default locale apart from the C library's, so both have to be set.
  QLocale::setDefault(name == "C" ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil));

  EXPECT_EQ(txt::FormatFloat("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(txt::Format("%.2f|%n|%m", {1.5, 1234.5, 2.0}), "1,50|1.234,50|R$ 2,00");
  EXPECT_EQ(txt::FloatToStr(0.1), "0,1");
  EXPECT_EQ(txt::StrToFloatDef("1.5", 0), 1.5);
  EXPECT_EQ(txt::StrToFloatDef("1,5", 0), 1.5);
  EXPECT_EQ(txt::Arredondar(2.675, 2), 2.68);
  EXPECT_EQ(txt::FormatDateTime("dddd, dd 'de' mmmm", QDateTime(QDate(2024, 3, 5), QTime(8, 0))),
            "terça-feira, 05 de março");
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatLocale, testing::Values("C", "pt_BR.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           // Test names may hold only letters, digits and underscores, so the
                           // ".UTF-8" ending has to go.
                           return std::string(param.param) == "C" ? std::string("C") : std::string("pt_BR");
                         });

}  // namespace
