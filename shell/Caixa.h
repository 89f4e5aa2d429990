#pragma once
// Cash-session movements and totals. Every screen that takes or gives money
// posts one numbered CAIXAITEM row through LancarItemCaixa; EstornarMovimentoCaixa
// reverses a movement by posting its opposite; the other routines read the
// totals of a cash session or add to the running counters of its CAIXA row.
//
// Classification of a movement (CAIXAITEM.classificacao): 'V' sale receipt,
// 'S' supply, 'C' other credit (also the reversal of an exit), 'R' withdrawal,
// 'D' other debit (also the reversal of a non-sale entry), 'E' reversal of a
// sale receipt. Movement type 'E' money in, 'S' money out.
//
// Each routine has a form that takes the connection it runs on and the form
// that runs on the main connection; they let database errors through and join a
// transaction the caller has open on that connection (docs/database.md,
// "Transactions"). Their server clock is AgoraServidor() (shell/SqlHelpers.h).
#include <QDateTime>
#include <QString>
#include <QVector>
#include <stdexcept>

#include "platform/db/Connection.h"

// One cash movement, a CAIXAITEM row:
//   LancarItemCaixa(conexao, {.idCaixa = 5, .idFormaPgto = 1, .sTipoMovimento = "E", .dValor = 10.0,
//                             .idVenda = 700, .sClassificacao = "V"});
// Payment method 0 is stored as 0; sale, closing, payment row of the closing,
// payable and receivable of 0 (or less) are stored as NULL.
struct ItemCaixa {
  int idCaixa = 0;
  int idFormaPgto = 0;
  QString sTipoMovimento{};  // 'E' money in, 'S' money out (upper-cased)
  double dValor = 0.0;     // rounded to cents
  QString sObservacao{};
  int idVenda = 0;
  int idEncerraVenda = 0;
  int iItemEncerraVenda = 0;
  bool bAntecipado = false;  // advance payment
  QString sClassificacao{};
  int idCPagar = 0;
  int idCReceber = 0;
  bool bViaEncomenda = false;  // order for later delivery
};

// ----- posting
// Every posting into a cash session (a movement, a running counter, a
// prepayment) first takes the session's guard in its own transaction: the
// session row read again under a key-share lock, which postings share with
// each other and which the session closing's row lock (FOR UPDATE, taken
// before it computes its totals) excludes. A closing therefore waits for the
// postings in flight and counts them; a posting that comes after it, or from a
// terminal still holding the id of a session closed elsewhere, is refused
// before it writes anything.
class CaixaFechadoErro : public std::runtime_error {
 public:
  explicit CaixaFechadoErro(int idCaixa);
  int idCaixa() const { return idCaixa_; }

 private:
  int idCaixa_;
};
// Raises CaixaFechadoErro when the session of the company is not open
// (id_situacao 4) or does not exist; needs the caller's transaction (the lock
// lasts until it ends; with none open the check holds only for itself).
void VerificarCaixaAberto(db::Connection& conexao, int idCaixa, int idEmpresa);
// The same without raising: true (and the row locked) when the session is open.
bool BloquearCaixaAberto(db::Connection& conexao, int idCaixa, int idEmpresa);

// One movement of the session company: it takes the next number of its cash
// session (see InserirItemCaixa) and the server's date and time; an amount
// past what the system takes raises txt::ValorForaDaFaixaErro before anything
// is written; a sale above 0
// moves into this cash session (VENDA.ID_CAIXA_ABERTURA). Returns the number
// the movement took in its session (CAIXAITEM.ITEM).
int LancarItemCaixa(db::Connection& conexao, const ItemCaixa& item);
// The same on the main connection, with the movement's values in this order.
void LancarItemCaixa(int idCaixa, int idFormaPgto, const QString& sTipoMovimento, double dValor,
                     const QString& sObservacao, int idVenda, int idEncerraVenda, int iItemEncerraVenda, bool bAntecipado,
                     const QString& sClassificacao, int idCPagar, int idCReceber, bool bViaEncomenda);

// Several movements of one cash session (all with the idCaixa of the first) in
// one statement, numbered in the order given, each sale they name moved into
// the session; the numbers in the same order. `guardaFeita`: the caller took
// the session's guard in this transaction already.
QVector<int> LancarItensCaixa(db::Connection& conexao, const QVector<ItemCaixa>& itens, bool guardaFeita = false);

// The numbering core of LancarItemCaixa, for the company given: takes the
// session's highest item plus one and inserts the row while holding the lock of
// the cash session, so two terminals posting into one session at the same
// moment never take the same number. The lock is the transaction-scoped
// advisory lock (hashtext('caixaitem'), id_caixa), held until the transaction
// ends: inside a transaction of the caller it lasts until the caller commits;
// with none open, a short transaction is opened for the take-and-insert. Any
// other code that numbers CAIXAITEM rows takes the same lock first. The
// session's guard comes first: a session that is not open raises
// CaixaFechadoErro and nothing is written. Returns the number given to the
// movement.
int InserirItemCaixa(db::Connection& conexao, int idEmpresa, const ItemCaixa& item);

// Reverses movement iItem of the cash session and company by posting its
// opposite into the same session with the note "Estorno do movimento <n>": an
// entry becomes an exit classified 'E' (when it was a sale receipt 'V') or 'D';
// an exit becomes an entry classified 'C'. False, and nothing written, when the
// movement does not exist or the cash session is not open (id_situacao 4).
bool EstornarMovimentoCaixa(db::Connection& conexao, int idCaixa, int iItem, int idEmpresa);
bool EstornarMovimentoCaixa(int idCaixa, int iItem, int idEmpresa);

// ----- totals (0 when nothing matches; money rounded to cents), each over the
// rows of the session company (Projeto.iEmp): session ids repeat between companies.
// The money that should be in the current cash session (Projeto.iIDCaixa of
// Projeto.iEmp): opening amount + sale receipts of valid closings + supplies and
// other credits - withdrawals and other debits. Reversals of sale receipts and
// receipts of cancelled closings stay outside.
double SaldoCaixaAtual(db::Connection& conexao);
double SaldoCaixaAtual();

// Receipts of receivables in the cash session per payment kind (sfi_codigo);
// every out value is set to 0 first.
void TotaisCaixaPorForma(db::Connection& conexao, int idCaixa, double& dDinheiro /*1*/, double& dCheque /*2*/,
                         double& dDebito /*4*/, double& dCredito /*3*/, double& dOutros /*10*/,
                         double& dTransferencia /*11 and 17*/, double& dOnline /*12*/);
void TotaisCaixaPorForma(int idCaixa, double& dDinheiro, double& dCheque, double& dDebito, double& dCredito,
                         double& dOutros, double& dTransferencia, double& dOnline);

double TotalVendasCaixa(db::Connection& conexao, int idCaixa);     // VENDA.ven_009 of its closed sales (sit_001 1)
double TotalDescontoCaixa(db::Connection& conexao, int idCaixa);   // VENDA.desconto_total of its sales not cancelled
double TotalAcrescimoCaixa(db::Connection& conexao, int idCaixa);  // ven_008 less the cover charges, not cancelled
double TotalComissaoCaixa(db::Connection& conexao, int idCaixa);   // the waiters' commission of its sales
double TotalRecebidoCodigo19Caixa(db::Connection& conexao, int idCaixa);  // sale receipts of payment kind 19
// The same receipts by date, any session.
double TotalRecebidoPeriodo(db::Connection& conexao, const QDateTime& dInicio, const QDateTime& dFim);
double TotalVendasCaixa(int idCaixa);
double TotalDescontoCaixa(int idCaixa);
double TotalAcrescimoCaixa(int idCaixa);
double TotalComissaoCaixa(int idCaixa);
double TotalRecebidoCodigo19Caixa(int idCaixa);
double TotalRecebidoPeriodo(const QDateTime& dInicio, const QDateTime& dFim);

// ----- running counters of the CAIXA row (additive: several terminals add up;
// a session that is not open raises CaixaFechadoErro, as a posting does)
void SomarRecebimentoFiadoCaixa(db::Connection& conexao, int idCaixa, int idEmpresa, double dValor);
void SomarSangriaSuprimentoCaixa(db::Connection& conexao, int idCaixa, int idEmpresa, bool bSangria, double dValor);
void SomarRecebimentoFiadoCaixa(int idCaixa, int idEmpresa, double dValor);
void SomarSangriaSuprimentoCaixa(int idCaixa, int idEmpresa, bool bSangria, double dValor);

// Called by the closing flows after posting a payment; does nothing.
void RotinaVaziaCaixa(int idFormaPgto, int idCaixa, int idEmpresa, double dValor);
