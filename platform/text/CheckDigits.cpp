/*
 * Computes modulo-11 check digits and validates CPF and CNPJ numbers with them. Both validators
 * keep the digits, check their count, reject all zeros and then recompute the last two digits.
 */
#include "platform/text/CheckDigits.h"

namespace txt {
namespace {

bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Zeros alone would satisfy the arithmetic, as a sum of 0 gives digit 0, so they need this
// separate test.
bool somenteZeros(const QString& d) {
  for (QChar c : d)
    if (c != QLatin1Char('0')) return false;
  return true;
}

// The last two digits are the check digits of the ones before them.
bool digitosConferem(const QString& d, int pesoMaximo) {
  // Needs at least two digits; the callers test the length first.
  const qsizetype n = d.size();
  return DigitoModulo11(QStringView(d).left(n - 2), 2, pesoMaximo) == d[n - 2].unicode() - '0' &&
         DigitoModulo11(QStringView(d).left(n - 1), 2, pesoMaximo) == d[n - 1].unicode() - '0';
}

}  // namespace

int DigitoModulo11(QStringView digitos, int pesoInicial, int pesoMaximo) {
  int soma = 0;
  int peso = pesoInicial;
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    // Another character adds nothing but still uses up a weight.
    if (ehDigito(digitos[i])) soma += (digitos[i].unicode() - '0') * peso;
    peso = peso >= pesoMaximo ? pesoInicial : peso + 1;
  }
  // "123" gives 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6.
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

QString ApenasDigitos(QStringView texto) {
  QString r;
  for (QChar c : texto)
    if (ehDigito(c)) r += c;
  return r;
}

// CPF weights run 2 to 11 without repeating; the CNPJ's 2 to 9 and again.
bool CPFValido(const QString& texto) {
  const QString d = ApenasDigitos(texto);
  return d.size() == 11 && !somenteZeros(d) && digitosConferem(d, 11);
}

bool CNPJValido(const QString& texto) {
  const QString d = ApenasDigitos(texto);
  return d.size() == 14 && !somenteZeros(d) && digitosConferem(d, 9);
}

}  // namespace txt
