/*
 * Computes the service charge of a table sale and the amounts built on it, reading the database
 * afresh on each call and writing nothing. Most functions first ask whether the company charges
 * the fee and whether the sale's charge was revoked, and only then total the items that bear it.
 */
#include "sales/tables/TotaisMesa.h"

#include "platform/text/Format.h"
#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

double TaxaServicoMesa(db::Connection& conexao, int idVenda) {
  const double percentual = PercentualTaxaServico(conexao);
  // A revoked charge ends here, before the items are totalled.
  if (percentual <= 0 || VendaRevogouComissao(conexao, idVenda)) return 0;
  return percentual / 100.0 * TotalItensComissao(conexao, idVenda);
}

TotaisMesa LerTotaisMesa(db::Connection& conexao, int idVenda) {
  TotaisMesa t;
  // TaxaServicoMesa's reads in the same statement as the sale's totals.
  auto q = AbrirConsulta(
      conexao,
      QStringLiteral("select coalesce(v.ven_009, 0), coalesce(v.desconto_total, 0), c.taxa,"
                     " case when c.taxa and not coalesce(v.revogou_comissao, false)"
                     "   then fn_total_itens_comissao(:VEN, :EMP) else 0 end"
                     " from venda v, (select coalesce((select e.taxa_comissao from empresas e where e.emp_001 = :EMP),"
                     "   false) as taxa) c"
                     " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  // A missing sale returns the zeros the struct starts with.
  if (q->IsEmpty()) return t;
  t.subTotal = q->Fields(0).AsFloat();
  t.desconto = q->Fields(1).AsFloat();
  const double percentual = q->Fields(2).AsBoolean() ? 10 : 0;
  t.comissao = percentual / 100.0 * q->Fields(3).AsFloat();
  // With a subtotal of 200, a discount of 20 and 150 in items bearing the fee, the charge is 15
  // and the total 195; the discount does not reduce the charge.
  t.total = t.subTotal - t.desconto + t.comissao;
  return t;
}

double TaxaServicoPreConta(db::Connection& conexao, int idVenda, bool conta) {
  if (PercentualTaxaServico(conexao) <= 0 || VendaRevogouComissao(conexao, idVenda)) return 0;
  return conta ? 0.1 * TotalItensComissao(conexao, idVenda) : BuscarValorComissaoVenda(conexao, idVenda);
}

double BaseDescontoMesa(db::Connection& conexao, int idVenda) {
  const double total = BuscarTotalVenda(conexao, idVenda);
  // Revocation is tested before the manual change, so it wins when both are set. For a total of
  // 200 with 150 bearing the fee the base is 215, or 208 with a manual charge of 8.
  if (PercentualTaxaServico(conexao) <= 0 || VendaRevogouComissao(conexao, idVenda)) return total;
  if (VendaAlterouComissao(conexao, idVenda)) return total + BuscarValorComissaoVenda(conexao, idVenda);
  return total + 0.1 * TotalItensComissao(conexao, idVenda);
}

double PercentualRateioDesconto(db::Connection& conexao) { return PercentualTaxaServico(conexao) > 0 ? 10.0 : 0.0; }

double DescontoRateadoItem(double totalItem, double percentualDesconto, double percentualTaxa) {
  // An item of 50 with a 10 % fee and a 5 % discount gives 5 % of 55, which is 2.75.
  const double taxa = percentualTaxa > 0 ? totalItem * percentualTaxa / 100.0 : 0.0;
  return txt::ArredondarMoeda(percentualDesconto / 100.0 * (totalItem + taxa));
}

// Looks at neither the company's setting nor a revocation, so the limit depends on the items
// alone.
double ComissaoMaximaMesa(db::Connection& conexao, int idVenda) { return 0.1 * TotalItensComissao(conexao, idVenda); }
