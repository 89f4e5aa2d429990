#pragma once
// Check digits of the Brazilian registration numbers (CPF, CNPJ) and the
// modulo-11 rule they share with the fiscal access key and other codes.
#include <QString>
#include <QStringView>

namespace txt {

// The modulo-11 check digit of a run of decimal digits: weighted from the
// rightmost digit with pesoInicial, pesoInicial + 1, ... up to pesoMaximo and
// then again from pesoInicial; with r the sum modulo 11 the digit is 0 when r
// is 0 or 1, else 11 - r. Characters that are not digits count as 0.
int DigitoModulo11(QStringView digitos, int pesoInicial = 2, int pesoMaximo = 9);

// Only the characters 0 to 9 of the text.
QString ApenasDigitos(QStringView texto);

// The check digits of a CPF (11 digits) or a CNPJ (14 digits). Punctuation is
// dropped first; a number made only of zeros is not valid.
bool CPFValido(const QString& texto);
bool CNPJValido(const QString& texto);

}  // namespace txt
