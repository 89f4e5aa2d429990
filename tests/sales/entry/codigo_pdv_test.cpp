// What the checkout reads out of a typed or scanned code: the quantity prefix,
// the weight barcode of label scales (with its small-unit rule), the tare and
// the texts of a failed scale read.
#include <gtest/gtest.h>

#include "sales/entry/CodigoPDV.h"

namespace {

TEST(CodigoPDV, QuantityPrefix) {
  struct Caso {
    const char* texto;
    bool temPrefixo, valido;
    double quantidade;
    const char* codigo;
  } const casos[] = {
      {"7891000", false, true, 0, "7891000"},
      {" 3*7891000 ", true, true, 3, "7891000"},
      {"2,5*7891000", true, true, 2.5, "7891000"},
      {"0.75*ABC", true, true, 0.75, "ABC"},
      {"AB*7891000", true, false, 0, "7891000"},
      {"*7891000", true, false, 0, "7891000"},
      {"3*4*5", true, true, 3, "4*5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const PrefixoQuantidadePDV r = SepararPrefixoQuantidade(QString::fromUtf8(c.texto));
    EXPECT_EQ(r.temPrefixo, c.temPrefixo);
    EXPECT_EQ(r.valido, c.valido);
    EXPECT_DOUBLE_EQ(r.quantidade, c.quantidade);
    EXPECT_EQ(r.codigo, QString::fromUtf8(c.codigo));
  }
  // Typing '*' moves the number before it; what is not a number moves as 1.
  EXPECT_DOUBLE_EQ(QuantidadeAntesDoAsterisco(QStringLiteral("12")), 12);
  EXPECT_DOUBLE_EQ(QuantidadeAntesDoAsterisco(QStringLiteral("CX")), 1);
}

TEST(CodigoPDV, WeightBarcodeLayout) {
  const LayoutCodigoBalanca layout{13, 6, 2};
  struct Caso {
    const char* codigo;
    bool ehBalanca, produtoValido, valorValido;
    const char* produto;
    double centavos;
  } const casos[] = {
      {"2001234012347", true, true, true, "1234", 1234},    // leading zeros of the product drop
      {"2000042000005", true, true, true, "42", 0},          // a zero price part still parses
      {"20012A4012347", true, false, true, "", 1234},        // a product part that is not a number
      {"200123401X347", true, true, false, "1234", 0},       // a price part that is not a number
      {"7891234012347", false, true, true, "891234", 1234},  // another first digit: a plain code
      {"200123401234", false, true, true, "1234", 123},      // one character short: a plain code
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const QString codigo = QString::fromUtf8(c.codigo);
    EXPECT_EQ(EhCodigoBalanca(codigo, layout), c.ehBalanca);
    if (!c.ehBalanca) continue;
    const CodigoBalancaPDV r = LerCodigoBalanca(codigo, layout);
    EXPECT_EQ(r.produtoValido, c.produtoValido);
    EXPECT_EQ(r.valorValido, c.valorValido);
    if (c.produtoValido) {
      EXPECT_EQ(r.codigoProduto, QString::fromUtf8(c.produto));
    }
    EXPECT_DOUBLE_EQ(r.valorCentavos, c.centavos);
  }
  // Without a configured width nothing is a weight barcode.
  EXPECT_FALSE(EhCodigoBalanca(QStringLiteral("2001234012347"), LayoutCodigoBalanca{}));
}

TEST(CodigoPDV, WeightBarcodeQuantity) {
  // The price part is the price in cents: 12.34 of a product at 24.68 is half a unit.
  EXPECT_NEAR(QuantidadeCodigoBalanca(1234, 24.68), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(QuantidadeCodigoBalanca(1234, 0), 0);
  struct Caso {
    double quantidade;
    const char* unidade;
    double esperado;
  } const casos[] = {
      {0.5, "KG", 0.5},
      {0.005, "UN", 0.005},   // the three-decimal quantity wins while it is above 0
      {0.0004, "UN", 0.4},    // 0.000 in three decimals: grams of a unit product
      {0.0004, "pc", 0.4},
      {0.0004, "KG", 0.0004}, // not a unit product: left as it is (and refused as a quantity later)
      {2.0, "UN", 2.0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.unidade);
    EXPECT_NEAR(QuantidadeFinalCodigoBalanca(c.quantidade, QString::fromUtf8(c.unidade)), c.esperado, 1e-12)
        << c.quantidade;
  }
}

TEST(CodigoPDV, TareAndScaleTexts) {
  EXPECT_DOUBLE_EQ(PesoDescontandoTara(0.15, 0.2), 0.15);
  EXPECT_NEAR(PesoDescontandoTara(1.0, 0.2), 0.8, 1e-12);
  EXPECT_DOUBLE_EQ(PesoDescontandoTara(1.0, 0), 1.0);
  EXPECT_EQ(TextoLeituraBalanca(-1), QStringLiteral("Peso instável. Faça outra leitura"));
  EXPECT_EQ(TextoLeituraBalanca(-10.5), QStringLiteral("Sobrepeso"));
  EXPECT_TRUE(TextoLeituraBalanca(-3).startsWith(QStringLiteral("Erro não identificado!")));
}

}  // namespace
