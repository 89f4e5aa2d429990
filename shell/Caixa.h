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
// The routines run on the main connection, let database errors through and
// join a transaction the caller has open there (docs/architecture.md,
// "Transactions"). Their server clock is AgoraServidor() below.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

// ----- the database server's clock of the movement routines
// The cash, customer-account and promotion routines take the server's "now"
// from here: DataHoraServidor() on the connection of the statement, unless a
// replacement is installed (tests fix "now" with it). An empty function restores
// the server's clock.
using RelogioServidor = std::function<QDateTime(db::Connection& conexao)>;
void setRelogioServidor(RelogioServidor relogio);
QDateTime AgoraServidor(db::Connection& conexao);
QDateTime AgoraServidor();  // on the main connection

// ----- posting
// One CAIXAITEM row of the session company: cash session, payment method (0 is
// stored as 0), movement type (upper-cased), amount (in cents), note, sale, sale closing,
// payment row of the closing, advance payment, classification, payable,
// receivable, order for later delivery. Sale, closing, payment row, payable and
// receivable of 0 are stored as NULL. The movement takes the next number of its
// cash session (see InserirItemCaixa) and the server's date and time; a sale
// above 0 moves into this cash session (VENDA.ID_CAIXA_ABERTURA).
void LancarItemCaixa(int idCaixa, int idFormaPgto, const QString& sTipoMovimento, double dValor,
                     const QString& sObservacao, int idVenda, int idEncerraVenda, int iItemEncerraVenda, bool bAntecipado,
                     const QString& sClassificacao, int idCPagar, int idCReceber, bool bViaEncomenda);

// The numbering core of LancarItemCaixa, on the given connection and company:
// takes the session's highest item plus one and inserts the row while holding
// the lock of the cash session, so two terminals posting into one session at
// the same moment never take the same number. The lock is the transaction-scoped
// advisory lock (hashtext('caixaitem'), id_caixa), held until the transaction
// ends: inside a transaction of the caller it lasts until the caller commits;
// with none open, a short transaction is opened for the take-and-insert. Any
// other code that numbers CAIXAITEM rows takes the same lock first. Returns the
// number given to the movement.
int InserirItemCaixa(db::Connection& conexao, int idEmpresa, int idCaixa, int idFormaPgto,
                     const QString& sTipoMovimento, double dValor, const QString& sObservacao, int idVenda,
                     int idEncerraVenda, int iItemEncerraVenda, bool bAntecipado, const QString& sClassificacao,
                     int idCPagar, int idCReceber, bool bViaEncomenda);

// Reverses movement iItem of the cash session and company by posting its
// opposite into the same session with the note "Estorno do movimento <n>": an
// entry becomes an exit classified 'E' (when it was a sale receipt 'V') or 'D';
// an exit becomes an entry classified 'C'. False, and nothing written, when the
// movement does not exist or the cash session is not open (id_situacao 4).
bool EstornarMovimentoCaixa(int idCaixa, int iItem, int idEmpresa);

// ----- totals (0 when nothing matches; money rounded to cents)
// The money that should be in the current cash session (Projeto.iIDCaixa of
// Projeto.iEmp): opening amount + sale receipts of valid closings + supplies and
// other credits - withdrawals and other debits. Reversals of sale receipts and
// receipts of cancelled closings stay outside.
double SaldoCaixaAtual();

// Receipts of receivables in the cash session per payment kind (sfi_codigo);
// every out value is set to 0 first.
void TotaisCaixaPorForma(int idCaixa, double& dDinheiro /*1*/, double& dCheque /*2*/, double& dDebito /*4*/,
                         double& dCredito /*3*/, double& dOutros /*10*/, double& dTransferencia /*11 and 17*/,
                         double& dOnline /*12*/);

double TotalVendasCaixa(int idCaixa);     // VENDA.ven_009 of its closed sales (sit_001 1)
double TotalDescontoCaixa(int idCaixa);   // VENDA.desconto_total of its sales not cancelled
double TotalAcrescimoCaixa(int idCaixa);  // ven_008 less the cover charges, sales not cancelled
double TotalComissaoCaixa(int idCaixa);   // the waiters' commission of its sales
double TotalRecebidoCodigo19Caixa(int idCaixa);  // sale receipts of payment kind 19
double TotalRecebidoPeriodo(const QDateTime& dInicio, const QDateTime& dFim);  // the same, by date, any session

// ----- running counters of the CAIXA row (additive: several terminals add up)
void SomarRecebimentoFiadoCaixa(int idCaixa, int idEmpresa, double dValor);
void SomarSangriaSuprimentoCaixa(int idCaixa, int idEmpresa, bool bSangria, double dValor);

// Called by the closing flows after posting a payment; does nothing.
void RotinaVaziaCaixa(int idFormaPgto, int idCaixa, int idEmpresa, double dValor);
