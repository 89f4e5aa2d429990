#pragma once
// Fixed-point money of the fiscal models: a signed 64-bit count of
// ten-thousandths (four decimals), as the older program's Currency type.
// Arithmetic is exact; any result outside the 64-bit range raises
// std::overflow_error instead of wrapping round.
#include <QChar>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

namespace dfe {

class Currency {
 public:
  static constexpr std::int64_t Escala = 10000;  // units per 1.0000

  constexpr Currency() noexcept = default;

  // The value `bruto` / 10000 (no check needed: every int64 is a Currency).
  static constexpr Currency DeBruto(std::int64_t bruto) noexcept { return Currency(bruto); }
  // A whole number; raises when it does not fit (|n| > 922337203685477).
  static Currency DeInteiro(std::int64_t n);
  // From a double through its shortest decimal digits (so 0.1 is exactly
  // 0.1000 and 2.00005 rounds to 2.0001), rounded to four places half away
  // from zero. NaN, infinities and values out of range raise.
  static Currency DeDouble(double value);
  // A decimal text: optional sign, digits, optionally "." or "," and more
  // digits (extra decimals rounded half away from zero). False when it is
  // not such a number or does not fit.
  static bool TentarDeTexto(QStringView texto, Currency& out);

  static constexpr Currency Maximo() noexcept { return Currency(INT64_MAX); }
  static constexpr Currency Minimo() noexcept { return Currency(INT64_MIN); }

  constexpr std::int64_t Bruto() const noexcept { return v_; }
  // The nearest double (exact decimal digits read back for every value that
  // a double can tell apart, so DeDouble(x.ToDouble()) == x below 2^53 units).
  double ToDouble() const;
  bool Inteiro() const noexcept { return v_ % Escala == 0; }
  bool Zero() const noexcept { return v_ == 0; }

  // Exactly `casas` decimals (0 gives no separator): more than four are
  // zeros, fewer round half away from zero. Never "-0.00".
  QString Texto(int casas, QChar separador = QLatin1Char('.')) const;
  // The shortest exact text: "1.5", "10", "-0.0001".
  QString ToString() const;

  Currency operator-() const;
  Currency operator+(Currency o) const;
  Currency operator-(Currency o) const;
  Currency operator*(std::int64_t n) const;
  friend Currency operator*(std::int64_t n, Currency c) { return c * n; }
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  Currency& operator*=(std::int64_t n) { return *this = *this * n; }

  friend constexpr bool operator==(Currency, Currency) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Currency, Currency) noexcept = default;

 private:
  constexpr explicit Currency(std::int64_t v) noexcept : v_(v) {}
  std::int64_t v_ = 0;
};

}  // namespace dfe
