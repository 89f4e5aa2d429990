#include "sales/tables/TotaisMesa.h"

#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

double TaxaServicoMesa(db::Connection& conexao, int idVenda) {
  const double percentual = PercentualTaxaServico(conexao);
  if (percentual <= 0 || VendaRevogouComissao(conexao, idVenda)) return 0;
  return percentual / 100.0 * TotalItensComissao(conexao, idVenda);
}

TotaisMesa LerTotaisMesa(db::Connection& conexao, int idVenda) {
  TotaisMesa t;
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select coalesce(ven_009, 0), coalesce(desconto_total, 0) from venda"
                                        " where ven_001 = :VEN and emp_001 = :EMP"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->IsEmpty()) return t;
  t.subTotal = q->Fields(0).AsFloat();
  t.desconto = q->Fields(1).AsFloat();
  t.comissao = TaxaServicoMesa(conexao, idVenda);
  t.total = t.subTotal - t.desconto + t.comissao;
  return t;
}
