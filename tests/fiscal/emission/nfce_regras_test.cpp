// The small rules of an NFC-e built from a sale, each as a table: the numeric
// code, the barcode, the payment kinds and card brands, the change, and the
// ICMS value of an item.
#include <gtest/gtest.h>

#include "fiscal/emission/AutorizarNFCe.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/nfe/NFe.h"

namespace {

using namespace vvnNFe;
using dfe::Currency;

// The month, the day and the number are joined as text without padding, so 5, 3 and 125 give
// 53125, and 10, 1 and 0 give 1010: a zero number still adds its digit. The last eight digits are
// kept before the refused values are looked for, as 1/23 with 456789 shows: 123456789 is cut to
// 23456789, which is refused and becomes 23456912.
TEST(NFCeCodigoNumerico, MonthDayAndNumberAsATable) {
  struct Caso {
    int mes, dia;
    long long numero;
    int codigo;
  };
  const Caso casos[] = {
      {5, 3, 125, 53125},
      {2, 1, 1, 211},
      {12, 19, 7, 12197},
      {12, 31, 4567, 12314567},
      // Longer than eight digits: the last eight.
      {12, 31, 123456, 31123456},
      {11, 30, 999999999, 122},  // the last eight are refused; + 123 would take a ninth digit
      {1, 1, 1234567890123LL, 67890123 + 123},
      // Refused values get 123 added.
      {1, 2, 345678, 12345678 + 123},
      {1, 1, 111111, 11111111 + 123},
      {1, 23, 456789, 23456789 + 123},
      {9, 0, 123456, 90123456 + 123},
      {10, 1, 0, 1010},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(GerarCodigoNumerico(c.mes, c.dia, c.numero), c.codigo) << c.mes << "/" << c.dia << " " << c.numero;
}

// 100000000 is the first value with nine digits. 12/31 with 999999999999 ends in eight nines,
// which are refused, and adding 123 to them gives 100000122, so the cut to eight digits has to
// hold after the addition too.
TEST(NFCeCodigoNumerico, NeverMoreThanEightDigits) {
  for (long long n : {1LL, 99LL, 100000LL, 999999LL, 12345678LL, 2147483647LL, 999999999999LL}) {
    const int c = GerarCodigoNumerico(12, 31, n);
    EXPECT_GE(c, 0) << n;
    EXPECT_LT(c, 100000000) << n;
  }
}

// Twelve and fourteen characters stand on either side of the accepted length, so a check such as
// "at least thirteen" would fail here. Anything else has to become the literal SEM GTIN, the empty
// text included.
TEST(NFCeGTIN, OnlyThirteenCharactersAreABarcode) {
  struct Caso {
    const char* ean;
    const char* gtin;
  };
  for (const Caso& c : {Caso{"7891234567895", "7891234567895"}, Caso{"789123456789", "SEM GTIN"},
                        Caso{"78912345678950", "SEM GTIN"}, Caso{"", "SEM GTIN"}})
    EXPECT_EQ(GTINNFCe(QString::fromLatin1(c.ean)), QString::fromLatin1(c.gtin)) << c.ean;
}

TEST(NFCePagamentos, EachFiscalCodeGivesItsKindTextIntegrationAndBrand) {
  struct Caso {
    int formaPagto;
    TvvnFormaPagamento tPag;
    const char* xPag;
    dfe::TtpIntegra tpIntegra;
    // Tells whether the brand lookup counts for this code. Codes 6 and 7 take a brand although
    // they carry no integration, while 11 and 17 carry the integration without a brand.
    bool bandeira;
  };
  const auto nao = dfe::tiNaoInformado;
  const auto naoIntegrado = dfe::tiPagNaoIntegrado;
  const Caso casos[] = {
      {1, fpDinheiro, "", nao, false},          {2, fpCheque, "", nao, false},
      {3, fpCartaoCredito, "", naoIntegrado, true}, {4, fpCartaoDebito, "", naoIntegrado, true},
      {5, fpCreditoLoja, "", nao, false},       {6, fpValeAlimentacao, "", nao, true},
      {7, fpValeRefeicao, "", nao, true},       {8, fpValePresente, "", nao, false},
      {9, fpValeCombustivel, "", nao, false},   {10, fpOutro, "Outros", nao, false},
      {11, fpPagamentoInstantaneo, "", naoIntegrado, false},
      {12, fpOutro, "Outros", nao, false},
      {17, fpPagamentoInstantaneo, "", naoIntegrado, false},
      {19, fpProgramaFidelidade, "", nao, false}, {0, fpOutro, "Outros", nao, false},
  };
  for (const Caso& c : casos) {
    TNFe nfe;
    // The total equals the one payment, so no change comes into this table.
    nfe.Total.ICMSTot.vNF = Currency::DeDouble(10);
    // The lookup answers 4, the index of bcElo, for id 42 alone. Handing it another field, such as
    // 999 or 1, would give -1 and so bcOutros, and the brand check below would fail.
    PagamentosNFCe(nfe, {PagamentoNFCe{c.formaPagto, Currency::DeDouble(10), 999, 42, 1}}, Currency(),
                   [](int id) { return id == 42 ? 4 : -1; });
    ASSERT_EQ(nfe.pag.Count(), 1);
    const TpagCollectionItem& p = nfe.pag.Items(0);
    EXPECT_EQ(p.tPag, c.tPag) << c.formaPagto;
    EXPECT_EQ(p.xPag, QString::fromLatin1(c.xPag)) << c.formaPagto;
    EXPECT_EQ(p.tpIntegra, c.tpIntegra) << c.formaPagto;
    EXPECT_EQ(p.tBand, c.bandeira ? bcElo : bcNenhum) << c.formaPagto;
  }
}

// The index starts at 1, hence the i + 1 in the loop. 0 and 23 lie just outside the 22 entries and
// fall back to bcOutros, which is also the proper answer for index 6.
TEST(NFCePagamentos, TheBrandIndexAsATable) {
  const TvvnBandeiraCartao esperadas[] = {bcMasterCard, bcVisa,   bcAmericanExpress, bcElo,      bcHipercard,
                                          bcOutros,     bcSorocred, bcAura,         bcCabal,    bcAlelo,
                                          bcBanesCard,  bcDiscover, bcGoodCard,     bcGreenCard, bcHiper,
                                          bcMaxVan,     bcPolicard, bcRedeCompras,  bcSodexo,   bcValeCard,
                                          bcVR,         bcTicket};
  for (int i = 0; i < static_cast<int>(std::size(esperadas)); ++i) EXPECT_EQ(BandeiraNFCe(i + 1), esperadas[i]) << i + 1;
  for (int i : {-1, 0, 23, 99}) EXPECT_EQ(BandeiraNFCe(i), bcOutros) << i;
}

TEST(NFCePagamentos, TheChangeOfACashPayment) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, double>> pagamentos;  // fiscal code, amount
    // The recorded change is added to the cash payment, not to the card: with 30 on the card,
    // 12.30 in cash and 7.70 recorded, the payments become 30 and 20.
    double trocoGravado, vNF;
    std::vector<double> vPag;
    double vTroco;
  };
  const Caso casos[] = {
      {"dinheiro acima do total, sem troco gravado", {{1, 50}}, 0, 42.30, {42.30}, 7.70},
      {"troco gravado sobre o valor", {{1, 42.30}}, 7.70, 42.30, {50}, 7.70},
      {"dinheiro exato", {{1, 42.30}}, 0, 42.30, {42.30}, 0},
      {"cartão acima do total não dá troco", {{3, 50}}, 0, 42.30, {50}, 0},
      {"cartão e dinheiro com troco gravado", {{3, 30}, {1, 12.30}}, 7.70, 42.30, {30, 20}, 7.70},
  };
  for (const Caso& c : casos) {
    TNFe nfe;
    nfe.Total.ICMSTot.vNF = Currency::DeDouble(c.vNF);
    std::vector<PagamentoNFCe> pags;
    int n = 0;
    for (const auto& [codigo, valor] : c.pagamentos) pags.push_back({codigo, Currency::DeDouble(valor), 999, 1, ++n});
    // No brand lookup is given, so the card rows also check that a payment gets through without
    // one.
    PagamentosNFCe(nfe, pags, Currency::DeDouble(c.trocoGravado), {});
    // Stops the case here when the count differs, because the loop below reads the payments by
    // index.
    ASSERT_EQ(nfe.pag.Count(), static_cast<int>(c.vPag.size())) << c.nome;
    for (size_t i = 0; i < c.vPag.size(); ++i)
      EXPECT_EQ(nfe.pag.Items(static_cast<int>(i)).vPag, Currency::DeDouble(c.vPag[i])) << c.nome << " " << i;
    EXPECT_EQ(nfe.pag.vTroco, Currency::DeDouble(c.vTroco)) << c.nome;
  }
}

// The base is reduced first, then the rate applies: 10 less 40% is 6, and 18% of 6 is 1.08. CST
// 40, 60 and 102 give zero whatever the rate, and the one-cent minimum must not lift them. That
// minimum turns 0.01% of 0.50, which is 0.00005, into 0.01.
TEST(NFCeICMS, TheValueOfAnItemAsATable) {
  struct Caso {
    const char* cst;
    double aliquota, base, reducao, valor;
  };
  const Caso casos[] = {
      {"20", 18, 10, 40, 1.08}, {"40", 18, 10, 0, 0},   {"00", 18, 10, 0, 1.80}, {"0", 18, 10, 0, 1.80},
      {"90", 12, 50, 50, 3.00}, {"101", 2.5, 10, 0, 0.25}, {"102", 18, 10, 0, 0}, {"60", 18, 10, 0, 0},
      // Under a cent: one cent.
      {"00", 0.01, 0.5, 0, 0.01},
      // Halves to even: 0.125 -> 0.12, 0.135 -> 0.14.
      {"00", 1, 12.5, 0, 0.12}, {"00", 1, 13.5, 0, 0.14},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(CalcularICMSNFCe(QString::fromLatin1(c.cst), c.aliquota, c.base, c.reducao), c.valor)
        << c.cst << " " << c.base;
}

}  // namespace
