// The companion program's toolbox with the clock fixed and two separate
// roots (program folder and working folder), so a file written under the
// wrong one is missed: the area logs and their pruning, the error fallback,
// the order copies, the archives, the text helpers, the digest and the
// process and start-up helpers.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "common/CamposObjeto.h"
#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Mascara.h"
#include "platform/zip/Zip.h"

namespace {

// One fixed instant feeds every expected name and stamp: logs are named 2026-12-19, order copies
// 19-12-2026, and the single-digit minute and second must come out padded, as 14:05:09 in a line
// and 14-05-09 in an error file's name.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(14, 5, 9));

// Clock, working folder and log sink are set through global functions, so whatever SetUp installs
// has to be undone in TearDown or it would reach the next test.
class FuncoesTest : public kvtest::ProgramDirTest {
 protected:
  // The base class goes first. If the temporary folder is invalid, the ASSERT ends SetUp before
  // the working folder is changed; googletest then skips the test body but still runs TearDown.
  void SetUp() override {
    ProgramDirTest::SetUp();
    ASSERT_TRUE(trabalho_.isValid());
    app::setWorkDir(trabalho_.path());
    app::setClock([] { return kAgora; });
    // Connects GravarLog to the area files. Without a sink the lines go nowhere, so each log test
    // below depends on this call.
    InstalarLogArquivosArea();
  }
  // The sink goes first, so that nothing logged during the rest of the teardown lands in the
  // working folder. The folder itself is deleted later, when the fixture and its trabalho_ member
  // are destroyed.
  void TearDown() override {
    DefinirSinkLog({});
    app::setClock({});
    app::setWorkDir(QString());
    ProgramDirTest::TearDown();
  }
  QString trabalho(const QString& rel = QString()) const {
    return rel.isEmpty() ? trabalho_.path() : trabalho_.path() + QLatin1Char('/') + rel;
  }
  // A file that cannot be opened and an empty file both give empty bytes, so a test about absence
  // has to ask QFileInfo::exists instead.
  static QByteArray ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // QFile does not create folders, hence mkpath first. WriteOnly truncates, so a second call
  // replaces the content. A failing ASSERT leaves this helper only, not the test that called it.
  static void escrever(const QString& arquivo, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Qt sets a file time only on an open file. ReadWrite keeps the content, where WriteOnly would
  // empty it.
  static void datar(const QString& arquivo, const QDateTime& quando) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
  }
  // Every file below a folder.
  static QStringList arquivos(const QString& pasta) {
    // Paths are relative to the folder and sorted, because the iterator promises no order; tests
    // can therefore compare the whole list and notice a stray file. Hidden files are not listed.
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
  }
  QTemporaryDir trabalho_;
};

// ---------------------------------------------------------------- logs

TEST_F(FuncoesTest, LinhasVaoParaOArquivoDoDiaDaAreaOuDoLogGeral) {
  // The area ends in a backslash, yet its file must lie in LOGS/IFOOD. The empty text of the
  // second call adds a bare line break without a time stamp, and the call without an area writes
  // to LOGS itself.
  TFuncoesIFood::GravarLog(QStringLiteral("pedido ação"), QStringLiteral("IFOOD\\"));
  TFuncoesIFood::GravarLog(QString(), QStringLiteral("IFOOD\\"));
  TFuncoesIFood::GravarLog(QStringLiteral("geral"));
  EXPECT_EQ(ler(trabalho("LOGS/IFOOD/2026-12-19.txt")),
            "2026-12-19 14:05:09 - pedido " + QStringLiteral("ação").toUtf8() + "\r\n\r\n");  // UTF-8
  EXPECT_EQ(ler(trabalho("LOGS/2026-12-19.txt")), "2026-12-19 14:05:09 - geral\r\n");
  // Nothing below the program's folder.
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/LOGS"));
  EXPECT_EQ(arquivos(trabalho()), (QStringList{"LOGS/2026-12-19.txt", "LOGS/IFOOD/2026-12-19.txt"}));
}

TEST_F(FuncoesTest, PastaDeLogsExistenteEmOutraCaixaEhAMesma) {
  // On a file system that tells upper from lower case, Logs/ifood and LOGS/IFOOD are two folders.
  // The existing one must be found whatever its case, or the day's lines would be split over two
  // trees.
  QDir().mkpath(trabalho("Logs/ifood"));
  TFuncoesIFood::GravarLog(QStringLiteral("x"), QStringLiteral("IFOOD/"));
  EXPECT_EQ(arquivos(trabalho()), QStringList{"Logs/ifood/2026-12-19.txt"});
}

TEST_F(FuncoesTest, SemSinkInstaladoNadaEhGravado) {
  // Takes away the sink that SetUp installed.
  DefinirSinkLog({});
  TFuncoesIFood::GravarLog(QStringLiteral("x"), QStringLiteral("IFOOD\\"));
  EXPECT_TRUE(arquivos(trabalho()).isEmpty());
}

// The limit is ten days counted by date: on 19 December a file of the 9th goes and one of the 10th
// stays, whatever its hour.
TEST_F(FuncoesTest, PodaApagaNaIdadeLimiteEGuardaOsMaisNovos) {
  struct Caso {
    const char* nome;
    int diasAtras;
    bool apagado;
  };
  const Caso casos[] = {{"10 dias", 10, true}, {"11 dias", 11, true}, {"9 dias", 9, false}, {"hoje", 0, false}};
  const QString pasta = trabalho("LOGS/VENDAS");
  for (const Caso& c : casos)
    for (const char* ext : {"txt", "log", "json"}) {
      const QString arquivo = pasta + QStringLiteral("/%1.%2").arg(c.nome, ext);
      // The date has to be set after the writing, since writing renews the modification time and
      // would make each file look like today's.
      escrever(arquivo, "x");
      // Late in the day: only the day counts.
      datar(arquivo, QDateTime(kAgora.date().addDays(-c.diasAtras), QTime(23, 59)));
    }
  // One ordinary log line is enough to set off the pruning of its area; nothing here asks for it
  // by name.
  TFuncoesIFood::GravarLog(QStringLiteral("x"), QStringLiteral("VENDAS\\"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(QFileInfo::exists(pasta + QStringLiteral("/%1.txt").arg(c.nome)), !c.apagado);
    EXPECT_EQ(QFileInfo::exists(pasta + QStringLiteral("/%1.log").arg(c.nome)), !c.apagado);
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/%1.json").arg(c.nome))) << "other extensions stay";
  }
  // The file this very line went to has today's date and must survive the pruning it caused.
  EXPECT_TRUE(QFileInfo::exists(pasta + "/2026-12-19.txt"));
}

TEST_F(FuncoesTest, LinhaQueNaoPodeSerGravadaVaiParaAPastaErro) {
  // A folder where the day's file should be: the line cannot be written.
  QDir().mkpath(trabalho("LOGS/BKP/2026-12-19.txt"));
  // The folder of the same name makes opening the day's file fail. The call raises nothing, and
  // the failure is told in an ERRO folder inside the area.
  TFuncoesIFood::GravarLog(QStringLiteral("x"), QStringLiteral("BKP\\"));
  const QStringList erros = QDir(trabalho("LOGS/BKP/ERRO")).entryList(QDir::Files);
  ASSERT_EQ(erros.size(), 1);
  // Only the start of the name is checked: date and time with hyphens in place of colons. The rest
  // of the name is left free.
  EXPECT_TRUE(erros.first().startsWith("2026-12-19_14-05-09")) << erros.first().toStdString();
  // The fallback has to name the file that could not be written, so that the reader can find the
  // cause.
  EXPECT_TRUE(ler(trabalho("LOGS/BKP/ERRO/") + erros.first()).contains("2026-12-19.txt"));
  // The general log's fallback lies in LOGS/ERRO.
  QDir().mkpath(trabalho("LOGS/2026-12-19.txt"));
  TFuncoesIFood::GravarLog(QStringLiteral("y"));
  // entryList does not descend, and the earlier fallback lies in LOGS/BKP/ERRO, so this count of
  // one belongs to the general log alone.
  EXPECT_EQ(QDir(trabalho("LOGS/ERRO")).entryList(QDir::Files).size(), 1);
}

TEST_F(FuncoesTest, SegredosNuncaChegamAoArquivo) {
  // Each value here is planted in one of the two lines below, the first with JSON credentials and
  // the second with a query string. ABCD is left out on purpose, since userCode must come through.
  const char* segredos[] = {"tok-123", "ref-456", "ver-789", "sec-000", "pw-111", "key-222"};
  TFuncoesIFood::GravarLog(QStringLiteral("{\"accessToken\":\"tok-123\",\"refreshToken\":\"ref-456\","
                                          "\"authorizationCodeVerifier\":\"ver-789\",\"userCode\":\"ABCD\"}"),
                           QStringLiteral("IFOOD\\"));
  // The harmless a=1 stands after the last credential, so a mask that ran past the & would swallow
  // it and fail the test.
  TFuncoesIFood::GravarLog(QStringLiteral("https://x/oauth?client_secret=sec-000&password=pw-111&apikey=key-222&a=1"),
                           QStringLiteral("IFOOD\\"));
  const QByteArray log = ler(trabalho("LOGS/IFOOD/2026-12-19.txt"));
  for (const char* s : segredos) EXPECT_FALSE(log.contains(s)) << s;
  EXPECT_TRUE(log.contains("\"userCode\":\"ABCD\"")) << "what is not a credential stays";
  EXPECT_TRUE(log.contains("&a=1"));
}

TEST(MascaraSegredos, FormasDeCredencial) {
  struct Caso {
    QString entrada, esperado;
  };
  // Key names match with an underscore, a hyphen, neither, or in capitals. An escaped quote does
  // not end the value, so r\"q is masked whole. A number becomes the quoted "***", which keeps the
  // text valid JSON, while null stays. The path /oauth2/token? is no key because no = follows it,
  // and Bearer keeps its word and loses only what comes after.
  const Caso casos[] = {
      {"{\"access_token\": \"a.b.c\", \"expiresIn\": 21600}", "{\"access_token\": \"***\", \"expiresIn\": 21600}"},
      {"{\"refresh-token\":\"r\\\"q\"}", "{\"refresh-token\":\"***\"}"},
      {"{\"apiKey\": 12345}", "{\"apiKey\": \"***\"}"},
      {"{\"token\": null}", "{\"token\": null}"},
      {"/oauth2/token?refresh_token=abc&grant_type=refresh", "/oauth2/token?refresh_token=***&grant_type=refresh"},
      {"grantType=x&clientSecret=s%20s&clientId=id", "grantType=x&clientSecret=***&clientId=id"},
      {"SENHA=abc", "SENHA=***"},
      {"Authorization: Bearer eyJhbGciOi.x-y", "Authorization: Bearer ***"},
      {"URL: https://a/b - Response Code: 200", "URL: https://a/b - Response Code: 200"},
  };
  for (const Caso& c : casos) EXPECT_EQ(txt::MascararSegredos(c.entrada), c.esperado) << c.entrada.toStdString();
}

// ---------------------------------------------------------------- order copies

TEST_F(FuncoesTest, CopiaDoPedidoNaPastaDoDiaSubstituida) {
  // Writing number 1234 twice must leave just the second text, followed by one line break: the
  // copy is replaced, not appended to. The day's folder lies inside the area, or straight under
  // Pedidos when no area is given.
  TFuncoesIFood::GravarArquivo(QStringLiteral("1234"), QStringLiteral("{\"a\":1}"), QStringLiteral("IFOOD\\"));
  TFuncoesIFood::GravarArquivo(QStringLiteral("1234"), QStringLiteral("{\"a\":2}"), QStringLiteral("IFOOD\\"));
  TFuncoesIFood::GravarArquivo(QStringLiteral("9"), QStringLiteral("z"));
  EXPECT_EQ(ler(trabalho("Pedidos/IFOOD/19-12-2026/1234.txt")), "{\"a\":2}\r\n");
  EXPECT_EQ(ler(trabalho("Pedidos/19-12-2026/9.txt")), "z\r\n");
}

TEST_F(FuncoesTest, NomeDeCopiaQueSairiaDaPastaEhRecusadoENoLog) {
  // Four names are refused: two with a separator, the bare parent folder and the empty name.
  for (const QString& nome : {QStringLiteral("../../fora"), QStringLiteral("a/b"), QStringLiteral(".."), QString()})
    TFuncoesIFood::GravarArquivo(nome, QStringLiteral("x"), QStringLiteral("IFOOD\\"));
  // Here the name is fine and the area is what would lead out, which makes the fifth refusal
  // counted below.
  TFuncoesIFood::GravarArquivo(QStringLiteral("ok"), QStringLiteral("x"), QStringLiteral("../"));
  QStringList todos = arquivos(trabalho());
  // The log is the one file in the whole working folder, so no refused copy was written under
  // another name either.
  EXPECT_EQ(todos, QStringList{"LOGS/2026-12-19.txt"});
  EXPECT_EQ(ler(trabalho("LOGS/2026-12-19.txt")).count("TFuncoesIFood.GravarArquivo: "), 5);
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(trabalho()).absolutePath() + "/fora.txt"));
}

// ---------------------------------------------------------------- archives

TEST_F(FuncoesTest, ZipLevaOArquivoEAsConfiguracoesDaPastaDeTrabalho) {
  // The settings file is spelt Configuracao.INI on disk. It must be found without regard to case,
  // and its entry in the archive keeps the spelling of the disk.
  escrever(trabalho("config.ini"), "[A]\r\nB=1\r\n");
  escrever(trabalho("Configuracao.INI"), "[C]\r\nD=2\r\n");
  // A decoy: if the program folder's settings were packed, the entry read below would hold this
  // text.
  escrever(programDir() + "/config.ini", "errado");
  escrever(trabalho("dump/banco.backup"), "dados do banco");
  TFuncoesIFood f;
  const QString zip = trabalho("BKP_FTP/Backup.zip");
  QDir().mkpath(trabalho("BKP_FTP"));
  EXPECT_EQ(f.CriarZipFile(zip, trabalho("dump/banco.backup")), 1);
  // Entries carry bare file names, so dump/banco.backup is stored as banco.backup, ahead of the
  // two settings files.
  EXPECT_EQ(arqzip::ListarEntradas(zip), (QStringList{"banco.backup", "config.ini", "Configuracao.INI"}));
  EXPECT_EQ(arqzip::LerEntrada(zip, "banco.backup"), "dados do banco");
  EXPECT_EQ(arqzip::LerEntrada(zip, "config.ini"), "[A]\r\nB=1\r\n");
  // A second call adds to the same archive.
  escrever(trabalho("outro.txt"), "o");
  // The settings files are in the archive already. Three entries plus outro.txt make four, so a
  // repeated call must not duplicate them.
  f.CriarZipFile(zip, trabalho("outro.txt"));
  EXPECT_EQ(arqzip::ListarEntradas(zip).size(), 4);

  // The test does not create this folder; extraction has to.
  const QString destino = trabalho("extraido");
  EXPECT_EQ(f.ZipFileDecompress(zip, destino), 1);
  EXPECT_EQ(ler(destino + "/outro.txt"), "o");
  EXPECT_EQ(ler(destino + "/banco.backup"), "dados do banco");
}

TEST_F(FuncoesTest, ZipSemUmDosArquivosFalhaSemMexerNoArquivo) {
  escrever(trabalho("config.ini"), "x");  // configuracao.ini is missing
  escrever(trabalho("a.txt"), "a");
  TFuncoesIFood f;
  EXPECT_THROW(f.CriarZipFile(trabalho("b.zip"), trabalho("a.txt")), arqzip::ErroZip);
  // Nothing may be left under the archive's name after the failure, or a later step could take a
  // partial file for a finished one.
  EXPECT_FALSE(QFileInfo::exists(trabalho("b.zip")));
  try {
    f.ZipFileDecompress(trabalho("nao.zip"), trabalho("x"));
    // Without this line a call that raised nothing would pass unnoticed, because the checks on the
    // message sit in the catch block.
    ADD_FAILURE() << "a missing archive must raise";
  } catch (const arqzip::ErroZip& e) {
    EXPECT_EQ(e.texto(), "Não encontrei: " + trabalho("nao.zip"));
  }
}

// ---------------------------------------------------------------- texts and numbers

TEST(FuncoesTexto, TabelaDeCasos) {
  struct Caso {
    QString obtido, esperado;
  };
  // With true, preparaString keeps letters, digits and spaces, so "R$ 10.5" becomes "R 105"; with
  // false the punctuation stays. ÚÙÜ turn into a lower-case u while Ñ, Ç and Õ keep their case.
  // ColocaTextoDireita pads on the left and, when too long, keeps the last characters;
  // ColocaTextoEsquerda pads on the right and keeps the first. A null QChar pads with spaces, and
  // a width of 0 gives an empty text.
  const Caso casos[] = {
      {TFuncoesIFood::preparaString(QStringLiteral("Ação!"), true), QStringLiteral("Acao")},
      {TFuncoesIFood::preparaString(QStringLiteral("Ação!"), false), QStringLiteral("Acao!")},
      {TFuncoesIFood::preparaString(QStringLiteral("ÚÙÜúñÑÇçÕ"), false), QStringLiteral("uuuunNCcO")},
      {TFuncoesIFood::preparaString(QStringLiteral("X-Burger (grande) 1/2, R$ 10.5"), true),
       QStringLiteral("XBurger grande 12 R 105")},
      {TFuncoesIFood::ColocaTextoDireita(QStringLiteral("12345"), 3), QStringLiteral("345")},
      {TFuncoesIFood::ColocaTextoDireita(QStringLiteral("12"), 4, QChar()), QStringLiteral("  12")},
      {TFuncoesIFood::ColocaTextoDireita(QStringLiteral("12"), 4, QLatin1Char('0')), QStringLiteral("0012")},
      {TFuncoesIFood::ColocaTextoEsquerda(QStringLiteral("12345"), 3), QStringLiteral("123")},
      {TFuncoesIFood::ColocaTextoEsquerda(QStringLiteral("12"), 4, QLatin1Char('.')), QStringLiteral("12..")},
      {TFuncoesIFood::ColocaTextoEsquerda(QStringLiteral("12"), 0), QString()},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

TEST(FuncoesTexto, MD5VetoresConhecidos) {
  struct Caso {
    const char* texto;
    const char* md5;
  };
  // The expected digests are in capitals, so the case of the hex digits is part of the result. The
  // last text has 80 bytes, more than one 64-byte MD5 block, which exercises the step from one
  // block to the next.
  const Caso casos[] = {{"", "D41D8CD98F00B204E9800998ECF8427E"},
                        {"a", "0CC175B9C0F1B6A831C399E269772661"},
                        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
                        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                         "57EDF4A22BE3C955AC49DA2E2107B67A"}};
  for (const Caso& c : casos) EXPECT_EQ(TFuncoesIFood::MD5(QString::fromLatin1(c.texto)), QLatin1String(c.md5)) << c.texto;
}

TEST(FuncoesTexto, DescontoProporcional) {
  struct Caso {
    double item, desconto, total, esperado;
  };
  // The share is item × discount ÷ total with two decimals: 33.33 × 10 ÷ 100 = 3.333 gives 3.33.
  // Halves go to the even digit: 0.025 gives 0.02 and 0.035 gives 0.04. A total of zero gives 0
  // instead of a division by zero.
  const Caso casos[] = {{30, 10, 100, 3.00},   {33.33, 10, 100, 3.33}, {10, 1, 8, 1.25},
                        {0.5, 0.05, 1, 0.02}, {0.5, 0.07, 1, 0.04},   {10, 5, 0, 0}};
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(TFuncoesIFood::CalcularDescontoProporcional(c.item, c.desconto, c.total), c.esperado)
        << c.item << " " << c.desconto << " " << c.total;
}

// ---------------------------------------------------------------- folders, processes, start-up

TEST_F(FuncoesTest, UtilitariosDePastasEArquivos) {
  EXPECT_TRUE(TFuncoesIFood::PossuiAcessoAPasta(trabalho()));
  // The check must leave no trace of itself in the folder it examined.
  EXPECT_FALSE(QFileInfo::exists(trabalho("Teste.txt")));
  // A folder that does not exist counts as one without access, and is no error.
  EXPECT_FALSE(TFuncoesIFood::PossuiAcessoAPasta(trabalho("nao/existe")));

  escrever(trabalho("sync/1_CAT.json"), "{}");
  escrever(trabalho("sync/2MAT.json"), "{}");
  escrever(trabalho("sync/3_CAT.json.bak"), "{}");
  escrever(trabalho("sync/sub/4_CAT.json"), "{}");
  TFuncoesIFood f;
  // 3_CAT.json.bak holds the filter text too but has another ending, so it stays out; with an
  // empty filter, in the next call, it is listed.
  EXPECT_EQ(f.ListarArquivos(trabalho("sync"), false, QStringLiteral("_CAT")), QStringList{"1_CAT.json"});
  EXPECT_EQ(f.ListarArquivos(trabalho("sync"), false, QString()), (QStringList{"1_CAT.json", "2MAT.json", "3_CAT.json.bak"}));
  // With subfolders the names are relative to the starting folder, and the filter ignores case.
  EXPECT_EQ(f.ListarArquivos(trabalho("sync"), true, QStringLiteral("_cat")), (QStringList{"1_CAT.json", "sub/4_CAT.json"}));

  datar(trabalho("sync/2MAT.json"), QDateTime(QDate(2026, 3, 7), QTime(8, 0)));
  EXPECT_EQ(TFuncoesIFood::GetFileDate(trabalho("sync/2MAT.json")), "07/03/2026");
  EXPECT_TRUE(TFuncoesIFood::GetFileDate(trabalho("nada")).isEmpty());
}

TEST_F(FuncoesTest, NumeroSerieHDFixadoPorConfiguracaoOuDoVolume) {
  // The value depends on the machine, so only its shape is checked: eight hex digits in capitals.
  const QString serie = TFuncoesIFood::NumeroSerieHD(QStringLiteral("C"));
  EXPECT_EQ(serie.size(), 8);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(serie).hasMatch()) << serie.toStdString();
  // The setting appears after the first call and must win in the second, so the earlier number may
  // not be kept in memory. It is also turned into capitals.
  writeFile("config.ini", "[INSTALACAO]\r\nNUMERO_SERIE_HD=a1b2c3d4\r\n");
  EXPECT_EQ(TFuncoesIFood::NumeroSerieHD(QStringLiteral("C")), "A1B2C3D4");
}

TEST_F(FuncoesTest, ExecutarEEsperarUsaArgumentosSemShell) {
  TFuncoesIFood f;
  const QString marca = trabalho("marca; rm -rf x");
  // The argument reaches the program whole: no shell splits or expands it.
  EXPECT_TRUE(f.ExecutarEEsperar({QStringLiteral("/usr/bin/touch"), marca}));
  EXPECT_TRUE(QFileInfo::exists(marca));
  EXPECT_TRUE(f.ExecutarEEsperar({QStringLiteral("/bin/false")})) << "the exit code is not judged";
  // True means that the program was started. One that cannot be started, or an empty command,
  // gives false, unlike /bin/false above, which runs and merely ends with an error code.
  EXPECT_FALSE(f.ExecutarEEsperar({trabalho("nao-existe")}));
  EXPECT_FALSE(f.ExecutarEEsperar({}));
}

TEST_F(FuncoesTest, AtalhoDeInicioEhUmaEntradaAutostart) {
  TFuncoesIFood f;
  // The name has a space, which calls for quotes in the Exec line, and a percent sign, which has
  // to be doubled there because a single one introduces a field code.
  const QString alvo = programDir() + "/Sinkora 100%";
  const QString arquivo = f.CreateShortcut(alvo, QStringLiteral("--minimizado"), QString(),
                                           QStringLiteral("ZandriSync.lnk"), trabalho("autostart"));
  // The .lnk ending of the requested name is exchanged for .desktop, and the path returned is that
  // of the file really written.
  EXPECT_EQ(arquivo, trabalho("autostart/ZandriSync.desktop"));
  const QString texto = QString::fromUtf8(ler(arquivo));
  EXPECT_TRUE(texto.startsWith("[Desktop Entry]\nType=Application\n"));
  EXPECT_TRUE(texto.contains("\nExec=\"" + programDir() + "/Sinkora 100%%\" \"--minimizado\"\n")) << texto.toStdString();
  // The entry starts the program in the target's own folder. The percent sign plays no part here,
  // as that folder's name has none.
  EXPECT_TRUE(texto.contains("\nPath=" + programDir() + "\n"));
  EXPECT_TRUE(texto.contains(QStringLiteral("Comment=DESCRIÇÃO DO ATALHO")));
  // A shortcut name that leads to another folder is refused with an exception.
  EXPECT_THROW(f.CreateShortcut(alvo, QString(), QString(), QStringLiteral("../x"), trabalho("autostart")), std::runtime_error);
}

// ---------------------------------------------------------------- described fields

struct RegistroTeste : CamposObjeto {
  int FId = 0;
  bool FAtivo = false;
  double FValor = 0;
  QString FDescricao;
  QDateTime FData;
  // Each field is passed by name and by reference, so this one list serves writing and reading,
  // for INI and JSON alike. A field left out here would be neither saved nor loaded, and the order
  // here is the order of the INI keys.
  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("FId"), FId);
    d.campo(QStringLiteral("FAtivo"), FAtivo);
    d.campo(QStringLiteral("FValor"), FValor);
    d.campo(QStringLiteral("FDescricao"), FDescricao);
    d.campo(QStringLiteral("FData"), FData);
  }
};

TEST_F(FuncoesTest, CamposDescritosIdaEVoltaPorIniEJson) {
  RegistroTeste r;
  r.FId = 7;
  r.FAtivo = true;
  r.FValor = 12.5;
  // The semicolon and the equals sign have a meaning of their own in INI files, and the ã shows
  // whether the encoding survives the round trip.
  r.FDescricao = QStringLiteral("Pão; com = sinais");
  r.FData = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
  TFuncoesIFood f;
  const QString ini = trabalho("obj.ini");
  f.GravarINI(ini, QStringLiteral("OBJ"), r);
  EXPECT_EQ(ini::IniFile(ini).ReadSection(QStringLiteral("OBJ")),
            (QStringList{"FId", "FAtivo", "FValor", "FDescricao", "FData"}));
  RegistroTeste lido;
  f.SerializarINI(ini, QStringLiteral("OBJ"), lido);
  EXPECT_EQ(lido.FId, 7);
  EXPECT_TRUE(lido.FAtivo);
  EXPECT_DOUBLE_EQ(lido.FValor, 12.5);
  EXPECT_EQ(lido.FDescricao, r.FDescricao);
  EXPECT_EQ(lido.FData, r.FData);
  RegistroTeste semArquivo;
  // A value other than the default, so that reading from an absent file can be seen to leave the
  // object untouched rather than reset it.
  semArquivo.FId = 3;
  f.SerializarINI(trabalho("nao.ini"), QStringLiteral("OBJ"), semArquivo);
  EXPECT_EQ(semArquivo.FId, 3);

  const nlohmann::json j = CamposParaJson(r);
  // JSON names drop the leading F and start in lower case. They come out in alphabetical order
  // because nlohmann::json sorts its keys, not in the order of the description. The date is in ISO
  // form and the text in UTF-8.
  EXPECT_EQ(j.dump(), "{\"ativo\":true,\"data\":\"2026-01-02T03:04:05\",\"descricao\":\"P\xC3\xA3o; com = sinais\",\"id\":7,\"valor\":12.5}");
  RegistroTeste deJson;
  // Names match without regard to case, and a null for a number field raises nothing. A text where
  // a number belongs, as further below, does raise.
  CamposDeJson(deJson, nlohmann::json::parse(R"({"ID": 9, "Descricao": "x", "valor": null})"));
  EXPECT_EQ(deJson.FId, 9);
  EXPECT_EQ(deJson.FDescricao, "x");
  EXPECT_THROW(CamposDeJson(deJson, nlohmann::json::parse(R"({"id": "nove"})")), std::runtime_error);
}

}  // namespace

namespace {

TEST_F(FuncoesTest, ConfirmacaoPerguntaSimNao) {
  struct Caso {
    int botao;
    bool esperado;
  };
  for (const Caso& c : {Caso{ui::Yes, true}, Caso{ui::No, false}}) {
    ScriptedDialogs d;
    // The script stands in for the user: it expects this title and question and presses the given
    // button, so no window waits for an answer.
    d.expectMessage(QStringLiteral("Confirmação"), QStringLiteral("Reiniciar agora?")).answer(c.botao);
    EXPECT_EQ(TFuncoesIFood::Confirm(QStringLiteral("Reiniciar agora?")), c.esperado);
    ASSERT_EQ(d.shown().size(), 1u);
    // Exactly these two buttons may be offered; an additional Cancel would be an answer the
    // boolean result cannot express.
    EXPECT_EQ(d.shown().front().buttons, ui::Yes | ui::No);
  }
}

TEST_F(FuncoesTest, ConexaoComOGestorPelaConfiguracao) {
  kvtest::ServidorHttpLocal servidor("ok");
  struct Caso {
    const char* nome;
    QByteArray url;
    bool esperado;
  };
  // Three situations: an empty address, a server that answers, and a port where nobody listens.
  // The last has to end in false, not in an exception.
  const Caso casos[] = {
      {"sem endereço", QByteArray(), false},
      {"respondendo", servidor.endereco().toUtf8() + "/ping", true},
      {"ninguém escuta", "http://127.0.0.1:" + QByteArray::number(kvtest::PortaSemServidor()), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The address changes on each pass while the process stays the same, so the check has to read
    // the settings anew at each call.
    writeFile("config.ini", "[INSTALACAO]\r\nURL_GESTOR=" + c.url + "\r\n");
    EXPECT_EQ(TFuncoesIFood::ChecarConexaoGestor(), c.esperado);
  }
  EXPECT_FALSE(TFuncoesIFood::ChecarConexaoDelivery());
}

}  // namespace
