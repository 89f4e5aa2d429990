#pragma once
// Brazilian number and date formatting, independent of the process locale.
//
// The program was written for Brazilian regional settings: decimal comma,
// thousands point, dates as dd/mm/yyyy. Every routine here gives that result
// whatever LANG/LC_ALL or QLocale::setDefault say.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace txt {

// Delphi-style FormatFloat: "0.00", "#,##0.00", "#,##0.###", "000000", "0.00;-0.00;zero",
// literal text in quotes. "." in the pattern is the decimal point, "," the
// thousands separator; they print as "," and "." respectively.
QString FormatFloat(const QString& pattern, double value);

// Delphi-style FormatDateTime: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// am/pm, "/" and ":" separators, quoted literals, "c" (short date + long time).
// Day and month names are Portuguese; patterns are taken exactly as Delphi takes them.
QString FormatDateTime(const QString& pattern, const QDateTime& value);

// Delphi-style Format: %d %u %s %f %e %g %n %m %x with width, precision and
// "-" alignment ("%.2f", "%5.1f", "%-10s", "%.4d", "%3d"). Floats use the
// decimal comma; %n adds thousands points; %m is money ("R$ 1.234,56").
// "%1:s" takes argument 1 (the index may come from an argument: "%*:s").
// A missing or wrong-typed argument, an argument index outside the list, or a
// width or precision outside 0 to LIMITE_LARGURA_FORMATO raises
// std::invalid_argument with a Portuguese message.
constexpr int LIMITE_LARGURA_FORMATO = 4096;
QString Format(const QString& format, const QVariantList& args);

// Shortest text that reads back to the same double, with a decimal comma ("1,5", "10", "0,1").
QString FloatToStr(double value);

// Reads a number written with a decimal comma or a decimal point ("1,5", "1.5",
// " 2 ", "-3,25"). No thousands separators. Empty or bad text gives false.
bool TryStrToFloat(const QString& text, double& out);
double StrToFloatDef(const QString& text, double def);
// Reads an amount or a quantity as people type it in Brazil: the comma is the
// decimal mark and points group the thousands ("1.234,56", "1234,56", "100,00",
// "100", "-3,5", "R$ 10,00", "1.234"); without a comma a single point followed
// by other than three digits is the point of a numeric keypad ("10.5"). False
// for anything else (empty text too), with `casas` the decimals typed.
bool TryLerValorDigitado(const QString& text, double& out, int& casas);
// The amounts the system takes: at most 9.999.999.999.999,99 either way (the
// widest money column, numeric(15,2); every cent of it is exact in a double).
// Beyond it, NaN and the infinities are no amount: forms and routines refuse
// them with MotivoValorForaDaFaixa before anything is written.
inline constexpr double kMaiorValor = 9999999999999.99;
bool ValorNaFaixa(double value);
// "O valor 1e+20 está fora da faixa aceita (até 9.999.999.999.999,99)." with
// the value as it came (typed text, or the number).
QString MotivoValorForaDaFaixa(const QString& valor);
QString MotivoValorForaDaFaixa(double value);
// What a routine raises for such an amount, before it writes anything; its
// text is MotivoValorForaDaFaixa.
class ValorForaDaFaixaErro : public std::invalid_argument {
 public:
  explicit ValorForaDaFaixaErro(double value);
};
// A payment a closing takes: an amount within the range above and no more
// than a sane multiple of what is due, 100 times it or R$ 1.000,00 over it,
// whichever is more (a 100 note for a 0,50 coffee passes; 90.000,00 typed for
// a 90,00 sale does not). False with the message that says why.
bool PagamentoAceitavel(double valor, double devido, QString& motivo);
// A number of an outside document (JSON, a channel's answer): an optional
// sign, digits with an optional decimal point and an optional exponent, blanks
// around. "NaN", "inf", "Infinity", hexadecimal and anything outside the range
// above are refused (false).
bool LerNumeroExterno(const QString& text, double& out);
// The text is meant as a number but is none the system takes: "NaN", "inf",
// "Infinity" (any case, any sign) or a number past the range above ("1e20",
// "1e400"). A reader that takes an unreadable text as 0 refuses these.
bool NumeroForaDaFaixa(const QString& text);
bool TryStrToInt(const QString& text, int& out);  // decimal, optional sign, surrounding blanks
int StrToIntDef(const QString& text, int def);

// dd/mm/yyyy, dd/mm/yyyy hh:nn:ss (Delphi DateTimeToStr: time left out at midnight), hh:nn:ss.
QString DateToStr(const QDate& d);
QString DateTimeToStr(const QDateTime& dt);
QString TimeToStr(const QTime& t);
// Reads dd/mm/yyyy[ hh:nn[:ss]] (also yyyy-mm-dd[ hh:nn[:ss]]); false when it is not a valid date.
bool TryStrToDateTime(const QString& text, QDateTime& out);
// The same text as the date and the time of day written (00:00 when there is
// none), with no time zone: a wall-clock time a local clock skipped stays as it is.
bool TryStrToDateAndTime(const QString& text, QDate& date, QTime& time);

// Rounds to the given number of decimals, exact halves to the even digit, reading
// the value as its shortest decimal text (so 2.675 is a half and gives 2.68,
// 0.125 gives 0.12).
double Arredondar(double value, int decimals);
// Money: two decimals, halves to even.
double ArredondarMoeda(double value);
// Rounds as formatting with "0.00" (as many zeros as decimals) and reading the
// text back does: exact halves away from zero (0.125 gives 0.13, -0.125
// -0.13), the value read as its shortest decimal text. The SAT CF-e path rounds
// with this one; the NFC-e path with Arredondar.
double ArredondarValor(double value, int decimals);

// The amount-received rule: short when the received amount, rounded to two
// decimals, falls more than 0.001 below the total.
bool ValorInsuficiente(double recebido, double total);
// Two amounts are the same money when they differ by at most 0.001.
bool MesmoValor(double a, double b);

}  // namespace txt
