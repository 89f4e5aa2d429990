/*
 * Makes the item discounts, the totals and the payments of an NFC-e agree, changing the TNFe in
 * place. Two chains do this, one for a first authorisation and one for a resend, and both go in
 * the same direction: the discount is spread over the items, vNF is derived from products,
 * discount and other charges, and payments are fitted to vNF. Rounding cents left by the spreading
 * go to the first item, which can push its discount below zero, so negative discounts are moved to
 * other items afterwards. The delivery flag is an in-out argument that each chain reads once and
 * clears. The resend chain also refreshes the items' fiscal codes from the product table.
 */
#include "fiscal/emission/BalanceamentoNFCe.h"

#include "fiscal/emission/NFCe.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/SqlHelpers.h"

using dfe::Currency;
using vvnNFe::TNFe;

namespace {

double d(Currency c) { return c.ToDouble(); }
Currency moeda(double v) { return Currency::DeDouble(v); }
// Two decimals, halves to even. A share computed in binary floating point
// is first read to nine decimals, so a half cent stays a half cent.
Currency arredondado(Currency c) { return moeda(txt::Arredondar(d(c), 2)); }
Currency arredondado(double v) { return moeda(txt::Arredondar(txt::Arredondar(v, 9), 2)); }
// Rounds a percentage in the same two stages. The callers keep two or three places, so shares
// computed from it may miss the exact discount by some cents, which have to be settled afterwards.
double percentual(double v, int casas) { return txt::Arredondar(txt::Arredondar(v, 9), casas); }

Currency somaDescontos(const TNFe& nfe) {
  Currency s;
  for (const auto& det : nfe.Det) s += det.Prod.vDesc;
  return s;
}

// Gross sum with vTroco still in it; a caller wanting the net amount subtracts the change itself.
Currency somaPagamentos(const TNFe& nfe) {
  Currency s;
  for (const auto& p : nfe.pag) s += p.vPag;
  return s;
}

// Puts a discount amount on the first item that can take it; none: dropped.
// The receiving item's value stays: lowering it as well would take the
// amount off twice and break the items' sum against the document's products.
void moverDesconto(TNFe& nfe, Currency valor) {
  for (auto& det : nfe.Det) {
    vvnNFe::TProd& p = det.Prod;
    // One test serves both signs: a positive amount may not lift the discount above the item's
    // value, a negative one may not take it below zero. Moving -0.05 skips an item with a discount
    // of 0.03 and turns one of 0.40 into 0.35.
    const Currency novo = p.vDesc + valor;
    if (p.vProd > Currency() && novo <= p.vProd && novo >= Currency()) {
      p.vDesc = novo;
      return;
    }
  }
}

// The items' discounts made to add up to the document's: the first item
// takes the difference.
void ajustarDescontosAoTotal(TNFe& nfe) {
  if (nfe.Det.Count() == 0) return;
  const Currency total = nfe.Total.ICMSTot.vDesc;
  const Currency soma = somaDescontos(nfe);
  // Compared in cents, so a sum that differs from the total by less than rounding shows leaves the
  // items alone. With items at 3.33 three times and a total of 10.00, the first becomes 3.34.
  const Currency somaArredondada = arredondado(soma);
  if (somaArredondada == total) return;
  Currency& primeiro = nfe.Det.Items(0).Prod.vDesc;
  if (somaArredondada < total)
    primeiro += arredondado(total - soma);
  else
    primeiro -= soma - total;
}

// The component overloads balance only the first loaded document; the reference points into the
// component, so changes land there directly.
TNFe& primeiroDocumento(TNFCe& nfce) {
  if (nfce.NotasFiscais().Count() == 0)
    throw vvnNFe::EVUVeNFeException(QStringLiteral("Nenhuma NFC-e carregada para conferir os totais"));
  return nfce.NotasFiscais().Items(0).NFe();
}

QString reais(Currency v) { return v.Texto(2, QLatin1Char(',')); }

// Replaces the item's CFOP, NCM, CEST, origin and CSOSN with those of the product's row for this
// company. Amounts are not touched, and an item without a matching row stays as it was.
void atualizarDoCadastro(vvnNFe::TDetCollectionItem& det, db::Connection& conexao, int empresa) {
  int codigo = 0;
  if (!txt::TryStrToInt(det.Prod.cProd, codigo)) return;  // no product has such a code
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT * FROM MATERIAIS WHERE MAT_001 = :MAT_001 AND EMP_001 = :EMP_001"));
  q->ParamByName(QStringLiteral("MAT_001")).setAsInteger(codigo);
  q->ParamByName(QStringLiteral("EMP_001")).setAsInteger(empresa);
  q->Open();
  if (q->IsEmpty()) return;
  det.Prod.SetCFOP(q->FieldByName(QStringLiteral("CFOP_CONSUMIDOR")).AsString());
  det.Prod.NCM = q->FieldByName(QStringLiteral("NCM")).AsString();
  det.Prod.CEST = q->FieldByName(QStringLiteral("CEST")).AsString();
  vvnNFe::TICMS& icms = det.Imposto.ICMS;
  const auto& origem = q->FieldByName(QStringLiteral("ORM_CODIGO"));
  // A NULL or out-of-range origin keeps the item's present one; the range check also stops the
  // cast from producing a value outside the enum's listed origins.
  if (!origem.IsNull()) {
    const int o = origem.AsInteger();
    if (o >= dfe::oeNacional && o <= dfe::oeNacionalConteudoImportacaoSuperior70)
      icms.orig = static_cast<dfe::TvvnOrigemMercadoria>(o);
  }
  struct Csosn {
    int codigo;
    dfe::TvvnCSOSNIcms valor;
  };
  static constexpr Csosn kCsosn[] = {
      {101, dfe::csosn101}, {102, dfe::csosn102}, {103, dfe::csosn103}, {201, dfe::csosn201}, {202, dfe::csosn202},
      {203, dfe::csosn203}, {300, dfe::csosn300}, {400, dfe::csosn400}, {500, dfe::csosn500}, {900, dfe::csosn900}};
  const int cso = q->FieldByName(QStringLiteral("CSO_CODIGO")).AsInteger();
  // A code missing from the table leaves the item's CSOSN unchanged.
  for (const Csosn& c : kCsosn)
    if (c.codigo == cso) icms.CSOSN = c.valor;
}

}  // namespace

// ------------------------------------------------------------------ the payments

Currency ToleranciaArredondamentoNFCe(const TNFe& nfe) {
  // Half a cent per item, the most that rounding one share to cents can add or remove, with a
  // floor of one cent. Four items give 0.02; a document without items still gets 0.01.
  const Currency meioCentavo = moeda(0.005);
  Currency t;
  for (int i = 0; i < nfe.Det.Count(); ++i) t += meioCentavo;
  t = arredondado(t);
  return t < moeda(0.01) ? moeda(0.01) : t;
}

// Makes payments less change equal vNF, or throws. Without any payment it does nothing.
void NFCeAjustarPagamentosAoTotal(TNFe& nfe) {
  if (nfe.pag.Count() == 0) return;
  const Currency vNF = nfe.Total.ICMSTot.vNF;
  const Currency diferenca = somaPagamentos(nfe) - nfe.pag.vTroco - vNF;
  if (diferenca == Currency()) return;
  const Currency tolerancia = ToleranciaArredondamentoNFCe(nfe);
  const Currency zero;
  const Currency absoluta = diferenca < zero ? zero - diferenca : diferenca;
  vvnNFe::TpagCollectionItem& ultimo = nfe.pag.Items(nfe.pag.Count() - 1);
  // A difference within the tolerance is rounding and goes to the last payment: 50.00 paid against
  // 49.98 on four items becomes 49.98. The second condition keeps that payment above zero; if it
  // fails, an excess becomes change and a shortage is refused.
  if (absoluta <= tolerancia && ultimo.vPag - diferenca > zero) {
    ultimo.vPag -= diferenca;
  } else if (diferenca > zero) {
    // Beyond rounding, an excess is change: 50.00 paid against 45.00 adds 5.00 to vTroco, and the
    // payments keep their amounts.
    nfe.pag.vTroco += diferenca;
  } else {
    throw vvnNFe::EVUVeNFeException(QStringLiteral("Os pagamentos da NFC-e (R$ %1, troco R$ %2) não cobrem o total do "
                                                   "documento (R$ %3): faltam R$ %4.")
                                        .arg(reais(somaPagamentos(nfe)), reais(nfe.pag.vTroco), reais(vNF),
                                             reais(absoluta)));
  }
}

// ------------------------------------------------------------------ issuing

void NFCeEspalharDesconto(TNFe& nfe, int pIdVenda, bool pModuloMesas, Currency pValorDescontoTotal) {
  vvnNFe::TICMSTot& tot = nfe.Total.ICMSTot;
  // Without a sale or a document discount, nothing is changed here, neither the items' own
  // discounts nor vNF.
  if (pIdVenda < 1 || tot.vDesc <= Currency()) return;
  const Currency base = tot.vOutro + tot.vProd;
  if (base > Currency()) {
    // Other charges count in the base as well as in each share, so the percentage fits both. A
    // discount of 10.00 on three items of 10.00 gives 3.33 each; the missing cent is added later
    // by NFCeConferirTotais.
    const double p = d(tot.vDesc) / d(base) * 100;
    for (auto& det : nfe.Det) det.Prod.vDesc = arredondado(p / 100 * d(det.Prod.vOutro + det.Prod.vProd));
  }
  Currency itens;
  for (const auto& det : nfe.Det) itens += det.Prod.vOutro + det.Prod.vProd;
  tot.vNF = itens - tot.vDesc;
  if (!pModuloMesas) return;
  const Currency pagamentos = somaPagamentos(nfe);
  if (tot.vNF > pagamentos) tot.vNF = pagamentos;
  // The rest is what the sale's discount has beyond the document's: measured
  // against the items' rounded shares, their rounding cents would count as
  // discount once more and the customer would be charged less than was paid.
  if (pValorDescontoTotal > Currency() && pValorDescontoTotal > tot.vDesc) {
    const Currency resto = pValorDescontoTotal - tot.vDesc;
    if (tot.vNF > Currency()) {
      // The remainder as a percentage of vNF, applied to each item's products on top of its first
      // share: 5.00 left over a vNF of 50.00 adds 10% of vProd to each item.
      const double q = percentual(d(resto) / d(tot.vNF) * 100, 2);
      for (auto& det : nfe.Det) det.Prod.vDesc += arredondado(q / 100 * d(det.Prod.vProd));
    }
    // vNF is not lowered here; NFCeConferirTotais derives it again from the raised discount.
    tot.vDesc += resto;
  }
}

void NFCeConferirPagamentos(TNFe& nfe, bool& finalizacaoDelivery) {
  const Currency liquido = somaPagamentos(nfe) - nfe.pag.vTroco;
  const Currency vNF = nfe.Total.ICMSTot.vNF;
  // For a delivery the first payment takes the whole difference, in either direction and without
  // tolerance: 48.00 paid against 50.00 rises by 2.00. Other sales are left for
  // NFCeAjustarPagamentosAoTotal at the end of the chain.
  if (liquido != vNF && finalizacaoDelivery && nfe.pag.Count() > 0) nfe.pag.Items(0).vPag += vNF - liquido;
  finalizacaoDelivery = false;
}

void NFCeConferirTotais(TNFe& nfe) {
  ajustarDescontosAoTotal(nfe);
  vvnNFe::TICMSTot& tot = nfe.Total.ICMSTot;
  // The totals' own products, discount and charges decide vNF, replacing whatever the earlier
  // steps put there.
  const Currency esperado = tot.vProd - tot.vDesc + tot.vOutro;
  if (esperado != tot.vNF) tot.vNF = esperado;
}

void NFCeMoverDescontosNegativos(TNFe& nfe) {
  for (auto& det : nfe.Det) {
    if (det.Prod.vDesc >= Currency()) continue;
    const Currency valor = det.Prod.vDesc;
    // Cleared before the move, so the item cannot be chosen to take back its own negative amount.
    det.Prod.vDesc = Currency();
    moverDesconto(nfe, valor);
  }
}

// The order matters: the totals step may change vNF and leave the first item with a negative
// discount, so the move of negative discounts and the final fitting of payments must follow it.
void BalancearNFCeAutorizacao(TNFe& nfe, int pIdVenda, bool pModuloMesas, Currency pValorDescontoTotal,
                              bool& finalizacaoDelivery) {
  NFCeEspalharDesconto(nfe, pIdVenda, pModuloMesas, pValorDescontoTotal);
  NFCeConferirPagamentos(nfe, finalizacaoDelivery);
  NFCeConferirTotais(nfe);
  NFCeMoverDescontosNegativos(nfe);
  NFCeAjustarPagamentosAoTotal(nfe);
}

// ------------------------------------------------------------------ resending

void NFCeEspalharDescontoReenvio(TNFe& nfe, Currency pDescontoVenda) {
  // The sale's discount only decides whether to spread; the amount spread is the document's own
  // vDesc.
  if (pDescontoVenda <= Currency()) return;
  vvnNFe::TICMSTot& tot = nfe.Total.ICMSTot;
  const Currency c = tot.vDesc;
  if (tot.vProd > Currency()) {
    const double p = percentual(d(c) / d(tot.vProd) * 100, 3);
    for (auto& det : nfe.Det)
      if (det.Prod.vProd > Currency()) det.Prod.vDesc = arredondado(p / 100 * d(det.Prod.vProd));
    // The first item takes what rounding left: 10.00 over three items of 10.00 is 33.333%, or 3.33
    // each, and the first ends at 3.34.
    if (nfe.Det.Count() > 0) nfe.Det.Items(0).Prod.vDesc += c - somaDescontos(nfe);
  }
  tot.vDesc = c;
  Currency produtos;
  for (const auto& det : nfe.Det)
    if (det.Prod.vProd > Currency()) produtos += det.Prod.vProd;
  // Other charges stay in the total: without them the next step would find
  // the total wrong and fold the payments into one.
  tot.vNF = produtos + tot.vOutro - c;
}

void NFCeConferirPagamentosReenvio(TNFe& nfe, bool& finalizacaoDelivery) {
  // The change is part of what was paid: the payments less the change meet
  // vNF, each payment keeping its kind.
  const bool entrega = finalizacaoDelivery;
  // Cleared before the adjustment, which can throw, so the flag is spent either way.
  finalizacaoDelivery = false;
  const Currency liquido = arredondado(somaPagamentos(nfe) - nfe.pag.vTroco);
  if (!entrega && liquido != arredondado(nfe.Total.ICMSTot.vNF)) NFCeAjustarPagamentosAoTotal(nfe);
}

void NFCeConferirTotaisPagamentos(TNFe& nfe) {
  ajustarDescontosAoTotal(nfe);
  vvnNFe::TICMSTot& tot = nfe.Total.ICMSTot;
  const Currency esperado = arredondado(tot.vOutro + tot.vProd - tot.vDesc);
  // Payments are fitted again only when vNF really changes; otherwise a delivery's difference
  // passed over by the step before stays.
  if (esperado == arredondado(tot.vNF)) return;
  tot.vNF = esperado;
  NFCeAjustarPagamentosAoTotal(nfe);
}

void NFCeAtualizarItens(TNFe& nfe, db::Connection& conexao, int empresa) {
  for (auto& det : nfe.Det) atualizarDoCadastro(det, conexao, empresa);
}

void NFCeAtualizarItem(TNFe& nfe, int nItem, db::Connection& conexao, int empresa) {
  for (auto& det : nfe.Det)
    if (det.Prod.nItem == nItem) atualizarDoCadastro(det, conexao, empresa);
}

void NFCeMoverDescontosItensZerados(TNFe& nfe) {
  for (auto& det : nfe.Det) {
    // A discount on an item worth nothing would exceed its value, so it goes to an item that can
    // carry it.
    if (det.Prod.vProd != Currency() || det.Prod.vDesc <= Currency()) continue;
    const Currency valor = det.Prod.vDesc;
    det.Prod.vDesc = Currency();
    moverDesconto(nfe, valor);
  }
}

void NFCeConferirPagamentoUnico(TNFe& nfe) {
  // A lone payment is raised to vNF but never lowered, since a larger one may include change.
  if (nfe.pag.Count() == 1 && nfe.pag.Items(0).vPag < nfe.Total.ICMSTot.vNF)
    nfe.pag.Items(0).vPag = nfe.Total.ICMSTot.vNF;
  for (auto& p : nfe.pag)
    if (p.tPag == vvnNFe::fpPagamentoInstantaneo) p.tpIntegra = dfe::tiPagNaoIntegrado;
}

// The refresh from the product table changes codes only, so the totals settled before it still
// hold; the discount moves then shift amounts between items without touching vNF.
void BalancearNFCeReenvio(TNFe& nfe, Currency pDescontoVenda, db::Connection& conexao, int empresa,
                          bool& finalizacaoDelivery) {
  NFCeEspalharDescontoReenvio(nfe, pDescontoVenda);
  NFCeConferirPagamentosReenvio(nfe, finalizacaoDelivery);
  NFCeConferirTotaisPagamentos(nfe);
  NFCeAtualizarItens(nfe, conexao, empresa);
  NFCeMoverDescontosItensZerados(nfe);
  NFCeMoverDescontosNegativos(nfe);
  NFCeConferirPagamentoUnico(nfe);
}

// ------------------------------------------------------------------ on a component

void BalancearNFCeAutorizacao(TNFCe& nfce, int pIdVenda, bool pModuloMesas, Currency pValorDescontoTotal,
                              bool& finalizacaoDelivery) {
  BalancearNFCeAutorizacao(primeiroDocumento(nfce), pIdVenda, pModuloMesas, pValorDescontoTotal, finalizacaoDelivery);
}

void BalancearNFCeReenvio(TNFCe& nfce, Currency pDescontoVenda, db::Connection& conexao, int empresa,
                          bool& finalizacaoDelivery) {
  BalancearNFCeReenvio(primeiroDocumento(nfce), pDescontoVenda, conexao, empresa, finalizacaoDelivery);
}
