// The values the CF-e of a sale computes before it asks the device: the
// subtotal netting, the ICMS with its minimum and reductions, PIS and COFINS
// and the approximate-tax text.
#include <gtest/gtest.h>

#include "fiscal/emission/GeradoresFiscais.h"

namespace {

TEST(GerarCFeSubtotal, DiscountAndAdditionBothAboveZeroGoAsTheirDifferenceOnTheLargerSide) {
  struct Caso {
    double desconto, acrescimo, descontoEnviado, acrescimoEnviado;
  };
  const Caso casos[] = {
      {4, 10, 0, 6},   // addition above the discount
      {10, 4, 6, 0},   // addition below
      {5, 5, 0, 0},    // equal: neither
      {3.5, 0, 3.5, 0}, {0, 2.25, 0, 2.25}, {0, 0, 0, 0},
      {0.01, 0.02, 0, 0.01},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.desconto << " / " << c.acrescimo);
    const SubtotalCFe s = CompensarSubtotalCFe(c.desconto, c.acrescimo);
    EXPECT_DOUBLE_EQ(s.desconto, c.descontoEnviado);
    EXPECT_DOUBLE_EQ(s.acrescimo, c.acrescimoEnviado);
  }
}

TEST(GerarCFeICMS, OnlyTaxedCodesCarryAValueWithTheCentMinimumAndTheBaseReduction) {
  struct Caso {
    const char* codigo;
    double aliquota, base, reducao, valor;
  };
  const Caso casos[] = {
      {"00", 18, 0.05, 0, 0.01},     // 0.009 is lifted to the minimum
      {"00", 18, 10, 0, 1.8},
      {"00", 0, 10, 0, 0},           // nothing to lift
      {"101", 2.5, 7.1, 0, 0.18},    // 0.1775 away from zero
      {"20", 18, 10, 50, 0.9},       // half the base
      {"90", 12, 10, 25, 0.9},
      {"00", 12, 10, 25, 1.2},       // no reduction outside 20 and 90
      {"40", 18, 10, 0, 0},  {"60", 18, 10, 0, 0}, {"102", 18, 10, 0, 0}, {"500", 18, 10, 0, 0},
      {"00", 25, 0.5, 0, 0.13},      // 0.125: away from zero, not to even
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_DOUBLE_EQ(GerarCFe::CalcularICMS(QString::fromLatin1(c.codigo), c.aliquota, c.base, c.reducao), c.valor);
  }
}

TEST(GerarCFePisCofins, TheNetValueIsTheBaseAndTheRateGivesTheValueWhateverTheCode) {
  struct Caso {
    const char* codigo;
    double aliquota, liquido, valor;
  };
  const Caso casos[] = {
      {"01", 1.65, 100, 1.65}, {"01", 7.6, 100, 7.6}, {"49", 0.65, 15.5, 0.1},
      {"99", 0.65, 15.5, 0.1}, {"01", 0, 20, 0},      {"01", 2.5, 5, 0.13},  // 0.125 away from zero
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.codigo << " " << c.aliquota << " " << c.liquido);
    double base = -1;
    EXPECT_DOUBLE_EQ(GerarCFe::CalcularPIS(QString::fromLatin1(c.codigo), c.aliquota, c.liquido, base), c.valor);
    EXPECT_DOUBLE_EQ(base, c.liquido);
    base = -1;
    EXPECT_DOUBLE_EQ(GerarCFe::CalcularCOFINS(QString::fromLatin1(c.codigo), c.aliquota, c.liquido, base), c.valor);
    EXPECT_DOUBLE_EQ(base, c.liquido);
  }
}

TEST(GerarCFeTributos, TheTaxTextUsesTwoDecimalsWithAComma) {
  EXPECT_EQ(TextoTributosCFe(0, 0, 0, 0),
            QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ 0,00 ;Federal R$ 0,00 ;Estadual R$ "
                           "0,00 ;Municipal R$ 0,00"));
  EXPECT_EQ(TextoTributosCFe(12.5, 4.2, 8.3, 0),
            QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ 12,50 ;Federal R$ 4,20 ;Estadual R$ "
                           "8,30 ;Municipal R$ 0,00"));
}

}  // namespace
