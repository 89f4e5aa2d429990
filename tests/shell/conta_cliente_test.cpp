/*
 * Posts customer account, bank account and return credit movements against a test database, then
 * reads the rows back with plain SQL. The routines look up balances, limits and sale data
 * themselves, so a test prepares rows, calls a routine and compares what the tables hold
 * afterwards. Calls within a test build on each other: an expected balance is usually the sum of
 * the calls before it. The clocks are replaced by fixed times, and the session user in the global
 * Projeto is set before the calls whose rows are checked for it.
 */
#include "shell/ContaCliente.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/Caixa.h"
#include "shell/SqlHelpers.h"
#include "shell/Projeto.h"

namespace {

// Three different days, so a stored date tells its source: receivables carry kServidor, return
// payables kLocal, and movements the kData passed in by the caller.
const QDateTime kServidor(QDate(2026, 7, 20), QTime(13, 5, 0));
const QDateTime kLocal(QDate(2026, 7, 21), QTime(9, 30, 0));
const QDateTime kData(QDate(2026, 7, 19), QTime(18, 0, 0));

// Customers of company 1: 50 with the limit on (100, balance -80), 51 with the
// limit off and nothing filled in, 52 with the limit on and a limit of 0, 53
// with a limit of 0.30.
// Sale 700 (running number 345, total 55) belongs to company 1.
class ContaClienteTest : public kvtest::DbTest {
 protected:
  // Several tests count rows without a where clause, so the script has to empty those tables
  // first. Customer 50, sale 700 and account 3 exist in company 2 as well, with other values, so
  // that a statement that forgets the company shows up as a wrong number.
  void SetUp() override {
    DbTest::SetUp();
    app::setClock([] { return kLocal; });
    setRelogioServidor([](db::Connection&) { return kServidor; });
    conn().execScript(QStringLiteral(
        "delete from movimentocontacliente; delete from creceber; delete from movimentocontacorrente;"
        "delete from contacorrente; delete from cpagar; delete from vendaitem; delete from venda; delete from materiais;"
        "delete from clientes where cli_001 > 0;"
        "update empresas set conta_devolucao = null, taxa_comissao = false;"
        "insert into clientes (cli_001, emp_001, cli_002, saldo_atual, limite_credito, b_limite_fiado, saldo_devolucao) values"
        "  (50, 1, 'ANA', -80, 100, true, null), (51, 1, 'BIA', null, null, false, 2),"
        "  (52, 1, 'CAIO', 0, 0, true, 0), (53, 1, 'DANI', 0, 0.3, true, 0), (50, 2, 'ANA', 0, 0, false, 1);"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009) values"
        "  (700, 1, 'M', 1, 345, 55), (701, 1, 'M', 1, 346, 10), (700, 2, 'M', 1, 999, 99);"
        "insert into contacorrente (id_contacorrente, id_empresa, saldo) values (3, 1, null), (4, 1, 10), (3, 2, null);"));
  }
  // An empty function takes the fixed server time out again; otherwise it would stay set for later
  // tests in the same process.
  void TearDown() override {
    setRelogioServidor({});
    DbTest::TearDown();
  }

  // Reads the first column of the first row, so the query must return at least one row; a count
  // does so even on an empty table.
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  double saldo(int cliente, int empresa = 1) {
    return valor(QStringLiteral("select saldo_atual from clientes where cli_001 = %1 and emp_001 = %2").arg(cliente).arg(empresa))
        .toDouble();
  }
};

// The rule under test is balance minus purchase >= minus limit, compared in cents. For customer
// 50, -80 - 20 = -100 just fits the limit of 100, while 20.01 gives -100.01 and is refused.
TEST_F(ContaClienteTest, CreditLimitAllowsExactlyUpToTheLimit) {
  struct Caso {
    int cliente;
    double saldoAtual;  // set first (NAN: leave as it is)
    double compra;
    bool permitido;
  } casos[] = {
      {50, -80, 20, true},          // balance after: -100
      {50, -80, 20.01, false},      // one cent more
      {50, -80.1, 19.9, true},
      {50, -80.1, 19.91, false},
      {53, -0.1, 0.2, true},        // -0.30000000000000004 in binary: -0.30 in cents
      {53, -0.1, 0.21, false},
      {50, -100, 0, true},
      {52, 0, 0.01, false},         // a limit of 0 refuses any debt
      {52, 0, 0, true},
      {52, 5, 5, true},
      {51, NAN, 1e6, true},         // limit off: anything
  };
  for (const Caso& c : casos) {
    // NAN needs isnan because it compares unequal even to itself. The only such case is customer
    // 51, whose balance stays NULL and is therefore expected as 0 below.
    if (!std::isnan(c.saldoAtual))
      conn().exec(QStringLiteral("update clientes set saldo_atual = $1 where cli_001 = $2 and emp_001 = 1"),
                  {c.saldoAtual, c.cliente});
    // No case in the table uses a balance of -1, so an output that was not filled in fails the
    // comparison.
    double s = -1, l = -1;
    EXPECT_EQ(VerificaLimiteCreditoCliente(s, l, c.cliente, 1, c.compra), c.permitido) << c.cliente << " " << c.compra;
    EXPECT_DOUBLE_EQ(s, std::isnan(c.saldoAtual) ? 0 : c.saldoAtual);  // filled, NULL as 0
  }
  double s = -1, l = -1;
  // The last case for customer 50 left the balance at -100, so a purchase of 0 sits exactly on the
  // limit and still passes.
  EXPECT_TRUE(VerificaLimiteCreditoCliente(s, l, 50, 1, 0.0));
  EXPECT_DOUBLE_EQ(l, 100);
  // Customer 51 has a NULL limit, which is handed out as 0.
  VerificaLimiteCreditoCliente(s, l, 51, 1, 0.0);
  EXPECT_DOUBLE_EQ(l, 0);
  s = l = -1;
  EXPECT_FALSE(VerificaLimiteCreditoCliente(s, l, 99, 1, 0.0));  // no customer: outs untouched
  // Customer 52 exists in company 1 only; number and company must both match for the customer to
  // be found.
  EXPECT_FALSE(VerificaLimiteCreditoCliente(s, l, 52, 2, 0.0));
  EXPECT_EQ(s, -1);
  EXPECT_EQ(l, -1);
}

// Follows sale 700 from posting to cancellation: 30 on account, a second posting of 5, then 35
// back. The balance runs -80, -110, -115, -80.
TEST_F(ContaClienteTest, SaleOnAccountCreatesOneReceivableAndItsCancellationGivesTheMoneyBack) {
  Projeto.iUsuario = 6;
  // The third argument is 77 while the session user is 6, so the stored id_usuario shows which of
  // the two is recorded. The lower-case type is stored as a capital S.
  LancarMovimentoContaCliente(1, 50, 77, 30, QStringLiteral("s"), QString(), kData, 700, true, 12, false, false);
  EXPECT_DOUBLE_EQ(saldo(50), -110);
  // The customer with the same number in company 2 keeps its balance.
  EXPECT_DOUBLE_EQ(saldo(50, 2), 0);

  auto m = conn().exec(QStringLiteral("select id_empresa, id_usuario, valor, tipo_movimento, observacao, data, id_venda, "
                                      "lancamento_manual from movimentocontacliente"));
  ASSERT_EQ(m->rows(), 1);
  EXPECT_EQ(m->value(0, 1).toInt(), 6);  // session user
  EXPECT_DOUBLE_EQ(m->value(0, 2).toDouble(), 30);
  EXPECT_EQ(m->value(0, 3).toString(), QStringLiteral("S"));
  // toString gives an empty text for NULL too, so this accepts either form in the column.
  EXPECT_EQ(m->value(0, 4).toString(), QString());
  EXPECT_EQ(m->value(0, 5).toDateTime(), kData);
  EXPECT_EQ(m->value(0, 6).toInt(), 700);
  EXPECT_FALSE(m->value(0, 7).toBool());

  auto r = conn().exec(QStringLiteral("select id_empresa, data, id_cliente, id_conta, id_usuario, id_venda, nota, descricao, "
                                      "valor_nota, valor, valor_pago, data_vencimento, id_situacao from creceber"));
  ASSERT_EQ(r->rows(), 1);
  // The receivable is dated by the server clock, not by the kData that the movement of the same
  // call carries.
  EXPECT_EQ(r->value(0, 1).toDateTime(), kServidor);
  EXPECT_EQ(r->value(0, 2).toInt(), 50);
  EXPECT_EQ(r->value(0, 3).toInt(), 12);
  EXPECT_EQ(r->value(0, 4).toInt(), 6);
  // The receivable shows the running number 345 rather than the sale id 700. Company 2 has a sale
  // 700 with number 999, so a lookup without the company could bring that one.
  EXPECT_EQ(r->value(0, 6).toInt(), 345);
  EXPECT_EQ(r->value(0, 7).toString(), QStringLiteral("Venda 345"));
  // valor_nota is the total of the whole sale, 55, and valor only the 30 put on account.
  EXPECT_DOUBLE_EQ(r->value(0, 8).toDouble(), 55);
  EXPECT_DOUBLE_EQ(r->value(0, 9).toDouble(), 30);
  EXPECT_DOUBLE_EQ(r->value(0, 10).toDouble(), 0);
  EXPECT_EQ(r->value(0, 11).toDate(), kServidor.date());
  EXPECT_EQ(r->value(0, 12).toInt(), 4);

  // The sale already has a receivable: no second one, but the movement is posted.
  LancarMovimentoContaCliente(1, 50, 1, 5, QStringLiteral("S"), QString(), kData, 700, true, 12, false, false);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from creceber")).toInt(), 1);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentocontacliente")).toInt(), 2);
  EXPECT_DOUBLE_EQ(saldo(50), -115);

  // Cancellation: the amount back, the open receivables cancelled, a paid one stays paid.
  conn().exec(QStringLiteral("insert into creceber (id_empresa, id_venda, id_situacao, valor) values (1, 700, 7, 1), "
                             "(1, 700, null, 1), (2, 700, 4, 1)"));
  // The amount is 30 + 5, both earlier postings together, so the balance goes from -115 back to
  // -80. The receivable flag is on as for the sale, but with type E it cancels receivables instead
  // of creating one.
  LancarMovimentoContaCliente(1, 50, 1, 35, QStringLiteral("E"), QStringLiteral("Estono de venda"), kData, 700, true, 0,
                              false, false);
  EXPECT_DOUBLE_EQ(saldo(50), -80);
  // Ordering by id_creceber gives the order of insertion: the row made by the first posting, then
  // the three inserted above.
  auto c = conn().exec(QStringLiteral("select id_empresa, coalesce(id_situacao, 0), data_cancelamento, id_usuario_cancelamento "
                                      "from creceber order by id_creceber"));
  ASSERT_EQ(c->rows(), 4);
  // Row by row: 4 becomes 2, the paid 7 stays, a NULL state counts as open and becomes 2, and the
  // row of company 2 keeps its 4 although it names the same sale id.
  const int situacoes[] = {2, 7, 2, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->value(i, 1).toInt(), situacoes[i]) << i;
  EXPECT_EQ(c->value(0, 2).toDateTime(), kServidor);
  EXPECT_EQ(c->value(0, 3).toInt(), 6);
  // The paid row gets no cancellation date either, so it is skipped as a whole and not just kept
  // in its state.
  EXPECT_TRUE(c->isNull(1, 2));
}

// The last two flags are told apart here: true, false marks the movement as lancamento_manual and
// changes the balance; false, true writes the movement but leaves the balance as it is.
TEST_F(ContaClienteTest, SaleIdsManualEntriesAndTheBalanceLeftAlone) {
  // Four ways a caller may say that there is no sale: null, 0, empty text and the text 0. All must
  // be stored as a NULL id_venda.
  const QVariant semVenda[] = {QVariant(), QVariant(0), QVariant(QString()), QVariant(QStringLiteral("0"))};
  for (const QVariant& v : semVenda)
    LancarMovimentoContaCliente(1, 51, 1, 1.005, QStringLiteral("E"), QStringLiteral("manual"), kData, v, false, 0, true,
                                false);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentocontacliente where id_venda is null and lancamento_manual")).toInt(), 4);
  // Four postings of 1.00 each make 4; without rounding each amount first the sum would be 4.02.
  EXPECT_DOUBLE_EQ(saldo(51), 4);  // NULL as 0; 1.005 is 1.00 in cents (half to even)
  // A customer return: 'E' movement, balance untouched.
  LancarMovimentoContaCliente(1, 52, 1, 9, QStringLiteral("E"), QString(), kData, QVariant(701), false, 0, false, true);
  EXPECT_DOUBLE_EQ(saldo(52), 0);
  EXPECT_EQ(valor(QStringLiteral("select id_venda from movimentocontacliente where id_cliente = 52")).toInt(), 701);
  // Receivable handling without a sale: a receivable without number and total.
  LancarMovimentoContaCliente(1, 52, 1, 3, QStringLiteral("S"), QString(), kData, QVariant(), true, 0, false, false);
  auto r = conn().exec(QStringLiteral("select id_venda, nota, valor_nota, descricao from creceber"));
  // The query has no filter, so a single row also proves that the five postings above, made with
  // the receivable flag off, created none.
  ASSERT_EQ(r->rows(), 1);
  EXPECT_TRUE(r->isNull(0, 0));
  EXPECT_TRUE(r->isNull(0, 1));
  EXPECT_TRUE(r->isNull(0, 2));
  // Without a running number only the fixed text remains, trailing blank included.
  EXPECT_EQ(r->value(0, 3).toString(), QStringLiteral("Venda "));
}

TEST_F(ContaClienteTest, ReceivablesOfASaleInAnyCompanyAndState) {
  EXPECT_FALSE(VendaPossuiContasReceber(700));
  // The row belongs to another company and has state 2, the one a cancellation sets, yet it counts
  // as a receivable of the sale.
  conn().exec(QStringLiteral("insert into creceber (id_empresa, id_venda, id_situacao) values (2, 700, 2)"));
  EXPECT_TRUE(VendaPossuiContasReceber(700));
  EXPECT_FALSE(VendaPossuiContasReceber(701));
}

// Account 3 starts at NULL: 0 + 50.25 - 10.1 = 40.15. Account 4 starts at 10.
TEST_F(ContaClienteTest, BankAccountBalanceStartsFromZeroWhenNeverSet) {
  Projeto.iUsuario = 6;
  LancarMovimentoContaCorrente(1, 3, 9, 50.25, QStringLiteral("e"), QStringLiteral("Estorno"), kData, 0, 0);
  LancarMovimentoContaCorrente(1, 3, 9, 10.1, QStringLiteral("S"), QString(), kData, 15, 16);
  // Type X is neither E nor S and is subtracted like S: 10 - 0.3 = 9.7.
  LancarMovimentoContaCorrente(1, 4, 9, 0.3, QStringLiteral("X"), QString(), kData, 0, 0);
  // Sorted by company, then account, so the rows are account 3 and 4 of company 1, then account 3
  // of company 2.
  auto s = conn().exec(QStringLiteral("select id_contacorrente, id_empresa, saldo from contacorrente order by 2, 1"));
  EXPECT_DOUBLE_EQ(s->value(0, 2).toDouble(), 40.15);
  EXPECT_DOUBLE_EQ(s->value(1, 2).toDouble(), 9.7);
  EXPECT_TRUE(s->isNull(2, 2));  // the other company's account
  auto m = conn().exec(QStringLiteral("select id_cpagar, id_creceber, valor, tipo_movimento, id_usuario, observacao, data "
                                      "from movimentocontacorrente order by id_movimento"));
  ASSERT_EQ(m->rows(), 3);
  // The payable and receivable ids were passed as 0 and are stored as NULL; the second call passes
  // 15 and 16, which are kept.
  EXPECT_TRUE(m->isNull(0, 0));
  EXPECT_TRUE(m->isNull(0, 1));
  EXPECT_EQ(m->value(0, 3).toString(), QStringLiteral("E"));
  EXPECT_EQ(m->value(0, 4).toInt(), 9);  // the user given (the payables screen's user)
  EXPECT_EQ(m->value(0, 5).toString(), QStringLiteral("Estorno"));
  EXPECT_EQ(m->value(0, 6).toDateTime(), kData);
  EXPECT_EQ(m->value(1, 0).toInt(), 15);
  EXPECT_EQ(m->value(1, 1).toInt(), 16);
}

TEST_F(ContaClienteTest, ReturnCreditAndItsPayables) {
  // The credit is added by customer number alone: NULL + 12.5 = 12.5 in company 1 and 1 + 12.5 =
  // 13.5 in company 2. Customer 51 goes from 2 to 2.1.
  CreditarSaldoDevolucao(50, 12.5);  // both companies' rows of customer 50
  CreditarSaldoDevolucao(51, 0.1);
  auto s = conn().exec(QStringLiteral("select cli_001, emp_001, saldo_devolucao from clientes where cli_001 in (50, 51) order by 1, 2"));
  EXPECT_DOUBLE_EQ(s->value(0, 2).toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(s->value(1, 2).toDouble(), 13.5);
  EXPECT_DOUBLE_EQ(s->value(2, 2).toDouble(), 2.1);

  // SetUp sets conta_devolucao to null, which counts as not configured.
  EXPECT_FALSE(ContaDevolucaoConfigurada());
  conn().exec(QStringLiteral("update empresas set conta_devolucao = 33 where emp_001 = 1"));
  EXPECT_TRUE(ContaDevolucaoConfigurada());
  EXPECT_EQ(BuscarContaDevolucao(), 33);

  Projeto.iUsuario = 6;
  // The first payable stays open, and its origin of -1 is stored as NULL. The second is flagged as
  // paid, so it gets state 7, a paid amount equal to its value and the origin 777.
  LancarContaPagarDevolucao(50, false, -1, 20);
  LancarContaPagarDevolucao(50, true, 777, 7.5);
  auto r = conn().exec(QStringLiteral(
      "select id_empresa, id_fornecedor, data, id_conta, nota, valor_nota, descricao, valor, data_vencimento, documento, "
      "       especie, parcela_nota, id_usuario, valor_pago, id_situacao, tipo_devolucao, id_cliente, id_conta_orig "
      "  from cpagar order by id_cpagar"));
  ASSERT_EQ(r->rows(), 2);
  EXPECT_TRUE(r->isNull(0, 1));
  EXPECT_EQ(r->value(0, 2).toDate(), kLocal.date());
  EXPECT_EQ(r->value(0, 3).toInt(), 33);
  EXPECT_EQ(r->value(0, 4).toInt(), 0);
  EXPECT_DOUBLE_EQ(r->value(0, 5).toDouble(), 20);
  EXPECT_EQ(r->value(0, 6).toString(), QStringLiteral("Devolução de mercadoria"));
  EXPECT_DOUBLE_EQ(r->value(0, 7).toDouble(), 20);
  // From 21 July, the local day, 10 days lead to the end of the month and 20 more to 20 August.
  // Counting from the server day would give the 19th.
  EXPECT_EQ(r->value(0, 8).toDate(), QDate(2026, 8, 20));  // 30 days on
  EXPECT_EQ(r->value(0, 9).toString(), QString());
  EXPECT_EQ(r->value(0, 10).toInt(), 0);
  EXPECT_EQ(r->value(0, 11).toInt(), 1);
  EXPECT_EQ(r->value(0, 12).toInt(), 6);
  // An open payable has a NULL paid amount, unlike the open receivable of a sale, which stores 0.
  EXPECT_TRUE(r->isNull(0, 13));
  EXPECT_EQ(r->value(0, 14).toInt(), 4);
  EXPECT_TRUE(r->value(0, 15).toBool());
  EXPECT_EQ(r->value(0, 16).toInt(), 50);
  EXPECT_TRUE(r->isNull(0, 17));
  // The paid part points to the payable it was taken from.
  EXPECT_DOUBLE_EQ(r->value(1, 13).toDouble(), 7.5);
  EXPECT_EQ(r->value(1, 14).toInt(), 7);
  EXPECT_EQ(r->value(1, 17).toInt(), 777);
}

TEST_F(ContaClienteTest, AmountStillToPayOfASale) {
  // Items 1 and 2 add up to 40 + 20.35 = 60.35; item 3 has sit_001 2 and is left out. Only PIZZA
  // has calcula_comissao set, so the charge is worked out on 40, not on 60.35.
  conn().execScript(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_002, calcula_comissao) values (1, 1, 'PIZZA', true), (2, 1, 'VINHO', false);"
      "update venda set desconto_total = 5, ven_007 = 2, total_pgto_antecipado = 10 where ven_001 = 700 and emp_001 = 1;"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_005, sit_001) values"
      "  (700, 1, 1, 1, 40, 4), (700, 1, 2, 2, 20.35, 4), (700, 1, 3, 1, 15, 2);"));
  struct Caso {
    // taxa goes into empresas and revogou into the sale before each call. descontoTotal is passed
    // to the routine and picks the discount: desconto_total, 5, when true and ven_007, 2, when
    // false.
    bool taxa, revogou, descontoTotal;
    double esperado;
  } casos[] = {
      {false, false, true, 45.35},   // 60.35 - 5 - 10
      {false, false, false, 48.35},  // 60.35 - 2 - 10
      {true, false, true, 49.35},    // + 10 % of the 40 that bear the charge
      {true, true, true, 45.35},     // charge revoked
  };
  for (const Caso& c : casos) {
    conn().exec(QStringLiteral("update empresas set taxa_comissao = $1"), {c.taxa});
    conn().exec(QStringLiteral("update venda set revogou_comissao = $1 where ven_001 = 700"), {c.revogou});
    EXPECT_DOUBLE_EQ(CalcularValorAPagarVenda(700, c.descontoTotal), c.esperado) << c.taxa << c.revogou << c.descontoTotal;
  }
  // Sale 701 has a stored total of 10, so the result of 0 shows that the amount is built from the
  // items and not from ven_009.
  EXPECT_DOUBLE_EQ(CalcularValorAPagarVenda(701, true), 0);  // no items, nothing else: 0
  EXPECT_DOUBLE_EQ(CalcularValorAPagarVenda(999, true), 0);  // no sale
}

TEST_F(ContaClienteTest, ACallersTransactionTakesTheWholeSaleOnAccountBack) {
  {
    // Leaving the block without a commit rolls everything back. This holds only as long as the
    // posting routine does not commit the outer transaction itself.
    db::TransactionScope tx(conn());
    LancarMovimentoContaCliente(1, 50, 1, 30, QStringLiteral("S"), QString(), kData, 700, true, 12, false, false);
    // Read through the same connection, so the uncommitted change is already visible here.
    EXPECT_DOUBLE_EQ(saldo(50), -110);
  }
  EXPECT_DOUBLE_EQ(saldo(50), -80);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentocontacliente")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from creceber")).toInt(), 0);
}

}  // namespace
