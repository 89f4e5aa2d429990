// The HTTP client against local servers: what goes out, what comes back, and
// every way of getting no answer.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

#include "ServidorHttpLocal.h"
#include "platform/http/HttpClient.h"

namespace {


TEST(HttpClient, RequestGoesOutWholeAndTheAnswerComesBack) {
  // The server keeps each request it receives, so the test can check both sides of one exchange:
  // the Response that send() gives back and the bytes that reached the other end.
  kvtest::ServidorHttpLocal servidor;
  servidor.responder(201, "{\"ok\":true}", {{"X-Pedido", "42"}});
  http::Request q;
  q.method = "POST";
  // Only the value is encoded, not the whole URL. "a b&c" becomes "a%20b%26c"; a raw & would end
  // the value at "a b" and start a second parameter.
  q.url = servidor.endereco() + "/api/WhatsGw/Send?x=" + http::encodeQueryValue("a b&c");
  q.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
  static constexpr char kCorpo[] = "{\"texto\":\"ação\"}\0fim";  // a zero byte inside the body
  // The length is passed because a QByteArray made from the pointer alone would stop at the zero
  // byte and lose "fim". The - 1 leaves out only the terminator the compiler adds.
  q.body = QByteArray(kCorpo, sizeof kCorpo - 1);
  // A check of the test's own data: if the body lost its tail here, the comparison with the
  // received bytes further down would prove nothing.
  ASSERT_EQ(q.body.right(4), QByteArray("\0fim", 4));
  const http::Response r = http::send(q);
  ASSERT_TRUE(r.answered()) << r.error().toStdString();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.status(), 201);
  EXPECT_EQ(r.body(), "{\"ok\":true}");
  // The header was sent as X-Pedido and is asked for in lower case: header names match in any
  // case.
  EXPECT_EQ(r.header("x-pedido"), "42");
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  EXPECT_EQ(pedidos[0].caminho, "/api/WhatsGw/Send?x=a%20b%26c");
  EXPECT_EQ(pedidos[0].cabecalho("authorization"), "Bearer abc");
  EXPECT_EQ(pedidos[0].corpo, q.body);  // bytes as given, the zero byte included
  // An Expect header would ask the server for a 100 Continue before the body is sent; the request
  // must go out without one.
  EXPECT_TRUE(pedidos[0].cabecalho("expect").isEmpty());
}

TEST(HttpClient, StatusLineAndPathSegments) {
  kvtest::ServidorHttpLocal servidor;
  servidor.responder(202, "");
  http::Request q;
  q.method = "POST";
  // Raw, these values would change the path itself: / splits the segment, ? starts the query, #
  // starts a fragment, and . or .. is a dot segment that URL handling may remove. Hence the dots
  // go out as %2E.
  for (const char* valor : {"a/b?c#d", "..", ".", "x y%"}) {
    q.url = servidor.endereco() + "/pedidos/" + http::encodePathSegment(QString::fromUtf8(valor)) + "/fim";
    const http::Response r = http::send(q);
    ASSERT_TRUE(r.answered()) << r.error().toStdString();
    EXPECT_EQ(r.statusLine(), "HTTP/1.1 202 X");
  }
  // The request lines are compared as the server received them, in sending order, so a path
  // normalised anywhere on the way would show here.
  EXPECT_EQ(servidor.linhasPedido(),
            (QStringList{"POST /pedidos/a%2Fb%3Fc%23d/fim HTTP/1.1", "POST /pedidos/%2E%2E/fim HTTP/1.1",
                         "POST /pedidos/%2E/fim HTTP/1.1", "POST /pedidos/x%20y%25/fim HTTP/1.1"}));
  // No answer, no status line.
  servidor.silencio();
  // q still holds the last URL of the loop. The short limit ends the wait on the silent server.
  q.timeoutMs = 300;
  EXPECT_TRUE(http::send(q).statusLine().isEmpty());
}

TEST(HttpClient, MethodsAndErrorStatusesAreAnswers) {
  kvtest::ServidorHttpLocal servidor;
  // The answer depends on the method and repeats it in the body, so a reply can be matched to the
  // request that caused it.
  servidor.tratar([](const kvtest::PedidoHttp& p) {
    return kvtest::RespostaHttp{p.metodo == "DELETE" ? 404 : 500, "metodo " + p.metodo, {}};
  });
  for (const QByteArray& metodo : {QByteArray("GET"), QByteArray("PUT"), QByteArray("PATCH"), QByteArray("DELETE")}) {
    http::Request q;
    q.method = metodo;
    q.url = servidor.endereco() + "/x";
    if (metodo != "GET") q.body = "corpo";
    // An error status is still an answer: answered() is true and error() is empty, while ok() is
    // false. A caller that looks only at error() would miss a 404 or a 500.
    const http::Response r = http::send(q);
    ASSERT_TRUE(r.answered()) << metodo.constData();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status(), metodo == "DELETE" ? 404 : 500);
    EXPECT_EQ(r.body(), "metodo " + metodo);
    EXPECT_TRUE(r.error().isEmpty());
  }
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 4u);
  // Index 1 is the PUT, the second method of the loop and the first sent with a body.
  EXPECT_EQ(pedidos[1].corpo, "corpo");
}

TEST(HttpClient, TheStandInRoutesByMethodAndPath) {
  kvtest::ServidorHttpLocal servidor;
  servidor.rota("GET", "/pedidos", 200, "lista");
  servidor.rota("POST", "/pedidos", 202, "");
  servidor.rota("GET", "/pedidos", 200, "lista nova");  // the later route wins
  struct Caso {
    QByteArray metodo, caminho;
    int status;
    QByteArray corpo;
  };
  // The first case shows that the query takes no part in matching: "/pedidos?dia=1" finds the
  // route "/pedidos". A known path with an unregistered method and an unknown path both give 404
  // with "{}".
  for (const Caso& c : {Caso{"GET", "/pedidos?dia=1", 200, "lista nova"}, Caso{"POST", "/pedidos", 202, ""},
                        Caso{"DELETE", "/pedidos", 404, "{}"}, Caso{"GET", "/outro", 404, "{}"}}) {
    http::Request q;
    q.method = c.metodo;
    q.url = servidor.endereco() + QString::fromUtf8(c.caminho);
    if (c.metodo == "POST") q.body = "x";
    const http::Response r = http::send(q);
    ASSERT_TRUE(r.answered()) << c.caminho.constData();
    EXPECT_EQ(r.status(), c.status) << c.metodo.constData() << " " << c.caminho.constData();
    EXPECT_EQ(r.body(), c.corpo);
  }
  // The filter also ignores the query, so the GET with "?dia=1" is counted; the DELETE on the same
  // path is not.
  EXPECT_EQ(servidor.pedidos("GET", "/pedidos").size(), 1u);
  EXPECT_EQ(servidor.pedidos("POST", "/pedidos").size(), 1u);
  servidor.responder(200, "tudo");  // a plain answer ends the routing
  // No method is set, so the default of Request is used. The same path gave 404 while the routes
  // were in force.
  http::Request q;
  q.url = servidor.endereco() + "/outro";
  EXPECT_EQ(http::send(q).body(), "tudo");
}

TEST(HttpClient, NoAnswerIsReportedNotRaised) {
  kvtest::ServidorHttpLocal mudo;
  mudo.silencio();
  // Each case fails for its own reason: a port nobody listens on, a server that keeps silent, a
  // scheme that is not HTTP, and no address at all. Only the silent server needs the short limit,
  // since its case must wait the limit out.
  struct Caso {
    const char* nome;
    QString url;
    int tempoMs;
  } casos[] = {
      {"conexao recusada", QStringLiteral("http://127.0.0.1:%1/").arg(kvtest::PortaSemServidor()), 5000},
      {"tempo esgotado", mudo.endereco() + "/", 300},
      {"protocolo de arquivo", QStringLiteral("file:///etc/passwd"), 5000},
      {"endereco vazio", QString(), 5000},
  };
  for (const Caso& c : casos) {
    http::Request q;
    q.url = c.url;
    q.timeoutMs = c.tempoMs;
    const http::Response r = http::send(q);
    // Whatever the cause, the caller sees the same shape: not answered, not ok, an empty body and
    // a text with one common beginning. An exception out of send() would fail the test too.
    EXPECT_FALSE(r.answered()) << c.nome;
    EXPECT_FALSE(r.ok()) << c.nome;
    EXPECT_TRUE(r.body().isEmpty()) << c.nome;
    EXPECT_TRUE(r.error().startsWith("Erro de comunicação")) << c.nome << ": " << r.error().toStdString();
  }
}

TEST(HttpClient, WorksFromWorkerThreadsAtOnce) {
  kvtest::ServidorHttpLocal servidor;
  servidor.tratar([](const kvtest::PedidoHttp& p) { return kvtest::RespostaHttp{200, p.caminho, {}}; });
  std::vector<std::thread> threads;
  // Atomic because the threads add to it at the same time. They only count; the check is made
  // once, after the joins.
  std::atomic<int> certos{0};
  // i is captured by value because the loop goes on changing it while the threads run. Each path
  // is unique and the server echoes it, so an answer handed to the wrong thread is not counted.
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      const http::Response r = http::get(servidor.endereco() + "/t" + QString::number(i));
      if (r.ok() && r.body() == "/t" + QByteArray::number(i)) ++certos;
    });
  // The joins must come before the count is read, and before the vector is destroyed: destroying a
  // thread that is still joinable ends the process.
  for (auto& t : threads) t.join();
  EXPECT_EQ(certos.load(), 6);
}

// A TLS server of openssl's own, with a certificate made for the test.
class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString cfg = dir_.filePath("san.cnf");
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[req]\ndistinguished_name=dn\nx509_extensions=ext\nprompt=no\n[dn]\nCN=127.0.0.1\n"
            "[ext]\nsubjectAltName=IP:127.0.0.1\nbasicConstraints=CA:TRUE\n");
    f.close();
    // execute() waits for the command and gives its exit code, so both files exist before the
    // server starts. -nodes leaves the key without a passphrase, which nobody could type here.
    ASSERT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout",
                                            key(), "-out", cert(), "-config", cfg}),
              0);
    port_ = kvtest::PortaSemServidor();
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // With -www the server answers a GET with a status page of its own; that is the 200 the
    // accepted case expects.
    server_.start("openssl", {"s_server", "-quiet", "-www", "-accept", QStringLiteral("127.0.0.1:%1").arg(port_),
                              "-cert", cert(), "-key", key()});
    ASSERT_TRUE(server_.waitForStarted());
    // Ready once it accepts a connection.
    for (int i = 0; i < 100; ++i) {
      // A new socket for each try, since a socket whose connect failed cannot be counted on for
      // another one.
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in e{};
      e.sin_family = AF_INET;
      e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      e.sin_port = htons(static_cast<uint16_t>(port_));
      const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&e), sizeof e) == 0;
      ::close(s);
      if (ok) return;
      // Used as a pause of up to 50 ms, so the 100 tries give a running server about five seconds
      // to open its port.
      server_.waitForFinished(50);
    }
    FAIL() << "openssl s_server did not start";
  }
  void TearDown() override {
    server_.kill();
    // Waiting after the kill lets the process end before its QProcess and the folder with its
    // files are destroyed.
    server_.waitForFinished();
  }
  QString cert() const { return dir_.filePath("cert.pem"); }
  QString key() const { return dir_.filePath("key.pem"); }
  QString url(const QString& host = "127.0.0.1") const { return QStringLiteral("https://%1:%2/").arg(host).arg(port_); }

  QTemporaryDir dir_;
  QProcess server_;
  int port_ = 0;
};

TEST_F(HttpsTest, AnUnknownCertificateIsRefused) {
  // The limits here are far above a loaded machine's handshake: no case is about time.
  http::Request q;
  // No caFile is given, so nothing vouches for the self-signed certificate.
  q.url = url();
  q.connectTimeoutMs = q.timeoutMs = 60000;
  const http::Response r = http::send(q);
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.error().contains("certificado")) << r.error().toStdString();
}

TEST_F(HttpsTest, ATrustedCertificateIsAccepted) {
  http::Request q;
  q.url = url();
  // The certificate signed itself, so it is also the authority to trust.
  q.caFile = cert();
  q.connectTimeoutMs = q.timeoutMs = 60000;
  const http::Response r = http::send(q);
  ASSERT_TRUE(r.answered()) << r.error().toStdString();
  EXPECT_EQ(r.status(), 200);
}

TEST_F(HttpsTest, TheHostNameIsChecked) {
  // Same trusted certificate, reached under a name it was not made for.
  http::Request q;
  q.url = url("localhost");
  q.caFile = cert();
  q.connectTimeoutMs = q.timeoutMs = 60000;
  const http::Response r = http::send(q);
  EXPECT_FALSE(r.answered()) << r.status();
}

}  // namespace

namespace {

TEST(HttpClient, ProgressReportsTheBodyAsItArrives) {
  const QByteArray corpo(200000, 'k');
  kvtest::ServidorHttpLocal servidor(corpo);
  http::Request q;
  q.url = servidor.endereco() + "/Kestrova/Kestrova.zip";
  // Starting at -1 keeps a first report of 0 bytes from counting as a step back.
  qint64 ultimo = -1, total = 0;
  bool recuou = false;
  q.progresso = [&](qint64 recebidos, qint64 tamanho) {
    // Once true it stays true, so one report lower than the one before fails the test even if
    // later ones grow again.
    recuou = recuou || recebidos < ultimo;
    ultimo = recebidos;
    // A size that is not positive is passed over, so total keeps the last real size reported.
    if (tamanho > 0) total = tamanho;
  };
  const http::Response r = http::send(q);
  ASSERT_TRUE(r.ok()) << r.error().toStdString();
  EXPECT_EQ(r.body(), corpo);
  EXPECT_FALSE(recuou);
  // The last report must cover the whole body; stopping at an earlier block would leave a progress
  // bar short of its end.
  EXPECT_EQ(ultimo, corpo.size());
  EXPECT_EQ(total, corpo.size());
}

}  // namespace
