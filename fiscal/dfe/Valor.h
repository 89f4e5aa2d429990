#pragma once
// The value a fiscal writer hands to the XML generator for one field, and the
// value the tag reader gives back: empty, a text, an integer, a double, a
// Currency, a date and time, or a Boolean. Built implicitly from the model's
// own types, so writers pass their fields as they are. Every conversion here
// is fixed ("." as decimal point, dd/mm/yyyy dates): no locale enters.
#include <QString>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "fiscal/dfe/Conversao.h"
#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"

namespace dfe {

// Decimal places of the decimal field types (tcDe1 to tcDe10); 0 for the others.
int CasasDecimais(TvvnTipoCampo tipo);

class Valor {
 public:
  enum class Tipo : std::uint8_t { Vazio, Texto, Inteiro, Real, Moeda, Data, Booleano };

  Valor() noexcept = default;
  Valor(const QString& texto) : v_(texto) {}
  Valor(QString&& texto) : v_(std::move(texto)) {}
  Valor(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
             (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
  Valor(T n) : v_(static_cast<std::int64_t>(n)) {}
  template <std::floating_point T>
  Valor(T d) : v_(static_cast<double>(d)) {}
  Valor(Currency c) : v_(c) {}
  Valor(const DataHora& d) : v_(d) {}
  // Only a real bool: a pointer or a number must not turn into one.
  template <std::same_as<bool> B>
  Valor(B b) : v_(static_cast<bool>(b)) {}

  Tipo tipo() const { return static_cast<Tipo>(v_.index()); }
  bool EhVazio() const { return tipo() == Tipo::Vazio; }

  // The plain text form: a text as it is, integers in decimal, doubles and
  // Currency in their shortest exact digits with "." ("1.5", "10"), a date as
  // dd/mm/yyyy with hh:nn:ss unless it is midnight, "True"/"False", empty.
  QString AsString() const;
  // Numbers convert among themselves (a double to an integer rounds half away
  // from zero, to a Currency through its shortest digits); a text must be such
  // a number; empty gives 0. Anything else raises std::invalid_argument.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsFloat() const;
  Currency AsCurrency() const;
  // A date, or empty (the zero date); anything else raises std::invalid_argument.
  DataHora AsDataHora() const;
  // A Boolean, or empty (false); anything else raises std::invalid_argument.
  bool AsBoolean() const;

  // The stored value when it has that type (nullptr otherwise).
  const QString* SeTexto() const { return std::get_if<QString>(&v_); }
  const std::int64_t* SeInteiro() const { return std::get_if<std::int64_t>(&v_); }
  const double* SeReal() const { return std::get_if<double>(&v_); }
  const Currency* SeMoeda() const { return std::get_if<Currency>(&v_); }
  const DataHora* SeData() const { return std::get_if<DataHora>(&v_); }
  const bool* SeBooleano() const { return std::get_if<bool>(&v_); }

  friend bool operator==(const Valor&, const Valor&) = default;

 private:
  // Order as Tipo.
  std::variant<std::monostate, QString, std::int64_t, double, Currency, DataHora, bool> v_;
};

}  // namespace dfe
