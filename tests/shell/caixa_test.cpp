#include "platform/text/Format.h"
#include "shell/Caixa.h"
#include "shell/SqlHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QSet>
#include <atomic>
#include <thread>

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"

namespace {

const QDateTime kServidor(QDate(2026, 5, 8), QTime(21, 10, 30));

// Cash sessions 10 and 11 are open (opening amounts 100 and 50). Sale 700 has a
// valid closing (1) with payment rows 1 and 2; sale 701's closing (2) is
// cancelled.
class CaixaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setRelogioServidor([](db::Connection&) { return kServidor; });
    conn().execScript(QStringLiteral(
        "delete from caixaitem; delete from caixa; delete from encerravendaitem; delete from encerravenda;"
        "delete from vendaitem; delete from venda; delete from usuarios where usu_001 > 1;"
        "delete from formapgto where for_001 > 6;"
        "insert into caixa (id_caixa, id_empresa, id_situacao, valor_inicial, total_sangrias, total_suprimentos,"
        "                   qtde_recebimento_fiado, total_recebimento_fiado) values"
        "  (10, 1, 4, 100, null, 5, null, null), (11, 1, 4, 50, 0, 0, 0, 0), (10, 2, 4, 0, 0, 0, 0, 0);"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura) values"
        "  (700, 1, 'M', 1, 3), (701, 1, 'B', 1, 3), (700, 2, 'M', 1, 3);"
        "insert into encerravenda (enc_001, emp_001, ven_001, sit_001) values (1, 1, 700, 1), (2, 1, 701, 2);"
        "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003) values (1, 1, 1, 35.9), (1, 1, 2, 10), (1, 2, 1, 8);"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values"
        "  (7, 1, 'TRANSFERENCIA', 11, 4), (8, 1, 'CASHBACK', 19, 4), (9, 1, 'ONLINE', 12, 4), (10, 1, 'CHEQUE', 2, 4);"));
    Projeto.iIDCaixa = 10;
  }
  void TearDown() override {
    setRelogioServidor({});
    DbTest::TearDown();
  }

  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  int contar(const QString& condicao = QStringLiteral("true")) {
    return valor(QStringLiteral("select count(*) from caixaitem where ") + condicao).toInt();
  }
  // A movement of cash session 10 with only the fields that matter here.
  void lancar(const char* tipo, const char* classe, double v, int venda = 0, int enc = 0, int itemEnc = 0,
              int forma = 1, int creceber = 0, int caixa = 10) {
    LancarItemCaixa(caixa, forma, QString::fromLatin1(tipo), v, QString(), venda, enc, itemEnc, false,
                    QString::fromLatin1(classe), 0, creceber, false);
  }
};

TEST_F(CaixaTest, AMovementIsNumberedInItsSessionWithTheServerClock) {
  LancarItemCaixa(10, 0, QStringLiteral("e"), 12.345, QStringLiteral("primeiro"), 0, 0, 0, true, QStringLiteral("S"), 0,
                  0, true);
  LancarItemCaixa(11, 2, QStringLiteral("E"), 1, QString(), 700, 1, 2, false, QStringLiteral("V"), 4, 6, false);
  LancarItemCaixa(10, 2, QStringLiteral("S"), 3, QString(), 0, 0, 0, false, QStringLiteral("R"), 0, 0, false);

  auto r = conn().exec(QStringLiteral(
      "select id_caixa, item, tipo_movimento, valor, data, hora, observacao, id_formapgto, id_venda, id_encerravenda, "
      "       item_encerravenda, classificacao, antecipado, id_cpagar, id_creceber, via_encomenda, id_empresa "
      "  from caixaitem order by id_caixa, item"));
  ASSERT_EQ(r->rows(), 3);
  // Session 10: numbers 1 and 2; session 11 starts at 1 on its own.
  EXPECT_EQ(r->value(0, 1).toInt(), 1);
  EXPECT_EQ(r->value(1, 1).toInt(), 2);
  EXPECT_EQ(r->value(2, 0).toInt(), 11);
  EXPECT_EQ(r->value(2, 1).toInt(), 1);
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("E"));
  EXPECT_DOUBLE_EQ(r->value(0, 3).toDouble(), 12.34);  // cents, half to even
  EXPECT_EQ(r->value(0, 4).toDateTime(), kServidor);
  EXPECT_EQ(r->value(0, 5).toTime(), kServidor.time());
  EXPECT_EQ(r->value(0, 6).toString(), QStringLiteral("primeiro"));
  EXPECT_EQ(r->value(0, 7).toInt(), 0);  // payment method 0 stays 0
  EXPECT_FALSE(r->isNull(0, 7));
  for (int c : {8, 9, 10, 13, 14}) EXPECT_TRUE(r->isNull(0, c)) << c;  // ids of 0 are NULL
  EXPECT_TRUE(r->value(0, 12).toBool());
  EXPECT_TRUE(r->value(0, 15).toBool());
  EXPECT_EQ(r->value(0, 16).toInt(), 1);
  // The linked movement keeps its links.
  EXPECT_EQ(r->value(2, 8).toInt(), 700);
  EXPECT_EQ(r->value(2, 9).toInt(), 1);
  EXPECT_EQ(r->value(2, 10).toInt(), 2);
  EXPECT_EQ(r->value(2, 13).toInt(), 4);
  EXPECT_EQ(r->value(2, 14).toInt(), 6);

  // The sale moved into session 11, only in the session company.
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 1")).toInt(), 11);
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 2")).toInt(), 3);
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 701")).toInt(), 3);
}

TEST_F(CaixaTest, BalanceAfterSaleSupplyWithdrawalAndReversalsIsExact) {
  EXPECT_DOUBLE_EQ(SaldoCaixaAtual(), 100);
  lancar("E", "V", 35.9, 700, 1, 1);  // 1: sale receipt of a valid closing
  lancar("E", "S", 20.1);             // 2: supply
  lancar("S", "R", 15.7);             // 3: withdrawal
  lancar("E", "C", 0.3);              // 4: other credit
  lancar("S", "D", 0.2);              // 5: other debit
  lancar("E", "V", 8, 701, 2, 1);     // 6: receipt of a cancelled closing: outside
  lancar("E", "V", 9, 700, 1, 9);     // 7: no such payment row: outside
  lancar("E", "S", 999, 0, 0, 0, 1, 0, 11);  // another session
  // 100 + 35.90 + 20.10 - 15.70 + 0.30 - 0.20
  EXPECT_DOUBLE_EQ(SaldoCaixaAtual(), 140.4);

  ASSERT_TRUE(EstornarMovimentoCaixa(10, 1, 1));  // sale receipt: 'S'/'E', balance unchanged
  EXPECT_DOUBLE_EQ(SaldoCaixaAtual(), 140.4);
  ASSERT_TRUE(EstornarMovimentoCaixa(10, 2, 1));  // supply: 'S'/'D', lowers
  EXPECT_DOUBLE_EQ(SaldoCaixaAtual(), 120.3);
  ASSERT_TRUE(EstornarMovimentoCaixa(10, 3, 1));  // withdrawal: 'E'/'C', raises
  EXPECT_DOUBLE_EQ(SaldoCaixaAtual(), 136);

  auto r = conn().exec(QStringLiteral("select item, tipo_movimento, classificacao, valor, observacao from caixaitem "
                                      "where id_caixa = 10 and item > 7 order by item"));
  ASSERT_EQ(r->rows(), 3);
  const char* esperado[][3] = {{"S", "E", "Estorno do movimento 1"},
                               {"S", "D", "Estorno do movimento 2"},
                               {"E", "C", "Estorno do movimento 3"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r->value(i, 1).toString(), QString::fromLatin1(esperado[i][0])) << i;
    EXPECT_EQ(r->value(i, 2).toString(), QString::fromLatin1(esperado[i][1])) << i;
    EXPECT_EQ(r->value(i, 4).toString(), QString::fromLatin1(esperado[i][2])) << i;
  }
  EXPECT_DOUBLE_EQ(r->value(0, 3).toDouble(), 35.9);
}

TEST_F(CaixaTest, ReversalCopiesTheLinksAndWritesNothingWhenItCannot) {
  for (int i = 0; i < 6; ++i) lancar("E", "S", 1);
  LancarItemCaixa(10, 3, QStringLiteral("E"), 42.5, QString(), 700, 1, 2, true, QStringLiteral("V"), 8, 9, true);
  ASSERT_TRUE(EstornarMovimentoCaixa(10, 7, 1));
  auto r = conn().exec(QStringLiteral(
      "select item, id_formapgto, valor, id_venda, id_encerravenda, item_encerravenda, antecipado, id_cpagar, "
      "       id_creceber, via_encomenda, observacao from caixaitem where id_caixa = 10 and item = 8"));
  ASSERT_EQ(r->rows(), 1);
  EXPECT_EQ(r->value(0, 1).toInt(), 3);
  EXPECT_DOUBLE_EQ(r->value(0, 2).toDouble(), 42.5);
  EXPECT_EQ(r->value(0, 3).toInt(), 700);
  EXPECT_EQ(r->value(0, 4).toInt(), 1);
  EXPECT_EQ(r->value(0, 5).toInt(), 2);
  EXPECT_TRUE(r->value(0, 6).toBool());
  EXPECT_EQ(r->value(0, 7).toInt(), 8);
  EXPECT_EQ(r->value(0, 8).toInt(), 9);
  EXPECT_FALSE(r->value(0, 9).toBool());  // not an order for later delivery
  EXPECT_EQ(r->value(0, 10).toString(), QStringLiteral("Estorno do movimento 7"));

  // Closed session, missing movement, other company: false and nothing written.
  lancar("E", "S", 5, 0, 0, 0, 1, 0, 11);
  conn().execScript(QStringLiteral("update caixa set id_situacao = 1 where id_caixa = 11 and id_empresa = 1"));
  const int antes = contar();
  EXPECT_FALSE(EstornarMovimentoCaixa(11, 1, 1));
  EXPECT_FALSE(EstornarMovimentoCaixa(10, 99, 1));
  EXPECT_FALSE(EstornarMovimentoCaixa(10, 1, 2));
  EXPECT_EQ(contar(), antes);
}

// Two terminals post into one cash session at the same moment. The main
// thread posts through LancarItemCaixa on the main connection, some posts
// inside a transaction of its own (the lock then lasts until its commit); the
// second thread runs the same numbering core, InserirItemCaixa, on a
// connection of its own for the company given (a connection belongs to one
// thread). Without the lock both take the same maximum and the insert hits the
// key of CAIXAITEM.
TEST_F(CaixaTest, NumberingStaysUniqueWithTwoConnectionsPostingAtOnce) {
  setRelogioServidor({});  // the server clock of each connection
  constexpr int kPorTerminal = 40;
  const auto settings = database().settings();
  std::atomic<bool> falhou{false};
  std::thread outro([&] {
    try {
      auto c = db::makeConnection(settings);
      for (int i = 0; i < kPorTerminal; ++i)
        InserirItemCaixa(*c, 1,
                         {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 1,
                          .sObservacao = QStringLiteral("outro"), .sClassificacao = QStringLiteral("S")});
    } catch (...) {
      falhou = true;
    }
  });
  for (int i = 0; i < kPorTerminal; i += 2) {
    if (i % 4 == 0) {
      db::TransactionScope tx(conn());
      lancar("E", "S", 1);
      lancar("E", "S", 1);
      tx.commit();
    } else {
      lancar("E", "S", 1);
      lancar("E", "S", 1);
    }
  }
  outro.join();
  EXPECT_FALSE(falhou.load());
  auto r = conn().exec(QStringLiteral("select item from caixaitem where id_caixa = 10 and id_empresa = 1 order by item"));
  ASSERT_EQ(r->rows(), 2 * kPorTerminal);
  for (int i = 0; i < r->rows(); ++i) EXPECT_EQ(r->value(i, 0).toInt(), i + 1);
  EXPECT_EQ(contar(QStringLiteral("observacao = 'outro'")), kPorTerminal);
  EXPECT_FALSE(valor(QStringLiteral("select data from caixaitem limit 1")).isNull());
}

TEST_F(CaixaTest, PostingJoinsTheCallersTransactionAndHoldsTheSessionLockUntilItEnds) {
  auto outra = database().connect();
  {
    db::TransactionScope tx(conn());
    lancar("E", "S", 10, 700);
    EXPECT_TRUE(conn().InTransaction());
    // Another terminal cannot number in session 10 now ...
    outra->StartTransaction();
    EXPECT_FALSE(outra->exec(QStringLiteral("select pg_try_advisory_xact_lock(hashtext('caixaitem'), 10)"))->value(0, 0).toBool());
    // ... but can in another session.
    EXPECT_TRUE(outra->exec(QStringLiteral("select pg_try_advisory_xact_lock(hashtext('caixaitem'), 11)"))->value(0, 0).toBool());
    outra->Rollback();
  }  // rolled back
  EXPECT_EQ(contar(), 0);
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 1")).toInt(), 3);
  outra->StartTransaction();
  EXPECT_TRUE(outra->exec(QStringLiteral("select pg_try_advisory_xact_lock(hashtext('caixaitem'), 10)"))->value(0, 0).toBool());
  outra->Rollback();
}

TEST_F(CaixaTest, TotalsOfTheSession) {
  lancar("E", "C", 10, 0, 0, 0, 1, 5);     // kind 1, with a receivable
  lancar("E", "C", 2.5, 0, 0, 0, 1, 6);    // kind 1
  lancar("E", "C", 7, 0, 0, 0, 1, 0);      // no receivable: not counted
  lancar("S", "D", 4, 0, 0, 0, 1, 5);      // an exit: not counted
  lancar("E", "C", 3, 0, 0, 0, 4, 5);      // kind 17 (PIX) ...
  lancar("E", "C", 1.1, 0, 0, 0, 7, 5);    // ... and 11 together
  lancar("E", "C", 6, 0, 0, 0, 2, 5);      // kind 3
  lancar("E", "C", 5, 0, 0, 0, 3, 5);      // kind 4
  lancar("E", "C", 8, 0, 0, 0, 10, 5);     // kind 2
  lancar("E", "C", 9, 0, 0, 0, 6, 5);      // kind 10
  lancar("E", "C", 11, 0, 0, 0, 9, 5);     // kind 12
  lancar("E", "C", 13, 0, 0, 0, 55, 5);    // no such method: not reported
  lancar("E", "V", 4.4, 0, 0, 0, 8, 0);    // kind 19 sale receipt
  lancar("E", "V", 0.6, 0, 0, 0, 8, 0);
  lancar("E", "C", 50, 0, 0, 0, 8, 0);     // kind 19 but not a sale receipt
  lancar("E", "V", 1, 0, 0, 0, 8, 0, 11);  // kind 19 in another session

  double v[7] = {-1, -1, -1, -1, -1, -1, -1};
  TotaisCaixaPorForma(10, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  const double esperado[7] = {12.5, 8, 5, 6, 9, 4.1, 11};  // 1, 2, 4, 3, 10, 11+17, 12
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(v[i], esperado[i]) << i;
  TotaisCaixaPorForma(99, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  for (double x : v) EXPECT_EQ(x, 0);

  EXPECT_DOUBLE_EQ(TotalRecebidoCodigo19Caixa(10), 5);
  EXPECT_DOUBLE_EQ(TotalRecebidoCodigo19Caixa(99), 0);
  EXPECT_DOUBLE_EQ(TotalRecebidoPeriodo(kServidor, kServidor), 6);  // both sessions, bounds included
  EXPECT_DOUBLE_EQ(TotalRecebidoPeriodo(kServidor.addSecs(1), kServidor.addDays(1)), 0);

  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura, ven_009, desconto_total, ven_008,"
      "                   valor_couvert_f, valor_couvert_m) values"
      "  (801, 1, 'M', 1, 20, 100.1, 5, 12, 2, null),"
      "  (802, 1, 'B', 1, 20, 50.2, null, null, null, 1),"
      "  (803, 1, 'M', 2, 20, 70, 9, 9, 0, 0),"    // cancelled
      "  (804, 1, 'M', 8, 20, 30, 1.5, 3, 0, 0);"  // still open: no sale total, but discount and addition
      "insert into usuarios (usu_001, usu_002, perc_comissao_vendedor) values (21, 'ANA', 50), (22, 'BETO', 0), (23, 'CAIO', null);"
      "insert into vendaitem (ven_001, emp_001, ite_001, gar_001, ite_005, sit_001, valor_comissao) values"
      "  (801, 1, 1, 22, 30, 4, 3), (801, 1, 2, 23, 30, 4, 3),"  // two waiters, equal amounts
      "  (801, 1, 3, 21, 40, 4, 4), (804, 1, 1, 21, 20, 4, 2),"  // 50 % of 6
      "  (801, 1, 4, 22, 10, 2, 1),"                             // cancelled item
      "  (801, 1, 5, null, 10, 4, 1),"                           // no waiter
      "  (801, 1, 6, 23, 0, 4, 1),"                              // no total
      "  (803, 1, 1, 22, 10, 4, 1);"));                          // cancelled sale
  EXPECT_DOUBLE_EQ(TotalVendasCaixa(20), 150.3);
  EXPECT_DOUBLE_EQ(TotalDescontoCaixa(20), 6.5);
  EXPECT_DOUBLE_EQ(TotalAcrescimoCaixa(20), 12 - 2 - 1 + 3);
  EXPECT_DOUBLE_EQ(TotalComissaoCaixa(20), 3 + 3 + 3);
  EXPECT_DOUBLE_EQ(TotalVendasCaixa(21), 0);
  EXPECT_DOUBLE_EQ(TotalComissaoCaixa(21), 0);
}

TEST_F(CaixaTest, RunningCountersAddUpFromNull) {
  SomarRecebimentoFiadoCaixa(10, 1, 12.3);
  SomarRecebimentoFiadoCaixa(10, 1, 0.1);
  SomarSangriaSuprimentoCaixa(10, 1, true, 7.7);
  SomarSangriaSuprimentoCaixa(10, 1, false, 0.2);
  SomarSangriaSuprimentoCaixa(10, 2, true, 1000);  // the other company's session
  RotinaVaziaCaixa(1, 10, 1, 99);
  auto r = conn().exec(QStringLiteral("select qtde_recebimento_fiado, total_recebimento_fiado, total_sangrias, "
                                      "total_suprimentos from caixa where id_caixa = 10 and id_empresa = 1"));
  EXPECT_EQ(r->value(0, 0).toInt(), 2);
  EXPECT_DOUBLE_EQ(r->value(0, 1).toDouble(), 12.4);
  EXPECT_DOUBLE_EQ(r->value(0, 2).toDouble(), 7.7);
  EXPECT_DOUBLE_EQ(r->value(0, 3).toDouble(), 5.2);
  EXPECT_EQ(contar(), 0);
}

// ----------------------------------------------------------------- postings and the session closing

TEST_F(CaixaTest, NothingIsPostedIntoASessionThatIsNotOpen) {
  conn().execScript(QStringLiteral("update caixa set id_situacao = 1 where id_caixa = 11 and id_empresa = 1"));
  const QString antes = valor(QStringLiteral("select concat_ws(':', total_sangrias, total_suprimentos,"
                                             " qtde_recebimento_fiado) from caixa where id_caixa = 11"))
                            .toString();
  // A terminal that still holds the closed session's id, and a session that does not exist.
  for (int caixa : {11, 99}) {
    SCOPED_TRACE(caixa);
    try {
      lancar("E", "V", 10, 700, 1, 1, 1, 0, caixa);
      FAIL() << "posted into a session that is not open";
    } catch (const CaixaFechadoErro& e) {
      EXPECT_EQ(e.idCaixa(), caixa);
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("abra ou selecione um caixa aberto")));
    }
    EXPECT_THROW(SomarSangriaSuprimentoCaixa(caixa, 1, true, 5), CaixaFechadoErro);
    EXPECT_THROW(SomarRecebimentoFiadoCaixa(caixa, 1, 5), CaixaFechadoErro);
  }
  EXPECT_EQ(contar(), 0);
  EXPECT_EQ(valor(QStringLiteral("select concat_ws(':', total_sangrias, total_suprimentos, qtde_recebimento_fiado)"
                                 " from caixa where id_caixa = 11"))
                .toString(),
            antes);
  // The sale stays in the session it was in.
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 1")).toInt(), 3);
}

// NaN, infinities and amounts past what the system takes are refused before
// anything is written, also in a list of movements (none of them is posted).
TEST_F(CaixaTest, AnAmountPastTheRangeIsRefusedAndNothingIsPosted) {
  for (const double v : {1e20, -1e20, 1e14, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(v);
    EXPECT_THROW(lancar("E", "V", v, 700, 1, 1), txt::ValorForaDaFaixaErro);
    EXPECT_THROW(LancarItensCaixa(conn(), {ItemCaixa{.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"),
                                                     .dValor = 10, .sClassificacao = QStringLiteral("S")},
                                           ItemCaixa{.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"),
                                                     .dValor = v, .sClassificacao = QStringLiteral("S")}}),
                 txt::ValorForaDaFaixaErro);
  }
  EXPECT_EQ(contar(), 0);
  try {
    lancar("E", "V", 1e20);
  } catch (const txt::ValorForaDaFaixaErro& e) {
    EXPECT_STREQ(e.what(), "O valor 1e+20 está fora da faixa aceita (até 9.999.999.999.999,99).");
  }
  lancar("E", "V", 9999999999999.99);
  EXPECT_EQ(contar(), 1);
}

TEST_F(CaixaTest, APostingWaitsForAClosingInFlightAndIsThenRefused) {
  auto fechamento = database().connect();
  auto observador = database().connect();
  // Another terminal's closing holds the session's row and has marked it closed.
  fechamento->StartTransaction();
  fechamento->execScript(QStringLiteral("select 1 from caixa where id_caixa = 10 and id_empresa = 1 for update;"
                                        " update caixa set id_situacao = 1 where id_caixa = 10 and id_empresa = 1;"));
  auto posto = database().connect();
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, *posto,
      [&] {
        LancarItemCaixa(*posto, {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 10,
                                 .sClassificacao = QStringLiteral("S")});
      },
      [&] { fechamento->Commit(); });
  EXPECT_TRUE(erro.contains(QStringLiteral("O caixa 10 foi fechado"))) << erro.toStdString();
  EXPECT_EQ(contar(), 0);
}

TEST_F(CaixaTest, AClosingWaitsForThePostingsInFlightAndCountsThem) {
  auto posto = database().connect();
  auto observador = database().connect();
  // A posting is in flight on another terminal; a second one joins it (they do not wait for each other's guard).
  posto->StartTransaction();
  InserirItemCaixa(*posto, 1, {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 10,
                               .sClassificacao = QStringLiteral("S")});
  SomarSangriaSuprimentoCaixa(*posto, 10, 1, false, 10);
  auto fechamento = database().connect();
  QString contado;
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, *fechamento,
      [&] {
        db::TransactionScope tx(*fechamento);
        fechamento->exec(QStringLiteral("select id_situacao from caixa where id_caixa = 10 and id_empresa = 1 for update"));
        contado = fechamento
                      ->exec(QStringLiteral("select count(*) || ':' || (select total_suprimentos from caixa"
                                            " where id_caixa = 10 and id_empresa = 1) from caixaitem"
                                            " where id_caixa = 10 and id_empresa = 1"))
                      ->value(0, 0)
                      .toString();
        fechamento->exec(QStringLiteral("update caixa set id_situacao = 1 where id_caixa = 10 and id_empresa = 1"));
        tx.commit();
      },
      [&] { posto->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(contado, QStringLiteral("1:15"));
}

}  // namespace

namespace {

// The shared movements run on the connection they are given, so a transaction
// of the caller on that connection (a worker thread's, another program's) holds
// all of them: rolled back, nothing of them stays; committed, everything does.
TEST_F(CaixaTest, ACallersTransactionOnAnotherConnectionHoldsTheMovements) {
  conn().execScript(QStringLiteral("delete from movimentoestoque; delete from setor_estoque_material; "
                                   "delete from materiais where mat_001 = 900; "
                                   "insert into materiais (mat_001, emp_001, mat_002, sit_001) values (900, 1, 'X', 4);"));
  auto outra = database().connect();
  auto contarEstoque = [&] { return valor(QStringLiteral("select count(*) from movimentoestoque")).toInt(); };
  {
    db::TransactionScope tx(*outra);
    LancarItemCaixa(*outra, {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 5,
                             .idVenda = 700, .sClassificacao = QStringLiteral("V")});
    LancarMovimentoEstoque(*outra, {.idMaterial = 900, .sTipoMovimento = QStringLiteral("S"), .dQuantidade = 2});
    EXPECT_EQ(contar(), 0);  // until the transaction ends the main connection sees none of it
  }  // rolled back
  EXPECT_EQ(contar(), 0);
  EXPECT_EQ(contarEstoque(), 0);
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 1")).toInt(), 3);
  {
    db::TransactionScope tx(*outra);
    LancarItemCaixa(*outra, {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 5,
                             .idVenda = 700, .sClassificacao = QStringLiteral("V")});
    LancarMovimentoEstoque(*outra, {.idMaterial = 900, .sTipoMovimento = QStringLiteral("S"), .dQuantidade = 2});
    tx.commit();
  }
  EXPECT_EQ(contar(), 1);
  EXPECT_EQ(contarEstoque(), 1);
  EXPECT_EQ(valor(QStringLiteral("select id_caixa_abertura from venda where ven_001 = 700 and emp_001 = 1")).toInt(), 10);
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select quantidade from setor_estoque_material where id_material = 900")).toDouble(),
                   -2);
}

}  // namespace
