// The merchant client's import of iFood orders into the real server, with the
// companion's writer installed and iFood and the postal-code service as local
// stand-ins: the header, line and payment rows of each kind of order, the
// products it creates and finds again, automatic acceptance, an order written
// whole or not at all and once; then the status jobs as iFood answers them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <clocale>
#include <functional>
#include <nlohmann/json.hpp>

#include "MerchantTeste.h"
#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "ServidorHttpLocal.h"
#include "SubstitutoIFood.h"
#include "TestDatabase.h"
#include "common/IntegracaoPedido.h"
#include "common/MerchantIfood.h"
#include "common/PedidoCliente.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

using nlohmann::json;

namespace {

// The instant the installed clock returns, so nothing that asks app::Clock for the time depends on
// the day the tests run. It carries no zone, so Qt reads it as local time.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 0, 0));
// Payment form ids that the expected rows below compare against. An online payment is expected
// under kFormaOnline whatever its method; cash and credit paid offline keep forms of their own.
constexpr int kFormaDinheiro = 71, kFormaCredito = 72, kFormaOnline = 73;

// The order that the cases start from and then edit. Unedited, it imports as 40 of items plus a
// delivery fee of 5, paid by one offline credit payment of 45, so a case that changes one amount
// has to change the others that depend on it.
json pedidoBase(const std::string& id) { return kvtest::PedidoMerchantBase(id); }

// Builds one option of an item. price is the unit price times the quantity, while addition travels
// apart and is not inside it: a price of 20, quantity 1 and addition 1 give price 20 and addition
// 1, and the import is expected to charge 21.
json opcao(const std::string& id, const std::string& nome, double preco, int qtd, double adicional = 0,
           const std::string& codigo = "") {
  return json{{"id", id},         {"name", nome},      {"externalCode", codigo}, {"quantity", qtd},
              {"unitPrice", preco}, {"price", preco * qtd}, {"addition", adicional}};
}

// Builds one discount split between its two sponsors. Both sponsors are listed even at zero, which
// lets the tests check that a zero share is left out of the observation: beneficio("DELIVERY_FEE",
// 0, 3) is expected to show only "MERCHANT 3,00".
json beneficio(const std::string& alvo, double ifood, double loja) {
  json valores = json::array();
  valores.push_back({{"name", "IFOOD"}, {"value", ifood}});
  valores.push_back({{"name", "MERCHANT"}, {"value", loja}});
  return json{{"target", alvo}, {"value", ifood + loja}, {"sponsorshipValues", valores}};
}

using Pagamento = kvtest::PagamentoImportado;

// The expected sale header of one case. The cases fill it by position, so a field that is moved or
// inserted shifts the values after it, often without a compile error because so many of them are
// doubles.
struct Cabecalho {
  double entrega, total, desconto;
  bool taxaEntrega, retirada;
  // Compared as text, because the column reads back as "0" or "1" and not as a Boolean.
  const char* descontoIfood;
  double totalDescontoIfood, taxaAdicional, troco;
  const char* observacao;
};

// Gives each test a prepared database, a local iFood and a local postal-code server, and keeps
// alive the order being imported. Tests drive the importer through importar and then read the
// tables back, so they check what was stored as well as what was returned.
class MerchantImportacaoTest : public kvtest::ImportacaoIFoodTest {
 protected:
  // The database comes first because the preparation and the query for the unidentified form need
  // its connection. The query comes last, since the form's id is taken from the prepared table and
  // not fixed here.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoMerchant>());
    kvtest::PrepararImportacaoMerchant(conn(), ifood, cep, kAgora);
    naoIdentificada = inteiro("SELECT FOR_001 FROM FORMAPGTO WHERE FOR_002 = 'NAO IDENTIFICADA' ORDER BY FOR_001");
  }
  // The order writer and the clock are installed through global functions, so both are put back
  // before the base class closes down; otherwise the next test in the same process would inherit
  // them.
  void TearDown() override {
    DefinirGravadorPedidoIFood(nullptr);
    app::setClock({});
    DbTest::TearDown();
  }

  // Reads the order as the cycle does and imports it.
  bool importar(TMerchantIfood& m, const json& j, bool confirmado = false) {
    // The fixture owns the parsed order and the importer only gets a raw pointer to it. The
    // pointer lasts until the next importar call, which replaces the order, so tests may look at
    // pedido after an import but only at the latest one.
    pedido = TMerchantPedido::FromJsonString(QString::fromStdString(j.dump()));
    m.Pedido = pedido.get();
    // Tells the importer whether iFood already has this order as confirmed; the value ends up in
    // confirmou_ifood without a confirm request being sent.
    m.confirmado = confirmado;
    return m.Integrar();
  }

  // One stored line next to its product's description. The defaulted equality compares the doubles
  // exactly, which is why the test of fractions compares field by field with EXPECT_DOUBLE_EQ
  // instead.
  struct Linha {
    QString descricao;
    double quantidade, unitario, total;
    QString obs;
    int tipo;
    bool operator==(const Linha&) const = default;
  };
  // Reads an order's lines in the order of ite_001, so an index here matches the position in which
  // the line was written. The product is joined by company as well as by id, and a null
  // observation reads as empty text.
  QList<Linha> linhas(const QString& id) {
    QList<Linha> r;
    auto q = conn().exec(QStringLiteral("SELECT m.mat_003, i.ite_002, i.ite_003, i.ite_005, coalesce(i.ite_006, ''),"
                                        " i.tipo_produto FROM vendaitem i JOIN venda v ON v.ven_001 = i.ven_001"
                                        " JOIN materiais m ON m.mat_001 = i.mat_001 AND m.emp_001 = i.emp_001"
                                        " WHERE v.pedido_ifood = '%1' ORDER BY i.ite_001")
                             .arg(id));
    for (int i = 0; i < q->rows(); ++i)
      r << Linha{q->value(i, 0).toString(), q->value(i, 1).toDouble(), q->value(i, 2).toDouble(),
                 q->value(i, 3).toDouble(), q->value(i, 4).toString(), q->value(i, 5).toInt()};
    return r;
  }

  kvtest::SubstitutoIFood ifood;
  kvtest::ServidorHttpLocal cep;
  // Must outlive the importer's use of it, since the importer holds a plain pointer to this
  // object.
  std::unique_ptr<TMerchantPedido> pedido;
  // Id of the form that receives payments whose method matches no known one. The table of cases is
  // built inside the test body, after SetUp has filled this in.
  int naoIdentificada = 0;
};

// ---------------------------------------------------------------- the shapes of an order

TEST_F(MerchantImportacaoTest, EachShapeOfOrderGivesItsHeaderAndPaymentRows) {
  // One shape of order: mudar edits the base JSON in place, and cab and pagamentos are what the
  // database must hold afterwards.
  struct Caso {
    const char* nome;
    std::function<void(json&)> mudar;
    Cabecalho cab;
    QList<Pagamento> pagamentos;
  };
  // When iFood delivers, the fee is not the store's income. The header is then expected with a fee
  // of 0 and a total of 40, and the fee of 5 comes off the payment: 45 - 5 = 40.
  const auto ifoodEntrega = [](json& j) { j["delivery"]["deliveredBy"] = "IFOOD"; };
  // The customer comes to the store: no delivery, no fee.
  const auto noBalcao = [](json& j, const char* tipo) {
    j["orderType"] = tipo;
    j.erase("delivery");
    // Fee, order amount and payment change together so that the order still adds up: 40 of items,
    // no fee, 40 paid. Changing only one would test an order that contradicts itself.
    j["total"]["deliveryFee"] = 0;
    j["total"]["orderAmount"] = 40;
    j["payments"]["methods"][0]["value"] = 40;
  };
  // Pagamento rows read as form, amount, additional fee noted on that payment, and type. The
  // amounts are meant to be checked by hand against the base order of 40 plus 5.
  const std::vector<Caso> casos{
      {"entrega da loja", [](json&) {},
       {5, 45, 0, true, false, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaCredito, 45, 0, "OFFLINE"}}},
      {"entrega do iFood: cartão menos a taxa", ifoodEntrega,
       {0, 40, 0, false, true, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaCredito, 40, 0, "OFFLINE"}}},
      {"retirada no balcão",
       [&](json& j) { noBalcao(j, "TAKEOUT"); },
       {0, 40, 0, false, true, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaCredito, 40, 0, "OFFLINE"}}},
      {"mesa",
       [&](json& j) {
         noBalcao(j, "INDOOR");
         j["indoor"] = {{"mode", "TABLE"}, {"table", "12"}};
         // Free text of the order, expected at the end of the observation after a comma and in
         // capitals, as "MESA 12".
         j["extraInfo"] = "mesa 12";
       },
       {0, 40, 0, false, true, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE  ,MESA 12"},
       {{kFormaCredito, 40, 0, "OFFLINE"}}},
      {"desconto meio a meio, loja entrega",
       [](json& j) {
         // The store's half goes to the sale's discount and iFood's half to total_desconto_ifood,
         // while the total stays before discounts: 45 - 2.50 - 2.50 = 40, which is the payment.
         j["benefits"] = json::array({beneficio("CART", 2.5, 2.5)});
         j["total"]["benefits"] = 5;
         j["total"]["orderAmount"] = 40;
         j["payments"]["methods"][0]["value"] = 40;
       },
       {5, 45, 2.5, true, false, "1", 2.5, 0, 0,
        "0800 123, PGTO BANDEIRA: VISA OFFLINE  DESCONTO: IFOOD 2,50, MERCHANT 2,50, "},
       {{kFormaCredito, 40, 0, "OFFLINE"}}},
      {"desconto na taxa de entrega, iFood entrega: a parte da loja volta ao pagamento",
       [&](json& j) {
         // Two effects meet here. The customer pays 45 - 8 = 37; the fee of 5 comes off because
         // iFood delivers, and the 3 the store gave towards that fee goes back on: 37 - 5 + 3 =
         // 35. That equals the items less the cart discount, 40 - 5. The 3 shows in the
         // observation but not in the header's discount.
         ifoodEntrega(j);
         j["benefits"] = json::array({beneficio("CART", 2.5, 2.5), beneficio("DELIVERY_FEE", 0, 3)});
         j["total"]["benefits"] = 8;
         j["total"]["orderAmount"] = 37;
         j["payments"]["methods"][0]["value"] = 37;
       },
       {0, 40, 2.5, false, true, "1", 2.5, 0, 0,
        "0800 123, PGTO BANDEIRA: VISA OFFLINE  DESCONTO: IFOOD 2,50, MERCHANT 2,50, MERCHANT 3,00, "},
       {{kFormaCredito, 35, 0, "OFFLINE"}}},
      {"taxa adicional com dois meios",
       [](json& j) {
         // The additional fee raises the total to 45 + 1.99 = 46.99 and is noted on a single
         // payment, here the 30 by credit. The other row keeps 0, so summing that column over the
         // rows counts the fee once.
         j["additionalFees"] = json::array({{{"type", "SMALL_ORDER_FEE"}, {"value", 1.99}}});
         j["total"]["orderAmount"] = 46.99;
         j["payments"]["methods"] = json::array(
             {{{"method", "CREDIT"}, {"type", "OFFLINE"}, {"value", 30}, {"card", {{"brand", "MASTERCARD"}}}},
              {{"method", "CASH"}, {"type", "OFFLINE"}, {"value", 16.99}}});
       },
       {5, 46.99, 0, true, false, "0", 0, 1.99, 0, "0800 123, PGTO BANDEIRA: MASTERCARD OFFLINE "},
       {{kFormaCredito, 30, 1.99, "OFFLINE"}, {kFormaDinheiro, 16.99, 0, "OFFLINE"}}},
      {"taxa adicional com um meio",
       [](json& j) {
         // The fee is noted beside the payment and not taken out of it: the row keeps the full
         // 45.99 with 0.99 next to it.
         j["additionalFees"] = json::array({{{"type", "SMALL_ORDER_FEE"}, {"value", 0.99}}});
         j["total"]["orderAmount"] = 45.99;
         j["payments"]["methods"][0]["value"] = 45.99;
       },
       {5, 45.99, 0, true, false, "0", 0, 0.99, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaCredito, 45.99, 0.99, "OFFLINE"}}},
      // The fee comes off once, from the first payment that covers it, so the
      // payments add up to the sale.
      {"dois meios, iFood entrega: a taxa sai de um só",
       [&](json& j) {
         ifoodEntrega(j);
         // The first payment covers the fee of 5 and carries it alone: 20 - 5 = 15, and the 25 in
         // cash is untouched, 40 together.
         j["payments"]["methods"] = json::array(
             {{{"method", "CREDIT"}, {"type", "OFFLINE"}, {"value", 20}, {"card", {{"brand", "VISA"}}}},
              {{"method", "CASH"}, {"type", "OFFLINE"}, {"value", 25}}});
       },
       {0, 40, 0, false, true, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaCredito, 15, 0, "OFFLINE"}, {kFormaDinheiro, 25, 0, "OFFLINE"}}},
      {"o primeiro meio não cobre a taxa",
       [&](json& j) {
         ifoodEntrega(j);
         // A payment of 3 cannot absorb a fee of 5, so it stays whole and the next one carries the
         // fee: 42 - 5 = 37, and 3 + 37 = 40. Taking it from the first regardless would leave a
         // negative payment.
         j["payments"]["methods"] = json::array(
             {{{"method", "CASH"}, {"type", "OFFLINE"}, {"value", 3}},
              {{"method", "CREDIT"}, {"type", "OFFLINE"}, {"value", 42}, {"card", {{"brand", "VISA"}}}}});
       },
       {0, 40, 0, false, true, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: VISA OFFLINE "},
       {{kFormaDinheiro, 3, 0, "OFFLINE"}, {kFormaCredito, 37, 0, "OFFLINE"}}},
      {"dinheiro com troco, loja entrega",
       [](json& j) {
         // The payment row holds the cash handed over, 100, and the header holds the change, 100 -
         // 72.50 = 27.50. The items are still 40 plus a fee of 5, so the expected 72.50 shows that
         // the total comes from orderAmount when the store delivers.
         j["total"]["orderAmount"] = 72.5;
         j["payments"]["methods"] =
             json::array({{{"method", "CASH"}, {"type", "OFFLINE"}, {"value", 72.5}, {"cash", {{"changeFor", 100}}}}});
       },
       {5, 72.5, 0, true, false, "0", 0, 0, 27.5, "0800 123 "},
       {{kFormaDinheiro, 100, 0, "OFFLINE"}}},
      {"dinheiro com troco, iFood entrega",
       [&](json& j) {
         // With iFood delivering, the total is expected from the items, 40, and not from
         // orderAmount. The fee comes off the cash handed over: 100 - 5 = 95. The method is in
         // lower case, so it matches no payment form and falls to the unidentified one, yet the
         // change is still worked out.
         ifoodEntrega(j);
         j["total"]["orderAmount"] = 72.5;
         j["payments"]["methods"] =
             json::array({{{"method", "cash"}, {"type", "OFFLINE"}, {"value", 72.5}, {"cash", {{"changeFor", 100}}}}});
       },
       {0, 40, 0, false, true, "0", 0, 0, 27.5, "0800 123 "},
       {{naoIdentificada, 95, 0, "OFFLINE"}}},
      {"dinheiro sem troco",
       [](json& j) {
         // Without a cash block there is no change to give, so the row holds the payment's own
         // value and both change columns read 0.
         j["payments"]["methods"] = json::array({{{"method", "CASH"}, {"type", "OFFLINE"}, {"value", 45}}});
       },
       {5, 45, 0, true, false, "0", 0, 0, 0, "0800 123 "},
       {{kFormaDinheiro, 45, 0, "OFFLINE"}}},
      {"carteira digital e meio desconhecido",
       [](json& j) {
         // Neither method has a form, so both go to the unidentified one, but as two separate rows
         // and not one of 45. The wallet's name takes the place that a card's brand has in the
         // observation.
         j["payments"]["methods"] = json::array(
             {{{"method", "DIGITAL_WALLET"}, {"type", "OFFLINE"}, {"value", 20}, {"wallet", {{"name", "APPLE_PAY"}}}},
              {{"method", "BITCOIN"}, {"type", "OFFLINE"}, {"value", 25}}});
       },
       {5, 45, 0, true, false, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: APPLE_PAY OFFLINE "},
       {{naoIdentificada, 20, 0, "OFFLINE"}, {naoIdentificada, 25, 0, "OFFLINE"}}},
      {"pago online",
       [](json& j) {
         // The type decides before the method does: this is a CREDIT payment, but being ONLINE it
         // is stored under the online form.
         j["payments"]["prepaid"] = true;
         j["payments"]["methods"] = json::array(
             {{{"method", "CREDIT"}, {"type", "ONLINE"}, {"value", 45}, {"card", {{"brand", "ELO"}}}}});
       },
       {5, 45, 0, true, false, "0", 0, 0, 0, "0800 123, PGTO BANDEIRA: ELO ONLINE "},
       {{kFormaOnline, 45, 0, "ONLINE"}}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case gets its own order id because the rows of the earlier cases stay in the table, and
    // an id that is already there would not be imported again.
    const std::string id = "ord-" + std::to_string(++n);
    json j = pedidoBase(id);
    c.mudar(j);
    // A new importer for each case, so a failure cannot come from values left over from the case
    // before.
    TMerchantIfood m(conn());
    ASSERT_TRUE(importar(m, j));
    const QString qid = QString::fromStdString(id);
    // The checks below go by column position, and 20 is the last one. Add new columns at the end,
    // or the indexes of the others move.
    auto q = conn().exec(QStringLiteral(
                             "SELECT ven_008, ven_009, ven_007, b_taxa_entrega, retirada_balcao, desconto_ifood,"
                             " total_desconto_ifood, taxa_adicional_ifood, coalesce(troco_ifood, 0), observacao_ifood,"
                             " ven_024, sit_001, canal, usu_001_1, chave_integracao, id_ifood_novo, merchant_id,"
                             " nome_loja, confirmou_ifood, pedido_integracao_finalizou, coalesce(troco_novo, 0)"
                             " FROM venda WHERE pedido_ifood = '%1'")
                             .arg(qid));
    ASSERT_EQ(q->rows(), 1);
    EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), c.cab.entrega);
    EXPECT_DOUBLE_EQ(q->value(0, 1).toDouble(), c.cab.total);
    EXPECT_DOUBLE_EQ(q->value(0, 2).toDouble(), c.cab.desconto);
    EXPECT_EQ(q->value(0, 3).toBool(), c.cab.taxaEntrega);
    EXPECT_EQ(q->value(0, 4).toBool(), c.cab.retirada);
    EXPECT_EQ(q->value(0, 5).toString(), c.cab.descontoIfood);
    EXPECT_DOUBLE_EQ(q->value(0, 6).toDouble(), c.cab.totalDescontoIfood);
    EXPECT_DOUBLE_EQ(q->value(0, 7).toDouble(), c.cab.taxaAdicional);
    EXPECT_DOUBLE_EQ(q->value(0, 8).toDouble(), c.cab.troco);
    // The change is kept in two columns, troco_ifood and troco_novo, which have to agree.
    EXPECT_DOUBLE_EQ(q->value(0, 20).toDouble(), c.cab.troco);
    EXPECT_EQ(q->value(0, 9).toString(), QString::fromUtf8(c.cab.observacao));
    EXPECT_EQ(q->value(0, 10).toString(), "D");
    EXPECT_EQ(q->value(0, 11).toInt(), 8);
    EXPECT_EQ(q->value(0, 12).toInt(), 1);
    EXPECT_EQ(q->value(0, 13).toInt(), 3);
    // This prefixed key is how the status jobs recognise a sale that came from iFood, apart from
    // online-menu orders in the same channel. Changing its form would cut imported sales off from
    // those jobs.
    EXPECT_EQ(q->value(0, 14).toString(), "IFOOD:" + qid);
    EXPECT_EQ(q->value(0, 15).toString(), "D" + qid);
    EXPECT_EQ(q->value(0, 16).toString(), "loja-42");
    EXPECT_EQ(q->value(0, 17).toString(), "Pizzaria Teste");
    // The order came in unconfirmed and no confirm was sent, so the sale must not claim otherwise.
    // The flag in the next column is independent of that: it marks the import itself as finished.
    EXPECT_FALSE(q->value(0, 18).toBool());
    EXPECT_TRUE(q->value(0, 19).toBool());
    // Compares whole rows in their order, so a missing, extra or swapped payment fails too.
    EXPECT_EQ(pagamentos(qid), c.pagamentos);
  }
}

// The observation's amounts are written the Brazilian way whatever locale the
// process runs in.
TEST_F(MerchantImportacaoTest, TheDiscountListKeepsTheDecimalCommaInAnyLocale) {
  // Copied into a string because the pointer setlocale returns may be overwritten by the next
  // call, and the name is needed to restore the locale afterwards.
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  json j = pedidoBase("loc-1");
  j["benefits"] = json::array({beneficio("CART", 1.25, 0)});
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, j));
  std::setlocale(LC_ALL, antes.c_str());
  // Each entry ends in a comma and a space, the last one included, and the store's share of 0
  // gives no entry.
  EXPECT_EQ(m.OBSBenefits, "IFOOD 1,25, ");
  EXPECT_TRUE(valor("SELECT observacao_ifood FROM venda WHERE pedido_ifood = 'loc-1'").toString().endsWith(
      "DESCONTO: IFOOD 1,25, "));
}

// Schedule times arrive in UTC and are stored as a local date and time. The default offset puts
// 15:00 at 12:00, three hours back; with -240 minutes it becomes 11:00. The second case crosses
// midnight, so 01:30 on the 20th becomes 22:30 on the 19th, and its fraction of a second is
// dropped.
TEST_F(MerchantImportacaoTest, AScheduledOrderIsKeptInLocalTime) {
  struct Caso {
    int fuso;  // 0: the default
    const char* inicio;
    QDate data;
    QTime hora;
  };
  for (const Caso& c : {Caso{0, "2026-12-20T15:00:00Z", QDate(2026, 12, 20), QTime(12, 0)},
                        Caso{0, "2026-12-20T01:30:15.250Z", QDate(2026, 12, 19), QTime(22, 30, 15)},
                        Caso{-240, "2026-12-20T15:00:00Z", QDate(2026, 12, 20), QTime(11, 0)}}) {
    SCOPED_TRACE(c.inicio);
    // The offset is read from the installation's configuration file, so each case either writes
    // the key or removes it. Without the removal, a default case would run with the value an
    // earlier one left behind.
    ini::IniFile ini(ArquivoConfig());
    if (c.fuso) ini.WriteInteger("INSTALACAO", "FUSO_HORARIO_MINUTOS", c.fuso);
    else ini.DeleteKey("INSTALACAO", "FUSO_HORARIO_MINUTOS");
    // The same order id is used in each round and an order is written only once, so the previous
    // sale has to go. It also leaves a single row for the queries below, which do not filter by
    // order.
    ExecutarSQL(conn(), "DELETE FROM VENDA");
    json j = pedidoBase("ag-1");
    j["orderTiming"] = "SCHEDULED";
    j["schedule"] = {{"deliveryDateTimeStart", c.inicio}, {"deliveryDateTimeEnd", "2026-12-20T16:00:00Z"}};
    TMerchantIfood m(conn());
    ASSERT_TRUE(importar(m, j));
    EXPECT_EQ(valor("SELECT data_agendamento FROM venda").toDate(), c.data);
    EXPECT_EQ(valor("SELECT hora_agendamento FROM venda").toTime(), c.hora);
  }
  // Not scheduled: neither.
  ExecutarSQL(conn(), "DELETE FROM VENDA");
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, pedidoBase("ag-2")));
  EXPECT_TRUE(valor("SELECT data_agendamento FROM venda").isNull());
}

// The order as the cycle gets it: fetched by its id, read, imported.
TEST_F(MerchantImportacaoTest, AnOrderFetchedByItsIdIsImported) {
  // Only srv-1 is served, so the later fetch of srv-2 gets a 404 from the local server.
  ifood.servirPedido("srv-1", QByteArray::fromStdString(pedidoBase("srv-1").dump()));
  TMerchantIfood m(conn());
  const QString texto = m.BuscarPedido("srv-1");
  ASSERT_EQ(m.UltimoStatus(), 200);
  pedido = TMerchantPedido::FromJsonString(texto);
  ASSERT_TRUE(pedido);
  m.Pedido = pedido.get();
  // Asked before and after the import, so the second answer can only be due to the sale just
  // written.
  EXPECT_FALSE(m.VerificarPedidoIntegrado("srv-1"));
  ASSERT_TRUE(m.Integrar());
  EXPECT_TRUE(m.VerificarPedidoIntegrado("srv-1"));
  EXPECT_EQ(linhas("srv-1").size(), 1);
  // An id iFood does not know.
  m.BuscarPedido("srv-2");
  EXPECT_EQ(m.UltimoStatus(), 404);
  const auto pedidos = ifood.servidor.pedidos();
  // Two requests in all, and they are the two fetches: the import in between sent nothing to
  // iFood.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].linha, "GET /order/v1.0/orders/srv-1 HTTP/1.1");
}

// ---------------------------------------------------------------- lines and products

TEST_F(MerchantImportacaoTest, FractionsAndOptionsGiveTheirLines) {
  // An option whose name begins with a fraction becomes a part of the pizza: its quantity is the
  // fraction times the option's own quantity, and the unit price is worked back from the amount
  // charged. "1/4 Queijo" at 8 with quantity 2 costs 16, is 2 x 0.25 = 0.5 of a pizza, and so has
  // a unit price of 16 / 0.5 = 32. "Refri lata" has no fraction and keeps 2 x 6 = 12.
  json j = pedidoBase("fr-1");
  j["items"] = json::array(
      {{{"id", "it-meia"},
        {"name", "Pizza Meio a Meio"},
        {"externalCode", ""},
        {"quantity", 2},
        {"unitPrice", 0},
        {"price", 0},
        {"observations", "sem cebola"},
        {"options", json::array({opcao("op-cal", "1/2 Calabresa", 20, 1, 1), opcao("op-mus", "1/2 Mussarela", 18, 1),
                                 opcao("op-borda", "Borda fina", 0, 1)})}},
       {{"id", "it-terco"},
        {"name", "Pizza Tres Sabores"},
        {"externalCode", "PZ3"},
        {"quantity", 1},
        {"unitPrice", 0},
        {"price", 0},
        {"options", json::array({opcao("op-a", "1/3 Atum", 30, 1), opcao("op-q", "1/4 Queijo", 8, 2),
                                 opcao("op-ref", "Refri lata", 6, 2, 0, "REF")})}}});
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, j));
  // An option's quantity is the whole line's, as iFood sends it.
  const QList<Linha> esperado{
      {"PIZZA MEIO A MEIO", 2, 0, 0, "sem cebola,Borda fina", 0},
      {"1/2 CALABRESA", 0.5, 42, 21, "", 1},  // (20 + 1) x 2, half of it
      {"1/2 MUSSARELA", 0.5, 36, 18, "", 1},
      {"BORDA FINA", 1, 0, 0, "", 1},
      {"PIZZA TRES SABORES", 1, 0, 0, "", 0},
      {"1/3 ATUM", 0.333, 90, 30, "", 1},  // 0.333 of the pizza, charged what iFood charges
      {"1/4 QUEIJO", 0.5, 32, 16, "", 1},
      {"REFRI LATA", 2, 6, 12, "", 1},
  };
  const QList<Linha> gravado = linhas("fr-1");
  // Fatal on purpose: the loop indexes both lists, and a shorter stored list would be read past
  // its end.
  ASSERT_EQ(gravado.size(), esperado.size());
  for (qsizetype i = 0; i < esperado.size(); ++i) {
    SCOPED_TRACE(esperado[i].descricao.toStdString());
    EXPECT_EQ(gravado[i].descricao, esperado[i].descricao);
    EXPECT_DOUBLE_EQ(gravado[i].quantidade, esperado[i].quantidade);
    EXPECT_DOUBLE_EQ(gravado[i].unitario, esperado[i].unitario);
    // The total is checked apart from quantity and unit price because a third does not multiply
    // back: 0.333 x 90 is 29.97, while the line must keep the 30 charged.
    EXPECT_DOUBLE_EQ(gravado[i].total, esperado[i].total);
    EXPECT_EQ(gravado[i].obs, esperado[i].obs);
    EXPECT_EQ(gravado[i].tipo, esperado[i].tipo);
  }
  // Option lines are not tied to their item through these two columns; only their position and
  // type show what they belong to.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem WHERE touch_pai IS NOT NULL OR item_fracionado <> 0"), 0);
  // All eight lines are flagged, the one with the code "REF" included, since no product in this
  // database answers to that code.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem WHERE item_nao_vinculado"), 8);
}

// An order as the merchant API sends it: the amounts paid online and still
// due in payments.prepaid and payments.pending (each method keeping its own
// flag), and the options of a line priced for the whole line (the line's
// totalPrice is its price plus optionsPrice).
TEST_F(MerchantImportacaoTest, AnOrderInTheShapeTheMerchantApiSendsIsImported) {
  // The amounts tie together: 12 x 1.50 = 18, plus the option's 1.69 gives 19.69, plus the fee of
  // 5.20 gives 24.89, which is also 19.89 paid online plus 5 in cash. Change one and the others
  // must follow.
  const json j = json::parse(R"({
    "id": "3f1b2c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "displayId": "7421", "orderType": "DELIVERY",
    "orderTiming": "IMMEDIATE", "salesChannel": "IFOOD", "createdAt": "2026-12-19T12:58:03.123Z",
    "merchant": {"id": "loja-42", "name": "Pizzaria Teste"},
    "customer": {"id": "c9f1-uuid", "name": "Maria Souza", "documentNumber": "12345678909",
                 "phone": {"number": "0800 123", "localizer": "4321"}},
    "delivery": {"deliveredBy": "MERCHANT", "mode": "DEFAULT", "deliveryDateTime": "2026-12-19T13:50:00Z",
                 "deliveryAddress": {"streetName": "Rua A", "streetNumber": "10", "neighborhood": "Centro",
                                     "city": "Fortaleza", "state": "CE", "postalCode": "60000000",
                                     "country": "BR", "complement": "", "reference": ""}},
    "items": [{"index": 1, "id": "it-pao", "name": "Pao de queijo", "externalCode": "", "unit": "UN",
               "quantity": 12, "unitPrice": 1.5, "price": 18.0, "optionsPrice": 1.69, "totalPrice": 19.69,
               "options": [{"index": 1, "id": "op-req", "name": "Requeijao", "externalCode": "", "unit": "UN",
                            "quantity": 1, "unitPrice": 1.69, "addition": 0, "price": 1.69}]}],
    "total": {"subTotal": 19.69, "deliveryFee": 5.2, "benefits": 0, "orderAmount": 24.89, "additionalFees": 0},
    "payments": {"prepaid": 19.89, "pending": 5,
                 "methods": [{"method": "CREDIT", "type": "ONLINE", "currency": "BRL", "value": 19.89,
                              "prepaid": true, "card": {"brand": "VISA"}},
                             {"method": "CASH", "type": "OFFLINE", "currency": "BRL", "value": 5,
                              "prepaid": false, "cash": {"changeFor": 0}}]}
  })");
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, j));
  // Compared as the exact currency type, so 19.89 is not subject to the rounding of a double.
  EXPECT_EQ(pedido->payments->prepaid, dfe::Currency::DeDouble(19.89));
  EXPECT_EQ(pedido->payments->pending, dfe::Currency::DeDouble(5));
  ASSERT_EQ(pedido->payments->methods.size(), 2u);
  EXPECT_TRUE(pedido->payments->methods[0]->prepaid);
  EXPECT_FALSE(pedido->payments->methods[1]->prepaid);
  const QString id = QStringLiteral("3f1b2c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
  const QList<Linha> gravado = linhas(id);
  ASSERT_EQ(gravado.size(), 2);
  EXPECT_DOUBLE_EQ(gravado[0].total, 18);
  EXPECT_DOUBLE_EQ(gravado[1].quantidade, 1);
  EXPECT_DOUBLE_EQ(gravado[1].total, 1.69);  // not 12 x 1.69
  // The sale, its lines and its payments agree: payments = items + fee - discount.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT ven_009 FROM venda WHERE pedido_ifood = '%1'").arg(id)).toDouble(),
                   24.89);
  EXPECT_EQ(pagamentos(id), (QList<Pagamento>{{kFormaOnline, 19.89, 0, "ONLINE"}, {kFormaDinheiro, 5, 0, "OFFLINE"}}));
  // The older senders' Boolean still reads.
  json k = j;
  // A new id, because the order above is already stored and would be skipped under its own.
  k["id"] = "antigo-1";
  k["payments"]["prepaid"] = true;
  k["payments"]["pending"] = false;
  ASSERT_TRUE(importar(m, k));
  // A Boolean in this field says nothing about an amount, so it reads as zero. The payments are
  // taken from the methods and are still two.
  EXPECT_EQ(pedido->payments->prepaid, dfe::Currency());
  EXPECT_EQ(pagamentos("antigo-1").size(), 2);
}

// A channel text longer than its column is cut to it: the order is written,
// with its product and customer.
TEST_F(MerchantImportacaoTest, LongTextsAreCutToTheirColumns) {
  // Each text here is longer than what may be stored: a product name of 150 comes back as 100, an
  // observation of 900 as 800 and a customer name of 120 as 80. PostgreSQL refuses an overlong
  // value in a limited column, so one uncut text would lose the whole order.
  json j = pedidoBase("longo-1");
  const std::string nome(150, 'P');
  j["items"][0]["name"] = nome;
  j["items"][0]["observations"] = std::string(900, 'o');
  j["customer"]["name"] = std::string(120, 'M');
  j["customer"]["phone"]["number"] = std::string(60, '9');
  j["delivery"]["deliveryAddress"]["state"] = "Ceará";
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, j));
  const QList<Linha> gravado = linhas("longo-1");
  ASSERT_EQ(gravado.size(), 1);
  EXPECT_EQ(gravado[0].descricao, QString(100, QLatin1Char('P')));
  EXPECT_EQ(gravado[0].obs.size(), 800);
  auto q = conn().exec("SELECT c.cli_002, c.cli_012, c.uf FROM clientes c JOIN venda v ON v.cli_001 = c.cli_001"
                       " WHERE v.pedido_ifood = 'longo-1'");
  ASSERT_EQ(q->rows(), 1);
  EXPECT_EQ(q->value(0, 0).toString(), QString(80, QLatin1Char('M')));
  // The limit is read from the schema, so the check follows the column if it is widened. The phone
  // sent is 60 digits, more than enough to need cutting.
  EXPECT_EQ(q->value(0, 1).toString().size(),
            valor("SELECT character_maximum_length FROM information_schema.columns WHERE table_name = 'clientes'"
                  " AND column_name = 'cli_012'")
                .toInt());
  EXPECT_EQ(q->value(0, 2).toString(), QStringLiteral("CE"));

  // A state that is neither a code nor a state's name: the customer stays,
  // without a state.
  json k = pedidoBase("longo-2");
  k["customer"]["name"] = "Joao Sem Estado";
  // An unknown state must neither be cut to its first two letters nor stop the import; it is left
  // out. The query folds null and empty text together, so either way of storing "no state" passes.
  k["delivery"]["deliveryAddress"]["state"] = "Terra do Nunca";
  ASSERT_TRUE(importar(m, k));
  auto r = conn().exec("SELECT c.cli_002, coalesce(c.uf, '') FROM clientes c JOIN venda v ON v.cli_001 = c.cli_001"
                       " WHERE v.pedido_ifood = 'longo-2'");
  ASSERT_EQ(r->rows(), 1);
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("JOAO SEM ESTADO"));
  EXPECT_EQ(r->value(0, 1).toString(), QString());
}

// Case, outer spaces and repeated inner spaces do not matter, and accented names are recognised in
// either case. Two letters alone are not enough: "XX" gives empty text, so an invented code does
// not reach the customer's record.
TEST(SiglaUf, AStateByItsCodeOrItsName) {
  const struct {
    const char* estado;
    const char* sigla;
  } casos[] = {{"ce", "CE"}, {" SP ", "SP"}, {"Ceará", "CE"}, {"são paulo", "SP"}, {"Rio Grande do Sul", "RS"},
               {"DISTRITO  FEDERAL", "DF"}, {"XX", ""}, {"Terra do Nunca", ""}, {"", ""}};
  for (const auto& c : casos)
    EXPECT_EQ(SiglaUf(QString::fromUtf8(c.estado)), QString::fromLatin1(c.sigla)) << c.estado;
}

// Products without the store's code are created once with iFood's id and
// found by it on the next order, each one its own product.
TEST_F(MerchantImportacaoTest, ProductsAreCreatedOnceAndFoundByTheNextOrder) {
  // The prepared database may already hold products, so the test counts the difference and not the
  // total.
  const int antes = inteiro("SELECT COUNT(*) FROM materiais");
  json j = pedidoBase("pr-1");
  j["items"][0]["options"] = json::array({opcao("op-cal", "Calabresa", 5, 1), opcao("op-ceb", "Cebola", 2, 1)});
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, j));
  // One product for the item and one for each of its two options.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM materiais") - antes, 3);
  EXPECT_EQ(inteiro("SELECT COUNT(DISTINCT mat_001) FROM vendaitem"), 3);
  EXPECT_TRUE(pedido->items[0]->item_nao_vinculado);

  json k = pedidoBase("pr-2");
  // The item has a new name and the options change places, so a match by name or by position would
  // create products or mix them up. Only iFood's ids stay the same.
  k["items"][0]["name"] = "Pizza G (nome novo)";
  k["items"][0]["options"] = json::array({opcao("op-ceb", "Cebola", 2, 1), opcao("op-cal", "Calabresa", 5, 1)});
  ASSERT_TRUE(importar(m, k));
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM materiais") - antes, 3);
  // The flag is set in the order object during the import: true when the product had to be
  // created, false when it was found.
  EXPECT_FALSE(pedido->items[0]->item_nao_vinculado);
  EXPECT_FALSE(pedido->items[0]->options[0]->item_nao_vinculado);
  // The same products, line by line.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem a JOIN vendaitem b ON a.mat_001 = b.mat_001"
                    " JOIN venda va ON va.ven_001 = a.ven_001 JOIN venda vb ON vb.ven_001 = b.ven_001"
                    " WHERE va.pedido_ifood = 'pr-1' AND vb.pedido_ifood = 'pr-2'"),
            3);
  // Lines follow the order in which this request lists its options, although the products date
  // from the first one. Index 0 is the pizza.
  EXPECT_EQ(linhas("pr-2")[1].descricao, "CEBOLA");
  // Only the three lines of the first order keep the flag; those of the second found their
  // products.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem WHERE item_nao_vinculado"), 3);
}

TEST_F(MerchantImportacaoTest, TheCustomerIsWrittenWithTheOrdersAddressOnly) {
  // The same importer takes both orders on purpose: an address left in its customer record by the
  // first would show up in the second.
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, pedidoBase("cl-1")));
  auto q = conn().exec("SELECT c.cli_002, c.cli_012, c.cli_004 FROM clientes c JOIN venda v"
                       " ON v.cli_001 = c.cli_001 WHERE v.pedido_ifood = 'cl-1'");
  ASSERT_EQ(q->rows(), 1);
  EXPECT_EQ(q->value(0, 0).toString(), "MARIA SOUZA");
  // The phone number and the localizer are stored together, separated by a space.
  EXPECT_EQ(q->value(0, 1).toString(), "0800 123 4321");
  EXPECT_EQ(q->value(0, 2).toString(), "12345678909");
  // The next order without delivery: a new customer without the first one's address.
  json j = pedidoBase("cl-2");
  j["orderType"] = "TAKEOUT";
  j.erase("delivery");
  j["customer"]["name"] = "Joao Lima";
  ASSERT_TRUE(importar(m, j));
  // Checked in the importer's own insert record, where leftovers would sit before they reach the
  // customers table.
  EXPECT_EQ(m.PedidoInsert().Cliente.logradouro, "");
  EXPECT_EQ(m.PedidoInsert().Cliente.cep, "");
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM clientes c JOIN venda v ON v.cli_001 = c.cli_001"
                    " WHERE v.pedido_ifood = 'cl-2' AND c.cli_002 = 'JOAO LIMA'"),
            1);
}

// ---------------------------------------------------------------- acceptance, flags and files

TEST_F(MerchantImportacaoTest, AutomaticAcceptanceConfirmsAndFlagsTheSaleForPrinting) {
  // One combination of the automatic-acceptance setting and the order's own state, with the number
  // of confirm requests and the two flags expected on the sale.
  struct Caso {
    bool aceita, confirmado;
    size_t confirmacoes;
    bool imprimir, confirmou;
  };
  int n = 0;
  // Second case: the order was confirmed before it got here, so the sale says so, but nothing is
  // sent and nothing is marked for printing. Only a confirmation made by the import itself sets
  // the printing flag.
  for (const Caso& c : {Caso{false, false, 0, false, false}, Caso{false, true, 0, false, true},
                        Caso{true, false, 1, true, true}}) {
    SCOPED_TRACE(n);
    const std::string id = "ac-" + std::to_string(++n);
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), c.aceita);
    ifood.responderAcao(QString::fromStdString(id), "confirm", 202);
    arquivoPedido(QString::fromStdString("D" + id));
    // Removed before each import, so that finding it afterwards proves this import wrote it.
    QFile::remove(programDir() + "/Ifood.txt");
    TMerchantIfood m(conn());
    QStringList memo;
    // Drops the first 22 characters of each log line, the prefix in front of the message. If that
    // prefix changes width, the comparisons below fail although the messages are right.
    m.setMemo([&](const QString& l) { memo << l.mid(22); });
    ASSERT_TRUE(importar(m, pedidoBase(id), c.confirmado));
    EXPECT_EQ(ifood.pedidosAcao(QString::fromStdString(id), "confirm").size(), c.confirmacoes);
    auto q = conn().exec(QStringLiteral("SELECT coalesce(imprimir_automatico, false), confirmou_ifood,"
                                        " pedido_integracao_finalizou FROM venda WHERE pedido_ifood = '%1'")
                             .arg(QString::fromStdString(id)));
    ASSERT_EQ(q->rows(), 1);
    EXPECT_EQ(q->value(0, 0).toBool(), c.imprimir);
    EXPECT_EQ(q->value(0, 1).toBool(), c.confirmou);
    EXPECT_TRUE(q->value(0, 2).toBool());
    EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Integrados/D" + QString::fromStdString(id) + ".txt"));
    EXPECT_TRUE(QFileInfo::exists(programDir() + "/Ifood.txt"));
    EXPECT_EQ(memo.front(), "Pedido encontrado referencia D" + QString::fromStdString(id));
    // The text ends in a space because the product came without a code, which would follow it.
    EXPECT_TRUE(memo.contains("Consistindo produto Pizza Grande código "));
    EXPECT_TRUE(memo.contains("venda gravado ID: " + valor(QStringLiteral("SELECT ven_001 FROM venda WHERE "
                                                                          "pedido_ifood = '%1'")
                                                               .arg(QString::fromStdString(id)))
                                                         .toString()));
    EXPECT_TRUE(memo.contains("venda item gravado : Pizza Grande"));
    EXPECT_TRUE(memo.contains("Gravando pagamento: OFFLINE - R$ 45,00"));
    EXPECT_EQ(memo.back(), "");
  }
}

// An item with this exact name means there is nothing to sell. The import reports success, since
// it is not a failure, yet no row and no Ifood.txt come out of it.
TEST_F(MerchantImportacaoTest, AnOrderWithoutItemsSelectedWritesNothing) {
  json j = pedidoBase("vazio");
  j["items"][0]["name"] = "Sem itens selecionados";
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  TMerchantIfood m(conn());
  EXPECT_TRUE(importar(m, j));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/Ifood.txt"));
}

// A failure at any step leaves nothing of the order, and the order comes in
// whole on the next try; a second import of one order gives one sale.
TEST_F(MerchantImportacaoTest, AFailureLeavesNothingAndAnOrderIsWrittenOnce) {
  // A snapshot of the rows an import touches. Comparing it again after each failure shows that
  // nothing stayed behind, whichever table failed.
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  for (const char* tabela : {"vendaitem", "venda_pag_antecipado"}) {
    SCOPED_TRACE(tabela);
    // Makes inserting into this table raise an error. Both tables are filled after the sale's
    // header, so the header already written has to be undone as well.
    falharEm(tabela);
    TMerchantIfood m(conn());
    EXPECT_ANY_THROW(importar(m, pedidoBase("f-1")));
    // Dropped before the next round, so that only the table under test fails each time.
    conn().exec(QStringLiteral("drop trigger t_falha on %1").arg(QString::fromLatin1(tabela)));
    EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/Ifood.txt"));
    // iFood must not be told that an order was accepted when the store has no sale for it.
    EXPECT_TRUE(ifood.pedidosAcao("f-1", "confirm").empty());
  }
  // The header refused: false, the reason kept, nothing written.
  falharEm("venda");
  {
    TMerchantIfood m(conn());
    // A refused header is reported differently from the later steps: Integrar returns false and
    // keeps the reason in Justificativa, where the others throw. Callers have to handle both.
    EXPECT_FALSE(importar(m, pedidoBase("f-1")));
    EXPECT_TRUE(m.Justificativa.startsWith("venda NÃO gerada: ")) << m.Justificativa.toStdString();
    EXPECT_TRUE(m.Justificativa.contains("falha injetada"));
  }
  conn().exec(QStringLiteral("drop trigger t_falha on venda"));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);

  // Switched on only now, so that the confirm requests counted at the end belong to the successful
  // import and its repeats.
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  ifood.responderAcao("f-1", "confirm", 202);
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, pedidoBase("f-1")));
  EXPECT_TRUE(m.Justificativa.isEmpty());
  const auto depois = kvtest::LinhasPedidoImportado(conn());
  // Again, and from a second terminal: still one sale, nothing confirmed again.
  auto segunda = database().connect();
  TMerchantIfood outro(*segunda);
  // Importing an order that is already stored counts as success, so the caller need not treat it
  // as an error.
  EXPECT_TRUE(importar(m, pedidoBase("f-1")));
  EXPECT_TRUE(importar(outro, pedidoBase("f-1")));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), depois);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE pedido_ifood = 'f-1'"), 1);
  // Three successful calls, one confirm: a repeat finds the sale and stops before the acceptance
  // step.
  EXPECT_EQ(ifood.pedidosAcao("f-1", "confirm").size(), 1u);
}

// ---------------------------------------------------------------- status jobs

class MerchantJobsTest : public MerchantImportacaoTest {
 protected:
  // A sale of today as the iFood import keeps it (key), as it was kept before
  // keys (merchant id only), or another channel-1 order (online menu).
  enum class Origem { Chave, Antiga, Cardapio };
  // Inserts a sale directly, without the import, so each test picks the state the jobs will find.
  // retorno_despachar stays null and IFOOD_STATUS is 0, which is how a sale not yet reported
  // looks. VEN_004 takes the database's now() and not the fixed clock.
  void venda(int id, const QString& pedido, int situacao, Origem origem, bool taxa = true,
             const QString& motivo = QString()) {
    ExecutarSQLParametros(
        conn(),
        "INSERT INTO VENDA (VEN_001, EMP_001, VEN_004, SIT_001, CANAL, PEDIDO_IFOOD, B_TAXA_ENTREGA, VEN_027,"
        " IFOOD_STATUS, IFOOD_CANCELADO_AUTOMATICO, CHAVE_INTEGRACAO, MERCHANT_ID)"
        " VALUES (:ID, 1, now(), :SIT, 1, :P, :TAXA, :MOTIVO, 0, false, :CHAVE, :MERCHANT)",
        ArrayDeVariant(id, situacao, pedido, taxa, motivo,
                       origem == Origem::Chave ? QVariant("IFOOD:" + pedido)
                       : origem == Origem::Cardapio ? QVariant("COMANDAWEB:" + pedido)
                                                    : QVariant(),
                       origem == Origem::Antiga ? QVariant("loja-42") : QVariant()));
  }
  // A null column reads as empty text here. Where the difference matters, the tests ask for isNull
  // instead.
  QString retorno(int id) {
    return valor(QStringLiteral("SELECT retorno_despachar FROM venda WHERE ven_001 = %1").arg(id)).toString();
  }
  int ifoodStatus(int id) { return inteiro(QStringLiteral("SELECT ifood_status FROM venda WHERE ven_001 = %1").arg(id)); }
};

TEST_F(MerchantJobsTest, EachRowIsToldOnItsOwnAndTriedAgainUntilTaken) {
  // The situation and the fee flag choose the job: 6 with a delivery fee is dispatched, 6 without
  // one is ready for pickup, and 2 is a cancellation. Rows of both key styles are mixed so that
  // each kind is picked up.
  venda(1, "d-1", 6, Origem::Chave);
  venda(2, "d-2", 6, Origem::Antiga);
  venda(3, "d-3", 6, Origem::Chave);
  venda(4, "r-1", 6, Origem::Chave, false);
  venda(5, "c-1", 2, Origem::Chave, true, "cliente \"desistiu\"\nligou");
  venda(6, "c-2", 2, Origem::Antiga, true, "sem motivo");
  ifood.responderAcao("d-1", "dispatch", 202);
  // The refusal sits between two accepted orders, to show that d-3 is still sent after d-2 fails.
  ifood.responderAcao("d-2", "dispatch", 400);
  ifood.responderAcao("d-3", "dispatch", 202);
  // A pickup order sent as a dispatch would be refused here and stay unmarked, so the row is only
  // marked if the right action was used.
  ifood.responderAcao("r-1", "dispatch", 400);
  ifood.responderAcao("r-1", "readyToPickup", 202);
  ifood.responderAcao("c-1", "requestCancellation", 202);
  ifood.responderAcao("c-2", "requestCancellation", 400);
  TMerchantIfood m(conn());
  m.BuscarDespacho();
  m.BuscarProntoPraRetirar();
  m.BuscarVendasCanceladas();
  // The marks follow each answer: 202 fills the column and 400 leaves it null, which is what puts
  // the row into the next run.
  EXPECT_FALSE(retorno(1).isEmpty());
  EXPECT_TRUE(valor("SELECT retorno_despachar FROM venda WHERE ven_001 = 2").isNull());
  EXPECT_FALSE(retorno(3).isEmpty());
  EXPECT_FALSE(retorno(4).isEmpty());
  EXPECT_EQ(ifood.pedidosAcao("r-1", "readyToPickup").size(), 1u);
  EXPECT_EQ(ifoodStatus(5), 1);
  EXPECT_EQ(ifoodStatus(6), 0);
  // The reason goes out as JSON, quotes and line break included.
  const auto cancelamento = ifood.pedidosAcao("c-1", "requestCancellation");
  ASSERT_EQ(cancelamento.size(), 1u);
  // Parsing the body back proves that the quotes and the line break were escaped; text pasted in
  // unescaped would fail to parse.
  const json corpo = json::parse(cancelamento[0].corpo.toStdString());
  EXPECT_EQ(corpo["cancellationCode"], "501");
  EXPECT_EQ(corpo["reason"], "cliente \"desistiu\"\nligou");

  // The next runs: only the rows not taken, until iFood takes them.
  ifood.responderAcao("d-2", "dispatch", 202);
  ifood.responderAcao("c-2", "requestCancellation", 202);
  m.BuscarDespacho();
  m.BuscarVendasCanceladas();
  EXPECT_FALSE(retorno(2).isEmpty());
  EXPECT_EQ(ifoodStatus(6), 1);
  // Orders already taken are not sent again in the second run.
  for (const char* p : {"d-1", "d-3"}) EXPECT_EQ(ifood.pedidosAcao(p, "dispatch").size(), 1u) << p;
  EXPECT_EQ(ifood.pedidosAcao("d-2", "dispatch").size(), 2u);
  EXPECT_EQ(ifood.pedidosAcao("c-1", "requestCancellation").size(), 1u);
  // A third run with nothing pending. The counts stay at two, the refused try and the accepted
  // one, so a marked row has left the selection for good.
  m.BuscarDespacho();
  m.BuscarProntoPraRetirar();
  m.BuscarVendasCanceladas();
  EXPECT_EQ(ifood.pedidosAcao("d-2", "dispatch").size(), 2u);
  EXPECT_EQ(ifood.pedidosAcao("c-2", "requestCancellation").size(), 2u);
}

TEST_F(MerchantJobsTest, WithoutAServerNothingIsMarkedAndTheNextRunTriesAgain) {
  venda(1, "d-1", 6, Origem::Chave);
  venda(2, "c-1", 2, Origem::Chave, true, "x");
  // Points the client at a local port where nothing answers, so the connection itself fails
  // instead of returning an HTTP error.
  GravarCredencialIFood(false, {"http://127.0.0.1:1/", "c1d2e3f4-0000-1111-2222-333344445555", "segredo"});
  {
    TMerchantIfood m(conn());
    // A lost connection must not escape as an exception, or it would stop whatever runs the jobs.
    EXPECT_NO_THROW(m.BuscarDespacho());
    EXPECT_NO_THROW(m.BuscarVendasCanceladas());
    // With no HTTP answer there is no status code, and -1 stands for that.
    EXPECT_EQ(m.UltimoStatus(), -1);
  }
  EXPECT_TRUE(valor("SELECT retorno_despachar FROM venda WHERE ven_001 = 1").isNull());
  EXPECT_EQ(ifoodStatus(2), 0);
  // A new importer is created after the address is restored. The rows were left pending, so they
  // need no repair before they are sent.
  GravarCredencialIFood(false, {ifood.base(), "c1d2e3f4-0000-1111-2222-333344445555", "segredo"});
  ifood.aceitarAcoes({"d-1", "c-1"});
  TMerchantIfood m(conn());
  m.BuscarDespacho();
  m.BuscarVendasCanceladas();
  EXPECT_FALSE(retorno(1).isEmpty());
  EXPECT_EQ(ifoodStatus(2), 1);
}

// Channel 1 also holds online-menu orders of iFood's sales channel: their
// numbers never reach iFood, and an iFood answer never marks them.
TEST_F(MerchantJobsTest, AnOnlineMenuSaleOfChannelOneIsNeverSent) {
  venda(1, "m-1", 6, Origem::Cardapio);
  venda(2, "m-2", 6, Origem::Cardapio, false);
  venda(3, "m-3", 2, Origem::Cardapio, true, "x");
  venda(4, "m-4", 6, Origem::Chave);
  // Two sales share one iFood number and differ only in their key. The job has to mark the sale it
  // sent and not all those with that number, or this row would look dispatched.
  venda(5, "m-4", 6, Origem::Cardapio);  // the same number in the online menu
  // All four numbers would be accepted, so an online-menu sale sent by mistake would be marked and
  // caught below instead of hiding behind a refusal.
  ifood.aceitarAcoes({"m-1", "m-2", "m-3", "m-4"});
  TMerchantIfood m(conn());
  m.BuscarDespacho();
  m.BuscarProntoPraRetirar();
  m.BuscarVendasCanceladas();
  QStringList enviados;
  for (const auto& p : ifood.servidor.pedidos()) enviados << QString::fromUtf8(p.caminho);
  // The whole traffic of the three jobs is this single request, which rules out any call for the
  // other sales.
  EXPECT_EQ(enviados, QStringList{"/order/v1.0/orders/m-4/dispatch"});
  EXPECT_FALSE(retorno(4).isEmpty());
  EXPECT_TRUE(valor("SELECT retorno_despachar FROM venda WHERE ven_001 = 5").isNull());
  EXPECT_EQ(ifoodStatus(3), 0);
}

// ---------------------------------------------------------------- database helpers

TEST_F(MerchantImportacaoTest, TheHelpersActOnTheImportedOrder) {
  TMerchantIfood m(conn());
  ASSERT_TRUE(importar(m, pedidoBase("h-1")));
  ASSERT_TRUE(importar(m, pedidoBase("h-2")));
  EXPECT_TRUE(m.VerificarPedidoIntegrado("h-1"));
  EXPECT_FALSE(m.VerificarPedidoIntegrado("h-9"));
  // The result tells whether a sale was there to cancel. It sets the mark for a cancellation
  // coming from iFood and leaves cancelou_sistema false, so the two origins stay distinct.
  EXPECT_TRUE(m.CancelarPedidoNoBanco("h-1"));
  EXPECT_FALSE(m.CancelarPedidoNoBanco("h-9"));
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE ifood_cancelado_automatico AND NOT cancelou_sistema"
                    " AND pedido_ifood = 'h-1'"),
            1);
  // The removal takes the sale with its lines and payments, in one go.
  m.ExcluirVendaDB("h-1");
  // Two orders were imported with one line and one payment each, so the single line and payment
  // left belong to h-2.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE pedido_ifood = 'h-1'"), 0);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem i JOIN venda v ON v.ven_001 = i.ven_001"), 1);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda_pag_antecipado"), 1);
  // A failing delete leaves the whole sale.
  conn().execScript(QStringLiteral("create or replace function falhar_teste() returns trigger language plpgsql as $$"
                                   " begin raise exception 'falha injetada'; end $$;"
                                   "create trigger t_falha before delete on venda for each row execute function "
                                   "falhar_teste();"));
  // The trigger refuses the deletion of the sale itself. Whatever the removal had already done to
  // its lines and payments must be undone with it, so both counts are still 1.
  EXPECT_ANY_THROW(m.ExcluirVendaDB("h-2"));
  conn().exec(QStringLiteral("drop trigger t_falha on venda"));
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem"), 1);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda_pag_antecipado"), 1);
}

}  // namespace
