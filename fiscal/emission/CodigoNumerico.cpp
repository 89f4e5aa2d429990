#include "fiscal/emission/CodigoNumerico.h"

#include <QString>
#include <stdexcept>

#include "fiscal/dfe/ChaveAcesso.h"

int GerarCodigoNumerico(int mes, int dia, qint64 numero) {
  if (numero < 0) throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(numero).toStdString());
  const QString texto = QString::number(mes) + QString::number(dia) + QString::number(numero);
  // the last eight digits: a number of more digits would overflow the key's field
  const int codigo = texto.right(8).toInt();
  // -1: the code is checked against the forbidden list only, never against the number
  return dfe::ValidarCodigoNumerico(codigo, -1, 8) ? codigo : (codigo + 123) % 100000000;
}
