// The HTTP helper against local stand-ins on 127.0.0.1 with the area log
// installed and the clock fixed: answers, status codes and log lines by
// method, status and error mode; accents; uploads; the form body; a short
// time-out; TLS with the test authority trusted or not; no credential in any
// log line.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "ServidorHttpLocal.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "common/TAPI.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"

namespace {

// The frozen time decides both the prefix of each log line and the name of the day's file, so
// kPrefixo and the 2026-12-19.txt in log() and limparLog() must change together with it.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(9, 30, 0));
const QByteArray kPrefixo = "2026-12-19 09:30:00 - ";
// Credentials the stand-ins answer with and the requests carry.
const char* const kSegredos[] = {"TOKEN-SECRETO-1", "REFRESH-SECRETO-2", "VERIFIER-SECRETO-3", "SENHA-SECRETA-4",
                                 "CLIENTE-SECRETO-5"};

// Each case gets its own temporary work directory, so the lines one case logs cannot satisfy or
// break the checks of another.
class TAPITest : public kvtest::ProgramDirTest {
 protected:
  // The work directory and the clock are set before the log is installed, so that lines logged
  // from then on land in the temporary folder under the frozen date.
  void SetUp() override {
    ProgramDirTest::SetUp();
    app::setWorkDir(trabalho_.path());
    app::setClock([] { return kAgora; });
    InstalarLogArquivosArea();
  }
  void TearDown() override {
    // Whatever a case did, no scripted credential reached a log file.
    QDirIterator it(trabalho_.path(), QDir::Files, QDirIterator::Subdirectories);
    // The search covers whatever file lies under the work directory, not just LOGS. A case that
    // itself writes one of kSegredos to a file there, for example as upload content, would fail
    // here too.
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray conteudo = f.readAll();
      for (const char* s : kSegredos) EXPECT_FALSE(conteudo.contains(s)) << s << " in " << f.fileName().toStdString();
    }
    // The sink, clock and work directory are settings outside the fixture object, so they are
    // cleared here rather than left for the next test. The scan above has to come first, while the
    // folder is still there.
    DefinirSinkLog({});
    app::setClock({});
    app::setWorkDir(QString());
    ProgramDirTest::TearDown();
  }
  // A file that does not exist reads as an empty array, so "nothing was logged" is checked with
  // isEmpty(). An empty area yields LOGS//2026-12-19.txt, which the file system takes as the file
  // directly under LOGS.
  QByteArray log(const QString& area = QStringLiteral("IFOOD")) const {
    QFile f(trabalho_.path() + "/LOGS/" + area + "/2026-12-19.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Removing a file that is not there is harmless: the result is ignored, so this can run before
  // the first line is logged.
  void limparLog() { QFile::remove(trabalho_.path() + "/LOGS/IFOOD/2026-12-19.txt"); }
  // The area is given with a closing backslash while log() reads LOGS/IFOOD, so the cases also
  // depend on the helper turning that separator into a folder.
  TAPI api() {
    TAPI a;
    a.Dir_Log = QStringLiteral("IFOOD\\");
    return a;
  }
  QTemporaryDir trabalho_;
};

// POST and PUT hand back the body just for 200: a 201, 202 or 404 gives an empty answer but keeps
// its code. GET without the error mode hands back the body of a 404 as well.
TEST_F(TAPITest, MetodoStatusEModoDeErro) {
  struct Caso {
    const char* metodo;
    int status;
    // Goes into ErroHttpLevanta. With it set, a 401, 404 or 500 ends with an empty answer, code -1
    // and a log line made of the status line and the WWW-Authenticate header. Consumir still
    // returns normally to its caller.
    bool levanta;
    QString resposta;  // expected answer
    int codigo;        // expected resposeCode
    QByteArray linha;  // a line the log must hold (without the time prefix)
  };
  const QByteArray url = "/api/x?client_secret=CLIENTE-SECRETO-5&a=1";
  const QString corpo = QStringLiteral("{\"ação\":\"Não\",\"accessToken\":\"TOKEN-SECRETO-1\"}");
  // What the caller gets: accents removed, the token left readable. The log does the reverse,
  // keeping the accents and masking the token.
  const QString semAcento = QStringLiteral("{\"acao\":\"Nao\",\"accessToken\":\"TOKEN-SECRETO-1\"}");
  const Caso casos[] = {
      {"POST", 200, false, semAcento, 200, "URL: %1 - Response Code: 200"},
      {"POST", 202, false, QString(), 202, "URL: %1 - Response Code: 202"},
      {"POST", 404, false, QString(), 404, "URL: %1 - Response Code: 404"},
      {"POST", 401, true, QString(), -1, "HTTP/1.1 401 X Bearer realm=\"loja\""},
      {"POST", 200, true, semAcento, 200, "URL: %1 - Response Code: 200"},
      {"GET", 200, false, semAcento, 200, "URL: %1 - Response Code: 200"},
      {"GET", 404, false, semAcento, 404, "URL: %1 - Response Code: 404"},
      {"GET", 404, true, QString(), -1, "HTTP/1.1 404 X Bearer realm=\"loja\""},
      {"GET", 500, true, QString(), -1, "HTTP/1.1 500 X Bearer realm=\"loja\""},
      {"PUT", 200, false, semAcento, 200, "URL: %1 - Response Code: 200"},
      {"PUT", 201, false, QString(), 201, "URL: %1 - Response Code: 201"},
  };
  kvtest::ServidorHttpLocal servidor;
  const QString endereco = servidor.endereco() + QString::fromLatin1(url);
  // The request carries the real client_secret; just the logged address has it replaced, and the
  // harmless a=1 after it must survive.
  const QByteArray enderecoLog = (servidor.endereco() + "/api/x?client_secret=***&a=1").toUtf8();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.metodo) + " " + std::to_string(c.status) + (c.levanta ? " levanta" : ""));
    // With the clock frozen, all rows append to the same file. Without this, a line from an
    // earlier row could satisfy the check of a later one.
    limparLog();
    // The handler refers to corpo and to an element of casos. Both are declared before servidor,
    // so they are destroyed after it and the references stay valid as long as the server can
    // answer.
    servidor.rota(c.metodo, "/api/x", [&](const kvtest::PedidoHttp&) {
      return kvtest::RespostaHttp{c.status, corpo.toUtf8(), {{"WWW-Authenticate", "Bearer realm=\"loja\""}}};
    });
    TAPI a = api();
    a.URL = endereco;
    a.Method = c.metodo;
    a.ErroHttpLevanta = c.levanta;
    // Set for the GET rows too, to show that a GET sends no body even when Params is filled.
    a.Params = {QStringLiteral("{\"refreshToken\":\"REFRESH-SECRETO-2\"}")};
    EXPECT_EQ(a.Consumir(), c.resposta);
    EXPECT_EQ(a.resposeCode, c.codigo);
    const QByteArray l = log();
    const QByteArray esperada = QByteArray(c.linha).replace("%1", enderecoLog);
    EXPECT_TRUE(l.contains(kPrefixo + esperada + "\r\n")) << l.toStdString();
    // A call ends with two empty lines.
    EXPECT_TRUE(l.endsWith("\r\n\r\n\r\n")) << l.toStdString();
    if (c.codigo > 0) {
      // The answer is logged as it came (masked), accents and all.
      EXPECT_TRUE(l.contains(QStringLiteral("{\"ação\":\"Não\",\"accessToken\":\"***\"}").toUtf8())) << l.toStdString();
    }
    // The server keeps the requests of all rows, so the last one with this method is the one just
    // made. POST and PUT send the parameter with a closing line break and with the token unmasked.
    const auto recebidos = servidor.pedidos(c.metodo, "/api/x");
    ASSERT_FALSE(recebidos.empty());
    EXPECT_EQ(recebidos.back().corpo,
              std::string(c.metodo) == "GET" ? QByteArray() : QByteArray("{\"refreshToken\":\"REFRESH-SECRETO-2\"}\r\n"));
  }
}

// Without the error mode, a POST answered with something other than 200 logs the header on a line
// of its own. The startsWith check pins the order: header first, URL line second.
TEST_F(TAPITest, PostNaoDuzentosRegistraWwwAuthenticate) {
  kvtest::ServidorHttpLocal servidor;
  servidor.rota("POST", "/t", [](const kvtest::PedidoHttp&) {
    return kvtest::RespostaHttp{204, {}, {{"WWW-Authenticate", "Bearer error=\"invalid\""}}};
  });
  TAPI a = api();
  a.URL = servidor.endereco() + "/t";
  a.Method = "POST";
  EXPECT_TRUE(a.Consumir().isEmpty());
  EXPECT_EQ(a.resposeCode, 204);
  const QByteArray l = log();
  EXPECT_TRUE(l.startsWith(kPrefixo + "Bearer error=\"invalid\"\r\n" + kPrefixo + "URL: ")) << l.toStdString();
  // An empty Params list: an empty body.
  EXPECT_TRUE(servidor.pedidos().back().corpo.isEmpty());
}

// Builds its TAPI directly because api() would set Dir_Log. The line must appear directly under
// LOGS and not in the IFOOD area.
TEST_F(TAPITest, SemLogDefinidoVaiParaOGeral) {
  kvtest::ServidorHttpLocal servidor("ok");
  TAPI a;
  a.URL = servidor.endereco() + "/g";
  EXPECT_EQ(a.Consumir(), "ok");
  EXPECT_TRUE(log(QString()).contains("Response Code: 200"));
  EXPECT_TRUE(log().isEmpty());
}

TEST_F(TAPITest, FormularioCodificadoSemQuebraFinal) {
  kvtest::ServidorHttpLocal servidor("{}");
  TAPI a = api();
  a.URL = servidor.endereco() + "/oauth/token";
  a.Method = "POST";
  a.Formulario = true;
  a.ContentType = "application/x-www-form-urlencoded";
  // Each entry is split at its first "=" and just the value is percent-encoded as UTF-8. So the
  // "&x=ç" inside the secret becomes %26x%3D%C3%A7 and cannot start a field of its own, while an
  // empty value stays as "vazio=".
  a.Params = {QStringLiteral("grantType=client_credentials"), QStringLiteral("clientSecret=SENHA-SECRETA-4&x=ç"),
              QStringLiteral("vazio=")};
  a.Consumir();
  EXPECT_EQ(servidor.pedidos().back().corpo, "grantType=client_credentials&clientSecret=SENHA-SECRETA-4%26x%3D%C3%A7&vazio=");
  EXPECT_EQ(servidor.pedidos().back().cabecalho("Content-Type"), "application/x-www-form-urlencoded");
}

// Masking goes by field name: the verifier is hidden while userCode, next to it, stays readable.
// The answer handed to the caller is not masked.
TEST_F(TAPITest, TokenDeRespostaMascaradoNoLog) {
  kvtest::ServidorHttpLocal servidor;
  servidor.rota("POST", "/oauth/token", 200,
                "{\"accessToken\":\"TOKEN-SECRETO-1\",\"refreshToken\":\"REFRESH-SECRETO-2\","
                "\"authorizationCodeVerifier\":\"VERIFIER-SECRETO-3\",\"userCode\":\"WXYZ\"}");
  TAPI a = api();
  a.URL = servidor.endereco() + "/oauth/token";
  a.Method = "POST";
  EXPECT_TRUE(a.Consumir().contains("VERIFIER-SECRETO-3")) << "the caller gets the answer whole";
  EXPECT_TRUE(log().contains("\"authorizationCodeVerifier\":\"***\",\"userCode\":\"WXYZ\""));
  // The token form request logs no secret either.
  servidor.rota("POST", "/oauth/form", 200, "{\"access_token\":\"TOKEN-SECRETO-1\"}");
  // The form call uses the snake_case names client_secret and access_token, so both spellings of
  // the token field are covered. TearDown then checks that the client secret sent here is in no
  // file.
  a.EnviarFormulario(servidor.endereco() + "/oauth/form", {{"client_secret", "CLIENTE-SECRETO-5"}}, {});
  EXPECT_TRUE(log().contains("{\"access_token\":\"***\"}"));
}

TEST_F(TAPITest, UploadEnviaOsBytesEJulgaPelaResposta) {
  kvtest::ServidorHttpLocal servidor;
  servidor.rota("POST", "/up", 200, "enviado ação");
  QFile arquivo(trabalho_.path() + "/backup.zip");
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  // The length is passed because the content holds a zero byte, where a QByteArray built from the
  // text alone would stop. Change the text and the length together.
  const QByteArray bytes("PK\x03\x04\x00\xff binario", 15);
  arquivo.write(bytes);
  // Closing flushes the bytes to disk before the upload opens the file by its name.
  arquivo.close();
  TAPI a = api();
  a.URL = servidor.endereco() + "/up";
  a.ContentType = "application/octet-stream";
  EXPECT_EQ(a.ConsumirUpload(arquivo.fileName()), "enviado acao");
  EXPECT_EQ(a.resposeCode, -1) << "an upload does not set the code";
  EXPECT_EQ(a.ReadTimeout, 30000) << "the upload's 90 s are its own";
  EXPECT_EQ(servidor.pedidos().back().corpo, bytes);
  EXPECT_EQ(servidor.pedidos().back().cabecalho("Content-Type"), "application/octet-stream");

  // An upload is judged like a POST: 201 counts as no answer, even though the server sent a body.
  servidor.rota("POST", "/up", 201, "criado");
  EXPECT_TRUE(a.ConsumirUpload(arquivo.fileName()).isEmpty());

  // The two uploads above are already in the list, so the count is compared with this value and
  // not with zero.
  const size_t antes = servidor.pedidos().size();
  limparLog();
  EXPECT_TRUE(a.ConsumirUpload(trabalho_.path() + "/nao-existe.zip").isEmpty());
  EXPECT_EQ(servidor.pedidos().size(), antes) << "nothing is sent for a missing file";
  EXPECT_TRUE(log().contains(QStringLiteral("Não foi possível abrir o arquivo").toUtf8()));
}

TEST_F(TAPITest, TempoCurtoSemRespostaDaMenosUm) {
  kvtest::ServidorHttpLocal servidor;
  // The answer would come after a minute: the client gives up long before.
  servidor.rota("GET", "/lento", [](const kvtest::PedidoHttp&) { return kvtest::RespostaHttp{200, "tarde", {}, 60000}; });
  TAPI a = api();
  a.URL = servidor.endereco() + "/lento";
  a.ReadTimeout = 300;
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_TRUE(a.Consumir().isEmpty());
  // The bound sits below both the server's delay of 60000 ms and the default ReadTimeout of 30000
  // ms, so passing it shows that the 300 ms were applied, with ample room for a slow machine.
  EXPECT_LT(relogio.elapsed(), 30000);
  EXPECT_EQ(a.resposeCode, -1);
  const QByteArray l = log();
  // With no answer there is no status to log, yet the call still closes its block with the two
  // empty lines.
  EXPECT_FALSE(l.contains("Response Code")) << l.toStdString();
  EXPECT_TRUE(l.endsWith("\r\n\r\n\r\n"));
}

TEST_F(TAPITest, TlsSoComAutoridadeConfiavel) {
  struct Caso {
    const char* nome;
    kvtest::OpcoesHttps::Certificado certificado;
    bool confiarNaAutoridade;
    bool passa;
  };
  // The first two rows use the same certificate and differ just in the bundle. The last two have
  // the bundle but a certificate that it does not vouch for, or one for another name.
  const Caso casos[] = {
      {"autoridade de teste confiada", kvtest::OpcoesHttps::Certificado::Confiavel, true, true},
      {"autoridade não confiada", kvtest::OpcoesHttps::Certificado::Confiavel, false, false},
      {"autoassinado", kvtest::OpcoesHttps::Certificado::NaoConfiavel, true, false},
      {"outro nome", kvtest::OpcoesHttps::Certificado::NomeErrado, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::OpcoesHttps opcoes;
    opcoes.certificado = c.certificado;
    kvtest::ServidorHttpsLocal servidor(opcoes);
    kvtest::RoteiroHttps r;
    r.corpo = "seguro";
    servidor.roteiro("POST", "/s", r);
    // The bundle comes from the installation's setting.
    writeFile("config.ini", "[INSTALACAO]\r\nCA_BUNDLE=" +
                                (c.confiarNaAutoridade ? kvtest::ServidorHttpsLocal::autoridade().certificado.toUtf8()
                                                       : QByteArray()) +
                                "\r\n");
    // Built after config.ini is written, so this row's CA_BUNDLE is in place before the client can
    // read it. The file is rewritten for each row, which keeps the first row's bundle from staying
    // in force for the second.
    TAPI a = api();
    a.URL = servidor.endereco() + "/s";
    a.Method = "POST";
    a.Params = {QStringLiteral("{\"password\":\"SENHA-SECRETA-4\"}")};
    EXPECT_EQ(a.Consumir(), c.passa ? QStringLiteral("seguro") : QString());
    EXPECT_EQ(a.resposeCode, c.passa ? 200 : -1);
    // The request carries a password, so a refused handshake must mean zero requests at the
    // server, not just an empty answer.
    EXPECT_EQ(servidor.pedidos().size(), c.passa ? 1u : 0u) << "nothing gets through an untrusted channel";
  }
}

}  // namespace
