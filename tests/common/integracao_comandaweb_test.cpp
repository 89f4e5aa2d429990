// The online-menu import against a local stand-in of the partner API and the
// real server: the search window, the order file, what a sale holds, and that
// an order becomes one whole sale or nothing, however many import it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <QFile>
#include <QPlainTextEdit>
#include <atomic>
#include <thread>

#include "MorteNaInstrucao.h"
#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "common/ChaveIntegracao.h"
#include "common/IntegracaoComandaWeb.h"
#include "common/IntegracaoPedido.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

namespace {

// Expected dates, window limits, folder names and log stamps in the cases are worked out from this
// one instant, so changing it means changing them as well.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(14, 30, 0));
// SetUp stores this root with a slash at the end, while the cases expect paths such as
// /api/partner/v1/orders, so the client has to join the two without doubling the slash.
const QByteArray kRaiz = "/api/partner/v1";

// Builds the order body the cases share. It mixes bare and quoted numbers (3 and "5.00"), real
// nulls and the texts "null" and "NULL", and one cancelled item. The extra argument goes in among
// the members, so it must be whole members ending in a comma. Several cases swap pieces of this
// text by exact match, so a change of spacing here can leave their replacements without effect.
QByteArray pedidoPadrao(long long id, const QByteArray& extra = {}) {
  return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"display_id":"A1","status":"closed",)" + extra +
         R"("order_type":"delivery","sales_channel":"site","delivery_fee":"5.00","service_fee":3,"total":89.0,
  "table_number":"","customer":{"name":"Joana d'Arc","phone":"11999990000"},
  "delivery_address":{"street":"Rua São João","number":"10","address_block":"NULL","address_lot":"7",
    "neighborhood":"Centro","complement":"ap 1","reference":"perto da praça","postal_code":"01001000",
    "city":"São Paulo","state":"sp"},
  "items":[
    {"status":"active","name":"Pizza Meio a Meio","quantity":1,"unit_price":0,"observation":null,
     "external_code":"null","item_id":"PZ1",
     "options":[{"name":"1/2 Calabresa","quantity":1,"unit_price":40.0,"external_code":"CAL","option_id":"o1"},
                {"name":"1/2 Atum","quantity":1,"unit_price":44.0,"external_code":"ATU","option_id":"o2"}]},
    {"status":"canceled","name":"Refri cancelado","quantity":1,"unit_price":6,"external_code":"RC","item_id":"x",
     "options":[{"name":"Gelo","quantity":1,"unit_price":0,"external_code":"G","option_id":"g"}]},
    {"status":"active","name":"Guaraná 'lata'","quantity":2,"unit_price":"2.50","observation":"bem gelado",
     "external_code":"GUA'1","item_id":"G1",
     "options":[{"name":"Limão","quantity":2,"unit_price":0.5,"external_code":"null","option_id":"L1"}]}],
  "payments":[{"payment_method":"money","total":89.0,"change_for":100}],
  "discounts":[{"total":"4.00"},{"total":1}]})";
}

// Every case runs against the same local HTTP server type, for both the partner API and the postal
// code lookup, with a clock it can set and a database returned to the seed.
class IntegracaoComandaWebTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The clock reads agora_ at each call, so a case moves time by assigning that field. The
    // lambda holds this, which is why TearDown has to remove it before the fixture is gone.
    app::setClock([this] { return agora_; });
    servidor_ = std::make_unique<kvtest::ServidorHttpLocal>();
    // The address is written before a client is built, because the local server's address is known
    // only once it has been created.
    ini::IniFile(ArquivoConfig())
        .WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("URL_API"), servidor_->endereco() + kRaiz + "/");
    // Postal code lookups go to the same local server, so a case needs no outside network for the
    // customer's city.
    GravarConfiguracaoTexto(QStringLiteral("URL_CONSULTA_VIACEP"), servidor_->endereco());
    // The import is switched on for company 1 with this key; the cases later look for the same
    // text in the X-API-KEY header.
    conn().exec(QStringLiteral("update empresas set comandaweb_ativo = true, comandaweb_token = 'chave-123' where emp_001 = 1"));
    // One database for the suite: each case starts from the seed.
    conn().execScript(QStringLiteral(
        "drop trigger if exists t_falha_item on vendaitem; drop trigger if exists t_falha_pag on venda_pag_antecipado;"
        "drop trigger if exists t_falha_mat on materiais; drop trigger if exists t_falha_cli on clientes;"
        "delete from venda; delete from vendaitem; delete from venda_pag_antecipado;"
        "delete from materiais where id_integracao is not null; delete from clientes where cli_001 > 0;"
        "update formapgto set link_comandaweb = null;"
        "insert into cidades (cid_001, cid_002, cid_003) values (99999, 'SAO PAULO DE TESTE', '99.999.99') on conflict do nothing"));
    // The code 9999999 matches the inserted city's 99.999.99 once the dots are left out, so postal
    // code 01001000 leads to city 99999. The stored city name differs from the order's on purpose:
    // a match on the name could not find it.
    servidor_->rota("GET", "/ws/01001000/json/", 200, R"({"cep":"01001-000","localidade":"São Paulo","uf":"SP","ibge":"9999999"})");
  }
  void TearDown() override {
    // The clock goes first, since its lambda points into this fixture.
    app::setClock({});
    servidor_.reset();
    DbTest::TearDown();
  }

  // Sets the answer for the order list. The route is given without the query string, though the
  // requests carry one, and setting it again replaces the former answer.
  void listar(const QByteArray& ids) { servidor_->rota("GET", kRaiz + "/orders", 200, ids); }
  // Sets the full body of one order. The list holds ids alone, so each order that a pass takes up
  // needs a route of its own.
  void pedido(long long id, const QByteArray& corpo) {
    servidor_->rota("GET", kRaiz + "/orders/" + QByteArray::number(id), 200, corpo);
  }
  // Runs one pass with a new client, so nothing carries over between passes except what the
  // database and the ini file hold. Without a connection it uses the fixture's; the cases on
  // concurrency and broken connections hand in their own.
  TIntegracaoComandaWeb::Passagem passar(db::Connection* c = nullptr, QPlainTextEdit* memo = nullptr) {
    TIntegracaoComandaWeb cliente(c ? *c : conn());
    cliente.memo = memo;
    cliente.BuscarPedidos();
    return cliente.UltimaPassagem();
  }
  // Reads the stored search time straight from the ini file, not through the client, which would
  // apply the ten-minute rule to it. A time never written reads as empty.
  QString dataPesquisa() {
    return ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString());
  }
  // Takes the first column of the first row, so the query has to return at least one row; counts
  // and aggregates do.
  long long contar(const QString& sql) { return conn().exec(sql)->value(0, 0).toLongLong(); }
  QVariant um(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  // Row counts per table, taken before and after a pass to show what it left behind. Index 0 is
  // venda, 1 is vendaitem and 2 is venda_pag_antecipado, as the cases that add to single entries
  // rely on.
  QList<long long> linhasGravadas() { return kvtest::LinhasPedidoImportado(conn()); }

  QDateTime agora_ = kAgora;
  std::unique_ptr<kvtest::ServidorHttpLocal> servidor_;
};

TEST_F(IntegracaoComandaWebTest, TheSearchWindowLooksTenMinutesBackButNotBeforeYesterday) {
  // The start is the stored time less ten minutes, held between two limits. With nothing readable
  // stored, today's midnight stands in, giving 23:50 of the day before. A stored time four days
  // old gives yesterday at 00:00, and one in the future is replaced by the present, giving 14:20.
  struct Caso {
    const char* gravado;
    QDateTime agora;
    QDateTime inicio;
  } casos[] = {
      {"", kAgora, QDateTime(QDate(2026, 12, 18), QTime(23, 50))},                       // first search ever
      {"19/12/2026 14:30:00", kAgora, QDateTime(QDate(2026, 12, 19), QTime(14, 20))},
      {"18/12/2026 23:58:10", QDateTime(QDate(2026, 12, 19), QTime(0, 3)), QDateTime(QDate(2026, 12, 18), QTime(23, 48, 10))},
      {"18/12/2026 20:00:00", kAgora, QDateTime(QDate(2026, 12, 18), QTime(19, 50))},     // a new day keeps the night
      {"15/12/2026 20:00:00", kAgora, QDateTime(QDate(2026, 12, 18), QTime(0, 0))},       // never before yesterday
      {"lixo", kAgora, QDateTime(QDate(2026, 12, 18), QTime(23, 50))},
      {"20/12/2026 09:00:00", kAgora, QDateTime(QDate(2026, 12, 19), QTime(14, 20))},     // a clock set back
  };
  for (const Caso& c : casos) {
    // The clock is set before the client reads the window, because both limits depend on the
    // current day.
    agora_ = c.agora;
    ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString::fromLatin1(c.gravado));
    TIntegracaoComandaWeb cliente(conn());
    EXPECT_EQ(cliente.LerDataPesquisa(), c.inicio) << c.gravado;
  }
  // The digits of the clock time are kept as they are and only get milliseconds and a Z: 23:50
  // stays 23:50.
  EXPECT_EQ(TIntegracaoComandaWeb::DataPesquisaIso(QDateTime(QDate(2026, 12, 18), QTime(23, 50))),
            QStringLiteral("2026-12-18T23:50:00.000Z"));
}

TEST_F(IntegracaoComandaWebTest, ThePassListsIdsSkipsBadOnesAndWritesTheSearchTimeAfterwards) {
  // Zero, a negative number and a text are no order ids. They are dropped before counting, so of
  // four entries one is listed, and no route is needed for the others.
  listar(R"([{"id":0},{"id":-1},{"id":"abc"},{"id":101}])");
  pedido(101, pedidoPadrao(101));
  QPlainTextEdit memo;
  const auto p = passar(nullptr, &memo);
  EXPECT_EQ(p.listados, 1);
  EXPECT_EQ(p.importados, 1);
  // What is stored is the time of the pass itself; the ten minutes are taken off when it is read
  // back.
  EXPECT_EQ(dataPesquisa(), QStringLiteral("19/12/2026 14:30:00"));

  const auto lista = servidor_->pedidos("GET", kRaiz + "/orders");
  ASSERT_EQ(lista.size(), 1u);
  // Nothing was stored yet, so the window starts at 23:50 of the day before. The path is compared
  // with its query, which also pins the status filter and the order of the parameters.
  EXPECT_EQ(lista[0].caminho, kRaiz + "/orders?status[]=closed&updated_since=2026-12-18T23:50:00.000Z");
  EXPECT_EQ(lista[0].cabecalho("X-API-KEY"), QByteArray("chave-123"));
  // The order file, as it came.
  QFile arquivo(app::resolve(QStringLiteral("Pedidos/VabroMenu/19-12-2026/Ped.101.txt")));
  // The folder takes its name from the day on the clock, the file from the order id.
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  // Compared byte for byte: the file has to hold the raw answer, not a parsed body written out
  // again.
  EXPECT_EQ(arquivo.readAll(), pedidoPadrao(101));
  const QString log = memo.toPlainText();
  // The success line comes first although it is logged after the start line, so the memo puts its
  // newest line on top.
  EXPECT_TRUE(log.startsWith(QStringLiteral("19/12/2026 14:30:00 : Pedido 101 integrado com sucesso."))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Iniciada integração do Pedido 101")));

  // An empty answer keeps the search time; an answer that is not 200 ends the pass.
  agora_ = kAgora.addSecs(60);
  // The clock now stands at 14:31, so finding 14:30:00 afterwards proves that the empty answer
  // wrote no new search time.
  listar("[]");
  passar();
  EXPECT_EQ(dataPesquisa(), QStringLiteral("19/12/2026 14:30:00"));
  listar(R"([{"id":101}])");
  // The body names an order, but the status is 500. Zero listed shows that the body of a failed
  // answer is not read.
  servidor_->rota("GET", kRaiz + "/orders", 500, R"([{"id":102}])");
  EXPECT_EQ(passar().listados, 0);
}

TEST_F(IntegracaoComandaWebTest, ADeliveryOrderBecomesAWholeSale) {
  // Code 1 stands for money. It is linked to a method above 1 because method 1 is also what an
  // unlinked payment falls back to; with that one the case could not tell a found link from the
  // fallback.
  conn().exec(QStringLiteral("update formapgto set link_comandaweb = 1 where for_001 = (select min(for_001) from formapgto where for_001 > 1)"));
  const int dinheiro = static_cast<int>(contar(QStringLiteral("select for_001 from formapgto where link_comandaweb = 1")));
  listar(R"([{"id":101}])");
  pedido(101, pedidoPadrao(101));
  const auto antes = linhasGravadas();
  passar();
  auto v = conn().exec(QStringLiteral(
      "select ven_024, sit_001, canal, b_taxa_entrega, retirada_balcao, ven_008, ven_009, desconto_total, troco_ifood, "
      "troco_novo, pedido_ifood, id_ifood_novo, chave_integracao, ven_025, confirmou_ifood, cli_001, id_caixa_abertura, "
      "coalesce(imprimir_automatico, false), ven_029, ven_001 from venda"));
  // The later checks read row 0, so the case stops here if there is no sale or more than one.
  ASSERT_EQ(v->rows(), 1);
  EXPECT_EQ(v->value(0, 0).toString(), QStringLiteral("D"));
  EXPECT_EQ(v->value(0, 1).toInt(), 1);
  // The channel is 2 for a sale from the site; the text "ifood" would give 1, as the case on order
  // types shows.
  EXPECT_EQ(v->value(0, 2).toInt(), 2);
  EXPECT_TRUE(v->value(0, 3).toBool());
  EXPECT_FALSE(v->value(0, 4).toBool());
  // For a delivery this column takes the delivery fee of 5.00; the service fee of 3 in the same
  // body goes there for a closed table.
  EXPECT_DOUBLE_EQ(v->value(0, 5).toDouble(), 5.0);
  EXPECT_DOUBLE_EQ(v->value(0, 6).toDouble(), 89.0);
  EXPECT_DOUBLE_EQ(v->value(0, 7).toDouble(), 5.0);   // the discounts added up
  EXPECT_DOUBLE_EQ(v->value(0, 8).toDouble(), 11.0);  // change for 100 of 89
  EXPECT_DOUBLE_EQ(v->value(0, 9).toDouble(), 11.0);
  EXPECT_EQ(v->value(0, 10).toString(), QStringLiteral("101"));
  EXPECT_EQ(v->value(0, 11).toString(), QStringLiteral("101"));
  // The key carries its origin in front of the number. It is what stops a second sale for the same
  // order when two passes meet.
  EXPECT_EQ(v->value(0, 12).toString(), QStringLiteral("COMANDAWEB:101"));
  EXPECT_TRUE(v->isNull(0, 13));
  EXPECT_FALSE(v->value(0, 14).toBool());
  EXPECT_TRUE(v->isNull(0, 16));  // no open cash session: none
  EXPECT_FALSE(v->value(0, 17).toBool());
  EXPECT_GT(v->value(0, 18).toLongLong(), 0);
  const long long cliente = v->value(0, 15).toLongLong();
  const int venda = v->value(0, 19).toInt();

  // The customer, upper case, accents and quotes as given, with the city of the postal code.
  auto c = conn().exec(QStringLiteral("select cli_002, cep_004, cid_001, cidade_desc, uf, cli_012, qtde_compra from clientes "
                                      "where cli_001 = %1 and emp_001 = 1").arg(cliente));
  ASSERT_EQ(c->rows(), 1);
  // The apostrophe has to come through whole: text pasted into the SQL unescaped would break the
  // statement at this name.
  EXPECT_EQ(c->value(0, 0).toString(), QStringLiteral("JOANA D'ARC"));
  // The block came as the text "NULL" and counts as absent, so only the lot is added to the
  // street.
  EXPECT_EQ(c->value(0, 1).toString(), QStringLiteral("RUA SÃO JOÃO, LT: 7"));
  // The city is found through the postal code answer: its code 9999999 belongs to the row that
  // SetUp inserted.
  EXPECT_EQ(c->value(0, 2).toInt(), 99999);
  EXPECT_EQ(c->value(0, 3).toString(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(c->value(0, 4).toString(), QStringLiteral("SP"));
  EXPECT_EQ(c->value(0, 6).toInt(), 2);

  // Lines: the half-and-half pizza, its two halves, the can and its plain add-on; the cancelled item takes no number.
  auto l = conn().exec(QStringLiteral(
      "select i.ite_001, i.ite_002, i.ite_003, i.ite_005, i.tipo_produto, i.item_nao_vinculado, m.mat_003, m.mat_004, "
      "coalesce(i.ite_006, ''), m.id_integracao from vendaitem i join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001 "
      "where i.ven_001 = %1 order by i.ite_001").arg(venda));
  // Two active items and their three options make five lines. The cancelled drink is left out
  // together with its own option.
  ASSERT_EQ(l->rows(), 5);
  // A half is stored as quantity 0.5 at twice its price, so 0.5 x 80 gives back the 40 of the
  // order. An ordinary option is multiplied by its item: 2 limes on each of 2 cans make 4, and 4 x
  // 0.5 = 2. The type is 0 for an item and 1 for an option.
  struct Esperado {
    double qtd, unit, total;
    int tipo;
    const char* nome;
  } esperado[] = {{1, 0, 0, 0, "PIZZA MEIO A MEIO"},
                  {0.5, 80, 40, 1, "1/2 CALABRESA"},
                  {0.5, 88, 44, 1, "1/2 ATUM"},
                  {2, 2.5, 5, 0, "GUARANÁ 'LATA'"},
                  {4, 0.5, 2, 1, "LIMÃO"}};
  for (int i = 0; i < 5; ++i) {
    // Line numbers run from 1 without a gap, although a cancelled item stands between the pizza
    // and the can.
    EXPECT_EQ(l->value(i, 0).toInt(), i + 1);
    EXPECT_DOUBLE_EQ(l->value(i, 1).toDouble(), esperado[i].qtd) << i;
    EXPECT_DOUBLE_EQ(l->value(i, 2).toDouble(), esperado[i].unit) << i;
    EXPECT_DOUBLE_EQ(l->value(i, 3).toDouble(), esperado[i].total) << i;
    EXPECT_EQ(l->value(i, 4).toInt(), esperado[i].tipo) << i;
    EXPECT_TRUE(l->value(i, 5).toBool()) << i;  // every product was new
    EXPECT_EQ(l->value(i, 6).toString(), QString::fromUtf8(esperado[i].nome)) << i;
  }
  // A JSON null must end up as no note and not as the word null.
  EXPECT_EQ(l->value(0, 8).toString(), QString());  // observation null
  EXPECT_EQ(l->value(3, 8).toString(), QStringLiteral("bem gelado"));
  // The product is tied to the partner's item_id, not to its external_code, which here is GUA'1.
  EXPECT_EQ(l->value(3, 9).toString(), QStringLiteral("G1"));
  // A created product's code is its own id.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from materiais where mat_004 = mat_001::text and id_integracao in ('PZ1','o1','o2','G1','L1')")), 5);

  // The payment: cash, with its change.
  auto pg = conn().exec(QStringLiteral("select id_formapgto, valor, id_situacao from venda_pag_antecipado where id_venda = %1").arg(venda));
  ASSERT_EQ(pg->rows(), 1);
  EXPECT_EQ(pg->value(0, 0).toInt(), dinheiro);
  // The amount stored is what the customer hands over: 89 plus the change of 11.
  EXPECT_DOUBLE_EQ(pg->value(0, 1).toDouble(), 100.0);
  EXPECT_EQ(pg->value(0, 2).toInt(), 4);
  EXPECT_EQ(linhasGravadas()[2], antes[2] + 1);

  // A second order with the same products finds them: no product is created again.
  const long long produtos = contar(QStringLiteral("select count(*) from materiais"));
  // Order 101 is listed again next to a new one, as happens in real use because each window
  // reaches ten minutes back.
  listar(R"([{"id":101},{"id":102}])");
  pedido(102, pedidoPadrao(102));
  const auto p = passar();
  EXPECT_EQ(p.ignorados, 1);
  EXPECT_EQ(p.importados, 1);
  // The count is still the one request of the first pass, so a known order is recognised by its id
  // before its body is fetched.
  EXPECT_EQ(servidor_->pedidos("GET", kRaiz + "/orders/101").size(), 1u);  // not asked again
  EXPECT_EQ(contar(QStringLiteral("select count(*) from materiais")), produtos);
  // The flag is set on lines whose product had to be created. This time all five products were
  // found, so all five lines carry it as false.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem i join venda v on v.ven_001 = i.ven_001 "
                                  "where v.pedido_ifood = '102' and not i.item_nao_vinculado")), 5);
  EXPECT_EQ(contar(QStringLiteral("select count(distinct cli_001) from venda")), 1);  // the same customer
}

TEST_F(IntegracaoComandaWebTest, HeaderByOrderType) {
  // A closed table takes the service fee of 3 where the other types take the delivery fee of 5.
  // The channel is matched with its case, so "iFood" counts as 2. A takeout is still type D and
  // differs from a delivery by its flags. The texts "x" and "0" give no table number.
  struct Caso {
    const char* tipoPedido;
    const char* canal;
    const char* mesa;
    const char* tipo;
    int canalGravado;
    double entrega;
    bool taxa;
    int ven025;  // 0: NULL
  } casos[] = {
      {"closed_table", "site", "12", "M", 2, 3.0, false, 12},
      {"onsite", "ifood", "", "B", 1, 5.0, false, 0},
      {"takeout", "iFood", "x", "D", 2, 5.0, false, 0},
      {"delivery", "site", "0", "D", 2, 5.0, true, 0},
  };
  // Both loops raise the id before using it, so the first case is order 201 in each and every sale
  // is compared with its own row of the table.
  long long id = 200;
  QByteArray lista = "[";
  for (const Caso& c : casos) {
    QByteArray corpo = pedidoPadrao(++id);
    corpo.replace(R"("order_type":"delivery")", QByteArray(R"("order_type":")") + c.tipoPedido + "\"");
    corpo.replace(R"("sales_channel":"site")", QByteArray(R"("sales_channel":")") + c.canal + "\"");
    corpo.replace(R"("table_number":"")", QByteArray(R"("table_number":")") + c.mesa + "\"");
    pedido(id, corpo);
    lista += (lista.size() > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) + "}";
  }
  listar(lista + "]");
  EXPECT_EQ(passar().importados, 4);
  id = 200;
  for (const Caso& c : casos) {
    auto v = conn().exec(QStringLiteral("select ven_024, canal, ven_008, b_taxa_entrega, retirada_balcao, coalesce(ven_025, 0) "
                                        "from venda where pedido_ifood = '%1'").arg(++id));
    ASSERT_EQ(v->rows(), 1) << c.tipoPedido;
    EXPECT_EQ(v->value(0, 0).toString(), QString::fromLatin1(c.tipo)) << c.tipoPedido;
    EXPECT_EQ(v->value(0, 1).toInt(), c.canalGravado) << c.tipoPedido;
    EXPECT_DOUBLE_EQ(v->value(0, 2).toDouble(), c.entrega) << c.tipoPedido;
    EXPECT_EQ(v->value(0, 3).toBool(), c.taxa) << c.tipoPedido;
    // The pickup flag is the opposite of the delivery flag: of the four types, delivery alone
    // leaves it off.
    EXPECT_EQ(v->value(0, 4).toBool(), !c.taxa) << c.tipoPedido;
    EXPECT_EQ(v->value(0, 5).toInt(), c.ven025) << c.tipoPedido;
  }
}

TEST_F(IntegracaoComandaWebTest, PaymentsByMethodAndChange) {
  conn().exec(QStringLiteral("update formapgto set link_comandaweb = null"));
  // Code 4 stands for pix. Linking it to the highest method keeps it apart from the fallback,
  // method 1.
  conn().exec(QStringLiteral("update formapgto set link_comandaweb = 4 where for_001 = (select max(for_001) from formapgto)"));
  const int pix = static_cast<int>(contar(QStringLiteral("select max(for_001) from formapgto")));
  // The three payments cover a linked method, a name without a code and money without a link. The
  // last has a total of 0 and a change that is not a number, which must not stop the order.
  QByteArray corpo = pedidoPadrao(301);
  corpo.replace(R"([{"payment_method":"money","total":89.0,"change_for":100}])",
                R"([{"payment_method":"pix","total":50},{"payment_method":"cash","total":39,"change_for":40},
                    {"payment_method":"money","total":0,"change_for":"x"}])");
  listar(R"([{"id":301}])");
  pedido(301, corpo);
  passar();
  auto pg = conn().exec(QStringLiteral("select id_formapgto, valor from venda_pag_antecipado order by id_venda_pag_antecipado"));
  ASSERT_EQ(pg->rows(), 3);
  EXPECT_EQ(pg->value(0, 0).toInt(), pix);
  EXPECT_DOUBLE_EQ(pg->value(0, 1).toDouble(), 50.0);
  EXPECT_EQ(pg->value(1, 0).toInt(), 1);  // not in the table: method 1
  EXPECT_DOUBLE_EQ(pg->value(1, 1).toDouble(), 40.0);  // change of 1 on this payment (several payments)
  EXPECT_EQ(pg->value(2, 0).toInt(), 1);  // money without a linked method
  // Only the second payment has change: 40 less 39. It is worked out from that payment's own
  // total, since 40 against the order's 89 would give none.
  EXPECT_DOUBLE_EQ(um(QStringLiteral("select troco_ifood from venda")).toDouble(), 1.0);
  EXPECT_EQ(TIntegracaoComandaWeb::CodigoFormaPagamento(QStringLiteral("online_credit_card")), 12);
  // Names are matched with their case, so "Money" is unknown and gives 0.
  EXPECT_EQ(TIntegracaoComandaWeb::CodigoFormaPagamento(QStringLiteral("Money")), 0);
}

TEST_F(IntegracaoComandaWebTest, AutomaticAcceptanceConfirmsAndFlagsForPrinting) {
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  // An answer of 200 or 204 is recorded as A. A 500 leaves the acceptance owed as P, to be sent
  // again, while a 409 is a refusal, R, and final.
  struct Caso {
    long long id;
    int status;
    const char* aceite;  // as recorded after the pass
  } casos[] = {{401, 204, "A"}, {402, 500, "P"}, {403, 409, "R"}, {404, 200, "A"}};  // flagged whatever it answered
  // Counts the confirmations the server has received for an order so far, over all passes.
  const auto confirmacoes = [&](long long id) {
    return servidor_->pedidos("POST", kRaiz + "/orders/" + QByteArray::number(id) + "/confirm").size();
  };
  for (const Caso& c : casos) {
    // The confirmation route has to be in place before the pass, because the pass that writes the
    // order also sends its acceptance.
    servidor_->rota("POST", kRaiz + "/orders/" + QByteArray::number(c.id) + "/confirm", c.status, "");
    listar(QByteArray(R"([{"id":)") + QByteArray::number(c.id) + "}]");
    pedido(c.id, pedidoPadrao(c.id));
    passar();
    EXPECT_EQ(confirmacoes(c.id), 1u) << c.id;
    // The print and confirmed flags are set in all four cases. The partner's answer changes the
    // acceptance letter and nothing else.
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), QStringLiteral("COMANDAWEB:%1").arg(c.id)),
              QStringLiteral("impressao:1 confirmado:1 aceite:%1 itens:5 pagamentos:1").arg(QLatin1String(c.aceite)))
        << c.id;
  }
  const auto confirmacao = servidor_->pedidos("POST", kRaiz + "/orders/401/confirm");
  EXPECT_EQ(confirmacao[0].cabecalho("X-API-KEY"), QByteArray("chave-123"));
  // The unanswered one is sent again by every later pass until the partner
  // takes it (the passes of 403 and 404 did), the refused one never.
  EXPECT_EQ(confirmacoes(402), 3u);
  servidor_->rota("POST", kRaiz + "/orders/402/confirm", 204, "");
  // Order 404, still on the list, is already imported, so the one confirmation this pass sends is
  // the one owed for 402.
  passar();
  EXPECT_EQ(confirmacoes(402), 4u);
  EXPECT_EQ(confirmacoes(403), 1u);
  // The date of acceptance is filled in together with the A, even though an earlier pass wrote the
  // sale.
  EXPECT_EQ(um(QStringLiteral("select aceite_integracao || ':' || (data_aceite_integracao is not null) from venda "
                              "where chave_integracao = 'COMANDAWEB:402'")),
            QStringLiteral("A:true"));
  passar();
  EXPECT_EQ(confirmacoes(402), 4u);
  // Without automatic acceptance nothing is owed and nothing is flagged.
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
  listar(R"([{"id":405}])");
  pedido(405, pedidoPadrao(405));
  passar();
  EXPECT_EQ(confirmacoes(405), 0u);
  // The dash means that no acceptance is recorded, which later passes take as nothing to send,
  // unlike P.
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), QStringLiteral("COMANDAWEB:405")),
            QStringLiteral("impressao:0 confirmado:0 aceite:- itens:5 pagamentos:1"));
}

TEST_F(IntegracaoComandaWebTest, AnAcceptanceAnotherPassIsSendingIsNotSentTwice) {
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  listar(R"([{"id":411}])");
  pedido(411, pedidoPadrao(411));
  servidor_->rota("POST", kRaiz + "/orders/411/confirm", 500, "");
  passar();  // written and owed: the partner did not take it
  const long long venda = contar(QStringLiteral("select ven_001 from venda where chave_integracao = 'COMANDAWEB:411'"));
  // From here on the partner would take the acceptance, so a missing second request can only come
  // from the lock and not from a failing answer.
  servidor_->rota("POST", kRaiz + "/orders/411/confirm", 204, "");
  // The other program holds the sale's acceptance lock (it is sending it now).
  auto outro = database().connect();
  // The lock has to be held by another connection: PostgreSQL grants an advisory lock again to the
  // session that already holds it. The key pairs a fixed name with the sale number, and the number
  // is cast because the two-part form takes 32-bit integers.
  outro->exec(QStringLiteral("select pg_advisory_lock(hashtext('VENDA.ACEITE_INTEGRACAO'), $1)"),
              {QVariant(static_cast<int>(venda))});
  TIntegracaoComandaWeb cliente(conn());
  // The call comes back with 0 while the lock is still held, so it skips the sale instead of
  // waiting. A blocking lock would hang the case here.
  EXPECT_EQ(cliente.EnviarAceitesPendentes(), 0);
  EXPECT_EQ(servidor_->pedidos("POST", kRaiz + "/orders/411/confirm").size(), 1u);
  // It recorded the answer before letting go: nothing is left to send.
  outro->exec(QStringLiteral("update venda set aceite_integracao = 'A' where ven_001 = $1"), {QVariant(venda)});
  // The lock belongs to the session, so closing this connection releases it. The answer was stored
  // one line earlier, which leaves no moment when the lock is free and the acceptance still looks
  // owed.
  outro.reset();
  EXPECT_EQ(cliente.EnviarAceitesPendentes(), 0);
  EXPECT_EQ(servidor_->pedidos("POST", kRaiz + "/orders/411/confirm").size(), 1u);
  // A sale cancelled while the acceptance was owed is never accepted.
  conn().exec(QStringLiteral("update venda set aceite_integracao = 'P', sit_001 = 2 where ven_001 = $1"), {QVariant(venda)});
  // The sale is marked P again, so its cancelled state is the one thing holding the acceptance
  // back.
  EXPECT_EQ(cliente.EnviarAceitesPendentes(), 0);
  EXPECT_EQ(servidor_->pedidos("POST", kRaiz + "/orders/411/confirm").size(), 1u);
}

// A pass whose connection dies at each statement of the order and its
// acceptance: the database holds nothing of the order or all of it with its
// flags, and the next pass finishes it with one acceptance, once.
class ComandaWebMorteTest : public IntegracaoComandaWebTest,
                            public ::testing::WithParamInterface<kvtest::PontoMortePedido> {};

TEST_P(ComandaWebMorteTest, TheNextPassFinishesTheOrderOnce) {
  // Each point names the statement at which the connection dies, whether the order was committed
  // by then, and whether the partner had already received the acceptance. The checks below follow
  // from those three values.
  const kvtest::PontoMortePedido& ponto = GetParam();
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  listar(R"([{"id":921}])");
  pedido(921, pedidoPadrao(921));
  servidor_->rota("POST", kRaiz + "/orders/921/confirm", 204, "");
  const auto aceites = [&] { return servidor_->pedidos("POST", kRaiz + "/orders/921/confirm").size(); };
  const QString chave = QStringLiteral("COMANDAWEB:921");
  const QString inteiro = QStringLiteral("impressao:1 confirmado:1 aceite:%1 itens:5 pagamentos:1");
  const auto antes = linhasGravadas();
  {
    auto vitima = database().connect();
    // The connection that does the killing has to be a separate one, since the victim is lost in
    // the middle of its own statement.
    kvtest::MorteNaInstrucao morte(*vitima, database().connect(), QString::fromLatin1(ponto.padrao));
    EXPECT_ANY_THROW(passar(vitima.get()));
    // A pattern that no longer matches a statement would let the pass finish and prove nothing, so
    // the case stops here.
    ASSERT_TRUE(morte.morreu()) << "no statement matched";
  }
  if (ponto.gravado) {
    // The flags and the owed acceptance, P, are committed together with the order. Were they
    // written afterwards, a death in between would leave a sale that no pass knows it must accept.
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('P')));
  } else {
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), QStringLiteral("nada"));
    EXPECT_EQ(linhasGravadas(), antes) << "customer and products go back with the order";
  }
  // If the partner heard the acceptance but the answer was never recorded, the sale is still P and
  // the next pass sends it again. That makes two requests in all, against one where the death came
  // earlier.
  const std::size_t ouvidos = ponto.aceiteOuvido ? 1 : 0;
  EXPECT_EQ(aceites(), ouvidos);

  // This pass runs on the fixture's healthy connection, with the same list as before, and must
  // need no repair by hand.
  EXPECT_EQ(passar().falhas, 0);
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('A')));
  EXPECT_EQ(aceites(), ouvidos + 1) << "the next pass sends the acceptance once";
  passar();
  EXPECT_EQ(aceites(), ouvidos + 1) << "and no later pass sends it again";
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('A')));
}
// One run of the case for each point in the list, named by the helper so that a failure shows
// where the connection died.
INSTANTIATE_TEST_SUITE_P(Pontos, ComandaWebMorteTest, ::testing::ValuesIn(kvtest::kPontosMortePedido),
                         kvtest::NomePontoMorte);

TEST_F(IntegracaoComandaWebTest, StatusCommandsTakeOnly200And204) {
  QPlainTextEdit memo;
  TIntegracaoComandaWeb cliente(conn());
  cliente.memo = &memo;
  servidor_->rota("POST", kRaiz + "/orders/7/ready", 200, "");
  servidor_->rota("POST", kRaiz + "/orders/7/cancel", 404, "");
  servidor_->rota("POST", kRaiz + "/orders/7/finalize", 204, "");
  // The log says dispatched for the ready command, so the line is looked up by that word.
  EXPECT_TRUE(cliente.PedidoPronto(7));
  EXPECT_FALSE(cliente.CancelarPedido(7));
  EXPECT_TRUE(cliente.FinalizarPedido(7));
  const QString log = memo.toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Pedido 7 Despachado.")));
  EXPECT_TRUE(log.contains(QStringLiteral("Pedido 7 Finalizado.")));
  EXPECT_FALSE(log.contains(QStringLiteral("Cancelado")));
  // With the server gone the next call gets a connection error and no status at all, which has to
  // count as a failure and not throw. TearDown resets the pointer again, which does no harm on an
  // empty one.
  servidor_.reset();  // nobody answers
  EXPECT_FALSE(cliente.AceitarPedido(7));
  // The acceptance line is logged even though the call returned false, whereas the refused
  // cancellation above left no line.
  EXPECT_TRUE(memo.toPlainText().contains(QStringLiteral("Pedido Aceito: 7")));
}

TEST_F(IntegracaoComandaWebTest, ThirdsAndQuartersOfAnItemOfQuantityTwo) {
  QByteArray corpo = pedidoPadrao(1101);
  // The text searched for is nine characters long, so the index lands just behind the opening
  // bracket. The replacement runs up to the payments member and must therefore bring its own
  // closing bracket and comma.
  const int ini = corpo.indexOf("\"items\":[") + 9;
  corpo.replace(ini, corpo.indexOf("\"payments\"") - ini,
                R"({"status":"active","name":"Pizza","quantity":2,"unit_price":0,"external_code":"PZ","item_id":"PZ",
                    "options":[{"name":"1/3 A","quantity":1,"unit_price":10,"external_code":"A","option_id":"a"},
                               {"name":"1/4 B","quantity":1,"unit_price":8,"external_code":"B","option_id":"b"},
                               {"name":"Borda","quantity":3,"unit_price":1.5,"external_code":"C","option_id":"c"}]}],)");
  listar(R"([{"id":1101}])");
  pedido(1101, corpo);
  ASSERT_EQ(passar().importados, 1);
  auto l = conn().exec(QStringLiteral("select ite_002, ite_003, ite_005 from vendaitem order by ite_001"));
  ASSERT_EQ(l->rows(), 4);
  // A flavour's line is its share of the price (0.666 x 30 would be 19.98).
  const double esperado[][3] = {{2, 0, 0}, {0.666, 30, 20}, {0.5, 32, 16}, {6, 1.5, 9}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(l->value(i, c).toDouble(), esperado[i][c], 1e-9) << i << "," << c;
}

// The flavours of a pizza add up to its price to the cent: the last one takes
// what the others leave.
TEST_F(IntegracaoComandaWebTest, TheThirdsOfAPizzaAddUpToItsPrice) {
  // In the second row the prices add up to 10.00. The first two round to 3.33 each, and the last
  // takes 10.00 less 6.66, which is 3.34.
  const struct {
    const char* precos;  // unit_price of each third
    double linhas[3];
  } casos[] = {{"15,15,15", {15, 15, 15}}, {"3.3333,3.3333,3.3334", {3.33, 3.33, 3.34}}};
  // A new id for each round, because a repeated one would be skipped as already imported.
  int pedidoId = 1200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.precos);
    // The query below does not filter by sale, so the lines of the round before have to go.
    conn().exec(QStringLiteral("delete from vendaitem"));
    const QStringList p = QString::fromLatin1(c.precos).split(u',');
    QByteArray corpo = pedidoPadrao(++pedidoId);
    const int ini = corpo.indexOf("\"items\":[") + 9;
    corpo.replace(ini, corpo.indexOf("\"payments\"") - ini,
                  QStringLiteral(R"({"status":"active","name":"Pizza","quantity":1,"unit_price":0,"external_code":"PZ",)"
                                 R"("item_id":"PZ","options":[)"
                                 R"({"name":"1/3 A","quantity":1,"unit_price":%1,"external_code":"A","option_id":"a"},)"
                                 R"({"name":"1/3 B","quantity":1,"unit_price":%2,"external_code":"B","option_id":"b"},)"
                                 R"({"name":"1/3 C","quantity":1,"unit_price":%3,"external_code":"C","option_id":"c"}]}],)")
                      .arg(p[0], p[1], p[2])
                      .toUtf8());
    listar(QStringLiteral(R"([{"id":%1}])").arg(pedidoId).toUtf8());
    pedido(pedidoId, corpo);
    ASSERT_EQ(passar().importados, 1);
    auto l = conn().exec(QStringLiteral("select ite_002, ite_005 from vendaitem where ite_001 > 1 order by ite_001"));
    ASSERT_EQ(l->rows(), 3);
    double soma = 0;
    for (int i = 0; i < 3; ++i) {
      // Each third keeps the quantity 0.333, so the quantities add up to 0.999. The exact price
      // therefore has to come from the line totals and not from quantity times unit price.
      EXPECT_NEAR(l->value(i, 0).toDouble(), 0.333, 1e-9);
      EXPECT_NEAR(l->value(i, 1).toDouble(), c.linhas[i], 1e-9) << i;
      soma += l->value(i, 1).toDouble();
    }
    EXPECT_NEAR(soma, c.linhas[0] + c.linhas[1] + c.linhas[2], 1e-9);
  }
}

// The writer on its own: what the header takes from its properties.
TEST_F(IntegracaoComandaWebTest, TheWriterTruncatesTheNoteAndWritesNullsForNoTableAndNoSchedule) {
  conn().exec(QStringLiteral("delete from caixa"));
  // Session 8 has the higher number but status 2, while 7 has status 4. Getting 7 below shows that
  // the status decides before the number does.
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao) values "
                             "(7, 1, localtimestamp, localtime, 1, 4), (8, 1, localtimestamp, localtime, 1, 2)"));
  // Tables -1 and 0 are both stored as NULL, and 12 is kept. The scheduled case is one of those
  // without a table.
  struct Caso {
    int mesa;
    bool agendado;
  } casos[] = {{-1, false}, {0, true}, {12, false}};
  for (const Caso& c : casos) {
    TIntegracaoPedido w(conn());
    w.id_empresa = 1;
    w.total = 30;
    w.desconto = 2.5;
    w.tipo = QStringLiteral("D");
    // The note is 250 letters long in lower case; 200 in upper case are expected back.
    w.observacao_ifood = QString(250, QLatin1Char('a'));
    w.ven_025 = c.mesa;
    if (c.agendado) {
      // Date and time are two properties of the same type, stored in two columns. Leaving both
      // unset is what gives NULL in each.
      w.data_agendamento = QDateTime(QDate(2026, 12, 24), QTime(0, 0));
      w.hora_agendamento = QDateTime(QDate(2026, 12, 24), QTime(19, 30));
    }
    w.data_hora = w.data_hora2 = kAgora;
    const long long id = w.GravarPedido();
    auto v = conn().exec(QStringLiteral("select ven_009, observacao_ifood, ven_025, data_agendamento, hora_agendamento, "
                                        "id_caixa_abertura, ven_029, chave_integracao from venda where ven_001 = %1").arg(id));
    ASSERT_EQ(v->rows(), 1);
    // The sale's value is the total less the discount: 30 - 2.50 = 27.50.
    EXPECT_DOUBLE_EQ(v->value(0, 0).toDouble(), 27.5);
    EXPECT_EQ(v->value(0, 1).toString(), QString(200, QLatin1Char('A')));
    EXPECT_EQ(v->isNull(0, 2), c.mesa < 1) << c.mesa;
    EXPECT_EQ(v->isNull(0, 3), !c.agendado);
    EXPECT_EQ(v->isNull(0, 4), !c.agendado);
    EXPECT_EQ(v->value(0, 5).toInt(), 7);  // the newest open cash session
    // The writer keeps the sequence number it used, so the caller can read it after the sale is
    // written.
    EXPECT_EQ(v->value(0, 6).toLongLong(), w.sequencia);
    EXPECT_TRUE(v->isNull(0, 7));  // a sale written without a key has none
    // The schedule is cleared by the write, so a writer used for another order does not pass this
    // one's date on to it.
    EXPECT_FALSE(w.data_agendamento.isValid());
  }
  // The sessions are removed because other cases expect a sale without an open session.
  conn().exec(QStringLiteral("delete from caixa"));
}

// A failure at any line of an order leaves nothing of it; the next pass imports it whole.
TEST_F(IntegracaoComandaWebTest, AFailureAtAnyLineLeavesNoRowAndTheNextPassImportsTheOrder) {
  conn().execScript(QStringLiteral(
      "create table if not exists falha_teste (tabela text, linha int);"
      "create or replace function falhar_teste() returns trigger language plpgsql as $$ declare n int := 0; begin "
      "  if TG_TABLE_NAME = 'vendaitem' then n := NEW.ite_001; end if; "
      "  if exists (select 1 from falha_teste f where f.tabela = TG_TABLE_NAME and f.linha in (0, n)) then "
      "    raise exception 'falha injetada'; end if; return NEW; end $$;"
      "create trigger t_falha_item before insert on vendaitem for each row execute function falhar_teste();"
      "create trigger t_falha_pag before insert on venda_pag_antecipado for each row execute function falhar_teste();"
      "create trigger t_falha_mat before insert on materiais for each row execute function falhar_teste();"));
  listar(R"([{"id":501}])");
  pedido(501, pedidoPadrao(501));
  struct Caso {
    const char* tabela;
    int linha;
  } casos[] = {{"vendaitem", 1}, {"vendaitem", 3}, {"vendaitem", 5}, {"venda_pag_antecipado", 0}, {"materiais", 0}};
  const auto antes = linhasGravadas();
  for (const Caso& c : casos) {
    // The triggers stay in place for all rounds and only this table changes, so each round fails
    // at exactly one chosen point.
    conn().execScript(QStringLiteral("delete from falha_teste; insert into falha_teste values ('%1', %2)")
                    .arg(QString::fromLatin1(c.tabela)).arg(c.linha));
    QPlainTextEdit memo;
    const auto p = passar(nullptr, &memo);
    // The order counts as failed, and the pass still returns normally instead of throwing.
    EXPECT_EQ(p.falhas, 1) << c.tabela << c.linha;
    EXPECT_TRUE(memo.toPlainText().contains(QStringLiteral("falha injetada"))) << memo.toPlainText().toStdString();
    EXPECT_EQ(linhasGravadas(), antes) << c.tabela << c.linha;
    EXPECT_EQ(dataPesquisa(), QString()) << "the window must not move past a failed order";
  }
  // With the table empty the triggers let each row through, which makes the next pass an ordinary
  // one.
  conn().exec(QStringLiteral("delete from falha_teste"));
  QPlainTextEdit memo;
  // The order is still listed and no sale was left behind, so it is not mistaken for one already
  // imported.
  EXPECT_EQ(passar(nullptr, &memo).importados, 1) << memo.toPlainText().toStdString();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), antes[1] + 5);
  EXPECT_EQ(dataPesquisa(), QStringLiteral("19/12/2026 14:30:00"));
}

// NaN, the infinities and numbers past the amounts the system takes are no
// amounts: the order is refused with the connector's line and leaves no row.
// (A bare 1e400 makes no JSON the parser takes: that order is refused as an
// invalid answer.)
TEST_F(IntegracaoComandaWebTest, AnOrderWithNaNOrInfiniteNumbersIsRefusedWhole) {
  // JSON has no literal for these values, so they arrive as text that a number conversion may well
  // accept. The finite 1e20 tests the upper limit and -1e20 the lower one, each in a different
  // part of the order.
  struct Caso {
    const char* de;
    const char* para;
  } casos[] = {
      {R"("unit_price":40.0)", R"("unit_price":"NaN")"},   {R"("quantity":2,"unit_price":"2.50")", R"("quantity":"inf","unit_price":"2.50")"},
      {R"("total":89.0,)", R"("total":"Infinity",)"},      {R"("delivery_fee":"5.00")", R"("delivery_fee":"-inf")"},
      {R"("change_for":100)", R"("change_for":"1e20")"},    {R"({"total":1})", R"({"total":"-1e20"})"},
  };
  const auto antes = linhasGravadas();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.para);
    QByteArray corpo = pedidoPadrao(601);
    // Without this check a replacement that found nothing would send a good order, and the failure
    // would point at the wrong place.
    ASSERT_TRUE(corpo.contains(c.de));
    corpo.replace(c.de, c.para);
    listar(R"([{"id":601}])");
    pedido(601, corpo);
    QPlainTextEdit memo;
    const auto p = passar(nullptr, &memo);
    EXPECT_EQ(p.importados, 0);
    EXPECT_EQ(p.falhas, 1);
    EXPECT_TRUE(memo.toPlainText().contains(QStringLiteral("Erro ao integrar o Pedido 601: valor inválido no campo")))
        << memo.toPlainText().toStdString();
    // Some of the bad values sit behind items that are fine, so equal counts mean that no part of
    // the order stays, products included.
    EXPECT_EQ(linhasGravadas(), antes);
  }
}

TEST_F(IntegracaoComandaWebTest, AFailingCustomerStepGivesASaleWithoutCustomer) {
  conn().execScript(QStringLiteral(
      "create or replace function falhar_cliente() returns trigger language plpgsql as $$ begin raise exception 'sem cliente'; end $$;"
      "create trigger t_falha_cli before insert or update on clientes for each row execute function falhar_cliente();"));
  listar(R"([{"id":601},{"id":602}])");
  pedido(601, pedidoPadrao(601));
  // An order without customer, address or arrays reads them as empty.
  pedido(602, R"({"id":602,"order_type":"onsite","total":10})");
  const auto p = passar();
  EXPECT_EQ(p.importados, 2);
  // PostgreSQL ends a transaction at its first error, so a failed customer step has to be undone
  // on its own for the sale to go on. Customer 0 stands for none.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where cli_001 = 0")), 2);
  // A customer without a name is none (and makes no nameless customer).
  conn().exec(QStringLiteral("drop trigger t_falha_cli on clientes"));
  listar(R"([{"id":603}])");
  pedido(603, R"({"id":603,"order_type":"onsite","total":10,"customer":{"name":null,"phone":"1"}})");
  EXPECT_EQ(passar().importados, 1);
  // The two sales from before plus this one.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda where cli_001 = 0")), 3);
  // Neither the failed steps nor the nameless customer left a row behind.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes where cli_001 > 0")), 0);
  // Losing the customer must not cost the order its lines: all five are there.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem i join venda v on v.ven_001 = i.ven_001 where v.pedido_ifood = '601'")), 5);
}

TEST_F(IntegracaoComandaWebTest, AStoredAddressStaysWhenTheOrderHasNoneAndOnlyTheCompanysNamesakeIsTaken) {
  // Two customers share the name in different companies, and the one of company 2 has the lower
  // number. A search by name alone could pick the wrong one.
  conn().exec(QStringLiteral(
      "insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_012) values "
      "(50, 2, 'JOANA D''ARC', 'OUTRA EMPRESA', '1'), (51, 1, 'JOANA D''ARC', 'RUA GUARDADA', '2')"));
  QByteArray corpo = pedidoPadrao(701);
  // Cuts the whole address out of the body, up to the items, so the member is absent and not just
  // empty.
  corpo.replace(corpo.mid(corpo.indexOf("\"delivery_address\""), corpo.indexOf("\"items\"") - corpo.indexOf("\"delivery_address\"")), "");
  listar(R"([{"id":701}])");
  pedido(701, corpo);
  passar();
  EXPECT_EQ(um(QStringLiteral("select cli_001 from venda")).toInt(), 51);
  EXPECT_EQ(um(QStringLiteral("select cep_004 from clientes where cli_001 = 51 and emp_001 = 1")).toString(), QStringLiteral("RUA GUARDADA"));
  // The phone is renewed from the order while the address stays, so an empty part of an order does
  // not erase what is stored.
  EXPECT_EQ(um(QStringLiteral("select cli_012 from clientes where cli_001 = 51 and emp_001 = 1")).toString(), QStringLiteral("11999990000"));
  EXPECT_EQ(um(QStringLiteral("select cep_004 from clientes where cli_001 = 50")).toString(), QStringLiteral("OUTRA EMPRESA"));
}

// Another connection wrote the order's key first (not yet committed while this
// pass checks): this pass waits, meets the key, rolls back and accepts nothing.
TEST_F(IntegracaoComandaWebTest, AnOrderAnotherConnectionWroteFirstIsNotWrittenAgain) {
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  listar(R"([{"id":801}])");
  pedido(801, pedidoPadrao(801));
  servidor_->rota("POST", kRaiz + "/orders/801/confirm", 200, "");
  auto outra = database().connect();
  outra->StartTransaction();
  // The row is not committed yet, so other connections cannot see it, but its key already makes a
  // second insert of the same key wait.
  outra->exec(QStringLiteral("insert into venda (ven_001, emp_001, pedido_ifood, chave_integracao) values (9000, 1, '801', 'COMANDAWEB:801')"));
  // Counted on a third connection that does not see the open insert, which is why the sales differ
  // by one later on.
  const auto antes = linhasGravadas();
  auto minha = database().connect();
  QPlainTextEdit memo;
  TIntegracaoComandaWeb::Passagem p;
  // The helper runs the pass until it is blocked and then lets the other connection commit. An
  // empty text means that the wait really took place.
  const QString falha = kvtest::ConcorrerComBloqueio(
      conn(), *minha, [&] { p = passar(minha.get()); }, [&] { outra->Commit(); });
  EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
  // Meeting the key counts as skipped and not as failed, since the order is in the database after
  // all.
  EXPECT_EQ(p.ignorados, 1);
  EXPECT_EQ(p.importados, 0);
  auto depois = linhasGravadas();
  EXPECT_EQ(depois[0], antes[0] + 1);  // only the other connection's sale
  // The sales were checked just above. Setting that entry equal lets one comparison cover the
  // other tables, where the customer and products of the rolled-back order would show.
  depois[0] = antes[0];
  EXPECT_EQ(depois, antes);
  EXPECT_TRUE(servidor_->pedidos("POST", kRaiz + "/orders/801/confirm").empty());
  // Once committed, the order is skipped without being asked for.
  passar();
  // The one request dates from the blocked pass. Now that the sale can be seen, the order is known
  // before it is asked for.
  EXPECT_EQ(servidor_->pedidos("GET", kRaiz + "/orders/801").size(), 1u);
}

TEST_F(IntegracaoComandaWebTest, TwoImportingAtOnceWriteOneSale) {
  QByteArray lista = "[";
  for (int id = 901; id <= 905; ++id) {
    pedido(id, pedidoPadrao(id));
    lista += (id > 901 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) + "}";
  }
  listar(lista + "]");
  auto a = database().connect();
  auto b = database().connect();
  // Both threads add to it, so it has to be atomic.
  std::atomic<int> importados{0};
  // Each thread has its own connection and its own client and shares nothing but the server and
  // the database. No memo is set, because a Qt widget may be used from the main thread alone.
  auto rodar = [&](db::Connection* c) {
    TIntegracaoComandaWeb cliente(*c);
    cliente.BuscarPedidos();
    importados += cliente.UltimaPassagem().importados;
  };
  std::thread ta(rodar, a.get());
  std::thread tb(rodar, b.get());
  ta.join();
  tb.join();
  // Which thread wins an order is left open. Only the sum is fixed: each order is counted as
  // imported once.
  EXPECT_EQ(importados.load(), 5);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda")), 5);
  EXPECT_EQ(contar(QStringLiteral("select count(distinct pedido_ifood) from venda")), 5);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 25);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from venda_pag_antecipado")), 5);
  // All five orders use the same products, so both threads may try to create them at the same
  // moment. One row for each of them must be left.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from materiais where id_integracao in ('PZ1','o1','o2','G1','L1')")), 5);
}

TEST_F(IntegracaoComandaWebTest, ADeeplyNestedAnswerSurvives) {
  QByteArray fundo;
  // Deep enough to exhaust the stack of code that calls itself once per level, in the parser, in
  // the search or when the tree is freed.
  const int niveis = 50000;
  for (int i = 0; i < niveis; ++i) fundo += "{\"a\":";
  fundo += "1";
  for (int i = 0; i < niveis; ++i) fundo += "}";
  // The nested part comes before the id, so the search has to go all the way down and back up
  // before it reaches 1001.
  listar(QByteArray(R"([{"extra":)") + fundo + R"(,"id":1001}])");
  pedido(1001, pedidoPadrao(1001, QByteArray("\"extra\":") + fundo + ","));
  EXPECT_EQ(passar().importados, 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 5);
  // Each level has a member with the wanted name, but its value is an object. The search goes into
  // objects instead of returning them, so the answer is the innermost 1.
  EXPECT_EQ(TIntegracaoComandaWeb::getCamposJsonString(QString::fromLatin1(fundo), QStringLiteral("a")), QStringLiteral("1"));
}

// One pass over 50 orders of 10 lines each (five items with one add-on), the
// products known from the first round on.
// Run by hand: test_common --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Benchmark*'
TEST_F(IntegracaoComandaWebTest, DISABLED_BenchmarkOnePassOver50OrdersOf10Lines) {
  // Product ids repeat from order to order, so ten products serve all 500 lines.
  QByteArray lista = "[";
  for (int id = 1; id <= 50; ++id) {
    QByteArray itens;
    for (int i = 1; i <= 5; ++i)
      itens += (i > 1 ? "," : "") + QByteArray(R"({"status":"active","name":"Produto )") + QByteArray::number(i) +
               R"(","quantity":1,"unit_price":10,"external_code":"P)" + QByteArray::number(i) + R"(","item_id":"I)" +
               QByteArray::number(i) + R"(","options":[{"name":"Adicional )" + QByteArray::number(i) +
               R"(","quantity":1,"unit_price":1,"external_code":"null","option_id":"A)" + QByteArray::number(i) + "\"}]}";
    QByteArray corpo = pedidoPadrao(id);
    const int ini = corpo.indexOf("\"items\":[") + 9;
    const int fim = corpo.indexOf("\"payments\"");
    corpo.replace(ini, fim - ini, itens + "],");
    pedido(id, corpo);
    lista += (id > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) + "}";
  }
  listar(lista + "]");
  std::vector<double> ms;
  for (int rodada = 0; rodada < 7; ++rodada) {
    // Without the sales the same 50 orders count as new again. The products stay, so later rounds
    // measure the import without creating them.
    conn().execScript(QStringLiteral("delete from venda; delete from vendaitem; delete from venda_pag_antecipado"));
    QElapsedTimer t;
    t.start();
    const auto p = passar();
    ms.push_back(t.nsecsElapsed() / 1e6);
    // A round that imported less would be faster for the wrong reason, so it stops the
    // measurement.
    ASSERT_EQ(p.importados, 50);
    ASSERT_EQ(contar(QStringLiteral("select count(*) from vendaitem")), 500);
  }
  std::printf("primeira passagem (produtos criados) %.0f ms\n", ms.front());
  // The first round created the products and is reported apart, before the sort mixes the times.
  ms.erase(ms.begin());
  std::sort(ms.begin(), ms.end());
  // Of the six rounds left, index 3 is the fourth fastest, the upper of the two in the middle.
  std::printf("passagem de 50 pedidos x 10 linhas: mediana %.0f ms, melhor %.0f ms, pior %.0f ms\n", ms[ms.size() / 2],
              ms.front(), ms.back());
}

TEST(GetCamposJsonString, ReadsTheFirstMemberDepthFirstWithoutArrays) {
  // Values come back as text: a number as written, a null as the word null. A member holding ""
  // ends the search just like a filled one, so the empty result for text that is no JSON, or for
  // an array at the top, looks the same as an empty value.
  struct Caso {
    const char* json;
    const char* chave;
    const char* valor;
  } casos[] = {
      {R"({"a":{"id":5},"id":7})", "id", "5"},          // nested first, where it appears
      {R"({" ID ":"x"})", "id", "x"},                    // trimmed, case ignored
      {R"({"l":[{"id":1}],"id":2})", "id", "2"},        // arrays are not entered
      {R"({"obs":null})", "obs", "null"},
      {R"({"t":true,"n":12.5})", "n", "12.5"},
      {R"({"s":"","s2":"b"})", "s", ""},                 // the first hit ends the search
      {R"({"nome":"Ãçaí d'\"x\""})", "nome", "Ãçaí d'\"x\""},
      {"nada", "id", ""},
      {R"([{"id":1}])", "id", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TIntegracaoComandaWeb::getCamposJsonString(QString::fromUtf8(c.json), QString::fromLatin1(c.chave)),
              QString::fromUtf8(c.valor))
        << c.json;
}

TEST(ChaveIntegracao, OneKeyPerOriginAndOrder) {
  // Blanks around the number are cut off; otherwise " 101 " and "101" would make two keys, and so
  // two sales, for one order. The origin in front keeps equal numbers from different partners
  // apart.
  EXPECT_EQ(ChaveIntegracaoPedido(OrigemPedido::ComandaWeb, QStringLiteral(" 101 ")), QStringLiteral("COMANDAWEB:101"));
  EXPECT_EQ(ChaveIntegracaoPedido(OrigemPedido::Ecommerce, QStringLiteral("9")), QStringLiteral("ECOMMERCE:9"));
  // The order id is kept as text with its case unchanged, because it need not be a number.
  EXPECT_EQ(ChaveIntegracaoPedido(OrigemPedido::IFood, QStringLiteral("ab-1")), QStringLiteral("IFOOD:ab-1"));
}

}  // namespace
