// The one-time move of the older XML settings stores into the ini files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "TestDatabase.h"
#include "platform/db/CdsXml.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "shell/MigracaoXml.h"

namespace {

using db::FieldDef;
using db::FieldType;

// The size stays 0 for types that have no length, such as Float or Boolean.
FieldDef campo(const char* nome, FieldType tipo, int tamanho = 0) {
  FieldDef f;
  f.name = QString::fromLatin1(nome);
  f.type = tipo;
  f.size = tamanho;
  return f;
}

// The field set of an older printer store.
QVector<FieldDef> camposImpressora() {
  // Rows are filled by position, so this order must match the one in impressora(): TEXTO is third
  // here, but last in the CONFIGURACAO.XML that the program creates.
  return {campo("NOME", FieldType::String, 50), campo("NUMERO", FieldType::Float), campo("TEXTO", FieldType::String, 500),
          campo("LOGICO", FieldType::Boolean), campo("DATA", FieldType::DateTime)};
}

// Tests put older stores under the program directory, run the move and then read the ini files
// back from disk.
class MigracaoXmlTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
  }
  QString caminho(const QString& relativo) const { return programDir() + QLatin1Char('/') + relativo; }
  // Opened anew on each call, so a check sees the file as it is at that moment.
  ini::IniFile configuracao() const { return ini::IniFile(caminho(QStringLiteral("configuracao.ini"))); }
  // The default tells a missing key from one that is present but empty: CONTADOR_CPF gives an
  // empty text, VERSAO gives <ausente>.
  QString geral(const char* chave) const {
    return configuracao().ReadString(QStringLiteral("GERAL"), QString::fromLatin1(chave), QStringLiteral("<ausente>"));
  }
  // Writes one printer store. An invalid QVariant leaves its row out, so three of them give a
  // store without rows. Model and columns go in the NUMERO column, the port in TEXTO.
  void impressora(const QString& arquivo, const QVariant& modelo, const QVariant& colunas, const QVariant& porta) {
    QDir().mkpath(caminho(QStringLiteral("CONF")));
    QVector<QVector<QVariant>> linhas;
    if (modelo.isValid()) linhas.push_back({QStringLiteral("MODELO"), modelo, QVariant(), QVariant(), QVariant()});
    if (colunas.isValid()) linhas.push_back({QStringLiteral("COLUNAS"), colunas, QVariant(), QVariant(), QVariant()});
    if (porta.isValid()) linhas.push_back({QStringLiteral("PORTA"), QVariant(), porta, QVariant(), QVariant()});
    db::writeCdsPacket(caminho(QStringLiteral("CONF/") + arquivo), camposImpressora(), linhas);
  }
  // Handed to the functions under test, which leave in FileName the store they opened; it stays
  // empty when nothing was opened.
  db::MemTable tabela;
};

TEST_F(MigracaoXmlTest, SemArquivosAntigosCriaOXmlEOIniComOsPadroes) {
  AbreXMLCFG(tabela);

  const QString xml = caminho(QStringLiteral("CONF/CONFIGURACAO.XML"));
  ASSERT_TRUE(QFileInfo::exists(xml));
  // Canonical paths make two spellings of the same file equal. They are empty for a missing file,
  // hence the ASSERT on its existence first.
  EXPECT_EQ(QFileInfo(tabela.FileName).canonicalFilePath(), QFileInfo(xml).canonicalFilePath());
  const db::CdsPacket p = db::readCdsPacket(xml);
  ASSERT_EQ(p.fields.size(), 5);
  QStringList nomes;
  for (const FieldDef& f : p.fields) nomes << f.name;
  EXPECT_EQ(nomes, (QStringList{"NOME", "NUMERO", "LOGICO", "DATA", "TEXTO"}));
  // A new store holds just the version row: column 0 is NOME and column 4 is TEXTO, in the field
  // order checked above.
  ASSERT_EQ(p.rows.size(), 1);
  EXPECT_EQ(p.rows[0][0].toString(), QStringLiteral("VERSAO"));
  EXPECT_EQ(p.rows[0][4].toString(), QStringLiteral("1.0.0.0"));

  const ini::IniFile ini = configuracao();
  const QStringList chaves = ini.ReadSection(QStringLiteral("GERAL"));
  // 229 keys in all. The test that starts with an ini already written expects one more, because
  // MESAS_LIVRES is not among these while COLUNAS is.
  EXPECT_EQ(chaves.size(), 153 + 46 + 26 + 4);
  for (const QString& k : migracao::ChavesLogicas()) EXPECT_EQ(ini.ReadString("GERAL", k, "?"), "0") << k.toStdString();
  struct Padrao {
    const char* chave;
    const char* valor;
  };
  for (const Padrao& p2 : {Padrao{"COLUNAS", "48"}, Padrao{"EDECFTIMEOUT", "20"}, Padrao{"EDNFCETENTATIVAS", "5"},
                           Padrao{"EDNFCEINTERVALO", "1"}, Padrao{"EDNFCEAGUARDAR", "1"}, Padrao{"EDNFCETIMEOUT", "20"},
                           Padrao{"MODELONAOFISCAL", "0"}, Padrao{"CONTADOR_CPF", ""}, Padrao{"EDVALORCOUVERTFEM", "0"}})
    EXPECT_EQ(geral(p2.chave), QString::fromLatin1(p2.valor)) << p2.chave;
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("configuracao.ini.migrando"))));
}

TEST_F(MigracaoXmlTest, IniExistenteNaoTocaEmNada) {
  // A single key is enough to stop the call: the defaults are not filled in, no CONF folder
  // appears and the bytes stay the same.
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\r\nCOLUNAS=40\r\n");
  AbreXMLCFG(tabela);
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("CONF"))));
  EXPECT_TRUE(tabela.FileName.isEmpty());
  EXPECT_EQ(readFile(QStringLiteral("configuracao.ini")), QByteArray("[GERAL]\r\nCOLUNAS=40\r\n"));
}

TEST_F(MigracaoXmlTest, NumComputadorNovoAsChavesGravadasDesdeOInicioFicam) {
  // What the schema upgrade wrote before the copy ran on this start.
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\r\nMESAS_LIVRES=1\r\nCOLUNAS=32\r\n[IMPRIMIR]\r\nPDV=0\r\n");
  // With true the call goes on although the ini exists, but it only adds what is missing: COLUNAS
  // keeps 32 instead of the default 48, EDECFTIMEOUT gets its 20, and the IMPRIMIR section
  // survives.
  AbreXMLCFG(tabela, true);
  EXPECT_TRUE(QFileInfo::exists(caminho(QStringLiteral("CONF/CONFIGURACAO.XML"))));
  EXPECT_EQ(geral("MESAS_LIVRES"), QStringLiteral("1"));
  EXPECT_EQ(geral("COLUNAS"), QStringLiteral("32"));
  EXPECT_EQ(geral("EDECFTIMEOUT"), QStringLiteral("20"));
  EXPECT_EQ(configuracao().ReadString(QStringLiteral("IMPRIMIR"), QStringLiteral("PDV"), QStringLiteral("?")), QStringLiteral("0"));
  EXPECT_EQ(configuracao().ReadSection(QStringLiteral("GERAL")).size(), 153 + 46 + 26 + 4 + 1);
}

TEST_F(MigracaoXmlTest, CopiaOsValoresDoArmazemAntigo) {
  // Written by the older Windows program: file names in lower case, texts in Windows-1252.
  const QByteArray pacote =
      "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"50\"/><FIELD attrname=\"NUMERO\" fieldtype=\"r8\"/>"
      "<FIELD attrname=\"LOGICO\" fieldtype=\"boolean\"/><FIELD attrname=\"DATA\" fieldtype=\"dateTime\"/>"
      "<FIELD attrname=\"TEXTO\" fieldtype=\"string\" WIDTH=\"2000\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
      "<ROW NOME=\"VERSAO\" TEXTO=\"3.1.0.40\"/>"
      "<ROW NOME=\"CKUTILIZANFE\" LOGICO=\"TRUE\"/>"
      "<ROW NOME=\"TAXAADICIONAL\" LOGICO=\"TRUE\"/>"
      "<ROW NOME=\"CKUTILIZAGAVETA\" LOGICO=\"FALSE\"/>"
      "<ROW NOME=\"COLUNAS\" NUMERO=\"42\"/>"
      "<ROW NOME=\"CXMODOIMPCAIXA\" NUMERO=\"2\"/>"
      "<ROW NOME=\"EDVALORCOUVERTFEM\" NUMERO=\"12.5\"/>"
      "<ROW NOME=\"EDMENSAGEMTXSERVICO\" TEXTO=\"Servi\xE7o opcional n\xE3o inclu\xED" "do\"/>"
      "<ROW NOME=\"EDNFCETENTATIVAS\" TEXTO=\"3\"/>"
      "<ROW NOME=\"CHAVE_DESCONHECIDA\" TEXTO=\"x\"/>"
      "</ROWDATA></DATAPACKET>\r\n";
  // Both the folder and the file are in lower case, unlike the CONF/CONFIGURACAO.XML that the
  // program creates itself.
  writeFile(QStringLiteral("conf/configuracao.xml"), pacote);

  AbreXMLCFG(tabela);

  // This needs a file system that tells letter case apart. There it shows that no second store was
  // created beside the older one.
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("CONF/CONFIGURACAO.XML"))))
      << "the existing file is found whatever its letter case";
  EXPECT_EQ(readFile(QStringLiteral("conf/configuracao.xml")), pacote) << "the older file stays as it was";
  // The stored TRUE and FALSE become 1 and 0 in the ini.
  EXPECT_EQ(geral("CKUTILIZANFE"), QStringLiteral("1"));
  EXPECT_EQ(geral("TAXAADICIONAL"), QStringLiteral("1")) << "written to the file like every switch";
  EXPECT_EQ(geral("CKUTILIZAGAVETA"), QStringLiteral("0"));
  EXPECT_EQ(geral("COLUNAS"), QStringLiteral("42"));
  EXPECT_EQ(geral("CXMODOIMPCAIXA"), QStringLiteral("2"));
  // Read as a number, so the check doesn't depend on how the fraction is written in the file.
  EXPECT_EQ(configuracao().ReadFloat(QStringLiteral("GERAL"), QStringLiteral("EDVALORCOUVERTFEM"), 0), 12.5);
  // The packet declares no encoding, and its bytes E7, E3 and ED must come out as ç, ã and í.
  EXPECT_EQ(geral("EDMENSAGEMTXSERVICO"), QStringLiteral("Serviço opcional não incluído"));
  // The stored 3 wins over the default of 5.
  EXPECT_EQ(geral("EDNFCETENTATIVAS"), QStringLiteral("3"));
  EXPECT_EQ(geral("EDNFCEINTERVALO"), QStringLiteral("1")) << "keys missing from the store get their default";
  // Rows are copied by known key, not wholesale: neither an unknown name nor the VERSAO row of the
  // store reaches the ini.
  EXPECT_EQ(geral("CHAVE_DESCONHECIDA"), QStringLiteral("<ausente>"));
  EXPECT_EQ(geral("VERSAO"), QStringLiteral("<ausente>"));
}

TEST_F(MigracaoXmlTest, ArmazemIlegivelLevantaENaoDeixaIni) {
  writeFile(QStringLiteral("CONF/CONFIGURACAO.XML"), "isto não é um pacote");
  EXPECT_THROW(AbreXMLCFG(tabela), db::DataSetError);
  // An ini left behind would make the next start skip the move, as an existing file does, and the
  // old settings would never be copied. So a failure must leave neither this file nor the
  // .migrando one.
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("configuracao.ini"))));
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("configuracao.ini.migrando"))));
}

TEST_F(MigracaoXmlTest, ImpressorasAntigasViramSecoesDoImpressorasIni) {
  // Unescaped, the port is \\PC2\EPSON, which splits into the computer PC2 and the printer EPSON.
  // The BALCAO file becomes the section PIZZA; the other names are kept.
  impressora(QStringLiteral("IMP_BALCAO.xml"), 1, 48, QStringLiteral("\\\\PC2\\EPSON"));
  impressora(QStringLiteral("imp_cozinha.XML"), 0, 40, QStringLiteral("COM1"));
  // Without a COLUNAS row the ini gets 0.
  impressora(QStringLiteral("IMP_BAR.xml"), 2, QVariant(), QStringLiteral("\\\\EPSON"));
  impressora(QStringLiteral("IMP_DELIVERY.xml"), 3, 32, QStringLiteral("LPT1"));
  // A store without rows still gives a section, with zeros for the numbers and empty texts for the
  // port.
  impressora(QStringLiteral("IMP_MOBILE.xml"), QVariant(), QVariant(), QVariant());

  MigrarImpressorasXML(tabela);

  const ini::IniFile ini(caminho(QStringLiteral("impressoras.ini")));
  // The order of the sections is compared too, not only their names.
  EXPECT_EQ(ini.ReadSections(), (QStringList{"PIZZA", "COZINHA", "BAR", "DELIVERY", "MOBILE"}));
  struct Esperado {
    const char *secao, *modelo, *colunas, *servidor, *impressora;
  };
  const Esperado esperados[] = {
      {"PIZZA", "1", "48", "PC2", "EPSON"},
      {"COZINHA", "0", "40", "COM1", "COM1"},  // a text printer keeps its port in both keys
      {"BAR", "2", "0", "", "EPSON"},          // no further backslash: all of it is the printer
      {"DELIVERY", "3", "32", "", "LPT1"},    // a port that is no share: the printer, no computer
      {"MOBILE", "0", "0", "", ""},
  };
  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.secao);
    const QString s = QString::fromLatin1(e.secao);
    // The default "?" matches no expected value, so a missing key fails even where an empty text
    // is expected.
    EXPECT_EQ(ini.ReadString(s, "MODELO", "?"), QLatin1String(e.modelo));
    EXPECT_EQ(ini.ReadString(s, "COLUNAS", "?"), QLatin1String(e.colunas));
    EXPECT_EQ(ini.ReadString(s, "IMP_58", "?"), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, "SERVIDOR", "?"), QLatin1String(e.servidor));
    EXPECT_EQ(ini.ReadString(s, "IMPRESSORA", "?"), QLatin1String(e.impressora));
  }
}

TEST_F(MigracaoXmlTest, SoOArquivoDoCaixaSoASecaoCaixaEDepoisNadaMais) {
  impressora(QStringLiteral("IMP_CAIXA.xml"), 1, 48, QStringLiteral("\\\\SRV\\TERMICA"));
  MigrarImpressorasXML(tabela);
  // Only files that were found give a section; the other printers are not filled in with defaults.
  EXPECT_EQ(ini::IniFile(caminho(QStringLiteral("impressoras.ini"))).ReadSections(), QStringList{"CAIXA"});

  // Once impressoras.ini exists the older files are not read again.
  impressora(QStringLiteral("IMP_BAR.xml"), 1, 48, QStringLiteral("\\\\SRV\\BAR"));
  // Taken after the new BAR store is in place, so equal bytes show that the second call ignored
  // it.
  const QByteArray antes = readFile(QStringLiteral("impressoras.ini"));
  MigrarImpressorasXML(tabela);
  EXPECT_EQ(readFile(QStringLiteral("impressoras.ini")), antes);
}

TEST_F(MigracaoXmlTest, SemNenhumArquivoDeImpressoraNaoCriaOIni) {
  MigrarImpressorasXML(tabela);
  // Since an existing impressoras.ini blocks the move, creating an empty one here would shut out
  // stores that arrive later.
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("impressoras.ini"))));
}

}  // namespace
