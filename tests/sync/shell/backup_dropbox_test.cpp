// The companion's Dropbox backup against an HTTPS stand-in with the test
// authority: the token kept or refreshed (requests counted), the upload's
// headers and the Dropbox-API-Arg member order, pruning down to three, the
// list kept after a failed upload, an untrusted certificate sending nothing,
// the closing condition (two closings, two runs; the manual run without one)
// and a tick during another backup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

QString u(const char* s) { return QString::fromUtf8(s); }

kvtest::RoteiroHttps resposta(int status, const QByteArray& corpo) {
  kvtest::RoteiroHttps r;
  r.status = status;
  r.corpo = corpo;
  return r;
}

class BackupDropBoxTest : public kvtest::DbTest {
 protected:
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
    app::setClock([this] { return agora; });
    executar(u("update empresas set emp_003 = 'Bar do Zé' where emp_001 = 1"));
    servidor.roteiro("POST", "/oauth2/token", resposta(200, R"({"access_token":"tok-novo","expires_in":14400,"token_type":"bearer"})"));
    servidor.roteiro("POST", "/2/files/upload", resposta(200, R"({"name":"ok"})"));
    servidor.roteiro("POST", "/2/files/delete_v2", resposta(200, R"({})"));
    bkp::ConfigDropBox c;
    c.api = c.conteudo = servidor.endereco() + QLatin1Char('/');
    c.clientId = u("cliente-id");
    c.clientSecret = u("segredo-app");
    c.refreshToken = u("refresh-longo");
    c.caFile = kvtest::ServidorHttpsLocal::autoridade().certificado;
    bkp::GravarConfigDropBox(c);
  }
  void TearDown() override {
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
  int pedidos(const QByteArray& caminho) {
    int n = 0;
    for (const auto& p : servidor.pedidos()) n += p.caminho.split('?').value(0) == caminho;
    return n;
  }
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
  EXPECT_EQ(e.Configuracao().expires_in, agora.addSecs(14400 - 600));
  const QByteArray pedido = servidor.pedidos().back().caminho;
  EXPECT_TRUE(pedido.contains("grant_type=refresh_token&client_id=cliente-id&client_secret=segredo-app&refresh_token=refresh-longo"))
      << pedido.toStdString();
  // The token is kept only through the secret module.
  QFile ini(bkp::TBackupDropBoxAcessConfiguracao::Arquivo());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("tok-novo"));
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().Access_token, u("tok-novo"));
}

TEST_F(BackupDropBoxTest, UploadHeadersAndPruningDownToThree) {
  tokenEmCache(agora.addSecs(3600));
  QDir(trabalho.path()).mkpath(u("BKP_FTP"));
  QFile arquivo(QDir(trabalho.path()).filePath(u("BKP_FTP/Backup_19_12_2026_22_00.zip")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("PK-conteudo");
  arquivo.close();
  bkp::TBackUpDropBox d(conn(), bkp::LerConfigDropBox());
  d.Configuracao().ControleBKP = u("Bar_do_Ze/a.zip;Bar_do_Ze/b.zip;Bar_do_Ze/c.zip;Bar_do_Ze/d.zip");
  ASSERT_TRUE(d.RefreshToken());
  ASSERT_TRUE(d.UploadFile(u("Backup_19_12_2026_22_00.zip")));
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
  EXPECT_EQ(corpos[0], QByteArray("{\"path\": \"/Bar_do_Ze/a.zip\"}\r\n"));
  EXPECT_EQ(d.Configuracao().ControleBKP, u("Bar_do_Ze/c.zip;Bar_do_Ze/d.zip;Bar_do_Ze/Backup_19_12_2026_22_00.zip"));

  // A refused upload keeps the list as it was.
  servidor.roteiro("POST", "/2/files/upload", resposta(500, QByteArray()));
  EXPECT_FALSE(d.UploadFile(u("Backup_19_12_2026_22_00.zip")));
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().ControleBKP,
            u("Bar_do_Ze/c.zip;Bar_do_Ze/d.zip;Bar_do_Ze/Backup_19_12_2026_22_00.zip"));
}

TEST_F(BackupDropBoxTest, AnUntrustedServerGetsNothing) {
  kvtest::OpcoesHttps o;
  o.certificado = kvtest::OpcoesHttps::Certificado::NaoConfiavel;
  kvtest::ServidorHttpsLocal falso(o);
  falso.roteiro("POST", "/oauth2/token", resposta(200, R"({"access_token":"x","expires_in":14400})"));
  bkp::ConfigDropBox c = bkp::LerConfigDropBox();
  c.api = c.conteudo = falso.endereco() + QLatin1Char('/');
  bkp::TBackUpDropBox d(conn(), c);
  EXPECT_FALSE(d.RefreshToken());
  for (const auto& p : falso.pedidos()) EXPECT_TRUE(p.corpo.isEmpty());
  EXPECT_TRUE(falso.pedidos().empty());
}

TEST_F(BackupDropBoxTest, EachClosingOfTodayGivesOneRunAndATickDuringAnotherBackupWaits) {
  executar(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) values "
             "(31, 1, '2026-12-19 08:00', '2026-12-19 18:00', 0, 4, false), "
             "(32, 1, '2026-12-19 08:00', '2026-12-19 20:00', 0, 4, false), "
             "(33, 1, '2026-12-18 08:00', '2026-12-18 20:00', 0, 4, false)"));
  int caixa = 0;
  {
    bkp::ExecucaoBackup ftp;  // an FTP run holds the work folder
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
  }
  EXPECT_TRUE(bkp::ExisteCaixaFechado(conn(), agora.date(), &caixa));
  EXPECT_EQ(caixa, 31);
  EXPECT_TRUE(bkp::ExisteCaixaFechado(conn(), agora.date(), &caixa));
  EXPECT_EQ(caixa, 32);
  EXPECT_FALSE(bkp::ExisteCaixaFechado(conn(), agora.date(), &caixa));  // yesterday's never
}

TEST_F(BackupDropBoxTest, AWholeManualRunUploadsTheDump) {
  tokenEmCache(agora.addSecs(3600));
  EXPECT_TRUE(bkp::BackupDropBox(conn(), true));
  EXPECT_EQ(pedidos("/2/files/upload"), 1);
  EXPECT_EQ(bkp::TBackupDropBoxAcessConfiguracao().ControleBKP, u("Bar_do_Ze/Backup_19_12_2026_22_00.zip"));
  EXPECT_EQ(QDir(QDir(trabalho.path()).filePath(u("BKP_FTP"))).entryList(QDir::Files),
            QStringList{u("Backup_19_12_2026_22_00.zip")});
}

}  // namespace
