// Fixed-point money: exact text at every width the fiscal layouts use,
// the limits of the 64-bit range, rounding from doubles and texts.
#include "platform/money/Currency.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using dfe::Currency;

Currency c(std::int64_t bruto) { return Currency::DeBruto(bruto); }

TEST(Currency, TextAtEveryDecimalWidth) {
  struct Case {
    std::int64_t bruto;
    int casas;
    const char* esperado;
  } cases[] = {
      {12345, 0, "1"},           {15000, 0, "2"},          {-15000, 0, "-2"},       {14999, 0, "1"},
      {12345, 1, "1.2"},         {12500, 1, "1.3"},        {-12500, 1, "-1.3"},     {1250, 2, "0.13"},
      {-1250, 2, "-0.13"},       {1249, 2, "0.12"},        {-49, 2, "0.00"},        {-50, 2, "-0.01"},
      {12345, 3, "1.235"},       {-12345, 3, "-1.235"},    {12345, 4, "1.2345"},    {12345, 5, "1.23450"},
      {12345, 6, "1.234500"},    {12345, 7, "1.2345000"},  {12345, 8, "1.23450000"},
      {12345, 10, "1.2345000000"}, {-1, 10, "-0.0001000000"}, {0, 2, "0.00"},      {0, 0, "0"},
      {99995, 3, "10.000"},      {-99995, 3, "-10.000"},   {5, 3, "0.001"},         {4, 3, "0.000"},
      {INT64_MAX, 0, "922337203685478"},   {INT64_MAX, 1, "922337203685477.6"},
      {INT64_MAX, 2, "922337203685477.58"}, {INT64_MAX, 3, "922337203685477.581"},
      {INT64_MAX, 4, "922337203685477.5807"}, {INT64_MAX, 10, "922337203685477.5807000000"},
      {INT64_MIN, 0, "-922337203685478"},  {INT64_MIN, 2, "-922337203685477.58"},
      {INT64_MIN, 3, "-922337203685477.581"}, {INT64_MIN, 4, "-922337203685477.5808"},
      {INT64_MIN, 10, "-922337203685477.5808000000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bruto << " at " << k.casas);
    EXPECT_EQ(c(k.bruto).Texto(k.casas).toStdString(), k.esperado);
  }
  EXPECT_EQ(c(12345).Texto(2, QLatin1Char(',')), QStringLiteral("1,23"));
  EXPECT_EQ(c(-10000).ToString(), QStringLiteral("-1"));
  EXPECT_EQ(c(15000).ToString(), QStringLiteral("1.5"));
  EXPECT_EQ(c(-1).ToString(), QStringLiteral("-0.0001"));
  EXPECT_EQ(c(0).ToString(), QStringLiteral("0"));
  EXPECT_EQ(Currency::Minimo().ToString(), QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, ArithmeticIsExactAndOverflowRaises) {
  EXPECT_EQ(c(1) + c(2), c(3));
  EXPECT_EQ(c(1) - c(3), c(-2));
  EXPECT_EQ(c(12345) * 3, c(37035));
  EXPECT_EQ(-2 * c(12345), c(-24690));
  EXPECT_EQ(-c(5), c(-5));
  EXPECT_LT(c(-1), c(0));
  EXPECT_GT(Currency::Maximo(), c(INT64_MAX - 1));
  EXPECT_EQ(Currency::DeInteiro(-7), c(-70000));
  EXPECT_EQ(Currency::Maximo() - Currency::Maximo() + Currency::Minimo(), Currency::Minimo());

  EXPECT_THROW(Currency::Maximo() + c(1), std::overflow_error);
  EXPECT_THROW(Currency::Minimo() - c(1), std::overflow_error);
  EXPECT_THROW(-Currency::Minimo(), std::overflow_error);
  EXPECT_THROW(Currency::Maximo() * 2, std::overflow_error);
  EXPECT_THROW(Currency::Minimo() * -1, std::overflow_error);
  EXPECT_THROW(Currency::DeInteiro(922337203685478), std::overflow_error);
  EXPECT_EQ(Currency::DeInteiro(922337203685477), c(9223372036854770000));
  Currency acumulado = Currency::Maximo();
  EXPECT_THROW(acumulado += c(1), std::overflow_error);
  EXPECT_EQ(acumulado, Currency::Maximo());  // the failed sum leaves the value alone
}

TEST(Currency, FromDoubleRoundsItsShortestDigitsHalfAwayFromZero) {
  struct Case {
    double valor;
    std::int64_t bruto;
  } cases[] = {
      {0.1, 1000},          {0.3, 3000},            {1.00005, 10001},      {-1.00005, -10001},
      {2.675, 26750},       {0.00005, 1},           {0.000049999, 0},      {-0.00005, -1},
      {1e-300, 0},          {123456789.1234, 1234567891234}, {-0.0, 0},
      {922337203685477.5, 9223372036854775000},     {-922337203685477.5, -9223372036854775000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.valor);
    EXPECT_EQ(Currency::DeDouble(k.valor).Bruto(), k.bruto);
  }
  EXPECT_THROW(Currency::DeDouble(1e300), std::overflow_error);
  EXPECT_THROW(Currency::DeDouble(922337203685478.0), std::overflow_error);
  EXPECT_THROW(Currency::DeDouble(std::nan("")), std::overflow_error);
  EXPECT_THROW(Currency::DeDouble(HUGE_VAL), std::overflow_error);
}

TEST(Currency, FromText) {
  struct Case {
    const char* texto;
    bool ok;
    std::int64_t bruto;
  } cases[] = {
      {"12.5", true, 125000},   {"12,5", true, 125000}, {" -0.00005 ", true, -1}, {"+3", true, 30000},
      {".5", true, 5000},       {"7.", true, 70000},    {"1.23456", true, 12346}, {"", false, 0},
      {"-", false, 0},          {"1.2.3", false, 0},    {"1e5", false, 0},        {"abc", false, 0},
      {"922337203685477.5807", true, INT64_MAX},      {"-922337203685477.5808", true, INT64_MIN},
      {"922337203685477.5808", false, 0},             {"00000000000000000000000001", true, 10000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.texto);
    Currency v = c(42);
    EXPECT_EQ(Currency::TentarDeTexto(QString::fromLatin1(k.texto), v), k.ok);
    if (k.ok) {
      EXPECT_EQ(v.Bruto(), k.bruto);
    }
  }
}

// Any double written with up to four decimals comes back as the same double
// after a trip through Currency, and its Currency holds exactly those digits.
TEST(Currency, DoubleRoundTripForRandomFourDecimalValues) {
  std::mt19937_64 gerador(20240531);
  std::uniform_int_distribution<std::int64_t> inteiros(-99999999999, 99999999999);
  std::uniform_int_distribution<int> decimais(0, 9999);
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t parteInteira = inteiros(gerador) >> (i % 40);  // all magnitudes
    const int fracao = decimais(gerador);
    std::string texto = std::to_string(parteInteira < 0 ? -parteInteira : parteInteira);
    const std::string f = std::to_string(fracao);
    texto = (parteInteira < 0 ? "-" : "") + texto + "." + std::string(4 - f.size(), '0') + f;
    double d = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), d);
    const Currency v = Currency::DeDouble(d);
    ASSERT_EQ(v.Texto(4).toStdString(), texto == "-0.0000" ? "0.0000" : texto);
    ASSERT_EQ(v.ToDouble(), d) << texto;
  }
  EXPECT_EQ(Currency::Maximo().ToDouble(), 922337203685477.5807);
}

}  // namespace
