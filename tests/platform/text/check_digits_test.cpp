// The modulo-11 check digits shared by CPF, CNPJ and the fiscal codes.
#include <gtest/gtest.h>

#include "platform/text/CheckDigits.h"

TEST(CheckDigits, Modulo11Weights) {
  struct Caso {
    const char* digitos;
    int pesoInicial;
    int pesoMaximo;
    int esperado;
  };
  const Caso casos[] = {
      {"5206043300991100250655012000000780026730161", 2, 9, 5},  // access key: weights cycle 2..9
      {"112223330001", 2, 9, 8},                                 // CNPJ, first digit
      {"1122233300018", 2, 9, 1},                                // CNPJ, second digit
      {"529982247", 2, 11, 2},                                   // CPF: weights 2..10, no cycle
      {"5299822472", 2, 11, 5},
      {"201101012345678901", 1, 18, 5},  // weights from 1
      {"", 2, 9, 0},
      {"0", 2, 9, 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(txt::DigitoModulo11(QString::fromLatin1(c.digitos), c.pesoInicial, c.pesoMaximo), c.esperado)
        << c.digitos;
}

TEST(CheckDigits, DocumentsDropPunctuationAndRefuseZeros) {
  EXPECT_TRUE(txt::CNPJValido(QStringLiteral("11.222.333/0001-81")));
  EXPECT_FALSE(txt::CNPJValido(QStringLiteral("00.000.000/0000-00")));
  EXPECT_FALSE(txt::CNPJValido(QStringLiteral("1122233300018")));
  EXPECT_TRUE(txt::CPFValido(QStringLiteral("529.982.247-25")));
  EXPECT_FALSE(txt::CPFValido(QStringLiteral("000.000.000-00")));
  EXPECT_FALSE(txt::CPFValido(QStringLiteral("529.982.247-52")));
  EXPECT_EQ(txt::ApenasDigitos(u"a1-2 ３"), QStringLiteral("12"));
}
