// The instalment, due-date and interest arithmetic of receivables.
#include <gtest/gtest.h>

#include "finance/CalculosReceber.h"

using namespace receber;

namespace {
QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }
}  // namespace

TEST(DividirParcelas, TheRemainderGoesOnTheLastInstalment) {
  struct Caso {
    double total;
    int n;
    bool repetir;
    QVector<double> esperado;
  };
  const Caso casos[] = {
      {100.00, 3, false, {33.33, 33.33, 33.34}},
      {100.00, 3, true, {100.00, 100.00, 100.00}},
      {10.00, 4, false, {2.50, 2.50, 2.50, 2.50}},
      {0.05, 2, false, {0.02, 0.03}},  // 0.025 is a half: to the even cent
      {0.07, 2, false, {0.04, 0.03}},  // 0.035 -> 0.04, the last takes less
      {50.00, 1, false, {50.00}},
      {20.00, 0, false, {}},
  };
  for (const Caso& c : casos) {
    const QVector<double> p = DividirParcelas(c.total, c.n, c.repetir);
    ASSERT_EQ(p.size(), c.esperado.size()) << c.total << "/" << c.n;
    long long soma = 0;
    for (int i = 0; i < p.size(); ++i) {
      EXPECT_EQ(Centavos(p[i]), Centavos(c.esperado[i])) << c.total << "/" << c.n << " #" << i;
      soma += Centavos(p[i]);
    }
    if (!c.repetir && c.n > 0) {
      EXPECT_EQ(soma, Centavos(c.total));
    }
  }
}

TEST(Vencimentos, TheDayLimitsOfFebruaryAndOfThirtyDayMonths) {
  struct Caso {
    QDate entrada, esperado;
  };
  const Caso casos[] = {
      {d(31, 1, 2027), d(31, 1, 2027)},  {d(29, 2, 2028), d(28, 2, 2028)},  {d(30, 2 - 1, 2027), d(30, 1, 2027)},
      {d(31, 3, 2027), d(31, 3, 2027)},  {d(31, 5, 2027), d(31, 5, 2027)},  {d(15, 2, 2027), d(15, 2, 2027)},
  };
  for (const Caso& c : casos) EXPECT_EQ(LimitarDiaMes(c.entrada), c.esperado) << c.entrada.toString().toStdString();
  // 30-day months keep 30 and below; February keeps 28 and below.
  EXPECT_EQ(LimitarDiaMes(d(30, 4, 2027)), d(30, 4, 2027));
  EXPECT_EQ(LimitarDiaMes(d(28, 2, 2027)), d(28, 2, 2027));
}

TEST(Vencimentos, AFixedDayChainsTheMonths) {
  struct Caso {
    QDate primeira;
    int n;
    QVector<QDate> esperado;
  };
  const Caso casos[] = {
      // 31/01: the last day of February, then the same day number in March
      {d(31, 1, 2027), 3, {d(31, 1, 2027), d(28, 2, 2027), d(28, 3, 2027)}},
      {d(31, 1, 2028), 3, {d(31, 1, 2028), d(29, 2, 2028), d(29, 3, 2028)}},  // leap year
      {d(29, 2, 2028), 2, {d(28, 2, 2028), d(28, 3, 2028)}},                  // starts on 28/02
      {d(15, 11, 2026), 3, {d(15, 11, 2026), d(15, 12, 2026), d(15, 1, 2027)}},
  };
  for (const Caso& c : casos) EXPECT_EQ(VencimentosDiaFixo(c.primeira, c.n), c.esperado);
}

TEST(Vencimentos, AnIntervalCountsDaysAndDefaultsToThirty) {
  EXPECT_EQ(VencimentosIntervalo(d(10, 3, 2027), 3, -1), (QVector<QDate>{d(10, 3, 2027), d(9, 4, 2027), d(9, 5, 2027)}));
  EXPECT_EQ(VencimentosIntervalo(d(10, 3, 2027), 3, 7), (QVector<QDate>{d(10, 3, 2027), d(17, 3, 2027), d(24, 3, 2027)}));
}

TEST(Vencimentos, TheDueDayCountsMonthsFromTheFirstDate) {
  struct Caso {
    QDate hoje;
    int dia, n;
    QVector<QDate> esperado;
  };
  const Caso casos[] = {
      {d(15, 4, 2027), 31, 3, {d(30, 4, 2027), d(30, 5, 2027), d(30, 6, 2027)}},
      {d(15, 4, 2027), 10, 2, {d(10, 5, 2027), d(10, 6, 2027)}},   // the 10th has passed: next month
      {d(15, 4, 2027), 15, 1, {d(15, 4, 2027)}},                   // today has not passed
      {d(20, 1, 2027), 31, 3, {d(31, 1, 2027), d(28, 2, 2027), d(31, 3, 2027)}},  // from the first, not chained
      {d(5, 2, 2028), 30, 2, {d(28, 2, 2028), d(28, 3, 2028)}},    // February of a leap year cut to 28
      {d(29, 1, 2027), 30, 2, {d(30, 1, 2027), d(28, 2, 2027)}},
      {d(31, 1, 2027), 30, 2, {d(28, 2, 2027), d(28, 3, 2027)}},   // passed: February's 28
  };
  for (const Caso& c : casos)
    EXPECT_EQ(VencimentosDiaVencimento(c.hoje, c.dia, c.n), c.esperado) << c.hoje.toString().toStdString() << " " << c.dia;
  EXPECT_TRUE(VencimentosDiaVencimento(d(1, 1, 2027), 0, 3).isEmpty());
  EXPECT_EQ(VencimentosPrazos(d(1, 1, 2027), {30, 60}), (QVector<QDate>{d(31, 1, 2027), d(2, 3, 2027)}));
}

TEST(Juros, DaysAndMonthsLate) {
  EXPECT_EQ(DiasAtraso(d(10, 1, 2027), d(10, 1, 2027)), 0);
  EXPECT_EQ(DiasAtraso(d(10, 1, 2027), d(9, 1, 2027)), 0);
  EXPECT_EQ(DiasAtraso(d(10, 1, 2027), d(11, 1, 2027)), 1);
  struct Caso {
    QDate vencimento, hoje;
    int meses;
  };
  const Caso casos[] = {
      {d(10, 1, 2027), d(10, 1, 2027), 0}, {d(10, 1, 2027), d(10, 2, 2027), 0}, {d(10, 1, 2027), d(11, 2, 2027), 1},
      {d(10, 1, 2027), d(11, 4, 2027), 3}, {d(10, 1, 2027), d(11, 1, 2028), 12}, {d(31, 1, 2027), d(1, 3, 2027), 0},
      {d(31, 1, 2027), d(1, 4, 2027), 2},  {d(29, 2, 2028), d(1, 3, 2029), 11},
  };
  for (const Caso& c : casos) EXPECT_EQ(MesesAtraso(c.vencimento, c.hoje), c.meses) << c.hoje.toString().toStdString();
}

TEST(Juros, SimpleAndCompoundRules) {
  struct Caso {
    int tipo;
    double valor, taxa;
    int dias, meses;
    double juros;
  };
  const Caso casos[] = {
      {JurosSimples, 100.00, 2, 1, 0, 2.00},    {JurosSimples, 100.00, 2, 300, 9, 2.00},
      {JurosSimples, 100.00, 2, 0, 0, 0.00},    {JurosCompostos, 100.00, 2, 30, 0, 0.00},
      {JurosCompostos, 100.00, 2, 31, 1, 2.00}, {JurosCompostos, 100.00, 2, 92, 3, 6.12},
      {JurosSimples, 33.33, 1.5, 5, 0, 0.50},   {0, 100.00, 2, 90, 3, 0.00},
      {3, 100.00, 2, 90, 3, 0.00},              {JurosCompostos, 100.00, 0, 90, 3, 0.00},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Centavos(CalcularJuros(c.tipo, c.valor, c.taxa, c.dias, c.meses)), Centavos(c.juros))
        << c.tipo << " " << c.dias << " " << c.meses;
  EXPECT_EQ(Centavos(TotalRestante(100, 40, 5, 2, 3)), 6000);
}

TEST(Condicao, OffsetsWithAndWithoutAnEntry) {
  EXPECT_EQ(PrazosCondicao(3, 30, false), (QVector<int>{30, 60, 90}));
  EXPECT_EQ(PrazosCondicao(3, 30, true), (QVector<int>{0, 30, 60}));
  EXPECT_TRUE(PrazosCondicao(0, 30, false).isEmpty());
}
