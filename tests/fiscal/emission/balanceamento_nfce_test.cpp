// The NFC-e balancing of discounts, totals and payments: each step on small
// documents in memory, as tables, then each set in order with the rules the
// authority checks (the items' discounts add up to the total discount, vNF is
// products less discount plus other charges, the items add up to the
// products) and the delivery switch left clear.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "TestDatabase.h"
#include "fiscal/emission/BalanceamentoNFCe.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NotasFiscais.h"

namespace {

using dfe::Currency;
using namespace vvnNFe;

// Lets the tables hold amounts as plain double literals and turns them into Currency at one point.
// Currency keeps more than cents, as the rows with 3.3333 and 45.004 show, so sub-cent differences
// survive into the steps.
Currency c(double v) { return Currency::DeDouble(v); }

// Filled by position, so the field order is part of the tables: {100, 0, 10} is a product of 100
// with no discount and 10 of other charges, and {60} leaves both of those at zero.
struct It {
  double vProd;
  double vDesc = 0;
  double vOutro = 0;
};
struct Pg {
  TvvnFormaPagamento tPag;
  double vPag;
};
// The document a case starts from, also filled by position. Its totals are taken as written and
// not worked out from the items, so a row can begin out of balance: items 60 and 40 with desc 10
// and vNF still 100 are what a spreading step has to put right.
struct Doc {
  std::vector<It> itens;
  double desc = 0;   // ICMSTot.vDesc
  double outro = 0;  // ICMSTot.vOutro
  // The stored total before the step runs; where a row gives a wrong value, the step under test is
  // expected to recompute it.
  double vNF = 0;
  std::vector<Pg> pags;
  double troco = 0;
};

// Builds the document in memory. Of the totals just the products' sum is derived from the items;
// the discount, other charges, vNF and change are copied from the row, so the rule that items add
// up to products holds at the start while the others may not.
TNFe montar(const Doc& d) {
  TNFe n;
  Currency produtos;
  int i = 0;
  for (const It& it : d.itens) {
    TDetCollectionItem& det = n.Det.New();
    // Item numbers count from 1, while Items() counts from 0. A message about "item 1" therefore
    // speaks of Items(0).
    det.Prod.nItem = ++i;
    // The product code is the item number as text. The resend tests depend on this: items 1 and 2
    // find the product records 1 and 2 that their fixture inserts.
    det.Prod.cProd = QString::number(i);
    det.Prod.vProd = c(it.vProd);
    det.Prod.vDesc = c(it.vDesc);
    det.Prod.vOutro = c(it.vOutro);
    produtos += det.Prod.vProd;
  }
  n.Total.ICMSTot.vProd = produtos;
  n.Total.ICMSTot.vDesc = c(d.desc);
  n.Total.ICMSTot.vOutro = c(d.outro);
  n.Total.ICMSTot.vNF = c(d.vNF);
  for (const Pg& p : d.pags) {
    TpagCollectionItem& pag = n.pag.New();
    pag.tPag = p.tPag;
    pag.vPag = c(p.vPag);
  }
  n.pag.vTroco = c(d.troco);
  return n;
}

// The document as one line: items as value:discount, the totals, the
// payments as kind:amount (with /2 when marked not integrated, and the
// description when there is one) and the change.
QString retrato(const TNFe& n) {
  // The picture shows each item's value and discount but not its own vOutro, so a step that
  // changed only an item's other charges would not be noticed here.
  QStringList itens, pags;
  for (const auto& det : n.Det) itens << det.Prod.vProd.ToString() + QLatin1Char(':') + det.Prod.vDesc.ToString();
  for (const auto& p : n.pag) {
    QString t = FormaPagamentoToStr(p.tPag) + QLatin1Char(':') + p.vPag.ToString();
    if (p.tpIntegra == dfe::tiPagNaoIntegrado) t += QStringLiteral("/2");
    if (!p.xPag.isEmpty()) t += QLatin1Char('/') + p.xPag;
    pags << t;
  }
  const TICMSTot& t = n.Total.ICMSTot;
  // The six texts go in through one arg call, so a % inside a value is not taken for another place
  // marker. With no payments the joined text is empty, which leaves two spaces before "troco" in
  // the expected line.
  return QStringLiteral("%1 | desc %2 outro %3 vNF %4 | %5 troco %6")
      .arg(itens.join(QLatin1Char(' ')), t.vDesc.ToString(), t.vOutro.ToString(), t.vNF.ToString(),
           pags.join(QLatin1Char(' ')), n.pag.vTroco.ToString());
}

// What the authority checks, as text: empty when the document passes.
QString regras(const TNFe& n) {
  // The sums are taken afresh from the items, so this check does not rely on the expected text
  // written in a row. Payments and change are not looked at here; those are covered by the picture
  // from retrato.
  Currency descontos, produtos;
  for (const auto& det : n.Det) {
    descontos += det.Prod.vDesc;
    produtos += det.Prod.vProd;
  }
  const TICMSTot& t = n.Total.ICMSTot;
  QStringList erros;
  // An exact comparison with no tolerance: discounts of 3.33 three times give 9.99 and fail
  // against a total of 10.
  if (descontos != t.vDesc)
    erros << QStringLiteral("item discounts %1 != %2").arg(descontos.ToString(), t.vDesc.ToString());
  if (t.vNF != t.vProd - t.vDesc + t.vOutro) erros << QStringLiteral("vNF %1").arg(t.vNF.ToString());
  if (produtos != t.vProd)
    erros << QStringLiteral("items %1 != products %2").arg(produtos.ToString(), t.vProd.ToString());
  // An item's discount must lie between zero and its own value, both ends allowed. An item worth 0
  // with discount 2 is reported as "item 1 discount 2", even when the sums above agree.
  for (const auto& det : n.Det)
    if (det.Prod.vDesc < Currency() || det.Prod.vDesc > det.Prod.vProd)
      erros << QStringLiteral("item %1 discount %2").arg(det.Prod.nItem).arg(det.Prod.vDesc.ToString());
  return erros.join(QStringLiteral("; "));
}

// One step on one document. The step is a std::function so that a row can name a balancing
// function directly or pass a lambda that has already captured the extra arguments.
struct CasoPasso {
  const char* nome;
  Doc doc;
  std::function<void(TNFe&)> passo;
  const char* esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoPasso. Without it a failing case would be shown as the raw bytes of the struct and not by
// its name.
void PrintTo(const CasoPasso& c, std::ostream* os) { *os << c.nome; }

// One suite shared by the instantiations below. Their prefixes must differ, because the prefix is
// what keeps the test names apart when the cases themselves are only numbered.
class PassosBalanceamento : public ::testing::TestWithParam<CasoPasso> {};

TEST_P(PassosBalanceamento, EachStepOnItsOwn) {
  TNFe n = montar(GetParam().doc);
  GetParam().passo(n);
  // The whole picture is compared, so a row also fails when the step changes something it should
  // have left alone, such as a payment or the change.
  EXPECT_EQ(retrato(n), QString::fromUtf8(GetParam().esperado));
}

// Short names for the tables. In the expected texts they appear as their codes: DIN is 01, CRE 03,
// DEB 04 and PIX 17.
const TvvnFormaPagamento DIN = fpDinheiro, CRE = fpCartaoCredito, DEB = fpCartaoDebito, PIX = fpPagamentoInstantaneo,
                         OUT = fpOutro;

// Returns a step with the sale's arguments bound. The capture is by value, since the lambda is
// stored in the table and runs long after these parameters are gone.
auto espalhar(int venda, bool mesas, double descontoTotal) {
  return [=](TNFe& n) { NFCeEspalharDesconto(n, venda, mesas, c(descontoTotal)); };
}
auto espalharReenvio(double descontoVenda) {
  return [=](TNFe& n) { NFCeEspalharDescontoReenvio(n, c(descontoVenda)); };
}

INSTANTIATE_TEST_SUITE_P(
    Autorizacao1, PassosBalanceamento,
    ::testing::Values(CasoPasso{"TableSaleBillDiscount",
                                {{{60}, {40}}, 10, 0, 100, {{DIN, 90}}},
                                espalhar(1, true, 10),
                                "60:6 40:4 | desc 10 outro 0 vNF 90 | 01:90 troco 0"},
                      CasoPasso{"TableSaleRestToSpread",
                                {{{60}, {40}}, 5, 0, 100, {{DIN, 85}}},
                                espalhar(1, true, 15),
                                "60:10.06 40:6.7 | desc 15 outro 0 vNF 85 | 01:85 troco 0"},
                      CasoPasso{"CounterSaleKeepsItsTotal",
                                {{{60}, {40}}, 10, 0, 100, {{DIN, 80}}},
                                espalhar(1, false, 30),
                                "60:6 40:4 | desc 10 outro 0 vNF 90 | 01:80 troco 0"},
                      CasoPasso{"NoSaleNothing",
                                {{{60, 1}, {40}}, 10, 0, 100, {{DIN, 90}}},
                                espalhar(0, true, 10),
                                "60:1 40:0 | desc 10 outro 0 vNF 100 | 01:90 troco 0"},
                      CasoPasso{"NoDiscountNothing",
                                {{{60, 1}, {40}}, 0, 0, 100, {{DIN, 90}}},
                                espalhar(1, true, 10),
                                "60:1 40:0 | desc 0 outro 0 vNF 100 | 01:90 troco 0"},
                      CasoPasso{"ServiceFeeCarriesItsShare",
                                {{{100, 0, 10}, {50}}, 16, 10, 160, {{DIN, 144}}},
                                espalhar(1, false, 0),
                                "100:11 50:5 | desc 16 outro 10 vNF 144 | 01:144 troco 0"},
                      CasoPasso{"SharesRoundedHalfToEven",
                                {{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 20}}},
                                espalhar(1, false, 0),
                                "10:3.33 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoPasso{"HalfCentShareGoesToEven",
                                {{{0.25}, {0.35}}, 0.06, 0, 0.6, {{DIN, 0.54}}},
                                espalhar(1, false, 0),
                                "0.25:0.02 0.35:0.04 | desc 0.06 outro 0 vNF 0.54 | 01:0.54 troco 0"}));

// The payment steps take the delivery switch by reference and clear it, so they need a variable
// and not a literal. Each lambda below stores its own value first, so nothing left by an earlier
// row counts.
bool sinal = false;
auto pagamentos(bool entrega) {
  return [=](TNFe& n) {
    sinal = entrega;
    NFCeConferirPagamentos(n, sinal);
    // Checked inside the step, so each row that uses it also proves the switch was cleared,
    // including the rows where no payment changes.
    EXPECT_FALSE(sinal);
  };
}
// The same wrapper around the resend's payment step, which treats the switch differently: with
// delivery on it keeps a surplus payment, where the issuing step cuts it down.
auto pagamentosReenvio(bool entrega) {
  return [=](TNFe& n) {
    sinal = entrega;
    NFCeConferirPagamentosReenvio(n, sinal);
    EXPECT_FALSE(sinal);
  };
}

// With the switch on, the first payment takes the difference vNF + change − paid, in either
// direction. 42.3 − 50 brings 50 down to 42.3; with a recorded change of 5 it is 42.3 + 5 − 50 =
// −2.7, giving 47.3; with change 7.7 the difference is zero and nothing moves. Payments of 20 and
// 20 against 45 raise the first, a card, to 25. With the switch off the payment of 50 stays and no
// change is recorded by this step. A document without payments has no first one to adjust and
// comes back as it was.
INSTANTIATE_TEST_SUITE_P(Autorizacao2, PassosBalanceamento,
                         ::testing::Values(CasoPasso{"CashAboveTotalStaysWithoutDelivery",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                                     pagamentos(false),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 0"},
                                           CasoPasso{"DeliveryFitsTheFirstPayment",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                                     pagamentos(true),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:42.3 troco 0"},
                                           CasoPasso{"DeliveryKeepsTheRecordedChange",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 5},
                                                     pagamentos(true),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:47.3 troco 5"},
                                           CasoPasso{"ChangeThatFitsChangesNothing",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 7.7},
                                                     pagamentos(true),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                                           CasoPasso{"DeliveryShortPaymentRaised",
                                                     {{{45}}, 0, 0, 45, {{CRE, 20}, {DIN, 20}}},
                                                     pagamentos(true),
                                                     "45:0 | desc 0 outro 0 vNF 45 | 03:25 01:20 troco 0"},
                                           CasoPasso{"DeliveryWithoutPaymentsNothing",
                                                     {{{45}}, 0, 0, 45, {}},
                                                     pagamentos(true),
                                                     "45:0 | desc 0 outro 0 vNF 45 |  troco 0"}));

// The first item takes the total discount less the items' sum: 10 − 9.99 raises 3.33 to 3.34, and
// 15 − 16.76 lowers 10.06 to 8.3. A difference that rounds to no cents, such as 10 − 9.9999, is
// left. The first item is not kept at zero or above: 3 − 5 puts −2 on it, so
// NFCeMoverDescontosNegativos has to come afterwards. vNF is then recomputed as products −
// discount + other charges, 100 − 10 + 5 = 95, while the payments are not touched.
INSTANTIATE_TEST_SUITE_P(
    Autorizacao3, PassosBalanceamento,
    ::testing::Values(CasoPasso{"ShortItemsFirstTakesTheRest",
                                {{{10, 3.33}, {10, 3.33}, {10, 3.33}}, 10, 0, 20, {{DIN, 20}}},
                                NFCeConferirTotais,
                                "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoPasso{"ItemsBeyondFirstGivesBack",
                                {{{60, 10.06}, {40, 6.7}}, 15, 0, 85, {{DIN, 85}}},
                                NFCeConferirTotais,
                                "60:8.3 40:6.7 | desc 15 outro 0 vNF 85 | 01:85 troco 0"},
                      CasoPasso{"WrongTotalRecomputedWithOtherCharges",
                                {{{100, 10, 5}}, 10, 5, 90, {{DIN, 95}}},
                                NFCeConferirTotais,
                                "100:10 | desc 10 outro 5 vNF 95 | 01:95 troco 0"},
                      CasoPasso{"SubCentDifferenceRoundedAway",
                                {{{10, 3.3333}, {20, 6.6666}}, 10, 0, 20, {{DIN, 20}}},
                                NFCeConferirTotais,
                                "10:3.3333 20:6.6666 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoPasso{"TooMuchOnFirstItemGoesNegative",
                                {{{1, 0}, {20, 5}}, 3, 0, 18, {{DIN, 18}}},
                                NFCeConferirTotais,
                                "1:-2 20:5 | desc 3 outro 0 vNF 18 | 01:18 troco 0"}));

// A negative discount is set to zero and taken off another item whose discount can bear it: −2
// against 5 leaves 0 and 3, and −0.01 against 5.01 leaves 0 and 5. The items' sum stays the same,
// so the total discount still matches. When no item has enough, the negative is simply dropped: −1
// beside an item with 0 becomes 0 and 0. The totals and payments are not changed by this step.
INSTANTIATE_TEST_SUITE_P(Autorizacao4, PassosBalanceamento,
                         ::testing::Values(CasoPasso{"NegativeMovedToAnItemThatCanGiveIt",
                                                     {{{1, -2}, {20, 5}}, 3, 0, 18, {{DIN, 18}}},
                                                     NFCeMoverDescontosNegativos,
                                                     "1:0 20:3 | desc 3 outro 0 vNF 18 | 01:18 troco 0"},
                                           CasoPasso{"NegativeNeverLeftOnTheItemItCameFrom",
                                                     {{{10, -0.01}, {20, 5.01}}, 5, 0, 25, {{DIN, 25}}},
                                                     NFCeMoverDescontosNegativos,
                                                     "10:0 20:5 | desc 5 outro 0 vNF 25 | 01:25 troco 0"},
                                           CasoPasso{"NoItemCanGiveItDropped",
                                                     {{{10, -1}, {20, 0}}, 0, 0, 30, {{DIN, 30}}},
                                                     NFCeMoverDescontosNegativos,
                                                     "10:0 20:0 | desc 0 outro 0 vNF 30 | 01:30 troco 0"},
                                           CasoPasso{"PositiveDiscountsStay",
                                                     {{{10, 1}, {20, 2}}, 3, 0, 27, {{DIN, 27}}},
                                                     NFCeMoverDescontosNegativos,
                                                     "10:1 20:2 | desc 3 outro 0 vNF 27 | 01:27 troco 0"}));

INSTANTIATE_TEST_SUITE_P(
    Reenvio1, PassosBalanceamento,
    ::testing::Values(CasoPasso{"ThirdsFirstItemTakesTheCent",
                                {{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 20}}},
                                espalharReenvio(10),
                                "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoPasso{"NoSaleDiscountNothing",
                                {{{10, 1}, {10}}, 10, 0, 30, {{DIN, 20}}},
                                espalharReenvio(0),
                                "10:1 10:0 | desc 10 outro 0 vNF 30 | 01:20 troco 0"},
                      CasoPasso{"ZeroItemKeepsItsOwnUntilTheRest",
                                {{{0, 2}, {10}}, 3, 0, 10, {{DIN, 7}}},
                                espalharReenvio(3),
                                "0:0 10:3 | desc 3 outro 0 vNF 7 | 01:7 troco 0"},
                      CasoPasso{"OtherChargesStayInTheTotal",
                                {{{100, 0, 10}}, 10, 10, 0, {{DIN, 100}}},
                                espalharReenvio(10),
                                "100:10 | desc 10 outro 10 vNF 100 | 01:100 troco 0"},
                      CasoPasso{"SharesBelowTheDiscountGainTheShortfall",
                                {{{0.5}, {0.5}}, 0.01, 0, 1, {{DIN, 0.99}}},
                                espalharReenvio(0.01),
                                "0.5:0.01 0.5:0 | desc 0.01 outro 0 vNF 0.99 | 01:0.99 troco 0"},
                      CasoPasso{"SharesAboveTheDiscountGiveBack",
                                {{{0.25}, {0.25}, {0.25}}, 0.05, 0, 0.75, {{DIN, 0.7}}},
                                espalharReenvio(0.05),
                                "0.25:0.01 0.25:0.02 0.25:0.02 | desc 0.05 outro 0 vNF 0.7 | 01:0.7 troco 0"}));

// A surplus beyond rounding becomes change: 50 − 42.3 = 7.7. Change already recorded is counted
// first, so 50 with change 7.7 is settled. A one-cent difference goes on the last payment instead,
// whichever way it falls: 39.99 becomes 40 and 20.01 becomes 20, with the payment kinds kept. Less
// than a cent is ignored, so 45.004 stays as it is. With the delivery switch on, the payment of 50
// is kept and no change is recorded.
INSTANTIATE_TEST_SUITE_P(Reenvio2, PassosBalanceamento,
                         ::testing::Values(CasoPasso{"SurplusBecomesChange",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                                     pagamentosReenvio(false),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                                           CasoPasso{"RoundingCentGoesOnTheLastPaymentKindsKept",
                                                     {{{50}}, 0, 0, 50, {{DIN, 10}, {CRE, 39.99}}},
                                                     pagamentosReenvio(false),
                                                     "50:0 | desc 0 outro 0 vNF 50 | 01:10 03:40 troco 0"},
                                           CasoPasso{"RoundingCentAboveComesOffTheLastPayment",
                                                     {{{50}}, 0, 0, 50, {{CRE, 30}, {DIN, 20.01}}},
                                                     pagamentosReenvio(false),
                                                     "50:0 | desc 0 outro 0 vNF 50 | 03:30 01:20 troco 0"},
                                           CasoPasso{"DeliveryKeepsItsPayments",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                                     pagamentosReenvio(true),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 0"},
                                           CasoPasso{"RecordedChangeCounts",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 7.7},
                                                     pagamentosReenvio(false),
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                                           CasoPasso{"SubCentDifferenceIgnored",
                                                     {{{45}}, 0, 0, 45, {{DIN, 45.004}}},
                                                     pagamentosReenvio(false),
                                                     "45:0 | desc 0 outro 0 vNF 45 | 01:45.004 troco 0"}));

// This step fits the discounts and the total first, then the payments to the new total. Items of
// 50 with discount 5 bring vNF from 50 to 45; 30 + 25 = 55 was paid, so the change goes from 5 to
// 10. The kind of payment makes no difference: a debit card of 50 also gives change 5. When vNF
// rises from 49.99 to 50, the missing cent goes on the last payment. Where the total is already
// right and paid less change equals it, 50 − 5 = 45, nothing moves.
INSTANTIATE_TEST_SUITE_P(Reenvio3, PassosBalanceamento,
                         ::testing::Values(CasoPasso{"CardAndCashKeepTheirKindsTheSurplusIsChange",
                                                     {{{50}}, 5, 0, 50, {{CRE, 30}, {DIN, 25}}, 5},
                                                     NFCeConferirTotaisPagamentos,
                                                     "50:5 | desc 5 outro 0 vNF 45 | 03:30 01:25 troco 10"},
                                           CasoPasso{"CashAndCardMeetTheTotalWithTheRoundingCent",
                                                     {{{50}}, 0, 0, 49.99, {{DIN, 10}, {CRE, 39.99}}},
                                                     NFCeConferirTotaisPagamentos,
                                                     "50:0 | desc 0 outro 0 vNF 50 | 01:10 03:40 troco 0"},
                                           CasoPasso{"ACardAboveTheTotalGivesChange",
                                                     {{{50}}, 5, 0, 50, {{DEB, 50}}},
                                                     NFCeConferirTotaisPagamentos,
                                                     "50:5 | desc 5 outro 0 vNF 45 | 04:50 troco 5"},
                                           CasoPasso{"RightTotalKeepsPaymentsAndChange",
                                                     {{{50, 5}}, 5, 0, 45, {{CRE, 30}, {DIN, 20}}, 5},
                                                     NFCeConferirTotaisPagamentos,
                                                     "50:5 | desc 5 outro 0 vNF 45 | 03:30 01:20 troco 5"},
                                           CasoPasso{
                                               "DiscountsFittedFirst",
                                               {{{10, 3.33}, {10, 3.33}, {10, 3.33}}, 10, 0, 20, {{DIN, 20}}},
                                               NFCeConferirTotaisPagamentos,
                                               "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"}));

// NFCeMoverDescontosItensZerados clears the discount of an item worth zero and adds it to another
// item that has room: 2 moves onto the item of 10, but is dropped when the other is worth 1. It
// does not touch the totals, so desc stays 2 in the dropped case. NFCeConferirPagamentoUnico
// raises a lone payment that is short, 40 to 42.3, leaves a lone one above the total, and leaves
// two payments as they are. It also marks instant payments as not integrated, shown as /2, however
// many there are.
INSTANTIATE_TEST_SUITE_P(Reenvio5e7, PassosBalanceamento,
                         ::testing::Values(CasoPasso{"ZeroItemDiscountMovedValueKept",
                                                     {{{0, 2}, {10}}, 2, 0, 8, {{DIN, 8}}},
                                                     NFCeMoverDescontosItensZerados,
                                                     "0:0 10:2 | desc 2 outro 0 vNF 8 | 01:8 troco 0"},
                                           CasoPasso{"ZeroItemDiscountTooBigDropped",
                                                     {{{0, 2}, {1}}, 2, 0, -1, {{DIN, 0}}},
                                                     NFCeMoverDescontosItensZerados,
                                                     "0:0 1:0 | desc 2 outro 0 vNF -1 | 01:0 troco 0"},
                                           CasoPasso{"SingleShortPaymentRaised",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 40}}},
                                                     NFCeConferirPagamentoUnico,
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:42.3 troco 0"},
                                           CasoPasso{"SinglePaymentAboveStays",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 7.7},
                                                     NFCeConferirPagamentoUnico,
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                                           CasoPasso{"TwoShortPaymentsStay",
                                                     {{{42.3}}, 0, 0, 42.3, {{DIN, 20}, {CRE, 20}}},
                                                     NFCeConferirPagamentoUnico,
                                                     "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:20 03:20 troco 0"},
                                           CasoPasso{
                                               "InstantPaymentsNotIntegrated",
                                               {{{42.3}}, 0, 0, 42.3, {{PIX, 20}, {CRE, 12.3}, {PIX, 10}}},
                                               NFCeConferirPagamentoUnico,
                                               "42.3:0 | desc 0 outro 0 vNF 42.3 | 17:20/2 03:12.3 17:10/2 troco 0"}));

// ------------------------------------------------------------------ the sets

struct CasoConjunto {
  // As in CasoPasso, this name is what PrintTo shows when a case fails.
  const char* nome;
  Doc doc;
  // Zero means no sale: the issuing spread then does nothing, which lets a row show what the later
  // steps do with the discounts already on the items. The resend test does not pass this field or
  // mesas on.
  int venda;
  bool mesas;
  double descontoTotal;  // issuing: the sale's total discount; resending: the sale discount
  bool entrega;
  const char* esperado;
};

// CasoConjunto needs an overload of its own, since the one for CasoPasso does not apply to it.
void PrintTo(const CasoConjunto& c, std::ostream* os) { *os << c.nome; }

class ConjuntoAutorizacao : public ::testing::TestWithParam<CasoConjunto> {};

TEST_P(ConjuntoAutorizacao, StepsInOrderLeaveADocumentTheAuthorityTakes) {
  const CasoConjunto& k = GetParam();
  TNFe n = montar(k.doc);
  // A local copy, because the row is const and the set clears the switch through a reference.
  bool entrega = k.entrega;
  BalancearNFCeAutorizacao(n, k.venda, k.mesas, c(k.descontoTotal), entrega);
  EXPECT_FALSE(entrega);
  // The rules come on top of the picture: an expected text written wrongly, with sums that do not
  // agree, would still be caught here.
  EXPECT_EQ(regras(n), QString());
  EXPECT_EQ(retrato(n), QString::fromUtf8(k.esperado));
}

// The steps together give what no single one does. 10.06 and 6.7 from the spread end as 8.3 and
// 6.7 once the first item gives back 1.76. Without the switch a payment of 50 for 42.3 ends with
// change 7.7, although NFCeConferirPagamentos alone leaves the change at zero. 9.99 on the last
// payment becomes 10 to meet a total of 20. The last two rows use sale 0, so their discounts are
// not spread again: −0.01 is moved to the second item, and items with 0 and 2 against 5 put 3 on
// the first, with vNF going from 30 to 25.
INSTANTIATE_TEST_SUITE_P(
    Vendas, ConjuntoAutorizacao,
    ::testing::Values(CasoConjunto{"TableSaleBillDiscount",
                                   {{{60}, {40}}, 10, 0, 100, {{DIN, 90}}},
                                   1,
                                   true,
                                   10,
                                   false,
                                   "60:6 40:4 | desc 10 outro 0 vNF 90 | 01:90 troco 0"},
                      CasoConjunto{"TableSaleRestToSpread",
                                   {{{60}, {40}}, 5, 0, 100, {{DIN, 85}}},
                                   1,
                                   true,
                                   15,
                                   false,
                                   "60:8.3 40:6.7 | desc 15 outro 0 vNF 85 | 01:85 troco 0"},
                      CasoConjunto{"TableSaleRoundingCentsAreNoDiscount",
                                   {{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 20}}},
                                   1,
                                   true,
                                   10,
                                   false,
                                   "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoConjunto{"DeliveryWithTheSwitch",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                   1,
                                   false,
                                   0,
                                   true,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:42.3 troco 0"},
                      CasoConjunto{"WithoutTheSwitchTheSurplusIsChange",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                   1,
                                   false,
                                   0,
                                   false,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                      CasoConjunto{"RoundingCentOnTheLastPayment",
                                   {{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 10}, {CRE, 9.99}}},
                                   1,
                                   true,
                                   10,
                                   false,
                                   "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:10 03:10 troco 0"},
                      CasoConjunto{"RecordedChange",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 7.7},
                                   1,
                                   false,
                                   0,
                                   true,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                      CasoConjunto{"ServiceFee",
                                   {{{100, 0, 10}, {50}}, 16, 10, 160, {{CRE, 100}, {DIN, 44}}},
                                   1,
                                   true,
                                   16,
                                   false,
                                   "100:11 50:5 | desc 16 outro 10 vNF 144 | 03:100 01:44 troco 0"},
                      CasoConjunto{"ZeroValueItemCarryingADiscount",
                                   {{{0, 2}, {10}}, 2, 0, 8, {{DIN, 8}}},
                                   1,
                                   false,
                                   0,
                                   false,
                                   "0:0 10:2 | desc 2 outro 0 vNF 8 | 01:8 troco 0"},

                      CasoConjunto{"NegativeDiscounts",
                                   {{{10, -0.01}, {20, 5.01}}, 5, 0, 25, {{DIN, 25}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "10:0 20:5 | desc 5 outro 0 vNF 25 | 01:25 troco 0"},
                      CasoConjunto{"TotalFixedAfterDiscountShortfall",
                                   {{{10, 0}, {20, 2}}, 5, 0, 30, {{DIN, 25}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "10:3 20:2 | desc 5 outro 0 vNF 25 | 01:25 troco 0"}));

// Where a zero-value item keeps a discount the issuing steps do not move it
// (that is the resend's step 5): the case above fails the value check.
TEST(ConjuntoAutorizacaoRegras, AZeroValueItemsDiscountIsOnlyMovedByTheResend) {
  // The sums already agree here: the discounts give 2 and vNF is 10 − 2 = 8. Sale 0 keeps the
  // spread from sharing the discount out again, so the 2 stays on the item worth zero.
  TNFe n = montar({{{0, 2}, {10}}, 2, 0, 8, {{DIN, 8}}});
  bool entrega = false;
  BalancearNFCeAutorizacao(n, 0, false, Currency(), entrega);
  // The exact text shows that the item's range is the one rule broken; a wrong sum would add to
  // the message.
  EXPECT_EQ(regras(n), QStringLiteral("item 1 discount 2"));
  NFCeMoverDescontosItensZerados(n);
  EXPECT_EQ(regras(n), QString());
}

TEST(ConjuntoAutorizacaoRegras, TheSwitchIsClearAfterEitherPaymentStepAlsoWithNothingToFit) {
  // Both payment steps with the switch on and off, four runs in all. A step that returned early
  // because nothing needed fitting would otherwise leave the switch on for the next document.
  for (bool reenvio : {false, true})
    for (bool inicial : {false, true}) {
      TNFe n = montar({{{42.3}}, 0, 0, 42.3, {{DIN, 42.3}}});  // nothing to fit
      bool entrega = inicial;
      if (reenvio)
        NFCeConferirPagamentosReenvio(n, entrega);
      else
        NFCeConferirPagamentos(n, entrega);
      EXPECT_FALSE(entrega) << reenvio << inicial;
    }
  // the process-wide switch is the default one
  bFinalizacaoDelivery = true;
  // A surplus is needed to show that the process-wide switch was read: cut to 42.3 the payment
  // proves delivery was on, whereas with it off 50 would have stayed.
  TNFe n = montar({{{42.3}}, 0, 0, 42.3, {{DIN, 50}}});
  NFCeConferirPagamentos(n);
  EXPECT_FALSE(bFinalizacaoDelivery);
  EXPECT_EQ(n.pag.Items(0).vPag, c(42.3));
  {
    // The guard turns the switch on for as long as it lives; the inner block ends its life so that
    // the check after it sees the switch off again.
    FinalizacaoDeliveryAtiva ativa;
    EXPECT_TRUE(bFinalizacaoDelivery);
  }
  EXPECT_FALSE(bFinalizacaoDelivery);
}

// ------------------------------------------------------------------ resend, with the product records

class BalanceamentoReenvioTest : public kvtest::DbTest {
 protected:
  // Writes the terminal's settings and puts known product records in place before each test.
  void SetUp() override {
    DbTest::SetUp();
    writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEUF=SP\n");  // the terminal's state
    // Deleting first gives each test the same rows. Product 1 has all the fields. Product 2 has no
    // CEST and a CSOSN code, 999, that is not recognised. Product 3 is deleted and not put back,
    // so its code is certain to find nothing.
    conn().execScript(QStringLiteral(
        "delete from materiais where mat_001 in (1, 2, 3);"
        "insert into materiais (mat_001, emp_001, id_setor, cfop_consumidor, ncm, cest, orm_codigo, cso_codigo) values"
        "  (1, 1, 1, '5405', '21069090', '1703600', 2, 500),"
        "  (2, 1, 1, '5102', '22021000', null, 0, 999);"));
  }
};

TEST_F(BalanceamentoReenvioTest, ItemsAreRefreshedFromTheirProductByABoundCode) {
  // Four items, with codes 1 to 4 from montar; the last two are given other codes below.
  TNFe n = montar({{{10}, {10}, {10}, {10}}, 0, 0, 40, {{DIN, 40}}});
  // Starting values that differ from the product records, so the checks can tell a refreshed item
  // from one left alone.
  for (auto& det : n.Det) {
    det.Prod.CFOP = QStringLiteral("5101");
    det.Prod.NCM = QStringLiteral("00000000");
    det.Imposto.ICMS.orig = dfe::oeEstrangeiraImportacaoDireta;
    det.Imposto.ICMS.CSOSN = dfe::csosn102;
  }
  n.Det.Items(2).Prod.cProd = QStringLiteral("3");           // no such product
  n.Det.Items(3).Prod.cProd = QStringLiteral("1 or 1 = 1");  // not a code: never reaches the query
  // Runs over the items of the document for company 1. An item whose product is not found keeps
  // its values and does not stop the others.
  NFCeAtualizarItens(n, conn(), 1);
  // Shows the five refreshed fields as text. An empty CEST appears as two spaces in a row.
  auto retratoItem = [&](int i) {
    const TDetCollectionItem& d = n.Det.Items(i);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(d.Prod.CFOP, d.Prod.NCM, d.Prod.CEST, dfe::OrigemMercadoriaToStr(d.Imposto.ICMS.orig),
             dfe::CSOSNIcmsToStr(d.Imposto.ICMS.CSOSN));
  };
  EXPECT_EQ(retratoItem(0), QStringLiteral("5405 21069090 1703600 2 500"));
  EXPECT_EQ(retratoItem(1), QStringLiteral("5102 22021000  0 102"));  // an unknown CSOSN code keeps the item's
  // The missing product and the code that is not a number end the same way: both items keep the
  // values set in the loop.
  EXPECT_EQ(retratoItem(2), QStringLiteral("5101 00000000  1 102"));
  EXPECT_EQ(retratoItem(3), QStringLiteral("5101 00000000  1 102"));

  // The single-item form takes the item number counted from 1, so 2 refreshes Items(1). The first
  // item keeps the empty CFOP it was built with, which shows that the others are not touched.
  TNFe um = montar({{{10}, {10}}, 0, 0, 20, {{DIN, 20}}});
  NFCeAtualizarItem(um, 2, conn(), 1);
  EXPECT_EQ(um.Det.Items(0).Prod.CFOP, QString());
  EXPECT_EQ(um.Det.Items(1).Prod.CFOP, QStringLiteral("5102"));
}

TEST_F(BalanceamentoReenvioTest, OnAComponentTheFirstDocumentIsBalancedAndAnEmptySetRaises) {
  // A component with no documents yet: both sets raise an exception when there is nothing to
  // balance.
  TNFCe nfce;
  bool entrega = true;
  EXPECT_THROW(BalancearNFCeAutorizacao(nfce, 1, true, c(10), entrega), EVUVeNFeException);
  EXPECT_THROW(BalancearNFCeReenvio(nfce, c(10), conn(), 1, entrega), EVUVeNFeException);
  // The switch is still on, so the exception came before the payment step that would have cleared
  // it.
  EXPECT_TRUE(entrega);  // nothing ran

  const Doc mesa{{{60}, {40}}, 10, 0, 100, {{DIN, 90}}};
  // Two equal documents, so that any change made to the second one can be seen.
  nfce.NotasFiscais().Add().NFe() = montar(mesa);
  nfce.NotasFiscais().Add().NFe() = montar(mesa);
  BalancearNFCeAutorizacao(nfce, 1, true, c(10), entrega);
  EXPECT_FALSE(entrega);
  EXPECT_EQ(retrato(nfce.NotasFiscais().Items(0).NFe()),
            QStringLiteral("60:6 40:4 | desc 10 outro 0 vNF 90 | 01:90 troco 0"));
  // The second document still equals a freshly built one, field for field as its comparison sees
  // it.
  EXPECT_EQ(nfce.NotasFiscais().Items(1).NFe(), montar(mesa));

  // A reference into the component, so the assignment below replaces its first document in place
  // and the resend works on the new one.
  TNFe& primeiro = nfce.NotasFiscais().Items(0).NFe();
  primeiro = montar({{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 25}}});
  // Discount 10 over items of 30 brings vNF to 20. The payment of 25 is 5 above that, far beyond
  // rounding, so it is recorded as change.
  BalancearNFCeReenvio(nfce, c(10), conn(), 1);
  EXPECT_EQ(retrato(primeiro), QStringLiteral("10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:25 troco 5"));
  EXPECT_EQ(primeiro.Det.Items(0).Prod.CFOP, QStringLiteral("5405"));
}

TEST_F(BalanceamentoReenvioTest, TheProductsOfTheDocumentsOwnCompanyAreReadNeverAnothers) {
  // Company 2 has the same product code first in the table's order.
  conn().execScript(QStringLiteral(
      "insert into empresas (emp_001, emp_002, emp_004) values (2, 'OUTRA', '99888777000100') on conflict do nothing;"
      "insert into materiais (mat_001, emp_001, id_setor, cfop_consumidor, ncm, orm_codigo, cso_codigo) values"
      "  (1, 2, 1, '5949', '99999999', 1, 900);"));
  // The same product code 1 exists for both companies, with CFOP 5405 for company 1 from the
  // fixture and 5949 for company 2. A lookup by code alone would give one of the two runs the
  // wrong value.
  for (int empresa : {1, 2}) {
    // Built again for each company, so the second run cannot pass on values left by the first.
    TNFe n = montar({{{10}}, 0, 0, 10, {{DIN, 10}}});
    NFCeAtualizarItens(n, conn(), empresa);
    EXPECT_EQ(n.Det.Items(0).Prod.CFOP, QString::fromLatin1(empresa == 1 ? "5405" : "5949")) << empresa;
  }
}

// The payments never fall short of the total: the document is refused before
// anything is signed, with the amounts.
TEST(PagamentosNFCe, AShortfallBeyondRoundingIsRefusedWithItsAmounts) {
  struct Caso {
    Doc doc;
    std::function<void(TNFe&)> passo;
  };
  // The shortfalls are 5, 10 and 10. In the second case the stored total of 40 equals the payments
  // of 40, and the shortfall appears only when the total is recomputed as 50. The third goes
  // through the whole issuing set, where the delivery switch is off and so does not raise the
  // payment first.
  const Caso casos[] = {
      {{{{45}}, 0, 0, 45, {{CRE, 20}, {DIN, 20}}}, [](TNFe& n) {
         bool entrega = false;
         NFCeConferirPagamentosReenvio(n, entrega);
       }},
      {{{{50}}, 0, 0, 40, {{DIN, 10}, {CRE, 30}}}, NFCeConferirTotaisPagamentos},
      {{{{60}, {40}}, 0, 0, 100, {{DIN, 90}}}, [](TNFe& n) {
         bool entrega = false;
         BalancearNFCeAutorizacao(n, 1, false, Currency(), entrega);
       }},
  };
  for (const Caso& k : casos) {
    TNFe n = montar(k.doc);
    // Caught by hand and not with EXPECT_THROW, because the text of the message is checked as
    // well.
    try {
      k.passo(n);
      // Reached only when the step returns without raising; the picture then shows what it
      // accepted.
      ADD_FAILURE() << "accepted: " << retrato(n).toStdString();
    } catch (const EVUVeNFeException& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Os pagamentos da NFC-e (R$ ")))
          << e.what();
      // The message must also say how much is missing, besides the amounts it opens with.
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("faltam R$ "))) << e.what();
    }
  }
  // Within the rounding difference (a cent for one item, two for three) the last payment takes it.
  EXPECT_EQ(ToleranciaArredondamentoNFCe(montar({{{1}}, 0, 0, 1, {}})), c(0.01));
  // The tolerance grows with the number of items, since each rounded share can be off by part of a
  // cent.
  EXPECT_EQ(ToleranciaArredondamentoNFCe(montar({{{1}, {1}, {1}}, 0, 0, 3, {}})), c(0.02));
  // Paid is 1 + 1.98 = 2.98 against 3. The missing 0.02 is exactly what three items allow, so the
  // last payment becomes 2 and nothing is refused. Its kind stays 17 without /2, as this function
  // does not mark instant payments.
  TNFe n = montar({{{1}, {1}, {1}}, 0, 0, 3, {{DIN, 1}, {PIX, 1.98}}});
  NFCeAjustarPagamentosAoTotal(n);
  EXPECT_EQ(retrato(n), QStringLiteral("1:0 1:0 1:0 | desc 0 outro 0 vNF 3 | 01:1 17:2 troco 0"));
}

// WithParamInterface and not TestWithParam: the database fixture already brings the GoogleTest
// base class, and TestWithParam would bring it in a second time.
class ConjuntoReenvio : public BalanceamentoReenvioTest, public ::testing::WithParamInterface<CasoConjunto> {};

TEST_P(ConjuntoReenvio, StepsInOrderLeaveADocumentTheAuthorityTakes) {
  // The row type is shared with the issuing test, but the resend takes neither the sale nor the
  // table flag, so its rows carry 0 and false there.
  const CasoConjunto& k = GetParam();
  TNFe n = montar(k.doc);
  bool entrega = k.entrega;
  // Company 1 owns the product records inserted by the fixture, which the CFOP check below relies
  // on.
  BalancearNFCeReenvio(n, c(k.descontoTotal), conn(), 1, entrega);
  EXPECT_FALSE(entrega);
  EXPECT_EQ(regras(n), QString());
  EXPECT_EQ(retrato(n), QString::fromUtf8(k.esperado));
  EXPECT_EQ(n.Det.Items(0).Prod.CFOP, QStringLiteral("5405"));  // refreshed from product 1
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, ConjuntoReenvio,
    ::testing::Values(CasoConjunto{"SaleDiscountThirds",
                                   {{{10}, {10}, {10}}, 10, 0, 30, {{DIN, 20}}},
                                   0,
                                   false,
                                   10,
                                   false,
                                   "10:3.34 10:3.33 10:3.33 | desc 10 outro 0 vNF 20 | 01:20 troco 0"},
                      CasoConjunto{"DeliveryKeepsPaymentsThatCover",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                   0,
                                   false,
                                   0,
                                   true,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 0"},
                      CasoConjunto{"SurplusWithoutDeliveryIsChange",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                      CasoConjunto{"RecordedChange",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 50}}, 7.7},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:50 troco 7.7"},
                      CasoConjunto{"WrongTotalKeepsThePaymentsKinds",
                                   {{{50}}, 5, 0, 50, {{CRE, 30}, {DIN, 25}}, 5},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "50:5 | desc 5 outro 0 vNF 45 | 03:30 01:25 troco 10"},
                      CasoConjunto{"ZeroValueItemCarryingADiscount",
                                   {{{10}, {0, 2}}, 2, 0, 8, {{DIN, 8}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "10:2 0:0 | desc 2 outro 0 vNF 8 | 01:8 troco 0"},
                      CasoConjunto{"NegativeDiscounts",
                                   {{{10, -0.01}, {20, 5.01}}, 5, 0, 25, {{DIN, 25}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "10:0 20:5 | desc 5 outro 0 vNF 25 | 01:25 troco 0"},
                      CasoConjunto{"SingleShortPayment",
                                   {{{42.3}}, 0, 0, 42.3, {{DIN, 40}}},
                                   0,
                                   false,
                                   0,
                                   true,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 01:42.3 troco 0"},
                      CasoConjunto{"InstantPayments",
                                   {{{42.3}}, 0, 0, 42.3, {{PIX, 30}, {PIX, 12.3}}},
                                   0,
                                   false,
                                   0,
                                   false,
                                   "42.3:0 | desc 0 outro 0 vNF 42.3 | 17:30/2 17:12.3/2 troco 0"},
                      CasoConjunto{"ServiceFee",
                                   {{{100, 0, 10}}, 10, 10, 100, {{CRE, 60}, {DIN, 40}}},
                                   0,
                                   false,
                                   10,
                                   false,
                                   "100:10 | desc 10 outro 10 vNF 100 | 03:60 01:40 troco 0"}));

}  // namespace
