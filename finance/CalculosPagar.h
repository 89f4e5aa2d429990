#pragma once
// The instalments of a supplier's bill, without database or widgets.
#include <QDate>
#include <QString>
#include <QVector>

namespace pagar {

// How the bill's value is spread: every instalment the whole value (none
// chosen, or repeated), or the value divided among them.
enum class ModoParcelas { Nenhum, Dividir, Repetir };

struct ParcelaPagar {
  int nro = 0;  // 1 to n
  QDate vencimento;
  QString documento;
  double valor = 0.0;
};

// n instalments (none below 1): divided, each the value / n rounded to cents
// (halves to even) with the difference taken off the last, so they add up to
// the value; otherwise each the whole value. The first falls due on
// `vencimento`, instalment k k - 1 calendar months after it (a day the month
// lacks becomes its last day). Documents "<nota>/k", or k without a note.
QVector<ParcelaPagar> GerarParcelas(double valor, int n, ModoParcelas modo, const QDate& vencimento,
                                    const QString& nota);

}  // namespace pagar
