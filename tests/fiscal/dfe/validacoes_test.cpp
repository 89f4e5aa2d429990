// Checks of registration numbers and codes.
#include "fiscal/dfe/Validacoes.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "ImpressaoTeste.h"
#include "platform/app/Clock.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Fixes "now" in June 2024 for the checks that depend on the year.
class EmJunho2024 : public ::testing::Test {
 protected:
  // Ten in the morning UTC in the middle of the year: no time zone can move this moment into
  // another year.
  void SetUp() override {
    app::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc()); });
  }
  // The clock belongs to the whole process, so the fixed one is taken out again; otherwise later
  // tests would also run in 2024.
  void TearDown() override { app::setClock({}); }
};

}  // namespace

TEST(Validacoes, DocumentsAndStateRegistration) {
  EXPECT_TRUE(ValidarCNPJ(u("11.222.333/0001-81")));
  EXPECT_FALSE(ValidarCNPJ(u("11.222.333/0001-82")));
  // Zeros alone satisfy the check digit arithmetic, since a sum of 0 gives digits 0, so they have
  // to be refused separately. The same goes for the CPF of zeros below.
  EXPECT_FALSE(ValidarCNPJ(u("00000000000000")));
  EXPECT_FALSE(ValidarCNPJ(u("")));
  EXPECT_TRUE(ValidarCPF(u("529.982.247-25")));
  EXPECT_FALSE(ValidarCPF(u("00000000000")));
  EXPECT_TRUE(ValidarCNPJouCPF(u("11222333000181")));
  EXPECT_TRUE(ValidarCNPJouCPF(u("529.982.247-25")));
  EXPECT_FALSE(ValidarCNPJouCPF(u("52998224725000")));  // 14 digits: checked as CNPJ

  struct Caso {
    const char* ie;
    const char* uf;
    bool valida;
  };
  // "ISENTO" passes in any case and with outer blanks for SP and MG, but not for EX. The state
  // itself must be in capitals: "sp" fails with a number that passes for "SP". Punctuation is
  // ignored, a letter among the digits is not.
  const Caso casos[] = {
      {"ISENTO", "SP", true}, {" isento ", "MG", true}, {"110.042.490.114", "SP", true},  {"0623079040081", "MG", true},
      {"12", "AC", true},     {"1", "SP", false},       {"123456789012345", "SP", false}, {"12A34", "SP", false},
      {"", "SP", false},      {"ISENTO", "EX", false},  {"110042490114", "sp", false},    {"ISENTA", "SP", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValidarIE(u(c.ie), u(c.uf)), c.valida) << c.ie << " " << c.uf;
}

TEST(Validacoes, GtinCheckDigitAndPrefix) {
  struct Caso {
    const char* gtin;
    bool digito;
    bool prefixo;
  };
  // The two checks are independent, so a code can pass either one alone. Check digit of
  // 7891000315507: the first twelve digits weighted 1, 3, 1, 3... add up to 22 + 3 x 17 = 73, and
  // 7 more reach 80.
  const Caso casos[] = {
      {"7891000315507", true, true},  // Brazil
      {"7891000315508", false, true},
      {"7894900011517", true, true},
      {"036000291452", true, true},     // GTIN-12: GS1 US
      {"96385074", true, true},         // GTIN-8 of the GS1 Global Office
      {"17891000315504", true, true},   // GTIN-14: the indicator digit is not part of the prefix
      {"9788532609359", true, true},    // book
      {"2000000000008", true, false},   // restricted circulation (in-store)
      {"0212345678906", false, false},  // restricted circulation
      {"212345678906", false, false},   // GTIN-12 with number system 2: restricted
      {"6700000000003", true, false},   // unassigned
      {"9900000000006", false, false},  // coupon
      {"02345673", true, false},        // GTIN-8 restricted circulation
      {"0000096385074", true, true},    // GTIN-8 written in 13 digits
      {"0000002345673", true, false},
      {"789100031550", false, true},  // 12 digits: check digit off
      {"789100031", false, false},
      {"78910003155X7", false, false},
      {"", false, false},
  };
  for (const Caso& c : casos) {
    // Both functions get the same raw text, so each has to cope by itself with letters, odd
    // lengths and an empty code.
    EXPECT_EQ(ValidarGTIN(u(c.gtin)), c.digito) << c.gtin;
    EXPECT_EQ(ValidarPrefixoGTIN(u(c.gtin)), c.prefixo) << c.gtin;
  }
}

TEST_F(EmJunho2024, ExportRegistrationFollowsTheYear) {
  // Twelve digits that start with the year. With the clock in 2024, years 23 to 25 pass while 22
  // and 26 fail. Empty and all zeros are accepted, but a valid year followed by zeros alone is
  // not.
  const std::pair<const char*, bool> casos[] = {
      {"", true},
      {"000000000000", true},
      {"230000000001", true},
      {"240000000999", true},
      {"250000000500", true},
      {"220000000001", false},
      {"260000000001", false},
      {"240000000000", false},
      {"24000000001", false},
      {"2400000000a1", false},
  };
  for (const auto& [nre, valido] : casos) EXPECT_EQ(ValidarNRE(u(nre)), valido) << nre;
}

TEST_F(EmJunho2024, DrawbackAct) {
  // Punctuation is dropped first, so "2024.123456-5" becomes 20241234565 and then, without its
  // first two digits, 241234565. Both the check digit and the year have to be right: 211234567
  // fails on the year alone.
  const std::pair<const char*, bool> casos[] = {
      {"241234565", true},    // year 24, check digit 5
      {"20241234565", true},  // 11 digits: the first two are dropped
      {"2024.123456-5", true},
      {"241234566", false},
      {"2412345650", false},  // 10 digits
      {"211234567", false},   // right digit, year 21 out of 22..26
      {"", false},
  };
  for (const auto& [numero, valido] : casos) EXPECT_EQ(ValidarNDraw(u(numero)), valido) << numero;
}

TEST(Validacoes, OtherRegistrations) {
  EXPECT_TRUE(ValidarNRECOPI(u("20110101234567890154")));
  // Changing either of the last two digits, 54 to 55 here or to 64 below, makes the number
  // invalid; so does losing one of the twenty digits.
  EXPECT_FALSE(ValidarNRECOPI(u("20110101234567890155")));
  EXPECT_FALSE(ValidarNRECOPI(u("20110101234567890164")));
  EXPECT_FALSE(ValidarNRECOPI(u("2011010123456789015")));
  // Two letters of either case and then four digits, six characters exactly.
  EXPECT_TRUE(ValidarNVE(u("AA0001")));
  EXPECT_TRUE(ValidarNVE(u("zb1234")));
  EXPECT_FALSE(ValidarNVE(u("A10001")));
  EXPECT_FALSE(ValidarNVE(u("AA001")));
  EXPECT_FALSE(ValidarNVE(u("AA00012")));
  EXPECT_TRUE(ValidarISUF(u("100102034")));
  EXPECT_TRUE(ValidarISUF(u("10.0102.034-99")));  // more than nine digits: the ninth is the check digit
  EXPECT_FALSE(ValidarISUF(u("100102035")));
  EXPECT_FALSE(ValidarISUF(u("10010203")));
}

TEST(Validacoes, CityCountryServiceAndModelCodes) {
  // The last digit is a modulus 10 check digit, 8 for 355030, so 3550309 fails. 4305871 and
  // 2201919 are official codes that depart from that rule, which would give 6 and 1, and pass as
  // exceptions. State 99 is refused, except in 9999999.
  const std::pair<int, bool> municipios[] = {{3550308, true},  {9999999, true},  {3500000, false}, {3550309, false},
                                             {4305871, true},  {4305872, false}, {2201919, true},  {2201910, false},
                                             {9950308, false}, {355030, false},  {0, false}};
  for (const auto& [codigo, valido] : municipios) EXPECT_EQ(ValidarMunicipio(codigo), valido) << codigo;

  // Three answers: 1 for a listed country, 0 for an unlisted code whose check digit fits, -1 for a
  // wrong digit or a negative number. For 1058 the digits 1, 0, 5 weighted 4, 3, 2 give 14,
  // remainder 3 by 11, and 11 - 3 = 8.
  EXPECT_EQ(ValidarCodigoPais(1058), 1);
  EXPECT_EQ(ValidarCodigoPais(132), 1);  // 0132, written with four digits
  EXPECT_EQ(ValidarCodigoPais(19), 0);   // not listed, check digit 9 matches
  EXPECT_EQ(ValidarCodigoPais(18), -1);
  EXPECT_EQ(ValidarCodigoPais(-1), -1);

  // The item is the group times 100 plus its number, so 1401 is 14.01 and 101 is 1.01.
  EXPECT_TRUE(ValidarItemListaServicos(1401));
  EXPECT_TRUE(ValidarItemListaServicos(101));
  EXPECT_TRUE(ValidarItemListaServicos(4001));
  EXPECT_FALSE(ValidarItemListaServicos(1707));
  EXPECT_FALSE(ValidarItemListaServicos(0));

  EXPECT_TRUE(ValidarModeloRefNF(1, 3.10));
  // Model 2 depends on the layout version: refused in 3.10, accepted in 4.00.
  EXPECT_FALSE(ValidarModeloRefNF(2, 3.10));
  EXPECT_TRUE(ValidarModeloRefNF(2, 4.00));
  EXPECT_FALSE(ValidarModeloRefNF(4, 4.00));

  // With true, a number is trimmed and filled with zeros to three digits; a text such as "S/N"
  // stays as it is. With false, only the blanks go.
  EXPECT_EQ(AjustarNumeroEndereco(true, u(" 7 ")), u("007"));
  EXPECT_EQ(AjustarNumeroEndereco(true, u("12")), u("012"));
  EXPECT_EQ(AjustarNumeroEndereco(true, u("123")), u("123"));
  EXPECT_EQ(AjustarNumeroEndereco(true, u("S/N")), u("S/N"));
  EXPECT_EQ(AjustarNumeroEndereco(false, u(" 7")), u("7"));
}
