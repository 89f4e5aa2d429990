#include "fiscal/dfe/FormatacaoCampo.h"

#include <cmath>

#include "fiscal/dfe/TextoXML.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Format.h"

namespace dfe {

// Sizes count code points, as the schemas do (a character outside the BMP is one).
qsizetype ComprimentoCampo(QStringView s) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (!(s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate())) ++n;
  }
  return n;
}

// Filled on the left with "0" up to `min` code points; a leading "-" stays in front.
QString PreencherZerosCampo(const QString& s, int min) {
  const qsizetype falta = min - ComprimentoCampo(s);
  if (falta <= 0) return s;
  const qsizetype sinal = s.startsWith(QLatin1Char('-')) ? 1 : 0;
  return QString(s).insert(sinal, QString(falta, QLatin1Char('0')));
}

// An integer value of the given width; false for anything that is not one
// (a fraction, a text that is no integer, a date, a Boolean, out of range).
bool LerInteiroCampo(const Valor& valor, bool de64bits, std::int64_t& n) {
  n = 0;
  bool ok = true;
  if (const std::int64_t* i = valor.SeInteiro()) {
    n = *i;
  } else if (const double* d = valor.SeReal()) {
    ok = std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 9223372036854775808.0;
    if (ok) n = static_cast<std::int64_t>(*d);
  } else if (const Currency* c = valor.SeMoeda()) {
    ok = c->Inteiro();
    if (ok) n = c->Bruto() / Currency::Escala;
  } else if (const QString* t = valor.SeTexto()) {
    const QString s = TrimControle(*t);
    if (!s.isEmpty()) n = s.toLongLong(&ok);
  } else if (!valor.EhVazio()) {
    ok = false;
  }
  if (ok && !de64bits && (n < INT32_MIN || n > INT32_MAX)) ok = false;
  if (!ok) n = 0;
  return ok;
}

// The number with exactly `casas` decimals, "." as separator, half away from
// zero: Currency and integers exactly, doubles by FormatFloat's digits. False
// (and zero) when the value is no number; `zero` tells whether it is 0.
bool FormatarDecimalCampo(const Valor& valor, int casas, bool suprimir, QString& texto, bool& zero) {
  zero = false;
  if (const Currency* c = valor.SeMoeda()) {
    zero = c->Zero();
    texto = suprimir && c->Inteiro() ? c->Texto(0) : c->Texto(casas);
    return true;
  }
  if (const std::int64_t* n = valor.SeInteiro()) {
    zero = *n == 0;
    texto = QString::number(*n);
    if (!suprimir) texto += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    return true;
  }
  double d = 0;
  bool ok = false;
  if (const double* r = valor.SeReal()) {
    d = *r;
    ok = true;
  } else if (const QString* t = valor.SeTexto()) {
    ok = txt::TryStrToFloat(*t, d);
  }
  if (ok && std::isfinite(d)) {
    zero = d == 0;
    const bool inteiro = suprimir && d == std::trunc(d);
    const QString mascara = inteiro ? QStringLiteral("0") : QStringLiteral("0.") + QString(casas, QLatin1Char('0'));
    texto = txt::FormatFloat(mascara, d).replace(QLatin1Char(','), QLatin1Char('.'));
    return true;
  }
  // What the layouts have always carried for an unreadable number.
  zero = true;
  texto = suprimir ? QStringLiteral("0") : QStringLiteral("0.00");
  return false;
}

bool ValorEmBranco(const Valor& valor) {
  const QString* t = valor.SeTexto();
  return valor.EhVazio() || (t && TrimControle(*t).isEmpty());
}

QString FormatarDataCampo(TvvnTipoCampo tipo, const DataHora& d) {
  switch (tipo) {
    case tcDat: return d.Formatar(QStringLiteral("yyyy-MM-dd"));
    case tcDatCFe: return d.Formatar(QStringLiteral("yyyyMMdd"));
    case tcDatHor: return d.Formatar(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case tcDatHorCFe: return d.Formatar(QStringLiteral("yyyyMMddHHmmss"));
    case tcHor: return d.Formatar(QStringLiteral("HH:mm:ss"));
    case tcHorCFe: return d.Formatar(QStringLiteral("HHmmss"));
    case tcDatVcto: return d.Formatar(QStringLiteral("dd/MM/yyyy"));
    case tcDatBol: return d.Formatar(QStringLiteral("ddMMyyyy"));  // the reader's form
    default: return QString();
  }
}

NumeroCNPJCPF PrepararCNPJCPF(const QString& CNPJCPF, bool obrigatorio, bool PreencheZeros) {
  NumeroCNPJCPF r;
  r.numero = txt::ApenasDigitos(TrimControle(CNPJCPF));
  const qsizetype n = r.numero.size();
  r.cpf = n >= 1 && n <= 11;
  if (r.cpf) {
    if (PreencheZeros && n != 11) r.numero = r.numero.rightJustified(11, QLatin1Char('0'));
  } else if (PreencheZeros && n < 14 && (obrigatorio || n > 0)) {
    r.numero = r.numero.rightJustified(14, QLatin1Char('0'));
  }
  return r;
}

}  // namespace dfe
