// The instalments of a supplier's bill: divided, repeated or single; due
// dates month by month from the first; documents.
#include <gtest/gtest.h>

#include <QStringList>

#include "finance/CalculosPagar.h"

namespace {

using pagar::ModoParcelas;

QString texto(const QVector<pagar::ParcelaPagar>& p) {
  QStringList l;
  for (const auto& x : p)
    l << QStringLiteral("%1 %2 %3 %4")
             .arg(x.nro)
             .arg(x.vencimento.toString(QStringLiteral("dd/MM/yyyy")), x.documento, QString::number(x.valor, 'f', 2));
  return l.join(QStringLiteral(", "));
}

TEST(CalculosPagar, Instalments) {
  struct Caso {
    double valor;
    int n;
    ModoParcelas modo;
    QDate vencimento;
    const char* nota;
    const char* esperado;
  } casos[] = {
      {100.0, 3, ModoParcelas::Dividir, {2026, 3, 10}, "123",
       "1 10/03/2026 123/1 33.33, 2 10/04/2026 123/2 33.33, 3 10/05/2026 123/3 33.34"},
      {100.0, 3, ModoParcelas::Repetir, {2026, 3, 10}, "9",
       "1 10/03/2026 9/1 100.00, 2 10/04/2026 9/2 100.00, 3 10/05/2026 9/3 100.00"},
      {80.5, 1, ModoParcelas::Nenhum, {2026, 3, 10}, "77", "1 10/03/2026 77/1 80.50"},
      // month ends: counted from the first date, not from the instalment before
      {90.0, 3, ModoParcelas::Dividir, {2026, 1, 31}, "", "1 31/01/2026 1 30.00, 2 28/02/2026 2 30.00, 3 31/03/2026 3 30.00"},
      {10.0, 2, ModoParcelas::Dividir, {2028, 1, 31}, " 5 ", "1 31/01/2028 5/1 5.00, 2 29/02/2028 5/2 5.00"},
      {0.10, 3, ModoParcelas::Dividir, {2026, 12, 15}, "1",
       "1 15/12/2026 1/1 0.03, 2 15/01/2027 1/2 0.03, 3 15/02/2027 1/3 0.04"},
      {10.0, 0, ModoParcelas::Dividir, {2026, 1, 1}, "1", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(texto(pagar::GerarParcelas(c.valor, c.n, c.modo, c.vencimento, QString::fromUtf8(c.nota))),
              QString::fromUtf8(c.esperado))
        << c.esperado;
}

}  // namespace
