// The line tax routines on fixed point: the codes that carry ICMS, the
// reduced base, the one-cent floor and the rounding of halves to even.
#include <gtest/gtest.h>

#include "common/CalculoImpostosNota.h"

using nfsaida::Fixo4;

namespace {

Fixo4 f(double v) { return Fixo4::DeDouble(v); }

TEST(CalculoImpostosNota, IcmsByCodeReductionAndFloor) {
  struct Caso {
    const char* cst;
    double aliq, valor, reducao, esperado;
  } casos[] = {
      {"00", 18, 100, 0, 18.00},      {"20", 18, 100, 33.33, 12.00},  // base 66.67 inside the routine
      {"90", 18, 100, 33.33, 12.00},  {"101", 18, 100, 50, 18.00},   // CSOSN 101: the whole value, no reduction
      {"102", 18, 100, 0, 0},         {"40", 18, 100, 0, 0},         {"500", 18, 100, 0, 0},
      {"00", 0.01, 1.00, 0, 0.01},    // 0.0001 raised to a cent
      {"00", 18, 0, 0, 0},            // a zero base stays zero
      {"00", 10, 1.25, 0, 0.12},      // 0.125: the half goes to the even cent
      {"00", 10, 1.35, 0, 0.14},      // 0.135
      {"00", 10, 0.05, 0, 0.01},      // 0.005: below a cent, raised
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.cst << " " << c.aliq << " " << c.valor << " " << c.reducao);
    Fixo4 v;
    nfsaida::CalcularICMS(QString::fromLatin1(c.cst), f(c.aliq), f(c.valor), f(c.reducao), v);
    EXPECT_EQ(v, f(c.esperado));
  }
}

TEST(CalculoImpostosNota, PisAndCofinsIgnoreTheCodeAndRoundHalvesToEven) {
  struct Caso {
    double aliq, valor, esperado;
  } casos[] = {{1.65, 19, 0.31}, {7.6, 19, 1.44}, {10, 1.25, 0.12}, {10, 1.35, 0.14}, {10, 0.05, 0.00}, {0, 50, 0}};
  for (const Caso& c : casos) {
    for (const char* cst : {"01", "49", "99"}) {
      SCOPED_TRACE(testing::Message() << c.aliq << " " << c.valor << " " << cst);
      Fixo4 base, pis, baseCof, cofins;
      nfsaida::CalcularPIS(QString::fromLatin1(cst), f(c.aliq), f(c.valor), base, pis);
      nfsaida::CalcularCOFINS(QString::fromLatin1(cst), f(c.aliq), f(c.valor), baseCof, cofins);
      EXPECT_EQ(base, f(c.valor));
      EXPECT_EQ(pis, f(c.esperado));
      EXPECT_EQ(cofins, f(c.esperado));
    }
  }
}

TEST(CalculoImpostosNota, DoublesEnterWithFourDecimalsHalvesToEven) {
  struct Caso {
    double v;
    long long bruto;
  } casos[] = {{0.1, 1000}, {0.00005, 0}, {0.00015, 2}, {-0.00015, -2}, {2.00005, 20000}, {19.0, 190000},
               {1234567.89, 12345678900}};
  for (const Caso& c : casos) EXPECT_EQ(Fixo4::DeDouble(c.v).bruto, c.bruto) << c.v;
}

}  // namespace
