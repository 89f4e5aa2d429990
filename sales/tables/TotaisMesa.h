#pragma once
// The totals of an open table sale as the order entry shows them, and the
// service charge they carry: one place for the charge of the table screens
// (the totals panel, the "Comissão" dialog's starting value); the changed and
// revoked variants of the charge dialog build on it.
//
//   subtotal  VEN_009 (fn_calcula_total_venda: the active items' ite_005)
//   desconto  DESCONTO_TOTAL (the discounts given to the open sale)
//   comissao  10 % of fn_total_itens_comissao when the company charges the fee
//             (EMPRESAS.TAXA_COMISSAO) and the sale's fee was not revoked, else 0
//   total     subtotal - desconto + comissao
#include "platform/db/Connection.h"

struct TotaisMesa {
  double subTotal = 0;
  double desconto = 0;
  double comissao = 0;
  double total = 0;
};

// The service charge of the sale as the totals compute it.
double TaxaServicoMesa(db::Connection& conexao, int idVenda);
// The sale's totals for the session company (all 0 when the sale is missing).
TotaisMesa LerTotaisMesa(db::Connection& conexao, int idVenda);

// ----- the variants of the charge the other table screens use
//
// The charge a pre-bill prints: as a bill (conta) 10 % of the items that bear
// it, otherwise the sale's stored VALOR_COMISSAO; 0 when the sale's charge was
// revoked or the company does not charge the fee (the bill then adds nothing).
double TaxaServicoPreConta(db::Connection& conexao, int idVenda, bool conta);
// What the total discount is given on: VEN_009 plus the charge, where the
// charge is 0 when revoked or when the company does not charge the fee, the
// sale's VALOR_COMISSAO when it was changed by hand (ALTEROU_COMISSAO), else 10 %
// of the items that bear it.
double BaseDescontoMesa(db::Connection& conexao, int idVenda);
// The share of the fee the "Desconto" spread adds to each item's total before
// taking the percentage: 10 (%) when the company charges the fee, else 0.
double PercentualRateioDesconto(db::Connection& conexao);
// The discount the spread adds to one item: percentual / 100 x (item total +
// its fee share), in cents (halves to even).
double DescontoRateadoItem(double totalItem, double percentualDesconto, double percentualTaxa);
// The highest charge the "Comissão" dialog accepts: 10 % of the items that bear it.
double ComissaoMaximaMesa(db::Connection& conexao, int idVenda);
