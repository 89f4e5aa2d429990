#pragma once
// The shared record routines of a sale (the next sale id and the sale-id
// sequence, the bill asked for, the upload flag of the companion program, new
// deliveries into production, the customer's purchase count, the order-call
// panel number) and the one-line lookups of a sale, a product, a payment
// method, the company, a user and a table.
//
// Each runs on the main connection, or on the one it takes (the receipts of a
// worker compose on the worker's own), and opens no transaction of its own, except
// ReiniciarSequenciaVenda and InserirVendaComProximoId (which join the caller's
// when one is open). A missing row or a NULL column reads as 0, an empty text or
// false unless noted.
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
namespace db {
class Connection;
}

// ----- sale ids
//
// VENDA.ven_001 has two sources: the sale screens take the highest id plus one,
// the companion program inserts with the default of the column, the sequence
// seq_venda_id. InserirVendaComProximoId keeps them apart.

// The highest VENDA.ven_001 plus 1 (1 for an empty table), looked at again until
// no row has that id.
int ProximoIdVenda();
// Restarts seq_venda_id (increment 1, minimum 1, no cycle, cache 1) so that its
// next value is the one after `valor`, the id just inserted; never moves the
// sequence back. Nothing for a value of 0 or less.
void ReiniciarSequenciaVenda(long long valor);
// Takes a new sale id and inserts the sale with it, safe against other
// terminals and against the companion program: under a transaction-scoped lock
// (joining the caller's transaction when one is open) it takes the next free id
// (ProximoIdVenda, but never below the sequence's next value), calls `inserir`
// with it and moves the sequence past it. Returns the id used. The companion
// program's inserts wait until that transaction ends, so keep it short.
int InserirVendaComProximoId(const std::function<void(int idVenda)>& inserir);
// The same on the connection given (the companion program's, a worker's).
int InserirVendaComProximoId(db::Connection& conexao, const std::function<void(int idVenda)>& inserir);

// ----- sale record routines
// The bill was asked for: state 21, the server's date and time and the session
// user, only while the sale is open (not 1, 2 or 3): a sale closed or cancelled on
// another terminal is left as it is. False when it was not open.
bool MarcarVendaConta(int idVenda);
// sent: STATUS_INTEGRACAO 1 on the sale and its items; not sent: 0 and
// DATA_ATUALIZACAO_INTEGRACAO now, so the companion program sends it again.
void AtualizarStatusIntegracaoVenda(int idVenda, bool enviado);
void AtualizarStatusIntegracaoVenda(db::Connection& conexao, int idVenda, bool enviado);
// Its statement in two parts, for a caller that sends it with parts of its
// own: the sale's (a WITH part) and the items' (the main statement), with
// :venda, :empresa and (not sent) :agora.
struct PartesStatusIntegracaoVenda {
  QString venda, itens;
};
PartesStatusIntegracaoVenda SqlStatusIntegracaoVenda(bool enviado);
// One command row for the online-menu channel (eventos_comandaweb: now, not
// executed, the event letter and the channel's order id), which the companion
// program executes: 'P' the order left with its courier, 'F' it was finalised.
// Runs in the caller's transaction when one is open.
void RegistrarEventoComandaWeb(db::Connection& conexao, const QString& evento, const QString& idPedido);
// New delivery orders (type 'D', state 0) of the session company from five
// days ago to tomorrow go into production (state 8). An order whose entry form
// is open on some terminal (its entry-form lock is held, below) stays in 0: it
// is still being typed, and a later discard must not leave it in production.
void EncerrarDeliveriesAntigos();
void EncerrarDeliveriesAntigos(db::Connection& conexao);

// ----- the entry-form lock of a delivery order
//
// While a delivery order's entry form is open, the terminal holds a
// session-level advisory lock on the order (key hashtext('edicao_pedido_delivery')
// and the sale id), so the other terminals can tell that the order is being
// typed: the move into production skips it. The lock lives as long as the
// object (or the connection, when the program dies), and is taken on the
// connection the entry form writes on. A new order takes it before the insert
// of its sale row commits (inside InserirVendaComProximoId's callback), so no
// other terminal ever sees the new order unlocked; a session lock outlives
// the transaction it was taken in, and the object releases it.
class TravaEdicaoPedidoDelivery {
 public:
  // Tries to take the lock; Obtida() tells whether it was had (false: another
  // terminal holds it).
  TravaEdicaoPedidoDelivery(db::Connection& conexao, int idVenda);
  explicit TravaEdicaoPedidoDelivery(int idVenda);  // the main connection
  ~TravaEdicaoPedidoDelivery();
  TravaEdicaoPedidoDelivery(const TravaEdicaoPedidoDelivery&) = delete;
  TravaEdicaoPedidoDelivery& operator=(const TravaEdicaoPedidoDelivery&) = delete;
  bool Obtida() const { return obtida_; }
  int IdVenda() const { return idVenda_; }

 private:
  db::Connection& conexao_;
  int idVenda_;
  bool obtida_ = false;
};
// True while any terminal (this one included) holds the order's entry-form lock.
bool PedidoDeliveryEmEdicao(db::Connection& conexao, int idVenda);
bool PedidoDeliveryEmEdicao(int idVenda);
// The companion program sends the product again.
void MarcarProdutoNaoIntegrado(int idProduto);
// One more purchase of the customer (a customer without a count gets 2).
void IncrementarComprasCliente(int idCliente);
void IncrementarComprasCliente(db::Connection& conexao, long long idCliente);
// EMPRESAS.PAINEL_NUMERO_CHAMADA of company 1 plus 1: the number the next call
// will take (for showing; another terminal may take it first).
int ProximoNumeroChamadaPainel();
// Takes the next call number: writes ProximoNumeroChamadaPainel into every
// company and returns it, in one statement, so terminals closing sales at the
// same moment never take the same number. A sale gets the number this returns
// (never one read before with ProximoNumeroChamadaPainel).
int AvancarNumeroChamadaPainel();

// ----- form and text helpers
// The code typed in the edit looked up with the SQL text (one %d); found: the
// label shows the text; not found: the focus goes back to the edit. codigo is
// 0 when the edit is empty, not a number or not found.
void BuscarDescricaoCodigo(int& codigo, QLineEdit* edtCodigo, QLabel* lblDescricao, bool bMensagem,
                           const QString& mensagem, const QString& sql);
// The value with that many decimals and a point as decimal separator ("12.50").
QString FormatarNumeroPonto(int casasDecimais, double valor);
// True when every bit of the mask is set in the value.
bool ContemBits(int valor, int mascara);

// ----- lookups of a sale (argument: VEN_001)
int BuscarClienteVenda(db::Connection& conexao, int idVenda);
int BuscarClienteVenda(int idVenda);
QString BuscarNomeClienteVenda(db::Connection& conexao, int idVenda);
QString BuscarNomeClienteVenda(int idVenda);
// VENDA.CPF_CLIENTE, else CLI_004 of the sale's customer; cpf is left as it is when both are empty.
void BuscarCpfClienteVenda(int idVenda, QString& cpf);
QString BuscarTipoVenda(db::Connection& conexao, int idVenda);
QString BuscarTipoVenda(int idVenda);
int BuscarCanalVenda(int idVenda);
int BuscarMesaVenda(int idVenda);
int BuscarGuiaVenda(int idVenda);
QString BuscarNomeGuiaVenda(db::Connection& conexao, int idVenda);
QString BuscarNomeGuiaVenda(int idVenda);
// Login of the user who asked for the bill.
QString BuscarUsuarioContaVenda(int idVenda);
// Name of the courier; nome is left as it is when the sale has none.
void BuscarNomeEntregadorVenda(db::Connection& conexao, int idVenda, QString& nome);
void BuscarNomeEntregadorVenda(int idVenda, QString& nome);
// Name of the waiter of the sale's highest-numbered item that has one.
QString BuscarNomesGarconsVenda(int idVenda);
QString BuscarMotivoVenda(db::Connection& conexao, int idVenda);
QString BuscarMotivoVenda(int idVenda);
int BuscarNumeroPessoas(db::Connection& conexao, int idVenda);
int BuscarNumeroPessoas(int idVenda);
double BuscarTotalVenda(db::Connection& conexao, int idVenda);
double BuscarTotalVenda(int idVenda);
double BuscarAcrescimoVenda(db::Connection& conexao, int idVenda);
double BuscarAcrescimoVenda(int idVenda);
double ObterAcrescimoVenda(int idVenda);
double BuscarDescontoVenda(int idVenda);
double BuscarDescontoTotalVenda(db::Connection& conexao, int idVenda);
double BuscarDescontoTotalVenda(int idVenda);
double BuscarTotalDescontosVenda(int idVenda);
double BuscarTrocoVenda(db::Connection& conexao, int idVenda);
double BuscarTrocoVenda(int idVenda);
double BuscarTotalPagamentoAntecipado(int idVenda);
// The total minus the advance payments in force (ID_SITUACAO 4): what is left to pay.
double BuscarSaldoMesa(int idVenda);
double BuscarDescontoIfood(db::Connection& conexao, int idVenda);
double BuscarDescontoIfood(int idVenda);
double BuscarTaxaAdicionalIfood(db::Connection& conexao, int idVenda);
double BuscarTaxaAdicionalIfood(int idVenda);
// fn_total_itens_venda of the sale in the session company; 0 when not above 0.
double TotalItensVenda(db::Connection& conexao, int idVenda);
double TotalItensVenda(int idVenda);
// The number of items of the sale (session company) not cancelled, as text.
QString QuantidadeItensAtivosVenda(db::Connection& conexao, int idVenda);
QString QuantidadeItensAtivosVenda(int idVenda);
// DATA_ABERTURA_NOVO as "dd/mm/yy hh:nn"; now when the sale is missing.
QString DataAberturaVendaTexto(db::Connection& conexao, int idVenda);
QString DataAberturaVendaTexto(int idVenda);
// DATA_FECHAMENTO_NOVO as "dd/mm/yy hh:nn"; empty when there is none.
QString DataFechamentoVendaTexto(db::Connection& conexao, int idVenda);
QString DataFechamentoVendaTexto(int idVenda);
double BuscarDescontoItem(int idVenda, int item);
int BuscarTipoProdutoItem(db::Connection& conexao, int idVenda, int item);
int BuscarTipoProdutoItem(int idVenda, int item);

// ----- lookups of a product (argument: MAT_001)
int BuscarTipoProduto(db::Connection& conexao, int idProduto);
int BuscarTipoProduto(int idProduto);
int BuscarSetorProduto(int idProduto);
int BuscarSetorProduto(db::Connection& conexao, int idProduto);
int BuscarMat021Produto(int idProduto);
QString BuscarNcmProduto(int idProduto);
double BuscarPesoProduto(int idProduto);
bool ProdutoTrabalhaGrade(int idProduto);
// A whole number other than -1 is the product id, anything else the barcode (MAT_004).
QString BuscarCsosnProduto(const QString& produto);
// Another product (another MAT_001) has that name.
bool ProdutoDescricaoDuplicada(int idProduto, const QString& nome);
bool ProdutoDescricaoExiste(const QString& nome);

// ----- lookups of the company, payment methods, users and tables
QString BuscarCnpjEmpresa();
QString BuscarInscricaoEstadualEmpresa();
QString BuscarInscricaoMunicipalEmpresa();
int BuscarContaPadraoNFe();
int BuscarContaPadraoNFe(db::Connection& conexao);
bool EmpresaEhMercado();
QString BuscarNomeFormaPagamento(db::Connection& conexao, int idFormaPagamento);
QString BuscarNomeFormaPagamento(int idFormaPagamento);
bool FormaPagamentoCodigo12(db::Connection& conexao, int idFormaPagamento);
bool FormaPagamentoCodigo12(int idFormaPagamento);
// BANDEIRA_INDEX + 1; -1 when there is none.
int BuscarBandeiraFormaPagamento(int idFormaPagamento);
// The payment method named "IFOOD_VOUCHER"; 10000000 (no method) when there is none.
int BuscarFormaPagamentoVoucherIfood();
bool UsuarioEhGarcom();
int BuscarIdMesaPorNumero(int numeroMesa);
