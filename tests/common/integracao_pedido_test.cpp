// The writer of imported orders on the real server, the way each connector
// drives it: the rows it writes in the five tables, the postal-code lookup
// against a local stand-in of the service, and that an order becomes one whole
// sale or nothing, once, whoever else writes sales meanwhile.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "common/ChaveIntegracao.h"
#include "common/FuncoesIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/TSQL.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "shell/Settings.h"
#include "shell/VendaRotinas.h"

namespace {

// The fixed "now" of the suite. SetUp hands it to the application clock, and the fixture orders
// carry it as their own date, so nothing here depends on the day the tests run.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(20, 15, 0));

// One line of a fixture order, as a connector hands it over.
struct LinhaFixture {
  // The last three go to the item's ExternalCode, ExternalId and item_id. Each is a separate route
  // to a product, and any of them may be empty.
  QString descricao, codigo, idExterno, itemId;
  double preco = 0, quantidade = 1;
  int subitens = 0;  // > 0 with price 0: the parent of a package
};

// What differs between the connectors' orders.
struct FormaConector {
  // Used only in failure messages. The other fields end up in the sale's row, except the origin,
  // which forms the prefix of the integration key.
  const char* nome;
  OrigemPedido origem;
  const char* tipo;
  int status, canal;
};
const FormaConector kIFood{"iFood", OrigemPedido::IFood, "D", 8, 1};
const FormaConector kCardapio{"cardápio online", OrigemPedido::ComandaWeb, "B", 1, 2};
const FormaConector kLoja{"loja virtual", OrigemPedido::Ecommerce, "D", 8, 2};

// Gives each case a clean set of tables, a fixed clock and a local postal-code service, plus
// helpers that write an order as a connector does. The database is shared by the suite, so what a
// case leaves outside the tables cleaned in SetUp must be undone by the case itself.
class IntegracaoPedidoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    servidor_ = std::make_unique<kvtest::ServidorHttpLocal>();
    // The lookup reads its base address from the settings, so this sends it to the local server.
    // Writing it again for each case also undoes the change made by the case that points it
    // elsewhere.
    GravarConfiguracaoTexto(QStringLiteral("URL_CONSULTA_VIACEP"), servidor_->endereco());
    // One database for the suite: each case starts from the seed.
    conn().execScript(QStringLiteral(
        "drop trigger if exists t_falha on venda; drop trigger if exists t_falha on vendaitem;"
        "drop trigger if exists t_falha on venda_pag_antecipado; drop trigger if exists t_falha on materiais;"
        "drop trigger if exists t_falha on clientes; drop trigger if exists t_falha_contador on clientes;"
        "delete from venda; delete from vendaitem; delete from venda_pag_antecipado; delete from vendatouchpai;"
        "delete from materiais where id_integracao is not null or mat_003 like 'TESTE%';"
        "delete from clientes where cli_001 > 0; delete from caixa where id_caixa >= 700;"
        "insert into cidades (cid_001, cid_002, cid_003) values (9101, 'FORTALEZA DE TESTE', '23.044.00'), "
        "(9102, 'CIDADE DO RESTAURANTE', '4100001'), (9103, 'CIDADE PLANA', '3100104') on conflict do nothing"));
    // Each route covers one outcome of the lookup. The first answers 2304400, which is stored with
    // dots as 23.044.00; the next two answer codes stored plain; 9999999 matches none of the
    // cities added above; the last one fails with status 500.
    servidor_->rota("GET", "/ws/60000000/json/", 200, R"({"cep":"60000-000","ibge":"2304400"})");
    servidor_->rota("GET", "/ws/80000000/json/", 200, R"({"cep":"80000-000","ibge":"4100001"})");
    servidor_->rota("GET", "/ws/31000000/json/", 200, R"({"cep":"31000-000","ibge":"3100104"})");
    servidor_->rota("GET", "/ws/99999000/json/", 200, R"({"cep":"99999-000","ibge":"9999999"})");
    servidor_->rota("GET", "/ws/55555000/json/", 500, "erro");
    // A flag file left by an earlier case would make arquivoPedidos() answer true before anything
    // was written.
    QFile::remove(app::resolve(QStringLiteral("Ifood.txt")));
  }
  // The empty function takes the fixed clock away again, so that it does not stay in force for
  // other suites in the same process.
  void TearDown() override {
    app::setClock({});
    servidor_.reset();
    DbTest::TearDown();
  }

  // Both helpers read only the first column of the first row, so they suit queries that answer a
  // single value.
  long long contar(const QString& sql) { return conn().exec(sql)->value(0, 0).toLongLong(); }
  QVariant um(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  // The list is compared whole, before and after an attempt, to show that the attempt changed
  // nothing in the tables of an order.
  QList<long long> linhasGravadas() { return kvtest::LinhasPedidoImportado(conn()); }
  bool arquivoPedidos() const { return QFileInfo::exists(app::resolve(QStringLiteral("Ifood.txt"))); }

  // A connector's order: customer, header, lines and one payment, in the
  // order every connector writes them.
  void preencherCabecalho(TIntegracaoPedido& w, const FormaConector& f, const QString& pedido) {
    // Has to come first, because it empties the header fields filled below. TROCO_NOVO and
    // desconto_total survive it, so a case may set those two before calling this helper.
    w.Inicializar();
    w.id_empresa = 1;
    w.id_usuario = 1;
    w.tipo = QString::fromLatin1(f.tipo);
    w.status = f.status;
    w.canal = f.canal;
    // The amounts differ from each other so that swapped columns show up: 50 less the discount of
    // 5 is stored as 45, and the delivery fee of 7 goes to a column of its own.
    w.total = 50;
    w.desconto = 5;
    w.entrega = 7;
    w.data_hora = w.data_hora2 = kAgora;
    w.ven_023 = QStringLiteral("N");
    w.pedido_ifood = pedido;
    w.id_ifood_novo = QStringLiteral("N") + pedido;
    // The key joins the origin and the order number, for example IFOOD:F1. It tells apart orders
    // of two channels that happen to share a number.
    w.chave_integracao = ChaveIntegracaoPedido(f.origem, pedido);
  }
  // The customer's data is only filled in memory here. Everything that touches the database runs
  // inside the function given to GravarPedidoCompleto, so an exception at any step takes back the
  // rows written before it. The last argument asks for the flag file, and the default is not to
  // ask.
  TIntegracaoPedido::Resultado escreverPedido(TIntegracaoPedido& w, const FormaConector& f, const QString& pedido,
                                              const std::vector<LinhaFixture>& linhas, bool arquivo = false) {
    preencherCabecalho(w, f, pedido);
    w.Cliente.Inicializar();
    w.Cliente.id_empresa = 1;
    w.Cliente.nome_fantasia = QStringLiteral("Cliente ") + pedido;
    w.Cliente.telefone = QStringLiteral("85999990000");
    return w.GravarPedidoCompleto(
        [&] {
          w.id_cliente = w.Cliente.BuscarCliente(conn());
          // The header goes before the lines and the payment because its return value is the sale
          // id they carry. The customer goes before the header, which stores the customer's id.
          const long long venda = w.GravarPedido();
          int seq = 1;
          for (const LinhaFixture& l : linhas) {
            // One item object serves every line, so each field that differs between lines has to
            // be assigned again here; otherwise the value of the line before would be written.
            TPedidoItem& i = w.Item;
            i.id_empresa = 1;
            i.id_venda = static_cast<int>(venda);
            i.sequencia = seq++;
            i.descricao = l.descricao;
            i.ExternalCode = l.codigo;
            i.ExternalId = l.idExterno;
            i.item_id = l.itemId;
            i.valor_unitario = l.preco;
            i.quantidade = l.quantidade;
            i.iTotalSubitensItens = l.subitens;
            i.id_produto = 0;
            // The answer is true when no product was found and one was created, which is just what
            // marks the line as not tied. It also fills id_produto, so it must run before the
            // package test and the insert.
            i.item_nao_vinculado = i.ConsistirProdutos(false);
            const bool pacote = i.ProdutoEhPacote();
            // The parent's id is read only after ProdutoEhPacote() has answered true. For other
            // lines the 0 is stored as null in the row.
            i.touch_pai = pacote ? i.id_produto_Pai : 0;
            i.item_fracionado = pacote ? 1 : 0;
            i.GravarPedidoItem();
          }
          w.Pagamento.id_venda = static_cast<int>(venda);
          w.Pagamento.id_empresa = 1;
          // Zero stands for "no method known", and GerarPagamento then looks for the default one.
          w.Pagamento.id_formapgto = 0;
          w.Pagamento.valor = 45;
          w.Pagamento.data_hora = kAgora;
          w.Pagamento.id_situacao = 4;
          w.Pagamento.code = QStringLiteral("CASH");
          w.Pagamento.GerarPagamento();
        },
        arquivo);
  }

  // Makes the chosen operation on a table fail in the server itself, for each row, so the error
  // takes the same way as a real one. The function is replaced on each call but the trigger is
  // not: the caller drops t_falha from the table before injecting there again.
  void injetarFalha(const QString& tabela, const QString& quando = QStringLiteral("insert")) {
    conn().execScript(QStringLiteral(
                          "create or replace function falhar_teste() returns trigger language plpgsql as $$ begin "
                          "raise exception 'falha injetada'; end $$;"
                          "create trigger t_falha before %2 on %1 for each row execute function falhar_teste();")
                          .arg(tabela, quando));
  }

  // Rebuilt for each case, so its list of received requests starts empty.
  std::unique_ptr<kvtest::ServidorHttpLocal> servidor_;
  // The lines add up to the header's total: 40 + 2 x 5 = 50. Both have an item id, which a product
  // created from them keeps as its integration id; SetUp deletes products by that column, so a
  // line without one could leave its product behind for later cases.
  const std::vector<LinhaFixture> kLinhas{{QStringLiteral("Pizza Grande"), QStringLiteral("PZG"), {}, QStringLiteral("it-1"), 40},
                                          {QStringLiteral("Refrigerante"), {}, {}, QStringLiteral("it-2"), 5, 2}};
};

// ------------------------------------------------------------------ header

TEST_F(IntegracaoPedidoTest, TheHeaderOfEachConnectorsShapeWithAndWithoutSchedule) {
  // 703 is open too, but in another company.
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, id_situacao) values (700, 1, 4), (701, 1, 4),"
                             " (702, 1, 2), (703, 2, 4)"));
  struct Caso {
    FormaConector forma;
    // Covers each connector at least once, and iFood both with and without a schedule, so that the
    // null columns are checked against the same shape.
    bool agendado;
  } casos[] = {{kIFood, true}, {kIFood, false}, {kCardapio, false}, {kLoja, true}};
  int n = 0;
  for (const Caso& c : casos) {
    const QString pedido = QStringLiteral("H%1").arg(++n);
    TIntegracaoPedido w(conn());
    // Set ahead of the header helper on purpose: its call to Inicializar leaves these two alone,
    // and they must still reach the row.
    w.TROCO_NOVO = 3.5;
    w.desconto_total = 2;
    preencherCabecalho(w, c.forma, pedido);
    // Longer than what is kept: 250 small letters go in, and the row is expected to hold 200
    // capitals, so both the cut and the change of case are checked.
    w.observacao_ifood = QString(250, QLatin1Char('a'));
    if (c.agendado) {
      // Day and time travel in two separate fields and land in two columns. The day of the second
      // one has no part in the result, as only its time is compared.
      w.data_agendamento = QDateTime(QDate(2026, 12, 24), QTime(0, 0));
      w.hora_agendamento = QDateTime(QDate(1899, 12, 30), QTime(19, 45, 0));
    }
    long long venda = 0;
    ASSERT_EQ(w.GravarPedidoCompleto([&] { venda = w.GravarPedido(); }), TIntegracaoPedido::Resultado::Gravado);
    // The writer empties the schedule once the order is written. Without that, a connector that
    // reuses the object would pass one order's schedule on to the next.
    EXPECT_FALSE(w.data_agendamento.isValid());
    EXPECT_FALSE(w.hora_agendamento.isValid());
    auto r = conn().exec(QStringLiteral(
        "select ven_024, sit_001, canal, ven_009, ven_008, ven_007, desconto_total, troco_novo, id_caixa_abertura, "
        "observacao_ifood, data_agendamento, hora_agendamento, chave_integracao, pedido_ifood, id_ifood_novo, ven_029, "
        "ven_025, cli_001 from venda where ven_001 = %1").arg(venda));
    ASSERT_EQ(r->rows(), 1) << c.forma.nome;
    EXPECT_EQ(r->value(0, 0).toString(), QString::fromLatin1(c.forma.tipo));
    EXPECT_EQ(r->value(0, 1).toInt(), c.forma.status);
    EXPECT_EQ(r->value(0, 2).toInt(), c.forma.canal);
    EXPECT_DOUBLE_EQ(r->value(0, 3).toDouble(), 45.0);
    EXPECT_DOUBLE_EQ(r->value(0, 4).toDouble(), 7.0);
    // This column takes desconto_total (2), not the order's desconto (5); the latter shows only in
    // the net amount of 45 above.
    EXPECT_DOUBLE_EQ(r->value(0, 5).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(r->value(0, 6).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(r->value(0, 7).toDouble(), 3.5);
    // Sessions 700 and 701 both belong to company 1 with situation 4, and the higher id wins. 702
    // has situation 2, so being newer does not help it.
    EXPECT_EQ(r->value(0, 8).toInt(), 701) << "the newest open cash session of the order's company";
    EXPECT_EQ(r->value(0, 9).toString(), QString(200, QLatin1Char('A')));
    // An order without a schedule must leave real nulls, not an empty or zero date.
    EXPECT_EQ(r->value(0, 10).isNull(), !c.agendado);
    EXPECT_EQ(r->value(0, 11).isNull(), !c.agendado);
    if (c.agendado) {
      EXPECT_EQ(r->value(0, 10).toDate(), QDate(2026, 12, 24));
      EXPECT_EQ(r->value(0, 11).toTime(), QTime(19, 45, 0));
    }
    EXPECT_EQ(r->value(0, 12).toString(), NomeOrigemPedido(c.forma.origem) + QLatin1Char(':') + pedido);
    EXPECT_EQ(r->value(0, 13).toString(), pedido);
    EXPECT_EQ(r->value(0, 14).toString(), QStringLiteral("N") + pedido);
    EXPECT_EQ(r->value(0, 15).toLongLong(), w.sequencia);
    // In PostgreSQL currval answers the last value taken from the sequence by this same
    // connection. The number stored in the sale and kept in w.sequencia must therefore be the one
    // this write drew.
    EXPECT_EQ(r->value(0, 15).toLongLong(), um(QStringLiteral("select currval('seq_venda_id')")).toLongLong());
    EXPECT_TRUE(r->value(0, 16).isNull());
    EXPECT_EQ(r->value(0, 17).toInt(), 0);
  }
  // No open cash session of the company: the sale is written without one
  // (the closing posts into the session that takes the money).
  conn().exec(QStringLiteral("update caixa set id_situacao = 2 where id_situacao = 4 and id_empresa = 1"));
  TIntegracaoPedido w(conn());
  preencherCabecalho(w, kIFood, QStringLiteral("SEMCAIXA"));
  // Zero means that no session was found. The header turns it into null, as the last check of this
  // case shows, so no sale points to a session 0.
  EXPECT_EQ(w.LocalizaCaixa(), 0);
  long long venda = 0;
  ASSERT_EQ(w.GravarPedidoCompleto([&] { venda = w.GravarPedido(); }), TIntegracaoPedido::Resultado::Gravado);
  EXPECT_TRUE(conn().exec(QStringLiteral("select id_caixa_abertura from venda where ven_001 = %1").arg(venda))->isNull(0, 0));
}

// Fills fields of all kinds, calls Inicializar and checks both sides: what has to be empty for the
// next order, and what has to stay. A new field of the writer belongs in one of the two groups,
// since a connector may use one object for many orders.
TEST_F(IntegracaoPedidoTest, InicializarClearsTheOrderButKeepsWhatConnectorsSetOnce) {
  TIntegracaoPedido w(conn());
  preencherCabecalho(w, kIFood, QStringLiteral("I1"));
  w.observacao_ifood = w.cpf_cliente = w.desconto_ifood = w.DeliveryDateTime = w.Merchant_id = w.Nome_loja =
      QStringLiteral("x");
  w.RETIRADA_BALCAO = w.confirmou_ifood = w.b_taxa_entrega = true;
  w.TROCO_NOVO = 2;
  w.desconto_total = 3;
  w.ven_025 = 12;
  w.ven_029 = 4;
  w.Dir = QStringLiteral("IFOOD\\");
  w.Item.descricao = QStringLiteral("linha anterior");
  w.Item.obs = QStringLiteral("sem cebola");
  w.Pagamento.code = QStringLiteral("PIX");
  w.Cliente.logradouro = QStringLiteral("RUA A");
  w.Inicializar();
  // The pointers let one loop check all the text fields; the number printed with a failure is not
  // needed, because each field was filled with something above.
  for (const QString* t : {&w.tipo, &w.pedido_ifood, &w.id_ifood_novo, &w.ven_023, &w.observacao_ifood, &w.cpf_cliente,
                           &w.desconto_ifood, &w.DeliveryDateTime, &w.Merchant_id, &w.Nome_loja, &w.chave_integracao})
    EXPECT_TRUE(t->isEmpty()) << t->toStdString();
  EXPECT_EQ(w.total, 0);
  EXPECT_EQ(w.status, 0);
  EXPECT_FALSE(w.data_hora.isValid());
  EXPECT_FALSE(w.RETIRADA_BALCAO || w.confirmou_ifood || w.b_taxa_entrega);
  EXPECT_EQ(w.TROCO_NOVO, 2);
  EXPECT_EQ(w.desconto_total, 3);
  EXPECT_EQ(w.ven_025, 12);
  EXPECT_EQ(w.ven_029, 4);
  EXPECT_EQ(w.Dir, QStringLiteral("IFOOD\\"));
  // The parts are not touched: lines and payments keep the previous row's values.
  EXPECT_EQ(w.Item.descricao, QStringLiteral("linha anterior"));
  EXPECT_EQ(w.Pagamento.code, QStringLiteral("PIX"));
  EXPECT_EQ(w.Cliente.logradouro, QStringLiteral("RUA A"));
  // The item's own routine clears the note but not the description. A connector therefore has to
  // assign the description of each line, while a note does not pass from one line to the next.
  w.Item.inicializar();
  EXPECT_TRUE(w.Item.obs.isEmpty());
  EXPECT_EQ(w.Item.descricao, QStringLiteral("linha anterior"));
  // The customer is cleared whole: no address of one order reaches the next.
  w.Cliente.nome_fantasia = w.Cliente.telefone = w.Cliente.cep = w.Cliente.Cep_Restaurante = QStringLiteral("y");
  w.Cliente.id_cidade = 5;
  w.Cliente.Inicializar();
  for (const QString* t : {&w.Cliente.logradouro, &w.Cliente.nome_fantasia, &w.Cliente.telefone, &w.Cliente.cep,
                           &w.Cliente.Cep_Restaurante})
    EXPECT_TRUE(t->isEmpty());
  EXPECT_EQ(w.Cliente.id_cidade, 0);
}

// ------------------------------------------------------------------ customer

TEST_F(IntegracaoPedidoTest, CustomersNewFoundByNameInUpperCaseAndWithANullPhone) {
  // SetUp removed the customers with a positive id, so 40 is the highest one and the next new
  // customer must get 41. The null counter is there for the last check of this case.
  conn().exec(QStringLiteral("insert into clientes (cli_001, emp_001, cli_002, cep_004, qtde_compra) values "
                             "(40, 1, 'MARIA DAS DORES', 'RUA GUARDADA', null)"));
  // Each row gives what the connector sends and what the table must hold afterwards. An empty
  // street leaves the stored one as it was, while a filled one replaces it; the phone "null", in
  // either case of letters, is stored as empty.
  struct Caso {
    const char* nome;
    const char* telefone;
    const char* rua;
    long long esperado;  // 0: a new one
    const char* telefoneGravado;
    const char* ruaGravada;
  } casos[] = {
      {"Maria das Dores", "null", "", 40, "", "RUA GUARDADA"},
      {"maria das dores", "85988887777", "Rua Nova", 40, "85988887777", "RUA NOVA"},
      {"José d'Ávila", "NULL", "Av. Um", 0, "", "AV. UM"},
  };
  for (const Caso& c : casos) {
    TPedidoCliente cli;
    cli.Inicializar();
    cli.id_empresa = 1;
    cli.nome_fantasia = cli.razao = QString::fromUtf8(c.nome);
    cli.telefone = QString::fromLatin1(c.telefone);
    cli.logradouro = QString::fromUtf8(c.rua);
    // BuscarCliente works under a savepoint, which PostgreSQL accepts only inside an open
    // transaction. In an order GravarPedidoCompleto supplies it; a direct call has to open its
    // own.
    db::TransactionScope tx(conn());
    const long long id = cli.BuscarCliente(conn());
    tx.commit();
    if (c.esperado) {
      EXPECT_EQ(id, c.esperado) << c.nome;
    } else {
      EXPECT_EQ(id, 41) << "the highest id plus one";
    }
    auto r = conn().exec(QStringLiteral("select cli_002, cli_012, cep_004 from clientes where cli_001 = %1").arg(id));
    // The accents and the apostrophe matter here: José d'Ávila must be stored as JOSÉ D'ÁVILA,
    // with the quote kept as part of the name.
    EXPECT_EQ(r->value(0, 0).toString(), QString::fromUtf8(c.nome).toUpper());
    EXPECT_EQ(r->value(0, 1).toString(), QString::fromLatin1(c.telefoneGravado)) << c.nome;
    EXPECT_EQ(r->value(0, 2).toString(), QString::fromUtf8(c.ruaGravada)) << c.nome;
  }
  // Customers 40 and 41. The two spellings of Maria's name led to the same row and created none.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes where cli_001 > 0")), 2);
  // The purchase counter: empty counts as 1, so the first order gives 2.
  TIntegracaoPedido w(conn());
  preencherCabecalho(w, kIFood, QStringLiteral("C1"));
  w.id_cliente = 40;
  w.GravarPedidoCompleto([&] { w.GravarPedido(); });
  EXPECT_EQ(um(QStringLiteral("select qtde_compra from clientes where cli_001 = 40")).toInt(), 2);
}

TEST_F(IntegracaoPedidoTest, TheCityOfAPostalCode) {
  struct Caso {
    const char* descricao;
    const char* cep;
    bool ifood;
    const char* cepRestaurante;
    int cidade;
    // How many requests the lookup may send. It tells a city that was not found from one that was
    // never asked for, since both give city 0.
    size_t pedidosAoServico;
  } casos[] = {
      {"found in the dotted form", "60000-000", false, "", 9101, 1},
      {"found in the plain form", "31000000", false, "", 9103, 1},
      {"unknown, falls back to the establishment's", "99999000", true, "80000000", 9102, 2},
      {"unknown, no fallback without Ifood", "99999000", false, "80000000", 0, 1},
      {"empty: nothing asked", "", true, "80000000", 0, 0},
      {"service failing", "55555000", false, "", 0, 1},
  };
  for (const Caso& c : casos) {
    // The server's list grows over the whole loop, so each row counts only the difference.
    const size_t antes = servidor_->pedidos().size();
    TPedidoBuscarCodCidade b;
    b.Cep = QString::fromLatin1(c.cep);
    b.Ifood = c.ifood;
    b.Cep_Restaurante = QString::fromLatin1(c.cepRestaurante);
    b.Executar(conn());
    // Traced for the fallback: 99999000 answers 9999999, no city has it, so 80000000 is asked
    // next, answers 4100001 and gives city 9102 after two requests. The hyphen of 60000-000 is
    // dropped before the request, as the route has digits only.
    EXPECT_EQ(b.Id_Cidade, c.cidade) << c.descricao;
    EXPECT_EQ(servidor_->pedidos().size() - antes, c.pedidosAoServico) << c.descricao;
  }
  // The service down altogether: the customer goes with city 0, and the
  // lookup's error reaches the connector's log area (the companion's sink).
  QStringList log;
  // The function writes into a local list, so the sink has to be emptied before this case ends.
  DefinirSinkLog([&](const QString& m, const QString& area) { log << area + QLatin1Char('|') + m; });
  // Unlike the route that answers 500, here no answer comes at all, which is the path that logs an
  // error.
  GravarConfiguracaoTexto(QStringLiteral("URL_CONSULTA_VIACEP"), QStringLiteral("http://127.0.0.1:1"));
  TPedidoCliente cli;
  // Dir becomes the area of the log lines. It is set before Inicializar to show that clearing the
  // customer keeps it.
  cli.Dir = QStringLiteral("IFOOD\\");
  cli.Inicializar();
  EXPECT_EQ(cli.Dir, QStringLiteral("IFOOD\\")) << "set once by the connector";
  cli.id_empresa = 1;
  cli.nome_fantasia = QStringLiteral("SEM SERVICO");
  cli.cep = QStringLiteral("60000000");
  cli.id_ifood = 7;
  {
    db::TransactionScope tx(conn());
    const long long id = cli.BuscarCliente(conn());
    tx.commit();
    EXPECT_GT(id, 0);
    // The failed lookup does not stop the customer from being written; it only leaves the city at
    // 0.
    EXPECT_EQ(um(QStringLiteral("select cid_001 from clientes where cli_001 = %1").arg(id)).toInt(), 0);
  }
  // A customer that cannot be written: the sale goes without one, the error
  // with the routine's name to the same area.
  conn().execScript(QStringLiteral(
      "create function falhar_cliente() returns trigger language plpgsql as $$ begin"
      "  raise exception 'cliente recusado'; end $$;"
      "create trigger t_falha_cliente before insert on clientes for each row execute function falhar_cliente();"));
  // Clears the postal code too, and an empty one asks the service nothing. That is why the
  // lookup's error is expected only once in the log, though BuscarCliente runs twice.
  cli.Inicializar();
  cli.id_empresa = 1;
  cli.nome_fantasia = QStringLiteral("NAO GRAVA");
  {
    // An error inside a PostgreSQL transaction blocks all later commands unless it is rolled back
    // to a savepoint. The 0 returned and the commit that follows show that the caller can go on
    // with the sale.
    db::TransactionScope tx(conn());
    EXPECT_EQ(cli.BuscarCliente(conn()), 0);
    tx.commit();
  }
  // SetUp does not drop this trigger, so leaving it would refuse new customers in the cases that
  // follow. The trigger goes first because it depends on the function.
  conn().execScript(QStringLiteral("drop trigger t_falha_cliente on clientes; drop function falhar_cliente();"));
  DefinirSinkLog({});
  // After both levels of escaping the pattern asks for a real backslash and a real bar, so it
  // matches an entry that begins with IFOOD\| and then the routine's name.
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^IFOOD\\\\\\|TPedidoBuscarCodCidade\\.Executar\\(\\): "))).size(), 1)
      << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^IFOOD\\\\\\|TPedidoCliente\\.BuscarCliente: "))).size(), 1)
      << log.join('\n').toStdString();
}

// ------------------------------------------------------------------ products

TEST_F(IntegracaoPedidoTest, ProductsFoundByEachRouteOrCreatedWithTheFixedDefaults) {
  conn().execScript(QStringLiteral(
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, id_integracao, trabalha_pacote) values "
      "(9001, 1, 'TESTE POR CODIGO', 'COD-1', null, true), (9002, 1, 'TESTE POR ID', 'EXT-2', null, false), "
      "(9003, 1, 'TESTE INTEGRACAO', '9003', 'INT-3', false), (9004, 1, 'Teste Nome Exato', '9004', null, false), "
      "(9005, 1, 'TESTE NOME MAIUSCULO', '9005', null, false), (9006, 2, 'TESTE OUTRA EMPRESA', 'COD-6', null, false)"));
  // The rows also fix which route wins. COD-1 together with INT-3 gives 9001, so the code goes
  // before the integration id; with porNome set, the same code is ignored and the name decides. A
  // code that matches nothing lets the search move on to the next route.
  struct Caso {
    const char* descricao;
    bool porNome;
    LinhaFixture linha;
    int esperado;  // 0: created
  } casos[] = {
      {"by code", false, {QStringLiteral("x"), QStringLiteral("COD-1"), QStringLiteral("nada"), QStringLiteral("INT-3")}, 9001},
      {"by the channel's id in MAT_004", false, {QStringLiteral("x"), QStringLiteral("nada"), QStringLiteral("EXT-2"), {}}, 9002},
      {"a code 'null' is empty: by integration id", false, {QStringLiteral("x"), QStringLiteral("null"), {}, QStringLiteral("INT-3")}, 9003},
      {"by name as sent", true, {QStringLiteral("Teste Nome Exato"), QStringLiteral("COD-1"), {}, QStringLiteral("INT-3")}, 9004},
      {"by name in upper case", true, {QStringLiteral("teste nome maiusculo"), {}, {}, {}}, 9005},
      {"another company's code is not this one's", false, {QStringLiteral("Teste Novo O'Brien"), QStringLiteral("COD-6"), {}, QStringLiteral("NOVO-1"), 12.5}, 0},
  };
  // The stock sector and category a new product must get, read from the database because their ids
  // depend on the seed.
  const int setor = IdSetor(conn());
  const int categoria = um(QStringLiteral("select cat_001 from categoria where cat_002 = 'DESCONHECIDO'")).toInt();
  for (const Caso& c : casos) {
    // A new object for each row, so no id or code of the row before can help the search.
    TPedidoItem i(conn());
    i.id_empresa = 1;
    i.descricao = c.linha.descricao;
    i.ExternalCode = c.linha.codigo;
    i.ExternalId = c.linha.idExterno;
    i.item_id = c.linha.itemId;
    i.valor_unitario = c.linha.preco;
    const bool criado = i.ConsistirProdutos(c.porNome);
    EXPECT_EQ(criado, c.esperado == 0) << c.descricao;
    if (c.esperado) {
      EXPECT_EQ(i.id_produto, c.esperado) << c.descricao;
      if (c.porNome) {
        // The search by name empties the channel's id, so it is no longer there for whatever uses
        // the item next.
        EXPECT_TRUE(i.item_id.isEmpty()) << c.descricao;
      }
      continue;
    }
    auto r = conn().exec(QStringLiteral(
        "select mat_003, mat_004, mat_008, id_setor, mat_021, id_integracao, cat_001, emp_001, uni_001, mtp_001, "
        "ncm, cest, cso_codigo, cfop_consumidor from materiais where mat_001 = %1 and emp_001 = 1").arg(i.id_produto));
    ASSERT_EQ(r->rows(), 1);
    EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("TESTE NOVO O'BRIEN"));
    // A new product takes its own number as its code, not the COD-6 that came with the order and
    // already belongs to a product of company 2.
    EXPECT_EQ(r->value(0, 1).toString(), QString::number(i.id_produto));
    EXPECT_DOUBLE_EQ(r->value(0, 2).toDouble(), 12.5);
    EXPECT_EQ(r->value(0, 3).toInt(), setor);
    EXPECT_EQ(r->value(0, 4).toInt(), 2);
    EXPECT_EQ(r->value(0, 5).toString(), QStringLiteral("NOVO-1"));
    EXPECT_EQ(r->value(0, 6).toInt(), categoria);
    EXPECT_EQ(r->value(0, 7).toInt(), 1);
    EXPECT_EQ(r->value(0, 8).toInt(), 1);
    EXPECT_EQ(r->value(0, 9).toInt(), 1);
    EXPECT_EQ(r->value(0, 10).toString(), QStringLiteral("21069090"));
    EXPECT_EQ(r->value(0, 11).toString(), QStringLiteral("1710100"));
    EXPECT_EQ(r->value(0, 12).toInt(), 102);
    EXPECT_EQ(r->value(0, 13).toString(), QStringLiteral("5102"));
    // The message keeps the name as it was sent, while the row has it in capitals.
    EXPECT_EQ(i.log, QStringLiteral("TPedidoItem.ConsistirProdutos: Gravando %1 Teste Novo O'Brien").arg(i.id_produto));
    // The next order finds it by the channel's id, and GetIdProduto answers it.
    TPedidoItem outra(conn());
    // Only the company and the channel's id are given, so the match can come from nothing but the
    // integration id saved when the product was created.
    outra.id_empresa = 1;
    outra.item_id = QStringLiteral("NOVO-1");
    EXPECT_EQ(outra.GetIdProduto(), i.id_produto);
  }
  EXPECT_EQ(setor, um(QStringLiteral("select min(id_setor) from setor_estoque")).toInt());
  // The package flag is read from the product that the code leads to: COD-1 is 9001, marked true,
  // and EXT-2 is 9002, marked false.
  TPedidoItem pacote(conn());
  pacote.id_empresa = 1;
  pacote.ExternalCode = QStringLiteral("COD-1");
  EXPECT_TRUE(pacote.TrabalhaComPacote());
  pacote.ExternalCode = QStringLiteral("EXT-2");
  EXPECT_FALSE(pacote.TrabalhaComPacote());
}

// ------------------------------------------------------------------ lines, packages, payments

TEST_F(IntegracaoPedidoTest, AWholeOrderWithAPackageParentAndPaymentsWithAndWithoutMethod) {
  // The first line has price 0 and two subitems, which makes it the parent of a package. The other
  // two are ordinary lines with a price.
  const std::vector<LinhaFixture> linhas{
      {QStringLiteral("Combo Família"), QStringLiteral("COMBO"), {}, QStringLiteral("cb-1"), 0, 1, 2},
      {QStringLiteral("Pizza do Combo"), QStringLiteral("PZC"), {}, QStringLiteral("cb-2"), 30, 1},
      {QStringLiteral("Refri do Combo"), {}, {}, QStringLiteral("cb-3"), 2.5, 2}};
  TIntegracaoPedido w(conn());
  ASSERT_EQ(escreverPedido(w, kIFood, QStringLiteral("P1"), linhas), TIntegracaoPedido::Resultado::Gravado);
  const long long venda = w.id;
  auto itens = conn().exec(QStringLiteral(
      "select ite_001, mat_001, ite_002, ite_003, ite_005, touch_pai, item_fracionado, item_nao_vinculado, ite_006 "
      "from vendaitem where ven_001 = %1 order by ite_001").arg(venda));
  ASSERT_EQ(itens->rows(), 3);
  const int pai = itens->value(0, 5).toInt();
  EXPECT_GT(pai, 0) << "the package's parent row";
  EXPECT_EQ(itens->value(0, 6).toInt(), 1);
  // The parent row must name the same product as the line that points to it.
  EXPECT_EQ(um(QStringLiteral("select produto_pai from vendatouchpai where id = %1").arg(pai)).toInt(), itens->value(0, 1).toInt());
  // Lines that are not a parent keep null here, although the writer was given 0.
  EXPECT_TRUE(itens->value(1, 5).isNull());
  EXPECT_EQ(itens->value(1, 6).toInt(), 0);
  EXPECT_DOUBLE_EQ(itens->value(2, 4).toDouble(), 5.0) << "price times quantity";
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(itens->value(r, 7).toBool()) << "created products are not tied";
  // Without method: the default one, "NAO IDENTIFICADA".
  const int padrao = um(QStringLiteral("select for_001 from formapgto where for_002 = 'NAO IDENTIFICADA'")).toInt();
  auto pag = conn().exec(QStringLiteral(
      "select id_formapgto, valor, code_ifood, id_situacao, forma_vinculada from venda_pag_antecipado where id_venda = %1").arg(venda));
  ASSERT_EQ(pag->rows(), 1);
  EXPECT_EQ(pag->value(0, 0).toInt(), padrao);
  EXPECT_DOUBLE_EQ(pag->value(0, 1).toDouble(), 45.0);
  EXPECT_EQ(pag->value(0, 2).toString(), QStringLiteral("CASH"));
  // With a method: that one; no "NAO IDENTIFICADA" at all: 0.
  TPedidoPagamento p(conn());
  // A payment can be written on its own, as long as it has the sale and the company. This object
  // is used twice below, with only the method changed in between.
  p.id_venda = static_cast<int>(venda);
  p.id_empresa = 1;
  p.id_formapgto = 3;
  p.data_hora = kAgora;
  p.FormaVinculada = true;
  p.valor_adicional = 1.25;
  p.GerarPagamento();
  // Takes the default method out of reach for one call. The old name is put back right after it,
  // since SetUp does not restore this table.
  conn().exec(QStringLiteral("update formapgto set for_002 = 'NAO IDENTIFICADA X' where for_002 = 'NAO IDENTIFICADA'"));
  p.id_formapgto = 0;
  p.GerarPagamento();
  conn().exec(QStringLiteral("update formapgto set for_002 = 'NAO IDENTIFICADA' where for_002 = 'NAO IDENTIFICADA X'"));
  auto mais = conn().exec(QStringLiteral(
      "select id_formapgto, forma_vinculada, valor_adicional from venda_pag_antecipado where id_venda = %1 "
      "order by id_formapgto desc").arg(venda));
  ASSERT_EQ(mais->rows(), 3);
  // The rows come in descending order of method: 3 and the default one in whichever order their
  // ids give, and last the 0 written while the default had no match.
  EXPECT_EQ(mais->value(0, 0).toInt(), std::max(3, padrao));
  EXPECT_EQ(mais->value(2, 0).toInt(), 0);
  // The tie and the extra amount were set before the first payment and still hold in the second,
  // because GerarPagamento does not clear the object.
  EXPECT_TRUE(mais->value(2, 1).toBool());
  EXPECT_DOUBLE_EQ(mais->value(2, 2).toDouble(), 1.25);
}

// ------------------------------------------------------------------ whole or nothing, once

TEST_F(IntegracaoPedidoTest, AFailureAtEachStepLeavesNoRowAndTheNextPassWritesTheOrderWhole) {
  // One row for each table an order writes to, apart from the customer's. Where logDaLinha is
  // null, no log line is checked, only that the error comes out and that nothing stays written.
  struct Caso {
    const char* tabela;
    const char* quando;
    const char* logDaLinha;  // the line part's log, in the connector's area
  } casos[] = {{"materiais", "insert", "TPedidoItem.ConsistirProdutos: "},
               {"venda", "insert", nullptr},
               {"vendaitem", "insert", "TPedidoItem.GravarPedidoItem: "},
               {"venda_pag_antecipado", "insert", nullptr},
               {"vendatouchpai", "insert", "TPedidoItem.BuscaProdutoPai: "}};
  // Pairs of area and message; the sink receives them the other way round.
  std::vector<std::pair<QString, QString>> logs;
  DefinirSinkLog([&](const QString& msg, const QString& area) { logs.emplace_back(area, msg); });
  // (The customer's own failure is not among them: it runs under a savepoint
  // and the sale goes without customer, see the online-menu import's tests.)
  std::vector<LinhaFixture> linhas = kLinhas;
  // Without a package parent the order would never write to vendatouchpai, and the last row of the
  // table above would see no failure.
  linhas.push_back({QStringLiteral("Combo"), QStringLiteral("CB"), {}, QStringLiteral("cb"), 0, 1, 1});
  const auto antes = linhasGravadas();
  for (const Caso& c : casos) {
    injetarFalha(QString::fromLatin1(c.tabela), QString::fromLatin1(c.quando));
    TIntegracaoPedido w(conn());
    // The item and the payment have a Dir of their own, so setting the writer's alone would not
    // send the line's errors to the connector's area.
    w.Dir = w.Item.Dir = w.Pagamento.Dir = QStringLiteral("IFOOD\\");
    logs.clear();
    try {
      escreverPedido(w, kIFood, QStringLiteral("F1"), linhas, true);
      ADD_FAILURE() << "no failure reported at " << c.tabela;
    } catch (const db::Error& e) {
      // The error must reach the caller with the server's own text, so that a failure for some
      // other reason does not pass for the injected one.
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("falha injetada"))) << e.what();
    }
    if (c.logDaLinha) {
      const QString inicio = QString::fromLatin1(c.logDaLinha);
      // The item keeps its message even though the rows were rolled back, and the same text went
      // to the sink.
      EXPECT_TRUE(w.Item.log.startsWith(inicio)) << w.Item.log.toStdString();
      EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const auto& l) {
        return l.first == QStringLiteral("IFOOD\\") && l.second.startsWith(inicio) && l.second.contains(QStringLiteral("falha injetada"));
      })) << c.tabela;
    }
    // Products created for the earlier lines are taken back as well. The next row of the table
    // thus finds them missing again and goes through their creation.
    EXPECT_EQ(linhasGravadas(), antes) << c.tabela;
    EXPECT_FALSE(arquivoPedidos()) << c.tabela;
    // The connection must come back free, since the next attempt opens its own transaction on it.
    EXPECT_FALSE(conn().InTransaction());
    conn().exec(QStringLiteral("drop trigger t_falha on %1").arg(QString::fromLatin1(c.tabela)));
  }
  DefinirSinkLog({});
  // The customer's purchase counter failing after the header takes the order back too.
  conn().exec(QStringLiteral("insert into clientes (cli_001, emp_001, cli_002) values (60, 1, 'CLIENTE F1')"));
  // The trigger refuses only an update that changes the counter. Others must go through, because
  // finding this customer by name may also update the phone; a BEFORE trigger has to return NEW
  // for that, or the update would be skipped. The customer's name is the fixture's "Cliente F1" in
  // capitals, so it is found and not created.
  conn().execScript(QStringLiteral(
      "create or replace function falhar_teste() returns trigger language plpgsql as $$ begin "
      "if NEW.qtde_compra is distinct from OLD.qtde_compra then raise exception 'falha injetada'; end if; return NEW; end $$;"
      "create trigger t_falha_contador before update on clientes for each row execute function falhar_teste();"));
  {
    TIntegracaoPedido w(conn());
    EXPECT_THROW(escreverPedido(w, kIFood, QStringLiteral("F1"), linhas, true), db::Error);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 0);
    EXPECT_FALSE(arquivoPedidos());
  }
  conn().exec(QStringLiteral("drop trigger t_falha_contador on clientes"));
  TIntegracaoPedido w(conn());
  // The same number that failed in every attempt above is accepted now, which shows that none of
  // them left its key behind.
  ASSERT_EQ(escreverPedido(w, kIFood, QStringLiteral("F1"), linhas, true), TIntegracaoPedido::Resultado::Gravado);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where chave_integracao = 'IFOOD:F1'")), 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 3);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda_pag_antecipado")), 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendatouchpai")), 1);
  EXPECT_EQ(um(QStringLiteral("select cli_001 from venda")).toInt(), 60);
  EXPECT_TRUE(arquivoPedidos());
}

// Looks at the database and the folder from inside the write, through a second connection, and
// again after it. Another program that reacts to the file must find the order already there.
TEST_F(IntegracaoPedidoTest, TheFlagFileAppearsOnlyAfterTheCommit) {
  auto outra = database().connect();
  TIntegracaoPedido w(conn());
  preencherCabecalho(w, kIFood, QStringLiteral("A1"));
  // The starting values are the wrong ones on purpose: if the function never ran, the checks below
  // would fail.
  bool vistoAntes = true;
  long long visiveis = -1;
  ASSERT_EQ(w.GravarPedidoCompleto(
                [&] {
                  w.GravarPedido();
                  vistoAntes = arquivoPedidos();
                  // A second connection sees only committed rows, so 0 proves that the transaction
                  // was still open when the file was looked for.
                  visiveis = outra->exec(QStringLiteral("select count(*) from venda"))->value(0, 0).toLongLong();
                },
                true),
            TIntegracaoPedido::Resultado::Gravado);
  EXPECT_FALSE(vistoAntes);
  EXPECT_EQ(visiveis, 0);
  EXPECT_TRUE(arquivoPedidos());
  QFile f(app::resolve(QStringLiteral("Ifood.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("TremolinSistemas\r\n"));
  // Met again: nothing written, no flag.
  f.remove();
  // The file was removed just before, so one found after this write could only come from the
  // repeated order.
  TIntegracaoPedido de_novo(conn());
  EXPECT_EQ(escreverPedido(de_novo, kIFood, QStringLiteral("A1"), kLinhas, true), TIntegracaoPedido::Resultado::JaIntegrado);
  EXPECT_FALSE(arquivoPedidos());
  // Without the flag asked for (the online menu), none.
  TIntegracaoPedido cardapio(conn());
  EXPECT_EQ(escreverPedido(cardapio, kCardapio, QStringLiteral("A2"), kLinhas), TIntegracaoPedido::Resultado::Gravado);
  EXPECT_FALSE(arquivoPedidos());
}

// Two connections write the same six orders at the same time, and for each number one must write
// it and the other must be told it is already there. The second part puts a sale with the key in
// the table first and checks that the writer gives way to it.
TEST_F(IntegracaoPedidoTest, OneOrderByTwoConnectionsAtOnceOrAfterAKestrovaImportIsOneSale) {
  auto a = database().connect();
  auto b = database().connect();
  std::atomic<int> gravados{0}, repetidos{0};
  std::atomic<bool> erro{false};
  // Runs in its own thread with its own connection. An exception that left a thread would end the
  // whole process, so it is caught here and turned into a test failure.
  auto rodar = [&](db::Connection* c) {
    try {
      for (int n = 1; n <= 6; ++n) {
        TIntegracaoPedido w(*c);
        preencherCabecalho(w, kIFood, QStringLiteral("D%1").arg(n));
        // The product is created before the header here, unlike in escreverPedido, so both threads
        // also meet on the same new product, not just on the order's key.
        const auto r = w.GravarPedidoCompleto([&] {
          TPedidoItem& i = w.Item;
          i.id_empresa = 1;
          i.descricao = QStringLiteral("Lanche %1").arg(n);
          i.item_id = QStringLiteral("lanche-%1").arg(n);
          i.id_produto = 0;
          i.ConsistirProdutos(false);
          i.id_venda = static_cast<int>(w.GravarPedido());
          i.sequencia = 1;
          i.quantidade = 1;
          i.GravarPedidoItem();
        });
        (r == TIntegracaoPedido::Resultado::Gravado ? gravados : repetidos)++;
      }
    } catch (const std::exception& e) {
      erro = true;
      ADD_FAILURE() << e.what();
    }
  };
  std::thread ta(rodar, a.get());
  std::thread tb(rodar, b.get());
  ta.join();
  tb.join();
  EXPECT_FALSE(erro.load());
  // Two threads with six numbers make twelve attempts: six written and six repeated. The counts of
  // sales and lines confirm that no repeated attempt left rows of its own.
  EXPECT_EQ(gravados.load(), 6);
  EXPECT_EQ(repetidos.load(), 6);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 6);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 6);
  // A Kestrova import of an order (the POS API's reference is the merchant id)
  // makes the companion's write of it an already-imported one.
  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, pedido_ifood, chave_integracao) values "
                             "(8000, 1, 'K1', 'IFOOD:K1')"));
  // The key alone is enough for this answer; it does not matter that the sale was not written by
  // this class or that it has no lines.
  EXPECT_TRUE(PedidoJaIntegrado(conn(), OrigemPedido::IFood, QStringLiteral("K1")));
  TIntegracaoPedido w(conn());
  const auto antes = linhasGravadas();
  EXPECT_EQ(escreverPedido(w, kIFood, QStringLiteral("K1"), kLinhas), TIntegracaoPedido::Resultado::JaIntegrado);
  EXPECT_EQ(linhasGravadas(), antes) << "the customer and the products are taken back too";
}

TEST_F(IntegracaoPedidoTest, TheAlreadyImportedTestGoesByKeyAndOldSalesByOrderNumber) {
  // A web-store and an online-menu order with one number are two orders.
  TIntegracaoPedido loja(conn()), cardapio(conn());
  EXPECT_EQ(escreverPedido(loja, kLoja, QStringLiteral("77"), kLinhas), TIntegracaoPedido::Resultado::Gravado);
  // A sale with order number 77 exists by now, but it has the web store's key, so the number alone
  // must not count for another channel.
  EXPECT_FALSE(PedidoJaIntegrado(conn(), OrigemPedido::ComandaWeb, QStringLiteral("77")));
  EXPECT_EQ(escreverPedido(cardapio, kCardapio, QStringLiteral("77"), kLinhas), TIntegracaoPedido::Resultado::Gravado);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where pedido_ifood = '77'")), 2);
  // Number 77 is known for the two channels that wrote it and not for iFood. Blanks around the
  // number are ignored, quotes in it are plain text to compare, and an empty number is never taken
  // as imported.
  struct Caso {
    OrigemPedido origem;
    const char* pedido;
    bool integrado;
  } casos[] = {{OrigemPedido::Ecommerce, "77", true},
               {OrigemPedido::ComandaWeb, " 77 ", true},
               {OrigemPedido::IFood, "77", false},
               // A sale written before keys existed: by its order number.
               {OrigemPedido::IFood, "ANTIGO-1", true},
               {OrigemPedido::IFood, "' OR '1'='1", false},
               {OrigemPedido::IFood, "", false}};
  // This sale has no key, which is what lets the search by order number find it.
  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, pedido_ifood) values (8100, 1, 'ANTIGO-1')"));
  for (const Caso& c : casos)
    EXPECT_EQ(PedidoJaIntegrado(conn(), c.origem, QString::fromLatin1(c.pedido)), c.integrado) << c.pedido;
}

// One thread writes orders through the importer while the other adds sales the way a terminal
// does, through InserirVendaComProximoId. Both take ids for the same table, and each of the thirty
// sales must get its own.
TEST_F(IntegracaoPedidoTest, AKestrovaSaleInsertedMeanwhileNeverGetsTheSameId) {
  auto a = database().connect();
  auto b = database().connect();
  std::vector<long long> ids;
  std::mutex m;
  std::thread companhia([&] {
    for (int n = 1; n <= 15; ++n) {
      TIntegracaoPedido w(*a);
      preencherCabecalho(w, kCardapio, QStringLiteral("S%1").arg(n));
      long long id = 0;
      w.GravarPedidoCompleto([&] { id = w.GravarPedido(); });
      // Locked only after the sale is written, so the lock guards the list of ids and does not put
      // the two writers in turns.
      std::lock_guard<std::mutex> g(m);
      ids.push_back(id);
    }
  });
  std::thread terminal([&] {
    for (int n = 1; n <= 15; ++n) {
      // The routine proposes the id, the function inserts the row with it, and the id in use is
      // returned.
      const long long id = InserirVendaComProximoId(*b, [&](int novo) {
        b->exec(QStringLiteral("insert into venda (ven_001, emp_001, ven_024) values (%1, 1, 'B')").arg(novo));
      });
      std::lock_guard<std::mutex> g(m);
      ids.push_back(id);
    }
  });
  companhia.join();
  terminal.join();
  // A set drops repeated values, so any id given twice would make it smaller than 15 + 15 = 30.
  // The table is then counted too, to show that every sale reached it.
  EXPECT_EQ(std::set<long long>(ids.begin(), ids.end()).size(), 30u);
  EXPECT_EQ(contar(QStringLiteral("select count(distinct ven_001) from venda")), 30);
}

}  // namespace
