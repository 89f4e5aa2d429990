/*
 * Posts money movements to customer and current accounts, keeps their balances in step, and works
 * out what a sale still owes. A posting inserts the movement, adds the signed amount to the stored
 * balance and, for customers, may open or cancel the sale's receivable. These are separate
 * statements on the connection passed in, and no transaction is opened here, so the caller's
 * transaction decides whether they stand or fall together. Amounts are rounded to cents before
 * they are stored. Forms without a connection forward to the main one.
 */
#include "shell/ContaCliente.h"

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/Caixa.h"
#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {


// A sale given as a variant: 0, empty or not a number is no sale.
int idVendaDe(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  bool ok = false;
  const int id = v.toInt(&ok);
  return ok ? id : 0;
}

}  // namespace

void LancarMovimentoContaCliente(int idEmpresa, int idCliente, int idUsuario, double dValor,
                                 const QString& sTipoMovimento, const QString& sObservacao, const QDateTime& dData,
                                 const QVariant& idVenda, bool bContaReceber, int idConta, bool bLancamentoManual,
                                 bool bNaoAtualizarSaldo) {
  LancarMovimentoContaCliente(ConexaoPrincipal(), idEmpresa, idCliente, idUsuario, dValor, sTipoMovimento, sObservacao,
                              dData, idVenda, bContaReceber, idConta, bLancamentoManual, bNaoAtualizarSaldo);
}

// The user argument is not used: the movement, the receivable and its cancellation are all
// recorded under Projeto.iUsuario. LancarMovimentoContaCorrenteId, in contrast, stores the user it
// is given.
void LancarMovimentoContaCliente(db::Connection& conexao, int idEmpresa, int idCliente, int /*idUsuario*/,
                                 double dValor, const QString& sTipoMovimento, const QString& sObservacao,
                                 const QDateTime& dData, const QVariant& idVenda, bool bContaReceber, int idConta,
                                 bool bLancamentoManual, bool bNaoAtualizarSaldo) {
  // The range is tested before the first statement, so a refused amount leaves neither a movement
  // nor a changed balance behind.
  if (!txt::ValorNaFaixa(dValor)) throw txt::ValorForaDaFaixaErro(dValor);
  const int venda = idVendaDe(idVenda);
  const QString tipo = sTipoMovimento.toUpper();
  // The amount is rounded once and reused, so the movement, the balance and the receivable carry
  // the same cents.
  const double valor = txt::ArredondarMoeda(dValor);

  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("INSERT INTO MOVIMENTOCONTACLIENTE (ID_EMPRESA, ID_CLIENTE, ID_USUARIO, VALOR, "
                                "  TIPO_MOVIMENTO, OBSERVACAO, DATA, ID_VENDA, LANCAMENTO_MANUAL) "
                                "VALUES (:EMP, :CLI, :USU, :VALOR, :TIPO, :OBS, :DATA, :VEN, :MANUAL)"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
  q->ParamByName(QStringLiteral("TIPO")).setAsString(tipo);
  q->ParamByName(QStringLiteral("OBS")).setAsString(sObservacao);
  q->ParamByName(QStringLiteral("DATA")).setAsDateTime(dData);
  q->ParamByName(QStringLiteral("VEN")).setValue(idOuNulo(venda));
  q->ParamByName(QStringLiteral("MANUAL")).setAsBoolean(bLancamentoManual);
  q->ExecSQL();

  // The flag skips the balance alone; the movement above is already stored, and the receivable
  // below is still handled.
  if (!bNaoAtualizarSaldo) {
    // Additive: movements of several terminals add up. Both terms are cents,
    // so the sum is exact and the rounding only drops the binary noise.
    DefinirSQL(*q, QStringLiteral("UPDATE CLIENTES SET SALDO_ATUAL = ROUND(CAST(COALESCE(SALDO_ATUAL, 0.00) AS NUMERIC) "
                                  "                                      + CAST(:VALOR AS NUMERIC), 2) "
                                  " WHERE EMP_001 = :EMP AND CLI_001 = :CLI"));
    // Only "E" adds; any other type subtracts. An "S" of 19.90 takes a balance of -60.20 to
    // -80.10, so a customer who owes has a negative balance. The type was uppercased above, so "e"
    // works as "E".
    q->ParamByName(QStringLiteral("VALOR")).setAsFloat(tipo == QLatin1String("E") ? valor : -valor);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
    q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
    q->ExecSQL();
  }

  // From here on the type decides what happens to the receivable: "S" opens one for the sale, "E"
  // cancels what the sale has open, and any other type leaves receivables alone.
  if (!bContaReceber) return;
  if (tipo == QLatin1String("S")) {
    // Both values are copied out because the same query object is reused for the insert. If the
    // sale is not found they stay null, and the receivable is still written, with no number after
    // "Venda" in its description.
    QVariant numero, total;
    DefinirSQL(*q, QStringLiteral("SELECT VEN_029, VEN_009 FROM VENDA WHERE VEN_001 = :VEN AND EMP_001 = :EMP"));
    q->ParamByName(QStringLiteral("VEN")).setAsInteger(venda);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
    q->Open();
    if (!q->IsEmpty()) {
      numero = q->Fields(0).Value();
      total = q->Fields(1).Value();
    }
    // A sale that already has a receivable gets no second one. Only the receivable is skipped: the
    // movement and balance written above stand.
    if (VendaPossuiContasReceber(conexao, venda)) return;
    // The server's clock gives both the entry date and the due date, so terminals with differing
    // clocks agree. The due date is the same day, and the paid amount starts at 0.
    const QDateTime agora = AgoraServidor(conexao);
    DefinirSQL(*q, QStringLiteral(
                       "INSERT INTO CRECEBER (ID_EMPRESA, DATA, ID_CLIENTE, ID_CONTA, ID_USUARIO, ID_VENDA, NOTA, "
                       "  DESCRICAO, VALOR_NOTA, VALOR, VALOR_PAGO, DATA_VENCIMENTO, ID_SITUACAO) "
                       "VALUES (:EMP, :DATA, :CLI, :CONTA, :USU, :VEN, :NOTA, :DESCRICAO, :VALOR_NOTA, :VALOR, 0, "
                       "  :VENCIMENTO, 4)"));
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
    q->ParamByName(QStringLiteral("DATA")).setAsDateTime(agora);
    q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
    q->ParamByName(QStringLiteral("CONTA")).setAsInteger(idConta);
    q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
    q->ParamByName(QStringLiteral("VEN")).setValue(idOuNulo(venda));
    q->ParamByName(QStringLiteral("NOTA")).setValue(numero);
    q->ParamByName(QStringLiteral("DESCRICAO"))
        .setAsString(QStringLiteral("Venda %1").arg(numero.isNull() ? QString() : numero.toString()));
    q->ParamByName(QStringLiteral("VALOR_NOTA")).setValue(total);
    // VALOR is the amount of this movement, while VALOR_NOTA is the total read from the sale; the
    // two differ when only part of the sale goes on the account.
    q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
    q->ParamByName(QStringLiteral("VENCIMENTO")).setAsDate(agora.date());
    q->ExecSQL();
  } else if (tipo == QLatin1String("E")) {
    // Paid receivables (7) stay paid.
    DefinirSQL(*q, QStringLiteral("UPDATE CRECEBER SET ID_SITUACAO = 2, DATA_CANCELAMENTO = :DATA, "
                                  "  ID_USUARIO_CANCELAMENTO = :USU "
                                  " WHERE ID_VENDA = :VEN AND ID_EMPRESA = :EMP AND ID_SITUACAO IS DISTINCT FROM 7"));
    q->ParamByName(QStringLiteral("DATA")).setAsDateTime(AgoraServidor(conexao));
    q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
    q->ParamByName(QStringLiteral("VEN")).setAsInteger(venda);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
    q->ExecSQL();
  }
}

void LancarMovimentoContaCorrente(int idEmpresa, int idContaCorrente, int idUsuario, double dValor,
                                  const QString& sTipoMovimento, const QString& sObservacao, const QDateTime& dData,
                                  int idCPagar, int idCReceber) {
  LancarMovimentoContaCorrente(ConexaoPrincipal(), idEmpresa, idContaCorrente, idUsuario, dValor, sTipoMovimento,
                               sObservacao, dData, idCPagar, idCReceber);
}

void LancarMovimentoContaCorrente(db::Connection& conexao, int idEmpresa, int idContaCorrente, int idUsuario,
                                  double dValor, const QString& sTipoMovimento, const QString& sObservacao,
                                  const QDateTime& dData, int idCPagar, int idCReceber) {
  // The same posting for callers that have no use for the movement's id; the returned value is
  // dropped.
  LancarMovimentoContaCorrenteId(conexao, idEmpresa, idContaCorrente, idUsuario, dValor, sTipoMovimento, sObservacao,
                                 dData, idCPagar, idCReceber);
}

int LancarMovimentoContaCorrenteId(db::Connection& conexao, int idEmpresa, int idContaCorrente, int idUsuario,
                                   double dValor, const QString& sTipoMovimento, const QString& sObservacao,
                                   const QDateTime& dData, int idCPagar, int idCReceber) {
  const QString tipo = sTipoMovimento.toUpper();
  const double valor = txt::ArredondarMoeda(dValor);
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("INSERT INTO MOVIMENTOCONTACORRENTE (ID_EMPRESA, ID_CONTACORRENTE, ID_CPAGAR, "
                                "  ID_CRECEBER, VALOR, TIPO_MOVIMENTO, ID_USUARIO, OBSERVACAO, DATA) "
                                "VALUES (:EMP, :CONTA, :CPAGAR, :CRECEBER, :VALOR, :TIPO, :USU, :OBS, :DATA) "
                                "RETURNING ID_MOVIMENTO"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ParamByName(QStringLiteral("CONTA")).setAsInteger(idContaCorrente);
  q->ParamByName(QStringLiteral("CPAGAR")).setValue(idOuNulo(idCPagar));
  q->ParamByName(QStringLiteral("CRECEBER")).setValue(idOuNulo(idCReceber));
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
  q->ParamByName(QStringLiteral("TIPO")).setAsString(tipo);
  q->ParamByName(QStringLiteral("USU")).setAsInteger(idUsuario);
  q->ParamByName(QStringLiteral("OBS")).setAsString(sObservacao);
  q->ParamByName(QStringLiteral("DATA")).setAsDateTime(dData);
  // The insert is run with Open() because RETURNING hands back a row holding the new id. The id is
  // read and the query closed before the object is reused for the balance.
  q->Open();
  const int idMovimento = q->Fields(0).AsInteger();
  q->Close();

  // A balance never set counts as 0, so the movement is not lost from it.
  DefinirSQL(*q, QStringLiteral("UPDATE CONTACORRENTE SET SALDO = ROUND(CAST(COALESCE(SALDO, 0) AS NUMERIC) "
                                "                              + CAST(:VALOR AS NUMERIC), 2) "
                                " WHERE ID_EMPRESA = :EMP AND ID_CONTACORRENTE = :CONTA"));
  // The same sign rule as for customers: "E" raises the balance and any other type lowers it. The
  // sum is made inside the UPDATE from the stored value, so no earlier reading of the balance can
  // overwrite another posting.
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(tipo == QLatin1String("E") ? valor : -valor);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ParamByName(QStringLiteral("CONTA")).setAsInteger(idContaCorrente);
  q->ExecSQL();
  return idMovimento;
}

bool VerificaLimiteCreditoCliente(double& dSaldo, double& dLimite, int idCliente, int idEmpresa, double dValor) {
  return VerificaLimiteCreditoCliente(ConexaoPrincipal(), dSaldo, dLimite, idCliente, idEmpresa, dValor);
}

// Tells whether the customer may take on dValor more, and hands back the balance and limit for the
// caller to show. It only reads; posting the movement is a separate call.
bool VerificaLimiteCreditoCliente(db::Connection& conexao, double& dSaldo, double& dLimite, int idCliente, int idEmpresa,
                                  double dValor) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT COALESCE(LIMITE_CREDITO, 0.00) AS LIMITE_CREDITO, "
                                "       COALESCE(SALDO_ATUAL, 0.00) AS SALDO_ATUAL, B_LIMITE_FIADO "
                                "  FROM CLIENTES WHERE CLI_001 = :CLI AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  // An unknown customer is refused, and dSaldo and dLimite keep what the caller put in them.
  if (q->IsEmpty()) return false;
  dLimite = q->FieldByName(QStringLiteral("LIMITE_CREDITO")).AsFloat();
  dSaldo = q->FieldByName(QStringLiteral("SALDO_ATUAL")).AsFloat();
  // Without the limit flag any amount is accepted, but the balance and limit have already been
  // filled in by then.
  if (!q->FieldByName(QStringLiteral("B_LIMITE_FIADO")).AsBoolean()) return true;
  // In cents: -80.10 - 19.90 reaches exactly -100.00, not a hair below it.
  return txt::ArredondarMoeda(dSaldo - dValor) >= txt::ArredondarMoeda(-dLimite);
}

bool VendaPossuiContasReceber(int idVenda) { return VendaPossuiContasReceber(ConexaoPrincipal(), idVenda); }

bool VendaPossuiContasReceber(db::Connection& conexao, int idVenda) {
  auto q = NovaQuery(conexao);
  // One row is enough to answer, so the search stops at the first. The row's situation and amount
  // play no part.
  DefinirSQL(*q, QStringLiteral("SELECT 1 FROM CRECEBER WHERE ID_VENDA = :VEN LIMIT 1"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->Open();
  return !q->IsEmpty();
}

void CreditarSaldoDevolucao(int idCliente, double dValor) { CreditarSaldoDevolucao(ConexaoPrincipal(), idCliente, dValor); }

// Return credit is kept in a column of its own, so it changes neither SALDO_ATUAL nor the result
// of VerificaLimiteCreditoCliente. A credit never set counts as 0: adding 15.50 to NULL gives
// 15.50.
void CreditarSaldoDevolucao(db::Connection& conexao, int idCliente, double dValor) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("UPDATE CLIENTES SET SALDO_DEVOLUCAO = ROUND(CAST(COALESCE(SALDO_DEVOLUCAO, 0) AS NUMERIC) "
                                "                                          + CAST(:VALOR AS NUMERIC), 2) "
                                " WHERE CLI_001 = :CLI"));
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(txt::ArredondarMoeda(dValor));
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  q->ExecSQL();
}

void LancarContaPagarDevolucao(int idCliente, bool bPago, int idContaOrigem, double dValor) {
  LancarContaPagarDevolucao(ConexaoPrincipal(), idCliente, bPago, idContaOrigem, dValor);
}

void LancarContaPagarDevolucao(db::Connection& conexao, int idCliente, bool bPago, int idContaOrigem, double dValor) {
  // This is 0 when no return account is set, and the insert below does not test for it; call
  // ContaDevolucaoConfigurada first.
  const int conta = BuscarContaDevolucao(conexao);
  const double valor = txt::ArredondarMoeda(dValor);
  // One reading of this computer's clock serves both dates, so the due date is exactly 30 days
  // after the entry: 10 March gives 9 April.
  const QDateTime agora = app::agora();
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral(
                     "INSERT INTO CPAGAR (ID_EMPRESA, ID_FORNECEDOR, DATA, ID_CONTA, NOTA, VALOR_NOTA, DESCRICAO, VALOR, "
                     "  DATA_VENCIMENTO, DOCUMENTO, ESPECIE, PARCELA_NOTA, ID_USUARIO, VALOR_PAGO, ID_SITUACAO, "
                     "  TIPO_DEVOLUCAO, ID_CLIENTE, ID_CONTA_ORIG) "
                     "VALUES (:EMP, NULL, :DATA, :CONTA, 0, :VALOR, :DESCRICAO, :VALOR, :VENCIMENTO, '', 0, 1, :USU, "
                     "  :PAGO, :SITUACAO, TRUE, :CLI, :ORIGEM)"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("DATA")).setAsDate(agora.date());
  q->ParamByName(QStringLiteral("CONTA")).setAsInteger(conta);
  // The statement names :VALOR twice, so this one binding fills both VALOR_NOTA and VALOR.
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
  q->ParamByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Devolução de mercadoria"));
  q->ParamByName(QStringLiteral("VENCIMENTO")).setAsDate(agora.date().addDays(30));
  q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  // A paid return is stored as settled in full, with the account the money came from. Otherwise
  // the paid amount and that account are NULL, and idContaOrigem is ignored.
  if (bPago) {
    q->ParamByName(QStringLiteral("PAGO")).setAsFloat(valor);
    q->ParamByName(QStringLiteral("SITUACAO")).setAsInteger(7);
    q->ParamByName(QStringLiteral("ORIGEM")).setAsInteger(idContaOrigem);
  } else {
    q->ParamByName(QStringLiteral("PAGO")).Clear();
    q->ParamByName(QStringLiteral("SITUACAO")).setAsInteger(4);
    q->ParamByName(QStringLiteral("ORIGEM")).Clear();
  }
  q->ExecSQL();
}

// 0 stands for no account, which covers a NULL column, so only a positive number counts as
// configured.
bool ContaDevolucaoConfigurada(db::Connection& conexao) { return BuscarContaDevolucao(conexao) > 0; }
bool ContaDevolucaoConfigurada() { return ContaDevolucaoConfigurada(ConexaoPrincipal()); }

int BuscarContaDevolucao(db::Connection& conexao) {
  int conta = 0;
  // The account is read from the row of company 1 whichever company the session is in, so one
  // setting serves them all.
  BuscarInteiro(conexao, conta, QStringLiteral("SELECT COALESCE(CONTA_DEVOLUCAO, 0) FROM EMPRESAS WHERE EMP_001 = 1"));
  return conta;
}
int BuscarContaDevolucao() { return BuscarContaDevolucao(ConexaoPrincipal()); }

double CalcularValorAPagarVenda(int idVenda, bool bUsarDescontoTotal) {
  return CalcularValorAPagarVenda(ConexaoPrincipal(), idVenda, bUsarDescontoTotal);
}

double CalcularValorAPagarVenda(db::Connection& conexao, int idVenda, bool bUsarDescontoTotal) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT COALESCE(DESCONTO_TOTAL, 0.00) AS DESCONTO_TOTAL, COALESCE(VEN_007, 0.00) AS VEN_007, "
                                "       COALESCE(TOTAL_PGTO_ANTECIPADO, 0.00) AS TOTAL_PGTO_ANTECIPADO "
                                "  FROM VENDA WHERE VEN_001 = :VEN AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // A missing sale gives 0, the same as a sale with nothing left to pay, so a caller that must
  // tell them apart has to check the sale itself.
  if (q->IsEmpty()) return 0;
  const double desconto = bUsarDescontoTotal ? q->FieldByName(QStringLiteral("DESCONTO_TOTAL")).AsFloat()
                                             : q->FieldByName(QStringLiteral("VEN_007")).AsFloat();
  const double antecipado = q->FieldByName(QStringLiteral("TOTAL_PGTO_ANTECIPADO")).AsFloat();
  double taxa = 0;
  // The charge needs both the company's switch and a sale that has not revoked it. It is taken on
  // the items that bear it, not on the whole total, and stays unrounded until the final sum.
  if (LerTaxaComissaoEmpresa(conexao) && !VendaRevogouComissao(conexao, idVenda))
    taxa = TotalItensComissao(conexao, idVenda) * 10 / 100;
  // The result is not held at 0: advance payments and discount above the total make it negative.
  return txt::ArredondarMoeda(taxa + TotalItensVenda(conexao, idVenda) - desconto - antecipado);
}
