#pragma once
// The one-page closing summary of a cash session ("Relatório de Fechamento de
// Caixa"): the session's blocks, the payment-kind table and the five lists.
// The session figures come from finance/ConsultasCaixa.h (the same queries as
// the status form and the thermal reports); the lists here are this report's own.
#include <QDateTime>
#include <QString>

#include "finance/ConsultasCaixa.h"
#include "reports/Relatorio.h"

namespace db {
class Connection;
}

// The five lists of the summary, each for one session of one company.
enum class ListaFechamentoCaixa {
  Pagamentos,        // forma, total
  ProdutosVendidos,  // mat_001, codigo_barras, mat_003, categoria, preco, quantidade, total, desconto, custo, lucro, estoque
  VendasGarcom,      // garcom, pedidos, total, quantidade, comissao
  Cancelados,        // mat_003, quantidade, valor, usuario, data, motivo, mesa, modulo
  VendasGuia,        // guia, pedidos, total, comissao
};
// Parameters :id_caixa and :emp.
QString SqlListaFechamentoCaixa(ListaFechamentoCaixa lista);

// The figures the summary prints besides its lists.
struct DadosFechamentoCaixa {
  QString empresa;  // EMPRESAS.emp_002
  SessaoCaixaRelatorio sessao;
  TotaisArmazenadosCaixa armazenados;
  ValoresVendasCaixa vendas;
  int qtdeNfce = 0;  // NFC-e of the session, not cancelled, not in unsent contingency
  double totalNfce = 0;
};

// A payment-kind row of the summary.
struct FormaFechamentoCaixa {
  QString forma;
  double total = 0, informado = 0, diferenca = 0;
};
// "Dinheiro", "Crédito", "Débito", "Outros", "Transferência", "Online", "Prazo".
QVector<FormaFechamentoCaixa> FormasFechamentoCaixa(const DadosFechamentoCaixa& d);

// The closing's result, one row per payment kind: what the session should hold
// (Dinheiro: the opening amount, the cash sales and the supplies, less the
// withdrawals), what was counted, and the counted less the expected.
struct ResultadoFormaCaixa {
  QString forma;
  double esperado = 0, informado = 0, diferenca = 0;
};
QVector<ResultadoFormaCaixa> ResultadoFechamentoCaixa(const DadosFechamentoCaixa& d);
// The result as the screen shows it after the closing ("Resultado do
// Fechamento de Caixa"): the session, then Forma, Esperado, Informado and
// Diferença per kind with their totals.
rel::Relatorio MontarResultadoFechamentoCaixa(const DadosFechamentoCaixa& d);

// The report's variables as printed (amounts "1.234,56").
struct VariaveisFechamentoCaixa {
  QString sProdutos, sTaxas, sComissao, sDescontos, sAtendimentos, sTicket, sTotal, sSubTotal, sSuprimento, sSangria,
      sQtdeNfce, sTotalNfce;
};
VariaveisFechamentoCaixa VariaveisDoFechamento(const DadosFechamentoCaixa& d);

// The figures of the session (the session row and stored totals given, the
// rest queried).
DadosFechamentoCaixa LerDadosFechamentoCaixa(db::Connection& conexao, const SessaoCaixaRelatorio& sessao,
                                             const TotaisArmazenadosCaixa& armazenados);

// The whole report, its lists queried for the session.
rel::Relatorio MontarRelatorioFechamentoCaixa(db::Connection& conexao, const DadosFechamentoCaixa& d);
