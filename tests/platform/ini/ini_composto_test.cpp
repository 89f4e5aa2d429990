// The composer of a profile file: values wait in memory, reads see them, one
// write puts them all in the file as the writers would one by one.
#include "platform/ini/IniComposto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

class IniCompostoTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // The QFile closes when it goes out of scope, so the bytes are in the file when this returns. A
  // failed ASSERT leaves only this function, not the test that called it.
  void writeRaw(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened reads as empty, the same as an empty file; tests that care about
  // the difference use QFile::exists.
  QByteArray readRaw(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

// Windows-1252 text: the lone byte E9 is the é of "Zé" and is not valid UTF-8 there. The blank
// line before [IMPRIMIR] matters too, since new keys of GERAL must go above it.
const QByteArray kExistente =
    "; terminal do caixa\r\n"
    "[GERAL]\r\n"
    "CKUTILIZASAT=0\r\n"
    "EDNOME=Pizzaria do Z\xE9\r\n"
    "\r\n"
    "[IMPRIMIR]\r\n"
    "PDV=1\r\n";

// One routine, written through both: the bytes must come out the same.
using Escritas = std::function<void(std::function<void(const QString&, const QString&, const QString&)>)>;

TEST_F(IniCompostoTest, OneWriteGivesTheFileTheWritersWouldGiveOneByOne) {
  // The routine receives the writer as a parameter, so both files get the same calls in the same
  // order and only the way of writing differs.
  const Escritas escritas = [](auto grava) {
    grava("GERAL", "ckUtilizaSat", "1");          // an existing key, other spelling
    grava("GERAL", "EDNOVA", "linha\r\nquebrada");  // a new key: after the section's last line
    grava("IMPRIMIR", "DELIVERY", "0");
    grava("NOVA_SECAO", "K", "  \"entre aspas\"  ");
    grava("geral", "EDNOVA", "segunda");          // the same key again: the later value
    grava("GERAL", "EDNOME", "Caf\xC3\xA9 \xE2\x82\xAC");  // a character Windows-1252 holds (the euro sign)
  };
  writeRaw("um.ini", kExistente);
  writeRaw("lote.ini", kExistente);
  ini::IniFile um(path("um.ini"));
  // um changes its file at each call; lote, below, only collects the values until UpdateFile.
  escritas([&](const QString& s, const QString& k, const QString& v) { um.WriteString(s, k, v); });
  ini::IniComposto lote(path("lote.ini"));
  escritas([&](const QString& s, const QString& k, const QString& v) { lote.WriteString(s, k, v); });

  EXPECT_EQ(readRaw("lote.ini"), kExistente) << "nothing reaches the file before UpdateFile";
  EXPECT_TRUE(lote.Pendente());
  lote.UpdateFile();
  EXPECT_FALSE(lote.Pendente());
  // The expected bytes are those IniFile produced, not a text spelled out here. A change in the
  // format IniFile writes must therefore be matched by the composer.
  EXPECT_EQ(readRaw("lote.ini"), readRaw("um.ini"));
}

TEST_F(IniCompostoTest, ReadsSeeTheWaitingValuesAsTheFileWouldGiveThemBack) {
  writeRaw("c.ini", kExistente);
  ini::IniComposto c(path("c.ini"));
  // The waiting value gets the treatment of a line read from a file: outer spaces go first, then
  // the pair of quotes, leaving Bom apetite.
  c.WriteString("GERAL", "EDMENSAGEM", "  \"Bom apetite\"  ");
  c.WriteInteger("GERAL", "SEVIAS", 3);
  // Other spelling, same key: this waiting value covers the CKUTILIZASAT=0 of the file in the
  // reads below.
  c.WriteBool("geral", "ckutilizasat", true);
  c.WriteFloat("GERAL", "EDTAXA", 10.5);
  c.WriteString("GERAL", "EDLIXO", "12abc");

  EXPECT_EQ(c.ReadString("GERAL", "edMensagem", "?"), QStringLiteral("Bom apetite"));
  EXPECT_EQ(c.ReadInteger("GERAL", "SEVIAS", 0), 3);
  EXPECT_TRUE(c.ReadBool("GERAL", "CKUTILIZASAT", false));
  EXPECT_DOUBLE_EQ(c.ReadFloat("GERAL", "EDTAXA", 0), 10.5);
  EXPECT_EQ(c.ReadInteger("GERAL", "EDLIXO", -1), -1) << "a value that does not convert gives the default";
  EXPECT_EQ(c.ReadString("GERAL", "EDNOME", "?"), QStringLiteral("Pizzaria do Zé")) << "other keys: the file's";
  EXPECT_EQ(c.ReadString("GERAL", "EDFALTA", "padrão"), QStringLiteral("padrão"));
  EXPECT_TRUE(c.ValueExists("GERAL", "SEVIAS"));
  // The file's keys come first, in their order and spelling, then the new ones in the order
  // written. CKUTILIZASAT is in both places and is listed once.
  EXPECT_EQ(c.ReadSection("GERAL"),
            (QStringList{"CKUTILIZASAT", "EDNOME", "EDMENSAGEM", "SEVIAS", "EDTAXA", "EDLIXO"}));

  c.UpdateFile();
  // A separate IniFile reads the disk, so these values cannot come from the composer's memory.
  const ini::IniFile f(path("c.ini"));
  EXPECT_EQ(f.ReadString("GERAL", "EDMENSAGEM", "?"), QStringLiteral("Bom apetite"));
  EXPECT_TRUE(f.ReadBool("GERAL", "CKUTILIZASAT", false));
}

TEST_F(IniCompostoTest, KeepExistingAddsOnlyTheMissingKeys) {
  writeRaw("c.ini", kExistente);
  ini::IniComposto c(path("c.ini"));
  c.WriteBool("GERAL", "CKUTILIZASAT", true);
  c.WriteString("GERAL", "EDNOVA", "x");
  c.WriteString("IMPRIMIR", "PDV", "0");
  // With true, the file wins where both have the key: CKUTILIZASAT stays 0 and PDV stays 1
  // although other values were waiting. Only EDNOVA is added.
  c.UpdateFile(true);
  const ini::IniFile f(path("c.ini"));
  EXPECT_EQ(f.ReadString("GERAL", "CKUTILIZASAT", "?"), QStringLiteral("0"));
  EXPECT_EQ(f.ReadString("IMPRIMIR", "PDV", "?"), QStringLiteral("1"));
  EXPECT_EQ(f.ReadString("GERAL", "EDNOVA", "?"), QStringLiteral("x"));
}

TEST_F(IniCompostoTest, NothingWaitingWritesNothingAndAFailedWriteChangesNothing) {
  ini::IniComposto vazio(path("novo.ini"));
  // With nothing waiting, UpdateFile does not even create the file.
  vazio.UpdateFile();
  EXPECT_FALSE(QFile::exists(path("novo.ini")));

  ini::IniComposto c(path("c.ini"));
  // Names are checked when the value is handed over, not at UpdateFile, and a refused value does
  // not join the waiting ones.
  EXPECT_THROW(c.WriteString("GERAL", "A=B", "1"), ini::IniError) << "a key the file cannot hold raises at once";
  EXPECT_THROW(c.WriteString("SE]CAO", "A", "1"), ini::IniError);
  EXPECT_FALSE(c.Pendente());

  // The file's place is taken by a folder: the write fails, the values still wait.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("pasta.ini"));
  ini::IniComposto falha(path("pasta.ini"));
  // This succeeds although the path is a folder, because only memory is touched; the error comes
  // with UpdateFile.
  falha.WriteString("GERAL", "A", "1");
  EXPECT_THROW(falha.UpdateFile(), ini::IniError);
  EXPECT_TRUE(falha.Pendente());
  EXPECT_EQ(falha.ReadString("GERAL", "A", "?"), QStringLiteral("1"));
  // After a failed write the values go on waiting, so the caller may try again or give them up
  // with this call.
  falha.Descartar();
  EXPECT_FALSE(falha.Pendente());
}

}  // namespace
