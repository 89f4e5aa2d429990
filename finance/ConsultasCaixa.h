#pragma once
// The figures of a cash session, each computed by one query kept here: the
// session rows of the status form, the stored closing totals, the counts per
// sale type, the closing grid, the session reports, and the computation of
// the closing totals. The status form, the opening and closing form and the
// thermal and PDF closing reports all read these, so a figure means the same
// everywhere.
//
// Every statement is scoped to one company (a session is id_caixa together
// with id_empresa) and binds its values as parameters.
//
// Movements (CAIXAITEM): tipo_movimento 'E' in, 'S' out; classificacao 'V'
// sale receipt, 'S' supply, 'C' other credit, 'R' withdrawal, 'D' other
// debit, 'E' sale reversal (an exit), none for the opening amount.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace db {
class Connection;
class DataSet;
class Query;
}

// ----- session rows (the columns of the status form, see ConsultasCaixa.cpp)
// qrCaixa: the company's sessions opened from :data1 to :data2 (both
// included), by opening date; parameters data1, data2, id_empresa. Cash,
// credit and debit payments also hold the session's receivable payments.
QString SqlCaixa();
// qrCaixa2: the same for one session of the range; parameters data1, data2,
// id_empresa, id_caixa.
QString SqlCaixa2();
// qrCaixa3: the same columns for one session; parameters id_empresa, id_caixa.
// Its payments are the sale payments only.
QString SqlCaixa3();

// qrCaixaTotais: the stored closing totals of a session with the counted
// amounts, balance, users, status, observation and terminal (absent totals
// 0); parameters ID (the session) and EMP.
QString SqlCaixaTotais();

// The number of sales of the session (id_caixa_abertura) per type, in any
// state: columns qtde_mesa, qtde_delivery, qtde_balcao, qtde_comanda,
// qtde_pdv; parameters id_caixa, id_empresa.
QString SqlQuantidadesVendasCaixa();

// qrMovimentosForma: the closing grid, one row per payment method with
// movements in the session: other credits (+), withdrawals and other debits
// (-), and every entry linked to a sale except those of the session's
// cancelled sales. Columns id_forma, desc_forma, sfi_codigo, id_caixa,
// id_empresa, total_forma (the sum x :flag_mostrar_pagamentos) and
// total_forma_db (the sum); parameters flag_mostrar_pagamentos, id_caixa,
// id_empresa.
QString SqlMovimentosForma();

// ----- session reports: rows for the session :id_caixa of the company :emp.
enum class RelatorioCaixa {
  Retiradas,                  // withdrawals and other debits: item, data, valor, observacao, tipo
  Suprimentos,                // supplies, other credits and the opening amount: item, data, valor, observacao, tipo
  EntradasCaixa,              // the same without the opening amount (money put into the drawer): item, data, valor,
                              //   observacao, tipo
  DescontoVendas,             // closed sales with a discount: ven_001, descricao, valor, desconto, valor_bruto,
                              //   nro_pessoas, nro_couvert, cli_001, nome_cliente
  DescontoItens,              // items with a discount: ven_001, mat_001, mat_003, ite_003, desconto
  ProdutosCancelados,         // tipo ('P' item, 'V' sale), ven_001, mat_003, quantidade, valor, motivo, descricao,
                              //   numero_cupom, data_venda
  ProdutosVendidos,           // per product: mat_001, mat_003, categoria, quantidade, valor_total_item
  LucroVenda,                 // per product: categoria, mat_001, mat_003, quantidade, valor, lucro
  ProdutosDevolvidos,         // ven_001, descricao, mat_003, quantidade, valor, usuario, data
  TotalizadorFormaPagamento,  // forma, tipo_movimento, modulo, total
  ResumoTaxas,                // per sale type: modulo, quantidade, valor, taxa, nro_pessoas, nro_couvert
  DetalhamentoEntregas,       // per courier or waiter and sale type: responsavel, modulo, quantidade, taxa, valor
  TaxaCouvert,                // per sale type: modulo, valor, valor_couvert, nro_pessoas, nro_couvert
  DetalhamentoVendas,         // delivery items with :b_taxa_entrega as chosen: cliente, telefones, endereco,
                              //   mat_003, ite_003, quantidade, valor
  CupomFiscal,                // ven_001, modulo, valor, cupom
  VendasFiado,                // ven_001, modulo, forma, cliente, valor
};
QString SqlRelatorioCaixa(RelatorioCaixa relatorio);
// Opens the report's rows for the session (the delivery detail with or
// without delivery fee as `comTaxaEntrega` says).
void AbrirRelatorioCaixa(db::Query& q, RelatorioCaixa relatorio, int idEmpresa, int idCaixa, bool comTaxaEntrega = true);

// ----- closing totals
// What the closing stores in the session's CAIXA row, computed from its
// movements, its sales, its supplies and withdrawals (no rounding).
struct TotaisFechamentoCaixa {
  double dinheiro = 0, cheque = 0, credito = 0, debito = 0, conta = 0, outras = 0, transferencias = 0, online = 0;
  double suprimentos = 0, sangrias = 0;
  double totalMesas = 0, totalBalcao = 0, totalDelivery = 0, totalPdv = 0;
  int qtdeMesas = 0, qtdeBalcao = 0, qtdeDelivery = 0, qtdePdv = 0;
  double totalPc = 0, totalIfood = 0, totalSite = 0;
  int qtdePc = 0, qtdeIfood = 0, qtdeSite = 0;
  int qtdeVendas = 0;
  double totalRecebimentoFiado = 0;  // stored by each receivable payment, written back unchanged
  int qtdeRecebimentoFiado = 0;
  double desconto = 0, servicos = 0;
};
// Reads the session row (locking it until the caller's transaction ends) and
// computes its totals. Raises std::runtime_error when the session does not exist.
TotaisFechamentoCaixa CalcularTotaisFechamento(db::Connection& conexao, int idEmpresa, int idCaixa);
// Computes and stores them with one UPDATE of the session row.
void GravarTotaisFechamento(db::Connection& conexao, int idEmpresa, int idCaixa);

// The session's row locked for update (until the caller's transaction ends) and
// its state (id_situacao: 4 open, 1 closed; -1 when there is no such session).
// Postings hold the row in key share while they write (VerificarCaixaAberto,
// shell/Caixa.h), so this waits for those in flight, and later ones wait for
// the caller's commit and then find the session as the caller left it. The
// closing takes it before anything it counts is read.
int BloquearCaixaParaFechamento(db::Connection& conexao, int idEmpresa, int idCaixa);

// Sales whose closing was begun and not finished (its first transaction wrote
// the closing rows and cash movements into this session, the sale is neither
// closed nor cancelled): a closing that stopped inside the fiscal step. The
// session cannot be closed while any is left; each line reads
// "VENDA <number>   VALOR R$ <total>".
QStringList VendasComFechamentoPendente(db::Connection& conexao, int idEmpresa, int idCaixa);

// ----- the figures of one session as the closing reports print them
// (thermal reports, closing summary). Plain values: the text builders read
// nothing else.

// A row of qrCaixa or qrCaixa3 (the session row of the status form). Dates
// and times are invalid where the row holds none (an open session's closing).
struct SessaoCaixaRelatorio {
  int idCaixa = 0, idEmpresa = 0;
  QString nomeUsuario, nomeUsuarioFechamento, terminal, status, observacao;
  QDate dataAbertura, dataFechamento;
  QTime horaAbertura, horaFechamento;
  double valorInicial = 0;
  double totalMesa = 0, totalDelivery = 0, totalBalcao = 0, totalComanda = 0, totalPdv = 0;
  int qtdeMesa = 0, qtdeDelivery = 0, qtdeBalcao = 0, qtdeComanda = 0, qtdePdv = 0;
  double acrescimoVenda = 0, valorCouvert = 0, totalDescontos = 0;
  double totalSuprimento = 0, totalRetirada = 0, totalOutrosCreditos = 0, totalOutrosDebitos = 0, totalEstorno = 0;
  double pagamentoDinheiro = 0, pagamentoCheque = 0, pagamentoCredito = 0, pagamentoDebito = 0, pagamentoOutra = 0,
         pagamentoFiado = 0;
  double saldo = 0, totalInformado = 0, diferenca = 0;
  // counted at the closing
  double informadoDinheiro = 0, informadoCartao = 0, informadoCheque = 0, informadoOutros = 0, informadoDebito = 0,
         informadoTransferencias = 0, informadoOnline = 0, informadoFiadoNovo = 0;
};
// The current row of the data set (all zero and empty when it has none).
SessaoCaixaRelatorio LerSessaoCaixaRelatorio(db::DataSet& qrCaixa);

// The stored closing totals of qrCaixaTotais (SqlCaixaTotais), absent ones 0.
struct TotaisArmazenadosCaixa {
  double totalMesa = 0, totalBalcao = 0, totalPdv = 0, totalDelivery = 0;
  int qtdeMesa = 0, qtdeBalcao = 0, qtdePdv = 0, qtdeDelivery = 0;
  double totalPc = 0, totalIfood = 0, totalSite = 0;
  int qtdePc = 0, qtdeIfood = 0, qtdeSite = 0;
  double dinheiro = 0, cheque = 0, credito = 0, debito = 0, outra = 0, fiado = 0, transferencias = 0, online = 0;
  double suprimento = 0, retirada = 0;
  // The sales count of the reports: tables + counter + checkout + delivery.
  int QuantidadeVendas() const { return qtdeMesa + qtdeBalcao + qtdePdv + qtdeDelivery; }
};
// The current row of qrCaixaTotais (all zero when it has none).
TotaisArmazenadosCaixa LerTotaisArmazenadosCaixa(db::DataSet& qrCaixaTotais);
// The same, queried for the session.
TotaisArmazenadosCaixa TotaisArmazenadosDoCaixa(db::Connection& conexao, int idEmpresa, int idCaixa);

// A row of a withdrawals or supplies list (RelatorioCaixa::Retiradas,
// Suprimentos, EntradasCaixa), in the list's order.
struct MovimentoListaCaixa {
  QDateTime data;
  QString observacao;
  double valor = 0;
};
QVector<MovimentoListaCaixa> ListaMovimentosCaixa(db::Connection& conexao, RelatorioCaixa lista, int idEmpresa,
                                                  int idCaixa);

// The sum of valor_total_item of the products-sold list (RelatorioCaixa::ProdutosVendidos).
double TotalProdutosVendidosCaixa(db::Connection& conexao, int idEmpresa, int idCaixa);
// The change handed out: TROCOGARCOM.valor of the session whose sale is closed.
double TrocoEntregueCaixa(db::Connection& conexao, int idEmpresa, int idCaixa);

// The sale figures of a session of the session company (Projeto.iEmp, whose
// totals shell/Caixa.h reads).
struct ValoresVendasCaixa {
  // The sales made in the session (id_caixa_abertura), each worth what
  // shell/ValorVenda.h says, with the service and delivery fees once: the
  // "Vendas" of every closing report, and the count its ticket divides by.
  double totalVendas = 0;
  int quantidadeVendas = 0;
  double cortesia = 0;          // TotalRecebidoCodigo19Caixa
  double desconto = 0;          // TotalDescontoCaixa
  double comissao = 0;          // TotalComissaoCaixa
  double produtos = 0;          // TotalProdutosVendidosCaixa
  double trocoEntregue = 0;     // TrocoEntregueCaixa
};
ValoresVendasCaixa LerValoresVendasCaixa(db::Connection& conexao, int idCaixa);

// The average ticket: (sales - courtesy) / the sales count, to the cent with
// halves to even; 0.00 for a session without counted sales (TicketMedio).
double TicketMedioCaixa(double totalVendasSemCortesia, int quantidadeVendas);

// ----- the figures of one session, as every closing report shows them
// The stored totals a closing would write now (CalcularTotaisFechamento), as
// the reports read stored ones.
TotaisArmazenadosCaixa TotaisDoFechamento(const TotaisFechamentoCaixa& t);

// One session of a company: its row (qrCaixa3's columns), its totals and its
// sales. A closed session's totals are the ones its closing stored; an open
// session's are the closing's computation of now, the row locked only for that
// read and nothing written. The closing slip, the closing summary and their
// reprints read a session through this, so each shows the same figures.
struct FigurasCaixa {
  SessaoCaixaRelatorio sessao;
  TotaisArmazenadosCaixa totais;
  ValoresVendasCaixa vendas;
  bool aberto = false;
};
// Raises std::runtime_error when the session does not exist.
FigurasCaixa LerFigurasCaixa(db::Connection& conexao, int idEmpresa, int idCaixa);

// Stores the closing's totals in a session that is still open (the one
// routine the closing itself uses, GravarTotaisFechamento), in a transaction of
// its own under the row's closing lock; a session that is closed (on another
// terminal meanwhile too) or missing keeps its row as it is. True when written.
bool AtualizarTotaisCaixaAberto(db::Connection& conexao, int idEmpresa, int idCaixa);
