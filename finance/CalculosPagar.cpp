/*
 * Builds the instalment list of a bill: the receivables splitter supplies the amounts, and each
 * amount then gets its number, due date and document.
 */
#include "finance/CalculosPagar.h"

#include "finance/CalculosReceber.h"

namespace pagar {

QVector<ParcelaPagar> GerarParcelas(double valor, int n, ModoParcelas modo, const QDate& vencimento,
                                    const QString& nota) {
  // Nenhum and Repetir both repeat the whole value; n below 1 gives no amounts, so the loop adds
  // nothing.
  const QVector<double> valores = receber::DividirParcelas(valor, n, modo != ModoParcelas::Dividir);
  const QString doc = nota.trimmed();
  QVector<ParcelaPagar> parcelas;
  for (int k = 1; k <= valores.size(); ++k) {
    // Counted from the first date each time, so 31/01 gives 29/02 and then 31/03.
    parcelas.push_back({.nro = k,
                        .vencimento = vencimento.addMonths(k - 1),
                        .documento = doc.isEmpty() ? QString::number(k) : doc + QStringLiteral("/") + QString::number(k),
                        .valor = valores[k - 1]});
  }
  return parcelas;
}

}  // namespace pagar
