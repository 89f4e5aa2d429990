// The companion's Dropbox backup against an HTTPS stand-in with the test
// authority: the token kept or refreshed (requests counted), the upload's
// headers and the Dropbox-API-Arg member order, pruning down to three, the
// list kept after a failed upload, an untrusted certificate sending nothing,
// the closing condition (two closings, two runs; the manual run without one)
// and a tick during another backup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>

#include "ServidorTlsLocal.h"
#include "QtApp.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "sync/shell/BackupDropBox.h"
#include "sync/shell/BackupFtp.h"

namespace {

// Exercises the Dropbox backup against a local HTTPS server that gives scripted answers and
// records the requests it gets. Some tests call the steps of TBackUpDropBox directly, others a
// whole run through BackupDropBox. Settings, token and list of sent files live in a temporary
// folder, and the code's clock is the fixture's agora, so a test moves time by assigning to it.
// Results are judged by the requests recorded, the integrado flag of the cash sessions, the stored
// list and the log lines.
QString u(const char* s) { return QString::fromUtf8(s); }

kvtest::RoteiroHttps resposta(int status, const QByteArray& corpo) {
  kvtest::RoteiroHttps r;
  r.status = status;
  r.corpo = corpo;
  return r;
}

// Holds the temporary folder, the clock value and the server that a test shares with the code it
// runs.
class BackupDropBoxTest : public kvtest::DbTest {
 protected:
  // The folders are redirected before any setting is written, so that the account and the token
  // land in the temporary folder. The server is given successful answers for token, upload and
  // deletion; a test that needs a failure scripts the same path again.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ASSERT_TRUE(trabalho.isValid());
    anterior_ = app::workDir();
    anteriorPrograma_ = app::programDir();
    app::setWorkDir(trabalho.path());
    app::setProgramDir(trabalho.path());
    for (const char* n : {"config.ini", "configuracao.ini"}) {
      QFile f(QDir(trabalho.path()).filePath(u(n)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The function reads agora at each call, so a later assignment takes effect in the backup code
    // at once.
    app::setClock([this] { return agora; });
    // The pause after a failed backup is kept outside the fixture, so one left by an earlier test
    // would hold back the runs of this one.
    bkp::LimparPausaBackupCaixa();
    // The company's name becomes the remote folder: 'Bar do Zé' appears in the expected paths as
    // Bar_do_Ze, without accent or blanks.
    executar(u("update empresas set emp_003 = 'Bar do Zé' where emp_001 = 1"));
    servidor.roteiro("POST", "/oauth2/token", resposta(200, R"({"access_token":"tok-novo","expires_in":14400,"token_type":"bearer"})"));
    servidor.roteiro("POST", "/2/files/upload", resposta(200, R"({"name":"ok"})"));
    servidor.roteiro("POST", "/2/files/delete_v2", resposta(200, R"({})"));
    bkp::ConfigDropBox c;
    // Both base addresses lead to the one server, so a single list records token, upload and
    // deletion requests in the order they came.
    c.api = c.conteudo = servidor.endereco() + QLatin1Char('/');
    c.clientId = u("cliente-id");
    c.clientSecret = u("segredo-app");
    c.refreshToken = u("refresh-longo");
    // The server's certificate comes from the test authority, which the client has to be told to
    // trust for the connection to succeed.
    c.caFile = kvtest::ServidorHttpsLocal::autoridade().certificado;
    bkp::GravarConfigDropBox(c);
  }
  // The clock function uses this object and a log sink may use a test's locals, so both are
  // removed here, including when an assertion ended the test early.
  void TearDown() override {
    DefinirSinkLog({});
    app::setClock({});
    if (!anterior_.isEmpty()) app::setWorkDir(anterior_);
    if (!anteriorPrograma_.isEmpty()) app::setProgramDir(anteriorPrograma_);
    DbTest::TearDown();
  }
  void executar(const QString& sql) {
    db::Query q(&conn());
    q.SQL.setText(sql);
    q.ExecSQL();
  }
  // Lists the marked sessions that closed on 2026-12-19. The day is fixed and does not follow
  // agora, so a session marked after midnight is still found.
  QStringList integrados() {
    QStringList r;
    db::Query q(&conn());
    q.SQL.setText(u("select id_caixa from caixa where integrado and cast(data_fechamento as date) = '2026-12-19' order by id_caixa"));
    q.Open();
    for (; !q.Eof(); q.Next()) r << q.FieldByName(u("id_caixa")).AsString();
    return r;
  }
  // Counts the requests for a path, cutting off the query first, because the token request carries
  // its parameters there.
  int pedidos(const QByteArray& caminho) {
    int n = 0;
    for (const auto& p : servidor.pedidos()) n += p.caminho.split('?').value(0) == caminho;
    return n;
  }
  // Stores a token with the given validity. The tests call it before building the backup object
  // that is to use it.
  void tokenEmCache(const QDateTime& validade) {
    bkp::TBackupDropBoxAcessConfiguracao c;
    c.Access_token = u("tok-cache");
    c.expires_in = validade;
    c.Gravar();
  }

  QTemporaryDir trabalho;
  QDateTime agora{QDate(2026, 12, 19), QTime(22, 0)};
  kvtest::ServidorHttpsLocal servidor{kvtest::OpcoesHttps{}};
  QString anterior_, anteriorPrograma_;
};

// A token valid for another hour is used without asking the server; one that ran out a minute ago
// costs exactly one request.
TEST_F(BackupDropBoxTest, TheCachedTokenIsUsedUntilItExpires) {
  tokenEmCache(agora.addSecs(3600));
  bkp::TBackUpDropBox d(conn(), bkp::LerConfigDropBox());
  EXPECT_TRUE(d.RefreshToken());
  EXPECT_EQ(pedidos("/oauth2/token"), 0);
  EXPECT_EQ(d.Configuracao().Access_token, u("tok-cache"));

  tokenEmCache(agora.addSecs(-60));
  bkp::TBackUpDropBox e(conn(), bkp::LerConfigDropBox());
  EXPECT_TRUE(e.RefreshToken());
  ASSERT_EQ(pedidos("/oauth2/token"), 1);
  EXPECT_EQ(e.Configuracao().Access_token, u("tok-novo"));
  // The stored validity ends 600 seconds before the server's. With 14400 seconds granted at 22:00
  // the token counts as good for 13800, until 01:50 the next day.
  EXPECT_EQ(e.Configuracao().expires_in, agora.addSecs(14400 - 600));
  const QByteArray pedido = servidor.pedidos().back().caminho;
  EXPECT_TRUE(pedido.contains("grant_type=refresh_token&client_id=cliente-id&client_secret=segredo-app&refresh_token=refresh-longo"))
      << pedido.toStdString();
  // The token is kept only through the secret module.
  QFile ini(bkp::TBackupDropBoxAcessConfiguracao::Arquivo());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("tok-novo"));
  // A newly built object starts from what is stored, so this shows that the new token was saved
  // and can be read back.
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().Access_token, u("tok-novo"));
}

TEST_F(BackupDropBoxTest, UploadHeadersAndPruningDownToThree) {
  tokenEmCache(agora.addSecs(3600));
  QDir(trabalho.path()).mkpath(u("BKP_FTP"));
  QFile arquivo(QDir(trabalho.path()).filePath(u("BKP_FTP/Backup_19_12_2026_22_00.zip")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("PK-conteudo");
  // Closed before the upload so that the content is written out to the file.
  arquivo.close();
  bkp::TBackUpDropBox d(conn(), bkp::LerConfigDropBox());
  // The list is separated by semicolons with the oldest entry first. The upload appends a fifth
  // entry; DeleteFile then removes a.zip and b.zip, which leaves c, d and the new file.
  d.Configuracao().ControleBKP = u("Bar_do_Ze/a.zip;Bar_do_Ze/b.zip;Bar_do_Ze/c.zip;Bar_do_Ze/d.zip");
  ASSERT_TRUE(d.RefreshToken());
  ASSERT_TRUE(d.UploadFile(u("Backup_19_12_2026_22_00.zip")));
  // Taken before DeleteFile adds its own requests, while the upload is still the last one.
  const auto up = servidor.pedidos().back();
  EXPECT_EQ(up.cabecalho("Authorization"), QByteArray("Bearer tok-cache"));
  EXPECT_EQ(up.cabecalho("Content-Type"), QByteArray("application/octet-stream"));
  EXPECT_EQ(up.cabecalho("Dropbox-API-Arg"),
            QByteArray(R"({"autorename":false,"mode":"add","mute":false,"path":"/Bar_do_Ze/Backup_19_12_2026_22_00.zip","strict_conflict":false})"));
  EXPECT_EQ(up.corpo, QByteArray("PK-conteudo"));
  d.DeleteFile();
  // Five entries: the two oldest go, one call each.
  ASSERT_EQ(pedidos("/2/files/delete_v2"), 2);
  std::vector<QByteArray> corpos;
  for (const auto& p : servidor.pedidos())
    if (p.caminho == "/2/files/delete_v2") corpos.push_back(p.corpo);
  // Compared byte for byte, including the blank after the colon and the closing line break. The
  // listed names have no leading slash; the request adds it.
  EXPECT_EQ(corpos[0], QByteArray("{\"path\": \"/Bar_do_Ze/a.zip\"}\r\n"));
  EXPECT_EQ(d.Configuracao().ControleBKP, u("Bar_do_Ze/c.zip;Bar_do_Ze/d.zip;Bar_do_Ze/Backup_19_12_2026_22_00.zip"));

  // A refused upload keeps the list as it was.
  servidor.roteiro("POST", "/2/files/upload", resposta(500, QByteArray()));
  EXPECT_FALSE(d.UploadFile(u("Backup_19_12_2026_22_00.zip")));
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().ControleBKP,
            u("Bar_do_Ze/c.zip;Bar_do_Ze/d.zip;Bar_do_Ze/Backup_19_12_2026_22_00.zip"));
}

// Covers a server whose certificate the client does not trust: the connection must end before any
// request is sent, so neither the client secret nor the refresh token leaves the machine.
TEST_F(BackupDropBoxTest, AnUntrustedServerGetsNothing) {
  kvtest::OpcoesHttps o;
  o.certificado = kvtest::OpcoesHttps::Certificado::NaoConfiavel;
  kvtest::ServidorHttpsLocal falso(o);
  // A valid answer is ready, so a refusal can only come from the certificate and not from the
  // reply.
  falso.roteiro("POST", "/oauth2/token", resposta(200, R"({"access_token":"x","expires_in":14400})"));
  bkp::ConfigDropBox c = bkp::LerConfigDropBox();
  c.api = c.conteudo = falso.endereco() + QLatin1Char('/');
  // No token was stored in this test, so RefreshToken has to turn to the server.
  bkp::TBackUpDropBox d(conn(), c);
  EXPECT_FALSE(d.RefreshToken());
  for (const auto& p : falso.pedidos()) EXPECT_TRUE(p.corpo.isEmpty());
  EXPECT_TRUE(falso.pedidos().empty());
}

TEST_F(BackupDropBoxTest, EachClosingOfTodayGivesOneRunMarkedAfterItsUploadAndATickDuringAnotherBackupWaits) {
  tokenEmCache(agora.addSecs(3600));
  // Sessions 31 and 32 closed today, at 18:00 and 20:00, and 33 closed yesterday; none is marked
  // yet.
  executar(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) values "
             "(31, 1, '2026-12-19 08:00', '2026-12-19 18:00', 0, 4, false), "
             "(32, 1, '2026-12-19 08:00', '2026-12-19 20:00', 0, 4, false), "
             "(33, 1, '2026-12-18 08:00', '2026-12-18 20:00', 0, 4, false)"));
  {
    // The guard holds the work folder until the closing brace, so the Dropbox run in between gives
    // up and the ones after the block can proceed.
    bkp::ExecucaoBackup ftp;  // an FTP run holds the work folder
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
  }
  bkp::CaixaFechado caixa;
  EXPECT_TRUE(bkp::ExisteCaixaFechado(conn(), agora.date(), &caixa));
  EXPECT_EQ(caixa.idCaixa, 31);
  EXPECT_TRUE(bkp::ExisteCaixaFechado(conn(), agora.date(), &caixa));
  EXPECT_EQ(caixa.idCaixa, 31) << "looking marks nothing";
  EXPECT_EQ(integrados(), QStringList());

  // One run handles one session: the first marks 31, the next 32, with one upload for each.
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  EXPECT_EQ(integrados(), QStringList{u("31")});
  agora = agora.addSecs(10);
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  EXPECT_EQ(integrados(), (QStringList{u("31"), u("32")}));
  EXPECT_EQ(pedidos("/2/files/upload"), 2);
  agora = agora.addSecs(10);
  EXPECT_FALSE(bkp::BackupDropBox(conn(), false));  // yesterday's never
  EXPECT_EQ(pedidos("/2/files/upload"), 2);
}

// A failed backup leaves its session unmarked, logs the reason once and waits ten minutes before
// trying again. Both points of failure go through the same checks, and then a run that succeeds
// marks the session.
TEST_F(BackupDropBoxTest, AFailedClosingsBackupKeepsItsSessionForTheRunAfterThePause) {
  executar(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) values "
             "(35, 1, '2026-12-19 08:00', '2026-12-19 21:00', 0, 4, false)"));
  QStringList log;
  DefinirSinkLog([&](const QString& m, const QString& area) { log << area + m; });
  struct Falha {
    const char* nome;
    std::function<void()> preparar;
    const char* motivo;
  } falhas[] = {
      {"token refused", [&] { servidor.roteiro("POST", "/oauth2/token", resposta(401, "{}")); },
       "token de acesso do Dropbox não obtido"},
      {"upload refused",
       [&] {
         // The token path still answers 401 from the case before, so a valid token is stored to
         // let this run get as far as the upload.
         tokenEmCache(agora.addSecs(3600));
         servidor.roteiro("POST", "/2/files/upload", resposta(500, QByteArray()));
       },
       "o Dropbox não aceitou o arquivo"},
  };
  for (const Falha& f : falhas) {
    SCOPED_TRACE(f.nome);
    log.clear();
    f.preparar();
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
    EXPECT_EQ(integrados(), QStringList());
    const QString esperado = u("BKP_FTP\\Backup do caixa 35 não enviado ao Dropbox: ") + u(f.motivo) +
                             u("; nova tentativa a partir de ") + agora.addSecs(600).toString(u("dd/MM/yyyy hh:mm"));
    EXPECT_EQ(log.filter(u("Backup do caixa 35")), QStringList{esperado}) << log.join('\n').toStdString();
    // Fails at 22:00, so 22:05 is still within the pause and adds no log line. The 301 seconds
    // added after that give 22:10:01, one second past its end, when the next case may run.
    agora = agora.addSecs(300);
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));  // within the pause
    EXPECT_EQ(log.filter(u("Backup do caixa 35")).size(), 1);
    agora = agora.addSecs(301);
  }
  log.clear();
  servidor.roteiro("POST", "/2/files/upload", resposta(200, R"({"name":"ok"})"));
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  EXPECT_EQ(integrados(), QStringList{u("35")});
  EXPECT_EQ(log.filter(u("Backup do caixa 35")), QStringList{u("BKP_FTP\\Backup do caixa 35 enviado ao Dropbox")});
  // The helper's lines carry no secret of the account.
  for (const QString& l : log)
    for (const char* segredo : {"segredo-app", "refresh-longo", "tok-cache", "tok-novo"})
      EXPECT_FALSE(l.contains(u(segredo))) << l.toStdString();
  DefinirSinkLog({});
}

// The attempt at 23:55 fails and pauses until 00:05. At 00:06 the date has changed, yet session 37
// is still sent, unlike a session of the day before that had no attempt. The token is valid until
// 02:00, so no renewal comes in between.
TEST_F(BackupDropBoxTest, ASessionThatFailedBeforeMidnightIsSentAfterIt) {
  agora = QDateTime(QDate(2026, 12, 19), QTime(23, 55));
  tokenEmCache(QDateTime(QDate(2026, 12, 20), QTime(2, 0)));
  executar(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) values "
             "(37, 1, '2026-12-19 18:00', '2026-12-19 23:50', 0, 4, false)"));
  servidor.roteiro("POST", "/2/files/upload", resposta(500, QByteArray()));
  EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
  servidor.roteiro("POST", "/2/files/upload", resposta(200, R"({"name":"ok"})"));
  agora = QDateTime(QDate(2026, 12, 20), QTime(0, 6));
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  EXPECT_EQ(integrados(), QStringList{u("37")});
  EXPECT_EQ(pedidos("/2/files/upload"), 2);
}

TEST_F(BackupDropBoxTest, WithoutAnAccountNothingRunsAndNoClosingIsMarked) {
  executar(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) values "
             "(36, 1, '2026-12-19 08:00', '2026-12-19 21:00', 0, 4, false)"));
  // Overwrites the account from SetUp with an empty one. Neither the automatic nor the manual run
  // may go ahead, and the absent BKP_FTP folder shows that they stop before preparing any file.
  bkp::GravarConfigDropBox(bkp::ConfigDropBox{});
  EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
  EXPECT_FALSE(bkp::BackupDropBox(conn(), true));
  EXPECT_EQ(integrados(), QStringList());
  EXPECT_TRUE(servidor.pedidos().empty());
  EXPECT_FALSE(QFileInfo::exists(QDir(trabalho.path()).filePath(u("BKP_FTP"))));
}

// The manual run needs no closed session, so none is inserted. It goes through dump, archive and
// upload, and starts a new list with this single file.
TEST_F(BackupDropBoxTest, AWholeManualRunUploadsTheDump) {
  tokenEmCache(agora.addSecs(3600));
  EXPECT_TRUE(bkp::BackupDropBox(conn(), true));
  EXPECT_EQ(pedidos("/2/files/upload"), 1);
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().ControleBKP, u("Bar_do_Ze/Backup_19_12_2026_22_00.zip"));
  // The archive is the one file left in the folder, named after the clock's date and minute; no
  // intermediate file of the dump remains beside it.
  EXPECT_EQ(QDir(QDir(trabalho.path()).filePath(u("BKP_FTP"))).entryList(QDir::Files),
            QStringList{u("Backup_19_12_2026_22_00.zip")});
}

}  // namespace
