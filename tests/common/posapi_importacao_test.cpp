// The older POS API client against its local stand-in and the real server,
// with the companion's writer installed: the token by password grant, what
// every call sends, the rows each kind of order gives, the discounts by
// sponsor, an order written whole or not at all and once, the cancellations
// and the dispatch job.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <nlohmann/json.hpp>

#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "ServidorHttpLocal.h"
#include "SubstitutoPosAPI.h"
#include "TestDatabase.h"
#include "apoio_importacao_ifood.h"
#include "common/FuncoesIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/PosAPIIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

using nlohmann::json;

namespace {

// The fixed "now" of every test. With the default offset of three hours seen in the scheduling
// test, an order created at 12:55Z is five minutes old here and its delivery at 13:50Z is fifty
// minutes ahead.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 0, 0));
// Keys expected in the payment rows. The catch-all method is read from the table in SetUp instead,
// because its key is not fixed here.
constexpr int kFormaDinheiro = 71, kFormaCartao = 72, kFormaOnline = 73;
const QString kSenhaLoja = QStringLiteral("senha-da-loja");
const QString kSegredoCliente = QStringLiteral("segredo-do-cliente");

// An order of one pizza delivered by the store, paid by card on delivery.
json pedidoBase(const std::string& ref) {
  // The amounts agree with each other: 50 of items plus 5 of delivery fee make 55, and the single
  // payment is 55. A case that changes one of them usually has to change the payment as well.
  return json{
      {"id", "id-" + ref},
      {"reference", ref},
      {"shortReference", "S" + ref},
      {"createdAt", "2026-12-19T12:55:00Z"},
      {"deliveryDateTime", "2026-12-19T13:50:00Z"},
      {"scheduled", false},
      {"type", "DELIVERY"},
      {"merchant", {{"id", "loja-42"}, {"name", "Pizzaria Teste"}, {"address", {{"postalCode", "60111000"}}}}},
      {"customer",
       {{"id", "987654"}, {"name", "Maria Souza"}, {"phone", "0800 123"}, {"taxPayerIdentificationNumber", "12345678909"}}},
      {"deliveryAddress", kvtest::EnderecoEntregaIFood()},
      {"deliveryMethod", {{"mode", "DELIVERY"}, {"deliveredBy", "MERCHANT"}}},
      {"items", json::array({{{"id", "it-1"},
                              {"externalId", "ext-pizza"},
                              {"externalCode", ""},
                              {"name", "Pizza Grande"},
                              {"quantity", 1},
                              {"price", 50},
                              {"totalPrice", 50},
                              {"subItems", json::array()}}})},
      {"subTotal", 50},
      {"deliveryFee", 5},
      {"totalPrice", 55},
      {"payments", json::array({{{"name", "CARTAO VISA"}, {"code", "VIS"}, {"value", 55}, {"prepaid", false}}})},
  };
}

// The troco argument goes out as changeFor, the amount the customer will hand over and not the
// change itself; 0 stands for exact money.
json pagamento(const char* nome, const char* code, double valor, double troco = 0, bool prepago = false) {
  return json{{"name", nome}, {"code", code}, {"value", valor}, {"changeFor", troco}, {"prepaid", prepago}};
}

// The total is given apart from price and quantity because for a fraction they do not multiply
// out: "1/2 Calabresa" comes with price 40, quantity 1 and total 20.
json subItem(const std::string& id, const std::string& nome, double preco, double qtd, double total,
             const std::string& codigo = "") {
  return json{{"id", id},          {"name", nome},     {"price", preco},
              {"quantity", qtd},   {"totalPrice", total}, {"externalCode", codigo}};
}

// One benefit whose value is the sum of both sponsors' parts, so beneficio(2, 3) is worth 5, of
// which the store bears 3.
json beneficio(double ifood, double loja) {
  return json{{"target", "CART"}, {"value", ifood + loja}, {"sponsorshipValues", {{"IFOOD", ifood}, {"MERCHANT", loja}}}};
}

using Pagamento = kvtest::PagamentoImportado;

// One row of vendaitem as the tests compare it. The fields stand in the column order of the query
// in linhas(), which fills them by position. In the rows expected here tipo is 0 for an item and 1
// for its sub-items.
struct Linha {
  QString descricao;
  double quantidade, unitario, total, desconto;
  QString obs;
  int tipo;
};

class PosAPITest : public kvtest::ImportacaoIFoodTest {
 protected:
  // The database fixture is set up first because the table preparation, the configuration and the
  // lookup further down all use conn().
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoIFoodCompanheiro>());
    // Only messages logged without an area are collected. The lambda holds this fixture's address
    // in a process-wide hook, so TearDown has to take it out again.
    DefinirSinkLog([this](const QString& msg, const QString& area) {
      if (area.isEmpty()) logGeral << msg;
    });
    // VIS is the payment code of the base order; the cases expect it on the card method.
    kvtest::PrepararTabelasImportacaoIFood(conn(), cep, QStringLiteral("VIS"));
    // An hour of validity keeps the token request out of the way, so tests that count requests see
    // only the calls they make.
    configurar(kAgora.addSecs(3600), ifood.base());
    // Ordering by the key makes the first row the lowest one, should the name occur more than
    // once.
    naoIdentificada = inteiro("SELECT FOR_001 FROM FORMAPGTO WHERE FOR_002 = 'NAO IDENTIFICADA' ORDER BY FOR_001");
    // Several tests take the presence or absence of this file as a result, so one left by an
    // earlier test must not be there at the start.
    QFile::remove(programDir() + "/Ifood.txt");
  }
  // Undoes the process-wide hooks before the database goes: the log sink points into this object
  // and would dangle once the fixture is destroyed.
  void TearDown() override {
    DefinirSinkLog({});
    DefinirGravadorPedidoIFood(nullptr);
    app::setClock({});
    DbTest::TearDown();
  }

  // Writes both halves of the client's configuration: address and client credentials in the INI
  // file, the store's login, token and validity in the company row. The root must end with a
  // slash, since paths such as "oauth/token" are appended to it directly. Calling it again also
  // puts the stored token back to "token-valido".
  void configurar(const QDateTime& validade, const QString& raiz) {
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString("INSTALACAO", "IFOOD_POS_URL", raiz);
    ini.WriteString("INSTALACAO", "IFOOD_POS_CLIENT_ID", "cliente-pos");
    ini.WriteString("INSTALACAO", "IFOOD_POS_CLIENT_SECRET", seg::GuardarSegredo(kSegredoCliente));
    // An UPDATE, so company 1 has to exist already. Login, password and token go through
    // GuardarSegredo like the client secret above; only the validity is stored as it is.
    ExecutarSQLParametros(conn(),
                          "UPDATE EMPRESAS SET IFOOD_VERSAO = 'pos-api', IFOOD_LOGIN = :L, IFOOD_SENHA = :S,"
                          " IFOOD_TOKEN = :T, IFOOD_VALIDADE = :V WHERE EMP_001 = 1",
                          ArrayDeVariant(seg::GuardarSegredo("loja@ifood"), seg::GuardarSegredo(kSenhaLoja),
                                         seg::GuardarSegredo("token-valido"), validade));
  }

  // Parses the JSON and runs the import. The client gets a raw pointer while the fixture owns the
  // order, which lets a test read the order's flags afterwards. Each call replaces that order, so
  // a client used in an earlier call holds a stale Pedido until a new one is set. Exceptions from
  // Integrar pass through to the caller.
  bool importar(TPosAPIIFood& p, const json& j) {
    pedido = TPosAPIPedido::FromJsonString(QString::fromStdString(j.dump()));
    p.Pedido = pedido.get();
    return p.Integrar();
  }

  // Reads the lines of a sale in the order of ite_001, which the expected lists rely on. The
  // description comes from the product table and not from the order, hence the capitals in the
  // expected names. A null discount reads as 0 and a null note as empty text.
  QList<Linha> linhas(const QString& ref) {
    QList<Linha> r;
    auto q = conn().exec(QStringLiteral("SELECT m.mat_003, i.ite_002, i.ite_003, i.ite_005, coalesce(i.desconto, 0),"
                                        " coalesce(i.ite_006, ''), i.tipo_produto FROM vendaitem i"
                                        " JOIN venda v ON v.ven_001 = i.ven_001"
                                        " JOIN materiais m ON m.mat_001 = i.mat_001 AND m.emp_001 = i.emp_001"
                                        " WHERE v.pedido_ifood = '%1' ORDER BY i.ite_001")
                             .arg(ref));
    // The joins are inner ones: a line whose product is missing from the company's table would
    // drop out here and show up as a wrong number of lines.
    for (int i = 0; i < q->rows(); ++i)
      r << Linha{q->value(i, 0).toString(), q->value(i, 1).toDouble(), q->value(i, 2).toDouble(),
                 q->value(i, 3).toDouble(), q->value(i, 4).toDouble(), q->value(i, 5).toString(),
                 q->value(i, 6).toInt()};
    return r;
  }
  // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this method, not
  // the test that called it.
  void conferirLinhas(const QString& ref, const QList<Linha>& esperado) {
    const QList<Linha> gravado = linhas(ref);
    // Must stop here on a mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(gravado.size(), esperado.size());
    for (qsizetype i = 0; i < esperado.size(); ++i) {
      SCOPED_TRACE(esperado[i].descricao.toStdString());
      EXPECT_EQ(gravado[i].descricao, esperado[i].descricao);
      EXPECT_DOUBLE_EQ(gravado[i].quantidade, esperado[i].quantidade);
      EXPECT_DOUBLE_EQ(gravado[i].unitario, esperado[i].unitario);
      EXPECT_DOUBLE_EQ(gravado[i].total, esperado[i].total);
      EXPECT_DOUBLE_EQ(gravado[i].desconto, esperado[i].desconto);
      EXPECT_EQ(gravado[i].obs, esperado[i].obs);
      EXPECT_EQ(gravado[i].tipo, esperado[i].tipo);
    }
  }

  kvtest::SubstitutoPosAPI ifood;
  kvtest::ServidorHttpLocal cep;
  // Owner of the order that the last client was pointed at; it has to outlive the use of that
  // client's Pedido.
  std::unique_ptr<TPosAPIPedido> pedido;
  QStringList logGeral;
  int naoIdentificada = 0;
};

// ---------------------------------------------------------------- token

TEST_F(PosAPITest, TheTokenIsAskedByPasswordOnlyWhenExpiredAndARefusalKeepsTheOldOne) {
  struct Caso {
    const char* nome;
    // Negative means already expired: -1 puts the validity one second before the frozen clock.
    int segundosValidade;  // from now
    int status;
    QByteArray resposta;
    bool pedeToken;
    QString bearer;
    QDateTime validade;  // the one stored after the call
  };
  // The renewed token lives 3600 seconds and is stored as valid for 3000, the ten minutes being
  // taken off when it is saved. The check itself has no such margin: a token with 60 seconds left
  // is still used as it is. When the renewal fails, token and validity both stay, so the validity
  // remains in the past.
  const std::vector<Caso> casos{
      {"valid a minute more", 60, 200, "", false, "token-valido", kAgora.addSecs(60)},
      {"expired: renewed, lifetime less ten minutes", -1, 200,
       R"({"access_token":"token-novo","token_type":"bearer","expires_in":3600,"scope":"x"})", true, "token-novo",
       kAgora.addSecs(3000)},
      {"refused", -1, 401, R"({"error":"invalid_grant"})", true, "token-valido", kAgora.addSecs(-1)},
      {"an answer that is no token", -1, 200, "<html>manutencao</html>", true, "token-valido", kAgora.addSecs(-1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::SubstitutoPosAPI s;
    configurar(kAgora.addSecs(c.segundosValidade), s.base());
    // The header goes with every answer here, but only the 401 case checks that its text reaches
    // the log.
    s.responderToken(c.status, c.resposta, {{"WWW-Authenticate", "Bearer error=\"invalid_grant\""}});
    s.responderAcao("R1", "confirmation", 202);
    logGeral.clear();
    QStringList memo;
    TPosAPIIFood p(conn());
    // Cuts the first 22 characters of each memo line so that the rest can be compared as plain
    // text; a line no longer than that becomes empty.
    p.setMemo([&](const QString& l) { memo << l.mid(22); });
    // Any call would do here, as the token is checked on the way to the action. The status read
    // next is that of the action: 202 even where the token request got 401, because the call goes
    // on with the old token.
    p.ConfimarPedido("R1");
    EXPECT_EQ(p.UltimoStatus(), 202);
    // Has to be an ASSERT: the lines below read element 0 of the same list.
    ASSERT_EQ(s.pedidosToken().size(), c.pedeToken ? 1u : 0u);
    if (c.pedeToken) {
      EXPECT_EQ(s.pedidosToken()[0].cabecalho("Content-Type"), "application/x-www-form-urlencoded");
      // The expected values are the plain ones although INI file and company row hold them in
      // guarded form, so this also proves that they are read back correctly before sending.
      EXPECT_EQ(s.formulariosToken()[0], (kvtest::CamposFormulario{{"client_id", "cliente-pos"},
                                                                   {"client_secret", kSegredoCliente},
                                                                   {"grant_type", "password"},
                                                                   {"username", "loja@ifood"},
                                                                   {"password", kSenhaLoja}}));
      EXPECT_TRUE(logGeral.contains("Iniciando geração do Token"));
    }
    const auto acao = s.pedidosAcao("R1", "confirmation");
    ASSERT_EQ(acao.size(), 1u);
    EXPECT_EQ(acao[0].cabecalho("Authorization"), "Bearer " + c.bearer.toUtf8());
    // LerSegredoEmpresa gives the plain token. The raw column is read separately below, because
    // only that shows in which form it was stored.
    EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_TOKEN"), c.bearer);
    QString guardado;
    BuscarTexto(conn(), guardado, "SELECT IFOOD_TOKEN FROM EMPRESAS WHERE EMP_001 = 1");
    EXPECT_TRUE(seg::EhSegredoGuardado(guardado));  // never in clear
    QDateTime validade;
    BuscarDataHora(conn(), validade, "SELECT IFOOD_VALIDADE FROM EMPRESAS WHERE EMP_001 = 1");
    EXPECT_EQ(validade, c.validade);
    if (c.status == 401) {
      EXPECT_TRUE(logGeral.contains(s.base() + "oauth/token Bearer error=\"invalid_grant\"")) << logGeral.join(" | ").toStdString();
      ASSERT_FALSE(memo.isEmpty());
      EXPECT_TRUE(memo.first().startsWith("Gerar Token: ")) << memo.first().toStdString();
    }
    // An answer with status 200 that cannot be read as a token is reported under GravarToken,
    // unlike the 401, which is reported under "Gerar Token".
    if (c.resposta.startsWith("<html>")) {
      ASSERT_FALSE(logGeral.filter("GravarToken: ").isEmpty());
    }
    // Runs in every case and over both outputs: neither the new token nor the store's password may
    // appear in a line, including those that report a failure.
    for (const QString& l : memo + logGeral) {
      EXPECT_FALSE(l.contains("token-novo")) << l.toStdString();
      EXPECT_FALSE(l.contains(kSenhaLoja)) << l.toStdString();
    }
  }
  // No server at all: the caller hears of it, nothing goes out.
  configurar(kAgora.addSecs(-1), QStringLiteral("http://127.0.0.1:%1/").arg(kvtest::PortaSemServidor()));
  // Differs from the refused case above: a refusal is an answer and the call goes on with the old
  // token, while a connection that fails throws. The stored token stays in both.
  TPosAPIIFood p(conn());
  EXPECT_THROW(p.ConfirmarIntegracao("R1"), std::runtime_error);
  EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_TOKEN"), "token-valido");
}

// ---------------------------------------------------------------- every call

TEST_F(PosAPITest, EveryCallSendsItsMethodPathAndBody) {
  // Actions and order are prepared before the first call because all the cases below use the same
  // reference, R1.
  ifood.aceitarAcoes({"R1"});
  ifood.servirPedido("R1", QByteArray::fromStdString(pedidoBase("R1").dump()));
  TPosAPIIFood p(conn());
  QStringList memo;
  p.setMemo([&](const QString& l) { memo << l.mid(22); });
  // One public call with the request it must produce. The lambdas run later in the loop and hold
  // the client by reference, so it has to outlive the list.
  struct Caso {
    const char* nome;
    std::function<void()> chamar;
    QByteArray metodo, caminho;
    json corpo;  // null: an empty body
    // Text that must be among the memo lines of the call; a null pointer means that the memo is
    // not checked.
    const char* log;
  };
  // The paths are compared in their encoded form, so the colon of events:polling appears as %3A.
  // The API version differs from call to call and is part of what is checked. The cancellation
  // reason holds quotes and a line break on purpose: it comes back equal only if the body is built
  // as properly escaped JSON.
  const std::vector<Caso> casos{
      {"Polling", [&] { p.Polling(); }, "GET", "/v3.0/events%3Apolling", nullptr, "sem pedidos novos"},
      {"ACK", [&] { p.ACK("ev-9"); }, "POST", "/v1.0/events/acknowledgment", json::array({{{"id", "ev-9"}}}), nullptr},
      {"BuscarPedido", [&] { p.BuscarPedido("R1"); }, "GET", "/v3.0/orders/R1", nullptr, nullptr},
      {"ConfirmarIntegracao", [&] { p.ConfirmarIntegracao("R1"); }, "POST", "/v1.0/orders/R1/statuses/integration",
       nullptr, "Pedido integrado no IFOOD referencia: R1"},
      {"ConfimarPedido", [&] { p.ConfimarPedido("R1"); }, "POST", "/v1.0/orders/R1/statuses/confirmation", nullptr,
       "Pedido Confirmado no IFOOD referencia: R1"},
      {"ConfirmarDispacho", [&] { p.ConfirmarDispacho("R1"); }, "POST", "/v1.0/orders/R1/statuses/dispatch", nullptr,
       "Pedido dispachado no IFOOD referencia: R1"},
      {"PedidoProntoParaRetirar", [&] { EXPECT_EQ(p.PedidoProntoParaRetirar("R1"), 202); }, "POST",
       "/v2.0/orders/R1/statuses/readyToDeliver", nullptr, nullptr},
      {"CancelarPedido", [&] { p.CancelarPedido("R1", "501", "sem \"massa\"\nhoje"); }, "POST",
       "/v2.0/orders/R1/statuses/cancellationRequested", json{{"cancellationCode", "501"}, {"details", "sem \"massa\"\nhoje"}},
       "Solicitação de cancelamento no IFOOD referencia: R1"},
      {"ConfirmarCancelamento", [&] { p.ConfirmarCancelamento("R1"); }, "POST",
       "/v2.0/orders/R1/statuses/consumerCancellationAccepted", nullptr,
       "Pedido cancelado Confirmado no IFOOD referencia: R1"},
      {"ConfirmarCancelamentoNegado", [&] { p.ConfirmarCancelamentoNegado("R1"); }, "POST",
       "/v2.0/orders/R1/statuses/consumerCancellationDenied", nullptr,
       "cancelamento do pedido negado no IFOOD referencia: R1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Counting before and after proves that each call makes exactly one request; a repeat or an
    // extra lookup would fail the ASSERT below.
    const auto antes = ifood.servidor.pedidos().size();
    memo.clear();
    c.chamar();
    const auto todos = ifood.servidor.pedidos();
    ASSERT_EQ(todos.size(), antes + 1);
    // The reference points into the local copy of the list, which lives until the end of the loop
    // body.
    const kvtest::PedidoHttp& r = todos.back();
    EXPECT_EQ(r.metodo, c.metodo);
    EXPECT_EQ(r.caminho, c.caminho);
    EXPECT_EQ(r.cabecalho("Authorization"), "Bearer token-valido");
    if (c.corpo.is_null()) {
      EXPECT_TRUE(r.corpo.isEmpty()) << r.corpo.toStdString();
    } else {
      // The bodies are compared as parsed JSON, so the order of the keys and the spacing do not
      // matter.
      EXPECT_EQ(ifood.corposJson(c.metodo, c.caminho).back(), c.corpo);
    }
    if (c.log) {
      EXPECT_TRUE(memo.contains(c.log)) << memo.join(" | ").toStdString();
    }
  }
  // The order as served (the HTTP helper plainly writes accented letters).
  const auto lido = TPosAPIPedido::FromJsonString(p.BuscarPedido("R1"));
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->reference, "R1");
  EXPECT_EQ(lido->deliveryAddress->reference, "praca");
}

// ---------------------------------------------------------------- the rows of each kind of order

TEST_F(PosAPITest, EachKindOfOrderGivesItsHeaderAndPaymentRows) {
  // Expected values of the sale's header. The column ven_009 is compared with total less desconto,
  // so total is the figure before the store's discount is taken off. The two flags are opposites
  // in every case here.
  struct Cabecalho {
    double entrega, total, desconto;
    bool taxaEntrega, retirada;
    double taxaAdicional;
  };
  struct Caso {
    const char* nome;
    std::function<void(json&)> mudar;
    Cabecalho cab;
    QList<Pagamento> pagamentos;
  };
  // With iFood delivering, the 5 of the fee do not belong to the store: the header expects fee 0
  // and total 50, and the online payment of 55 becomes 50.
  const auto ifoodEntrega = [](json& j) {
    j["deliveryMethod"]["deliveredBy"] = "IFOOD";
    j["payments"] = json::array({pagamento("CREDITO", "IFOOD_ONLINE", 55, 0, true)});
  };
  // Each payment is method key, amount, share of the additional fees and iFood's code. Take-away
  // shares the pick-up flag with iFood's delivery, but it keeps the fee of 5 and the full total.
  const std::vector<Caso> casos{
      {"a delivery of the store", [](json&) {}, {5, 55, 0, true, false, 0}, {{kFormaCartao, 55, 0, "VIS"}}},
      {"delivered by iFood: total without the fee, the online payment less the fee", ifoodEntrega,
       {0, 50, 0, false, true, 0}, {{kFormaOnline, 50, 0, "IFOOD_ONLINE"}}},
      {"delivered by iFood with two payments: the fee comes off once",
       [&](json& j) {
         // The helper sets who delivers, then its payments are replaced. The fee comes off the
         // first one: 30 becomes 25 and the online 25 stays, which adds up to the total of 50.
         ifoodEntrega(j);
         j["payments"] = json::array({pagamento("CARTAO VISA", "VIS", 30), pagamento("CREDITO", "IFOOD_ONLINE", 25, 0, true)});
       },
       {0, 50, 0, false, true, 0}, {{kFormaCartao, 25, 0, "VIS"}, {kFormaOnline, 25, 0, "IFOOD_ONLINE"}}},
      {"take-away from the store", [](json& j) { j["deliveryMethod"]["mode"] = "TAKEOUT"; },
       {5, 55, 0, false, true, 0}, {{kFormaCartao, 55, 0, "VIS"}}},
      {"cash with change for 100 on 62",
       [](json& j) {
         // The row takes the 100 the customer hands over, not the 62 due nor the change of 38.
         j["subTotal"] = 57;
         j["totalPrice"] = 62;
         j["payments"] = json::array({pagamento("DINHEIRO", "CASH", 62, 100)});
       },
       {5, 62, 0, true, false, 0}, {{kFormaDinheiro, 100, 0, "CASH"}}},
      {"cash, any case of letters, exact money",
       [](json& j) {
         // Without an amount to change, the row takes the 62 of the payment itself. The mixed case
         // of the name shows that cash is recognised whatever the letters.
         j["subTotal"] = 57;
         j["totalPrice"] = 62;
         j["payments"] = json::array({pagamento("Dinheiro", "CASH", 62, 0)});
       },
       {5, 62, 0, true, false, 0}, {{kFormaDinheiro, 62, 0, "CASH"}}},
      {"prepaid whatever its code",
       [](json& j) { j["payments"] = json::array({pagamento("CARTAO VISA", "VIS", 55, 0, true)}); },
       {5, 55, 0, true, false, 0}, {{kFormaOnline, 55, 0, "VIS"}}},
      {"a code without a method", [](json& j) { j["payments"] = json::array({pagamento("BITCOIN", "BTC", 55)}); },
       {5, 55, 0, true, false, 0}, {{naoIdentificada, 55, 0, "BTC"}}},
      {"additional fees of 3 with two payments",
       [](json& j) {
         // The 3 are not divided: the first payment carries all of it and the second carries 0.
         // The amounts do not change for it, 30 stays 30, and the cash row takes its 50 from
         // changeFor.
         j["additionalFees"] = {{"total", 3}, {"values", json::array({{{"type", "SMALL_ORDER_FEE"}, {"value", 3}}})}};
         j["totalPrice"] = 58;
         j["payments"] = json::array({pagamento("CARTAO VISA", "VIS", 30), pagamento("DINHEIRO", "CASH", 28, 50)});
       },
       {5, 58, 0, true, false, 3}, {{kFormaCartao, 30, 3, "VIS"}, {kFormaDinheiro, 50, 0, "CASH"}}},
      {"additional fees of 3 with one payment",
       [](json& j) {
         // Here the fee has only its total and no list of values, and that is enough.
         j["additionalFees"] = {{"total", 3}};
         j["totalPrice"] = 58;
         j["payments"][0]["value"] = 58;
       },
       {5, 58, 0, true, false, 3}, {{kFormaCartao, 58, 3, "VIS"}}},
      {"discount by both sponsors",
       [](json& j) {
         j["benefits"] = json::array({beneficio(2, 3), beneficio(0, 1)});
         j["totalPrice"] = 49;
         j["payments"][0]["value"] = 49;
       },
       {5, 49, 4, true, false, 0}, {{kFormaCartao, 49, 0, "VIS"}}},
  };
  // Every case needs its own reference, because an order imported again under a known one writes
  // nothing.
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string ref = "ref-" + std::to_string(++n);
    json j = pedidoBase(ref);
    c.mudar(j);
    TPosAPIIFood p(conn());
    ASSERT_TRUE(importar(p, j));
    const QString qref = QString::fromStdString(ref);
    auto q = conn().exec(QStringLiteral(
                             "SELECT ven_008, ven_009, b_taxa_entrega, retirada_balcao, taxa_adicional_ifood,"
                             " observacao_ifood, ven_024, sit_001, canal, usu_001_1, chave_integracao, id_ifood_novo,"
                             " ifood_status, ven_023, cpf_cliente, confirmou_ifood, pedido_integracao_finalizou,"
                             " data_agendamento FROM venda WHERE pedido_ifood = '%1'")
                             .arg(qref));
    ASSERT_EQ(q->rows(), 1);
    EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), c.cab.entrega);
    EXPECT_DOUBLE_EQ(q->value(0, 1).toDouble(), c.cab.total - c.cab.desconto);
    EXPECT_EQ(q->value(0, 2).toBool(), c.cab.taxaEntrega);
    EXPECT_EQ(q->value(0, 3).toBool(), c.cab.retirada);
    EXPECT_DOUBLE_EQ(q->value(0, 4).toDouble(), c.cab.taxaAdicional);
    // From here on the expected values are the same for every case, whoever delivers and however
    // it is paid. The customer's phone ends up in the sale's iFood note.
    EXPECT_EQ(q->value(0, 5).toString(), "0800 123");
    EXPECT_EQ(q->value(0, 6).toString(), "D");
    EXPECT_EQ(q->value(0, 7).toInt(), 8);
    EXPECT_EQ(q->value(0, 8).toInt(), 1);
    EXPECT_EQ(q->value(0, 9).toInt(), 3);
    // The integration key is built from the long reference, while id_ifood_novo takes the short
    // one.
    EXPECT_EQ(q->value(0, 10).toString(), "IFOOD:" + qref);
    EXPECT_EQ(q->value(0, 11).toString(), "S" + qref);
    EXPECT_EQ(q->value(0, 12).toInt(), 0);
    EXPECT_EQ(q->value(0, 13).toString(), "N");
    EXPECT_EQ(q->value(0, 14).toString(), "12345678909");
    EXPECT_FALSE(q->value(0, 15).toBool());
    EXPECT_TRUE(q->value(0, 16).toBool());
    // Empty because the base order is not scheduled.
    EXPECT_TRUE(q->value(0, 17).isNull());
    EXPECT_EQ(pagamentos(qref), c.pagamentos);
  }
}

TEST_F(PosAPITest, TheDiscountIsSplitBySponsorAndAcrossTheItems) {
  // The store's part and iFood's part go separate ways: loja lowers the sale's total and is spread
  // over the lines, ifood is only recorded in its own column. marca is the expected flag for iFood
  // taking part, "1" as soon as its share is above zero.
  struct Caso {
    const char* nome;
    json beneficios;
    double loja, ifood;
    const char* marca;
    double descontoPizza, descontoRefri;
  };
  // Items of 30 x 1 and 10 x 2 (sub-total 50): each carries its share of the store's part.
  const std::vector<Caso> casos{
      {"none", json::array(), 0, 0, "0", 0, 0},
      {"both sponsors, two benefits", json::array({beneficio(2, 3), beneficio(0, 1)}), 4, 2, "1", 2.4, 1.6},
      {"the store alone", json::array({beneficio(0, 5)}), 5, 0, "0", 3, 2},
      {"iFood alone", json::array({beneficio(7, 0)}), 0, 7, "1", 0, 0},
      {"a benefit without sponsors", json::array({{{"target", "CART"}, {"value", 1}}}), 0, 0, "0", 0, 0},
      {"shares that round", json::array({beneficio(0, 1)}), 1, 0, "0", 0.6, 0.4},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string ref = "desc-" + std::to_string(++n);
    json j = pedidoBase(ref);
    // The items carry no total price, so the 20 expected for the second line is worked out as 2 x
    // 10.
    j["items"] = json::array({{{"externalId", "e-pz"}, {"name", "Pizza"}, {"quantity", 1}, {"price", 30}},
                              {{"externalId", "e-rf"}, {"name", "Refri"}, {"quantity", 2}, {"price", 10}}});
    j["benefits"] = c.beneficios;
    TPosAPIIFood p(conn());
    ASSERT_TRUE(importar(p, j));
    // The client's totals hold the sum over all benefits: 3 and 1 from the store make 4. They are
    // compared as Currency, hence exactly.
    EXPECT_EQ(p.TotalDesconto, dfe::Currency::DeDouble(c.loja));
    EXPECT_EQ(p.TotalDescontoIFood, dfe::Currency::DeDouble(c.ifood));
    auto q = conn().exec(QStringLiteral("SELECT ven_009, desconto_ifood, total_desconto_ifood FROM venda"
                                        " WHERE pedido_ifood = '%1'")
                             .arg(QString::fromStdString(ref)));
    ASSERT_EQ(q->rows(), 1);
    // The order's total stays at 55 in all these cases, so the column shows the effect of the
    // store's part alone: 55 - 4 = 51.
    EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), 55 - c.loja);
    EXPECT_EQ(q->value(0, 1).toString(), c.marca);
    EXPECT_DOUBLE_EQ(q->value(0, 2).toDouble(), c.ifood);
    conferirLinhas(QString::fromStdString(ref),
                   {{"PIZZA", 1, 30, 30, c.descontoPizza, "", 0}, {"REFRI", 2, 10, 20, c.descontoRefri, "", 0}});
  }
}

TEST_F(PosAPITest, AScheduledOrderTakesTheInstallationsLocalTime) {
  struct Caso {
    int fuso;  // 0: the default
    const char* quando;
    QDate data;
    QTime hora;
  };
  int n = 0;
  // The default offset is three hours behind UTC: 18:30Z becomes 15:30. The second case crosses
  // midnight, so the date goes back to the 19th as well, and its fraction of a second is dropped.
  // An offset of -240 minutes gives 14:30.
  for (const Caso& c : {Caso{0, "2026-12-19T18:30:00Z", QDate(2026, 12, 19), QTime(15, 30)},
                        Caso{0, "2026-12-20T01:10:05.900Z", QDate(2026, 12, 19), QTime(22, 10, 5)},
                        Caso{-240, "2026-12-19T18:30:00Z", QDate(2026, 12, 19), QTime(14, 30)}}) {
    SCOPED_TRACE(c.quando);
    ini::IniFile ini(ArquivoConfig());
    // The key is deleted for the default, so that a value left in the file cannot decide the
    // result.
    if (c.fuso) ini.WriteInteger("INSTALACAO", "FUSO_HORARIO_MINUTOS", c.fuso);
    else ini.DeleteKey("INSTALACAO", "FUSO_HORARIO_MINUTOS");
    const std::string ref = "ag-" + std::to_string(++n);
    json j = pedidoBase(ref);
    j["scheduled"] = true;
    j["deliveryDateTime"] = c.quando;
    TPosAPIIFood p(conn());
    ASSERT_TRUE(importar(p, j));
    auto q = conn().exec(QStringLiteral("SELECT data_agendamento, hora_agendamento FROM venda WHERE pedido_ifood = '%1'")
                             .arg(QString::fromStdString(ref)));
    EXPECT_EQ(q->value(0, 0).toDate(), c.data);
    EXPECT_EQ(q->value(0, 1).toTime(), c.hora);
  }
}

// ---------------------------------------------------------------- lines

TEST_F(PosAPITest, FractionsComplementsAndTheNoteGiveTheirLines) {
  json j = pedidoBase("fr-1");
  // Two items that mix the kinds of sub-item: fractions, known by a name that starts with "1/2"
  // and the like, free complements with and without a code, and one with a price. The second item
  // has quantity 2 to show where that number counts.
  j["items"] = json::array(
      {{{"externalId", "e-meia"},
        {"name", "Pizza Meio a Meio"},
        {"quantity", 1},
        {"price", 0},
        {"observations", "bem passado"},
        {"subItems", json::array({subItem("s-cal", "1/2 Calabresa", 40, 1, 20), subItem("s-mus", "1/2 Mussarela", 36, 1, 18),
                                  subItem("s-q", "Queijo", 0, 1, 0), subItem("s-b", "Bacon", 0, 1, 0),
                                  subItem("s-cod", "Oregano", 0, 1, 0, "ORE")})}},
       {{"externalId", "e-terco"},
        {"name", "Pizza Tres Sabores"},
        {"externalCode", "PZ3"},
        {"quantity", 2},
        {"price", 0},
        {"subItems", json::array({subItem("s-a", "1/3 Atum", 30, 1, 10), subItem("s-qu", "1/4 Queijo", 32, 2, 16),
                                  subItem("s-bo", "Borda recheada", 5, 1, 10), subItem("s-q2", "Queijo", 0, 1, 0),
                                  subItem("s-b2", "Bacon", 0, 1, 0)})}}});
  j["subTotal"] = 0;
  TPosAPIIFood p(conn());
  ASSERT_TRUE(importar(p, j));
  // The unit price of a fraction comes from its total and denominator: "1/4 Queijo" with total 16
  // gives 64. Its quantity is the fraction times its own quantity, 0.25 x 2 = 0.5, so the line is
  // 32. The item's quantity of 2 does not enter: "1/3 Atum" stays at 0.333. The note gathers the
  // free complements without a code, which is why Oregano, with its code, is missing from it.
  conferirLinhas("fr-1", {
                             {"PIZZA MEIO A MEIO", 1, 0, 0, 0, "bem passado,Queijo,Bacon", 0},
                             {"1/2 CALABRESA", 0.5, 40, 20, 0, "", 1},  // its total price x 2
                             {"1/2 MUSSARELA", 0.5, 36, 18, 0, "", 1},
                             {"QUEIJO", 1, 0, 0, 0, "", 1},
                             {"BACON", 1, 0, 0, 0, "", 1},
                             {"OREGANO", 1, 0, 0, 0, "", 1},
                             {"PIZZA TRES SABORES", 2, 0, 0, 0, "Queijo,Bacon", 0},
                             {"1/3 ATUM", 0.333, 30, 9.99, 0, "", 1},  // 0.333, not a third
                             {"1/4 QUEIJO", 0.5, 64, 32, 0, "", 1},
                             {"BORDA RECHEADA", 2, 5, 10, 0, "", 1},  // the item's quantity times its own
                             {"QUEIJO", 2, 0, 0, 0, "", 1},
                             {"BACON", 2, 0, 0, 0, "", 1},
                         });
  // Sub-items are lines of their own: nothing in the row ties them to their item or marks them as
  // fractions.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem WHERE coalesce(touch_pai, 0) <> 0 OR item_fracionado <> 0"), 0);
  // One product per item and sub-item, found again by the next order.
  const int produtos = inteiro("SELECT COUNT(*) FROM materiais");
  // The import sets this flag on the order object when it finds no product for the item. The
  // second import finds the one created here, so the flag is false there.
  EXPECT_TRUE(pedido->items[0]->item_nao_vinculado);
  // A new reference is needed; with the old one the order would count as already imported and no
  // line would be written.
  j["reference"] = "fr-2";
  j["shortReference"] = "Sfr-2";
  ASSERT_TRUE(importar(p, j));
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM materiais"), produtos);
  EXPECT_FALSE(pedido->items[0]->item_nao_vinculado);
  EXPECT_FALSE(pedido->items[1]->subItems[0]->item_nao_vinculado);
  EXPECT_EQ(linhas("fr-2").size(), 12);
}

TEST_F(PosAPITest, TheCustomerComesFromTheOrderAndItsAddress) {
  TPosAPIIFood p(conn());
  ASSERT_TRUE(importar(p, pedidoBase("cl-1")));
  auto q = conn().exec("SELECT c.cli_002, c.cli_012, c.cli_004 FROM clientes c JOIN venda v"
                       " ON v.cli_001 = c.cli_001 WHERE v.pedido_ifood = 'cl-1'");
  ASSERT_EQ(q->rows(), 1);
  EXPECT_EQ(q->value(0, 0).toString(), "MARIA SOUZA");
  EXPECT_EQ(q->value(0, 1).toString(), "0800 123");
  EXPECT_EQ(q->value(0, 2).toString(), "12345678909");
  // Bound to the client's own record, so after the second import the same reference shows the
  // second customer.
  const TPedidoCliente& c = p.PedidoInsert().Cliente;
  EXPECT_EQ(c.id_ifood, 987654);
  EXPECT_EQ(c.logradouro, "Rua B");
  // This postal code is that of the merchant's address in the order, not of the delivery address.
  EXPECT_EQ(c.Cep_Restaurante, "60111000");
  // An id that is not a number is 0; an order without address leaves none of the last one.
  json j = pedidoBase("cl-2");
  j["customer"]["id"] = "abc-uuid";
  j["customer"]["name"] = "Joao Lima";
  // The same client object is used again on purpose: without a reset between orders, the street of
  // the first would still be there.
  j.erase("deliveryAddress");
  ASSERT_TRUE(importar(p, j));
  EXPECT_EQ(c.id_ifood, 0);
  EXPECT_TRUE(c.logradouro.isEmpty());
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM clientes c JOIN venda v ON v.cli_001 = c.cli_001"
                    " WHERE v.pedido_ifood = 'cl-2' AND c.cli_002 = 'JOAO LIMA'"),
            1);
}

// ---------------------------------------------------------------- after the commit

TEST_F(PosAPITest, TheIntegrationIsToldAfterTheCommitAndAcceptanceConfirmsAndFlags) {
  // Run with automatic acceptance off and then on. The integration is told in both cases; the
  // confirmation, the printing flag and the confirmed flag follow the setting.
  for (const bool aceita : {false, true}) {
    SCOPED_TRACE(aceita);
    const QString ref = aceita ? "ac-1" : "ac-0";
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), aceita);
    ifood.aceitarAcoes({ref});
    // Puts the waiting order file in the day's folder under the short reference. The import must
    // move it to Integrados, which is why it is looked for in both places below.
    arquivoPedido("S" + ref);
    // Removed again for the second round, so that its presence afterwards comes from this import.
    QFile::remove(programDir() + "/Ifood.txt");
    TPosAPIIFood p(conn());
    QStringList memo;
    p.setMemo([&](const QString& l) { memo << l.mid(22); });
    ASSERT_TRUE(importar(p, pedidoBase(ref.toStdString())));
    EXPECT_EQ(ifood.pedidosAcao(ref, "integration").size(), 1u);
    EXPECT_EQ(ifood.pedidosAcao(ref, "confirmation").size(), aceita ? 1u : 0u);
    auto q = conn().exec(QStringLiteral("SELECT coalesce(imprimir_automatico, false), confirmou_ifood,"
                                        " pedido_integracao_finalizou, ven_001 FROM venda WHERE pedido_ifood = '%1'")
                             .arg(ref));
    ASSERT_EQ(q->rows(), 1);
    EXPECT_EQ(q->value(0, 0).toBool(), aceita);
    EXPECT_EQ(q->value(0, 1).toBool(), aceita);
    EXPECT_TRUE(q->value(0, 2).toBool());
    EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Integrados/S" + ref + ".txt"));
    EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/S" + ref + ".txt"));
    EXPECT_TRUE(QFileInfo::exists(programDir() + "/Ifood.txt"));
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_EQ(memo.front(), "Pedido encontrado referencia S" + ref);
    for (const QString& l : {QStringLiteral("Consistindo produto Pizza Grande código "),
                             "venda gravado ID: " + q->value(0, 3).toString(),
                             QStringLiteral("venda item gravado : Pizza Grande"),
                             QStringLiteral("Gravando pagamento: VIS - R$ 0,00"),
                             "Pedido integrado no IFOOD referencia: " + ref})
      EXPECT_TRUE(memo.contains(l)) << l.toStdString() << " in " << memo.join(" | ").toStdString();
    // The memo ends with a separator line, which is empty once its first 22 characters are cut.
    EXPECT_EQ(memo.back(), "");
  }
}

TEST_F(PosAPITest, OrdersWithoutItemsWriteNothing) {
  // Row counts taken before anything is tried; comparing them at the end covers every attempt in
  // this test at once.
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  TPosAPIIFood p(conn());
  // Nothing chosen: answered as imported, nothing written or told.
  json j = pedidoBase("vazio");
  // The item's name is what marks an order with nothing chosen. Integrar answers true, so the
  // caller takes it as handled, yet no sale exists.
  j["items"][0]["name"] = "Sem itens selecionados";
  EXPECT_TRUE(importar(p, j));
  // No item list at all: the caller hears of it.
  for (const bool semLista : {true, false}) {
    // A missing list and an empty one must end the same way, with an exception and not with a sale
    // without lines.
    json k = pedidoBase("sem-itens");
    if (semLista) k.erase("items");
    else k["items"] = json::array();
    EXPECT_THROW(importar(p, k), std::runtime_error);
  }
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
  EXPECT_TRUE(ifood.servidor.pedidos().empty());
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/Ifood.txt"));
  // No order set: false.
  p.Pedido = nullptr;
  EXPECT_FALSE(p.Integrar());
}

// A failure at a payment or a line leaves nothing and tells iFood nothing; a
// refused header is neither reported as integrated nor confirmed; an order
// imported twice, from one terminal or two, is one sale.
TEST_F(PosAPITest, AFailureLeavesNothingAndAnOrderIsWrittenOnce) {
  // Acceptance is switched on so that a confirmation sent too early would show up among the
  // requests too.
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  ifood.aceitarAcoes({"f-1"});
  arquivoPedido("Sf-1");
  json j = pedidoBase("f-1");
  j["payments"] = json::array({pagamento("CARTAO VISA", "VIS", 30), pagamento("DINHEIRO", "CASH", 25, 50)});
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  // These rows belong to a sale whose header is already accepted, so an exception here must undo
  // the header as well; the counts have to match those from before.
  for (const char* tabela : {"venda_pag_antecipado", "vendaitem"}) {
    SCOPED_TRACE(tabela);
    falharEm(tabela);
    TPosAPIIFood p(conn());
    // An EXPECT and not an ASSERT, so that the trigger is dropped in any case and cannot upset the
    // next round.
    EXPECT_ANY_THROW(importar(p, j));
    conn().exec(QStringLiteral("drop trigger t_falha on %1").arg(QString::fromLatin1(tabela)));
    EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
  }
  // A header the database refuses takes another way out than the two tables above: Integrar
  // returns false and leaves the database's message in Justificativa, and nothing is thrown.
  falharEm("venda");
  {
    TPosAPIIFood p(conn());
    EXPECT_FALSE(importar(p, j));
    EXPECT_TRUE(p.Justificativa.contains("falha injetada")) << p.Justificativa.toStdString();
  }
  conn().exec(QStringLiteral("drop trigger t_falha on venda"));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
  EXPECT_TRUE(ifood.servidor.pedidos().empty());
  // The order file stays where it was, not filed as integrated, and the order can be imported
  // again.
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Sf-1.txt"));
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/Ifood.txt"));

  TPosAPIIFood p(conn());
  // The same reference goes through now, so the failed attempts left nothing behind that would
  // count as an earlier import.
  ASSERT_TRUE(importar(p, j));
  const auto depois = kvtest::LinhasPedidoImportado(conn());
  // A second connection plays the other terminal: it must find the sale through the database, as
  // it shares no state with the first client.
  auto segunda = database().connect();
  TPosAPIIFood outro(*segunda);
  // A repeat answers true like a first import, so the result does not tell the two apart; the row
  // counts and the single request of each kind do.
  EXPECT_TRUE(importar(p, j));
  EXPECT_TRUE(importar(outro, j));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), depois);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE pedido_ifood = 'f-1'"), 1);
  EXPECT_EQ(pagamentos("f-1").size(), 2);
  EXPECT_EQ(ifood.pedidosAcao("f-1", "integration").size(), 1u);
  EXPECT_EQ(ifood.pedidosAcao("f-1", "confirmation").size(), 1u);
}

// ---------------------------------------------------------------- cancellations and the dispatch job

TEST_F(PosAPITest, ACustomerCancellationAnswered202DeletesTheSaleAnd200KeepsIt) {
  TPosAPIIFood p(conn());
  ASSERT_TRUE(importar(p, pedidoBase("cc-1")));
  ASSERT_TRUE(importar(p, pedidoBase("cc-2")));  // another order stays whatever happens
  const auto comDuas = kvtest::LinhasPedidoImportado(conn());
  // Only 202 counts as iFood having taken the cancellation. With 200 the sale stays, but the
  // method still returns true, so its result does not say whether the sale was deleted.
  ifood.responderAcao("cc-1", "consumerCancellationAccepted", 200);
  EXPECT_TRUE(p.VerificarSolicitacaoCancelamento("cc-1", "Scc-1"));
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), comDuas);
  ifood.responderAcao("cc-1", "consumerCancellationAccepted", 202);
  EXPECT_TRUE(p.VerificarSolicitacaoCancelamento("cc-1", "Scc-1"));
  EXPECT_EQ(ifood.pedidosAcao("cc-1", "consumerCancellationAccepted").size(), 2u);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE pedido_ifood = 'cc-1'"), 0);
  // Deleting the sale has to take its lines and payments along; this looks for rows whose sale no
  // longer exists.
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM vendaitem i WHERE NOT EXISTS (SELECT 1 FROM venda v WHERE v.ven_001 = i.ven_001)"), 0);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda_pag_antecipado p WHERE NOT EXISTS"
                    " (SELECT 1 FROM venda v WHERE v.ven_001 = p.id_venda)"),
            0);
  EXPECT_EQ(inteiro("SELECT COUNT(*) FROM venda WHERE pedido_ifood = 'cc-2'"), 1);
  EXPECT_EQ(linhas("cc-2").size(), 1);
  // A waiting order file is filed as cancelled and nothing is sent.
  arquivoPedido("Scc-3");
  const auto enviados = ifood.servidor.pedidos().size();
  EXPECT_TRUE(p.VerificarSolicitacaoCancelamento("cc-3", "Scc-3"));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/Scc-3.txt"));
  EXPECT_EQ(ifood.servidor.pedidos().size(), enviados);
}

TEST_F(PosAPITest, ARejectionTellsIFoodAndMovesTheOrderFile) {
  ifood.aceitarAcoes({"rj-1"});
  arquivoPedido("Srj-1");
  TPosAPIIFood p(conn());
  // The order is set by hand, as importar() would write the sale that this test needs to be
  // absent.
  pedido = TPosAPIPedido::FromJsonString(QString::fromStdString(pedidoBase("rj-1").dump()));
  p.Pedido = pedido.get();
  p.Rejeitar("501", "Sem entregador");
  // The whole list is compared, so the order counts: the integration is told first, then the
  // cancellation is requested, and nothing else is sent.
  EXPECT_EQ(ifood.chamadas(), (QStringList{"POST /v1.0/orders/rj-1/statuses/integration",
                                           "POST /v2.0/orders/rj-1/statuses/cancellationRequested"}));
  EXPECT_EQ(ifood.corposJson("POST", "/v2.0/orders/rj-1/statuses/cancellationRequested").back(),
            (json{{"cancellationCode", "501"}, {"details", "Sem entregador"}}));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/Srj-1.txt"));
  EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/Srj-1.txt"));
  // Marked cancelled in the database only when there is a sale.
  EXPECT_FALSE(p.CancelarPedidoNoBanco("rj-1"));
  ASSERT_TRUE(importar(p, pedidoBase("rj-2")));
  EXPECT_TRUE(p.CancelarPedidoNoBanco("rj-2"));
  // The mark goes into the iFood column; the one for a cancellation by the system must stay
  // untouched.
  EXPECT_TRUE(valor("SELECT ifood_cancelado_automatico FROM venda WHERE pedido_ifood = 'rj-2'").toBool());
  EXPECT_FALSE(valor("SELECT cancelou_sistema FROM venda WHERE pedido_ifood = 'rj-2'").toBool());
}

TEST_F(PosAPITest, TheDispatchJobMarksOnlyWhatIFoodTookWith202) {
  TPosAPIIFood p(conn());
  for (const char* ref : {"d-1", "d-2", "d-3"}) ASSERT_TRUE(importar(p, pedidoBase(ref)));
  // The job looks at the server's today; the test clock is another day.
  ExecutarSQL(conn(), "UPDATE venda SET ven_004 = now()");
  // Imported sales start with situation 8. Only d-1 and d-2 are moved to 6, the one the job looks
  // for, and d-3 stays behind as the counterexample.
  ExecutarSQL(conn(), "UPDATE venda SET sit_001 = 6 WHERE pedido_ifood IN ('d-1', 'd-2')");
  ifood.responderAcao("d-1", "dispatch", 202);
  ifood.responderAcao("d-2", "dispatch", 200);
  ifood.responderAcao("d-3", "dispatch", 202);
  // Reads the mark the job leaves on a sale. While it is null the sale is sent again on the next
  // run, as d-2 shows.
  const auto retorno = [&](const char* ref) {
    return valor(QStringLiteral("SELECT retorno_despachar FROM venda WHERE pedido_ifood = '%1'").arg(ref));
  };
  p.BuscarDespacho();
  EXPECT_FALSE(retorno("d-1").toString().isEmpty());
  EXPECT_TRUE(retorno("d-2").isNull());
  EXPECT_TRUE(ifood.pedidosAcao("d-3", "dispatch").empty());  // not dispatched in the program
  // The next run: only the one iFood did not take.
  ifood.responderAcao("d-2", "dispatch", 202);
  p.BuscarDespacho();
  EXPECT_FALSE(retorno("d-2").toString().isEmpty());
  EXPECT_EQ(ifood.pedidosAcao("d-1", "dispatch").size(), 1u);
  EXPECT_EQ(ifood.pedidosAcao("d-2", "dispatch").size(), 2u);
  // A third run with every dispatched sale marked: the count for d-2 stays at two, one refused and
  // one taken.
  p.BuscarDespacho();
  EXPECT_EQ(ifood.pedidosAcao("d-2", "dispatch").size(), 2u);
}

}  // namespace
