#pragma once
// Money kept outside the cash register: the customer's current account
// (CLIENTES.saldo_atual: a sale on account lowers it, a payment or a
// cancellation raises it, so a customer who owes has a negative balance), the
// balance of a bank account (CONTACORRENTE.saldo), the customer's return credit
// (CLIENTES.saldo_devolucao) with its payables, and the amount still to pay of
// a sale.
//
// Each routine has a form that takes the connection it runs on and the form
// that runs on the main connection; they let database errors through and join
// a transaction the caller has open on that connection (docs/database.md,
// "Transactions"). Amounts are rounded to cents (halves to even); the server's
// date and time come from AgoraServidor() (shell/SqlHelpers.h), the computer's
// from app::agora().
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"

// One MOVIMENTOCONTACLIENTE row and, unless bNaoAtualizarSaldo, the customer's
// balance ('E' raises it by the amount, any other type lowers it). Arguments in
// this order: company, customer, user (not used: the session user is recorded),
// amount, movement type, note, date and time, sale (0 or empty: none), receivable
// handling, chart-of-accounts id of a new receivable, manual entry, leave the
// balance alone. With receivable handling, an 'S' movement creates the sale's
// receivable (unless the sale already has one, in any state) and an 'E'
// movement cancels the sale's receivables that are not paid. An amount past
// what the system takes raises txt::ValorForaDaFaixaErro before anything is
// written.
void LancarMovimentoContaCliente(db::Connection& conexao, int idEmpresa, int idCliente, int idUsuario, double dValor,
                                 const QString& sTipoMovimento, const QString& sObservacao, const QDateTime& dData,
                                 const QVariant& idVenda, bool bContaReceber, int idConta, bool bLancamentoManual,
                                 bool bNaoAtualizarSaldo);
void LancarMovimentoContaCliente(int idEmpresa, int idCliente, int idUsuario, double dValor,
                                 const QString& sTipoMovimento, const QString& sObservacao, const QDateTime& dData,
                                 const QVariant& idVenda, bool bContaReceber, int idConta, bool bLancamentoManual,
                                 bool bNaoAtualizarSaldo);

// One MOVIMENTOCONTACORRENTE row (with the user given) and the bank account's
// balance: 'E' adds the amount, any other type subtracts it; a balance never
// set counts as 0. Payable and receivable of 0 are stored as NULL.
void LancarMovimentoContaCorrente(db::Connection& conexao, int idEmpresa, int idContaCorrente, int idUsuario,
                                  double dValor, const QString& sTipoMovimento, const QString& sObservacao,
                                  const QDateTime& dData, int idCPagar, int idCReceber);
// The same, returning the id the movement took (MOVIMENTOCONTACORRENTE.ID_MOVIMENTO),
// so a caller links exactly this movement.
int LancarMovimentoContaCorrenteId(db::Connection& conexao, int idEmpresa, int idContaCorrente, int idUsuario,
                                   double dValor, const QString& sTipoMovimento, const QString& sObservacao,
                                   const QDateTime& dData, int idCPagar, int idCReceber);
void LancarMovimentoContaCorrente(int idEmpresa, int idContaCorrente, int idUsuario, double dValor,
                                  const QString& sTipoMovimento, const QString& sObservacao, const QDateTime& dData,
                                  int idCPagar, int idCReceber);

// Whether the customer may take dValor on account: with the limit switched on
// (b_limite_fiado), while the balance after the purchase stays at or above
// minus the limit (compared in cents); without it, always. Both out values are
// filled whenever the customer row exists; a missing row answers false and
// leaves them untouched.
bool VerificaLimiteCreditoCliente(db::Connection& conexao, double& dSaldo, double& dLimite, int idCliente, int idEmpresa,
                                  double dValor);
bool VerificaLimiteCreditoCliente(double& dSaldo, double& dLimite, int idCliente, int idEmpresa, double dValor);
// The amount comes last: a call with company and amount swapped does not compile.
bool VerificaLimiteCreditoCliente(double& dSaldo, double& dLimite, int idCliente, double dValor, int idEmpresa) = delete;

// True when any receivable (any company, any state) belongs to the sale.
bool VendaPossuiContasReceber(db::Connection& conexao, int idVenda);
bool VendaPossuiContasReceber(int idVenda);

// Adds the amount to the return credit of the customer rows with that code, in
// every company.
void CreditarSaldoDevolucao(db::Connection& conexao, int idCliente, double dValor);
void CreditarSaldoDevolucao(int idCliente, double dValor);

// One return payable "Devolução de mercadoria" of the customer in the return
// account (EMPRESAS.CONTA_DEVOLUCAO of company 1), due 30 days from now: open
// when bPago is false; paid, and pointing to the payable it was taken from,
// when true.
void LancarContaPagarDevolucao(db::Connection& conexao, int idCliente, bool bPago, int idContaOrigem, double dValor);
void LancarContaPagarDevolucao(int idCliente, bool bPago, int idContaOrigem, double dValor);

// True when the return account of company 1 is configured (above 0).
bool ContaDevolucaoConfigurada(db::Connection& conexao);
bool ContaDevolucaoConfigurada();
int BuscarContaDevolucao(db::Connection& conexao);
int BuscarContaDevolucao();

// What is still to pay of a sale: item total + service charge (10 % of the
// items that bear it, when the company adds it and the sale kept it) - discount
// (desconto_total with bUsarDescontoTotal, else ven_007) - advance payments.
// 0 when the sale does not exist.
double CalcularValorAPagarVenda(db::Connection& conexao, int idVenda, bool bUsarDescontoTotal);
double CalcularValorAPagarVenda(int idVenda, bool bUsarDescontoTotal);
