/*
 * Checks the settings functions against real files in a program directory and a real database,
 * mostly by writing a value one way and reading it back another. Each test prepares its source
 * first, either as raw ini text, as an XML store or as columns of the company table, and then
 * calls the free getters or the main form's reader. Where two sources could answer, they are given
 * different values so that the result shows which one was used. Fallback arguments are likewise
 * chosen to differ from the expected value wherever a missing key could pass for a stored one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <clocale>
#include <functional>

#include "TestDatabase.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// Adds raw access to the files of the program directory on top of the database fixture, so that a
// test can lay down exact bytes and inspect exact bytes without going through the settings code.
class SettingsTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because conn() is used right after it. The columns are
    // added with "if not exists", so a database that already has them is accepted as it is.
    DbTest::SetUp();
    // Company switches the schema upgrade adds; present here so this suite stands alone.
    conn().execScript(QStringLiteral(
        "alter table empresas add column if not exists taxa_comissao boolean;"
        "alter table empresas add column if not exists ifood_ativo boolean;"
        "alter table empresas add column if not exists comandaweb_ativo boolean;"
        "alter table empresas add column if not exists abrir_obs_automatico boolean;"
        "alter table empresas add column if not exists b_happy_hour boolean;"));
  }
  // Replaces the whole file, so a second call for the same name drops the earlier keys. No text
  // mode is set, so the \r\n in the literals reaches the disk unchanged. The helper returns void
  // because ASSERT_TRUE leaves the function with a plain return.
  void ini(const QString& file, const QByteArray& text) {
    QFile f(programDir() + QLatin1Char('/') + file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray read(const QString& file) {
    QFile f(programDir() + QLatin1Char('/') + file);
    // A file that is missing or cannot be opened reads as empty, which makes a contains() check on
    // it fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// One value, three spellings: written in upper case, read by a getter that uses mixed case, then
// read by the main form in lower case. The file keeps the spelling of the first write.
TEST_F(SettingsTest, KeysMatchWithoutRegardToCase) {
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZASAT"), true);
  EXPECT_TRUE(LerUtilizaSAT());  // reads ckUtilizaSAT
  EXPECT_TRUE(frmmenu().LerBoolean(QStringLiteral("ckutilizasat"), false));
  EXPECT_TRUE(read(QStringLiteral("configuracao.ini")).contains("CKUTILIZASAT=1"));
}

// For CXMODOIMPBAR the generic reader answers 1 although the file says 0 and the fallback is 7, so
// the 1 is fixed in the reader. CXMODOIMPDELIVERY gets no such treatment and gives the file's 0.
TEST_F(SettingsTest, FixedPrintModesOnlyThroughTheGenericReader) {
  ini(QStringLiteral("configuracao.ini"), "[GERAL]\r\nCXMODOIMPBAR=0\r\nCXMODOIMPDELIVERY=0\r\n");
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("CXMODOIMPBAR"), QString(), 7), 1);
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("CXMODOIMPDELIVERY"), QString(), 7), 0);
  // The main form's reader has no fixed value for this key and returns what the file holds.
  EXPECT_EQ(frmmenu().LerInteger(QStringLiteral("CXMODOIMPBAR"), 7), 0);
  // exact comparison: another spelling reads the file
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("cxmodoimpbar"), QString(), 7), 0);
}

// TAXAADICIONAL has two homes, the ini file and a column of EMPRESAS, and the test keeps them
// different to see which one each reader and writer uses.
TEST_F(SettingsTest, ServiceFeeLivesInTheCompanyRows) {
  // The second company is made by copying row 1 through a temporary table and changing its number,
  // so the required columns are filled without naming them.
  conn().execScript(QStringLiteral("create temp table filial as select * from empresas where emp_001 = 1; "
                                   "update filial set emp_001 = 2; insert into empresas select * from filial;"));
  ExecutarSQL(QStringLiteral("update empresas set taxa_comissao = false"));
  ini(QStringLiteral("configuracao.ini"), "[GERAL]\r\nTAXAADICIONAL=1\r\n");
  // The file says 1 and the fallback is true, so false can only have come from the company row.
  EXPECT_FALSE(LerConfiguracaoBoolean(QStringLiteral("TAXAADICIONAL"), QString(), true));
  EXPECT_TRUE(frmmenu().LerBoolean(QStringLiteral("TAXAADICIONAL"), false));  // the main form reads the file

  GravarConfiguracaoBoolean(QStringLiteral("TAXAADICIONAL"), true);
  int comTaxa = 0;
  BuscarInteiro(comTaxa, QStringLiteral("select count(*) from empresas where taxa_comissao"));
  // Both rows were set to false above, so a count of 2 shows that the setter updates every company
  // and not just the current one.
  EXPECT_EQ(comTaxa, 2);  // every company row
  EXPECT_TRUE(LerTaxaComissaoEmpresa());
  // The comparison covers the whole file, so even a rewrite with the same meaning but other bytes
  // would fail.
  EXPECT_EQ(read(QStringLiteral("configuracao.ini")), QByteArray("[GERAL]\r\nTAXAADICIONAL=1\r\n"));  // file untouched

  // the reader takes company 1 even when another row comes first physically
  ExecutarSQL(QStringLiteral("update empresas set taxa_comissao = (emp_001 = 2)"));
  EXPECT_FALSE(LerTaxaComissaoEmpresa());
}

// Sets the switches to a mix of true, false and NULL, so that a getter reading a neighbour's
// column is likely to give the wrong answer.
TEST_F(SettingsTest, CompanySwitches) {
  conn().exec(QStringLiteral("update empresas set ifood_ativo = true, comandaweb_ativo = null, b_pdv_coletivo = true, "
                             "abrir_obs_automatico = false, b_happy_hour = true where emp_001 = 1"));
  EXPECT_TRUE(IfoodAtivo());
  EXPECT_FALSE(ComandaWebAtivo());  // NULL reads false
  EXPECT_TRUE(PdvColetivo());
  EXPECT_FALSE(AbrirObsAutomatico());
  EXPECT_TRUE(HappyHourAtivo());
  // The current company is global state that the getters use to pick their row. PdvColetivo() was
  // true for company 1 just before, so false here comes from the missing row.
  Projeto.iEmp = 99;  // a company without a row
  EXPECT_FALSE(PdvColetivo());
}

// Runs in two phases, defaults first and stored values second. The defaults have to be read before
// anything is written, since the keys stay in the file for the rest of the test.
TEST_F(SettingsTest, GettersReadTheirKeysWithTheirDefaults) {
  struct BoolGetter {
    const char* key;
    std::function<bool()> read;
  };
  // Unlike a list of getter names, this table ties each getter to the exact key it must read. Only
  // getters that default to false fit here, because the first loop expects false from all of them.
  const BoolGetter getters[] = {
      {"IMPRIMIR_CANCELAMENTOS", LerImprimirCancelamentos},
      {"MESAS_LOGOFF", LerMesasLogoff},
      {"MESA_CLIENTE", LerMesaCliente},
      {"PERGUNTA_IMPRIMIR_PROD", LerPerguntaImprimirProd},
      {"MESA_ULTGARCOM", LerMesaUltGarcom},
      {"IMPRIMIR_PRODUCAO_AUTOMATICO", LerImprimirProducaoAutomatico},
      {"NFCE_ANTECIPADO", LerNfceAntecipado},
      {"CAIXA_TOTAISMODULO", LerCaixaTotaisModulo},
      {"CAIXA_QTDEMODULO", LerCaixaQtdeModulo},
      {"PRODUCAO_TICKET", LerProducaoTicket},
      {"IMPMOBILE_ATIVO", LerImpMobileAtivo},
      {"BALCAO_CLIENTE_FECHAMENTO", LerBalcaoClienteFechamento},
      {"PAINEL_ABRIR_AUTO", LerPainelAbrirAuto},
      {"PAINEL_ZERAR_DIA", LerPainelZerarDia},
      {"NFCE_CONFIG_TERMINAL", LerNfceConfigTerminal},
      {"CKUTILIZASAT", LerUtilizaSAT},
      {"DELIVERY_ENCOMENDAS", LerDeliveryEncomendas},
      {"HABILITAR_GUIA_MESA", LerHabilitarGuiaMesa},
      {"MESAS_LIVRES", LerMesasLivres},
      {"UTILIZAR_VALES", LerUtilizarVales},
      {"MESAS_GUIA_COMISSAO_PERSO", LerMesasGuiaComissaoPerso},
      {"MESAS_FINALIZAR_FECHAMENTO", LerMesasFinalizarFechamento},
      {"CKUTILIZANFE", LerUtilizaNFe},
      {"FLAG_COMISSAO_PERSONALIZADA_GARCOM", LerFlagComissaoPersonalizadaGarcom},
      {"ENVIAR_RELATORIO_CX_WHATS", LerEnviarRelatorioCxWhats},
      {"MODO_PACOTE_NOVO", LerModoPacoteNovo},
      {"IMPRESSORA_REPLICAR_PRODUCAO", LerImpressoraReplicarProducao},
      {"CAIXA_IMPRIMIR_FECHAMENTO", LerCaixaImprimirFechamento},
      {"CKUTILIZAGAVETA", LerUtilizaGaveta},
      {"CKSUPRIMIRCABECALHORODAPEDELIVERY", LerSuprimirCabecalhoRodapeDelivery},
      {"INTEGRACAO_ACEITA_AUTOMATICO", LerIntegracaoAceitaAutomatico},
      {"INTEGRACAO_IMP_MOTOBOY", LerIntegracaoImpMotoboy},
  };
  for (const auto& g : getters) EXPECT_FALSE(g.read()) << g.key << " default";
  for (const auto& g : getters) {
    // The key is written in lower case, so each pass also checks that the getter finds its key
    // whatever the letter case.
    frmmenu().GravaBoolean(QString::fromLatin1(g.key).toLower(), true);
    EXPECT_TRUE(g.read()) << g.key;
  }

  struct FloatGetter {
    const char* key;
    std::function<double()> read;
  };
  const FloatGetter floats[] = {
      {"MESAS_GUIA_PERCENTUAL_COMISSAO_PERSO", LerMesasGuiaPercentualComissaoPerso},
      {"MESAS_GUIA_PERCENTUAL_COMISSAO_MOSTRAR", LerMesasGuiaPercentualComissaoMostrar},
      {"COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM", LerComissaoPersonalizadaPercentualGarcom},
      {"COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM_MOSTRAR", LerComissaoPersonalizadaPercentualGarcomMostrar},
  };
  for (const auto& g : floats) {
    // Read once before the write to fix the default at 0, then again to see the stored 12.5.
    EXPECT_DOUBLE_EQ(g.read(), 0.0) << g.key;
    GravarConfiguracaoDecimal(QString::fromLatin1(g.key), 12.5);
    EXPECT_DOUBLE_EQ(g.read(), 12.5) << g.key;
  }

  EXPECT_EQ(LerLogoPdv(), QString());
  frmmenu().GravaString(QStringLiteral("LOGO_PDV"), QStringLiteral("logo.png"));
  EXPECT_EQ(LerLogoPdv(), QStringLiteral("logo.png"));
  frmmenu().GravaString(QStringLiteral("MESA_TEXTO_PADRAO"), QStringLiteral("Mesa"));
  EXPECT_EQ(LerMesaTextoPadrao(), QStringLiteral("Mesa"));
}

// Covers the choices for which a missing key means yes. The option name and the getter do not
// always match: "DESPACHAR" is the one behind LerImprimirDespacho().
TEST_F(SettingsTest, PrintChoicesDefaultToTrue) {
  EXPECT_TRUE(LerImprimirFechamentoMesaBalcao());
  EXPECT_TRUE(LerImprimirFechamentoDelivery());
  EXPECT_TRUE(LerImprimirFechamentoPdv());
  EXPECT_TRUE(LerImprimirDespacho());
  GravarOpcaoImprimir(QStringLiteral("DELIVERY"), false);
  GravarOpcaoImprimir(QStringLiteral("DESPACHAR"), false);
  EXPECT_FALSE(LerImprimirFechamentoDelivery());
  EXPECT_FALSE(LerImprimirDespacho());
  // Turning two options off must leave the others at their default.
  EXPECT_TRUE(LerImprimirFechamentoPdv());
  EXPECT_TRUE(read(QStringLiteral("configuracao.ini")).contains("[IMPRIMIR]"));
}

// The key is written as text, so it may hold something that is no number. In that case, as when
// the key is missing, the size is 200 and not the 0 that a failed conversion would give.
TEST_F(SettingsTest, TableGridSize) {
  EXPECT_EQ(LerTamanhoGradeMesas(), 200);
  frmmenu().GravaString(QStringLiteral("TAMANHO_GRID_MESAS"), QStringLiteral("abc"));
  EXPECT_EQ(LerTamanhoGradeMesas(), 200);
  frmmenu().GravaString(QStringLiteral("TAMANHO_GRID_MESAS"), QStringLiteral("150"));
  EXPECT_EQ(LerTamanhoGradeMesas(), 150);
}

// The two sections differ in MODELO, and that decides the path: with 2 the server and printer are
// joined into a network path, with 0 the SERVIDOR value is returned alone and IMPRESSORA is
// ignored.
TEST_F(SettingsTest, PrinterFiles) {
  ini(QStringLiteral("impressoras.ini"),
      "[CAIXA]\r\nMODELO=2\r\nSERVIDOR=CAIXA01\r\nIMPRESSORA=EPSON\r\nCOLUNAS=42\r\nIMP_58=1\r\n"
      "[cozinha]\r\nMODELO=0\r\nSERVIDOR=CAIXA01\r\nIMPRESSORA=EPSON\r\n");
  EXPECT_EQ(CaminhoImpressora(QStringLiteral("CAIXA")), QStringLiteral("\\\\CAIXA01\\EPSON"));
  // The file has this section in lower case, so section names are matched without regard to case
  // as well.
  EXPECT_EQ(CaminhoImpressora(QStringLiteral("COZINHA")), QStringLiteral("CAIXA01"));
  EXPECT_EQ(CaminhoImpressora(QStringLiteral("BAR")), QString());
  EXPECT_EQ(LerColunasImpressora(QStringLiteral("caixa")), 42);
  // A printer without a section gets 48 columns, and an empty path just above.
  EXPECT_EQ(LerColunasImpressora(QStringLiteral("BAR")), 48);
  EXPECT_TRUE(LerImpressora58mm(QStringLiteral("CAIXA")));
  EXPECT_FALSE(LerImpressora58mm(QStringLiteral("COZINHA")));
}

// Sector numbers first run through the built-in names; the extra printers follow from 6 on. A
// number outside both ranges, such as -1, or 6 while no extra printer is named, gives an empty
// string.
TEST_F(SettingsTest, ExtraPrinterNamesAndSectors) {
  EXPECT_EQ(NomeSetorImpressao(0), QStringLiteral("Nenhum"));
  EXPECT_EQ(NomeSetorImpressao(4), QStringLiteral("Espetos"));
  EXPECT_EQ(NomeSetorImpressao(6), QString());
  EXPECT_EQ(NomeSetorImpressao(-1), QString());
  EXPECT_EQ(LerNomeNovaImpressora(0), QString());
  // older installations: ConfiguracaoImpressoras.ini
  ini(QStringLiteral("ConfiguracaoImpressoras.ini"), "[NOVAS_IMPRESSORAS]\r\nIMP1=\r\nIMP2=SUSHI\r\nIMP3=DOCES\r\n");
  EXPECT_EQ(NomeSetorImpressao(6), QStringLiteral("SUSHI"));  // an empty IMP1 moves the names down
  EXPECT_EQ(NomeSetorImpressao(7), QStringLiteral("DOCES"));
  EXPECT_EQ(NomeSetorImpressao(8), QString());
  // the printer screen writes configuracao.ini [NOVAS_IMPRESSORAS], which wins
  ini(QStringLiteral("configuracao.ini"), "[NOVAS_IMPRESSORAS]\r\nIMP2=\r\nIMP5=CHOPP\r\n");
  // The two files are merged key by key. IMP2 is present but empty in the newer file, and that
  // hides the older SUSHI; IMP3 is absent there, so the older DOCES still counts.
  EXPECT_EQ(LerNomeNovaImpressora(2), QString());
  EXPECT_EQ(LerNomeNovaImpressora(3), QStringLiteral("DOCES"));
  // Empty and absent entries take up no number. IMP1, IMP2 and IMP4 have no name, so IMP3 becomes
  // sector 6 and IMP5 becomes sector 7.
  EXPECT_EQ(NomeSetorImpressao(6), QStringLiteral("DOCES"));
  EXPECT_EQ(NomeSetorImpressao(7), QStringLiteral("CHOPP"));
}

// Starts without the file to fix the defaults, then writes it with other letter cases in the file
// name, section and key.
TEST_F(SettingsTest, ConfigIni) {
  EXPECT_TRUE(LerTerminalServidor());  // no config.ini
  EXPECT_EQ(LerServidorBanco(), QString());
  ini(QStringLiteral("CONFIG.INI"), "[banco_dados]\r\nserver=srv01\r\nNOMEBD=ZANDRI\r\n[SISTEMA_TIPOPC]\r\nTIPOPC=1\r\n");
  EXPECT_EQ(LerServidorBanco(), QStringLiteral("srv01"));  // the file is found whatever its letter case
  EXPECT_EQ(LerNomeBanco(), QStringLiteral("ZANDRI"));
  // TIPOPC=1 marks a computer that is not the server; with no file the answer above was true.
  EXPECT_FALSE(LerTerminalServidor());
  const db::ConnectionSettings c = ConfiguracaoConexaoBanco();
  EXPECT_EQ(c.server, QStringLiteral("srv01"));
  // The file names only the server and the database, so the port, the user and the empty password
  // file are the defaults.
  EXPECT_EQ(c.port, 5432);
  EXPECT_EQ(c.username, QStringLiteral("postgres"));
  EXPECT_TRUE(c.passFile.isEmpty());
}

// Writes a store with one row for each kind of value, then reads it through the generic readers.
// Their last argument chooses the source: true reads the XML file, false reads the ini file.
TEST_F(SettingsTest, OlderXmlStore) {
  QDir().mkpath(programDir() + QStringLiteral("/CONF"));
  const QString arquivo = programDir() + QStringLiteral("/CONF/CONFIGURACAO.XML");
  {
    // The block ends the table's life, after its Close(), before any reader opens the same file.
    db::MemTable t;
    t.addField(QStringLiteral("NOME"), db::FieldType::String, 50);
    t.addField(QStringLiteral("NUMERO"), db::FieldType::Float);
    t.addField(QStringLiteral("TEXTO"), db::FieldType::String, 2000);
    t.addField(QStringLiteral("LOGICO"), db::FieldType::Boolean);
    t.addField(QStringLiteral("DATA"), db::FieldType::DateTime);
    t.FileName = arquivo;
    t.CreateDataSet();
    // Fills every field but DATA, which stays null. The fields that do not matter for a row get 0,
    // an empty text or false.
    auto row = [&](const char* nome, double numero, const char* texto, bool logico) {
      t.Append();
      t.FieldByName(QStringLiteral("NOME")).setAsString(QString::fromLatin1(nome));
      t.FieldByName(QStringLiteral("NUMERO")).setAsFloat(numero);
      t.FieldByName(QStringLiteral("TEXTO")).setAsString(QString::fromUtf8(texto));
      t.FieldByName(QStringLiteral("LOGICO")).setAsBoolean(logico);
      t.Post();
    };
    row("COLUNAS", 42, "", false);
    row("EDNFCETENTATIVAS", 0, "7", false);
    row("CKUTILIZASAT", 0, "", true);
    row("EDVALORCOUVERTFEM", 12.5, "", false);
    t.Close();
  }
  // The name is given in lower case and the row has COLUNAS, so rows are also matched without
  // regard to case. The fallback 48 differs from the stored 42.
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("colunas"), arquivo, 48, true), 42);
  EXPECT_EQ(LerConfiguracaoTexto(QStringLiteral("EDNFCETENTATIVAS"), arquivo, QStringLiteral("5"), true), QStringLiteral("7"));
  EXPECT_TRUE(LerConfiguracaoBoolean(QStringLiteral("CKUTILIZASAT"), arquivo, false, true));
  EXPECT_DOUBLE_EQ(LerConfiguracaoDecimal(QStringLiteral("EDVALORCOUVERTFEM"), arquivo, 0, true), 12.5);
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("EDECFTIMEOUT"), arquivo, 20, true), 20);  // no row
  // A store that does not exist gives the fallback, just like a row that is missing.
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), programDir() + QStringLiteral("/CONF/NADA.XML"), 48, true), 48);
  // the ini path ignores the XML file
  EXPECT_EQ(LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), arquivo, 48, false), 48);
}

// Writes and reads decimals under a locale with a decimal point and one with a decimal comma. Both
// the C library's locale and Qt's default are switched, since a conversion could depend on either.
TEST_F(SettingsTest, FloatsReadTheSameUnderAnyLocale) {
  // Copied into a std::string because the pointer that setlocale returns may be overwritten by the
  // later calls.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const QLocale qtBefore;
  GravarConfiguracaoDecimal(QStringLiteral("EDVALORCOUVERTMASC"), 1234.56);
  struct Locale {
    const char* c;
    QLocale qt;
  } locales[] = {{"C", QLocale::c()}, {"pt_BR.UTF-8", QLocale(QLocale::Portuguese, QLocale::Brazil)}};
  for (const auto& l : locales) {
    // setlocale returns null when the system lacks the locale. That is recorded as a failure, but
    // the loop goes on, so the code that restores the locales still runs.
    if (!std::setlocale(LC_ALL, l.c)) {
      ADD_FAILURE() << "locale " << l.c << " missing (the install script generates it)";
      continue;
    }
    QLocale::setDefault(l.qt);
    // The first letter of the locale name makes a separate key for each pass, ESCRITO_C and
    // ESCRITO_p, which are read back after the loop.
    GravarConfiguracaoDecimal(QStringLiteral("ESCRITO_") + QString::fromLatin1(l.c).left(1), 0.1);
    EXPECT_DOUBLE_EQ(LerConfiguracaoDecimal(QStringLiteral("edvalorcouvertmasc"), QString(), 0), 1234.56) << l.c;
    EXPECT_DOUBLE_EQ(frmmenu().LerFloat(QStringLiteral("EDVALORCOUVERTMASC"), 0), 1234.56) << l.c;
  }
  // Locales belong to the whole process, so they are put back for the tests that follow. This also
  // means the last checks read each value under a locale that may differ from the one it was
  // written in.
  std::setlocale(LC_ALL, before.c_str());
  QLocale::setDefault(qtBefore);
  // what either locale wrote reads back the same, and is written with the decimal comma
  EXPECT_DOUBLE_EQ(LerConfiguracaoDecimal(QStringLiteral("ESCRITO_C"), QString(), 0), 0.1);
  EXPECT_DOUBLE_EQ(LerConfiguracaoDecimal(QStringLiteral("ESCRITO_p"), QString(), 0), 0.1);
  // The value is stored with a comma and without a thousands separator: 1234.56 becomes 1234,56
  // and not 1.234,56.
  EXPECT_TRUE(read(QStringLiteral("configuracao.ini")).contains("EDVALORCOUVERTMASC=1234,56"));
}

}  // namespace
