// The database backup with the real pg_dump against the test database: the
// files of a run, an archive pg_restore reads, the password kept off every
// command line and file, CEPS untouched, a failing dump reported as a failure,
// and the second copy that leaves newer files alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "admin/manutencao/Backup.h"
#include "platform/app/Clock.h"
#include "platform/zip/Zip.h"
#include "shell/Settings.h"

namespace {

// The newest pg_dump of the PostgreSQL installation (the one the test cluster runs).
QString pgDumpReal(const QString& programa = QStringLiteral("pg_dump")) {
  // The folders are named by major version and are sorted as numbers; as text, "10" would come
  // before "9".
  QStringList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versoes.begin(), versoes.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  // Walks from the highest version down and takes the first one that has the program, since a
  // newer folder may lack it. Without a match the search falls back to PATH.
  for (auto v = versoes.crbegin(); v != versoes.crend(); ++v) {
    const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*v, programa);
    if (QFileInfo(p).isExecutable()) return p;
  }
  return QStandardPaths::findExecutable(programa);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the callers.
QByteArray lerArquivo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BackupTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    kvtest::DbTest::SetUp();
    // The fixed time gives the names of a run: 3 September 2024, 20:40:15 becomes
    // 03_09_2024_20_40, without the seconds. Runs within one test therefore write to the same
    // names.
    app::setClock([] { return QDateTime(QDate(2024, 9, 3), QTime(20, 40, 15)); });
    // A relative folder, taken from the program folder; arquivosBackup() looks for it there.
    GravarGeralTexto("EDREPOSITORIOBKP", "backup");
    // Empty means no second copy; a test that wants one names a folder itself.
    GravarGeralTexto("EDREPOSITORIOBKP2", "");
  }
  QString pasta(const QString& relativa) const { return programDir() + "/" + relativa; }
  void escrever(const QString& relativo, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(pasta(relativo)).path());
    QFile f(pasta(relativo));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
  }
  // A pg_dump stand-in: a shell script with this body; "$arq" is the dump file it was given.
  QString script(const QString& nome, const QString& corpo) {
    const QString caminho = pasta(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The loop goes through the arguments and strips the prefix from the one that starts with
    // --file=, so "--file=/t/a.backup" sets arq to "/t/a.backup". The body runs after it and can
    // write to that path or ignore it.
    f.write(("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --file=*) arq=\"${a#--file=}\";; esac; done\n" + corpo + "\n")
                .toUtf8());
    // Closed before anyone runs it, so that the whole text is on disk.
    f.close();
    ::chmod(QFile::encodeName(caminho).constData(), 0755);
    return caminho;
  }
  QStringList arquivosBackup() const { return QDir(pasta("backup")).entryList(QDir::Files, QDir::Name); }
};

TEST_F(BackupTest, ADumpOfTheTestDatabaseArchivedUnderTheRunsNames) {
  const QString real = pgDumpReal();
  ASSERT_FALSE(real.isEmpty());
  const QByteArray senha = "Segr3do-Do-Banco!";
  // The libpq format is host:port:database:user:password. The four asterisks match any connection,
  // so the file serves whatever port and database name the test has.
  escrever("pgpass", "*:*:*:*:" + senha + "\n");
  // On Unix libpq ignores a password file that group or others can read, and the dump could then
  // not log in.
  QFile::setPermissions(pasta("pgpass"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The connection's settings are changed in place, so the old value is kept and put back right
  // after the backup, before any assertion can leave the test early.
  const QString passFileAntes = conn().settings().passFile;
  conn().settings().passFile = pasta("pgpass");
  // Records what pg_dump was given, then runs the real one.
  GravarGeralTexto("EDCAMINHOPGDUMP", script("pg_dump_gravando",
                                             "printf '%s\\n' \"$@\" > \"" + pasta("argv.txt") + "\"\n"
                                             "echo \"PGPASSFILE=$PGPASSFILE PGPASSWORD=${PGPASSWORD:-}\" > \"" +
                                                 pasta("ambiente.txt") + "\"\nexec " + real + " \"$@\""));
  // The second folder has to exist beforehand, because the backup does not create it.
  QDir().mkpath(pasta("pendrive"));
  GravarGeralTexto("EDREPOSITORIOBKP2", pasta("pendrive"));
  escrever("CONF/CONFIGURACAO.xml", "<DATAPACKET/>");
  // Leaves exactly one row, so the dump has postal code data it could wrongly include, and the
  // count afterwards shows whether the table itself was touched.
  conn().exec("delete from ceps");
  conn().exec("insert into ceps (cep_001, cep_002, cep_003) values (1, '60000-000', 'Rua do Teste')");

  ScriptedDialogs d;
  d.expectMessage("Atenção", "Backup criado com sucesso no caminho:\r\nbackup/");
  GerarBackupBanco(true);
  conn().settings().passFile = passFileAntes;

  EXPECT_EQ(arquivosBackup(), (QStringList{"BKP_03_09_2024_20_40.zip", "Log_03_09_2024_20_40.txt"}));
  const QString zip = pasta("backup/BKP_03_09_2024_20_40.zip");
  ASSERT_EQ(arqzip::ListarEntradas(zip), QStringList{"BKP_03_09_2024_20_40.backup"});
  EXPECT_FALSE(lerArquivo(pasta("backup/Log_03_09_2024_20_40.txt")).isEmpty());  // --verbose

  QTemporaryDir extraido;
  arqzip::ExtrairZip(zip, extraido.path());
  QProcess restore;
  // Listing makes pg_restore read the archive's table of contents. It proves the format without
  // needing a database to restore into.
  restore.start(pgDumpReal("pg_restore"), {"--list", extraido.filePath("BKP_03_09_2024_20_40.backup")});
  ASSERT_TRUE(restore.waitForFinished(60000));
  ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
  const QString lista = QString::fromUtf8(restore.readAllStandardOutput());
  // The table's definition and its rows are separate entries: "TABLE public ceps" must be listed
  // and "TABLE DATA public ceps" must not. A restore then creates the table empty.
  EXPECT_TRUE(lista.contains(" TABLE public ceps ")) << lista.toStdString();
  EXPECT_FALSE(lista.contains("TABLE DATA public ceps"));  // its rows stay out of the dump
  EXPECT_TRUE(lista.contains("TABLE DATA public vendaitem"));
  EXPECT_EQ(conn().exec("select count(*) from ceps")->value(0, 0).toInt(), 1);  // and in the database

  // The recording script wrote one argument per line, so each can be compared whole.
  const QStringList argumentos = QString::fromUtf8(lerArquivo(pasta("argv.txt"))).split('\n', Qt::SkipEmptyParts);
  for (const char* esperado : {"--format=tar", "--blobs", "--verbose", "--no-password", "--exclude-table-data=ceps"})
    EXPECT_TRUE(argumentos.contains(esperado)) << esperado;
  EXPECT_TRUE(argumentos.contains("--dbname=" + database().name()));
  EXPECT_TRUE(argumentos.contains("--file=" + pasta("backup/BKP_03_09_2024_20_40.backup")));
  // The dump finds its password through the file named in PGPASSFILE; PGPASSWORD stays empty, so
  // the password is not in that variable either.
  EXPECT_EQ(lerArquivo(pasta("ambiente.txt")).trimmed(), "PGPASSFILE=" + pasta("pgpass").toUtf8() + " PGPASSWORD=");
  // The password is in the installation's password file only.
  for (QDirIterator it(programDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString arquivo = it.next();
    if (arquivo == pasta("pgpass")) continue;
    EXPECT_FALSE(lerArquivo(arquivo).contains(senha)) << arquivo.toStdString();
  }
  // The search through the folder saw the archive in its zipped form, where compression can hide
  // the text. The extracted dump is therefore searched separately.
  EXPECT_FALSE(lerArquivo(extraido.filePath("BKP_03_09_2024_20_40.backup")).contains(senha));

  // The second folder receives the same two files, the archive and its log.
  EXPECT_EQ(QDir(pasta("pendrive")).entryList(QDir::Files, QDir::Name), arquivosBackup());
  EXPECT_EQ(lerArquivo(pasta("CONF/CONFIGURACAO_BACKUP.xml")), "<DATAPACKET/>");
}

TEST_F(BackupTest, AFailingDumpIsReportedAndArchivesNothing) {
  // Success takes both a clean exit and a readable dump. A complete dump followed by exit 3 fails,
  // and so does exit 0 with no file or with text that is no tar. A process ended by a signal
  // counts as a failure too.
  struct Caso {
    const char* nome;
    QString corpo;
  } casos[] = {
      {"sai com erro", "printf 'parcial' > \"$arq\"; echo 'pg_dump: error: falhou' >&2; exit 1"},
      {"um dump inteiro, mas sai com erro", pgDumpReal() + " \"$@\"; exit 3"},
      {"sai sem arquivo", "exit 0"},
      {"arquivo que não é um dump", "printf 'isto nao e um tar' > \"$arq\"; exit 0"},
      {"interrompido", "printf 'parcial' > \"$arq\"; kill -9 $$"},
  };
  for (const Caso& c : casos) {
    // The clock is fixed, so the cases share their file names. Without this a log left by one case
    // would satisfy the check of the next.
    QDir(pasta("backup")).removeRecursively();
    GravarGeralTexto("EDCAMINHOPGDUMP", script("pg_dump_quebrado", c.corpo));
    ScriptedDialogs d;
    d.expectMessage("Backup", "Erro ao executar o backup!");
    GerarBackupBanco(true);
    EXPECT_EQ(d.shown().size(), 1u) << c.nome;
    const QStringList restantes = arquivosBackup();
    EXPECT_TRUE(restantes.filter(".zip").isEmpty()) << c.nome;
    // A partial dump must go as well, or it could be taken for a usable backup.
    EXPECT_TRUE(restantes.filter(".backup").isEmpty()) << c.nome;
    EXPECT_TRUE(restantes.contains("Log_03_09_2024_20_40.txt")) << c.nome;  // pg_dump's messages stay
  }

  // Not interactive: the same failure shows nothing.
  GravarGeralTexto("EDCAMINHOPGDUMP", script("pg_dump_quebrado", "echo 'pg_dump: error: falhou' >&2; exit 1"));
  ScriptedDialogs mudo;
  GerarBackupBanco(false);
  EXPECT_TRUE(mudo.shown().empty());
  // Without dialogs the log is where the failure can still be read.
  EXPECT_TRUE(lerArquivo(pasta("backup/Log_03_09_2024_20_40.txt")).contains("falhou"));
}

TEST_F(BackupTest, ThePgDumpSettingNamesTheProgramOrItsFolder) {
  ScriptedDialogs d;
  GravarGeralTexto("EDCAMINHOPGDUMP", "/nao/existe/pg_dump");
  d.expectMessage("Atenção", "Não foi possível acessar o aplicativo pg_dump no caminho:\r\n/nao/existe/pg_dump!");
  GerarBackupBanco(true);
  // Not even a log appears: the program's path is checked before the run creates its files.
  EXPECT_TRUE(arquivosBackup().isEmpty());

  // A folder: its pg_dump. A second folder that does not exist is passed over.
  QDir().mkpath(pasta("bin"));
  // The link gives the folder a pg_dump of its own, and the relative "bin" is resolved from the
  // program folder.
  QFile::link(pgDumpReal(), pasta("bin/pg_dump"));
  GravarGeralTexto("EDCAMINHOPGDUMP", "bin");
  GravarGeralTexto("EDREPOSITORIOBKP2", pasta("sem-pendrive"));
  d.expectMessage("Atenção", "Backup criado com sucesso no caminho:\r\nbackup/");
  GerarBackupBanco(true);
  EXPECT_TRUE(arquivosBackup().contains("BKP_03_09_2024_20_40.zip"));
  EXPECT_FALSE(QFileInfo::exists(pasta("sem-pendrive")));
}

TEST_F(BackupTest, LimparTabelaCepsEmptiesThePostalCodes) {
  conn().exec("delete from ceps");
  conn().exec("insert into ceps (cep_001, cep_002) values (1, '60000-000'), (2, '60000-001')");
  LimparTabelaCeps();
  EXPECT_EQ(conn().exec("select count(*) from ceps")->value(0, 0).toInt(), 0);
}

TEST_F(BackupTest, TheSecondCopyLeavesNewerAndEqualFilesAlone) {
  // A day in the past keeps the test's times well away from now, so a copy stamped with the
  // current time would stand out.
  const QDateTime base = QDateTime::currentDateTime().addDays(-1);
  auto arquivo = [&](const QString& relativo, const QByteArray& dados, qint64 segundos) {
    escrever(relativo, dados);
    QFile f(pasta(relativo));
    // Setting the time needs an open file, and ReadWrite keeps the content that WriteOnly would
    // truncate. It follows the writing, which changes the time itself.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(base.addSecs(segundos), QFileDevice::FileModificationTime);
  };
  // A file is copied if it is missing at the destination or older there (50 against 100), and left
  // alone if newer (200). At equal times the size decides: "conteudo" against "conteudo" stays, 8
  // bytes against the 1 of "x" is copied.
  struct Caso {
    const char* nome;
    bool noDestino;
    qint64 origem, destino;  // modification times (seconds after base)
    const char* tamanhoDestino;
    bool copiado;
  } casos[] = {
      {"novo.zip", false, 100, 0, "", true},
      {"mais_antigo_no_destino.zip", true, 100, 50, "velho", true},
      {"mais_novo_no_destino.zip", true, 100, 200, "editado", false},
      {"igual.zip", true, 100, 100, "conteudo", false},
      {"mesma_hora_outro_tamanho.zip", true, 100, 100, "x", true},
  };
  for (const Caso& c : casos) {
    arquivo(QString("origem/") + c.nome, "conteudo", c.origem);
    if (c.noDestino) arquivo(QString("destino/") + c.nome, c.tamanhoDestino, c.destino);
  }
  escrever("origem/sub/ignorado.txt", "sub-folders are not copied");
  QDir().mkpath(pasta("destino"));
  QStringList copiados;
  EXPECT_TRUE(CopiarArquivosNaoMaisNovos(pasta("origem"), pasta("destino"), &copiados));
  for (const Caso& c : casos) {
    const QString destino = pasta(QString("destino/") + c.nome);
    EXPECT_EQ(copiados.contains(c.nome), c.copiado) << c.nome;
    if (c.copiado) {
      EXPECT_EQ(lerArquivo(destino), "conteudo") << c.nome;
      // The copy takes over the source's modification time. A later run then finds time and size
      // equal and skips the file.
      EXPECT_EQ(QFileInfo(destino).lastModified(), base.addSecs(c.origem)) << c.nome;
    } else {
      EXPECT_EQ(lerArquivo(destino), QByteArray(c.tamanhoDestino)) << c.nome;
    }
  }
  EXPECT_FALSE(QFileInfo::exists(pasta("destino/sub")));
  // No file with this suffix may be left over; hidden ones are listed too, so that none is
  // overlooked.
  EXPECT_TRUE(QDir(pasta("destino")).entryList({"*.kvcopia"}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
