// Sending through the security facade over real TLS: the local HTTPS server
// has its own test authority, may demand a client certificate chained to it
// and records every request whole.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "ServidorTlsLocal.h"
#include "apoio_dfe.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLHttp.h"
#include "fiscal/dfe/VUVeWinReqResp.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"

using namespace dfe;
using kvtest::mensagem;
using kvtest::OpcoesHttps;
using kvtest::RoteiroHttps;
using kvtest::ServidorHttpsLocal;

namespace {

// The "ã" takes two bytes in UTF-8, so comparing the received body with this constant also shows
// that the text goes out byte for byte, with no conversion and no length counted in characters.
const QByteArray ENVELOPE =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg>São Paulo</nfeDadosMsg>"
    "</soap12:Body></soap12:Envelope>";

// A file that cannot be opened gives the same empty array as an empty file, so a wrong path shows
// up only in the later check that uses the bytes.
QByteArray lerArquivo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits, in real time, up to a minute for the condition (it holds much sooner:
// the limit is only there so that a fault ends the test).
template <class F>
bool aguardar(F&& condicao) {
  // 6000 turns of 10 ms make the minute. The sleep is a real one and not app's, so the wait also
  // works while a test has replaced the clock.
  for (int i = 0; i < 6000; ++i) {
    if (condicao()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the final sleep, so that a condition met during those 10 ms still counts.
  return condicao();
}

// Every TEST_P below runs once for each provider listed at the end of the file. Where the
// providers differ, the expected value is chosen by openssl() or GetParam(): httpOpenSSL reports
// libcurl's codes, the other two WinINet's.
class EnvioHttp : public ::testing::TestWithParam<TSSLHttpLib> {
 protected:
  // The clock and the wait are global and some tests give them lambdas that capture locals by
  // reference. Those locals are gone once the test body ends, so both replacements are dropped
  // first.
  void TearDown() override {
    app::setClock({});
    app::resetEspera();
    // The count of running workers is static, shared by all facades. A worker left from an
    // abandoned send would otherwise still be counted in the next case.
    EXPECT_TRUE(aguardar([] { return TDFeSendThread::EmAndamento() == 0; }));
  }
  // The facade with the company's certificate, trusting the test authority.
  static std::unique_ptr<TDFeSSL> fachada(TSSLHttpLib lib = GetParam()) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->setSSLCryptLib(cryOpenSSL);
    ssl->setSSLHttpLib(lib);
    // The certificate is handed over as bytes, with no file path, so no case using this facade
    // depends on a cache file or a download.
    ssl->setDadosPFX(lerArquivo(ServidorHttpsLocal::certificadoCliente().pfx));
    ssl->setSenha(ServidorHttpsLocal::senhaCliente());
    // Without this authority the local server's certificate would fail the check, as the untrusted
    // case in the failure table does on purpose.
    ssl->setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
    ssl->setTimeOut(60000);  // the cases about time set their own
    return ssl;
  }
  static OpcoesHttps comCliente() {
    OpcoesHttps o;
    o.exigirCliente = true;
    return o;
  }
  static RoteiroHttps resposta(int status, const QByteArray& corpo) {
    RoteiroHttps r;
    r.status = status;
    r.corpo = corpo;
    return r;
  }
  static bool openssl() { return GetParam() == httpOpenSSL; }
  // The part that opens every send error. With (0, 500, url) it reads "Erro Interno: 0", "Erro
  // HTTP: 500" and "URL: ..." on three lines, each closed by CRLF. The address is filled in last,
  // so a percent sequence inside it is not taken for a placeholder.
  static QString prefixoErro(int interno, int http, const QString& url) {
    return QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n").arg(interno).arg(http).arg(url);
  }
};

TEST_P(EnvioHttp, ASoapPostArrivesWholeWithTheClientCertificate) {
  ServidorHttpsLocal servidor(comCliente());
  servidor.roteiro("/ws/NFeAutorizacao4.asmx", resposta(200, "<retorno>ok</retorno>"));
  auto ssl = fachada();
  const QString url = servidor.endereco() + QStringLiteral("/ws/NFeAutorizacao4.asmx");
  // The fourth argument, the content type, is empty here: the send then falls back to
  // application/soap+xml, as the Content-Type check below shows. The fifth becomes the
  // Authorization header as it stands.
  EXPECT_EQ(ssl->Enviar(ENVELOPE, url, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"),
                        QString(), QStringLiteral("Bearer abc123")),
            QByteArray("<retorno>ok</retorno>"));
  EXPECT_EQ(ssl->HTTPResultCode(), 200);
  EXPECT_EQ(ssl->InternalErrorCode(), 0);
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const auto& p = pedidos[0];
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.corpo, ENVELOPE);
  // The action is given bare and travels between double quotes.
  EXPECT_EQ(p.cabecalho("SOAPAction"), "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"");
  EXPECT_EQ(p.cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(p.cabecalho("Authorization"), "Bearer abc123");
  EXPECT_EQ(p.cabecalho("User-Agent"), openssl()                  ? "Synapse OpenSSL VUVe/1.0"
                                       : GetParam() == httpWinINet ? "WinINet VUVe/1.0"
                                                                   : "WinHTTP VUVe/1.0");
  // The Host line carries the port only when it is not the scheme's.
  EXPECT_EQ(p.cabecalho("Host"), QStringLiteral("127.0.0.1:%1").arg(servidor.porta()).toUtf8());
  // The server takes this subject from the certificate received in the handshake, so it proves
  // that the client's certificate was really presented.
  EXPECT_TRUE(p.subjectCliente.contains("EMPRESA TESTE:11222333000181")) << p.subjectCliente.toStdString();

  // Without a SOAP action no SOAPAction header goes; a GET has no body.
  EXPECT_EQ(ssl->Enviar({}, url, QString(), QStringLiteral("text/xml")), QByteArray("<retorno>ok</retorno>"));
  // The list is read again because the copy in pedidos was taken before the GET.
  const auto get = servidor.pedidos().back();
  EXPECT_EQ(get.metodo, "GET");
  EXPECT_TRUE(get.cabecalho("SOAPAction").isEmpty());
  // The WinINet providers append the charset to a type that has none; httpOpenSSL sends the type
  // as given.
  EXPECT_EQ(get.cabecalho("Content-Type"), openssl() ? "text/xml" : "text/xml; charset=utf-8");
}

TEST_P(EnvioHttp, A500WithTheCheckOnFailsAndOffGivesItsBody) {
  ServidorHttpsLocal servidor(OpcoesHttps{});
  servidor.roteiro("/ws", resposta(500, "<soap:Fault>rejeicao</soap:Fault>"));
  auto ssl = fachada();
  const QString url = servidor.endereco() + QStringLiteral("/ws");
  // The status check is on by default. The exchange itself succeeded, so the internal code is 0
  // and only the HTTP code tells of the failure. The prefix already ends in CRLF, so the extra one
  // leaves an empty line before the body.
  EXPECT_EQ(mensagem([&] { ssl->Enviar(ENVELOPE, url, QStringLiteral("acao")); }),
            prefixoErro(0, 500, url) + QStringLiteral("\r\n<soap:Fault>rejeicao</soap:Fault>"));
  EXPECT_EQ(ssl->HTTPResultCode(), 500);
  // The last argument turns the status check off: the body comes back as an ordinary answer, and
  // the caller has to look at HTTPResultCode to see the 500.
  EXPECT_EQ(ssl->Enviar(ENVELOPE, url, QStringLiteral("acao"), QString(), QString(), false),
            QByteArray("<soap:Fault>rejeicao</soap:Fault>"));
  EXPECT_EQ(ssl->HTTPResultCode(), 500);
}

TEST_P(EnvioHttp, TransportFailuresCarryLibcurlsCodeAndText) {
  // One row for each way the transport can fail before any HTTP status arrives. semCertificado
  // keeps the client from offering its certificate, semServidor aims at a port with no listener
  // and segura makes the server hold its answer. An untrusted authority and a wrong name share
  // code 60 in libcurl but have separate codes in WinINet.
  struct Caso {
    const char* nome;
    OpcoesHttps opcoes;
    bool semCertificado;
    bool semServidor;
    bool segura;
    int curl, winInet;  // the expected codes; 0: any failure code
    const char* texto;  // the WinINet providers' description
  } casos[] = {
      {"servidor não confiável", {OpcoesHttps::Certificado::NaoConfiavel, false}, false, false, false, 60, 12045,
       "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança"},
      {"nome errado", {OpcoesHttps::Certificado::NomeErrado, false}, false, false, false, 60, 12175,
       "Erro: 12175 - Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
      {"sem certificado do cliente", {OpcoesHttps::Certificado::Confiavel, true}, true, false, false, 0, 0, nullptr},
      {"conexão recusada", {}, false, true, false, 7, 12029, "Erro: 12029 - Conexão com o Servidor falhou"},
      {"tempo esgotado", {}, false, false, true, 28, 12002, "Erro: 12002 - TimeOut de Requisição"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ServidorHttpsLocal servidor(k.opcoes);
    RoteiroHttps r = resposta(200, "<ok/>");
    // A negative hold means that the answer never comes by itself, so only the client's limit of
    // 800 ms can end this request.
    if (k.segura) r.segurarMs = -1;
    servidor.roteiro("/ws", r);
    auto ssl = fachada();
    // Only the held request is about the time-out; the others fail whatever
    // the time, and a short limit would turn a slow handshake into a time-out.
    ssl->setTimeOut(k.segura ? 800 : 60000);
    // The certificate data stays set in the facade; it is just not offered over HTTP, and the
    // server of this row demands one.
    if (k.semCertificado) ssl->setUseCertificateHTTP(false);
    const QString url = k.semServidor ? QStringLiteral("https://127.0.0.1:%1/ws").arg(kvtest::PortaSemServidor())
                                      : servidor.endereco() + QStringLiteral("/ws");
    const QString m = mensagem([&] { ssl->Enviar(ENVELOPE, url, QStringLiteral("acao")); });
    const int codigo = ssl->InternalErrorCode();
    const int esperado = openssl() ? k.curl : k.winInet;
    // The row without a client certificate fixes no code, so it is only held to the nonzero check
    // that follows.
    if (esperado) {
      EXPECT_EQ(codigo, esperado);
    }
    EXPECT_NE(codigo, 0);
    // No status line was received, so the HTTP code stays 0 in every row.
    EXPECT_EQ(ssl->HTTPResultCode(), 0);
    const QString descricao = ssl->SSLHttpClass().LastErrorDesc();
    EXPECT_FALSE(descricao.isEmpty());
    if (!openssl() && k.texto) {
      EXPECT_EQ(descricao, QString::fromUtf8(k.texto));
    }
    // A server nobody trusts is named first, with the setting that adds its authority.
    const bool naoConfiavel = k.opcoes.certificado == OpcoesHttps::Certificado::NaoConfiavel;
    // The extra paragraph belongs to the untrusted authority alone; a wrong host name is also a
    // certificate failure but gets no such hint.
    const QString inicio = naoConfiavel ? MensagemServidorNaoConfiavel(url) + QStringLiteral("\r\n\r\n") : QString();
    // The message is built from the code actually reported, so it can be checked in full even
    // where the table fixes none. A refused connection over httpOpenSSL gives "Erro Interno: 7",
    // "Erro HTTP: 0", the URL line and then the description.
    EXPECT_EQ(m, inicio + prefixoErro(codigo, 0, url) + descricao + QStringLiteral("\r\n"));
  }
  // Only the host is taken from the address; scheme and path are left out of the sentence.
  EXPECT_TRUE(MensagemServidorNaoConfiavel(QStringLiteral("https://nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx"))
                  .startsWith(QStringLiteral("O servidor nfce.fazenda.sp.gov.br não é confiável")));
}

TEST_P(EnvioHttp, HttpGetAfterASendCarriesNoAuthorizationAndOffersNoCertificateNotLoaded) {
  ServidorHttpsLocal servidor(comCliente());
  servidor.roteiro("/ws", resposta(200, "<ok/>"));
  auto ssl = fachada();
  const QString url = servidor.endereco() + QStringLiteral("/ws");
  // The Authorization value belongs to this one send. The plain GET that follows on the same
  // facade must not inherit it.
  ssl->Enviar(ENVELOPE, url, QStringLiteral("acao"), QString(), QStringLiteral("Basic dXNlcjpzZW5oYQ=="));
  EXPECT_EQ(ssl->HTTPGet(url), QByteArray("<ok/>"));
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].cabecalho("Authorization"), "Basic dXNlcjpzZW5oYQ==");
  EXPECT_EQ(pedidos[1].metodo, "GET");
  EXPECT_TRUE(pedidos[1].cabecalho("Authorization").isEmpty());
  // A plain GET loads nothing over OpenSSL: with the certificate not loaded
  // yet none is offered. The WinINet providers read the certificate context,
  // which loads it.
  auto outra = fachada();
  // Setting a path after the bytes replaces the certificate source, which puts the facade back in
  // the not loaded state.
  outra->setArquivoPFX(ServidorHttpsLocal::certificadoCliente().pfx);  // no bytes until loaded
  const QString m = mensagem([&] { outra->HTTPGet(url); });
  // An empty text from mensagem means that nothing was thrown: the WinINet providers get through,
  // while httpOpenSSL has no certificate to show and fails.
  EXPECT_EQ(m.isEmpty(), !openssl()) << m.toStdString();  // the server demands one
  EXPECT_EQ(outra->CertificadoLido(), !openssl());
}

TEST_P(EnvioHttp, TheOtherSendsAndTheRefusedChoices) {
  ServidorHttpsLocal servidor(OpcoesHttps{});
  servidor.roteiro("/post", resposta(201, "criado"));
  auto ssl = fachada();
  EXPECT_EQ(ssl->HTTPPost("a=1", servidor.endereco() + QStringLiteral("/post")), QByteArray("criado"));
  EXPECT_EQ(servidor.pedidos().back().metodo, "POST");
  EXPECT_EQ(servidor.pedidos().back().corpo, "a=1");
  EXPECT_EQ(mensagem([&] { ssl->setSSLHttpLib(httpIndy); }), QStringLiteral("Suporte a \"httpIndy\" disponível apenas em MSWINDOWS"));
  // The refused choice leaves the provider that was in use, so the facade can go on sending.
  EXPECT_EQ(ssl->SSLHttpLib(), GetParam());
  // No TLS version the library lacks: the request does not reach the server.
  ssl->setSSLType(LT_SSLv3);
  const QString m = mensagem([&] { ssl->HTTPGet(servidor.endereco() + QStringLiteral("/post")); });
  // The library's version stands between the two checked ends of the message, so only the start
  // and the end are compared.
  if (openssl()) {
    EXPECT_TRUE(m.endsWith(QStringLiteral(", não suporta LT_SSLv3"))) << m.toStdString();
    EXPECT_TRUE(m.startsWith(QStringLiteral("OpenSSL "))) << m.toStdString();
  } else if (GetParam() == httpWinHttp) {
    EXPECT_EQ(m, QStringLiteral("Falha ajustando SSL. Erro: 12157 - Erro relacionado ao Canal Seguro"));
  } else {
    EXPECT_TRUE(m.isEmpty()) << m.toStdString();  // WinINet takes the system's versions
  }
  // The POST counts as one request. Only WinINet lets the GET through, which makes two; the other
  // providers stop before anything is sent.
  EXPECT_EQ(servidor.pedidos().size(), GetParam() == httpWinINet ? 2u : 1u);
  // The third argument and the ones after the address are empty; building the object is enough to
  // raise the error.
  EXPECT_EQ(mensagem([&] { TDFeSendThread t(ssl.get(), ssl->SSLHttpClass(), {}, QStringLiteral("https://x"), {}, {}, {}, true); }),
            QStringLiteral("TDFeSendThread, parâmetros inválidos"));
}

// ---------------------------------------------------------------- the send thread

TEST_P(EnvioHttp, OnTheThreadTheCallerGivesUpAfterTheTimeOutAndTheWorkerEndsOnItsOwn) {
  ServidorHttpsLocal servidor(comCliente());
  RoteiroHttps parado = resposta(200, "<tarde/>");
  parado.segurarMs = -1;
  servidor.roteiro("/lento", parado);
  auto ssl = fachada();
  // From here on Enviar hands the request to a worker thread and polls for its end, instead of
  // running it on the caller's thread.
  ssl->setTimeOutPorThread(true);
  // The worker's own request has the same limit in real time: far above any
  // handshake, so that only the caller's deadline, on the test clock, ends it.
  ssl->setTimeOut(60000);
  const QDateTime inicio(QDate(2026, 6, 15), QTime(10, 0));
  // Atomic because the clock may be read from the worker's thread while the caller's wait moves it
  // on.
  std::atomic<qint64> passados{0};
  app::setClock([&] { return inicio.addMSecs(passados.load()); });
  int esperas = 0;
  // The clock moves only once the request has reached the server.
  app::setEspera([&](int ms) {
    // Until the request arrives, the test clock stands still and the wait sleeps for real, so a
    // slow handshake uses up none of the caller's 60000 ms.
    if (servidor.pedidos().empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    ++esperas;
    // The clock jumps by the time asked for without any sleep, so the whole minute passes almost
    // at once.
    passados += ms;
  });
  EXPECT_EQ(mensagem([&] { ssl->Enviar(ENVELOPE, servidor.endereco() + QStringLiteral("/lento"), QStringLiteral("a")); }),
            QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
  EXPECT_EQ(esperas, 1200);  // 60000 ms in polls of 50
  // The limit counts as reached when the elapsed time equals it. If it had to be exceeded, one
  // more poll would be needed and the sum would be 60050.
  EXPECT_EQ(passados.load(), 60000);
  // The abandoned worker was told to abort: it ends without the server answering.
  EXPECT_TRUE(aguardar([] { return TDFeSendThread::EmAndamento() == 0; }));
  // Giving up does not send the request a second time.
  EXPECT_EQ(servidor.pedidos().size(), 1u);
  // The codes stay those of the facade provider's last direct request.
  EXPECT_EQ(ssl->HTTPResultCode(), 0);
}

TEST_P(EnvioHttp, OnTheThreadTheCallersRequestGoesAsGiven) {
  ServidorHttpsLocal servidor(comCliente());
  servidor.roteiro("/ws", resposta(500, "<falha/>"));
  servidor.roteiro("/ok", resposta(200, "<ok/>"));
  auto ssl = fachada();
  ssl->setTimeOutPorThread(true);
  ssl->setTimeOut(60000);
  // The caller's clock stands still: it waits for the worker however slow the
  // machine is.
  app::setClock([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
  // A short real sleep gives the worker time to run between polls; as the clock never moves, the
  // caller's deadline cannot be reached.
  app::setEspera([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  const QString url = servidor.endereco() + QStringLiteral("/ws");
  EXPECT_EQ(ssl->Enviar(ENVELOPE, servidor.endereco() + QStringLiteral("/ok"), QStringLiteral("a"), QString(),
                        QStringLiteral("Bearer t")),
            QByteArray("<ok/>"));
  EXPECT_EQ(servidor.pedidos().back().cabecalho("Authorization"), "Bearer t");
  // The switched-off status check reaches the worker too: the 500 comes back as a body and not as
  // an error.
  EXPECT_EQ(ssl->Enviar(ENVELOPE, url, QStringLiteral("a"), QString(), QString(), false), QByteArray("<falha/>"));
  // An error raised in the worker reaches the caller as an exception, with the same text as a
  // direct send behind a prefix that names the thread.
  EXPECT_EQ(mensagem([&] { ssl->Enviar(ENVELOPE, url, QStringLiteral("a")); }),
            QStringLiteral("Erro na thread de envio: ") + prefixoErro(0, 500, url) + QStringLiteral("\r\n<falha/>"));
}

TEST_P(EnvioHttp, RedirectionsOpenANewRequestToTheNewAddress) {
  if (openssl()) GTEST_SKIP() << "httpOpenSSL leaves redirections to the caller";
  ServidorHttpsLocal servidor(OpcoesHttps{});
  RoteiroHttps para = resposta(302, "movido");
  // A relative target, resolved against the directory of the request: /dir/ws.asmx leads to
  // /dir/novo/destino.xml.
  para.redirecionar = "novo/destino.xml";
  servidor.roteiro("/dir/ws.asmx", para);
  servidor.roteiro("/dir/novo/destino.xml", resposta(200, "<destino/>"));
  RoteiroHttps volta = resposta(301, "de novo");
  // An absolute target that points back at its own path, so the chain never ends by itself. It is
  // built at run time because the server's port is not fixed.
  volta.redirecionar = servidor.endereco().toUtf8() + "/laco";
  servidor.roteiro("/laco", volta);
  auto ssl = fachada();
  EXPECT_EQ(ssl->Enviar(ENVELOPE, servidor.endereco() + QStringLiteral("/dir/ws.asmx"), QStringLiteral("a")),
            QByteArray("<destino/>"));
  auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  // The POST is not repeated at the new address: the second request is a GET without the envelope,
  // and its content type falls back to text/html.
  EXPECT_EQ(pedidos[1].metodo, "GET");
  EXPECT_EQ(pedidos[1].caminho, "/dir/novo/destino.xml");
  EXPECT_TRUE(pedidos[1].corpo.isEmpty());
  EXPECT_EQ(pedidos[1].cabecalho("Content-Type"), "text/html; charset=utf-8");
  // Ten redirections at most; then the last answer as it came.
  EXPECT_EQ(ssl->Enviar(ENVELOPE, servidor.endereco() + QStringLiteral("/laco"), QStringLiteral("a"), QString(), QString(),
                        false),
            QByteArray("de novo"));
  EXPECT_EQ(ssl->HTTPResultCode(), 301);
  // Two requests from the first send, then one original and ten redirected ones from the loop: 13
  // in all.
  EXPECT_EQ(servidor.pedidos().size(), 2u + 11u);
}

// Checks the address parser, header builder and error texts directly, with no server and no
// request.
TEST(ReqResp, TheAddressHeadersAndErrorTexts) {
  TVUVeWinINetReqResp r;
  r.setURL(QStringLiteral("https://sefaz.exemplo/path"));
  EXPECT_EQ(r.Port, QStringLiteral("443"));
  EXPECT_EQ(r.PortNumber(), 443);
  EXPECT_EQ(r.URI, QStringLiteral("/path"));
  r.MimeType = QStringLiteral("application/soap+xml; charset=utf-8");
  r.SOAPAction = QStringLiteral("urn:a\"b");
  r.HeaderReq << QStringLiteral("Authorization: Bearer x");
  // The lines are joined by CRLF with none after the last. The port is missing from Host because
  // 443 is the default for https, the charset already in the type is not added twice, and the
  // quote inside the action is doubled.
  EXPECT_EQ(r.MontarCabecalhos(), QStringLiteral("Host: sefaz.exemplo\r\nAuthorization: Bearer x\r\n"
                                                 "Content-Type: application/soap+xml; charset=utf-8\r\n"
                                                 "Accept-Charset: utf-8\r\nSOAPAction: \"urn:a\"\"b\""));
  // Cleared so that the Authorization line of the first address cannot appear among the headers of
  // the next.
  r.HeaderReq.clear();
  r.setURL(QStringLiteral("http://h:8080/a?b=1"));
  r.MimeType = QStringLiteral("text/xml");
  r.SOAPAction.clear();
  EXPECT_EQ(r.URI, QStringLiteral("/a?b=1"));
  // Here 8080 is not the default for http, so Host shows it; the bare text/xml gains its charset,
  // and an empty action leaves no SOAPAction line.
  EXPECT_EQ(r.MontarCabecalhos(), QStringLiteral("Host: h:8080\r\nContent-Type: text/xml; charset=utf-8\r\nAccept-Charset: utf-8"));
  r.setURL(QStringLiteral("https://h:80"));
  EXPECT_EQ(r.URI, QStringLiteral("/"));
  r.HeaderReq.clear();
  // Port 80 is compared with the default of the address's own scheme: under https it is unusual
  // and must be shown.
  EXPECT_TRUE(r.MontarCabecalhos().startsWith(QStringLiteral("Host: h:80\r\n")));
  EXPECT_EQ(r.GetWinInetError(12029), QStringLiteral("Erro: 12029 - Conexão com o Servidor falhou"));
  // An unknown code keeps the number and leaves the description empty, while code 0, no error,
  // gives no text at all.
  EXPECT_EQ(r.GetWinInetError(4242), QStringLiteral("Erro: 4242 - "));
  EXPECT_EQ(r.GetWinInetError(0), QString());
  // The masks are bit sets: 2728 contains the 2048 expected for LT_TLSv1_2 plus 680 for the other
  // versions.
  EXPECT_EQ(TVUVeWinHTTPReqResp::MascaraProtocolos(LT_all), 2728);
  EXPECT_EQ(TVUVeWinHTTPReqResp::MascaraProtocolos(LT_TLSv1_2), 2048);
}

// A transport that takes a while and notes how many requests overlap.
class HttpDemorado : public TDFeSSLHttpClass {
 public:
  HttpDemorado(TDFeSSL& ssl, std::atomic<int>& ativos, std::atomic<int>& maximo)
      : TDFeSSLHttpClass(ssl), ativos_(ativos), maximo_(maximo) {}
  QString ClassName() const override { return QStringLiteral("HttpDemorado"); }
  void Execute() override {
    // The base runs first and the result is set last, so nothing the base does to those fields can
    // wipe out the answer.
    TDFeSSLHttpClass::Execute();
    // The increment returns the new count, so a request alone in here sees 1 and a second one
    // overlapping it sees 2.
    const int agora = ++ativos_;
    // Raises the maximum without a lock. A failed exchange reloads m with the current value, and
    // the loop ends once the exchange succeeds or another thread has stored a value at least as
    // high.
    for (int m = maximo_.load(); agora > m && !maximo_.compare_exchange_weak(m, agora);) {
    }
    // Holds the request open long enough for a second thread, if it were let in, to be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    --ativos_;
    HTTPResultCode = 200;
    DataResp = "<ok/>";
  }

 private:
  // Both counters belong to the test, which reads them after the sends, so they must outlive every
  // request made through this object.
  std::atomic<int>& ativos_;
  std::atomic<int>& maximo_;
};

TEST(EnvioHttpTravado, TwoThreadsThroughOneFacadeAreServedInTurn) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->setSSLCryptLib(cryOpenSSL);
  ssl->setDadosPFX(lerArquivo(ServidorHttpsLocal::certificadoCliente().pfx));
  ssl->setSenha(ServidorHttpsLocal::senhaCliente());
  std::atomic<int> ativos{0}, maximo{0};
  // The facade now owns this transport, so sefaz.exemplo is never contacted.
  ssl->SubstituirSSLHttpClass(std::make_unique<HttpDemorado>(*ssl, ativos, maximo));
  // Loaded before the threads start, so that they compete only over sending.
  ssl->CarregarCertificado();
  std::atomic<int> respostas{0};
  auto enviar = [&] {
    for (int i = 0; i < 3; ++i) {
      if (ssl->Enviar(ENVELOPE, QStringLiteral("https://sefaz.exemplo/ws"), QStringLiteral("a")) == "<ok/>") ++respostas;
    }
  };
  std::thread a(enviar), b(enviar);
  a.join();
  b.join();
  // Two threads with three sends each.
  EXPECT_EQ(respostas.load(), 6);
  // Exactly 1 means that requests ran but never two at once. Without the turn-taking, the 40 ms
  // stay would let the count reach 2.
  EXPECT_EQ(maximo.load(), 1);
}

// ---------------------------------------------------------------- the certificate download

TEST_P(EnvioHttp, TheCertificateIsDownloadedOverTheProvider) {
  ServidorHttpsLocal servidor(OpcoesHttps{});
  const QByteArray pfx = lerArquivo(ServidorHttpsLocal::certificadoCliente().pfx);
  servidor.roteiro("/empresa.pfx", resposta(200, pfx));
  servidor.roteiro("/vazio.pfx", resposta(200, QByteArray()));
  QTemporaryDir pasta;
  // Builds a facade that has an address to download from and a file to keep the result in, but no
  // bytes, so loading has to go through the cache or the network.
  auto baixar = [&](const QString& caminho, const QString& cache) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->setSSLCryptLib(cryOpenSSL);
    ssl->setSSLHttpLib(GetParam());
    ssl->setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
    ssl->setSenha(ServidorHttpsLocal::senhaCliente());
    ssl->setArquivoPFX(cache);
    ssl->setURLPFX(servidor.endereco() + caminho);
    ssl->setTimeOut(60000);  // no case here is about time
    return ssl;
  };
  // The certs folder does not exist yet in the new temporary directory; loading has to create it
  // before it can write the file.
  const QString cache = pasta.filePath(QStringLiteral("certs/empresa.pfx"));
  auto ssl = baixar(QStringLiteral("/empresa.pfx"), cache);
  ssl->CarregarCertificado();
  EXPECT_TRUE(ssl->CertificadoLido());
  EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("11222333000181"));
  EXPECT_EQ(lerArquivo(cache), pfx);
  // The file holds a private key, so only its owner may read or write it.
  const auto permissoes = QFileInfo(cache).permissions();
  EXPECT_TRUE(permissoes.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_FALSE(permissoes & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                             QFileDevice::WriteOther));
  EXPECT_TRUE(servidor.pedidos().back().subjectCliente.isEmpty());  // not presented while fetching itself

  const QString outro = pasta.filePath(QStringLiteral("outro.pfx"));
  // No script was set for this path, and the server answers it with 404.
  auto falha = baixar(QStringLiteral("/nada.pfx"), outro);
  EXPECT_EQ(mensagem([&] { falha->CarregarCertificado(); }),
            QStringLiteral("Http erro 404, baixando Certificado de %1/nada.pfx").arg(servidor.endereco()));
  // A status of 200 is not enough: the empty body is refused as a certificate.
  auto vazio = baixar(QStringLiteral("/vazio.pfx"), outro);
  EXPECT_EQ(mensagem([&] { vazio->CarregarCertificado(); }),
            QStringLiteral("Certificado obtido de %1/vazio.pfx é inválido").arg(servidor.endereco()));
  // Both failures were given this path, and neither may leave a file that a later load would take
  // for a good cache.
  EXPECT_FALSE(QFileInfo::exists(outro));

  // A cache close to its end is downloaded again; another company's answer is refused.
  kvtest::OpcoesCertificado o;
  // The same password and authority as the real one but another CNPJ, so that the CNPJ is what
  // gets this certificate refused.
  o.subject = QStringLiteral("/C=BR/CN=OUTRA EMPRESA:11444777000161");
  o.senha = ServidorHttpsLocal::senhaCliente();
  const auto alheio = kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("alheio"), ServidorHttpsLocal::autoridade(), o);
  servidor.roteiro("/alheio.pfx", resposta(200, lerArquivo(alheio.pfx)));
  const QDateTime daquiAUmAno = QDateTime::currentDateTime().addDays(360);
  // Captured by value because the clock stays in place until TearDown, after this local is gone.
  app::setClock([daquiAUmAno] { return daquiAUmAno; });
  {
    // Opened for reading and writing because write-only would empty the cache. The block closes
    // the file before the facade reads it.
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The replaced clock does not touch the file system. Without this the file would look 360 days
    // old; now it is one day old by the test clock.
    ASSERT_TRUE(f.setFileTime(daquiAUmAno.addDays(-1), QFileDevice::FileModificationTime));
  }
  auto trocado = baixar(QStringLiteral("/alheio.pfx"), cache);
  EXPECT_EQ(mensagem([&] { trocado->CarregarCertificado(); }),
            QStringLiteral("CNPJ do Certificado obtido de %1/alheio.pfx é diferente do CNPJ atual").arg(servidor.endereco()));
  // The refused download leaves the old cache byte for byte as it was.
  EXPECT_EQ(lerArquivo(cache), pfx);
}

// The names become part of the test names, where GoogleTest expects only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Provedores, EnvioHttp, ::testing::Values(httpOpenSSL, httpWinHttp, httpWinINet),
                         [](const ::testing::TestParamInfo<TSSLHttpLib>& i) {
                           return std::string(i.param == httpOpenSSL ? "OpenSSL"
                                              : i.param == httpWinHttp ? "WinHttp"
                                                                       : "WinINet");
                         });

}  // namespace
