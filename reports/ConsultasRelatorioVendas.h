#pragma once
// The queries of the report selector (TfrmRelatorioVendas), each written once
// here, and which filter boxes each list position reads.
//
// Every value the user chose (company, period, sale type, category, supplier,
// customer, CFOP, document state) reaches the server as a bound parameter;
// the builders only decide which conditions are in the text. The period is
// always bound as :dtini / :dtfim (or the names the query gives), the end
// already moved to the day after the chosen end by the caller.
#include <QChar>
#include <QString>
#include <QStringList>

namespace rel {

// The filters of the product and fee queries: the sale type letter ('M', 'D',
// 'B', 'C', 'P'; null for every type) and the category (0 for every one).
struct FiltroVendas {
  QChar tipoVenda;
  int categoria = 0;
};

// The sale-type letter of the "Filtrar por" choice: 0 "Todos" gives none,
// 1..5 "Mesa", "Delivery", "Balcão", "Comanda", "PDV".
QChar TipoVendaDoFiltro(int indice);

// Positions 0, 1, 2: products sold, sold grouped by sale time, cancelled.
// Parameters :emp, :dtini, :dtfim and, when filtered, :tipo_venda, :cat_001.
QString SqlProdutosVendidos(const FiltroVendas& f);
QString SqlProdutosVendidosAgrupado(const FiltroVendas& f);
QString SqlProdutosCancelados(const FiltroVendas& f);
// Position 3: :emp, :dtini, :dtfim, :id_fornecedor.
QString SqlProdutosFornecedor();
// The supplier's names by code and company (:id_fornecedor, :id_empresa).
QString SqlNomeFornecedor();
// Positions 4 (fees) and 5 (cover charges): :emp, :dtini, :dtfim, :tipo_venda.
QString SqlTaxas(bool couvert, const FiltroVendas& f);
// Positions 12, 13, 14: :emp, :dtini, :dtfim.
QString SqlCaixinhaGarcons();
QString SqlComissaoResumido();
QString SqlComissaoDetalhado();
// Positions 17 and 18: :emp, :dtini, :dtfim, :situacao (4 paid, 2 cancelled).
QString SqlPagamentosParciais();

// The consumer-document list and its item totals per CSOSN: :emp, :dtini,
// :dtfim, :situacao_venda.
QString SqlCFeEmitidos();
QString SqlCFeItensCsosn();
// The outgoing NF-e list as lines, the reserved filter line second from the
// end, the ordering last.
QStringList LinhasSqlNFe();
// The filter that replaces its reserved line: company, the state of the
// position (15 authorised, 16 cancelled), the customer and the CFOP when
// chosen, the period (:data_inicio, :data_fim). Parameters :id_empresa,
// :id_cliente, :cfop.
QString FiltroNFe(int posicao, bool comCliente, bool comCfop);

// Position 19: the daily financial summary (:emp, :dtini, :dtfim).
QString SqlResumoFinanceiro();
// Position 20: the product list as lines with its reserved filter line, and
// the filter (:emp and, when chosen, :cat_001).
QStringList LinhasSqlListaProdutos();
QString FiltroListaProdutos(bool comCategoria);
// Positions 21, 22, 25, 26.
QString SqlSangriaSuprimentos();
QString SqlEntradaFormaPagamento();
QString SqlContasPagar();
QString SqlNotasCompra();

// Which filter boxes a list position reads.
struct FiltrosDaPosicao {
  bool tipoVenda = false;   // "Filtrar por"
  bool categoria = false;   // "Categoria"
  bool nfe = false;         // "Filtro NFe": customer and CFOP
  bool fornecedor = false;  // supplier code
  bool operator==(const FiltrosDaPosicao&) const = default;
};
FiltrosDaPosicao FiltrosHabilitados(int posicao);

}  // namespace rel
