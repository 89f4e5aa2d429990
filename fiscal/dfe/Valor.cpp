/*
 * Turns one stored value into the type the caller asks for: text, integer, double, money, date or
 * Boolean. Each conversion looks at the stored alternative, returns as soon as it has a result,
 * and otherwise drops to naoConverte, which raises std::invalid_argument quoting the value's
 * AsString form. An empty value gives the target's own zero instead of raising. AsInteger has no
 * rules of its own beyond the range, since it narrows what AsInt64 returns.
 */
#include "fiscal/dfe/Valor.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/Format.h"

namespace dfe {
namespace {

// Being noreturn lets the conversions below end on this call without a return value. It relies on
// AsString, which therefore must not call back here.
[[noreturn]] void naoConverte(const Valor& v, const char* como) {
  throw std::invalid_argument(QStringLiteral("O valor \"%1\" não pode ser lido como %2.")
                                  .arg(v.AsString(), QString::fromUtf8(como))
                                  .toStdString());
}

}  // namespace

int CasasDecimais(TvvnTipoCampo tipo) {
  switch (tipo) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return 0;
  }
}

QString Valor::AsString() const {
  switch (tipo()) {
    case Tipo::Vazio:
      return QString();
    case Tipo::Texto:
      return *SeTexto();
    case Tipo::Inteiro:
      return QString::number(*SeInteiro());
    case Tipo::Real:
      return txt::FloatToStr(*SeReal()).replace(QLatin1Char(','), QLatin1Char('.'));
    case Tipo::Moeda:
      return SeMoeda()->ToString();
    case Tipo::Data: {
      const DataHora& d = *SeData();
      return d.Formatar(d.Hora() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case Tipo::Booleano:
      return *SeBooleano() ? QStringLiteral("True") : QStringLiteral("False");
  }
  // Reached only by a variant left valueless by an exception, whose index matches no case.
  return QString();
}

std::int64_t Valor::AsInt64() const {
  switch (tipo()) {
    case Tipo::Vazio:
      return 0;
    case Tipo::Inteiro:
      return *SeInteiro();
    case Tipo::Real: {
      const double d = *SeReal();
      // 2^63 is exact in a double; anything at or past it does not fit.
      if (!std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0) break;
      // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
      return std::llround(d);
    }
    case Tipo::Moeda: {
      const Currency c = *SeMoeda();
      // Division truncates toward zero and the remainder keeps the sign, so both signs are tested:
      // -2.50 splits into -2 and minus half a unit, and gives -3, as the double case does.
      const std::int64_t inteiros = c.Bruto() / Currency::Escala;
      const std::int64_t resto = c.Bruto() % Currency::Escala;
      if (resto >= Currency::Escala / 2) return inteiros + 1;
      if (resto <= -Currency::Escala / 2) return inteiros - 1;
      return inteiros;
    }
    case Tipo::Texto: {
      bool ok = false;
      const std::int64_t n = SeTexto()->trimmed().toLongLong(&ok);
      if (ok) return n;
      break;
    }
    case Tipo::Data:
    case Tipo::Booleano:
      break;
  }
  naoConverte(*this, "número inteiro");
}

std::int32_t Valor::AsInteger() const {
  const std::int64_t n = AsInt64();
  // The range is tested on the 64-bit result, before the cast could drop the high bits.
  if (n < INT32_MIN || n > INT32_MAX) naoConverte(*this, "número inteiro de 32 bits");
  return static_cast<std::int32_t>(n);
}

double Valor::AsFloat() const {
  switch (tipo()) {
    case Tipo::Vazio:
      return 0;
    case Tipo::Inteiro:
      return static_cast<double>(*SeInteiro());
    case Tipo::Real:
      return *SeReal();
    case Tipo::Moeda:
      return SeMoeda()->ToDouble();
    case Tipo::Texto: {
      double d = 0;
      if (txt::TryStrToFloat(*SeTexto(), d)) return d;
      break;
    }
    case Tipo::Data:
    case Tipo::Booleano:
      break;
  }
  naoConverte(*this, "número");
}

Currency Valor::AsCurrency() const {
  switch (tipo()) {
    case Tipo::Vazio:
      return Currency();
    case Tipo::Inteiro:
    case Tipo::Real:
      // A number past the money range (a field of 41 digits) is no amount.
      try {
        // The overflow error is swallowed so that the caller meets the same std::invalid_argument
        // as for unreadable text.
        return SeInteiro() ? Currency::DeInteiro(*SeInteiro()) : Currency::DeDouble(*SeReal());
      } catch (const std::overflow_error&) {
        break;
      }
    case Tipo::Moeda:
      return *SeMoeda();
    case Tipo::Texto: {
      Currency c;
      if (Currency::TentarDeTexto(*SeTexto(), c)) return c;
      break;
    }
    case Tipo::Data:
    case Tipo::Booleano:
      break;
  }
  naoConverte(*this, "valor monetário");
}

DataHora Valor::AsDataHora() const {
  if (EhVazio()) return DataHora();
  if (const DataHora* d = SeData()) return *d;
  if (const QString* t = SeTexto()) {
    // Blank text counts as an empty date here, whereas AsInt64 and AsBoolean raise on it.
    if (t->trimmed().isEmpty()) return DataHora();
    QDate data;
    QTime hora;
    if (txt::TryStrToDateAndTime(*t, data, hora)) return DataHora(data, hora);
  }
  naoConverte(*this, "data e hora");
}

bool Valor::AsBoolean() const {
  if (EhVazio()) return false;
  if (const bool* b = SeBooleano()) return *b;
  // Integers are the one numeric type accepted: 1 reads as true, but a double or a Currency
  // raises.
  if (const std::int64_t* n = SeInteiro()) return *n != 0;
  if (const QString* t = SeTexto()) {
    const QString s = t->trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  naoConverte(*this, "verdadeiro ou falso");
}

}  // namespace dfe
