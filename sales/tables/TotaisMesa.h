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
