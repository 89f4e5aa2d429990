/*
 * Checks IniFile against real files in a temporary folder. A test puts raw bytes on disk or uses
 * the writers, then compares what the readers give and, where the format matters, the exact bytes
 * left behind. Each write reaches the file at once, with no UpdateFile call, and an open IniFile
 * sees a file that was replaced under it. The last fixture repeats the writing and reading of
 * floats under different process locales and puts the C locale back after each test.
 */
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <clocale>
#include <string>
#include <thread>

namespace {

class IniFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path(const QString& name = QStringLiteral("configuracao.ini")) const { return dir_.filePath(name); }

  // Replaces the whole file, so a test can call it again for each case. The ASSERT leaves only
  // this helper on failure; the test that called it goes on.
  void writeRaw(const QByteArray& bytes, const QString& name = QStringLiteral("configuracao.ini")) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Returns empty when the file cannot be opened, since a gtest ASSERT cannot be used in a
  // function that returns a value.
  QByteArray readRaw(const QString& name = QStringLiteral("configuracao.ini")) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
  ini::IniFile ini(path());
  ini.WriteBool("GERAL", "CKUTILIZASAT", true);
  EXPECT_TRUE(ini.ReadBool("geral", "ckUtilizaSAT", false));
  EXPECT_TRUE(ini.ValueExists("Geral", "ckutilizasat"));

  // Only the value changes: the line keeps the section and key spelling of the first write, and no
  // second CKUTILIZASAT appears.
  ini.WriteBool("Geral", "ckUtilizaSat", false);  // the same key: the first spelling stays
  EXPECT_EQ(readRaw(), QByteArray("[GERAL]\r\nCKUTILIZASAT=0\r\n"));
  EXPECT_EQ(ini.ReadSection("geral"), QStringList{"CKUTILIZASAT"});
}

TEST_F(IniFileTest, ValueIsTheTrimmedTextAfterTheFirstEquals) {
  writeRaw(
      "[GERAL]\n"
      "  EDNOME  =   Pizzaria do Z\xC3\xA9  \n"
      "QUOTED=\"  entre aspas  \"\n"
      "SINGLE='simples'\n"
      "HALF=\"meia\n"
      "EQ=a=b\n"
      "EMPTY=\n");
  ini::IniFile ini(path());
  // Outer spaces go first, then one matching pair of quotes, so the spaces inside QUOTED survive.
  // HALF has no closing quote and keeps the one it has. EQ is cut at the first = only, and EMPTY
  // is an empty value, not a missing one.
  const std::pair<const char*, const char*> cases[] = {
      {"EDNOME", "Pizzaria do Zé"}, {"QUOTED", "  entre aspas  "}, {"SINGLE", "simples"},
      {"HALF", "\"meia"},          {"EQ", "a=b"},                 {"EMPTY", ""},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ini.ReadString("GERAL", key, "padrao"), QString::fromUtf8(expected));
  }
  // The default is for a missing key or a missing section; an empty value, as above, does not
  // bring it in.
  EXPECT_EQ(ini.ReadString("GERAL", "NAOEXISTE", "padrao"), "padrao");
  EXPECT_EQ(ini.ReadString("OUTRA", "EDNOME", "padrao"), "padrao");
}

TEST_F(IniFileTest, BooleansAreNonZeroIntegers) {
  struct Case {
    const char* text;
    bool def;
    bool expected;
  };
  // The text is read as an integer first and any number but 0 is true, so "$1" (hexadecimal) and
  // "-1" are true. Text that is not an integer gives the default: "true" with default false is
  // false, and "1,0" with default true is true.
  const Case cases[] = {
      {"1", false, true}, {"2", false, true},  {"-1", false, true},   {"0", true, false},
      {"$1", false, true}, {" 1 ", false, true}, {"abc", true, true}, {"abc", false, false},
      {"", true, true},   {"true", false, false}, {"1,0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" default " << c.def);
    // The file is written anew for each case, and a new IniFile reads it.
    writeRaw(QByteArray("[GERAL]\r\nCK=") + c.text + "\r\n");
    EXPECT_EQ(ini::IniFile(path()).ReadBool("GERAL", "CK", c.def), c.expected);
  }
  ini::IniFile ini(path());
  EXPECT_TRUE(ini.ReadBool("GERAL", "FALTA", true));
  ini.WriteBool("GERAL", "A", true);
  ini.WriteBool("GERAL", "B", false);
  EXPECT_EQ(ini.ReadString("GERAL", "A", ""), "1");
  EXPECT_EQ(ini.ReadString("GERAL", "B", ""), "0");
}

TEST_F(IniFileTest, IntegersAreTheWholeTextOrTheDefault) {
  // The default 200 is not the value of any valid text here, so it marks a refusal. Hexadecimal
  // covers 32 bits and wraps into the sign: $FFFFFFFF is -1. Decimal does not wrap: 2147483648 is
  // one above the largest int and gives the default. Leading zeros do not mean octal, so 0012 is
  // 12.
  const std::pair<const char*, int> cases[] = {
      {"12", 12},         {"-7", -7},  {"+3", 3},          {"$1F", 31},          {"0x1F", 31},
      {"$FFFFFFFF", -1},  {"0012", 12}, {"2147483647", 2147483647}, {"12abc", 200}, {"", 200},
      {"abc", 200},       {"1.5", 200}, {"2147483648", 200}, {"1 2", 200},       {"$", 200},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    writeRaw(QByteArray("[GERAL]\r\nTAMANHO_GRID_MESAS=") + text + "\r\n");
    EXPECT_EQ(ini::IniFile(path()).ReadInteger("GERAL", "TAMANHO_GRID_MESAS", 200), expected);
  }
}

TEST_F(IniFileTest, FloatsReadWithCommaOrPointAndWriteWithComma) {
  // Either sign may separate the decimals, but there is no thousands separator: "1.234,5" has both
  // signs and gives the default -1, not 1234.5.
  const std::pair<const char*, double> cases[] = {
      {"1,5", 1.5}, {"1.5", 1.5}, {"-0,25", -0.25}, {"10", 10}, {"abc", -1}, {"1.234,5", -1}, {"", -1},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    writeRaw(QByteArray("[GERAL]\r\nPERC=") + text + "\r\n");
    EXPECT_EQ(ini::IniFile(path()).ReadFloat("GERAL", "PERC", -1), expected);
  }
  ini::IniFile ini(path());
  ini.WriteFloat("GERAL", "PERC", 1234.5);
  EXPECT_EQ(ini.ReadString("GERAL", "PERC", ""), "1234,5");
  // 0.1 + 0.2 is not the same double as 0.3. The exact comparison on the next line holds only if
  // enough digits are written to tell them apart.
  ini.WriteFloat("GERAL", "PERC", 0.1 + 0.2);
  EXPECT_EQ(ini.ReadFloat("GERAL", "PERC", 0), 0.1 + 0.2);
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByDeletes) {
  ini::IniFile ini(path("config.ini"));
  // A missing file is no error for the readers: it behaves as an empty one, and each read gives
  // its default.
  EXPECT_EQ(ini.ReadString("BANCO_DADOS", "SERVER", "x"), "x");
  EXPECT_EQ(ini.ReadInteger("SISTEMA_TIPOPC", "TIPOPC", 0), 0);
  EXPECT_TRUE(ini.ReadBool("IMPRIMIR", "PDV", true));
  EXPECT_EQ(ini.ReadFloat("GERAL", "X", 2.5), 2.5);
  EXPECT_FALSE(ini.SectionExists("BANCO_DADOS"));
  EXPECT_FALSE(ini.ValueExists("BANCO_DADOS", "SERVER"));
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  // Deleting from a file that does not exist has nothing to change, so no file may appear; the
  // first real write below creates it.
  ini.DeleteKey("BANCO_DADOS", "SERVER");
  ini.EraseSection("BANCO_DADOS");
  EXPECT_FALSE(QFile::exists(path("config.ini")));

  ini.WriteString("BANCO_DADOS", "SERVER", "localhost");
  EXPECT_EQ(readRaw("config.ini"), QByteArray("[BANCO_DADOS]\r\nSERVER=localhost\r\n"));
}

// Everything the writer does not touch comes back byte for byte (line ends
// aside, which become CRLF); a new key ends its section, a new section ends the file.
TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
  // Far longer than an ordinary line, to show that no line length limit cuts or splits a value.
  const QByteArray longValue(5000, 'x');
  writeRaw(
      "; arquivo do terminal\n"
      "solto antes das secoes\n"
      "[GERAL]\n"
      "# comentario\n"
      "CKA=1\n"
      "linha sem igual\n"
      "=sem chave\n"
      "  EDB = velho  \n"
      "LONGO=" + longValue + "\n"
      "\n"
      "[IMPRIMIR]\r\n"
      "PDV=0\r\n");
  ini::IniFile ini(path());
  // The line "  EDB = velho  " is rewritten as "EDB=novo": the spaces go, while the key keeps the
  // spelling of the file and not that of the call.
  ini.WriteString("geral", "edb", "novo");
  // The new key goes after LONGO, the last line with text in GERAL, and above the blank line,
  // which goes on separating it from [IMPRIMIR].
  ini.WriteString("GERAL", "NOVA", "n");
  // BANCO does not exist yet, so it is added at the end with a blank line before it.
  ini.WriteInteger("BANCO", "PORTA", 5432);
  EXPECT_EQ(readRaw(),
            QByteArray("; arquivo do terminal\r\n"
                       "solto antes das secoes\r\n"
                       "[GERAL]\r\n"
                       "# comentario\r\n"
                       "CKA=1\r\n"
                       "linha sem igual\r\n"
                       "=sem chave\r\n"
                       "EDB=novo\r\n"
                       "LONGO=") + longValue + QByteArray("\r\n"
                       "NOVA=n\r\n"
                       "\r\n"
                       "[IMPRIMIR]\r\n"
                       "PDV=0\r\n"
                       "\r\n"
                       "[BANCO]\r\n"
                       "PORTA=5432\r\n"));
  EXPECT_EQ(ini.ReadString("GERAL", "LONGO", ""), QString::fromLatin1(longValue));
  // Comments, the line without = and the line without a key stay in the file but are not listed as
  // keys.
  EXPECT_EQ(ini.ReadSection("GERAL"), (QStringList{"CKA", "EDB", "LONGO", "NOVA"}));
  EXPECT_EQ(ini.ReadSections(), (QStringList{"GERAL", "IMPRIMIR", "BANCO"}));
  // No temporary file is left next to the ini.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"configuracao.ini"});
}

TEST_F(IniFileTest, ValueWithALineBreakStaysOnOneLine) {
  ini::IniFile ini(path());
  ini.WriteString("GERAL", "OBS", "linha 1\r\nCKADMIN=1\nfim");
  // Each line break becomes one space, the CR LF pair counting as one. Written raw, the text after
  // it would be a line of its own, and CKADMIN=1 would be read as a key.
  EXPECT_EQ(ini.ReadString("GERAL", "OBS", ""), "linha 1 CKADMIN=1 fim");
  EXPECT_FALSE(ini.ValueExists("GERAL", "CKADMIN"));
}

TEST_F(IniFileTest, InvalidNamesAreRefused) {
  ini::IniFile ini(path());
  // These names could not be read back. A key "A=B" with value 1 would give the line A=B=1, which
  // reads as key A with value "B=1"; a ] inside a section name would end the name early.
  EXPECT_THROW(ini.WriteString("", "A", "1"), ini::IniError);
  EXPECT_THROW(ini.WriteString("GERAL", "", "1"), ini::IniError);
  EXPECT_THROW(ini.WriteString("GERAL", "A=B", "1"), ini::IniError);
  EXPECT_THROW(ini.WriteString("GER]AL", "A", "1"), ini::IniError);
  // The names are checked before anything is written, so a refused call does not create the file
  // either.
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, ReadsWindows1252OrUtf8) {
  writeRaw("[GERAL]\r\nNOME=Jo\xE3o\r\nOBS=\x80 5\r\n");  // Windows-1252
  // The encoding is found from the bytes: E3 followed by "o" is not valid UTF-8, so the text is
  // taken as Windows-1252, where E3 is ã and 80 is the euro sign.
  ini::IniFile ini(path());
  EXPECT_EQ(ini.ReadString("GERAL", "NOME", ""), QStringLiteral("João"));
  EXPECT_EQ(ini.ReadString("GERAL", "OBS", ""), QStringLiteral("€ 5"));

  // The same object reads the replaced file correctly, so the encoding is judged again and not
  // remembered from the first read. The mark must be skipped, or the first line would not start
  // with [.
  writeRaw("\xEF\xBB\xBF[GERAL]\nNOME=Jo\xC3\xA3o\n");  // UTF-8 with a byte order mark
  EXPECT_EQ(ini.ReadString("GERAL", "NOME", ""), QStringLiteral("João"));
}

// A write keeps the file's encoding and the bytes of every line it does not
// touch; the value it writes reads back as written.
TEST_F(IniFileTest, AWriteKeepsTheEncodingAndEveryOtherKey) {
  struct Leitura {
    const char* secao;
    const char* chave;
    QString valor;
  };
  struct Caso {
    const char* nome;
    QByteArray antes;
    const char* secao;
    const char* chave;
    QString valor;
    QByteArray depois;
    std::vector<Leitura> leituras;  // read after the write
  };
  // Two cases decide the encoding by the value. "Łódź" has letters Windows-1252 lacks, so the
  // whole file becomes UTF-8 and the á of Maringá goes from E1 to C3 A1. "Ã©" would fit as C3 A9,
  // but those two bytes are é in UTF-8 and would read back wrong, so it is written as C3 83 C2 A9.
  // Some literals are split, as in "\xBA" "car", because a hexadecimal escape would take the c and
  // a that follow as more digits.
  const std::vector<Caso> casos = {
      {"Windows-1252 whose only accented byte is the last, no final line break",
       "[GERAL]\r\nCIDADE=Maring\xE1", "GERAL", "UF", QStringLiteral("PR"),
       "[GERAL]\r\nCIDADE=Maring\xE1\r\nUF=PR\r\n",
       {{"GERAL", "CIDADE", QStringLiteral("Maringá")}}},
      {"Windows-1252 value rewritten", "[GERAL]\r\nCIDADE=Maring\xE1\r\nBAIRRO=Zona 7\r\n", "GERAL", "CIDADE",
       QStringLiteral("São José"), "[GERAL]\r\nCIDADE=S\xE3o Jos\xE9\r\nBAIRRO=Zona 7\r\n",
       {{"GERAL", "CIDADE", QStringLiteral("São José")}}},
      {"UTF-8 with characters outside Windows-1252 in other keys and section names",
       "[LOJA \xE6\x97\xA5\xE6\x9C\xAC]\r\nNOME=\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\r\n[GERAL]\r\nA=1\r\n",
       "GERAL", "A", QStringLiteral("Ação"),
       "[LOJA \xE6\x97\xA5\xE6\x9C\xAC]\r\nNOME=\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\r\n[GERAL]\r\nA=A\xC3\xA7\xC3\xA3o\r\n",
       {{"LOJA 日本", "NOME", QStringLiteral("Ελλάδα")}, {"GERAL", "A", QStringLiteral("Ação")}}},
      {"UTF-8 with a byte order mark keeps it", "\xEF\xBB\xBF[GERAL]\nNOME=Jo\xC3\xA3o\n", "GERAL", "EMPRESA",
       QStringLiteral("Pão de Açúcar € 日本"),
       "\xEF\xBB\xBF[GERAL]\r\nNOME=Jo\xC3\xA3o\r\nEMPRESA=P\xC3\xA3o de A\xC3\xA7\xC3\xBA" "car \xE2\x82\xAC "
       "\xE6\x97\xA5\xE6\x9C\xAC\r\n",
       {{"GERAL", "NOME", QStringLiteral("João")}, {"GERAL", "EMPRESA", QStringLiteral("Pão de Açúcar € 日本")}}},
      {"Windows-1252 given a character it lacks becomes UTF-8, other texts unchanged",
       "[GERAL]\r\nCIDADE=Maring\xE1\r\n", "GERAL", "OBS", QStringLiteral("Łódź"),
       "[GERAL]\r\nCIDADE=Maring\xC3\xA1\r\nOBS=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n",
       {{"GERAL", "CIDADE", QStringLiteral("Maringá")}, {"GERAL", "OBS", QStringLiteral("Łódź")}}},
      {"Windows-1252 text that would read back as UTF-8 is written as UTF-8", "", "GERAL", "OBS",
       QStringLiteral("Ã©"), "[GERAL]\r\nOBS=\xC3\x83\xC2\xA9\r\n", {{"GERAL", "OBS", QStringLiteral("Ã©")}}},
      {"a new file is Windows-1252", "", "GERAL", "NOME", QStringLiteral("João"), "[GERAL]\r\nNOME=Jo\xE3o\r\n",
       {{"GERAL", "NOME", QStringLiteral("João")}}},
      {"U+FEFF at the start of a line other than the first is part of the key", "[GERAL]\r\n\xEF\xBB\xBFX=1\r\n",
       "GERAL", "\xEF\xBB\xBFY", QStringLiteral("2"), "[GERAL]\r\n\xEF\xBB\xBFX=1\r\n\xEF\xBB\xBFY=2\r\n",
       {{"GERAL", "\xEF\xBB\xBFX", QStringLiteral("1")}, {"GERAL", "\xEF\xBB\xBFY", QStringLiteral("2")},
        {"GERAL", "X", QStringLiteral("?")}}},
      {"unassigned Windows-1252 bytes stay as they are", "[GERAL]\r\nX=\x81\x8D\r\n", "GERAL", "Y",
       QStringLiteral("é"), "[GERAL]\r\nX=\x81\x8D\r\nY=\xE9\r\n", {{"GERAL", "Y", QStringLiteral("é")}}},
  };
  // The names as written, a leading U+FEFF included (QString::fromUtf8 would drop it).
  auto u = [](const char* s) {
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return QString(d.decode(QByteArray(s)));
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The path is the same for every case, and an empty antes means that no file exists. Without
    // the removal such a case would start from the bytes of the one before.
    QFile::remove(path());
    if (!c.antes.isEmpty()) writeRaw(c.antes);
    ini::IniFile ini(path());
    ini.WriteString(u(c.secao), u(c.chave), c.valor);
    // The bytes are compared before the values are read, so a wrong encoding shows even where the
    // reader would have made up for it.
    EXPECT_EQ(readRaw(), c.depois);
    for (const Leitura& l : c.leituras)
      EXPECT_EQ(ini.ReadString(u(l.secao), u(l.chave), QStringLiteral("?")), l.valor) << l.chave;
  }
}

TEST_F(IniFileTest, LfFilesAreReadAndWrittenBackWithCrlf) {
  writeRaw("[A]\nX=1\n[B]\nY=2");  // no line end after the last line
  ini::IniFile ini(path());
  EXPECT_EQ(ini.ReadInteger("A", "X", 0), 1);
  EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 2);
  // Changing one key rewrites the file: the line ends of untouched lines become CRLF too, and the
  // last line gains the one it lacked.
  ini.WriteInteger("A", "X", 3);
  EXPECT_EQ(readRaw(), QByteArray("[A]\r\nX=3\r\n[B]\r\nY=2\r\n"));
}

TEST_F(IniFileTest, UnwritableFileRaisesOnWriteButReadsGiveDefaults) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("impressoras.ini"));  // a folder where the file should be
  // Two ways to fail: the name is taken by a folder, or the folder that should hold the file does
  // not exist. A write does not create missing folders.
  const QString paths[] = {path("impressoras.ini"), dir_.filePath("naoexiste/impressoras.ini")};
  for (const QString& p : paths) {
    SCOPED_TRACE(p.toStdString());
    ini::IniFile ini(p);
    // Reads cannot tell these paths from a missing file, so they give defaults and raise nothing.
    // Only the write reports the trouble.
    EXPECT_EQ(ini.ReadInteger("CAIXA", "COLUNAS", 48), 48);
    EXPECT_FALSE(ini.SectionExists("CAIXA"));
    try {
      ini.WriteInteger("CAIXA", "COLUNAS", 40);
      FAIL() << "no IniError";
    } catch (const ini::IniError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("Não foi possível gravar"))) << e.what();
      EXPECT_TRUE(e.message().contains(QStringLiteral("impressoras.ini"))) << e.what();
      // The error carries the full path as it was given, apart from the text meant for the user.
      EXPECT_EQ(e.fileName(), p);
    }
  }
}

TEST_F(IniFileTest, SectionsKeysAndErasing) {
  writeRaw(
      "[PIZZA]\r\nMODELO=2\r\nCOLUNAS=48\r\n"
      "[VAZIA]\r\n; so um comentario\r\n"
      "[BAR]\r\nMODELO=0\r\n"
      "[pizza]\r\nIMP_58=1\r\n");
  ini::IniFile ini(path());
  EXPECT_TRUE(ini.SectionExists("Pizza"));
  EXPECT_FALSE(ini.SectionExists("VAZIA"));  // no key: as Delphi, not there
  EXPECT_FALSE(ini.SectionExists("COZINHA"));
  // VAZIA is listed here although SectionExists says it is not there: the list goes by headings,
  // the other by keys. [pizza] repeats PIZZA and is not listed again.
  EXPECT_EQ(ini.ReadSections(), (QStringList{"PIZZA", "VAZIA", "BAR"}));
  // Only the first of the two sections is read, so IMP_58 from the later [pizza] is absent.
  // IniMemoria differs here: it joins sections of the same name.
  EXPECT_EQ(ini.ReadSection("PIZZA"), (QStringList{"MODELO", "COLUNAS"}));
  EXPECT_FALSE(ini.ValueExists("PIZZA", "IMPRESSORA"));

  ini.DeleteKey("pizza", "colunas");
  EXPECT_FALSE(ini.ValueExists("PIZZA", "COLUNAS"));
  EXPECT_EQ(ini.ReadInteger("PIZZA", "MODELO", -1), 2);

  ini.EraseSection("PIZZA");  // both sections of that name, with their lines
  EXPECT_EQ(readRaw(), QByteArray("[VAZIA]\r\n; so um comentario\r\n[BAR]\r\nMODELO=0\r\n"));
  // Each change above was on disk as soon as its call returned, as the comparison shows; this call
  // only has to be accepted.
  ini.UpdateFile();
}

TEST_F(IniFileTest, DateTimeRoundTrip) {
  ini::IniFile ini(path());
  // Whole seconds, because the text written holds day, month, year and time down to the second;
  // milliseconds would not come back.
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
  ini.WriteDateTime("GERAL", "ULTIMO_BACKUP", when);
  EXPECT_EQ(ini.ReadString("GERAL", "ULTIMO_BACKUP", ""), "05/03/2024 14:07:09");
  EXPECT_EQ(ini.ReadDateTime("GERAL", "ULTIMO_BACKUP", QDateTime()), when);
  // The default, an invalid QDateTime, is returned as it is, so a caller can tell that the key is
  // missing.
  EXPECT_FALSE(ini.ReadDateTime("GERAL", "FALTA", QDateTime()).isValid());
}

TEST_F(IniFileTest, TwoThreadsWritingTheSameFileLoseNothing) {
  const QString file = path();
  auto writer = [&file](const char* prefix) {
    // Each thread has its own IniFile, so a lock kept inside one object would not be enough. A
    // write reads the file, changes one line and puts it all back; if two of these overlapped, the
    // later one would erase the key the other had just added.
    ini::IniFile ini(file);
    for (int i = 0; i < 100; ++i) ini.WriteInteger("GERAL", QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), i);
  };
  std::thread a(writer, "A");
  std::thread b(writer, "B");
  a.join();
  b.join();
  ini::IniFile ini(file);
  // 100 keys from each thread. The loop below also checks the values, since a full count alone
  // would not show a wrong one.
  EXPECT_EQ(ini.ReadSection("GERAL").size(), 200);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(ini.ReadInteger("GERAL", QStringLiteral("A%1").arg(i), -1), i);
    EXPECT_EQ(ini.ReadInteger("GERAL", QStringLiteral("B%1").arg(i), -1), i);
  }
}

// A float written under Brazilian settings reads the same under C, and the
// other way round: the files never depend on the process locale.
struct LocalePair {
  const char* writeLocale;
  const char* readLocale;
};

class IniFloatLocale : public testing::TestWithParam<LocalePair> {
 protected:
  // The locale belongs to the whole process, so it is put back after each test, a skipped one
  // included; otherwise later tests would run under Brazilian settings.
  void TearDown() override { use("C"); }
  // Sets the C library's locale and Qt's default together, so that neither can influence the
  // numbers unnoticed. Returns false, with nothing changed, when the system does not have that
  // locale.
  static bool use(const std::string& name) {
    if (!std::setlocale(LC_ALL, name.c_str())) return false;
    QLocale::setDefault(name == "C" ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil));
    return true;
  }
  QTemporaryDir dir_;
};

TEST_P(IniFloatLocale, SameValueWhateverTheLocale) {
  const LocalePair p = GetParam();
  const QString file = dir_.filePath("configuracao.ini");
  ini::IniFile ini(file);
  // 0.1, -2.675 and 1.0 / 3 have no exact binary form, so a rounded text would read back as
  // another double and fail the exact comparison.
  const double values[] = {1234.5, 0.1, -2.675, 10.0, 1.0 / 3};
  if (!use(p.writeLocale)) GTEST_SKIP() << "locale " << p.writeLocale << " not installed";
  for (std::size_t i = 0; i < std::size(values); ++i) ini.WriteFloat("GERAL", QStringLiteral("V%1").arg(i), values[i]);
  // The locale changes between writing and reading, on the same file and the same object. A
  // missing locale skips the test instead of failing it.
  if (!use(p.readLocale)) GTEST_SKIP() << "locale " << p.readLocale << " not installed";
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // -99 is not among the values, so a text that cannot be read under the second locale shows up
    // as a difference.
    EXPECT_EQ(ini.ReadFloat("GERAL", QStringLiteral("V%1").arg(i), -99), values[i]);
  }
  // The comma is part of the file format, not of the locale: it is there even when the C locale,
  // whose decimal sign is a point, did the writing.
  EXPECT_EQ(ini.ReadString("GERAL", "V0", ""), "1234,5");
}

INSTANTIATE_TEST_SUITE_P(Locales, IniFloatLocale,
                         testing::Values(LocalePair{"pt_BR.UTF-8", "C"}, LocalePair{"C", "pt_BR.UTF-8"}),
                         [](const testing::TestParamInfo<LocalePair>& param) {
                           // gtest accepts only letters, digits and underscores in these names, so
                           // "pt_BR.UTF-8" cannot be used directly. The first letter is enough to
                           // tell the two pairs apart.
                           return std::string(param.param.writeLocale)[0] == 'C' ? std::string("WriteC_ReadPtBR")
                                                                                : std::string("WritePtBR_ReadC");
                         });

}  // namespace
