// The companion's FTP backup: the scheduler's steps as a table, the remote
// names that are old enough to go, the company folder's name, and whole runs
// on the test database against an FTP server on 127.0.0.1 (pyftpdlib): the
// archive and its dump, pruning, the date written only after a good upload,
// and a broken pg_dump, a server down, a refused upload and an empty folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "QtApp.h"
#include "apoio_ftp.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "platform/zip/Zip.h"
#include "sync/shell/BackupDropBox.h"
#include "sync/shell/BackupFtp.h"

namespace {

// The literals hold accented names such as "São João"; decoding them as UTF-8 keeps the accents
// that the folder-name and SQL tests depend on.
QString u(const char* s) { return QString::fromUtf8(s); }

// A slot left out stays an empty optional, which is a different case from a slot that is present
// but inactive.
TBackupFtpConfig horarios(std::optional<THorario> a, std::optional<THorario> b = {}, std::optional<THorario> c = {}) {
  TBackupFtpConfig r;
  r.hora1 = std::move(a);
  r.hora2 = std::move(b);
  r.hora3 = std::move(c);
  return r;
}
THorario h(const char* hora, int ativo) { return THorario{QString::fromLatin1(hora), ativo}; }

TEST(AgendadorBackupFtp, StepsOfTheThirtySecondPass) {
  // Each tick is the clock time handed to one scheduler pass, and each pass adds 30 s to the
  // counter. The time is compared with the slots when the counter reaches 60. With ticks 12:29:20
  // and 12:30:20 the second pass matches 12:30 and runs; a lone tick at 12:30:20 reaches just 30
  // and does nothing, although the minute matches.
  struct Caso {
    const char* nome;
    std::optional<TBackupFtpConfig> config;
    std::vector<QTime> ticks;
    int esperado;
  } casos[] = {
      {"no slots", std::nullopt, {QTime(12, 30), QTime(12, 30, 30)}, 0},
      {"active 12:30 beside an inactive 12:30", horarios(h("12:30", 1), h("12:30", 0)), {QTime(12, 29, 20), QTime(12, 30, 20)}, 1},
      {"two active slots, same time", horarios(h("12:30", 1), h("12:30", 1)), {QTime(12, 29, 20), QTime(12, 30, 20), QTime(12, 30, 50)}, 1},
      {"first tick of a start at 12:29:50 counts only", horarios(h("12:30", 1)), {QTime(12, 30, 20)}, 0},
      {"the counter needs 60 s", horarios(h("12:30", 1)), {QTime(12, 30, 20), QTime(12, 30, 50), QTime(12, 31, 20)}, 1},
      {"third slot", horarios(h("08:00", 0), {}, h("23:59", 1)), {QTime(23, 58, 40), QTime(23, 59, 10)}, 1},
      {"another value than 1 is inactive", horarios(h("12:30", 2)), {QTime(12, 29, 30), QTime(12, 30)}, 0},
  };
  // Counter and flag start afresh for each case but are carried by reference from tick to tick, so
  // the order of the ticks matters. In the case of two equal slots a run per slot would give 2
  // instead of 1, and so would a counter not reset before 12:30:50.
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    int contador = 0, corridas = 0;
    bool ativo = false;
    for (const QTime& t : c.ticks) bkp::PassoAgendador(c.config, contador, ativo, t, [&] { ++corridas; });
    EXPECT_EQ(corridas, c.esperado);
  }
}

TEST(AgendadorBackupFtp, AFailedRunIsTriedAgainInTheSameMinute) {
  std::optional<TBackupFtpConfig> config = horarios(h("12:30", 1));
  // Starting at 30 stands for one earlier pass, so the first call below already reaches the 60 s
  // and runs.
  int contador = 30, corridas = 0;
  bool ativo = false;
  // The exception has to come out of the pass to the caller, and the counter and flag must be left
  // so that the next pass, 30 s later and still in minute 12:30, runs again.
  EXPECT_THROW(bkp::PassoAgendador(config, contador, ativo, QTime(12, 30, 5),
                                   [&] { ++corridas; throw std::runtime_error("falhou"); }),
               std::runtime_error);
  bkp::PassoAgendador(config, contador, ativo, QTime(12, 30, 35), [&] { ++corridas; });
  // Two counts the failed try and the repeat; the counter is back at zero once a run has ended
  // well.
  EXPECT_EQ(corridas, 2);
  EXPECT_EQ(contador, 0);
}

TEST(BackupFtpNomes, RemoteFolderAndArchivesOlderThanADay) {
  EXPECT_EQ(bkp::PastaRemota(u("Pizzaria São João")), u("Pizzaria_Sao_Joao"));
  EXPECT_EQ(bkp::PastaRemota(u("Bar do Zé")), u("Bar_do_Ze"));
  const QDateTime agora(QDate(2026, 12, 17), QTime(12, 31));
  // With the time at 17/12 12:31 the limit is 16/12 12:31. The archive of 16/12 12:30 is a minute
  // past it and goes, while that of 16/12 12:31 is exactly a day old and stays. Names with the
  // folder in front count too and come back without it. The entry "/.", other files and a name
  // with an impossible date such as 99_99 are passed over, so they are not deleted.
  const QStringList nomes{u("Backup_16_12_2026_12_30.zip"), u("Backup_17_12_2026_12_30.zip"), u("leia.txt"),
                          u("Pizzaria_Sao_Joao/Backup_15_12_2026_08_00.zip"), u("Pizzaria_Sao_Joao/."),
                          u("Backup_16_12_2026_12_31.zip"), u("Backup_99_99_2026_12_30.zip")};
  EXPECT_EQ(bkp::TFTP::Vencidos(nomes, u("Pizzaria_Sao_Joao"), agora),
            (QStringList{u("Backup_16_12_2026_12_30.zip"), u("Backup_15_12_2026_08_00.zip")}));
  // The name has no extension and goes down to the minute, so two runs in the same minute share
  // one name.
  EXPECT_EQ(bkp::NomeBackup(agora), u("Backup_17_12_2026_12_31"));
}

TEST(BackupFtpNomes, OneBackupAtATime) {
  bkp::ExecucaoBackup primeira;
  EXPECT_TRUE(primeira.Tomada());
  EXPECT_TRUE(bkp::ExecucaoBackup::EmAndamento());
  {
    // The second object does not get the turn, and its end at the closing brace must not free the
    // turn that the first still holds; the check after the block proves that.
    bkp::ExecucaoBackup segunda;
    EXPECT_FALSE(segunda.Tomada());
  }
  EXPECT_TRUE(bkp::ExecucaoBackup::EmAndamento());
}

using ServidorFtp = kvtest::ServidorFtpLocal;

// Points the work and program folders, the clock and the log at this fixture, and gives each test
// an empty server folder and a company without a backup date. Tests change the time through the
// member agora and read the results from the server's folder on disk, the log list and the
// company's row.
class BackupFtpTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // A skip leaves SetUp here, but TearDown still runs. The saved folders are then empty strings,
    // which is why TearDown tests them before putting them back.
    if (!kvtest::TemPyftpdlib(true)) GTEST_SKIP() << "python3-pyftpdlib or python3-openssl is not installed";
    ASSERT_TRUE(trabalho.isValid() && remoto.isValid());
    anterior_ = app::workDir();
    anteriorPrograma_ = app::programDir();
    app::setWorkDir(trabalho.path());
    app::setProgramDir(trabalho.path());
    // Both settings files must exist before a run, because the archive is expected to hold them
    // beside the dump.
    for (const char* n : {"config.ini", "configuracao.ini"}) {
      QFile f(QDir(trabalho.path()).filePath(u(n)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("[GERAL]\r\nX=1\r\n");
    }
    // The clock reads the member at each call, so a test moves time by assigning to agora, even
    // between two runs.
    app::setClock([this] { return agora; });
    bkp::LimparPausaBackupCaixa();
    // The area goes in front of the message, giving entries such as "BKP\iniciando BKP", the form
    // the tests compare with.
    DefinirSinkLog([this](const QString& m, const QString& area) { log << area + m; });
    // The name decides the remote folder, Pizzaria_Sao_Joao. The date starts null so that any
    // value found later was written by the run under test.
    ExecutarSQL(u("update empresas set emp_003 = 'Pizzaria São João', data_envio_ftp = null where emp_001 = 1"));
  }
  void TearDown() override {
    // The log sink and the clock hold a pointer to this fixture, so both are taken out before it
    // is destroyed.
    DefinirSinkLog({});
    app::setClock({});
    if (!anterior_.isEmpty()) app::setWorkDir(anterior_);
    if (!anteriorPrograma_.isEmpty()) app::setProgramDir(anteriorPrograma_);
    DbTest::TearDown();
  }
  void ExecutarSQL(const QString& sql) {
    db::Query q(&conn());
    q.SQL.setText(sql);
    q.ExecSQL();
  }
  // A null date comes back as an empty string, which the failure tests read as "never written".
  QString dataEnvio() {
    db::Query q(&conn());
    q.SQL.setText(u("select coalesce(to_char(data_envio_ftp, 'YYYY-MM-DD'), '') as d from empresas where emp_001 = 1"));
    q.Open();
    return q.FieldByName(u("d")).AsString();
  }
  // TLS is left at the structure's default, which is off; the TLS test turns it on for itself.
  ftp::ConfigFtp config(quint16 porta) {
    ftp::ConfigFtp c;
    c.servidor = u("127.0.0.1");
    c.porta = porta;
    c.usuario = u("bkp");
    c.senha = u("segredo-ftp");
    c.tempoLimiteMs = 5000;
    return c;
  }
  // Writes straight into the server's folder, without FTP. The file's real time is that of the
  // test run, so whether it is pruned can depend only on the date in its name.
  void arquivoRemoto(const QString& nome) {
    QDir(remoto.path()).mkpath(u("Pizzaria_Sao_Joao"));
    QFile f(QDir(remoto.path()).filePath(u("Pizzaria_Sao_Joao/") + nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  // A folder that does not exist gives an empty list as well, so an empty result says that no file
  // arrived, not that the folder is there.
  QStringList remotos() {
    return QDir(QDir(remoto.path()).filePath(u("Pizzaria_Sao_Joao"))).entryList(QDir::Files, QDir::Name);
  }

  QTemporaryDir trabalho, remoto;
  // This time fixes the expected archive name, Backup_17_12_2026_12_31, and puts the pruning limit
  // at 16/12 12:31.
  QDateTime agora{QDate(2026, 12, 17), QTime(12, 31)};
  QStringList log;
  QString anterior_, anteriorPrograma_;
};

TEST_F(BackupFtpTest, ARunSendsTheArchivePrunesAndWritesTheDate) {
  // One file a minute past the limit, one a minute old and one that is no backup: just the first
  // may disappear.
  arquivoRemoto(u("Backup_16_12_2026_12_30.zip"));
  arquivoRemoto(u("Backup_17_12_2026_12_30.zip"));
  arquivoRemoto(u("leia.txt"));
  ServidorFtp servidor(remoto.path());
  ASSERT_TRUE(servidor.pronto);
  bkp::TBackupFtp backup(conn(), config(servidor.porta));
  backup.Execute();

  EXPECT_EQ(remotos(), (QStringList{u("Backup_17_12_2026_12_30.zip"), u("Backup_17_12_2026_12_31.zip"), u("leia.txt")}));
  EXPECT_EQ(dataEnvio(), u("2026-12-17"));
  // Only the archive stays here; it holds the dump and the two settings files.
  const QString zip = QDir(backup.Raiz()).filePath(u("Backup_17_12_2026_12_31.zip"));
  EXPECT_EQ(QDir(backup.Raiz()).entryList(QDir::Files), QStringList{u("Backup_17_12_2026_12_31.zip")});
  EXPECT_EQ(arqzip::ListarEntradas(zip),
            (QStringList{u("Backup_17_12_2026_12_31.backup"), u("config.ini"), u("configuracao.ini")}));
  // pg_restore reads from a file, so the entry is written out to the work folder first.
  QFile dump(QDir(trabalho.path()).filePath(u("restaurar.backup")));
  ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
  dump.write(arqzip::LerEntrada(zip, u("Backup_17_12_2026_12_31.backup")));
  dump.close();
  QProcess restore;
  // The tool is taken from the same place as pg_dump by changing the name in its path. With --list
  // it prints the archive's contents without touching a database, enough to show that the dump is
  // readable.
  restore.start(bkp::LocalizarPgDump(conn(), QString()).replace(u("pg_dump"), u("pg_restore")), {u("--list"), dump.fileName()});
  ASSERT_TRUE(restore.waitForFinished(30000));
  EXPECT_EQ(restore.exitCode(), 0);
  EXPECT_TRUE(restore.readAllStandardOutput().contains("TABLE public empresas"));

  const QStringList ordem{u("BKP\\iniciando BKP"), u("BKP\\Preparando para enviar arquivo para o FTP"),
                          u("BKP\\Envio do BKP para o FTP Concluido..."), u("BKP\\BKP Finalizado")};
  // A missing line gives -1 from indexOf, which is not greater than any earlier position, so this
  // one comparison catches both a missing line and a wrong order.
  qsizetype onde = -1;
  for (const QString& l : ordem) {
    const qsizetype i = log.indexOf(l);
    EXPECT_GT(i, onde) << l.toStdString();
    onde = i;
  }
  for (const QString& l : log) EXPECT_FALSE(l.contains(u("segredo-ftp"))) << l.toStdString();
}

TEST_F(BackupFtpTest, AnEmptyFolderOnTheServerIsEnteredNotMadeAgain) {
  // An empty folder lists nothing, which can look like a folder that is not there; trying to
  // create it again would be refused by the server.
  QDir(remoto.path()).mkpath(u("Pizzaria_Sao_Joao"));
  ServidorFtp servidor(remoto.path());
  ASSERT_TRUE(servidor.pronto);
  bkp::TBackupFtp(conn(), config(servidor.porta)).Execute();
  EXPECT_EQ(remotos(), QStringList{u("Backup_17_12_2026_12_31.zip")});
  EXPECT_EQ(dataEnvio(), u("2026-12-17"));
}

// The three cases share the database row, the log and the server's folder, so each one also relies
// on the earlier ones having left no date and no remote file.
TEST_F(BackupFtpTest, FailuresLeaveTheDateAlone) {
  {
    SCOPED_TRACE("server down");
    // Listening on port 0 lets the system choose a free port. The number is read before closing,
    // and once closed the port refuses the connection at once.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const ftp::ConfigFtp c = config(livre.serverPort());
    livre.close();
    EXPECT_THROW(bkp::TBackupFtp(conn(), c).Execute(), std::runtime_error);
    EXPECT_EQ(dataEnvio(), QString());
  }
  {
    SCOPED_TRACE("upload refused");
    // The folder is made beforehand, so the read-only server refuses the upload itself and not the
    // creation of the folder.
    QDir(remoto.path()).mkpath(u("Pizzaria_Sao_Joao"));
    ServidorFtp leitura(remoto.path(), {.escrita = false});
    ASSERT_TRUE(leitura.pronto);
    // A refused upload ends the run with an error: the scheduler tries again.
    EXPECT_THROW(bkp::TBackupFtp(conn(), config(leitura.porta)).Execute(), std::runtime_error);
    EXPECT_EQ(dataEnvio(), QString());
    EXPECT_TRUE(remotos().isEmpty());
    bool achou = false;
    for (const QString& l : log) achou = achou || l.startsWith(u("TFTP.EnviarArquivo: "));
    EXPECT_TRUE(achou);
  }
  {
    SCOPED_TRACE("broken pg_dump");
    QDir(trabalho.path()).mkpath(u("pgquebrado"));
    QFile falso(QDir(trabalho.path()).filePath(u("pgquebrado/pg_dump")));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("#!/bin/sh\nexit 1\n");
    falso.close();
    // Without the execute permission the program would fail to start, which is another failure
    // than a dump that starts and ends with code 1.
    falso.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(QDir(trabalho.path()).filePath(u("config.ini")));
    // Appending keeps the section written by SetUp. PGDUMP receives the folder that holds the
    // program, not the program's own path.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[BACKUP_FTP]\r\nPGDUMP=%1\r\n").arg(QDir(trabalho.path()).filePath(u("pgquebrado"))).toUtf8());
    ini.close();
    // This server accepts uploads, so the error can come only from the dump.
    ServidorFtp servidor(remoto.path());
    ASSERT_TRUE(servidor.pronto);
    bkp::TBackupFtp backup(conn(), config(servidor.porta));
    EXPECT_THROW(backup.Execute(), std::runtime_error);
    EXPECT_EQ(dataEnvio(), QString());
    // A failed dump must leave neither a partial dump nor its log behind in the local folder.
    EXPECT_TRUE(QDir(backup.Raiz()).entryList({u("*.backup"), u("*.log")}, QDir::Files).isEmpty());
    EXPECT_TRUE(remotos().isEmpty());
  }
}

TEST_F(BackupFtpTest, ExplicitTlsByDefaultVerifiedWithTheAccountsOrTheInstallationsAuthorities) {
  {
    SCOPED_TRACE("an account written without the TLS key");
    // An account with no TLS key is read as TLS on; it takes an explicit "0" to turn it off.
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString(u("BACKUP_FTP"), u("SERVIDOR"), u("ftp.exemplo"));
    ini.WriteString(u("BACKUP_FTP"), u("USUARIO"), u("loja"));
    EXPECT_TRUE(bkp::LerConfigFtp().tls);
    ini.WriteString(u("BACKUP_FTP"), u("TLS"), u("0"));
    EXPECT_FALSE(bkp::LerConfigFtp().tls);
  }
  ServidorFtp servidor(remoto.path(), {.tls = true});
  ASSERT_TRUE(servidor.pronto) << servidor.Saida().toStdString();
  ftp::ConfigFtp c = config(servidor.porta);
  c.tls = true;
  {
    SCOPED_TRACE("the system's authorities alone do not know the server");
    EXPECT_THROW(bkp::TBackupFtp(conn(), c).Execute(), std::runtime_error);
    EXPECT_EQ(dataEnvio(), QString());
    EXPECT_TRUE(remotos().isEmpty());
  }
  {
    SCOPED_TRACE("plain FTP against a server that requires TLS");
    // config() leaves TLS off, so this run speaks plain FTP to a server that demands encryption.
    EXPECT_THROW(bkp::TBackupFtp(conn(), config(servidor.porta)).Execute(), std::runtime_error);
    EXPECT_TRUE(remotos().isEmpty());
  }
  {
    SCOPED_TRACE("the installation's CA_BUNDLE");
    ini::IniFile(ArquivoConfig()).WriteString(u("INSTALACAO"), u("CA_BUNDLE"), servidor.autoridade);
    // Drops the lines of the plain attempt above, so the search for the unencrypted warning sees
    // this run alone.
    log.clear();
    bkp::TBackupFtp(conn(), c).Execute();
    EXPECT_EQ(remotos(), QStringList{u("Backup_17_12_2026_12_31.zip")});
    EXPECT_EQ(dataEnvio(), u("2026-12-17"));
    EXPECT_TRUE(log.filter(u("sem criptografia")).isEmpty()) << log.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("the account's own authorities file");
    // Emptying the installation's bundle leaves the account's own file as what makes the server's
    // certificate acceptable.
    ini::IniFile(ArquivoConfig()).WriteString(u("INSTALACAO"), u("CA_BUNDLE"), QString());
    // One minute later the archive is named 12_32; with the same minute it would replace the first
    // one and the count would stay at 1.
    agora = agora.addSecs(60);
    c.caFile = servidor.autoridade;
    bkp::TBackupFtp(conn(), c).Execute();
    EXPECT_EQ(remotos().size(), 2);
  }
}

TEST_F(BackupFtpTest, EachPlainUploadIsLoggedWithAWarning) {
  ServidorFtp servidor(remoto.path());
  ASSERT_TRUE(servidor.pronto);
  bkp::TBackupFtp(conn(), config(servidor.porta)).Execute();
  ASSERT_EQ(remotos(), QStringList{u("Backup_17_12_2026_12_31.zip")});
  // Exactly one entry is expected: the warning belongs to the upload and must be neither lost nor
  // repeated within a run.
  EXPECT_EQ(log.filter(u("BKP\\ATENÇÃO: envio ao FTP sem criptografia")).size(), 1) << log.join('\n').toStdString();
}

// The server holds its greeting until the test's timer, on this (the
// window's) thread, sees the client waiting: the run gets through only when
// the window's event loop goes on while the connection and the upload run.
TEST_F(BackupFtpTest, TheUploadRunsOffTheWindowsThreadWhileTheWindowGoesOn) {
  ServidorFtp servidor(remoto.path(), {.portaoNaSaudacao = true});
  ASSERT_TRUE(servidor.pronto);
  bool abertoPelaJanela = false;
  // Declared after the server and the flag its handler refers to, so it is destroyed before them.
  QTimer vigia;
  vigia.setInterval(10);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    // Until the client is connected and held at the greeting, the tick does nothing and the next
    // one looks again 10 ms later.
    if (!servidor.ClienteEsperando()) return;
    abertoPelaJanela = true;
    servidor.AbrirPortao();
    vigia.stop();
  });
  // The timer must be running before Execute, which does not return until the upload ends; from
  // then on its ticks depend on events still being handled during the run.
  vigia.start();
  ftp::ConfigFtp c = config(servidor.porta);
  c.tempoLimiteMs = 20000;  // a blocked window would leave the greeting held: the run fails
  bkp::TBackupFtp(conn(), c).Execute();
  EXPECT_TRUE(abertoPelaJanela);
  EXPECT_EQ(remotos(), QStringList{u("Backup_17_12_2026_12_31.zip")});
  EXPECT_EQ(dataEnvio(), u("2026-12-17"));
}

// Without a Dropbox app the backup after a closing goes to the FTP account.
// A session whose upload failed stays unmarked, waits the pause and is sent
// by the next run; only then is it marked.
TEST_F(BackupFtpTest, AClosingsBackupThatFailedIsSentByTheNextRunAndMarkedOnlyThen) {
  // Removes the other sessions closed on that day, so that session 41 is the one the backup finds.
  ExecutarSQL(u("delete from caixa where cast(data_fechamento as date) = '2026-12-17'"));
  ExecutarSQL(u("insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_situacao, integrado) "
                "values (41, 1, '2026-12-17 08:00', '2026-12-17 12:00', 0, 4, false)"));
  // Reads the flag from the table each time, so it shows what was stored and not what a call
  // returned.
  auto integrado = [this] {
    db::Query q(&conn());
    q.SQL.setText(u("select integrado from caixa where id_caixa = 41 and id_empresa = 1"));
    q.Open();
    return q.FieldByName(u("integrado")).AsBoolean();
  };
  QDir(remoto.path()).mkpath(u("Pizzaria_Sao_Joao"));
  {
    ServidorFtp leitura(remoto.path(), {.escrita = false});
    ASSERT_TRUE(leitura.pronto);
    // BackupDropBox is given no account, so the server's address and port reach it through the
    // saved settings.
    bkp::GravarConfigFtp(config(leitura.porta));
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
    EXPECT_FALSE(integrado());
    EXPECT_EQ(dataEnvio(), QString());
    const QStringList falhas = log.filter(u("BKP_FTP\\Backup do caixa 41 não enviado ao FTP: "));
    ASSERT_EQ(falhas.size(), 1) << log.join('\n').toStdString();
    // The failure happened at 12:31 and the pause is ten minutes, hence 12:41.
    EXPECT_TRUE(falhas.first().endsWith(u("; nova tentativa a partir de 17/12/2026 12:41"))) << falhas.first().toStdString();
    // The next ticks of the pause start nothing.
    agora = agora.addSecs(9 * 60);
    // It is now 12:40, one minute short of the end of the pause; the count of log lines stays at
    // 1, which shows that no second attempt was made.
    EXPECT_FALSE(bkp::BackupDropBox(conn(), false));
    EXPECT_EQ(log.filter(u("Backup do caixa 41")).size(), 1);
  }
  ServidorFtp servidor(remoto.path());
  ASSERT_TRUE(servidor.pronto);
  // The second server has a port of its own, so the saved account is written again before the next
  // run.
  bkp::GravarConfigFtp(config(servidor.porta));
  // Reaches 12:41, the first moment at which a new try is allowed, and this is also the time in
  // the name of the archive sent.
  agora = agora.addSecs(60);
  EXPECT_TRUE(bkp::BackupDropBox(conn(), false));
  EXPECT_TRUE(integrado());
  EXPECT_EQ(remotos(), QStringList{u("Backup_17_12_2026_12_41.zip")});
  EXPECT_EQ(dataEnvio(), u("2026-12-17"));
  EXPECT_EQ(log.filter(u("BKP_FTP\\Backup do caixa 41 enviado ao FTP")).size(), 1);
  agora = agora.addSecs(10);
  // The session is marked by now, so false here means that there was no work, whereas the earlier
  // false results came from a failure and from the pause.
  EXPECT_FALSE(bkp::BackupDropBox(conn(), false));  // nothing left to send
}

}  // namespace
