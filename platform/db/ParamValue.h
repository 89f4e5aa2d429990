#pragma once
// The one conversion of a C++ value into the variant a statement parameter
// carries. Only kinds that have a column type convert: truth values, integers
// of every width, reals, texts (QString, QStringView, QLatin1String, C strings,
// single characters), dates, times, date-times, bytes and variants (copied; an
// empty variant is NULL). Any other kind (an enum, a pointer, a list, a struct)
// does not compile: a value that silently became NULL would be written as
// nothing.
//
//   db::toParam(3)                         QVariant(int 3)
//   db::toParams(id, 2.5f, QTime(10, 0))   {3, 2.5, 10:00}
//   static_assert(!db::Bindable<MyEnum>);
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace db {

namespace detail {

// No definition: a kind without a conversion is not bindable.
template <typename T, typename = void>
struct ParamConversion;

template <typename T>
inline constexpr bool isCharacter = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                                    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <>
struct ParamConversion<bool> {
  static QVariant convert(bool v) { return QVariant(v); }
};

// Integers of any width and sign (not the character types): 32-bit ones as int,
// wider ones as 64 bits (an unsigned one above the signed range keeps its value).
template <std::integral T>
struct ParamConversion<T, std::enable_if_t<!std::same_as<T, bool> && !isCharacter<T>>> {
  static QVariant convert(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int)) return QVariant(static_cast<int>(v));
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) < sizeof(int)) return QVariant(static_cast<int>(v));
    else if constexpr (std::is_signed_v<T>) return QVariant(static_cast<qlonglong>(v));
    else if (static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(std::numeric_limits<qlonglong>::max()))
      return QVariant(static_cast<qlonglong>(v));
    else
      return QVariant(static_cast<qulonglong>(v));
  }
};

template <>
struct ParamConversion<double> {
  static QVariant convert(double v) { return QVariant(v); }
};

// A float is the decimal it was written as (2.1f binds 2.1, not 2.0999999046).
template <>
struct ParamConversion<float> {
  static QVariant convert(float v) {
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto - 1, v);
    *r.ptr = '\0';
    return QVariant(std::strtod(texto, nullptr));
  }
};

template <>
struct ParamConversion<QString> {
  static QVariant convert(const QString& v) { return QVariant(v); }
};
template <>
struct ParamConversion<QStringView> {
  static QVariant convert(QStringView v) { return QVariant(v.toString()); }
};
template <>
struct ParamConversion<QLatin1String> {
  static QVariant convert(QLatin1String v) { return QVariant(QString(v)); }
};
template <>
struct ParamConversion<const char*> {
  static QVariant convert(const char* v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); }
};
template <>
struct ParamConversion<char*> {
  static QVariant convert(const char* v) { return ParamConversion<const char*>::convert(v); }
};
template <std::size_t N>
struct ParamConversion<char[N]> {
  static QVariant convert(const char (&v)[N]) { return QVariant(QString::fromUtf8(v)); }
};
template <>
struct ParamConversion<QChar> {
  static QVariant convert(QChar v) { return QVariant(QString(v)); }
};
template <>
struct ParamConversion<char> {
  static QVariant convert(char v) { return QVariant(QString(QLatin1Char(v))); }
};

template <>
struct ParamConversion<QDate> {
  static QVariant convert(const QDate& v) { return QVariant(v); }
};
template <>
struct ParamConversion<QTime> {
  static QVariant convert(const QTime& v) { return QVariant(v); }
};
template <>
struct ParamConversion<QDateTime> {
  static QVariant convert(const QDateTime& v) { return QVariant(v); }
};
template <>
struct ParamConversion<QByteArray> {
  static QVariant convert(const QByteArray& v) { return QVariant(v); }
};
template <>
struct ParamConversion<QVariant> {
  static QVariant convert(const QVariant& v) { return v; }
};

}  // namespace detail

// A kind of value that binds to a statement parameter.
template <typename T>
concept Bindable = requires(const T& v) {
  { detail::ParamConversion<std::remove_cvref_t<T>>::convert(v) } -> std::same_as<QVariant>;
};

template <Bindable T>
QVariant toParam(const T& v) {
  return detail::ParamConversion<std::remove_cvref_t<T>>::convert(v);
}

// The values in order, as the positional value list of a statement.
template <Bindable... T>
QVariantList toParams(const T&... v) {
  return QVariantList{toParam(v)...};
}

}  // namespace db
