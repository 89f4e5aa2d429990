#pragma once
// The balancing of an NFC-e's discounts, totals and payments before it is
// signed: the authority refuses a document whose item discounts do not add
// up to the total discount, whose total (vNF) is not products less discount
// plus other charges, or whose payments fall short of the total, and a
// restaurant's sale (a discount on the whole bill, service fee, change, items
// of value zero) seldom fits those rules as it stands.
//
// Two sets, each step also callable on its own, all on a document in memory:
// - issuing (BalancearNFCeAutorizacao, steps 1 to 4 and the payments), on a
//   newly built document;
// - resending a contingency document (BalancearNFCeReenvio, steps 1 to 7),
//   when the authority's answer asks for a corrected document.
// The payments always keep their kinds: what they have beyond the total is
// change, a rounding difference goes on the last one, and a shortfall is
// refused (NFCeAjustarPagamentosAoTotal).
// The payment steps read the delivery finalisation's switch and always leave
// it clear, so it never reaches the next sale's document.
//
// Amounts are exact four-decimal money; "rounded" is two decimals, halves to
// even (txt::Arredondar). Moving a discount puts it on the first item, from
// the first on, that can take it (its value above 0, its discount staying
// between 0 and its value); the item's value is left as it is, so the items
// keep adding up to the document's products. No item able to take it: the
// amount is dropped.
#include "fiscal/emission/FinalizacaoDelivery.h"
#include "platform/money/Currency.h"

namespace db {
class Connection;
}
namespace vvnNFe {
struct TNFe;
}
class TNFCe;

// ----- issuing

// 1. For a sale (pIdVenda 1 or more) whose document carries a discount: the
// discount spread over the items in proportion to their value plus other
// charges, and vNF recomputed. A table sale (pModuloMesas) also caps vNF at
// the payments and spreads what the sale's total discount (pValorDescontoTotal)
// has beyond the items' discounts.
void NFCeEspalharDesconto(vvnNFe::TNFe& nfe, int pIdVenda, bool pModuloMesas, dfe::Currency pValorDescontoTotal);
// 2. Payments less change against vNF: with the delivery switch on, the first
// payment takes the difference. The switch is cleared.
void NFCeConferirPagamentos(vvnNFe::TNFe& nfe, bool& finalizacaoDelivery = bFinalizacaoDelivery);
// 3. The first item takes what the items' discounts miss of (or have beyond)
// the total discount; vNF becomes products less discount plus other charges.
void NFCeConferirTotais(vvnNFe::TNFe& nfe);
// 4 (and resend 6). Every negative item discount becomes 0 and its amount is moved.
void NFCeMoverDescontosNegativos(vvnNFe::TNFe& nfe);

// The payments against vNF, each keeping its kind and amount: when they
// less the change exceed vNF by more than a rounding difference, the excess
// is change (vTroco); a rounding difference (half a cent per item, a cent at
// least) comes off or goes onto the last payment; a shortfall beyond it
// raises EVUVeNFeException with the amounts, so no document goes out that the
// authority refuses for its payments.
void NFCeAjustarPagamentosAoTotal(vvnNFe::TNFe& nfe);
// The rounding difference the payments may have against vNF.
dfe::Currency ToleranciaArredondamentoNFCe(const vvnNFe::TNFe& nfe);

void BalancearNFCeAutorizacao(vvnNFe::TNFe& nfe, int pIdVenda, bool pModuloMesas, dfe::Currency pValorDescontoTotal,
                              bool& finalizacaoDelivery = bFinalizacaoDelivery);

// ----- resending

// 1. With a sale discount (pDescontoVenda above 0): the document's discount
// spread again over the items of value above 0 (rate to three decimals), the
// first item taking the rounding rest; vNF recomputed.
void NFCeEspalharDescontoReenvio(vvnNFe::TNFe& nfe, dfe::Currency pDescontoVenda);
// 2. Payments less change against vNF: unless the delivery switch is on,
// they are fitted as NFCeAjustarPagamentosAoTotal says. The switch is cleared.
void NFCeConferirPagamentosReenvio(vvnNFe::TNFe& nfe, bool& finalizacaoDelivery = bFinalizacaoDelivery);
// 3. The discounts made to add up as in issuing step 3; when vNF is not the
// expected total it becomes it and the payments are fitted to it as
// NFCeAjustarPagamentosAoTotal says (every payment keeps its kind).
void NFCeConferirTotaisPagamentos(vvnNFe::TNFe& nfe);
// 4. Every item (or the item numbered nItem) re-read from its product row of
// the document's company (MATERIAIS, code and company bound as parameters):
// CFOP, NCM, CEST, origin and CSOSN. Items whose product is gone, or whose
// code is no number, stay.
void NFCeAtualizarItens(vvnNFe::TNFe& nfe, db::Connection& conexao, int empresa);
void NFCeAtualizarItem(vvnNFe::TNFe& nfe, int nItem, db::Connection& conexao, int empresa);
// 5. Items of value 0 carrying a discount: the discount is moved.
void NFCeMoverDescontosItensZerados(vvnNFe::TNFe& nfe);
// 7. A single payment below vNF is raised to it; instant payments are marked
// not integrated.
void NFCeConferirPagamentoUnico(vvnNFe::TNFe& nfe);

void BalancearNFCeReenvio(vvnNFe::TNFe& nfe, dfe::Currency pDescontoVenda, db::Connection& conexao, int empresa,
                          bool& finalizacaoDelivery = bFinalizacaoDelivery);

// ----- on a component: its first document (the one being issued or resent);
// a component without documents raises vvnNFe::EVUVeNFeException.

void BalancearNFCeAutorizacao(TNFCe& nfce, int pIdVenda, bool pModuloMesas, dfe::Currency pValorDescontoTotal,
                              bool& finalizacaoDelivery = bFinalizacaoDelivery);
void BalancearNFCeReenvio(TNFCe& nfce, dfe::Currency pDescontoVenda, db::Connection& conexao, int empresa,
                          bool& finalizacaoDelivery = bFinalizacaoDelivery);
