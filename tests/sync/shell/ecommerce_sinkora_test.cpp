// Sinkora's web-store import against an HTTPS stand-in of the store (its test
// authority trusted through CA_BUNDLE) and the real server: which orders of a
// poll are written, what a sale holds, the complement modes, the payment
// codes, and that an order is one whole sale or nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "MorteNaInstrucao.h"
#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "ServidorTlsLocal.h"
#include "apoio_loja.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/IntegracaoEcommerceSinkora.h"

namespace {

// SetUp pins the application clock to this instant and TearDown hands it back with an empty
// function. The SQL now() used in the dispatch test comes from the database server and is not
// moved by it.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(18, 40, 0));
// Path prefix of the local store. It is appended to the configured URL, put before each scripted
// answer, and cut off again by chamadas(), so "/gerente1/_pedidosNovos.php?x" is compared as
// "_pedidosNovos.php?x".
const QByteArray kLoja = "/gerente1";

// One order of the poll: id, customer, payment code, amounts, pick-up.
QByteArray pedidoJson(long long id, int formaPagamento = 1, const char* total = "50.00", const char* desconto = "0",
                      const char* troco = "0", int tipoRetirada = 0, int integrado = 0) {
  // Amounts travel as JSON strings while ids and codes are numbers. Each single arg() fills the
  // lowest marker still open, so the calls must keep the order %1 to %4; the last call fills the
  // three amounts at once. Customer 7, address 3, channel 2 and the 6.00 fee are fixed, and the
  // tests expect them in the store calls and in the sale.
  return QStringLiteral(R"({"idPedido":%1,"canal":2,"formaPagamento":%2,"idCliente":7,"idEndereco":3,)"
                        R"("tipoRetirada":%3,"integrado":%4,"total":%5,"desconto":%6,"troco":%7,"frete":"6.00"})")
      .arg(id)
      .arg(formaPagamento)
      .arg(tipoRetirada)
      .arg(integrado)
      .arg(QLatin1String(total), QLatin1String(desconto), QLatin1String(troco))
      .toUtf8();
}

// The name is in mixed case on purpose of the checks: the sale's customer is expected as MARIA
// SOUZA. idCliente is the 7 that pedidoJson puts in each order.
const QByteArray kCliente = R"({"idCliente":7,"nome":"Maria Souza","telefone":"11999990000","endereco":"Rua A",
  "numero":"10","complemento":"ap 2","referencia":"praca","estado":"SP","nomeBairro":"Centro","cidade":"X"})";

// Two items and one complement, which become three vendaitem rows, hence the "itens:3" expected
// further down. The amounts fit the default order: 2 x 5.00 + 30.00 + 4.00 = 44.00, and with the
// 6.00 fee 50.00. The bare false at the head of the list and the false in fotoPrato must both be
// survived by the reader.
const QByteArray kItens = R"([false,{"nomePrato":"Refrigerante","codigoPDV":"REF1","qtde":2,"valor":5.0,
  "observacao":"gelado","complementos":[]},{"nomePrato":"Lanche","codigoPDV":"LAN1","qtde":1,"valor":30.0,
  "fotoPrato":false,"complementos":[{"nome":"Bacon","qtde":1,"valor":4.0,"codigoPDV":"BAC1"}]}])";

// Fixture with a fresh store, working folder and set of rows for each test. A test scripts the
// store's answers with listar() and responder(), runs passar(), then compares the database, the
// requests the store received and the lines logged.
class EcommerceSinkoraTest : public kvtest::DbTest {
 protected:
  // The order matters: the base comes first because conn() is used below, and the store has to be
  // running before its address can go into the URL setting.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    app::setWorkDir(trabalho_.path());
    loja_ = std::make_unique<kvtest::ServidorHttpsLocal>(kvtest::OpcoesHttps{});
    kvtest::ConfigurarLojaTeste(QStringLiteral("URL"), loja_->endereco() + QString::fromLatin1(kLoja));
    // Off as the starting point, since some tests turn it on; those that expect no print flag, no
    // confirmation and no preparation report depend on it.
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
    // The trigger is dropped first because a failing-payment test that stopped halfway would leave
    // it in place. Products are cleared by code as well as by id, so that the codes seeded here
    // name one product each. Payment settings 7 and 9 stay null to give the payment test two codes
    // without a method, and the e-mail has a '+' so that its encoding in the query is exercised.
    conn().execScript(QStringLiteral(
        "drop trigger if exists t_falha_pag on venda_pag_antecipado;"
        "delete from venda; delete from vendaitem; delete from venda_pag_antecipado;"
        "delete from materiais where mat_001 between 9901 and 9907 or id_integracao is not null"
        " or mat_004 in ('REF1','LAN1','BAC1','1231','1232','1233','SUC');"
        // Products the store's codes name.
        "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, sit_001) values"
        " (9901, 1, 'REFRIGERANTE', 'REF1', 5, 4), (9902, 1, 'LANCHE', 'LAN1', 30, 4), (9903, 1, 'BACON', 'BAC1', 4, 4),"
        " (9904, 1, 'SUCO 1', '1231', 3, 4), (9905, 1, 'SUCO 2', '1232', 3, 4), (9906, 1, 'SUCO 3', '1233', 3, 4),"
        " (9907, 1, 'SUCO C', 'SUC', 3, 4);"
        "update empresas set emp_014 = 'loja+1@exemplo.com.br', quantidadeNaDescricao = false,"
        " ecommerce_id1 = '1', ecommerce_id2 = '2', ecommerce_id3 = '3', ecommerce_id4 = '4', ecommerce_id5 = '5',"
        " ecommerce_id6 = '6', ecommerce_id7 = null, ecommerce_id8 = '8', ecommerce_id9 = null, ecommerce_id10 = '10'"
        " where emp_001 = 1"));
    // Default answers under which an order goes through whole. The poll itself has none here, so a
    // test that runs a pass calls listar() or scripts _pedidosNovos.php first.
    responder("_dadosCliente.php", kCliente);
    responder("_detalhesPedido.php", kItens);
    responder("_integracaoPedido.php", "1");
    responder("_clienteIntegrado.php", "ok");
    responder("_mudancaStatus.php", "2");
  }
  // The clock and the working folder are set through free functions and outlive the fixture, so
  // they are put back here before the base cleans up.
  void TearDown() override {
    app::setClock({});
    app::setWorkDir(QString());
    loja_.reset();
    DbTest::TearDown();
  }

  // The answer is bound to the path without its query, so all orders and customers of a pass get
  // the same one. Tests rely on a later call for the same script taking the place of the earlier
  // answer.
  void responder(const char* script, const QByteArray& corpo) {
    loja_->roteiro(kLoja + "/" + script, kvtest::RoteiroHttps{200, corpo, {}, {}, 0, false, {}});
  }
  void listar(const QList<QByteArray>& pedidos) {
    QByteArray lista = "[";
    // The text starts as "[" with size 1, so a comma goes in from the second order on. An empty
    // list gives "[]", a poll without orders.
    for (const QByteArray& p : pedidos) lista += (lista.size() > 1 ? "," : "") + p;
    responder("_pedidosNovos.php", lista + "]");
  }
  // One import pass, each order a job of the runner, which then runs them
  // (on the connection given, the suite's by default).
  QStringList passar(db::Connection* c = nullptr) {
    // Integrar() only queues the orders; Processar() runs them while cliente still exists. An
    // error inside a job reaches the handler and comes back in the result. An empty result means
    // that no job failed, not that an order was written: a skipped order leaves just its line in
    // log_.
    TFilaTrabalhos fila;
    QStringList erros;
    fila.setTratadorErro([&erros](const QString& m) { erros << m; });
    // A new client for each pass, so settings a test changes between two passes are taken up. The
    // death test hands in a connection that will be lost, while the checks go on through conn().
    TIntegracaoEcommerceSinkora cliente(c ? *c : conn(), &fila);
    cliente.Fmemo = [this](const QString& l) { log_ << l; };
    cliente.Integrar();
    fila.Processar();
    return erros;
  }
  // The store calls after the poll, as "script?query".
  QStringList chamadas(const char* script = nullptr) {
    // The list covers everything received since the store started in SetUp, the polls included,
    // not just the last pass. Tests that run several passes therefore take a count beforehand or
    // filter by order id.
    QStringList r;
    for (const kvtest::PedidoHttps& p : loja_->pedidos()) {
      const QString caminho = QString::fromUtf8(p.caminho);
      // The match is on any part of the path and query. The extra 1 in the cut removes the slash
      // after the prefix.
      if (!script || caminho.contains(QLatin1String(script))) r << caminho.mid(kLoja.size() + 1);
    }
    return r;
  }
  // Reads the first cell of the result as a number, so it serves for ids as well as for counts.
  long long contar(const QString& sql) { return conn().exec(sql)->value(0, 0).toLongLong(); }
  QVariant um(const QString& sql) { return conn().exec(sql)->value(0, 0); }

  QTemporaryDir trabalho_;
  std::unique_ptr<kvtest::ServidorHttpsLocal> loja_;
  // Lines from the client's Fmemo, added up over the passes of a test; clear it before a pass
  // whose lines are to be looked at alone.
  QStringList log_;
};

// The address as it must appear in a query: '+' becomes %2B, since a bare '+' is commonly read
// there as a space, and '@' stays as it is.
const QString kEmail = QStringLiteral("loja%2B1@exemplo.com.br");

// Order 501 is a delivery with discount and change, 502 a pick-up paid with code 3, so that one
// pass shows both kinds side by side. Rows are read by ven_001, which puts 501 at index 0.
TEST_F(EcommerceSinkoraTest, APassWritesTwoOrdersAsDeliverySalesAndReportsThemInOrder) {
  listar({pedidoJson(501, 1, "50.00", "5.00", "10.00", 0), pedidoJson(502, 3, "20.00", "0", "0", 1)});
  QStringList logs;
  // The sink holds a reference to the local list, so it must be taken out again before the list
  // goes out of scope.
  DefinirSinkLog([&logs](const QString& msg, const QString& area) { logs << area + QStringLiteral(": ") + msg; });
  EXPECT_TRUE(passar().isEmpty());
  DefinirSinkLog({});
  // Every call is logged in the web store's area, the token masked.
  const QString tokenLoja =
      TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("loja+1@exemplo.com.br"));
  // filter() with a string looks for plain text, so the backslash is a real character: the last
  // one of the area's name, followed by the ": " that the sink above puts in.
  EXPECT_FALSE(logs.filter(QStringLiteral("SITE\\: URL: ")).isEmpty());
  for (const QString& l : logs + log_) EXPECT_FALSE(l.contains(tokenLoja)) << l.toStdString();

  // Stops the test here on a wrong count, because the checks below read rows 0 and 1 by index.
  ASSERT_EQ(contar(QStringLiteral("select count(*) from venda")), 2);
  auto v = conn().exec(QStringLiteral(
      "select ven_024, sit_001, canal, pedido_ifood, chave_integracao, ven_009, desconto_total, ven_008, troco_novo,"
      " b_taxa_entrega, retirada_balcao, pedido_integracao_finalizou, usu_001_1, cli_001, coalesce(imprimir_automatico, false),"
      " coalesce(confirmou_ifood, false), ifood_status from venda order by ven_001"));
  ASSERT_EQ(v->rows(), 2);
  EXPECT_EQ(v->value(0, 0).toString(), QStringLiteral("D"));
  EXPECT_EQ(v->value(0, 1).toInt(), 8);
  EXPECT_EQ(v->value(0, 2).toInt(), 2);
  EXPECT_EQ(v->value(0, 3).toString(), QStringLiteral("501"));
  EXPECT_EQ(v->value(0, 4).toString(), QStringLiteral("ECOMMERCE:501"));
  // total 50.00, discount 5.00, change 10.00: the sale keeps the order's total.
  EXPECT_DOUBLE_EQ(v->value(0, 5).toDouble(), 50.0);
  // The discount is held twice, in desconto_total here and in ven_007 below, and ven_009 is not
  // lowered by it.
  EXPECT_DOUBLE_EQ(v->value(0, 6).toDouble(), 5.0);
  EXPECT_DOUBLE_EQ(v->value(0, 7).toDouble(), 6.0);  // the delivery fee
  EXPECT_DOUBLE_EQ(um(QStringLiteral("select ven_007 from venda where pedido_ifood = '501'")).toDouble(), 5.0);
  EXPECT_DOUBLE_EQ(v->value(0, 8).toDouble(), 10.0);
  EXPECT_TRUE(v->value(0, 9).toBool());
  EXPECT_FALSE(v->value(0, 10).toBool());
  EXPECT_TRUE(v->value(0, 11).toBool());
  EXPECT_EQ(v->value(0, 12).toInt(), 3);
  EXPECT_GT(v->value(0, 13).toLongLong(), 0);
  // Automatic acceptance is off in SetUp, so the sale is neither flagged for printing nor
  // confirmed.
  EXPECT_FALSE(v->value(0, 14).toBool());
  EXPECT_FALSE(v->value(0, 15).toBool());
  EXPECT_EQ(v->value(0, 16).toInt(), 0);
  // The pick-up order.
  EXPECT_FALSE(v->value(1, 9).toBool());
  EXPECT_TRUE(v->value(1, 10).toBool());

  // Customer as the store gave it.
  auto c = conn().exec(QStringLiteral("select c.cli_002, c.cli_012 from clientes c join venda v on v.cli_001 = c.cli_001"
                                      " where v.pedido_ifood = '501'"));
  ASSERT_EQ(c->rows(), 1);
  EXPECT_EQ(c->value(0, 0).toString(), QStringLiteral("MARIA SOUZA"));
  EXPECT_EQ(c->value(0, 1).toString(), QStringLiteral("11999990000"));

  // The payment row: total plus change.
  auto pg = conn().exec(QStringLiteral(
      "select p.id_formapgto, p.valor, p.id_situacao from venda_pag_antecipado p join venda v on v.ven_001 = p.id_venda"
      " order by v.ven_001"));
  ASSERT_EQ(pg->rows(), 2);
  EXPECT_EQ(pg->value(0, 0).toInt(), 1);
  // 50.00 of total plus 10.00 of change gives 60.00; the 5.00 discount is not taken off.
  EXPECT_DOUBLE_EQ(pg->value(0, 1).toDouble(), 60.0);
  EXPECT_EQ(pg->value(0, 2).toInt(), 4);
  EXPECT_EQ(pg->value(1, 0).toInt(), 3);

  // The store calls in order, the e-mail's '+' encoded.
  const QString id = QStringLiteral("email=") + kEmail + QStringLiteral("&token=") +
                     TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("loja+1@exemplo.com.br"));
  const QString serial = QStringLiteral("serialHD=A1B2C3D4&");
  // The order shows the two phases. During the poll the customer and the items of both orders are
  // fetched, the shared customer once per order. The reports follow when the jobs run, both
  // reports of 501 before those of 502. The reading calls carry serialHD, the reports do not.
  const QStringList esperadas = {
      QStringLiteral("_pedidosNovos.php?") + serial + id,
      QStringLiteral("_dadosCliente.php?") + serial + id + QStringLiteral("&idCliente=7&idEndereco=3"),
      QStringLiteral("_detalhesPedido.php?") + serial + id + QStringLiteral("&idPedido=501"),
      QStringLiteral("_dadosCliente.php?") + serial + id + QStringLiteral("&idCliente=7&idEndereco=3"),
      QStringLiteral("_detalhesPedido.php?") + serial + id + QStringLiteral("&idPedido=502"),
      QStringLiteral("_integracaoPedido.php?") + id + QStringLiteral("&idPedido=501&integrado=1"),
      QStringLiteral("_clienteIntegrado.php?") + id + QStringLiteral("&idPedido=501&canal=Site"),
      QStringLiteral("_integracaoPedido.php?") + id + QStringLiteral("&idPedido=502&integrado=1"),
      QStringLiteral("_clienteIntegrado.php?") + id + QStringLiteral("&idPedido=502&canal=Site"),
  };
  EXPECT_EQ(chamadas(), esperadas);
  const auto pedidos = loja_->pedidos();
  for (const kvtest::PedidoHttps& p : pedidos) {
    // This report goes out as a POST although its arguments stand in the query.
    if (p.caminho.contains("_integracaoPedido")) {
      EXPECT_EQ(p.metodo, QByteArray("POST"));
    }
  }

  // Lines: the bare false passed over, a false in place of a text read empty.
  auto l = conn().exec(QStringLiteral(
      "select vi.ite_002, vi.ite_003, vi.tipo_produto, m.mat_004 from vendaitem vi join materiais m on m.mat_001 = vi.mat_001"
      " join venda v on v.ven_001 = vi.ven_001 where v.pedido_ifood = '501' order by vi.ite_001"));
  // Three rows for two items: a complement is a row of its own, placed after its item and marked
  // by tipo_produto 1.
  ASSERT_EQ(l->rows(), 3);
  EXPECT_EQ(l->value(0, 3).toString(), QStringLiteral("REF1"));
  EXPECT_DOUBLE_EQ(l->value(0, 0).toDouble(), 2.0);
  EXPECT_EQ(l->value(2, 3).toString(), QStringLiteral("BAC1"));
  EXPECT_EQ(l->value(2, 2).toInt(), 1);
}

TEST_F(EcommerceSinkoraTest, PollAnswersDecideWhichOrdersAreWritten) {
  // Each case replaces the poll, the customer and the items, and lists the ids expected as sales.
  // In the case "lista", 602 has integrado 1 and is passed over while 601 is written. In the last
  // case the name holds "false," and a real false follows, so removing that text from the answer
  // blindly would damage the name.
  struct Caso {
    const char* nome;
    QByteArray pedidos;
    QByteArray cliente;  // for every order
    QByteArray itens;
    QStringList escritos;
  } casos[] = {
      {"sem pedidos novos", "sem pedidos novos", kCliente, kItens, {}},
      {"nao autorizado", "nao autorizado", kCliente, kItens, {}},
      {"texto quebrado", "[{\"idPedido\":601,", kCliente, kItens, {}},
      {"lista", "[" + pedidoJson(601) + "," + pedidoJson(602, 1, "9", "0", "0", 0, 1) + "]", kCliente, kItens,
       {QStringLiteral("601")}},
      {"cliente nao autorizado", "[" + pedidoJson(603) + "]", "nao autorizado", kItens, {}},
      {"cliente sem nome", "[" + pedidoJson(604) + "]", R"({"idCliente":7,"nome":""})", kItens, {}},
      {"itens nao autorizados", "[" + pedidoJson(605) + "]", kCliente, "nao autorizado", {}},
      {"itens vazios", "[" + pedidoJson(606) + "]", kCliente, "[]", {}},
      {"itens quebrados", "[" + pedidoJson(607) + "]", kCliente, "[{\"nomePrato\":", {}},
      {"texto com false, intacto", "[" + pedidoJson(608) + "]", kCliente,
       R"([{"nomePrato":"Pizza false, grande","codigoPDV":"9081","qtde":1,"valor":10,"detalhes":false}])",
       {QStringLiteral("608")}},
  };
  for (const Caso& c : casos) {
    // Sales of the case before are removed, so the list read back belongs to this case alone. It
    // also leaves just the last case's single line for the check of the product name after the
    // loop.
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
    responder("_pedidosNovos.php", c.pedidos);
    responder("_dadosCliente.php", c.cliente);
    responder("_detalhesPedido.php", c.itens);
    log_.clear();
    // A refused, empty or broken answer must end in a skip, not in a failed job, so no error is
    // expected in any case.
    EXPECT_TRUE(passar().isEmpty()) << c.nome;
    QStringList escritos;
    auto r = conn().exec(QStringLiteral("select pedido_ifood from venda order by ven_001"));
    for (int i = 0; i < r->rows(); ++i) escritos << r->value(i, 0).toString();
    EXPECT_EQ(escritos, c.escritos) << c.nome;
  }
  // The texts of a line are never cut: a "false," inside a name stays.
  EXPECT_EQ(um(QStringLiteral("select m.mat_003 from vendaitem vi join materiais m on m.mat_001 = vi.mat_001")).toString(),
            QStringLiteral("PIZZA FALSE, GRANDE"));
}

// Both halves expect a single log line naming the order and the reason. A skipped order must not
// be reported as integrated, because the store would then take it as received.
TEST_F(EcommerceSinkoraTest, SkippedOrdersAreLoggedAndNotReported) {
  listar({pedidoJson(701)});
  responder("_dadosCliente.php", "nao autorizado");
  passar();
  EXPECT_TRUE(log_.filter(QStringLiteral("PEDIDO 701 NÃO INTEGRADO, CLIENTE NÃO IDENTIFICADO")).size() == 1) << log_.join('\n').toStdString();
  EXPECT_TRUE(chamadas("_integracaoPedido").isEmpty());

  listar({pedidoJson(702)});
  // The customer is answered properly again, so the refusal of the items is the one reason left
  // for skipping 702.
  responder("_dadosCliente.php", kCliente);
  responder("_detalhesPedido.php", "nao autorizado");
  log_.clear();
  passar();
  EXPECT_EQ(log_.filter(QStringLiteral("PEDIDO 702 NÃO INTEGRADO, PRODUTOS NÃO IDENTIFICADO")).size(), 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 0);
}

// Complement rows by mode over item quantities above and below one.
TEST_F(EcommerceSinkoraTest, ComplementModesGiveTheirRows) {
  // One expected complement row. The unit price is per whole unit: a half priced 20 is 0.5 at 40,
  // a third 0.333 at 60, a quarter 0.25 at 80.
  struct Linha {
    double quantidade;
    double unitario;
  };
  // With the setting off, the dish decides. A name with "pizza", in upper or lower case, gives one
  // row per whole unit of the item, with the fraction read from the complement's name: 2 gives two
  // rows, 2.7 also two, 0.5 none. Another dish gives a single row with item times complement
  // quantity, so 0.5 x 3 = 1.5, and "1/2" in the name has no effect.
  struct Caso {
    const char* nome;
    // When true, the fraction in the name counts for any dish, and the rows again follow the whole
    // units of the item. The complement's own quantity is left aside: 2 units with 5 of Bacon give
    // two rows of 1.
    bool quantidadeNaDescricao;
    const char* prato;
    double qtde;
    const char* complemento;
    double qtdeComplemento;
    std::vector<Linha> linhas;  // complement rows
  } casos[] = {
      {"pizza meia", false, "Pizza Grande", 2, "1/2 Calabresa", 1, {{0.5, 40}, {0.5, 40}}},
      {"pizza terco", false, "pizza media", 1, "1/3 Atum", 2, {{0.666, 60}}},
      {"pizza quarto", false, "PIZZA", 1, "1/4 Queijo", 1, {{0.25, 80}}},
      {"pizza inteira", false, "Pizza Grande", 1, "Borda", 3, {{1, 20}}},
      {"pizza abaixo de um", false, "Pizza Grande", 0.5, "1/2 Calabresa", 1, {}},
      {"pizza fracao da quantidade", false, "Pizza Grande", 2.7, "1/2 Calabresa", 1, {{0.5, 40}, {0.5, 40}}},
      {"normal", false, "Lanche", 2, "1/2 Calabresa", 1, {{2, 20}}},
      {"normal abaixo de um", false, "Lanche", 0.5, "Bacon", 3, {{1.5, 20}}},
      {"descricao meia", true, "Pizza Grande", 2, "1/2 Calabresa", 3, {{0.5, 40}, {0.5, 40}}},
      {"descricao lanche", true, "Lanche", 1, "1/3 Molho", 1, {{0.333, 60}}},
      {"descricao inteira", true, "Lanche", 2, "Bacon", 5, {{1, 20}, {1, 20}}},
      {"descricao abaixo de um", true, "Lanche", 0.5, "Bacon", 1, {}},
  };
  // The id goes into the product codes too (PR801, CP801), so a case does not pick up a product
  // made for an earlier one under another name.
  long long id = 800;
  for (const Caso& c : casos) {
    ++id;
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado;"
                                     "update empresas set quantidadeNaDescricao = %1 where emp_001 = 1")
                          .arg(c.quantidadeNaDescricao ? QStringLiteral("true") : QStringLiteral("false")));
    listar({pedidoJson(id)});
    // %5 stands twice and both are filled by the one arg(id). The quantities are written with a
    // decimal point, as JSON needs: 2.7 and 0.5.
    responder("_detalhesPedido.php",
              QStringLiteral(R"([{"nomePrato":"%1","codigoPDV":"PR%5","qtde":%2,"valor":50,"complementos":[)"
                             R"({"nome":"%3","qtde":%4,"valor":20,"codigoPDV":"CP%5"}]}])")
                  .arg(QLatin1String(c.prato))
                  .arg(c.qtde)
                  .arg(QLatin1String(c.complemento))
                  .arg(c.qtdeComplemento)
                  .arg(id)
                  .toUtf8());
    ASSERT_TRUE(passar().isEmpty()) << c.nome;
    auto item = conn().exec(QStringLiteral("select ite_002, ite_003 from vendaitem where tipo_produto = 0"));
    ASSERT_EQ(item->rows(), 1) << c.nome;
    // The item's own row keeps the ordered quantity, even for 0.5 units, where two of the modes
    // give no complement row at all.
    EXPECT_NEAR(item->value(0, 0).toDouble(), c.qtde, 1e-9) << c.nome;
    auto r = conn().exec(QStringLiteral(
        "select vi.ite_002, vi.ite_003, vi.ite_005, m.mat_003, vi.ite_001 from vendaitem vi"
        " join materiais m on m.mat_001 = vi.mat_001 where vi.tipo_produto = 1 order by vi.ite_001"));
    // Must hold before the loop, which uses the row number as an index into c.linhas.
    ASSERT_EQ(r->rows(), static_cast<int>(c.linhas.size())) << c.nome;
    for (int i = 0; i < r->rows(); ++i) {
      EXPECT_NEAR(r->value(i, 0).toDouble(), c.linhas[static_cast<size_t>(i)].quantidade, 1e-9) << c.nome;
      EXPECT_NEAR(r->value(i, 1).toDouble(), c.linhas[static_cast<size_t>(i)].unitario, 1e-9) << c.nome;
      // ite_005 is the row's amount, quantity times unit price to four decimals: 0.666 x 60 =
      // 39.96 for the two thirds, 0.333 x 60 = 19.98 for the one.
      EXPECT_NEAR(r->value(i, 2).toDouble(),
                  std::round(c.linhas[static_cast<size_t>(i)].quantidade * c.linhas[static_cast<size_t>(i)].unitario * 1e4) / 1e4,
                  1e-4)
          << c.nome;
      // Every row of a complement carries the product made for it.
      EXPECT_EQ(r->value(i, 3).toString(), QString::fromLatin1(c.complemento).toUpper()) << c.nome;
    }
  }
}

// An item without a code takes the order id followed by its position: order 123, second position,
// is "1232". "0", an empty text and an absent codigoPDV all count as no code. Positions run on
// over items and complements, those with a code of their own included: SUC uses up 1, so Suco D
// gets 1232.
TEST_F(EcommerceSinkoraTest, EmptyCodesTakeTheOrderIdAndTheCounter) {
  struct Caso {
    const char* nome;
    QByteArray itens;
    QStringList codigos;  // products of the rows, in row order
  } casos[] = {
      {"dois itens sem codigo", R"([{"nomePrato":"Suco A","codigoPDV":"0","qtde":1,"valor":3},
        {"nomePrato":"Suco B","codigoPDV":"","qtde":1,"valor":4}])",
       {QStringLiteral("1231"), QStringLiteral("1232")}},
      {"complemento conta", R"([{"nomePrato":"Suco A","codigoPDV":"0","qtde":1,"valor":3,
          "complementos":[{"nome":"Gelo","qtde":1,"valor":0,"codigoPDV":""}]},
        {"nomePrato":"Suco B","qtde":1,"valor":4}])",
       {QStringLiteral("1231"), QStringLiteral("1232"), QStringLiteral("1233")}},
      {"codigo dado conta tambem", R"([{"nomePrato":"Suco C","codigoPDV":"SUC","qtde":1,"valor":3},
        {"nomePrato":"Suco D","codigoPDV":"0","qtde":1,"valor":4}])",
       {QStringLiteral("SUC"), QStringLiteral("1232")}},
  };
  for (const Caso& c : casos) {
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
    listar({pedidoJson(123)});
    responder("_detalhesPedido.php", c.itens);
    ASSERT_TRUE(passar().isEmpty()) << c.nome;
    QStringList codigos;
    auto r = conn().exec(QStringLiteral("select m.mat_004 from vendaitem vi join materiais m on m.mat_001 = vi.mat_001"
                                        " order by vi.ite_001"));
    for (int i = 0; i < r->rows(); ++i) codigos << r->value(i, 0).toString();
    EXPECT_EQ(codigos, c.codigos) << c.nome;
  }
  // The same rule asked of the function directly, without store or database.
  EXPECT_EQ(TIntegracaoEcommerceSinkora::CodigoSubstituto(123, 2), QStringLiteral("1232"));
}

// A code from 1 to 10 is looked up in the company's setting of that number. Codes 7 and 9 are null
// in SetUp, and 11, 0 and -1 have no setting; these five must still be written, with the default
// method.
TEST_F(EcommerceSinkoraTest, PaymentCodesPickTheirMethod) {
  struct Caso {
    int codigo;
    int forma;  // 0: the writer's default method
  } casos[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 0}, {8, 8}, {9, 0}, {10, 10}, {11, 0}, {0, 0}, {-1, 0}};
  // The default method's id is not fixed, so it is looked up by its description.
  const long long padrao =
      contar(QStringLiteral("select coalesce(max(for_001), 0) from formapgto where for_002 = 'NAO IDENTIFICADA'"));
  long long id = 900;
  for (const Caso& c : casos) {
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
    listar({pedidoJson(++id, c.codigo)});
    ASSERT_TRUE(passar().isEmpty()) << c.codigo;
    EXPECT_EQ(contar(QStringLiteral("select id_formapgto from venda_pag_antecipado")), c.forma ? c.forma : padrao)
        << c.codigo;
  }
  // Built from the company row of SetUp. Here 0 is the plain answer for "no method set"; putting
  // the default in its place is left to the writing of the sale.
  TConfigECommerce config;
  EXPECT_EQ(TIntegracaoEcommerceSinkora::FormaPagamento(config, 9), 0);
  EXPECT_EQ(TIntegracaoEcommerceSinkora::FormaPagamento(config, 10), 10);
}

TEST_F(EcommerceSinkoraTest, AutomaticAcceptanceReportsPreparationAndFlagsPrinting) {
  for (const bool aceita : {false, true}) {
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), aceita);
    // A separate id for each round, so that the second order is not taken for the first one polled
    // again.
    const long long id = aceita ? 1001 : 1000;
    listar({pedidoJson(id)});
    // The call list runs over both rounds, so only the difference tells what this pass sent.
    const qsizetype antes = chamadas("_mudancaStatus").size();
    ASSERT_TRUE(passar().isEmpty());
    auto v = conn().exec(QStringLiteral("select coalesce(imprimir_automatico, false), coalesce(confirmou_ifood, false) from venda"));
    ASSERT_EQ(v->rows(), 1);
    EXPECT_EQ(v->value(0, 0).toBool(), aceita);
    EXPECT_EQ(v->value(0, 1).toBool(), aceita);
    const QStringList status = chamadas("_mudancaStatus");
    ASSERT_EQ(status.size() - antes, aceita ? 1 : 0);
    if (aceita) {
      EXPECT_TRUE(status.last().endsWith(QStringLiteral("&idPedido=1001&situacao=2"))) << status.last().toStdString();
      // Preparation follows the two reports of the commit.
      const QStringList todas = chamadas();
      // The last call is the preparation report, so the one before it must be the second report of
      // the order.
      EXPECT_TRUE(todas[todas.size() - 2].startsWith(QStringLiteral("_clienteIntegrado.php")));
    }
  }
}

TEST_F(EcommerceSinkoraTest, AnUnansweredPreparationIsSentByTheNextPassAndARefusalIsNot) {
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  // The answer to the preparation report decides the acceptance state. "2" records A and ends it.
  // "nao autorizado" leaves P, pending, so the next pass sends it again, two reports in all. "5"
  // records R, a refusal, and is not repeated.
  struct Caso {
    long long id;
    const char* resposta;  // what the store answers to "in preparation"
    const char* aceite;
    int depois;  // reports of preparation after a second pass
  } casos[] = {{1401, "2", "A", 1}, {1402, "nao autorizado", "P", 2}, {1403, "5", "R", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    responder("_mudancaStatus.php", c.resposta);
    listar({pedidoJson(c.id)});
    ASSERT_TRUE(passar().isEmpty());
    const QString chave = QStringLiteral("ECOMMERCE:%1").arg(c.id);
    // The print flag and the confirmation are set whatever the store answers; just the aceite
    // letter differs.
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave),
              QStringLiteral("impressao:1 confirmado:1 aceite:%1 itens:3 pagamentos:1").arg(QLatin1String(c.aceite)));
    responder("_mudancaStatus.php", "2");
    // With an empty poll, a second report can come only from what the database kept about the
    // order, not from the order being listed again.
    listar({});
    ASSERT_TRUE(passar().isEmpty());
    EXPECT_EQ(chamadas("_mudancaStatus").filter(QStringLiteral("idPedido=%1&situacao=2").arg(c.id)).size(), c.depois);
  }
}

// A pass whose connection dies at each statement of an order and its
// acceptance: the database holds nothing of the order or all of it with its
// flags, and the next pass finishes it with one report of preparation, once.
class EcommerceMorteTest : public EcommerceSinkoraTest, public ::testing::WithParamInterface<kvtest::PontoMortePedido> {};

// Runs once per point of death. The parameter gives the statement to die at (padrao), whether the
// order is already stored by then (gravado), and whether the store had already received the
// preparation report (aceiteOuvido).
TEST_P(EcommerceMorteTest, TheNextPassFinishesTheOrderOnce) {
  const kvtest::PontoMortePedido& ponto = GetParam();
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  listar({pedidoJson(1501)});
  const QString chave = QStringLiteral("ECOMMERCE:1501");
  const QString inteiro = QStringLiteral("impressao:1 confirmado:1 aceite:%1 itens:3 pagamentos:1");
  const auto preparos = [&] { return chamadas("_mudancaStatus").filter(QStringLiteral("idPedido=1501&situacao=2")).size(); };
  // Taken before the lost pass, to show that an order not stored leaves no customer or product
  // behind either.
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  {
    // The pass gets a connection of its own to lose, so conn() stays usable for the checks. The
    // block ends both the watcher and that connection before the state is read.
    auto vitima = database().connect();
    kvtest::MorteNaInstrucao morte(*vitima, database().connect(), QString::fromLatin1(ponto.padrao));
    EXPECT_FALSE(passar(vitima.get()).isEmpty()) << "the order's job ends with the lost connection";
    ASSERT_TRUE(morte.morreu()) << "no statement matched";
  }
  if (ponto.gravado) {
    // Even if the store heard the report, the state is still P, because its answer could not be
    // recorded on the lost connection.
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('P')));
  } else {
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), QStringLiteral("nada"));
    EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes) << "customer and products go back with the order";
  }
  // If the report was heard before the connection died, the next pass sends it once more, two in
  // all; otherwise the next pass sends the first and only one.
  const qsizetype ouvidos = ponto.aceiteOuvido ? 1 : 0;
  EXPECT_EQ(preparos(), ouvidos);

  EXPECT_TRUE(passar().isEmpty());
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('A')));
  EXPECT_EQ(preparos(), ouvidos + 1) << "the next pass reports it once";
  EXPECT_TRUE(passar().isEmpty());
  EXPECT_EQ(preparos(), ouvidos + 1) << "and no later pass again";
  // The poll lists the order in all three passes, so this also proves that finishing it did not
  // write a second sale.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where chave_integracao = 'ECOMMERCE:1501'")), 1);
}
INSTANTIATE_TEST_SUITE_P(Pontos, EcommerceMorteTest, ::testing::ValuesIn(kvtest::kPontosMortePedido),
                         kvtest::NomePontoMorte);

// The sale is recognised by its chave_integracao, here ECOMMERCE:1101, so a second poll adds
// neither a sale nor items.
TEST_F(EcommerceSinkoraTest, AnOrderPolledAgainIsOneSale) {
  listar({pedidoJson(1101)});
  ASSERT_TRUE(passar().isEmpty());
  ASSERT_TRUE(passar().isEmpty());
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where chave_integracao = 'ECOMMERCE:1101'")), 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 3);
  // The store is told again, so that it stops listing the order.
  EXPECT_EQ(chamadas("_integracaoPedido").size(), 2);
  // The same order twice in one poll: one sale.
  conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
  // Nothing is written during the poll, so looking for existing sales at that moment would find
  // neither entry. The repeat has to be noticed when the job writes.
  listar({pedidoJson(1102), pedidoJson(1102)});
  ASSERT_TRUE(passar().isEmpty());
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 1);
}

// The trigger fires at the payment row, when the sale with its pedido_ifood must already be in
// place for the lookup to find 1202. The failure thus comes late in the order, and what was
// written before it has to be undone.
TEST_F(EcommerceSinkoraTest, AFailingPaymentLeavesNothingOfItsOrderAndKeepsTheOnesBefore) {
  // The payment of order 1202 fails in the database.
  conn().execScript(QStringLiteral(
      "create or replace function f_falha_pag() returns trigger language plpgsql as $$ begin"
      " if (select pedido_ifood from venda where ven_001 = new.id_venda) = '1202' then"
      " raise exception 'pagamento recusado'; end if; return new; end $$;"
      "create trigger t_falha_pag before insert on venda_pag_antecipado for each row execute function f_falha_pag()"));
  listar({pedidoJson(1201), pedidoJson(1202), pedidoJson(1203)});
  const QStringList erros = passar();
  // One error for three orders: 1203 is not tried after the failure, so it gives no error and no
  // sale.
  ASSERT_EQ(erros.size(), 1);
  EXPECT_TRUE(erros[0].contains(QLatin1String("pagamento recusado"))) << erros[0].toStdString();
  QStringList escritos;
  auto r = conn().exec(QStringLiteral("select pedido_ifood from venda order by ven_001"));
  for (int i = 0; i < r->rows(); ++i) escritos << r->value(i, 0).toString();
  // The one before stays written and reported; the one after waits.
  EXPECT_EQ(escritos, QStringList{QStringLiteral("1201")});
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem vi where not exists"
                                  " (select 1 from venda v where v.ven_001 = vi.ven_001)")),
            0);
  const QStringList integrados = chamadas("_integracaoPedido");
  // Reports belong to stored sales, so the store hears of 1201 alone and may go on listing the
  // other two.
  ASSERT_EQ(integrados.size(), 1);
  EXPECT_TRUE(integrados[0].contains(QLatin1String("idPedido=1201&")));
  // Dropped before the next pass so that 1202 can be paid. That pass sees all three orders again;
  // 1201 is recognised, and the total is three, not four.
  conn().execScript(QStringLiteral("drop trigger t_falha_pag on venda_pag_antecipado"));
  // The next pass writes the rest.
  ASSERT_TRUE(passar().isEmpty());
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 3);
}

// Drives the queue by hand instead of through passar(), to look at the state between the poll and
// the writing.
TEST_F(EcommerceSinkoraTest, EachOrderIsAJobOfItsOwn) {
  listar({pedidoJson(1301), pedidoJson(1302)});
  TFilaTrabalhos fila;
  TIntegracaoEcommerceSinkora cliente(conn(), &fila);
  cliente.Integrar();
  // Nothing written inside the pass: two jobs wait.
  EXPECT_EQ(fila.Tamanho(), 2u);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 0);
  bool outro = false;
  // Jobs run in the order they were queued, so this one, posted last, finds both sales written.
  fila.Postar([&] {
    outro = true;
    // Work posted after the pass runs once the first order was written.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 2);
  });
  // Counts the jobs run: two orders and the one posted above.
  EXPECT_EQ(fila.Processar(), 3);
  EXPECT_TRUE(outro);
  EXPECT_EQ(cliente.PedidosGravados(), 2);
}

// Three of the seven sales qualify. They are inserted as 5003, 5001, 5002 and expected as 11, 12,
// 13, so the reports go by sale number and not by order of insertion. Sale 5007 is left out for
// its age of two days.
TEST_F(EcommerceSinkoraTest, TheDispatchReportTellsTheStoreOfEveryWebStoreSaleInTransit) {
  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009, id_caixa_abertura, canal, ven_004,"
      " pedido_ifood, retorno_despachar) values"
      " (5003, 1, 'D', 6, 1, 10, 1, 2, now(), '13', null), (5001, 1, 'D', 6, 2, 10, 1, 2, now(), '11', null),"
      " (5002, 1, 'D', 6, 3, 10, 1, 2, now(), '12', null),"
      " (5004, 1, 'D', 6, 4, 10, 1, 1, now(), '14', null),"          // iFood's
      " (5005, 1, 'D', 6, 5, 10, 1, 2, now(), '15', 'ok'),"          // already recorded
      " (5006, 1, 'D', 1, 6, 10, 1, 2, now(), '16', null),"          // not in transit
      " (5007, 1, 'D', 6, 7, 10, 1, 2, now() - interval '2 days', '17', null)"));
  responder("_mudancaStatus.php", "3");
  // The second round expects the same three reports: sending one does not fill retorno_despachar,
  // the column that keeps 5005 out.
  for (int vez = 0; vez < 2; ++vez) {
    const qsizetype antes = chamadas("_mudancaStatus").size();
    // No queue is given; the dispatch report is sent within the call itself.
    TIntegracaoEcommerceSinkora cliente(conn(), nullptr);
    cliente.BuscarDespacho();
    const QStringList status = chamadas("_mudancaStatus").mid(antes);
    ASSERT_EQ(status.size(), 3) << vez;
    const char* ids[] = {"11", "12", "13"};
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(status[i].endsWith(QStringLiteral("&idPedido=%1&situacao=3").arg(QLatin1String(ids[i]))))
          << status[i].toStdString();
  }
}

TEST_F(EcommerceSinkoraTest, TheCourierReportFillsItsPlaceholdersAndLogsThemUnfilled) {
  QStringList logs;
  DefinirSinkLog([&logs](const QString& msg, const QString& area) { logs << area + QStringLiteral(": ") + msg; });
  // The dashboard has its own address setting, written here without the store's prefix, which is
  // why the answer below is scripted under /dashboard.
  ini::IniFile(TConfigECommerce::ArquivoIntegracaoLoja())
      .WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL_DASHBOARD"), loja_->endereco());
  const QString token =
      TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("loja+1@exemplo.com.br"));
  struct Caso {
    QByteArray resposta;
    bool aceito;
  } casos[] = {{"Inserido com sucesso!", true}, {"erro ao inserir", false}};
  // Both answers come with status 200, so acceptance must be read from the text. FResposta keeps
  // that text in upper case.
  for (const Caso& c : casos) {
    loja_->roteiro("POST", "/dashboard/_capturaRastreamento.php", kvtest::RoteiroHttps{200, c.resposta, {}, {}, 0, false, {}});
    TIntegracaoEcommerceSinkora cliente(conn(), nullptr);
    // The two placeholders are written in different case, [token] and [EMAIL]. In the JSON body
    // the e-mail goes in with its plain '+', not as %2B as in a query.
    EXPECT_EQ(cliente.MotoboyAppDespachar(QStringLiteral(R"({"token":"[token]","email":"[EMAIL]","idPedido":5})")), c.aceito);
    EXPECT_EQ(cliente.FResposta, QString::fromUtf8(c.resposta).toUpper());
  }
  DefinirSinkLog({});
  const auto pedidos = loja_->pedidos();
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(QString::fromUtf8(pedidos.back().corpo).trimmed(),
            QStringLiteral(R"({"token":"%1","email":"loja+1@exemplo.com.br","idPedido":5})").arg(token));
  for (const QString& l : logs) EXPECT_FALSE(l.contains(token)) << l.toStdString();
  // The text as the caller gave it (the mask hides even the placeholder).
  EXPECT_FALSE(logs.filter(QStringLiteral(R"(SITE\: {"token":"***","email":"[EMAIL]","idPedido":5})")).isEmpty())
      << logs.join('\n').toStdString();
}

TEST_F(EcommerceSinkoraTest, SavingTheSettingsKeepsTheEmailAndTheTokenOutOfTheFile) {
  conn().execScript(QStringLiteral("update empresas set emp_004 = '12345678000199', ifood_ativo = true,"
                                   " quantidadeNaDescricao = true where emp_001 = 1"));
  // Built after the update, because the company row is read when the object is made.
  TConfigECommerce config;
  EXPECT_EQ(config.CNPJ, QStringLiteral("12345678000199"));
  EXPECT_TRUE(config.IfoodAtivo);
  EXPECT_TRUE(config.quantidadeNaDescricao);
  // Copied before Gravar(), which empties Email and Token in the object too; the search of the
  // file below needs the real text.
  const QString token = config.Token;
  config.Gravar();
  EXPECT_TRUE(config.Email.isEmpty());
  EXPECT_TRUE(config.Token.isEmpty());
  QFile f(TConfigECommerce::ArquivoConfig());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  EXPECT_FALSE(texto.contains(token));
  EXPECT_FALSE(texto.contains(QLatin1String("exemplo.com.br")));
  const ini::IniFile ini(TConfigECommerce::ArquivoConfig());
  EXPECT_EQ(ini.ReadString(QStringLiteral("CONF"), QStringLiteral("CNPJ"), QString()), QStringLiteral("12345678000199"));
  // The payment settings are stored under "_" and their number, so _2 holds ecommerce_id2.
  EXPECT_EQ(ini.ReadString(QStringLiteral("CONF"), QStringLiteral("_2"), QString()), QStringLiteral("2"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("CONF"), QStringLiteral("URL"), QString()), config.URL);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("CONF"), QStringLiteral("quantidadeNaDescricao"), false));
  // In the working folder, not beside the program.
  EXPECT_TRUE(TConfigECommerce::ArquivoConfig().startsWith(app::workDir()));
}

}  // namespace
