#pragma once
// The arithmetic of an invoice over plain rows, shared by the invoice editors
// and their item editors (and free of the database, so it is tested on its
// own):
//   - one incoming item: subtotal, discount percentage, total, and its ICMS,
//     PIS and COFINS on four-decimal fixed point (common/CalculoImpostosNota.h);
//   - the invoice, incoming or outgoing: freight and insurance spread over
//     its active items, and the header totals as the sums of its items.
#include <QString>
#include <vector>

#include "common/CalculoImpostosNota.h"

namespace notafiscal {

// What the item calculation reads of a row.
struct EntradaItem {
  int regime_empresa = 0;  // EMPRESAS.crt_codigo; 3 is the normal regime
  int cst = 0;             // ICMS CST, used under the normal regime
  int csosn = 0;           // CSOSN, used under every other regime
  double quantidade = 0, valor_unitario = 0, valor_desconto = 0, valor_despesas = 0;
  double icms_aliq = 0, icms_aliq_reducao = 0, pis_aliq = 0, cofins_aliq = 0;
};

struct ResultadoItem {
  double subtotal = 0;       // quantity x unit price
  double desconto_perc = 0;  // 100 when there is nothing to discount from
  double total = 0;          // quantity x unit price - discount + expenses
  QString codigo_fiscal;     // "00".."90" (normal regime) or "101".."900"
  double base_icms = 0;      // the base the ICMS was taken on (reduced for 20 and 90)
  double valor_icms = 0, valor_pis = 0, valor_cofins = 0;
};

// The fiscal code text of an item: the CST in two digits under the normal
// regime, the CSOSN in three under any other.
QString CodigoFiscalItem(int regime_empresa, int cst, int csosn);

ResultadoItem CalcularItem(const EntradaItem& e);

// One item as the apportioning and the totals see it.
struct ItemNota {
  int item = 0;
  int id_situacao = 4;  // 4 active
  double quantidade = 0, valor_unitario = 0, peso_unitario_bruto = 0, valor_total = 0;
  double valor_frete = 0, valor_seguro = 0;
  double valor_base_icms = 0, valor_icms = 0, valor_base_icms_sub = 0, valor_icms_sub = 0;
  double valor_desconto = 0, valor_despesas = 0, valor_ipi = 0, valor_pis = 0, valor_cofins = 0;
};

// Spreads the header's freight and insurance over the active items, in item
// order: freight by gross weight (by value when no item has weight),
// insurance by value; `valor_produtos` is the header's products value before
// this recomputation (0 counts as 0.01). The shares are not rounded; what
// they leave over goes to item number 1, so they add up to the header.
// Returns false (and changes nothing) when no item is active.
bool RateiaFreteSeguro(double frete, double seguro, double valor_produtos, std::vector<ItemNota>& itens);

struct TotaisNota {
  double valor_base_icms = 0, valor_icms = 0, valor_base_icms_sub = 0, valor_icms_sub = 0;
  double valor_produtos = 0, valor_desconto = 0, valor_despesas = 0, valor_ipi = 0, valor_pis = 0,
         valor_cofins = 0, valor_icms_retido = 0, valor_total = 0;
};

// The header totals: sums over all the items; the total is the header's
// freight + the items' totals + the header's insurance.
TotaisNota AtualizaTotalNota(double frete, double seguro, const std::vector<ItemNota>& itens);

}  // namespace notafiscal
