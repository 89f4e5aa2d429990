#include "fiscal/emission/CodigoNumerico.h"

#include <QString>
#include <stdexcept>

#include "fiscal/dfe/ChaveAcesso.h"

int CodigoNumericoDocumento(const QDate& emissao, qint64 numero) {
  if (numero < 0) throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(numero).toStdString());
  const QString texto = QString::number(emissao.month()) + QString::number(emissao.day()) + QString::number(numero);
  // the last eight digits: a number of more digits would overflow the key's field
  const int codigo = texto.right(8).toInt();
  // -1: the code is checked against the forbidden list only, never against the number
  return dfe::ValidarCodigoNumerico(codigo, -1, 8) ? codigo : (codigo + 123) % 100000000;
}
