// The two iFood clients against local stand-ins on 127.0.0.1, the clock fixed:
// what each operation sends, the token renewal (one at a time, secrets kept
// ciphered), the order files and the database operations on iFood sales.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServidorHttpLocal.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "common/ClienteIFood.h"
#include "common/FuncoesIFood.h"
#include "common/MerchantIfood.h"
#include "common/PosAPIIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "platform/text/Cp1252.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// Expiry times are set relative to this instant, and its date names the day folder
// Pedidos/19-12-2026.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 0, 0));
// These texts are distinctive enough to be searched for in logs, memo lines and exception
// messages, where they must not turn up.
const QString kSegredoCliente = QStringLiteral("s3gr3d0-d0-cl13nt3");
const QString kSenhaLoja = QStringLiteral("senha-da-loja");
const QString kTokenAntigo = QStringLiteral("token-antigo");
const QString kTokenNovo = QStringLiteral("token-novo-abc");


// The form fields of a body in order.
QList<QPair<QString, QString>> campos(const QByteArray& corpo) {
  // A list of pairs rather than a map, so that the order of the fields and any repeated one stay
  // visible to the comparison. Splitting at the first = keeps further ones in the value, and
  // "refreshToken=" gives an empty value.
  QList<QPair<QString, QString>> r;
  for (const QByteArray& par : corpo.split('&')) {
    const qsizetype igual = par.indexOf('=');
    r.append({QString::fromUtf8(par.left(igual)), QUrl::fromPercentEncoding(par.mid(igual + 1))});
  }
  return r;
}

// Joins the test database to a local server that records what it receives. A test first writes
// addresses and tokens with configurar, then builds a client on conn(), and finally looks at the
// requests, the database rows or the order files.
class IFoodTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    app::setClock([] { return kAgora; });
    // Sales are counted over the whole table in many tests, so each one starts with none.
    ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
  }

  QString base() const { return servidor.endereco() + QStringLiteral("/ifood"); }

  // The installation's addresses and credentials and the company's iFood row.
  void configurar(const QString& versao, const QDateTime& validade, const QString& refresh = QString(),
                  const QString& url = QString()) {
    // An empty url means the fixture's own server. Tests that start a fresh server on each pass
    // give its address instead.
    const QString endereco = url.isEmpty() ? base() : url;
    GravarCredencialIFood(false, {endereco, "c1d2e3f4-0000-1111-2222-333344445555", kSegredoCliente});
    // The POS secret as an older installation kept it: in clear, still read.
    ini::IniFile ini(ArquivoConfig());
    // The POS address gets a slash at its end and the merchant one does not. The paths expected
    // below have single slashes for both clients, so joining address and path must cope with
    // either form.
    ini.WriteString("INSTALACAO", "IFOOD_POS_URL", endereco + "/");
    ini.WriteString("INSTALACAO", "IFOOD_POS_CLIENT_ID", "abcdefghij");
    ini.WriteString("INSTALACAO", "IFOOD_POS_CLIENT_SECRET", kSegredoCliente);
    // The values are listed in the order in which the placeholders appear, so the two lists have
    // to change together. Login, password, token and codes go in ciphered. The refresh token stays
    // empty when none is given, since that decides which grant the merchant client asks for.
    ExecutarSQLParametros(
        conn(),
        "UPDATE EMPRESAS SET IFOOD_VERSAO = :V, IFOOD_MERCHANTID = 'loja-42', IFOOD_LOGIN = :L, IFOOD_SENHA = :S,"
        " IFOOD_TOKEN = :T, IFOOD_VALIDADE = :VAL, IFOOD_USERCODE = 'UC1', IFOOD_AUTHORIZATIONCODE = :C,"
        " IFOOD_AUTHORIZATIONCODEVERIFIER = :CV, IFOOD_REFRESHTOKEN = :R WHERE EMP_001 = 1",
        ArrayDeVariant(versao, seg::GuardarSegredo("loja@ifood"), seg::GuardarSegredo(kSenhaLoja),
                       seg::GuardarSegredo(kTokenAntigo), validade, seg::GuardarSegredo("codigo-autorizacao"),
                       seg::GuardarSegredo("verificador"), refresh.isEmpty() ? QString() : seg::GuardarSegredo(refresh)));
  }

  // Gives the column as stored, still ciphered where it holds a credential; LerSegredoEmpresa
  // gives the readable value. The name is pasted into the SQL, so it has to be a plain column
  // name.
  QString coluna(const QString& nome) {
    QString v;
    BuscarTexto(conn(), v, "SELECT " + nome + " FROM EMPRESAS WHERE EMP_001 = 1");
    return v;
  }

  QDateTime validadeGravada() {
    QDateTime v;
    BuscarDataHora(conn(), v, "SELECT IFOOD_VALIDADE FROM EMPRESAS WHERE EMP_001 = 1");
    return v;
  }

  // By default a sale is an iFood one (channel 1) with a delivery fee. VEN_004 takes the
  // database's own now(), not the fixed clock. For retorno, a null QString is stored as NULL and
  // "" as an empty text, and the job tests use both.
  void venda(int id, const QString& pedido, int situacao, int canal = 1, bool taxa = true,
             const QString& motivo = QString(), const QString& retorno = QString()) {
    ExecutarSQLParametros(conn(),
                          "INSERT INTO VENDA (VEN_001, EMP_001, VEN_004, SIT_001, CANAL, PEDIDO_IFOOD, B_TAXA_ENTREGA,"
                          " VEN_027, RETORNO_DESPACHAR, IFOOD_STATUS, IFOOD_CANCELADO_AUTOMATICO, MERCHANT_ID)"
                          " VALUES (:ID, 1, now(), :SIT, :CANAL, :P, :TAXA, :MOTIVO, :RET, 0, false, :MERCHANT)",
                          ArrayDeVariant(id, situacao, canal, pedido, taxa, motivo,
                                         retorno.isNull() ? QVariant() : QVariant(retorno),
                                         // iFood's sales of before the key carry the merchant id
                                         canal == 1 ? QVariant("loja-42") : QVariant()));
  }

  // The result starts at 0, so a query that finds nothing counts as zero.
  int contar(const QString& sql) {
    int n = 0;
    BuscarInteiro(conn(), n, sql);
    return n;
  }

  // Built from the fixed date; it must follow kAgora if that changes.
  QString pastaDia() const { return programDir() + "/Pedidos/19-12-2026"; }
  void arquivoPedido(const QString& nome) {
    QDir().mkpath(pastaDia());
    QFile f(pastaDia() + "/" + nome + ".txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"pedido\":1}");
  }

  QString logDiario() const {
    QString tudo;
    // Joins the log files below the folder in whatever order the iterator gives. That is good
    // enough for searching, and for comparing the text before and after a step.
    for (QDirIterator it(programDir() + "/Logs", {"*.log"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) tudo += txt::FromCp1252(f.readAll());  // the log's code page
    }
    return tudo;
  }

  // A member of the fixture, so its record of requests grows through a whole test. Tests that loop
  // therefore compare against a count taken beforehand or use a server of their own.
  kvtest::ServidorHttpLocal servidor;
};

// ---------------------------------------------------------------- token

TEST_F(IFoodTest, AValidTokenIsUsedWithoutATokenRequest) {
  for (const char* versao : {"merchant", "pos-api"}) {
    kvtest::ServidorHttpLocal s;
    // One minute of validity left still counts as valid, so no renewal may happen yet.
    configurar(versao, kAgora.addSecs(60), QString(), s.endereco() + "/ifood");
    // The confirmation paths of both clients are set, so that one body serves both versions; each
    // pass uses just one of them.
    s.rota("POST", "/ifood/order/v1.0/orders/P1/confirm", 202, "");
    s.rota("POST", "/ifood/v1.0/orders/P1/statuses/confirmation", 202, "");
    auto cliente = CriarClienteIFood(conn());
    cliente->ConfimarPedido("P1");
    EXPECT_EQ(cliente->UltimoStatus(), 202) << versao;
    const auto todos = s.pedidos();
    // Exactly one request, the operation itself: a needless token request would make it two.
    ASSERT_EQ(todos.size(), 1u) << versao;
    EXPECT_EQ(todos[0].cabecalho("Authorization"), "Bearer token-antigo") << versao;
  }
}

TEST_F(IFoodTest, AnExpiredTokenIsRenewedWithEachVersionsFormFieldsThenUsed) {
  // Without a stored refresh token the merchant client asks with authorization_code and sends
  // refreshToken empty; with one it asks with refresh_token. The other five fields go along in
  // both cases. The POS client asks with user name and password and spells its fields with
  // underscores. The order of the fields is compared too.
  struct Caso {
    const char* versao;
    QString refresh;
    QByteArray caminhoToken;
    QByteArray caminhoOperacao;
    QList<QPair<QString, QString>> esperados;
  } casos[] = {
      {"merchant", QString(), "/ifood/authentication/v1.0/oauth/token", "/ifood/order/v1.0/orders/P9/readyToPickup",
       {{"grantType", "authorization_code"},
        {"clientId", "c1d2e3f4-0000-1111-2222-333344445555"},
        {"clientSecret", kSegredoCliente},
        {"authorizationCode", "codigo-autorizacao"},
        {"authorizationCodeVerifier", "verificador"},
        {"refreshToken", ""}}},
      {"merchant", "refresh-velho", "/ifood/authentication/v1.0/oauth/token",
       "/ifood/order/v1.0/orders/P9/readyToPickup",
       {{"grantType", "refresh_token"},
        {"clientId", "c1d2e3f4-0000-1111-2222-333344445555"},
        {"clientSecret", kSegredoCliente},
        {"authorizationCode", "codigo-autorizacao"},
        {"authorizationCodeVerifier", "verificador"},
        {"refreshToken", "refresh-velho"}}},
      {"pos-api", QString(), "/ifood/oauth/token", "/ifood/v2.0/orders/P9/statuses/readyToDeliver",
       {{"client_id", "abcdefghij"},
        {"client_secret", kSegredoCliente},
        {"grant_type", "password"},
        {"username", "loja@ifood"},
        {"password", kSenhaLoja}}},
  };
  for (const Caso& c : casos) {
    kvtest::ServidorHttpLocal s;
    // Expired by a single second, which is enough to call for a renewal.
    configurar(c.versao, kAgora.addSecs(-1), c.refresh, s.endereco() + "/ifood");
    // The answer carries both spellings of its fields, so the same text serves the merchant and
    // the POS client.
    s.rota("POST", c.caminhoToken, 200,
           "{\"accessToken\":\"token-novo-abc\",\"access_token\":\"token-novo-abc\",\"expiresIn\":21600,"
           "\"expires_in\":21600,\"refreshToken\":\"refresh-novo\"}");
    s.rota("POST", c.caminhoOperacao, 200, "");
    QStringList memo;
    auto cliente = CriarClienteIFood(conn());
    // The lambda keeps a reference to memo, which is why the list is declared before the client
    // and outlives it.
    cliente->setMemo([&](const QString& l) { memo << l; });
    EXPECT_EQ(cliente->ProntoParaRetirar("P9"), 200) << c.versao;

    const auto todos = s.pedidos();
    // First the token, then the operation, and the operation must already carry the new token
    // rather than the one read from the database.
    ASSERT_EQ(todos.size(), 2u) << c.versao;
    EXPECT_EQ(todos[0].caminho, c.caminhoToken);
    EXPECT_EQ(todos[0].cabecalho("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(campos(todos[0].corpo), c.esperados) << c.versao << " " << todos[0].corpo.toStdString();
    EXPECT_EQ(todos[1].caminho, c.caminhoOperacao);
    EXPECT_EQ(todos[1].cabecalho("Authorization"), "Bearer token-novo-abc") << c.versao;

    // Stored through the secret module: nothing in clear in EMPRESAS.
    const QString token = coluna("IFOOD_TOKEN");
    // The raw column has to bear the mark of a stored secret and must not contain the token, while
    // reading it through the module gives the token back.
    EXPECT_TRUE(seg::EhSegredoGuardado(token)) << c.versao;
    EXPECT_FALSE(token.contains(kTokenNovo));
    EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_TOKEN"), kTokenNovo);
    // The server grants 21600 seconds and 21000 are stored, ten minutes less, so a token is
    // renewed before it really runs out: from 10:00:00 this gives 15:50:00, the time also shown in
    // the memo.
    EXPECT_EQ(validadeGravada(), kAgora.addSecs(21000)) << c.versao;
    // The merchant client also stores the new refresh token. The authorization code and its
    // verifier must still be ciphered and readable afterwards.
    if (QString(c.versao) == "merchant") {
      EXPECT_TRUE(seg::EhSegredoGuardado(coluna("IFOOD_REFRESHTOKEN")));
      EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_REFRESHTOKEN"), "refresh-novo");
      EXPECT_TRUE(seg::EhSegredoGuardado(coluna("IFOOD_AUTHORIZATIONCODE")));
      EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_AUTHORIZATIONCODEVERIFIER"), "verificador");
    }
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_EQ(memo.first(), "19/12/2026 10:00:00 : Token gerado com sucesso, validade: 19/12/2026 15:50:00");
    // Memo lines are meant to be shown, so neither the token nor the client secret may appear in
    // one.
    for (const QString& l : memo) {
      EXPECT_FALSE(l.contains(kTokenNovo)) << l.toStdString();
      EXPECT_FALSE(l.contains(kSegredoCliente)) << l.toStdString();
    }
  }
}

TEST_F(IFoodTest, ARefusedTokenAnswerKeepsTheOldTokenAndTheOperationGoesOn) {
  for (const char* versao : {"merchant", "pos-api"}) {
    kvtest::ServidorHttpLocal s;
    configurar(versao, kAgora.addSecs(-5), QString(), s.endereco() + "/ifood");
    // Expiry and ciphered token are kept as they are now, so that the checks below can prove that
    // a refusal writes nothing.
    const QDateTime antes = validadeGravada();
    const QString tokenAntes = coluna("IFOOD_TOKEN");
    // Both clients' token paths refuse in the same way, so either version meets the refusal. The
    // header gives the reason that the memo has to repeat.
    s.rota("POST", "/ifood/authentication/v1.0/oauth/token", [](const kvtest::PedidoHttp&) {
      return kvtest::RespostaHttp{401, "{}", {{"WWW-Authenticate", "Bearer error=\"invalid_client\""}}};
    });
    s.rota("POST", "/ifood/oauth/token", [](const kvtest::PedidoHttp&) {
      return kvtest::RespostaHttp{401, "{}", {{"WWW-Authenticate", "Bearer error=\"invalid_client\""}}};
    });
    QStringList memo;
    auto cliente = CriarClienteIFood(conn());
    cliente->setMemo([&](const QString& l) { memo << l; });
    cliente->ConfimarPedido("P2");
    const auto todos = s.pedidos();
    // The refused renewal does not stop the operation: it is still sent, with the old token, and
    // its own answer becomes the last status.
    ASSERT_EQ(todos.size(), 2u) << versao;
    EXPECT_EQ(todos[1].cabecalho("Authorization"), "Bearer token-antigo") << versao;
    EXPECT_EQ(cliente->UltimoStatus(), 404) << versao;  // no route for the confirmation
    EXPECT_EQ(coluna("IFOOD_TOKEN"), tokenAntes);
    EXPECT_EQ(validadeGravada(), antes);
    ASSERT_FALSE(memo.isEmpty());
    // Status line and WWW-Authenticate header form the message; the X is the reason text of the
    // local server.
    EXPECT_EQ(memo.first(), "19/12/2026 10:00:00 : Gerar Token: HTTP/1.1 401 X - Bearer error=\"invalid_client\"")
        << versao;
  }
  // An answer of 200 that is no token: the settings stay as they were.
  kvtest::ServidorHttpLocal s;
  configurar("merchant", kAgora.addSecs(-5), QString(), s.endereco() + "/ifood");
  const QString tokenAntes = coluna("IFOOD_TOKEN");
  // A status of 200 does not make a token. A maintenance page cannot be read as one, so the stored
  // token must be neither overwritten nor emptied.
  s.rota("POST", "/ifood/authentication/v1.0/oauth/token", 200, "<html>manutencao</html>");
  TMerchantIfood cliente(conn());
  cliente.ConfimarPedido("P3");
  EXPECT_EQ(coluna("IFOOD_TOKEN"), tokenAntes);
  EXPECT_EQ(s.pedidos().back().cabecalho("Authorization"), "Bearer token-antigo");
}

TEST_F(IFoodTest, AFailingRenewalIsCaughtByTheMerchantClientAndPassedOnByThePosClient) {
  // Nobody listens on this port, so the token request already fails to connect.
  const QString semServidor = QStringLiteral("http://127.0.0.1:%1/ifood").arg(kvtest::PortaSemServidor());
  configurar("merchant", kAgora.addSecs(-5), QString(), semServidor);
  TMerchantIfood merchant(conn());
  EXPECT_NO_THROW(merchant.ConfimarPedido("P4"));
  // The merchant client turns the failure into a status of -1, so its callers need no exception
  // handling.
  EXPECT_EQ(merchant.UltimoStatus(), -1);
  EXPECT_EQ(merchant.ProntoParaRetirar("P4"), -1);
  // Kept for the second half of the test, where an unchanged log shows that the lines went
  // elsewhere.
  const QString log = logDiario();
  // Kestrova (no area logs): its daily log, as an error.
  EXPECT_TRUE(log.contains("[ERRO]: TMerchantIfood.GerarToken: Erro de comunicação")) << log.toStdString();
  EXPECT_FALSE(log.contains(kSegredoCliente));
  {
    // The companion: the connector's area, and nothing in Kestrova's log.
    QStringList area;
    // With a sink set, each line goes to it together with its area. The two are joined here as
    // area|text, so that one pattern can check both.
    DefinirSinkLog([&](const QString& m, const QString& a) { area << a + QLatin1Char('|') + m; });
    TMerchantIfood noCompanheiro(conn());
    noCompanheiro.ConfimarPedido("P4");
    // The sink holds a reference to the local list area, so it has to be removed before this block
    // ends.
    DefinirSinkLog({});
    EXPECT_EQ(logDiario(), log);
    EXPECT_FALSE(area.filter(QRegularExpression("^IFOOD\\\\\\|TMerchantIfood\\.GerarToken: Erro de comunicação")).isEmpty())
        << area.join('\n').toStdString();
  }

  configurar("pos-api", kAgora.addSecs(-5), QString(), semServidor);
  TPosAPIIFood pos(conn());
  // The POS client lets the same failure through, so a caller that may get either client has to be
  // ready for an exception.
  EXPECT_THROW(pos.ConfimarPedido("P4"), std::runtime_error);
  try {
    pos.ProntoParaRetirar("P4");
  } catch (const std::exception& e) {
    // The message may end up in front of a user or in a log, so it must not repeat the form that
    // was being sent, with its password and client secret.
    const QString texto = QString::fromUtf8(e.what());
    EXPECT_FALSE(texto.contains(kSenhaLoja) || texto.contains(kSegredoCliente)) << e.what();
  }
}

TEST_F(IFoodTest, TwoConnectionsRenewingAtOnceSendOneTokenRequest) {
  configurar("merchant", kAgora.addSecs(-5));
  // Atomic because the route's handler does not run in the test's own thread.
  std::atomic<int> tokens{0};
  // Refresh tokens are long; ciphered, longer still.
  const QByteArray girado = "refresh-girado-" + QByteArray(900, 'x');
  servidor.rota("POST", "/ifood/authentication/v1.0/oauth/token", [&](const kvtest::PedidoHttp&) {
    ++tokens;
    // Long enough for the other terminal to reach the lock while this one renews.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return kvtest::RespostaHttp{
        200, "{\"accessToken\":\"token-novo-abc\",\"expiresIn\":21600,\"refreshToken\":\"" + girado + "\"}", {}};
  });
  servidor.rota("POST", "/ifood/order/v1.0/orders/P5/confirm", 202, "");
  // One connection for each client, as with two terminals; the two threads must not share one.
  auto c1 = database().connect();
  auto c2 = database().connect();
  // Both read the expired token before either renews.
  TMerchantIfood a(*c1), b(*c2);
  std::thread ta([&] { a.ConfimarPedido("P5"); });
  std::thread tb([&] { b.ConfimarPedido("P5"); });
  // Both threads have to end before the counter and the recorded requests are read.
  ta.join();
  tb.join();
  // The client that waited has to find the token its rival stored and use it. Were it to renew as
  // well, it would send a refresh token that the first renewal has already replaced.
  EXPECT_EQ(tokens.load(), 1);
  const auto operacoes = servidor.pedidos("POST", "/ifood/order/v1.0/orders/P5/confirm");
  ASSERT_EQ(operacoes.size(), 2u);
  for (const auto& p : operacoes) EXPECT_EQ(p.cabecalho("Authorization"), "Bearer token-novo-abc");
  EXPECT_EQ(LerSegredoEmpresa(conn(), "IFOOD_REFRESHTOKEN"), QString::fromLatin1(girado));
}

// ---------------------------------------------------------------- operations

TEST_F(IFoodTest, EveryOperationOfBothClientsSendsItsMethodPathHeadersAndBody) {
  configurar("merchant", kAgora.addSecs(3600));
  // Each path is answered with 200, so a wrong path shows up in the comparison below and not as an
  // error status.
  servidor.tratar([](const kvtest::PedidoHttp&) { return kvtest::RespostaHttp{200, "{\"ok\":1}", {}}; });
  TMerchantIfood m(conn());
  TPosAPIIFood p(conn());  // reads the merchant settings; its paths are its own
  // Paths are compared as sent, so the POS polling has %3A where the merchant one has a plain
  // colon. The POS version number differs between operations: v1.0 for dispatch, v2.0 for pickup
  // and cancellation, v3.0 for polling and reading orders. A JSON body ends in a line break, and
  // the cancellation text is called reason in one API and details in the other.
  struct Caso {
    const char* nome;
    std::function<void()> chamar;
    QByteArray metodo;
    QByteArray caminho;
    QByteArray corpo;
  } casos[] = {
      {"ACK", [&] { m.ACK("E1"); }, "POST", "/ifood/order/v1.0/events/acknowledgment", "[{\"id\":\"E1\"}]\r\n"},
      {"Polling", [&] { m.Polling(); }, "GET", "/ifood/order/v1.0/events:polling", ""},
      {"BuscarPedido", [&] { m.BuscarPedido("R1"); }, "GET", "/ifood/order/v1.0/orders/R1", ""},
      {"ConfimarPedido", [&] { m.ConfimarPedido("R1"); }, "POST", "/ifood/order/v1.0/orders/R1/confirm", ""},
      {"ConfirmarDispacho", [&] { m.ConfirmarDispacho("R1"); }, "POST", "/ifood/order/v1.0/orders/R1/dispatch", ""},
      {"PedidoProntoParaRetirar", [&] { m.PedidoProntoParaRetirar("R1"); }, "POST",
       "/ifood/order/v1.0/orders/R1/readyToPickup", ""},
      {"CancelarPedido", [&] { m.CancelarPedido("R1", "501", "sem estoque"); }, "POST",
       "/ifood/order/v1.0/orders/R1/requestCancellation", "{\"cancellationCode\":\"501\",\"reason\":\"sem estoque\"}\r\n"},
      {"ConfirmarCancelamento", [&] { m.ConfirmarCancelamento("R1"); }, "POST",
       "/ifood/order/v1.0/orders/R1/acceptCancellation", ""},
      {"ConfirmarCancelamentoNegado", [&] { m.ConfirmarCancelamentoNegado("R1"); }, "POST",
       "/ifood/order/v1.0/orders/R1/denyCancellation", ""},
      {"Statusloja", [&] { m.Statusloja(); }, "GET", "/ifood/merchant/v1.0/merchants/loja-42/status", ""},
      {"pos ACK", [&] { p.ACK("E1"); }, "POST", "/ifood/v1.0/events/acknowledgment", "[{\"id\":\"E1\"}]\r\n"},
      {"pos Polling", [&] { p.Polling(); }, "GET", "/ifood/v3.0/events%3Apolling", ""},
      {"pos BuscarPedido", [&] { p.BuscarPedido("R1"); }, "GET", "/ifood/v3.0/orders/R1", ""},
      {"pos ConfimarPedido", [&] { p.ConfimarPedido("R1"); }, "POST", "/ifood/v1.0/orders/R1/statuses/confirmation", ""},
      {"pos ConfirmarIntegracao", [&] { p.ConfirmarIntegracao("R1"); }, "POST",
       "/ifood/v1.0/orders/R1/statuses/integration", ""},
      {"pos ConfirmarDispacho", [&] { p.ConfirmarDispacho("R1"); }, "POST", "/ifood/v1.0/orders/R1/statuses/dispatch",
       ""},
      {"pos PedidoProntoParaRetirar", [&] { p.PedidoProntoParaRetirar("R1"); }, "POST",
       "/ifood/v2.0/orders/R1/statuses/readyToDeliver", ""},
      {"pos CancelarPedido", [&] { p.CancelarPedido("R1", "801", "Cancelamento Pedido Ifood. Detalhe: "); }, "POST",
       "/ifood/v2.0/orders/R1/statuses/cancellationRequested",
       "{\"cancellationCode\":\"801\",\"details\":\"Cancelamento Pedido Ifood. Detalhe: \"}\r\n"},
      {"pos ConfirmarCancelamento", [&] { p.ConfirmarCancelamento("R1"); }, "POST",
       "/ifood/v2.0/orders/R1/statuses/consumerCancellationAccepted", ""},
      {"pos ConfirmarCancelamentoNegado", [&] { p.ConfirmarCancelamentoNegado("R1"); }, "POST",
       "/ifood/v2.0/orders/R1/statuses/consumerCancellationDenied", ""},
  };
  for (const Caso& c : casos) {
    // Taken before each call, so that an operation that sent nothing, or sent two requests, is
    // caught under its own name.
    const size_t antes = servidor.pedidos().size();
    c.chamar();
    const auto todos = servidor.pedidos();
    ASSERT_EQ(todos.size(), antes + 1) << c.nome;
    const kvtest::PedidoHttp& r = todos.back();
    EXPECT_EQ(r.metodo, c.metodo) << c.nome;
    EXPECT_EQ(r.caminho, c.caminho) << c.nome;
    EXPECT_EQ(r.corpo, c.corpo) << c.nome;
    EXPECT_EQ(r.cabecalho("Authorization"), "Bearer token-antigo") << c.nome;
    EXPECT_EQ(r.cabecalho("Content-Type"), "application/json; charset=UTF-8") << c.nome;
    EXPECT_EQ(r.cabecalho("Accept"), "application/json") << c.nome;
    EXPECT_EQ(r.cabecalho("cache-control"), "no-cache") << c.nome;
  }
}

TEST_F(IFoodTest, StatusesAreReportedAsAnsweredAndNoAnswerIsMinusOne) {
  for (const char* versao : {"merchant", "pos-api"}) {
    configurar(versao, kAgora.addSecs(3600));
    for (int status : {200, 202, 400, 500}) {
      servidor.responder(status, "{}");
      // The two ways to learn the outcome: ProntoParaRetirar returns the status, while
      // ConfimarPedido leaves it in UltimoStatus.
      auto cliente = CriarClienteIFood(conn());
      EXPECT_EQ(cliente->ProntoParaRetirar("R7"), status) << versao;
      cliente->ConfimarPedido("R7");
      EXPECT_EQ(cliente->UltimoStatus(), status);
      // Of the four statuses tried, 200 and 202 count as accepted, and 400 and 500 do not.
      EXPECT_EQ(ComandoIFoodAceito(cliente->UltimoStatus()), status == 200 || status == 202);
    }
    // No server.
    const QString semServidor = QStringLiteral("http://127.0.0.1:%1/").arg(kvtest::PortaSemServidor());
    configurar(versao, kAgora.addSecs(3600), QString(), semServidor);
    auto cliente = CriarClienteIFood(conn());
    EXPECT_EQ(cliente->ProntoParaRetirar("R7"), -1) << versao;
    cliente->RejeitarPedido("R7", "801", "x");
    // -1 is no HTTP status, so it cannot be mistaken for an answer of the server, and the answer
    // text is empty with it. A rejection without an order file and without a server still raises
    // nothing.
    EXPECT_EQ(cliente->UltimoStatus(), -1);
    EXPECT_TRUE(cliente->UltimaResposta().isEmpty());
  }
}

TEST_F(IFoodTest, AServerWithAnUntrustedCertificateGetsNoRequestThrough) {
  kvtest::ServidorHttpsLocal https;
  // Both paths would answer 202 if a request got through, so the -1 below can only come from the
  // refused connection.
  https.responder("/ifood/order/v1.0/orders/R8/readyToPickup", "{}", 202);
  https.responder("/ifood/v2.0/orders/R8/statuses/readyToDeliver", "{}", 202);
  for (const char* versao : {"merchant", "pos-api"}) {
    configurar(versao, kAgora.addSecs(3600), QString(), https.endereco() + "/ifood");
    auto cliente = CriarClienteIFood(conn());
    EXPECT_EQ(cliente->ProntoParaRetirar("R8"), -1) << versao;
  }
  // The server saw no path at all, which means that the token in the header never left the client
  // either.
  EXPECT_TRUE(https.caminhos().isEmpty());
}

TEST_F(IFoodTest, ReasonsWithQuotesAndLineBreaksGoOutAsValidJson) {
  configurar("merchant", kAgora.addSecs(3600));
  servidor.responder(202, "");
  // Pasted unescaped, the quotes would end the JSON text and bring in a second cancellationCode,
  // the line break would be invalid, and the final backslash would escape the closing quote.
  const QString motivo = QStringLiteral("Cliente disse \"não quero\",\n\"cancellationCode\":\"999\"\r\nfim\\");
  TMerchantIfood m(conn());
  m.CancelarPedido("R1", "501", motivo);
  TPosAPIIFood p(conn());
  p.CancelarPedido("R1", "801", motivo);
  const auto todos = servidor.pedidos();
  ASSERT_EQ(todos.size(), 2u);
  // The name of the text field, first for the merchant client and then for the POS client, in the
  // order of the requests.
  const char* chaves[] = {"reason", "details"};
  for (int i = 0; i < 2; ++i) {
    const QByteArray corpo = todos[static_cast<size_t>(i)].corpo;
    ASSERT_TRUE(corpo.endsWith("\r\n"));
    // The two characters cut off are the line break after the JSON. Parsing with exceptions
    // switched off gives a discarded value for bad input, which the next line reports together
    // with the body.
    const auto j = nlohmann::json::parse(corpo.chopped(2).toStdString(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << corpo.toStdString();
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.size(), 2u) << corpo.toStdString();
    // The parser keeps one value for a repeated key, so counting keys would not reveal a smuggled
    // second code; comparing the value does.
    EXPECT_EQ(j["cancellationCode"], i == 0 ? "501" : "801");
    EXPECT_EQ(QString::fromStdString(j[chaves[i]].get<std::string>()), motivo);
  }
}

TEST_F(IFoodTest, OrderIdsReachThePathAsSegments) {
  configurar("merchant", kAgora.addSecs(3600));
  servidor.responder(202, "");
  TMerchantIfood m(conn());
  // Left as they are, the slash would start a new segment, the question mark a query and the # a
  // fragment, and the order would be cut to "a". A bare .. would be resolved as the parent folder.
  m.ConfimarPedido("a/b?c#d");
  m.ConfimarPedido("..");
  m.ConfimarPedido("ação 1");
  // The raw request lines are compared, since a decoded path would look the same with and without
  // the encoding.
  const QStringList linhas = servidor.linhasPedido();
  ASSERT_EQ(linhas.size(), 3);
  EXPECT_EQ(linhas[0], "POST /ifood/order/v1.0/orders/a%2Fb%3Fc%23d/confirm HTTP/1.1");
  EXPECT_EQ(linhas[1], "POST /ifood/order/v1.0/orders/%2E%2E/confirm HTTP/1.1");
  EXPECT_EQ(linhas[2], "POST /ifood/order/v1.0/orders/a%C3%A7%C3%A3o%201/confirm HTTP/1.1");
}

TEST_F(IFoodTest, StoreStatusTextFromTheFirstItemsMessage) {
  configurar("pos-api", kAgora.addSecs(3600));  // the status asks the merchant API whatever the version
  // Title, subtitle and description are joined with a comma; empty and null ones leave no comma
  // behind, so "Loja fechada", "" and "Fora do horário" give "Loja fechada, Fora do horario",
  // without accents. Only the first item counts. An empty list, an empty answer or one that is not
  // JSON gives an empty text.
  struct Caso {
    QByteArray resposta;
    int status;
    QString texto;
  } casos[] = {
      {"[{\"operation\":\"delivery\",\"available\":null,\"message\":{\"title\":\"Loja fechada\",\"subtitle\":\"\","
       "\"description\":\"Fora do horário\"}},{\"message\":{\"title\":\"outra\"}}]",
       200, "Loja fechada, Fora do horario"},
      {"[{\"message\":{\"title\":\"Aberta\",\"subtitle\":null,\"description\":null}}]", 200, "Aberta"},
      {"[{\"message\":{\"title\":\"A\",\"subtitle\":\"B\",\"description\":\"C\"}}]", 200, "A, B, C"},
      {"[]", 200, ""},
      {"nao e json", 200, ""},
      {"", 200, ""},
      {"[{\"message\":{\"title\":\"Erro\"}}]", 500, "Erro"},  // a GET answer is read whatever its status
  };
  for (const Caso& c : casos) {
    // Setting the route again replaces the answer of the previous case.
    servidor.rota("GET", "/ifood/merchant/v1.0/merchants/loja-42/status", c.status, c.resposta);
    TMerchantIfood m(conn());
    EXPECT_EQ(m.Statusloja(), c.texto) << c.resposta.toStdString();
  }
}

TEST_F(IFoodTest, TheClientFollowsTheCompanysVersion) {
  configurar("pos-api", kAgora.addSecs(3600));
  // The temporary client lives until the end of the whole expression, so the cast pointer is still
  // valid when it is compared.
  EXPECT_NE(dynamic_cast<TPosAPIIFood*>(CriarClienteIFood(conn()).get()), nullptr);
  configurar("merchant", kAgora.addSecs(3600));
  EXPECT_NE(dynamic_cast<TMerchantIfood*>(CriarClienteIFood(conn()).get()), nullptr);
  // A company without a version gets the merchant client, while no company row at all, tested
  // next, reads as pos-api. These are two different defaults.
  ExecutarSQL(conn(), "UPDATE EMPRESAS SET IFOOD_VERSAO = NULL WHERE EMP_001 = 1");
  EXPECT_NE(dynamic_cast<TMerchantIfood*>(CriarClienteIFood(conn()).get()), nullptr);
  {
    // Nothing commits this transaction, so leaving the block restores the company rows that the
    // deletion removed.
    db::TransactionScope tx(conn());
    ExecutarSQL(conn(), "DELETE FROM EMPRESAS");
    EXPECT_EQ(VersaoIFood(conn()), "pos-api");
  }  // rolled back
}

// ---------------------------------------------------------------- database and files

TEST_F(IFoodTest, DatabaseOperationsOnIFoodSales) {
  configurar("merchant", kAgora.addSecs(3600));
  // Two sales with items and advance payments of their own, so that each step can be checked for
  // what it changed and for what it left alone.
  venda(10, "PED-A", 8);
  venda(11, "PED-B", 8);
  ExecutarSQL(conn(), "INSERT INTO VENDAITEM (EMP_001, VEN_001, ITE_001, MAT_001) VALUES (1, 10, 1, 5), (1, 11, 1, 5)");
  ExecutarSQL(conn(), "INSERT INTO VENDA_PAG_ANTECIPADO (ID_VENDA, ID_EMPRESA, VALOR) VALUES (10, 1, 5), (11, 1, 7)");
  TMerchantIfood m(conn());
  EXPECT_TRUE(m.VerificarPedidoIntegrado("PED-A"));
  EXPECT_FALSE(m.VerificarPedidoIntegrado("PED-Z"));
  // The order number must reach the database as a value. As part of the SQL text this one would
  // hold for each sale and return true.
  EXPECT_FALSE(m.VerificarPedidoIntegrado("' OR '1'='1"));

  EXPECT_FALSE(m.CancelarPedidoNoBanco("PED-Z"));
  // Both sales start with the flag raised. The cancellation has to lower it on its own sale and
  // raise the automatic mark there, so exactly one row can match below.
  ExecutarSQL(conn(), "UPDATE VENDA SET CANCELOU_SISTEMA = TRUE");
  EXPECT_TRUE(m.CancelarPedidoNoBanco("PED-A"));
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE NOT CANCELOU_SISTEMA AND IFOOD_CANCELADO_AUTOMATICO"), 1);

  // A sale id of 0 stands for no sale and must mark nothing.
  m.ConfirmarPedidoIntegrado(0);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE PEDIDO_INTEGRACAO_FINALIZOU"), 0);
  m.ConfirmarPedidoIntegrado(11);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE PEDIDO_INTEGRACAO_FINALIZOU AND VEN_001 = 11"), 1);

  // The items and advance payments of sale 10 must go with it. The rows of sale 11 are counted as
  // well, because a deletion without the right filter would take them too.
  m.ExcluirVendaDB("PED-A");
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA"), 1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDAITEM WHERE VEN_001 = 10"), 0);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDAITEM WHERE VEN_001 = 11"), 1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA_PAG_ANTECIPADO WHERE ID_VENDA = 11"), 1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA_PAG_ANTECIPADO WHERE ID_VENDA = 10"), 0);
  // Deleting the sale of an unknown order is no error.
  EXPECT_NO_THROW(m.ExcluirVendaDB("PED-Z"));
  // All of these operations stay within the database; telling iFood is left to other methods.
  EXPECT_TRUE(servidor.pedidos().empty());
}

// An iFood cancellation reaches the iFood order's sale only: a web-store or
// online-menu order of the same number is another sale.
TEST_F(IFoodTest, ACancellationTouchesOnlyTheIFoodOrdersSale) {
  configurar("merchant", kAgora.addSecs(3600));
  // Sales 30 and 31 share the number 555 and differ in channel and key, and 556 exists only
  // outside iFood. The venda helper sets no CHAVE_INTEGRACAO, so the keys are added here; the
  // previous test covers iFood sales without one.
  venda(30, "555", 8);
  venda(31, "555", 8, 2);
  venda(32, "556", 8, 2);
  ExecutarSQL(conn(), "UPDATE VENDA SET CHAVE_INTEGRACAO = 'IFOOD:555' WHERE VEN_001 = 30");
  ExecutarSQL(conn(), "UPDATE VENDA SET CHAVE_INTEGRACAO = 'ECOMMERCE:555' WHERE VEN_001 = 31");
  ExecutarSQL(conn(), "UPDATE VENDA SET CHAVE_INTEGRACAO = 'COMANDAWEB:556' WHERE VEN_001 = 32");
  TMerchantIfood m(conn());
  EXPECT_TRUE(m.VerificarPedidoIntegrado("555"));
  // The number is in the table, but on another channel's sale, so for iFood the order has not been
  // imported.
  EXPECT_FALSE(m.VerificarPedidoIntegrado("556"));
  EXPECT_FALSE(m.CancelarPedidoNoBanco("556"));
  EXPECT_TRUE(m.CancelarPedidoNoBanco("555"));
  // The two counts belong together: one sale is marked, and it is sale 30, so sale 31 with the
  // same number was spared.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE IFOOD_CANCELADO_AUTOMATICO"), 1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE IFOOD_CANCELADO_AUTOMATICO AND VEN_001 = 30"), 1);
  m.ExcluirVendaDB("555");
  m.ExcluirVendaDB("556");
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE VEN_001 = 30"), 0);
  // Both sales of the other channels survive the two deletions, although each number matches one
  // of them.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE VEN_001 IN (31, 32)"), 2);
}

TEST_F(IFoodTest, JobsVisitTodaysOrdersOnceAndRecordWhatIFoodTook) {
  configurar("merchant", kAgora.addSecs(3600));
  venda(20, "DESP-1", 6);                              // dispatched, delivered by the store
  venda(21, "RET-1", 6, 1, false);                     // take-away
  venda(22, "WEB-1", 6, 2);                            // another channel
  venda(23, "DESP-2", 6, 1, true, QString(), "OK");    // told already
  venda(24, "CANC-1", 2, 1, true, "cliente desistiu");  // cancelled by the operator
  venda(25, "CANC-1", 2, 1, true, "cliente desistiu");  // the same order twice
  // The dispatch of DESP-1 gets a 200 and everything else a 202, because only a 202 is recorded as
  // told.
  servidor.tratar([](const kvtest::PedidoHttp& p) {
    return kvtest::RespostaHttp{p.caminho.contains("DESP-1") ? 200 : 202, "", {}};
  });
  TMerchantIfood m(conn());
  // The order matters: the dispatch job also takes the take-away order RET-1 and records the 202,
  // so the pickup job that follows has nothing left to send for it.
  m.BuscarDespacho();
  m.BuscarProntoPraRetirar();
  m.BuscarVendasCanceladas();
  const QStringList linhas = servidor.linhasPedido();
  // Six sales lead to three requests. WEB-1 belongs to another channel, DESP-2 already has an
  // answer stored, and CANC-1 is sent once although two sales carry it.
  EXPECT_EQ(linhas, (QStringList{"POST /ifood/order/v1.0/orders/DESP-1/dispatch HTTP/1.1",
                                 "POST /ifood/order/v1.0/orders/RET-1/dispatch HTTP/1.1",
                                 "POST /ifood/order/v1.0/orders/CANC-1/requestCancellation HTTP/1.1"}))
      << linhas.join("\n").toStdString();
  // RET-1's dispatch took 202, so the ready-for-pickup job found it told already.
  QString retorno;
  BuscarTexto(conn(), retorno, "SELECT RETORNO_DESPACHAR FROM VENDA WHERE VEN_001 = 21");
  EXPECT_EQ(retorno, "HTTP/1.1 202 X");
  // The 200 for DESP-1 was not stored as an answer, so its column is still NULL.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE VEN_001 = 20 AND RETORNO_DESPACHAR IS NULL"), 1);
  // One request was sent for CANC-1, yet both of its sales are marked; otherwise the second would
  // be sent on a later run.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA WHERE PEDIDO_IFOOD = 'CANC-1' AND IFOOD_STATUS = 1"), 2);
  const auto cancelamento = servidor.pedidos().back();
  // The reason typed by the operator goes out as the text, under code 501.
  EXPECT_EQ(cancelamento.corpo, "{\"cancellationCode\":\"501\",\"reason\":\"cliente desistiu\"}\r\n");

  // Ready for pickup on its own: a take-away order not told yet.
  venda(26, "RET-2", 6, 1, false, QString(), "");
  // RET-2 holds an empty answer instead of a NULL one, and still counts as not told.
  m.BuscarProntoPraRetirar();
  EXPECT_EQ(servidor.linhasPedido().back(), "POST /ifood/order/v1.0/orders/RET-2/readyToPickup HTTP/1.1");
  BuscarTexto(conn(), retorno, "SELECT RETORNO_DESPACHAR FROM VENDA WHERE VEN_001 = 26");
  EXPECT_EQ(retorno, "HTTP/1.1 202 X");
}

TEST_F(IFoodTest, RejectionFilesTheOrderAsCancelledAndSendsEvenWithoutAFile) {
  for (const char* versao : {"merchant", "pos-api"}) {
    configurar(versao, kAgora.addSecs(3600));
    servidor.responder(202, "");
    // The server is shared by both passes, so the requests of the first have to be left out of the
    // second's count.
    const size_t antes = servidor.pedidos().size();
    arquivoPedido("7001");
    auto cliente = CriarClienteIFood(conn());
    cliente->RejeitarPedido("7001", "801", "Cancelamento Pedido Ifood. Detalhe: ");
    // The folder name is compared as spelt on disk, Canceledos.
    EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/7001.txt")) << versao;
    EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/7001.txt"));
    // Again: the file is gone, the request still goes.
    cliente->RejeitarPedido("7001", "801", "Cancelamento Pedido Ifood. Detalhe: ");
    const auto todos = servidor.pedidos();
    if (QString(versao) == "merchant") {
      // One request for each rejection, so two in all; the absent file in the second rejection
      // holds nothing back.
      ASSERT_EQ(todos.size(), antes + 2);
      EXPECT_TRUE(todos.back().caminho.endsWith("/requestCancellation"));
    } else {
      // The POS client sends two requests for each rejection, so two rejections give four, and the
      // first pair starts at index antes.
      ASSERT_EQ(todos.size(), antes + 4);
      // The integration confirmation goes before the cancellation request.
      EXPECT_TRUE(todos[antes].caminho.endsWith("/statuses/integration"));
      EXPECT_TRUE(todos[antes + 1].caminho.endsWith("/statuses/cancellationRequested"));
    }
    // Otherwise the next version would find 7001.txt already filed as cancelled, and the check
    // above would pass without any move.
    QDir(pastaDia()).removeRecursively();
  }
}

TEST_F(IFoodTest, IntegrationFilesTheOrderRaisesTheFlagAndWritesNoSale) {
  configurar("merchant", kAgora.addSecs(3600));
  servidor.responder(202, "");
  TMerchantIfood m(conn());
  QStringList memo;
  m.setMemo([&](const QString& l) { memo << l; });
  // With no order set there is nothing to file: the result is false and the flag file is not
  // created.
  EXPECT_FALSE(m.Integrar());  // no order
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/Ifood.txt"));

  arquivoPedido("8123");
  TMerchantPedido pedido;
  // The order file is found by the display number, not by the id, so 8123 is the name to look for.
  pedido.id = "uuid-8123";
  pedido.displayId = "8123";
  // The client is given the address of the test's own order, which therefore has to live for as
  // long as the client uses it.
  m.Pedido = &pedido;
  // An old text, to show that integrating clears what an earlier call left here.
  m.Retorno = "antigo";
  EXPECT_TRUE(m.Integrar());
  EXPECT_TRUE(m.Retorno.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Integrados/8123.txt"));
  QFile flag(programDir() + "/Ifood.txt");
  ASSERT_TRUE(flag.open(QIODevice::ReadOnly));
  // The flag file has this one fixed line; the test compares it whole, line break included.
  EXPECT_EQ(flag.readAll(), "TremolinSistemas\r\n");
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA"), 0);
  // The merchant client files the order without telling iFood, unlike the POS client further
  // below.
  EXPECT_TRUE(servidor.pedidos().empty());
  EXPECT_EQ(memo, (QStringList{"19/12/2026 10:00:00 : Pedido encontrado referencia 8123", "19/12/2026 10:00:00 : "}));

  // The POS client also tells iFood the order is integrated.
  QFile::remove(programDir() + "/Ifood.txt");
  configurar("pos-api", kAgora.addSecs(3600));
  arquivoPedido("8124");
  TPosAPIIFood p(conn());
  TPosAPIPedido pp;
  // The two numbers have different uses: the short one names the order file, and the long one goes
  // into the path of the request.
  pp.reference = "ref-8124";
  pp.shortReference = "8124";
  // The order owns its items through unique_ptr, so they go away with pp.
  pp.items.push_back(std::make_unique<UPosAPIRetornoPedido::TItems>());
  pp.items.back()->name = "Pizza";
  p.Pedido = &pp;
  EXPECT_TRUE(p.Integrar());
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Integrados/8124.txt"));
  EXPECT_TRUE(QFileInfo::exists(programDir() + "/Ifood.txt"));
  EXPECT_EQ(servidor.linhasPedido(), QStringList{"POST /ifood/v1.0/orders/ref-8124/statuses/integration HTTP/1.1"});
}

TEST_F(IFoodTest, CustomerCancellationFilesAWaitingOrderOrRemovesTheImportedSaleOn202) {
  configurar("merchant", kAgora.addSecs(3600));
  TMerchantIfood m(conn());
  TMerchantPedido pedido;
  pedido.id = "uuid-1";
  pedido.displayId = "9001";
  m.Pedido = &pedido;

  // Received, not imported: the file is filed under the display number, nothing is sent.
  arquivoPedido("short-1");
  // The id is used to look for an imported sale and the second name to find the waiting file.
  // Filing renames it from short-1 to the display number 9001 of the order that is set.
  EXPECT_TRUE(m.VerificarSolicitacaoCancelamento("uuid-1", "short-1"));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/9001.txt"));
  EXPECT_TRUE(servidor.pedidos().empty());

  // Imported: accepted; a 200 keeps the sale, a 202 removes it.
  venda(30, "uuid-1", 8);
  // A 200 is an answer but not the acceptance that allows the sale to be deleted; only the 202
  // further below does that.
  servidor.responder(200, "");
  EXPECT_TRUE(m.VerificarSolicitacaoCancelamento("uuid-1", "short-1"));
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA"), 1);
  servidor.responder(202, "");
  EXPECT_TRUE(m.VerificarSolicitacaoCancelamento("uuid-1", "short-1"));
  EXPECT_EQ(contar("SELECT COUNT(*) FROM VENDA"), 0);
  EXPECT_EQ(servidor.linhasPedido().back(), "POST /ifood/order/v1.0/orders/uuid-1/acceptCancellation HTTP/1.1");
  // Neither a file nor a sale: nothing is sent.
  const size_t enviados = servidor.pedidos().size();
  // The result is true even with nothing left to do, so it does not tell whether anything was
  // filed or removed.
  EXPECT_TRUE(m.VerificarSolicitacaoCancelamento("uuid-1", "short-1"));
  EXPECT_EQ(servidor.pedidos().size(), enviados);

  // The POS client files it under the name it has, whatever order is set.
  configurar("pos-api", kAgora.addSecs(3600));
  TPosAPIIFood p(conn());
  TPosAPIPedido pp;
  // Differs from short-2, so the two checks below can tell which name the file was given.
  pp.reference = "ref-2";
  pp.shortReference = "9002";
  p.Pedido = &pp;
  arquivoPedido("short-2");
  EXPECT_TRUE(p.VerificarSolicitacaoCancelamento("ref-2", "short-2"));
  // Here the file keeps the name it was received under, where the merchant client would have taken
  // 9002.
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/short-2.txt"));
  EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/Canceledos/9002.txt"));
}

TEST_F(IFoodTest, OrderFileNamesThatLeaveTheirFolderAreNeverMoved) {
  configurar("merchant", kAgora.addSecs(3600));
  servidor.responder(202, "");
  // A file outside the day folder that a crafted name would reach.
  QDir().mkpath(programDir() + "/Pedidos");
  // The day folder lies directly inside Pedidos, so "../segredo" taken from there is exactly this
  // file.
  QFile alvo(programDir() + "/Pedidos/segredo.txt");
  ASSERT_TRUE(alvo.open(QIODevice::WriteOnly));
  alvo.close();
  // An ordinary order in the day folder. It must stay in place during the refused names and be
  // filed at the end.
  arquivoPedido("ok");
  TMerchantIfood m(conn());
  // The parent folder by slash, by backslash, behind a harmless first segment, and on its own.
  // From the day folder, "a/../../segredo" goes into a, back out, and up into Pedidos.
  for (const char* nome : {"../segredo", "..\\segredo", "a/../../segredo", ".."}) {
    TMerchantPedido pedido;
    pedido.id = "x";
    pedido.displayId = nome;
    m.Pedido = &pedido;
    // Rejection, integration and customer cancellation all move order files, so each name is tried
    // on all three.
    m.Rejeitar("801", "x");
    // The refused name stops only the move; the integration still reports success.
    EXPECT_TRUE(m.Integrar());
    m.VerificarSolicitacaoCancelamento("x", nome);
  }
  EXPECT_TRUE(QFileInfo::exists(programDir() + "/Pedidos/segredo.txt"));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/ok.txt"));
  // The move has two ends: the source must still be in place, and nothing may have arrived in
  // either destination folder.
  EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/Canceledos/segredo.txt"));
  EXPECT_FALSE(QFileInfo::exists(pastaDia() + "/Integrados/segredo.txt"));
  // A name that only looks like it: the order is filed.
  TMerchantPedido pedido;
  pedido.id = "y";
  pedido.displayId = "ok";
  // The orders of the loop no longer exist, so the client needs this new address before it is used
  // again.
  m.Pedido = &pedido;
  m.Rejeitar("801", "x");
  // An ordinary name is still filed, so the refusals above do not come from a client that moves
  // nothing.
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + "/Canceledos/ok.txt"));
}

// ---------------------------------------------------------------- the HTTP helper

TEST(TAPI, BodiesLinesAnswerTextsAndNoAnswer) {
  kvtest::ServidorHttpLocal servidor;
  // The status depends on the method, 201 for a POST and 404 otherwise, while the text is the
  // same, so the two calls show when the text is handed back.
  servidor.tratar([](const kvtest::PedidoHttp& p) {
    return kvtest::RespostaHttp{p.metodo == "POST" ? 201 : 404, "Ação é \"ok\"\r\nfim", {}};
  });
  TAPI api;
  api.URL = servidor.endereco() + "/x";
  api.Method = "POST";
  // Each entry becomes one line of the body in UTF-8, and the last one is also followed by a line
  // break.
  api.Params = {"linha 1", "ação"};
  api.ContentType = "application/json";
  // The custom list names a Content-Type as well. ContentType has to win, and the other header
  // must still be sent.
  api.CustomHeaders = {{"Content-Type", "text/plain"}, {"X-Um", "1"}};
  EXPECT_TRUE(api.Consumir().isEmpty());  // a POST's text only for 200
  EXPECT_EQ(api.resposeCode, 201);
  const kvtest::PedidoHttp enviado = servidor.pedidos().back();
  EXPECT_EQ(enviado.corpo, "linha 1\r\na\xC3\xA7\xC3\xA3o\r\n");
  EXPECT_EQ(enviado.cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(enviado.cabecalho("X-Um"), "1");
  api.Method = "GET";
  // The same object is used again, so the lines of the POST have to be cleared or they would still
  // be set for the GET.
  api.Params.clear();
  // Accents go, but the quotes and the line break stay, so a JSON answer can still be read
  // afterwards.
  EXPECT_EQ(api.Consumir(), "Acao e \"ok\"\r\nfim");  // whatever the status, accents removed
  EXPECT_EQ(api.resposeCode, 404);
  EXPECT_TRUE(servidor.pedidos().back().corpo.isEmpty());

  // Nothing within the read time-out: -1 and no text, nothing raised.
  servidor.silencio();
  // A short limit keeps the test quick, since the server will never answer.
  api.ReadTimeout = 300;
  EXPECT_TRUE(api.Consumir().isEmpty());
  // Replaces the 404 of the previous call; an old status left here would pass for an answer to
  // this request.
  EXPECT_EQ(api.resposeCode, -1);
  EXPECT_TRUE(api.StatusLine().isEmpty());
}

// ---------------------------------------------------------------- records

TEST(IFoodRegistros, TokenAnswersReadByNameWithoutRegardToCase) {
  // TOKEN_TYPE has to reach Token_Type whatever its case, and the unknown field extra is passed
  // over although it holds a list.
  const auto m = TMerchantCredencial::JsonToClasse(
      "{\"accessToken\":\"a\",\"TOKEN_TYPE\":\"bearer\",\"expiresIn\":21600,\"refreshToken\":\"r\",\"extra\":[1]}");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->accessToken, "a");
  EXPECT_EQ(m->refreshToken, "r");
  EXPECT_EQ(m->Token_Type, "bearer");
  EXPECT_EQ(m->expiresIn, 21600);
  const auto p = TPosAPICredencial::JsonToClasse("{\"ACCESS_TOKEN\":\"t\",\"expires_in\":3600,\"scope\":null}");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Access_Token, "t");
  EXPECT_EQ(p->Expires_In, 3600);
  // A null text field reads as empty and does not spoil the rest of the answer.
  EXPECT_TRUE(p->Scope.isEmpty());
  // A lifetime sent as text is not a number: no token answer.
  EXPECT_THROW(TPosAPICredencial::JsonToClasse("{\"access_token\":\"t\",\"expires_in\":\"3600\"}"), ErroConversaoJson);
  // Lifetimes out of range are no token answer (the stored token stays).
  for (const char* fora : {"1e300", "-1e300", "18446744073709551615"})
    EXPECT_THROW(TMerchantCredencial::JsonToClasse(QStringLiteral("{\"accessToken\":\"a\",\"expiresIn\":%1}").arg(fora)),
                 ErroConversaoJson)
        << fora;
  for (const char* ruim : {"", "nao json", "[1,2]", "\"texto\""}) {
    // An empty text is told apart from a bad one: it gives no record and raises nothing, so
    // callers have to check the result before using it.
    if (QByteArray(ruim).isEmpty()) {  // the records give none for an empty text
      EXPECT_FALSE(TPosAPICredencial::JsonToClasse(ruim));
      continue;
    }
    // A list or a bare text is valid JSON but no object, and is refused just like text that is not
    // JSON at all.
    EXPECT_THROW(TPosAPICredencial::JsonToClasse(ruim), ErroConversaoJson) << ruim;
    EXPECT_THROW(TMerchantCredencial::JsonToClasse(ruim), ErroConversaoJson) << ruim;
    EXPECT_THROW(TMerchantStatus::FromJsonString(ruim), ErroConversaoJson) << ruim;
  }
  // Fields absent from the text are no error: two are enough to build an order record, here and
  // for the POS order below.
  const auto pedido = TMerchantPedido::FromJsonString("{\"id\":\"u-1\",\"displayId\":\"4321\"}");
  ASSERT_TRUE(pedido);
  EXPECT_EQ(pedido->id, "u-1");
  EXPECT_EQ(pedido->displayId, "4321");
  const auto pos = TPosAPIPedido::FromJsonString("{\"reference\":\"r-1\",\"shortReference\":\"9876\"}");
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->shortReference, "9876");
}

}  // namespace
