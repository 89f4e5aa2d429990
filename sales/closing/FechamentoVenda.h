#pragma once
// The closing of a sale: what every closing form's "Confirmar" runs once the
// payment list (ListaPagamentos.h) is complete. It turns the sale and its
// payments into one whole closing — the closing header ENCERRAVENDA, one
// ENCERRAVENDAITEM per payment with its cash movement, the receivables of a
// sale on account, the fiscal document, the customer-account movement, the
// cash-session counters, the sale closed — or into nothing at all.
//
// The order:
//   1. checks and questions (amounts, change, customer of a sale on account,
//      the instalment dialog, consumer document, fiscal kind, receipt copies);
//      nothing is written, a refusal leaves the database as it was;
//   2. transaction 1, no dialog: the sale is locked (a sale no longer open is
//      refused, and so is one whose items, total, discount or fee changed on
//      another terminal since the form read it), closings left by earlier attempts are removed, the header
//      (customer, document, cash session, closing time) is written with its old
//      values kept, then the closing rows, the receivables and, last, the cash
//      movements and the advance-payment links;
//   3. the fiscal document, with no transaction open;
//   4. a failed document: one transaction removes exactly what transaction 1
//      added and restores the header — unless the sale now holds an authorised
//      document, which counts as success;
//   5. success: one transaction with the receipt number, the call number, the
//      customer-account movement, the customer's purchase count (table and
//      counter variants), the sale and its items closed, commissions,
//      the discount spread, the table freed, the upload mark and, last, the
//      cash-session counters;
//   6. receipts, the change handed to the waiter, the cash drawer; a print
//      failure is shown and the rest runs.
// Without a fiscal document 2 and 5 are one transaction.
//
// The checkout variant (VarianteFechamento::PDV, the checkout closing form
// TfrmPDVFechamento) always asks for a document and differs where the
// checkout closing does: the change comes off the last cash payment; a sale on
// account asks no credit limit and an overdue answer "yes" needs a supervisor
// (b_libera_venda_conta_atraso); transaction 1 first gives the sale its
// receipt number (kept by a retry, never undone: a failed document leaves it
// on the sale) and writes only the header's customer, consumer document and
// the seller's commission (undone with the rest on a failed document); the
// success transaction closes the sale with its totals, closes the quote it
// came from, settles the return credit used (BaixarSaldoDevolucao) and counts
// the sale in the cash session's checkout counters; no upload mark, no stock,
// no table. Then the receipt, the call-panel slip and the drawer. A sale that already
// holds an authorised document and its closing (a confirm whose step 5 did not
// finish) only runs 5 and 6 again, from the stored closing.
//
// The delivery variant (VarianteFechamento::Delivery, the closing mode of the
// delivery closing form) differs where a delivery closes: the amount check
// spares a scheduled order with a payment, and forgives the sale's total
// discount; the change comes off the first cash row; a sale on account asks
// the overdue question (a supervisor for "yes") and the credit limit, then
// runs the credit dialog unshown; the fiscal document is the form's tick (an
// NFC-e issued in advance counts as the document); transaction 1 gives the
// sale its receipt number first (kept by a failed document, the only thing it
// keeps), writes no header and no cash-session counters, replaces the sale's
// cash movements of the session company by one new movement per payment (the
// old ones come back when the document fails) plus the iFood discount's
// voucher movement; the success closes the sale (a scheduled desk order stays
// scheduled, marked finalised) without commission, table, upload mark or
// purchase count. Then the slip (PassosFechamento::ImprimeCupom, when the
// company prints it and there is no document or a payment on account), the
// change offered to the courier, the drawer.
//
// The batch variant (VarianteFechamento::DeliveryLote, one order of the batch
// closing per courier) closes a dispatched order with its recorded advance
// payments as they are, in one transaction, with no fiscal document and
// nothing printed: each payment row stores its amount, except a cash row
// (dinheiro), which stores the closing value (VendaFechamento::total) less
// what the rows before it stored — a cash row that would go below zero (the
// other payments exceed the value) refuses the order with
// pagamentosExcedemValor and no message; a last row on account opens the
// credit dialog modally first (its customer box disabled; not confirmed: a
// refusal, nothing written). The transaction removes earlier closings, writes
// the header with its items (no change), the receivables, the sale closed
// (state 1, receipt number -1, delivery time now; items, totals and discount
// shares left as they are), the online-menu 'F' row of a web-channel order,
// the customer-account movement, the upload mark and, last, the sale's cash
// movements of the session company replaced by one per row plus the iFood
// discount's voucher movement. No cash-session counters, no "Imprimir" choice.
//
// Every cash posting of the closing (movements, counters, the removal of an
// earlier attempt's movements) goes through the cash session's guard
// (shell/Caixa.h): a session closed meanwhile refuses the closing whole, and no
// movement of a closed session is removed or changed. The counters go to the
// session the closing posts into (Projeto.iIDCaixa), where the sale then lives.
//
// While one terminal closes a sale it holds the sale's closing lock (a session
// advisory lock); another terminal confirming the same sale is refused. The
// closing id (enc_001) and the receipt number (numero_cupom) are taken under
// the table-and-key lock of shell/SqlHelpers.h.
//
// Runs on the GUI thread on the main connection, which must have no
// transaction open. What the form does itself (the customer pick, the receipt
// layout, the call-panel slip) comes in as callbacks.
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Connection.h"
#include "sales/closing/ListaPagamentos.h"

enum class VarianteFechamento {
  Mesa,    // the table and order-slip closing form
  Balcao,  // the counter closing form
  PDV,     // the checkout closing form
  Delivery,  // the delivery closing form in closing mode
  DeliveryLote,  // one order of the batch closing per courier
};

// What a closing form pays for, as the database held it when the form read the
// sale: the active items (number, product, quantity, price, total, state) and
// the sale's total and discount. Another terminal may add, cancel or move an
// item while the form is open; transaction 1 reads this again under the sale's
// lock and refuses the closing when it differs.
struct ConteudoVenda {
  QString itens;
  double total = 0.0;     // ven_009
  double desconto = 0.0;  // desconto_total
  bool operator==(const ConteudoVenda&) const = default;
};
ConteudoVenda LerConteudoVenda(db::Connection& conexao, int idEmpresa, int idVenda);

// The sale record of the form (cdsVendaMesa) as it stands at confirm.
struct VendaFechamento {
  int id_venda = 0;
  int nro_venda = 0;
  QString tipo_venda;  // "M" table, "C" order slip, "B" counter
  int cli_001 = 0;     // 0: none
  QString nome_cliente;
  QString cpf_cliente;
  int id_caixa = 0;  // VENDA.id_caixa_abertura when the form loaded: its counters
  // The sale total, additions and discounts of the closing. Table form:
  // valor_venda, valor_comissao and desconto; counter form: valor_total_venda,
  // valor_tx + total_couvert and desconto.
  double total = 0.0;
  double acrescimos = 0.0;
  double descontos = 0.0;
  double valor_comissao = 0.0;  // table form: the service fee
  double valor_restante = 0.0;
  double valor_troco = 0.0;
  double total_pago = 0.0;
  // Counter form: the cover charges (count × price) and the name box text.
  double valor_couvert_m = 0.0;
  double valor_couvert_f = 0.0;
  QString nome_painel;
  // Checkout form: the seller's commission percentage (its commission is that
  // share of the total), the quote the sale came from (0: none) and the return
  // credit taken on the first payment line (0: none; that payment's method is
  // then the company's on-account method, and no receivable is written for it).
  double perc_comissao_vendedor = 0.0;
  int id_orcamento = 0;
  double saldo_devolucao = 0.0;
  // What the form read when it loaded the sale (LerConteudoVenda), read
  // before the amounts it shows, so a change after that read is never paid
  // for unseen. Given, transaction 1 compares it with the sale as it is then;
  // the table variant also compares the total, discount and service fee the
  // form pays for. Every closing form gives it: the table, counter, checkout,
  // delivery and batch closings.
  std::optional<ConteudoVenda> conteudo;
  // Delivery form: a scheduled order (ModoEncomenda), the sale's channel
  // (0 desk, 1 iFood, 2 web), its courier and the company that issues its
  // NFC-e (-1: the sale's own).
  bool modo_encomenda = false;
  int canal = 0;
  int id_entregador = 0;
  QString nome_entregador;
  int id_empresa_emissao = -1;
};

// The form's switches, ticks and totals.
struct OpcoesFechamento {
  bool emite_fiscal = false;
  bool nfce_contingencia = false;
  bool sugerir_nfce_contingencia = false;
  bool imprime_varias_vias_cupom = false;
  bool imprime_duas_vias_cupom = false;  // checkout form: two copies without asking
  bool cede_troco_garcom = false;
  bool utiliza_gaveta = false;
  bool utiliza_painel_senha = false;
  bool b_utiliza_controle_cliente = false;
  bool b_aguarda_liberacao = false;
  bool b_permite_troco_todas_formas = false;  // table and counter forms
  bool FModoMesas = false;
  bool modo_touch = false;
  bool ckImprimirCupom = true;
  bool ckFiscal = false;
  bool CkbConsumo = false;
  double FSubTotal = 0.0;  // table form: VENDA.ven_009 less desconto_total when shown
  // Delivery form: the slip after a closing (CKIMPRIMIRCUPOMFECHAMENTODELIVERY)
  // and the change offered to the courier (CKCEDERTROCOENTREGADORDELIVERY).
  bool imprime_cupom_fechamento = false;
  bool cede_troco_entregador = false;
  // Delivery form in payments-only mode: the checks alone (Verificar), no
  // credit dialog and no fiscal kind.
  bool somente_verificar = false;
};

// The form's own steps.
struct PassosFechamento {
  QWidget* owner = nullptr;
  // Alterar1Click: the customer pick; answers the customer now set (0: none).
  std::function<int()> Alterar1Click;
  // The focus goes back to the amount field (after a refused customer).
  std::function<void()> FocarValor;
  // The form's receipt, n copies (ImprimeCupom). A failure raises; it is
  // shown and the closing goes on. Missing: reported as a print failure.
  std::function<void(int numero_vias)> ImprimeCupom;
  // The call-panel slip of a counter sale (ImprimePainelSenha), same rules.
  std::function<void()> ImprimePainelSenha;
  // The form's own checks, run after the amount and change checks and before
  // the customer questions; false stops the closing (the check said why).
  std::function<bool()> VerificarParcelas;
};

enum class SituacaoFechamento {
  Fechada,      // tag 1: the sale is closed
  Recusada,     // a check or question stopped it; nothing was written
  FalhaFiscal,  // the fiscal document failed; the closing was undone, the form stays open
};

struct ResultadoFechamento {
  SituacaoFechamento situacao = SituacaoFechamento::Recusada;
  int idEncerraVenda = 0;
  int numero_cupom = 0;  // the receipt number given (0: none given)
  int cli_001 = 0;       // the customer after the questions
  bool documentoFiscal = false;
  // How long transaction 1 took, and how long it held the cash-session lock
  // (from its first cash movement to its commit), in microseconds.
  qint64 usTransacao1 = 0;
  qint64 usCadeadoCaixa = 0;
  // The batch variant's refusals: the payments exceed the closing value (no
  // message shown), the sale was no longer open (its message shown).
  bool pagamentosExcedemValor = false;
  bool vendaNaoAberta = false;
  // Refused because the sale changed on another terminal after the form read
  // it (VendaFechamento::conteudo; its message, naming the sale, shown).
  bool conteudoAlterado = false;
};

class TFechamentoVenda {
 public:
  TFechamentoVenda(VarianteFechamento variante, const VendaFechamento& venda, const QVector<ParcelaPagamento>& parcelas,
                   const OpcoesFechamento& opcoes, const PassosFechamento& passos);
  ~TFechamentoVenda();
  TFechamentoVenda(const TFechamentoVenda&) = delete;
  TFechamentoVenda& operator=(const TFechamentoVenda&) = delete;

  // btConfirmaClick's procedure. Database errors reach the caller after the
  // open transaction was rolled back.
  ResultadoFechamento Executar();
  // Only the checks and questions of step 1 (nothing is written); Executar
  // after a true answer does not ask them again. The delivery form asks its
  // advance-document question in between.
  bool Verificar();
  // The fiscal kind the checks chose: a document will be issued.
  bool ComDocumento() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// The closing header of a sale, one ENCERRAVENDA row (customer 0, state 1, the
// server's timestamp): enc_001 is the company's highest plus one, taken inside
// the insert under the table-and-key lock ("encerravenda", company) and
// returned by it, so closings written at the same moment on other terminals
// get other numbers. Runs in a transaction of the connection (joining the
// caller's, whose end releases the lock).
struct EncerraVenda {
  int idEmpresa = 0;
  int idVenda = 0;
  double total = 0.0;       // enc_003
  int idFormaPgto = 0;      // for_001, the first payment's method (0: none, stored as NULL)
  double acrescimos = 0.0;  // enc_006
  double descontos = 0.0;   // enc_007
  QString cpf;              // VEN_CPFCONSUM
};
// One ENCERRAVENDAITEM row (a payment): its amount (ite_003), method and change.
struct ItemEncerraVenda {
  double valor = 0.0;
  int idFormaPgto = 0;
  double troco = 0.0;
};
// With `itens`, their rows (ite_001 1, 2 ... in that order, the time now) go
// in the same statement. `bloquear` false: the caller took the lock
// ("encerravenda", company) in this transaction already.
int InserirEncerraVenda(db::Connection& conexao, const EncerraVenda& encerramento,
                        const QVector<ItemEncerraVenda>& itens = {}, bool bloquear = true);

// AtualizaNumeroCupom: the sale's next receipt number (the company's highest
// numero_cupom plus one), written to the sale under the table-and-key lock
// ("venda.numero_cupom", company) and returned. Same transaction rules.
int AtualizaNumeroCupom(db::Connection& conexao, int idEmpresa, int idVenda);

// The return credit a checkout sale used, settled in the caller's transaction:
// the customer's saldo_devolucao goes down by `valor`; then the customer's open
// return payables (CPAGAR tipo_devolucao, the company's return account,
// id_situacao 4), oldest first, are paid in full while the credit lasts, and
// the first one larger than what remains is lowered by it, the part used
// recorded as a paid payable linked to it (LancarContaPagarDevolucao).
// Returns the amount that matched no payable (0 when all of it did).
double BaixarSaldoDevolucao(db::Connection& conexao, int idEmpresa, int idCliente, double valor, int idCaixa);

// The sale's SAT CF-e with the closing's messages (a failure to reach the
// device, the device's refusal with its code): true when authorised.
bool EmitirCFeVenda(int idVenda, int idEmpresa, bool imprimirNota);

// The key under which the "Imprimir" tick of the variant is remembered
// (MESA_BALCAO, PDV, DELIVERY).
QString ChaveOpcaoImprimir(VarianteFechamento variante);
