#include "platform/money/Currency.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace dfe {
namespace {

__extension__ typedef unsigned __int128 u128;  // room for any int64 times ten

constexpr u128 kLimitePositivo = static_cast<u128>(INT64_MAX);
// The negative side reaches one unit further, because INT64_MIN has the magnitude INT64_MAX + 1.
constexpr u128 kLimiteNegativo = static_cast<u128>(INT64_MAX) + 1;

[[noreturn]] void estouro() { throw std::overflow_error("Valor fora da faixa de Currency"); }

// The number 0.d1d2d3... x 10^inteiros (a digit string with the point after
// its first `inteiros` digits; negative or beyond the end means zeros), in
// ten-thousandths rounded half away from zero. One routine for the digits of
// a double and for those of a text, so both round alike.
Currency deDigitos(bool negativo, const std::string& digitos, int inteiros) {
  const int n = static_cast<int>(digitos.size());
  // Zero or negative for tiny values: 0.00005 arrives as "5" with inteiros -4, so guardar is 0,
  // the loop is skipped and the rounding step alone yields one unit.
  const int guardar = inteiros + 4;  // digits that make whole units
  u128 unidades = 0;
  const u128 limite = negativo ? kLimiteNegativo : kLimitePositivo;
  for (int i = 0; i < guardar; ++i) {
    const int d = i < n ? digitos[static_cast<std::size_t>(i)] - '0' : 0;
    unidades = unidades * 10 + static_cast<u128>(d);
    // Checked after each digit, so the next multiplication by ten cannot overflow u128 and a huge
    // exponent stops the loop early.
    if (unidades > limite) estouro();
  }
  // The first dropped digit decides alone: 2.00005 is "200005" with guardar 5, so 20000 units meet
  // a '5' and become 20001.
  if (guardar >= 0 && guardar < n && digitos[static_cast<std::size_t>(guardar)] >= '5') {
    if (++unidades > limite) estouro();
  }
  if (negativo) {
    // The magnitude of INT64_MIN does not fit an int64, so it cannot be cast and then negated like
    // the others.
    return Currency::DeBruto(unidades == kLimiteNegativo ? INT64_MIN : -static_cast<std::int64_t>(unidades));
  }
  return Currency::DeBruto(static_cast<std::int64_t>(unidades));
}

QString digitosDe(u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

u128 absoluto(std::int64_t v) {
  // Adding 1 before negating keeps INT64_MIN in range; the 1 is given back in u128.
  return v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v);
}

}  // namespace

Currency Currency::DeInteiro(std::int64_t n) {
  std::int64_t v = 0;
  if (__builtin_mul_overflow(n, Escala, &v)) estouro();
  return Currency(v);
}

Currency Currency::DeDouble(double value) {
  if (!std::isfinite(value)) estouro();
  if (value == 0) return Currency();
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string s(buf, res.ptr);  // "d.ddde+XX", shortest digits that read back
  const std::size_t e = s.find('e');
  std::string digitos;
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] != '.') digitos.push_back(s[i]);
  }
  const int expoente = std::stoi(s.substr(e + 1));
  // Scientific form has one digit before the point: 12.5 is 1.25e+01, so the digits "125" go with
  // two whole places.
  return deDigitos(value < 0, digitos, expoente + 1);
}

bool Currency::TentarDeTexto(QStringView texto, Currency& out) {
  texto = texto.trimmed();
  qsizetype i = 0;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
    negativo = texto[i] == QLatin1Char('-');
    ++i;
  }
  std::string digitos;
  int inteiros = -1;
  for (; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digitos.push_back(static_cast<char>(c.unicode()));
    } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && inteiros < 0) {
      // A second separator finds inteiros already set and is refused, so "1.234,56" fails.
      inteiros = static_cast<int>(digitos.size());
    } else {
      return false;
    }
  }
  if (digitos.empty()) return false;
  if (inteiros < 0) inteiros = static_cast<int>(digitos.size());
  try {
    out = deDigitos(negativo, digitos, inteiros);
  } catch (const std::overflow_error&) {
    return false;
  }
  return true;
}

double Currency::ToDouble() const {
  constexpr std::int64_t kExatoEmDouble = std::int64_t{1} << 53;
  if (v_ > -kExatoEmDouble && v_ < kExatoEmDouble) {
    // Both operands exact, so the quotient is the double nearest the decimal.
    return static_cast<double>(v_) / static_cast<double>(Escala);
  }
  // Casting such a count would round once and dividing would round again; parsing the decimal text
  // rounds a single time.
  const std::string s = ToString().toStdString();
  double d = 0;
  std::from_chars(s.data(), s.data() + s.size(), d);
  return d;
}

QString Currency::Texto(int casas, QChar separador) const {
  if (casas < 0) casas = 0;
  u128 v = absoluto(v_);
  int decimais = 4;
  if (casas < 4) {
    u128 divisor = 1;
    for (int i = casas; i < 4; ++i) divisor *= 10;
    const u128 resto = v % divisor;
    v /= divisor;
    // Rounds the magnitude, so both signs behave alike: -1.2350 with two places has v 12350 and
    // remainder 50 of 100, giving "-1.24".
    if (resto * 2 >= divisor) ++v;
    decimais = casas;
  }
  QString digitos = digitosDe(v);
  // Pads until one digit stands before the point: 5 units with four decimals become "00005", then
  // "0.0005".
  if (digitos.size() <= decimais) digitos = QString(decimais - digitos.size() + 1, QLatin1Char('0')) + digitos;
  QString s = (v_ < 0 && v != 0) ? QStringLiteral("-") : QString();
  s += QStringView(digitos).left(digitos.size() - decimais);
  if (casas > 0) {
    s += separador;
    s += QStringView(digitos).right(decimais);
    if (casas > 4) s += QString(casas - 4, QLatin1Char('0'));
  }
  return s;
}

QString Currency::ToString() const {
  // Four decimals guarantee a point, which stops the trimming before the whole part: "10.0000"
  // becomes "10." and then "10".
  QString s = Texto(4);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

Currency Currency::operator-() const {
  if (v_ == INT64_MIN) estouro();
  return Currency(-v_);
}

Currency Currency::operator+(Currency o) const {
  std::int64_t r = 0;
  if (__builtin_add_overflow(v_, o.v_, &r)) estouro();
  return Currency(r);
}

Currency Currency::operator-(Currency o) const {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(v_, o.v_, &r)) estouro();
  return Currency(r);
}

Currency Currency::operator*(std::int64_t n) const {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(v_, n, &r)) estouro();
  return Currency(r);
}

}  // namespace dfe
