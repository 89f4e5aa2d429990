// The companion's settings form: reached from the window's "Configurações",
// the backup accounts written with their secrets ciphered (an older clear
// value included), the checks before saving; and a whole run with known
// secrets (the form, an FTP backup over TLS, a Dropbox backup after a
// closing) after which no file of the program or working folder holds one of
// them in clear.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorTlsLocal.h"
#include "apoio_ftp.h"
#include "apoio_sinkora.h"
#include "common/ContasBackup.h"
#include "common/IFoodConfig.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"
#include "sync/shell/BackupDropBox.h"
#include "sync/shell/BackupFtp.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/TfrmConfiguracaoBackup.h"

namespace {

// The source literals are UTF-8, so accented text such as "Configurações" has to go through here
// to compare equal to what the widgets hold.
QString u(const char* s) { return QString::fromUtf8(s); }

class ConfiguracaoBackupTest : public kvtest::SinkoraTest {
 protected:
  // Returns the raw bytes of the settings file, without going through the reader that deciphers,
  // so a secret left in clear is visible here. A missing file gives an empty array, which the
  // table of refused saves relies on.
  QByteArray configIni() const {
    QFile f(ArquivoConfig());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Fills the form as a user would and saves it.
  static void preencher(TfrmConfiguracaoBackup& f, const QString& servidor, int porta, const QString& senha) {
    // Only the fields are set here; the callers call btGravarClick themselves, which lets them
    // change the TLS box between filling and saving. The two Dropbox secrets are fixed because the
    // tests search files for these exact texts.
    f.edFtpServidor->setText(servidor);
    f.edFtpPorta->setValue(porta);
    f.edFtpUsuario->setText(u("bkp"));
    f.edFtpSenha->setText(senha);
    f.edDropBoxClientId->setText(u("app-chave"));
    f.edDropBoxSegredo->setText(u("dbx-segredo-91"));
    f.edDropBoxRefreshToken->setText(u("dbx-refresh-73"));
  }
  // Expected dialogs are registered here before the click that raises them.
  ScriptedDialogs dialogos_;
};

TEST_F(ConfiguracaoBackupTest, TheWindowsItemOpensTheFormWhichStoresTheSecretsCiphered) {
  TfrmPrincipal j(conn());
  ASSERT_TRUE(j.btnConfiguracoes);
  EXPECT_FALSE(j.btnConfiguracoes->isHidden());
  EXPECT_EQ(j.btnConfiguracoes->text(), u("Configurações"));
  int aberturas = 0;
  // The script has to be in place before the click: the form is modal, so the test can only act on
  // it from inside this callback. Its return value becomes the outcome of the dialog.
  auto roteiro = kvtest::ModalScript::of<TfrmConfiguracaoBackup>([&](TfrmConfiguracaoBackup& f) {
    ++aberturas;
    EXPECT_FALSE(f.btVincularIfood->isHidden()) << "the iFood linking is reachable from the form";
    EXPECT_TRUE(f.ckFtpTls->isChecked()) << "a new installation sends over TLS";
    EXPECT_TRUE(f.edFtpSenha->placeholderText().isEmpty());
    preencher(f, u("ftp.loja.exemplo"), 2121, u("senha-ftp-7Q2"));
    f.btGravarClick();
    return f.result();
  });
  j.btnConfiguracoesClick();
  // The queue is run before the openings are counted, so an opening that passes through it is
  // counted too.
  j.Fila().Processar();
  EXPECT_EQ(aberturas, 1);
  EXPECT_TRUE(j.SubMCadastros->isHidden());

  const QByteArray ini = configIni();
  for (const char* segredo : {"senha-ftp-7Q2", "dbx-segredo-91", "dbx-refresh-73"})
    EXPECT_FALSE(ini.contains(segredo)) << segredo;
  // The absence of the clear texts would also hold for an empty file. Three prefixes show that the
  // FTP password, the Dropbox app secret and the refresh token were each written, in ciphered
  // form.
  EXPECT_EQ(ini.count(seg::kPrefixoSegredo), 3);
  // Reading through the program's own functions proves that the stored form can be turned back
  // into the typed values.
  const ftp::ConfigFtp ftp = bkp::LerConfigFtp();
  EXPECT_EQ(ftp.servidor, u("ftp.loja.exemplo"));
  EXPECT_EQ(ftp.porta, 2121);
  EXPECT_EQ(ftp.senha, u("senha-ftp-7Q2"));
  EXPECT_TRUE(ftp.tls);
  const bkp::ConfigDropBox dropbox = bkp::LerConfigDropBox();
  EXPECT_EQ(dropbox.clientId, u("app-chave"));
  EXPECT_EQ(dropbox.clientSecret, u("dbx-segredo-91"));
  EXPECT_EQ(dropbox.refreshToken, u("dbx-refresh-73"));
}

TEST_F(ConfiguracaoBackupTest, AnOlderClearValueIsReadAndStoredCipheredAtTheNextSave) {
  {
    // Writes the secrets as plain text, with no prefix. The block destroys the IniFile before the
    // same file is read below.
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString(u("BACKUP_FTP"), u("SERVIDOR"), u("ftp.antigo"));
    ini.WriteString(u("BACKUP_FTP"), u("USUARIO"), u("loja"));
    ini.WriteString(u("BACKUP_FTP"), u("SENHA"), u("senha-em-claro"));
    ini.WriteString(u("DROPBOX"), u("CLIENT_ID"), u("app-antigo"));
    ini.WriteString(u("DROPBOX"), u("CLIENT_SECRET"), u("segredo-em-claro"));
    ini.WriteString(u("DROPBOX"), u("REFRESH_TOKEN"), u("refresh-em-claro"));
  }
  // A value without the prefix is taken as it stands, so an older installation keeps working
  // before its first save.
  EXPECT_EQ(bkp::LerConfigFtp().senha, u("senha-em-claro"));
  TfrmConfiguracaoBackup f(nullptr);
  // The stored secrets are never shown; a blank field keeps them.
  for (QLineEdit* e : {f.edFtpSenha, f.edDropBoxSegredo, f.edDropBoxRefreshToken}) {
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(e->placeholderText(), u(TfrmConfiguracaoBackup::kSegredoGuardado));
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  }
  EXPECT_EQ(f.edFtpServidor->text(), u("ftp.antigo"));
  // Only the server changes and the three secret fields stay blank. The save therefore has to
  // carry the old secrets over and cipher them, and must not overwrite them with the empty text of
  // the fields.
  f.edFtpServidor->setText(u("ftp.novo"));
  f.btGravarClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  const QByteArray ini = configIni();
  for (const char* segredo : {"senha-em-claro", "segredo-em-claro", "refresh-em-claro"}) EXPECT_FALSE(ini.contains(segredo)) << segredo;
  EXPECT_EQ(bkp::LerConfigFtp().servidor, u("ftp.novo"));
  EXPECT_EQ(bkp::LerConfigFtp().senha, u("senha-em-claro"));
  EXPECT_EQ(bkp::LerConfigDropBox().clientSecret, u("segredo-em-claro"));
  EXPECT_EQ(bkp::LerConfigDropBox().refreshToken, u("refresh-em-claro"));
}

TEST_F(ConfiguracaoBackupTest, WhatIsRefusedOrAskedBeforeSaving) {
  // One row per attempt to save: how the form is filled, which dialog the save must raise, and
  // whether the settings end up in the file.
  struct Caso {
    const char* nome;
    std::function<void(TfrmConfiguracaoBackup&)> preparar;
    std::function<void(ScriptedDialogs&)> dialogos;
    bool grava;
  } casos[] = {
      {"a server without its user", [](TfrmConfiguracaoBackup& f) { f.edFtpServidor->setText(u("ftp.x")); },
       [](ScriptedDialogs& d) { d.expectMessage(u("Atenção"), u("Informe o usuário do FTP.")); }, false},
      {"a Dropbox app without its secret",
       [](TfrmConfiguracaoBackup& f) {
         // The FTP fields stay empty here and the message is still the Dropbox one, so a blank FTP
         // server counts as not configured and is not refused.
         f.edDropBoxClientId->setText(u("app"));
         f.edDropBoxRefreshToken->setText(u("r"));
       },
       [](ScriptedDialogs& d) { d.expectMessage(u("Atenção"), u("Informe o App secret do Dropbox.")); }, false},
      {"plain FTP, not confirmed",
       [](TfrmConfiguracaoBackup& f) {
         preencher(f, u("ftp.x"), 21, u("s"));
         f.ckFtpTls->setChecked(false);
         // setChecked does not emit clicked, so the handler is called by hand to show the warning
         // label. The next row leaves this call out: the question at saving depends on the box
         // itself and not on the handler having run.
         f.ckFtpTlsClick();
         EXPECT_FALSE(f.lblFtpSemTls->isHidden());
       },
       [](ScriptedDialogs& d) { d.expectQuestion().containing(u("sem criptografia")).answer(ui::No); }, false},
      {"plain FTP, confirmed",
       [](TfrmConfiguracaoBackup& f) {
         preencher(f, u("ftp.x"), 21, u("s"));
         f.ckFtpTls->setChecked(false);
       },
       [](ScriptedDialogs& d) { d.expectQuestion().containing(u("sem criptografia")).answer(ui::Yes); }, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The file goes before the form is built, because the constructor reads the stored settings;
    // otherwise the result of one row would leak into the next.
    QFile::remove(ArquivoConfig());
    TfrmConfiguracaoBackup f(nullptr);
    c.preparar(f);
    c.dialogos(dialogos_);
    f.btGravarClick();
    EXPECT_EQ(f.result() == QDialog::Accepted, c.grava);
    // After a refused save the file is missing or lacks the section. With no file, configIni is
    // empty and contains gives false.
    EXPECT_EQ(configIni().contains("[BACKUP_FTP]"), c.grava);
  }
  // Reads what the last row left behind, so the confirmed plain FTP row must stay at the end of
  // the table.
  EXPECT_FALSE(bkp::LerConfigFtp().tls);
}

// Every file under the program and the working folders, the archives aside
// (compressed, and they carry only the ciphered settings).
QStringList arquivosComTexto(const QStringList& pastas, const QByteArray& texto) {
  // Collects paths instead of a yes or no, so that a failed comparison names the files that hold
  // the text. A file that cannot be opened is not listed.
  QStringList r;
  for (const QString& pasta : pastas)
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
      const QString caminho = it.next();
      if (caminho.endsWith(u(".zip")) || caminho.endsWith(u(".key"))) continue;
      QFile f(caminho);
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto)) r << caminho;
    }
  return r;
}

TEST_F(ConfiguracaoBackupTest, NoSecretOfTheCompanionIsWrittenInClearAfterARun) {
  if (!kvtest::TemPyftpdlib(true)) GTEST_SKIP() << "python3-pyftpdlib or python3-openssl is not installed";
  // The clock stands at 22:00 of the real current day, one hour after the closing time of the till
  // inserted below.
  const QDateTime agora(QDate::currentDate(), QTime(22, 0));
  app::setClock([agora] { return agora; });
  bkp::LimparPausaBackupCaixa();
  QTemporaryDir remoto;
  kvtest::ServidorFtpLocal ftp(remoto.path(), {.tls = true});
  ASSERT_TRUE(ftp.pronto) << ftp.Saida().toStdString();
  kvtest::ServidorHttpsLocal dropbox{kvtest::OpcoesHttps{}};
  kvtest::RoteiroHttps token;
  // This access token comes from the server and is never typed in the form, so the search at the
  // end covers a secret obtained during the run too.
  token.corpo = R"({"access_token":"dbx-acesso-55","expires_in":14400,"token_type":"bearer"})";
  dropbox.roteiro("POST", "/oauth2/token", token);
  kvtest::RoteiroHttps ok;
  ok.corpo = R"({"name":"ok"})";
  dropbox.roteiro("POST", "/2/files/upload", ok);
  // Append creates the file when it is missing and leaves existing content alone, so both names
  // exist in the working folder.
  for (const char* n : {"config.ini", "configuracao.ini"}) {
    QFile f(workDir() + QLatin1Char('/') + u(n));
    ASSERT_TRUE(f.open(QIODevice::Append));
  }
  // The hosts and authorities as an installer sets them, the secrets through the form.
  bkp::ConfigDropBox hosts;
  hosts.api = hosts.conteudo = dropbox.endereco() + QLatin1Char('/');
  hosts.caFile = kvtest::ServidorHttpsLocal::autoridade().certificado;
  bkp::GravarConfigDropBox(hosts);
  GravarCredencialIFood(false, {u("https://127.0.0.1:1/ifood/"), u("ifood-app-id"), u("ifood-segredo-12")});
  {
    TfrmConfiguracaoBackup f(nullptr);
    preencher(f, u("127.0.0.1"), ftp.porta, u(kvtest::ServidorFtpLocal::kSenha));
    // The server's certificate comes from a test authority, which the FTP client has to be given
    // before it can accept the TLS connection.
    f.edFtpCa->setText(ftp.autoridade);
    f.btGravarClick();
    ASSERT_EQ(f.result(), QDialog::Accepted);
  }
  ExecutaSQLTexto(conn(), "update empresas set emp_003 = 'Bar do Zé' where emp_001 = 1");
  // One arg call fills both places of %1, so opening and closing fall on the same day, 08:00 and
  // 21:00.
  ExecutaSQLTexto(conn(), QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial,"
                                         " id_situacao, integrado) values (77, 1, '%1 08:00', '%1 21:00', 0, 4, false)")
                              .arg(agora.date().toString(Qt::ISODate)));

  bkp::TBackupFtp(conn(), bkp::LerConfigFtp()).Execute();
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  // The remote folder is derived from the company name: "Bar do Zé" loses its accent and has its
  // spaces replaced, giving Bar_do_Ze.
  EXPECT_EQ(QDir(remoto.path() + u("/Bar_do_Ze")).entryList(QDir::Files).size(), 1);
  ASSERT_FALSE(dropbox.pedidos().empty());

  const QStringList pastas{programDir(), workDir()};
  // This guards the loop below: if no log had been written in these folders, finding no secret
  // there would prove nothing.
  ASSERT_FALSE(arquivosComTexto(pastas, "TBackUpDropBox.UploadFile RESPONSE").isEmpty()) << "the logs were written";
  for (const char* segredo : {kvtest::ServidorFtpLocal::kSenha, "dbx-segredo-91", "dbx-refresh-73", "dbx-acesso-55",
                              "ifood-segredo-12"})
    EXPECT_EQ(arquivosComTexto(pastas, segredo), QStringList()) << segredo;
  // The clock is shared by the whole process, so it is put back for the tests that follow.
  app::setClock({});
}

}  // namespace
