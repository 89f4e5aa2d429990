#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "admin/RegravarConfiguracoes.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

namespace {

class SchemaRegravarConfiguracoesTest : public kvtest::ProgramDirTest {};

TEST_F(SchemaRegravarConfiguracoesTest, EveryKeyIsWrittenBackInTheFormOfItsKind) {
  writeFile(QStringLiteral("configuracao.ini"),
            "[GERAL]\r\n"
            "CKUTILIZASAT=2\r\n"
            "ckbMesasLivres=abc\r\n"
            "CHBVENDADELIVERYTOUCH=1\r\n"
            "SEQTDVIAS=07\r\n"
            "RGTIPO=x\r\n"
            "EDMENSAGEM=  \"Bom apetite\"  \r\n"
            "CBMODELO=EPSON TM-T20\r\n"
            "CXMODOIMPBAR=0\r\n"
            "MESAS_LIVRES=1\r\n"
            "TAXAADICIONAL=1\r\n"
            "[IMPRIMIR]\r\n"
            "DELIVERY=0\r\n");
  RegravarConfiguracoes();  // TAXAADICIONAL is skipped: no company row is touched

  ini::IniFile f(ArquivoConfiguracao());
  struct Caso {
    const char* chave;
    const char* esperado;
  } casos[] = {
      {"CKUTILIZASAT", "1"}, {"CKBMESASLIVRES", "0"},       {"CHBVENDADELIVERYTOUCH", "1"}, {"SEQTDVIAS", "7"},
      {"RGTIPO", "0"},       {"EDMENSAGEM", "Bom apetite"}, {"CBMODELO", "EPSON TM-T20"},   {"CXMODOIMPBAR", "0"},
      {"MESAS_LIVRES", "1"}, {"TAXAADICIONAL", "1"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(f.ReadString(QStringLiteral("GERAL"), QString::fromLatin1(c.chave), QStringLiteral("<ausente>")),
              QString::fromLatin1(c.esperado))
        << c.chave;
  EXPECT_EQ(f.ReadSection(QStringLiteral("GERAL")).size(), 10);
  EXPECT_EQ(f.ReadString(QStringLiteral("IMPRIMIR"), QStringLiteral("DELIVERY"), QString()), QStringLiteral("0"));
}

TEST_F(SchemaRegravarConfiguracoesTest, MissingFileStaysMissing) {
  RegravarConfiguracoes();
  EXPECT_TRUE(readFile(QStringLiteral("configuracao.ini")).isEmpty());
}

}  // namespace
