// The printed forms of CNPJ/CPF, CEP, phone numbers and state registrations.
#include <gtest/gtest.h>

#include "fiscal/dfe/FormatacaoDocumentos.h"

namespace {

// One row for the formatters that take a single text. Both fields are UTF-8 literals that each
// loop turns into QString.
struct Caso {
  const char* entrada;
  const char* esperado;
};

TEST(FormatacaoDocumentos, CNPJAndCPFByTheirDigits) {
  // The count of digits left after dropping punctuation picks the form: 14 make a CNPJ, 11 a CPF.
  // The seven digits 4567890 are first padded to 00004567890.
  const Caso casos[] = {
      {"", ""},
      {"12345678000195", "12.345.678/0001-95"},
      {"12.345.678/0001-95", "12.345.678/0001-95"},
      {"12345678909", "123.456.789-09"},
      {"123.456.789-09", "123.456.789-09"},
      {"4567890", "000.045.678-90"},
      {"1234567890123", "1234567890123"},      // 13 digits fit neither
      {"123456789012345", "123456789012345"},  // nor 15
      {"abc", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(dfe::FormatarCNPJouCPF(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
  // Called by name, the CNPJ form pads as well: these 12 digits become 00345678000195.
  EXPECT_EQ(dfe::FormatarCNPJ(QStringLiteral("345678000195")), QStringLiteral("00.345.678/0001-95"));
  EXPECT_EQ(dfe::FormatarCPF(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
}

TEST(FormatacaoDocumentos, PostalCodes) {
  // Seven digits gain the leading zero that was lost, eight zeros count as no postal code, and
  // nine digits come back as given.
  const Caso casos[] = {{"", ""},           {"01310100", "01310-100"}, {"01310-100", "01310-100"},
                        {"1310100", "01310-100"}, {"00000000", ""},     {"123456789", "123456789"}};
  for (const Caso& c : casos)
    EXPECT_EQ(dfe::FormatarCEP(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
  // An integer cannot hold a leading zero, so 1310100 has to print as 01310-100.
  EXPECT_EQ(dfe::FormatarCEP(1310100), QStringLiteral("01310-100"));
  EXPECT_EQ(dfe::FormatarCEP(79800000), QStringLiteral("79800-000"));
  EXPECT_EQ(dfe::FormatarCEP(0), QString());
}

TEST(FormatacaoDocumentos, PhoneNumbers) {
  // Both 01133334444 and 08001234567 have 11 digits and start with zero, but only the first loses
  // it. Without its zero the 0800 number would read as area code 80.
  const Caso casos[] = {
      {"", ""},
      {"33334444", "3333-4444"},
      {"987654321", "98765-4321"},
      {"1133334444", "(11)3333-4444"},
      {"(11) 98765-4321", "(11)98765-4321"},
      {"01133334444", "(11)3333-4444"},    // trunk zero dropped
      {"011987654321", "(11)98765-4321"},
      {"08001234567", "0800-123-4567"},
      {"123", "123"},
      {"55119876543210", "55119876543210"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(dfe::FormatarFone(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST(FormatacaoDocumentos, StateRegistrationsByState) {
  // The state picks the mask and the lengths it accepts: 12345678 prints as 123456-78 for BA and
  // 12.345.67-8 for RJ. BA has a mask for eight digits and another for nine.
  const struct {
    const char* ie;
    const char* uf;
    const char* esperado;
  } casos[] = {
      {"110042490114", "SP", "110.042.490.114"},
      {"110042490114", "sp", "110.042.490.114"},
      {"0623079040081", "MG", "062.307.904/0081"},
      {"2243658792", "RS", "224/3658792"},
      {"12345678", "BA", "123456-78"},
      {"123456789", "BA", "1234567-89"},
      {"251040852", "SC", "251.040.852"},
      {"1234567890", "PR", "12345678-90"},
      {"12345678", "RJ", "12.345.67-8"},
      {"123", "SP", "123"},          // a length the state does not use
      {"110042490114", "", "110042490114"},
      {" isento ", "SP", "ISENTO"},
      {"P-01100424.3/002", "SP", "P-01100424.3/002"},  // a rural producer's, as given
      {"", "SP", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(dfe::FormatarIE(QString::fromUtf8(c.ie), QString::fromUtf8(c.uf)), QString::fromUtf8(c.esperado))
        << c.ie << " " << c.uf;
}

}  // namespace
