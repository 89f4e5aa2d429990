#include "fiscal/emission/CodigoNumerico.h"

#include <QString>
#include <algorithm>
#include <iterator>

int GerarCodigoNumerico(int mes, int dia, long long numero) {
  static constexpr long long kRecusados[] = {0,        1234567,  11111111, 12345678, 22222222, 23456789, 33333333,
                                             34567890, 44444444, 45678901, 55555555, 56789012, 66666666, 67890123,
                                             77777777, 78901234, 88888888, 89012345, 90123456, 99999999};
  const QString texto = QString::number(mes) + QString::number(dia) + QString::number(numero < 0 ? -numero : numero);
  // At most 2 + 2 + 19 digits: the last eight are taken from the text itself,
  // so no value overflows on the way.
  long long codigo = texto.right(8).toLongLong();
  // 99999999 + 123 would take a ninth digit: the code stays within eight.
  if (std::find(std::begin(kRecusados), std::end(kRecusados), codigo) != std::end(kRecusados))
    codigo = (codigo + 123) % 100000000;
  return static_cast<int>(codigo);
}
