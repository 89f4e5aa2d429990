// The NFC-e component's set-up from this terminal's settings: every key of
// configuracao.ini read back from the component, the defaults without keys,
// the timing texts, copies and contingency reason at their limits, the work
// folders, the receipt's widths, company 1's certificate data through the
// secret module, and a document signed after set-ups that name a signing
// library this platform does not have.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "apoio_configuracao_nfe.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/apoio_nfe_assinatura.h"
#include "fiscal/nfe/apoio_nfe_completa.h"
#include "platform/app/Clock.h"
#include "platform/security/Segredos.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace {

using namespace vvnNFe;
using kvtest::AmbienteAssinaturaNFe;

// Stored ciphered for company 1 by the signing fixture, where it serves as the code from which the
// QR-code hash of a signed document is made.
const QString kCSCTeste = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// The set-up takes place in the constructor of TNFCe, so the tests write the settings files first
// and then simply build a component. Changing a file afterwards needs a new component to show its
// effect.
class NFCeConfiguracaoTest : public kvtest::DbTest {
 protected:
  // Clears the certificate columns of company 1, so a test sees certificate data only when it
  // writes it, and then leaves a configuration with just the state.
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(
        QStringLiteral("update empresas set nfce_arquivopfx = null, nfce_senha = null, nfce_numeroserie = null, "
                       "nfce_idtoken = null, nfce_token = null where emp_001 = 1;"));
    configuracao({});
  }

  // configuracao.ini [GERAL] with these lines and, unless they name one, the
  // terminal's state (SP): without a state the set-up is refused.
  void configuracao(QStringList linhas) {
    // The search is case-sensitive: a line that names the state in other letters would be followed
    // by a second one with SP. The list is taken by value, so the caller's copy does not gain the
    // extra line.
    if (linhas.filter(QStringLiteral("CBNFCEUF=")).isEmpty()) linhas << QStringLiteral("CBNFCEUF=SP");
    escrever(QStringLiteral("configuracao.ini"), kvtest::ConfiguracaoGeralIni(linhas));
  }
  void escrever(const QString& relativo, const QByteArray& bytes) { writeFile(relativo, bytes); }
  // The message of what the set-up raises; empty when it passes.
  static QString falhaDaConfiguracao() {
    // Building the component is the whole check; it is destroyed again on return. An empty text
    // means the set-up passed, so callers compare with QString() for success and with the start of
    // the message for a failure.
    try {
      TNFCe nfce;
      return QString();
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
  }
};

TEST_F(NFCeConfiguracaoTest, EveryKeyOfTheTableIsReadBackFromTheComponent) {
  // The password is stored through the settings first and then read back in its ciphered form,
  // because the configuration written below replaces the file and has to carry that form, not the
  // plain text.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCEPROXYSENHA"), QStringLiteral("proxy-s3nha"));
  const QString senhaProxyGuardada = LerGeralTexto(QStringLiteral("EDNFCEPROXYSENHA"), QString());
  // Makes sure that the file really holds a ciphered value; otherwise the later check for the
  // plain password would pass without any deciphering.
  ASSERT_TRUE(seg::EhSegredoGuardado(senhaProxyGuardada));
  configuracao({QStringLiteral("CBNFCETIPODANFE=4"), QStringLiteral("CKNFCEEXIBIRERROSCHEMA=1"),
                QStringLiteral("CKNFCERETIRARACENTOS=1"), QStringLiteral("EDNFCEFORMATOALERTA=Campo %TAG% ruim"),
                QStringLiteral("CBNFCEVERSAODF=3"), QStringLiteral("CKNFCESALVAR=1"),
                QStringLiteral("CBNFCETIPOEMISSAOSSLLIB=4"), QStringLiteral("CBNFCECRYPTLIB=1"),
                QStringLiteral("CBNFCEHTTPLIB=1"), QStringLiteral("CBNFCEXMLSIGNLIB=2"), QStringLiteral("CBNFCEUF=PR"),
                QStringLiteral("RGNFCETIPOAMB=1"), QStringLiteral("CKNCFEVISUALIZAR=1"),
                QStringLiteral("CKNCFESALVARSOAP=1"), QStringLiteral("CKNCFEAJUSTARAUT=1"),
                QStringLiteral("EDNFCEAGUARDAR=4"), QStringLiteral("EDNFCETENTATIVAS=8"),
                QStringLiteral("EDNFCEINTERVALO=2500"), QStringLiteral("EDNFCEPROXYHOST=proxy.local"),
                QStringLiteral("EDNFCEPROXYPORTA=3128"), QStringLiteral("EDNFCEPROXYUSER=caixa"),
                QStringLiteral("EDNFCEPROXYSENHA=") + senhaProxyGuardada,
                QStringLiteral("EDNFCEJUSTIFICATIVACONTINGENCIA=Sefaz fora do ar desde cedo"),
                // the settings file spells this key in mixed case; any case is the same key
                QStringLiteral("EDNFCENUMEROVIAS=2")});
  // With MODELO=0 the printer's name is SERVIDOR by itself. The paper tests use MODELO=1, where
  // server and printer are joined into a network path.
  escrever(QStringLiteral("impressoras.ini"), "[CAIXA]\nSERVIDOR=termica-caixa\nMODELO=0\n");
  // These two globals are copied into the receipt layout during the set-up, so they have to be set
  // before the component is built.
  Projeto.sSiteDevSistema = QStringLiteral("www.kestrova.com.br");
  Projeto.sInfoDevSistema1 = QStringLiteral("Kestrova PDV");

  TNFCe nfce;
  const TConfiguracoesNFe& c = nfce.Configuracoes();
  const vvnLayouts::TVUVeNFeDANFCeFortes& d = nfce.DanfeFortes();
  EXPECT_EQ(d.TipoDANFE(), dfe::tiNFCe);
  EXPECT_EQ(d.Impressora, QStringLiteral("termica-caixa"));
  EXPECT_FALSE(d.MostraPreview);
  EXPECT_FALSE(d.MostraSetup);
  EXPECT_EQ(d.Site, QStringLiteral("www.kestrova.com.br"));
  EXPECT_EQ(d.Sistema, QStringLiteral("Kestrova PDV"));
  EXPECT_EQ(d.ImprimeTributos, vvnLayouts::trbSeparadamente);
  // The general receipt pointer must lead to the component's own layout object, otherwise the
  // settings checked above would not be the ones used in printing.
  EXPECT_EQ(nfce.DANFE(), &nfce.DanfeFortes());

  EXPECT_TRUE(c.Geral().ExibirErroSchema);
  EXPECT_TRUE(c.Geral().RetirarAcentos);
  EXPECT_EQ(c.Geral().FormatoAlerta(), QStringLiteral("Campo %TAG% ruim"));
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::teNormal);
  EXPECT_EQ(c.Geral().ModeloDF(), moNFCe);
  // The setting holds a position in a list, not a version number: 3 stands for layout 4.00 here,
  // and a missing key gives 2.00 in the defaults test.
  EXPECT_EQ(c.Geral().VersaoDF(), ve400);
  EXPECT_TRUE(c.Geral().Salvar);
  EXPECT_EQ(c.Geral().SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(c.Geral().SSLHttpLib(), dfe::httpWinINet);
  EXPECT_EQ(c.Geral().SSLXmlSignLib(), dfe::xsMsXml);
  // The choice has to reach the SSL object as well as the configuration.
  EXPECT_EQ(nfce.SSL().SSLHttpLib(), dfe::httpWinINet);

  EXPECT_EQ(c.WebServices().UF(), QStringLiteral("PR"));
  // The setting counts from zero: 1 is homologation and 0, the default, is production. This
  // differs from tpAmb in the documents, where 1 is production. iAmbiente keeps the setting's own
  // number.
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taHomologacao);
  EXPECT_EQ(nfce.iAmbiente, 1);
  EXPECT_TRUE(c.WebServices().Visualizar);
  EXPECT_TRUE(c.WebServices().Salvar);
  EXPECT_TRUE(c.WebServices().AjustaAguardaConsultaRet);
  // "4" is below a thousand and is taken as seconds, giving 4000 ms; the interval "2500" is
  // already in milliseconds and stays as it is.
  EXPECT_EQ(c.WebServices().AguardarConsultaRet, 4000u);
  EXPECT_EQ(c.WebServices().Tentativas(), 8);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 2500u);
  EXPECT_EQ(c.WebServices().ProxyHost(), QStringLiteral("proxy.local"));
  EXPECT_EQ(c.WebServices().ProxyPort(), QStringLiteral("3128"));
  EXPECT_EQ(c.WebServices().ProxyUser(), QStringLiteral("caixa"));
  EXPECT_EQ(c.WebServices().ProxyPass(), QStringLiteral("proxy-s3nha"));  // deciphered

  kvtest::ConferirArquivosFixosNFe(c);

  EXPECT_EQ(nfce.justificativa_contingencia, QStringLiteral("Sefaz fora do ar desde cedo"));
  EXPECT_EQ(nfce.numero_vias_impressao, 2);
}

TEST_F(NFCeConfiguracaoTest, AStateMissingOrUnknownStopsTheSetUpNamingItsSetting) {
  // Each row sets exactly one of falha and uf. An absent key and an empty one give the same
  // message, an unknown state is quoted in its own message, and "rs" in small letters is accepted
  // and read as "RS".
  const struct {
    const char* arquivo;  // configuracao.ini [GERAL]
    const char* falha;    // the message's start
    const char* uf;       // set: passes, and reads this state
  } casos[] = {
      {"", "A UF da configuração \"Selecione UF de Destino\" (CBNFCEUF) não foi informada.", nullptr},
      {"CBNFCEUF=\n", "A UF da configuração \"Selecione UF de Destino\" (CBNFCEUF) não foi informada.", nullptr},
      {"CBNFCEUF=XX\n", "A UF \"XX\" da configuração \"Selecione UF de Destino\" (CBNFCEUF) não é a sigla de um estado.", nullptr},
      {"CBNFCEUF=rs\n", nullptr, "RS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    // Written directly and not through configuracao, which would add CBNFCEUF=SP to the rows that
    // need the state to be missing.
    escrever(QStringLiteral("configuracao.ini"), QByteArray("[GERAL]\n") + c.arquivo);
    const QString falha = falhaDaConfiguracao();
    if (c.uf) {
      EXPECT_EQ(falha, QString());
      EXPECT_EQ(TNFCe().Configuracoes().WebServices().UF(), QString::fromLatin1(c.uf));
    } else {
      EXPECT_TRUE(falha.startsWith(QString::fromUtf8(c.falha))) << falha.toStdString();
    }
  }
}

TEST_F(NFCeConfiguracaoTest, WithOnlyTheStateTheSetUpPassesWithTheDefaults) {
  // The bytes are kept for a comparison at the end: the defaults apply in memory, and the set-up
  // must not write them into the terminal's file.
  const QByteArray antes = readFile(QStringLiteral("configuracao.ini"));
  EXPECT_EQ(falhaDaConfiguracao(), QString());
  TNFCe nfce;
  const TConfiguracoesNFe& c = nfce.Configuracoes();
  EXPECT_EQ(nfce.DanfeFortes().TipoDANFE(), dfe::tiSemGeracao);
  EXPECT_EQ(c.Geral().VersaoDF(), ve200);
  EXPECT_FALSE(c.Geral().ExibirErroSchema);
  EXPECT_FALSE(c.Geral().RetirarAcentos);
  EXPECT_FALSE(c.Geral().Salvar);
  EXPECT_EQ(c.Geral().SSLLib(), dfe::libOpenSSL);
  EXPECT_EQ(c.Geral().SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(c.Geral().SSLHttpLib(), dfe::httpOpenSSL);
  EXPECT_EQ(c.Geral().SSLXmlSignLib(), dfe::xsLibXml2);  // the missing key's xmlsec choice signs with libxml2
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(nfce.iAmbiente, 0);
  // Without keys both times are 1000 ms and the attempts are 5, the same values that blank texts
  // give in the tests below.
  EXPECT_EQ(c.WebServices().AguardarConsultaRet, 1000u);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(c.WebServices().Tentativas(), 5);
  EXPECT_EQ(c.WebServices().ProxyPass(), QString());
  EXPECT_EQ(nfce.numero_vias_impressao, 1);
  EXPECT_EQ(nfce.justificativa_contingencia, QStringLiteral("Problemas com a conexão de internet"));
  EXPECT_EQ(readFile(QStringLiteral("configuracao.ini")), antes);  // nothing written
}

struct CasoTempo {
  const char* nome;
  const char* texto;
  int ms;  // -1: the conversion raises
};
// Found by GoogleTest through the argument's type, so it must stay in the same namespace as the
// struct; without it a failure would show the case as raw bytes.
void PrintTo(const CasoTempo& c, std::ostream* os) { *os << c.nome; }

class NFCeTempos : public NFCeConfiguracaoTest, public ::testing::WithParamInterface<CasoTempo> {};

// The same text goes into both keys, because the two share the conversion and differ only in the
// lower limit put on the interval.
TEST_P(NFCeTempos, WaitAndIntervalAreSecondsBelowAThousandAndMillisecondsFromIt) {
  const CasoTempo caso = GetParam();
  const QString t = QString::fromUtf8(caso.texto);
  configuracao({QStringLiteral("EDNFCEAGUARDAR=") + t, QStringLiteral("EDNFCEINTERVALO=") + t});
  // Text that is not a whole number stops the complete set-up with the conversion's message, which
  // quotes the text as typed; there is no component to look at afterwards.
  if (caso.ms < 0) {
    EXPECT_EQ(falhaDaConfiguracao(), QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return;
  }
  TNFCe nfce;
  EXPECT_EQ(nfce.Configuracoes().WebServices().AguardarConsultaRet, static_cast<unsigned>(caso.ms));
  // the interval is never shorter than a second
  EXPECT_EQ(nfce.Configuracoes().WebServices().IntervaloTentativas(), static_cast<unsigned>(std::max(caso.ms, 1000)));
}

// The unit changes between 999 and 1000: "999" counts as seconds and gives 999000 ms, "1000"
// counts as milliseconds and gives 1000. Surrounding spaces are ignored, while "2,5" and "1e3" are
// refused as not whole.
INSTANTIATE_TEST_SUITE_P(Textos, NFCeTempos,
                         ::testing::Values(CasoTempo{"Segundos", "3", 3000}, CasoTempo{"Milissegundos", "2500", 2500},
                                           CasoTempo{"Brancos", "   ", 1000}, CasoTempo{"Vazio", "", 1000},
                                           CasoTempo{"QuaseMil", "999", 999000}, CasoTempo{"Mil", "1000", 1000},
                                           CasoTempo{"ComEspacos", " 7 ", 7000}, CasoTempo{"Zero", "0", 0},
                                           CasoTempo{"Negativo", "-5", 0}, CasoTempo{"Letras", "abc", -1},
                                           CasoTempo{"Virgula", "2,5", -1}, CasoTempo{"Expoente", "1e3", -1}));

// Blanks count as no value and give five attempts, but letters are not replaced by the default:
// they stop the set-up, as with the two times.
TEST_F(NFCeConfiguracaoTest, AttemptsBlankAreFiveAndNotANumberStopsTheSetUp) {
  configuracao({QStringLiteral("EDNFCETENTATIVAS=  ")});
  EXPECT_EQ(TNFCe().Configuracoes().WebServices().Tentativas(), 5);
  configuracao({QStringLiteral("EDNFCETENTATIVAS=3")});
  EXPECT_EQ(TNFCe().Configuracoes().WebServices().Tentativas(), 3);
  configuracao({QStringLiteral("EDNFCETENTATIVAS=tres")});
  EXPECT_EQ(falhaDaConfiguracao(), QStringLiteral("'tres' não é um valor inteiro válido"));
}

struct CasoVias {
  // Kept as text, so that the case without a key can be told apart from a key holding 0.
  const char* vias;  // nullptr: no key
  int esperadas;
};
// Spells the minus sign out, so "-2" is shown as "Menos2", and a missing key as "SemChave".
void PrintTo(const CasoVias& c, std::ostream* os) {
  *os << (c.vias ? (c.vias[0] == '-' ? std::string("Menos") + (c.vias + 1) : std::string(c.vias))
                 : std::string("SemChave"));
}

class NFCeVias : public NFCeConfiguracaoTest, public ::testing::WithParamInterface<CasoVias> {};

TEST_P(NFCeVias, CopiesAreAtLeastOne) {
  // Without a value the file from SetUp stays, which holds only the state. The key is written here
  // in mixed case and must still be found.
  if (GetParam().vias) configuracao({QStringLiteral("edNFCeNumeroVias=") + QString::fromUtf8(GetParam().vias)});
  EXPECT_EQ(TNFCe().numero_vias_impressao, GetParam().esperadas);
}

// Anything below one, and the missing key, gives one copy; 3 passes unchanged, so there is a lower
// limit and no upper one within these cases.
INSTANTIATE_TEST_SUITE_P(Limites, NFCeVias,
                         ::testing::Values(CasoVias{nullptr, 1}, CasoVias{"0", 1}, CasoVias{"-2", 1}, CasoVias{"1", 1},
                                           CasoVias{"3", 3}));

struct CasoJustificativa {
  const char* nome;
  const char* texto;
  bool mantida;
};
void PrintTo(const CasoJustificativa& c, std::ostream* os) { *os << c.nome; }

class NFCeJustificativa : public NFCeConfiguracaoTest, public ::testing::WithParamInterface<CasoJustificativa> {};

// The limit of 15 agrees with the shortest contingency reason the document layout accepts, so a
// shorter text is replaced as a whole and not padded.
TEST_P(NFCeJustificativa, AReasonShorterThanFifteenCharactersIsReplaced) {
  const QString t = QString::fromUtf8(GetParam().texto);
  configuracao({QStringLiteral("EDNFCEJUSTIFICATIVACONTINGENCIA=") + t});
  EXPECT_EQ(TNFCe().justificativa_contingencia,
            GetParam().mantida ? t : QStringLiteral("Problemas com a conexão de internet"));
}

// The accented cases show that characters are counted and not bytes: "Conexão caída" has 13
// letters but takes 15 bytes in UTF-8, and it must still be replaced. The two added dots bring it
// to 15 characters, and it is kept.
INSTANTIATE_TEST_SUITE_P(
    Limites, NFCeJustificativa,
    ::testing::Values(CasoJustificativa{"Catorze", "Sem internet!!", false},           // 14
                      CasoJustificativa{"Quinze", "Sem internet!!!", true},            // 15
                      CasoJustificativa{"TrezeAcentuadas", "Conexão caída", false},    // 13 letters, accented
                      CasoJustificativa{"QuinzeAcentuadas", "Conexão caída..", true},  // 15 letters, accented
                      CasoJustificativa{"Vazia", "", false}));

// Building the component is what creates the folders, with nothing issued yet. The schemas folder
// is just named in the configuration, since its contents have to be supplied and an empty folder
// would be of no use.
TEST_F(NFCeConfiguracaoTest, TheSixWorkFoldersAreMadeAndTheSchemasFolderIsNot) {
  TNFCe nfce;
  const QString base = programDir() + QStringLiteral("/NFCe/");
  for (const char* p :
       {"NFCeVenda", "NFCeInutilizacao", "NFCeEvento", "NFCeLogs", "NFCeCancelamento", "NFCeContingencia"})
    EXPECT_TRUE(QFileInfo(base + QLatin1String(p)).isDir()) << p;
  EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("Schemas")));
  const TConfiguracoesNFe& c = nfce.Configuracoes();
  // Each path ends with a slash, so a file name can be appended to it directly.
  EXPECT_EQ(c.Arquivos().PathNFe, base + QStringLiteral("NFCeVenda/"));
  EXPECT_EQ(c.Arquivos().PathInu, base + QStringLiteral("NFCeInutilizacao/"));
  EXPECT_EQ(c.Arquivos().PathEvento, base + QStringLiteral("NFCeEvento/"));
  EXPECT_EQ(c.Arquivos().PathSalvar(), base + QStringLiteral("NFCeLogs/"));
  EXPECT_EQ(c.Arquivos().PathSchemas(), base + QStringLiteral("Schemas/"));
  EXPECT_EQ(nfce.path_cancelamento, base + QStringLiteral("NFCeCancelamento/"));
  EXPECT_EQ(nfce.path_contingencia, base + QStringLiteral("NFCeContingencia/"));
}

TEST_F(NFCeConfiguracaoTest, FoldersWrittenInAnotherLetterCaseAreFoundAndKept) {
  // The existing folder has another spelling at both levels. The set-up must take over these
  // names, and it makes the absent folders inside the existing "nfce", as path_contingencia shows.
  ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/nfce/NFCEVENDA")));
  TNFCe nfce;
  EXPECT_EQ(nfce.Configuracoes().Arquivos().PathNFe, programDir() + QStringLiteral("/nfce/NFCEVENDA/"));
  EXPECT_EQ(nfce.path_contingencia, programDir() + QStringLiteral("/nfce/NFCeContingencia/"));
  // On a file system that tells letter case apart, a second NFCe folder would split the shop's
  // archive in two.
  EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/NFCe")));
}

TEST_F(NFCeConfiguracaoTest, AFolderThatCannotBeMadeStopsWithItsMessage) {
  // A plain file takes the name of the base folder, so no folder can be made below it. The
  // operator sees a message naming the NFCeVenda path and the construction ends with an
  // AbortException.
  escrever(QStringLiteral("NFCe"), "a file where the folder should be");
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("NFCeVenda/\" não encontrado."));
  EXPECT_THROW(TNFCe(), ui::AbortException);
}

struct CasoBobina {
  bool mm58;
  double direita, esquerda;
  int largura;
};
void PrintTo(const CasoBobina& c, std::ostream* os) { *os << (c.mm58 ? "Bobina58mm" : "Bobina80mm"); }

class NFCeBobina : public NFCeConfiguracaoTest, public ::testing::WithParamInterface<CasoBobina> {};

// The paper is chosen by IMP_58 in the cashier's section: 1 for the 58 mm roll, 0 for the 80 mm
// one. Margins and width change together.
TEST_P(NFCeBobina, TheCashierPrintersPaperSetsMarginsAndWidth) {
  const CasoBobina c = GetParam();
  escrever(
      QStringLiteral("impressoras.ini"),
      QStringLiteral("[CAIXA]\nSERVIDOR=srv\nIMPRESSORA=termica\nMODELO=1\nIMP_58=%1\n").arg(c.mm58 ? 1 : 0).toUtf8());
  TNFCe nfce;
  const vvnLayouts::TVUVeNFeDANFCeFortes& d = nfce.DanfeFortes();
  EXPECT_DOUBLE_EQ(d.MargemDireita, c.direita);
  EXPECT_DOUBLE_EQ(d.MargemEsquerda, c.esquerda);
  EXPECT_EQ(d.LarguraBobina, c.largura);
  // With MODELO=1 the server "srv" and the printer "termica" become the network path
  // \\srv\termica.
  EXPECT_EQ(d.Impressora, QStringLiteral("\\\\srv\\termica"));
}

// The narrow roll gets margins of 0.5 and 0.3 with width 200, the wide one 5.2 and 1.5 with width
// 290.
INSTANTIATE_TEST_SUITE_P(Papel, NFCeBobina,
                         ::testing::Values(CasoBobina{true, 0.5, 0.3, 200}, CasoBobina{false, 5.2, 1.5, 290}));

TEST_F(NFCeConfiguracaoTest, CompanyOnesCertificateAndCodeComeThroughTheSecretModule) {
  // The password and the code are stored ciphered, the other columns as plain text. The stored
  // code has spaces around it, to show that they are removed after deciphering.
  conn().execScript(QStringLiteral("update empresas set nfce_arquivopfx = '/certificados/loja.pfx', nfce_senha = '%1', "
                                   "nfce_numeroserie = '4a 5b 6c', nfce_idtoken = '2', nfce_token = '%2' "
                                   "where emp_001 = 1;")
                        .arg(seg::GuardarSegredo(QStringLiteral("senha do pfx")),
                             seg::GuardarSegredo(QStringLiteral("  CSC-DA-LOJA-123 "))));
  TNFCe nfce;
  const TConfiguracoesNFe& c = nfce.Configuracoes();
  EXPECT_EQ(c.Certificados().ArquivoPFX(), QStringLiteral("/certificados/loja.pfx"));
  EXPECT_EQ(c.Certificados().Senha(), QByteArray("senha do pfx"));
  // The serial number loses its spaces and is put in capitals, "4a 5b 6c" to "4A5B6C", and the
  // code's identifier "2" is filled with zeros to six digits below.
  EXPECT_EQ(c.Certificados().NumeroSerie(), QStringLiteral("4A5B6C"));
  EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000002"));
  EXPECT_EQ(c.Geral().CSC(), QStringLiteral("CSC-DA-LOJA-123"));
}

// ------------------------------------------------------------------ signing

class NFCeAssinaturaTest : public NFCeConfiguracaoTest {
 protected:
  // One signing environment serves each test of a suite. The derived parameterised suite runs this
  // pair for itself, so the pointer is set to null after deletion and made anew there.
  static void SetUpTestSuite() {
    NFCeConfiguracaoTest::SetUpTestSuite();
    amb_ = new AmbienteAssinaturaNFe;
  }
  static void TearDownTestSuite() {
    delete amb_;
    amb_ = nullptr;
    NFCeConfiguracaoTest::TearDownTestSuite();
  }
  // Runs after the base set-up, which empties the same columns. Company 1 then holds the test
  // certificate with its ciphered password and code, so a component built from here on is able to
  // sign.
  void SetUp() override {
    NFCeConfiguracaoTest::SetUp();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    conn().execScript(QStringLiteral("update empresas set nfce_arquivopfx = '%1', nfce_senha = '%2', "
                                     "nfce_idtoken = '1', nfce_token = '%3' where emp_001 = 1;")
                          .arg(amb_->empresa.pfx, seg::GuardarSegredo(QString::fromUtf8(kvtest::kSenhaCertificadoNFe)),
                               seg::GuardarSegredo(kCSCTeste)));
  }
  void TearDown() override {
    app::setClock({});
    NFCeConfiguracaoTest::TearDown();
  }

  // The tests' NFC-e signed on the component (the zone and the QR-code
  // addresses are the issuer's part, set here as it would).
  static NotaFiscal& assinarNota(TNFCe& nfce) {
    // Prepares the component, fills one document and signs it. The reference it returns belongs to
    // the component's list, so it may be used only while that component lives.
    auto& c = nfce.Configuracoes();
    c.Arquivos().setIniServicos(kvtest::pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) +
                                QStringLiteral("/servicos_nfce_qrcode_teste.ini"));
    // Keeps the signed XML from being written to the work folders.
    c.Arquivos().Salvar = false;
    // Manual mode with a fixed -03:00 makes the document's times independent of the zone of the
    // machine that runs the tests.
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    NotaFiscal& n = nfce.NotasFiscais().Add();
    kvtest::PreencherNFCeCompleta(n.NFe());
    // Emptied before signing, so that no QR-code data from the filled sample is carried over into
    // this document.
    n.NFe().infNFeSupl = TinfNFeSupl();
    n.Assinar();
    return n;
  }

  // Signs on a component set up from the current settings (with the issuing
  // profile when asked); xmlsec1's verdict, or what raised.
  static QString assinarEVerificar(bool perfilAutorizacao) {
    // Empty text means xmlsec1 accepted the signature. Verdict and exception come back through the
    // same string, and the prefix "raised: " tells a failed set-up or signing from a signature
    // that was made but did not verify.
    try {
      TNFCe nfce;
      // Applied after the set-up and before signing, so the profile's choices replace those read
      // from the settings.
      if (perfilAutorizacao) nfce.AplicarPerfilAutorizacao();
      return kvtest::ErrosXmlsec(assinarNota(nfce).XMLAssinado(), *amb_);
    } catch (const std::exception& e) {
      return QStringLiteral("raised: ") + QString::fromUtf8(e.what());
    }
  }

  static AmbienteAssinaturaNFe* amb_;
};
AmbienteAssinaturaNFe* NFCeAssinaturaTest::amb_ = nullptr;

struct CasoAssinador {
  const char* chave;  // nullptr: no key
  dfe::TSSLXmlSignLib provedor;
};
void PrintTo(const CasoAssinador& c, std::ostream* os) {
  *os << (c.chave ? std::string("Valor") + c.chave : "SemChave");
}

class NFCeAssinador : public NFCeAssinaturaTest, public ::testing::WithParamInterface<CasoAssinador> {};

// Each stored choice is signed twice, with and without the issuing profile. For "2" the component
// reports the MSXML provider, and the signature must verify all the same; the file keeps the
// shop's choice unchanged.
TEST_P(NFCeAssinador, EveryStoredSigningChoiceSignsAndTheStoredValueStays) {
  const CasoAssinador caso = GetParam();
  QStringList linhas{QStringLiteral("CBNFCEUF=SP")};
  if (caso.chave) linhas << QStringLiteral("CBNFCEXMLSIGNLIB=") + QString::fromUtf8(caso.chave);
  configuracao(linhas);
  const QByteArray antes = readFile(QStringLiteral("configuracao.ini"));
  EXPECT_EQ(TNFCe().Configuracoes().Geral().SSLXmlSignLib(), caso.provedor);
  EXPECT_EQ(assinarEVerificar(false), QString());
  EXPECT_EQ(assinarEVerificar(true), QString());
  EXPECT_EQ(readFile(QStringLiteral("configuracao.ini")), antes);
}

// Apart from "2", each value and the missing key lead to libxml2, so settings written for another
// signing library still work.
INSTANTIATE_TEST_SUITE_P(Chaves, NFCeAssinador,
                         ::testing::Values(CasoAssinador{nullptr, dfe::xsLibXml2}, CasoAssinador{"0", dfe::xsLibXml2},
                                           CasoAssinador{"1", dfe::xsLibXml2}, CasoAssinador{"2", dfe::xsMsXml},
                                           CasoAssinador{"3", dfe::xsLibXml2}, CasoAssinador{"4", dfe::xsLibXml2}));

TEST_F(NFCeConfiguracaoTest, AProviderThePlatformDoesNotHaveStopsTheSetUpWithItsMessage) {
  struct Caso {
    const char* linha;
    const char* mensagem;  // empty: the set-up passes
  };
  // A choice that names a library this platform lacks stops the set-up with the library's own
  // message, whether it comes from the combined key or from a single one. Value 4 of the combined
  // key passes, while value 4 of the HTTP key does not.
  const Caso casos[] = {
      {"CBNFCETIPOEMISSAOSSLLIB=2", "Suporte a libCapicom foi desativado"},
      {"CBNFCETIPOEMISSAOSSLLIB=3", "Suporte a libCapicom foi desativado"},
      {"CBNFCETIPOEMISSAOSSLLIB=4", ""},
      {"CBNFCECRYPTLIB=2", "Suporte a libCapicom foi desativado"},
      {"CBNFCECRYPTLIB=3", ""},
      {"CBNFCEHTTPLIB=4", "Suporte a \"httpIndy\" disponível apenas em MSWINDOWS"},
      {"CBNFCEHTTPLIB=2", ""},
  };
  for (const Caso& c : casos) {
    // Replaces the whole file with this one line and the state, so no choice from the previous row
    // is left to cause the result.
    configuracao({QString::fromUtf8(c.linha)});
    const QString falha = falhaDaConfiguracao();
    if (*c.mensagem)
      EXPECT_TRUE(falha.startsWith(QString::fromUtf8(c.mensagem))) << c.linha << ": " << falha.toStdString();
    else
      EXPECT_EQ(falha, QString()) << c.linha;
  }
}

TEST_F(NFCeAssinaturaTest, TheBuildShipsTheSchemasASignedDocumentValidatesAgainst) {
  // The macro is a string literal that the compiler joins to the folder name, so the schemas are
  // those of the build's program folder and not of the test's own.
  const QString esquemas = QStringLiteral(KV_PASTA_PROGRAMA "/NFCe/Schemas/");
  ASSERT_TRUE(QFileInfo::exists(esquemas + QStringLiteral("nfe_v4.00.xsd")));
  configuracao({QStringLiteral("CBNFCEUF=SP")});
  TNFCe nfce;
  // Needed because these settings hold only the state, which would leave the layout at version
  // 2.00; the profile raises it to the 4.00 that the schema describes.
  nfce.AplicarPerfilAutorizacao();
  NotaFiscal& n = assinarNota(nfce);
  // Replaces the schemas path the set-up derived from the test's program folder, where no schemas
  // are made, and has to come before Validar reads it.
  nfce.Configuracoes().Arquivos().setPathSchemas(esquemas);
  EXPECT_NO_THROW(n.Validar());
}

TEST_F(NFCeAssinaturaTest, TheIssuingProfileOverwritesTheSettings) {
  // The settings are chosen to disagree with the profile: another layout version, another HTTP
  // library and saving switched off. Together with the QR-code version set by hand below, each
  // check then shows that the profile won.
  configuracao(
      {QStringLiteral("CBNFCEVERSAODF=1"), QStringLiteral("CBNFCEHTTPLIB=3"), QStringLiteral("CKNFCESALVAR=0")});
  TNFCe nfce;
  nfce.Configuracoes().Geral().VersaoQRCode = veqr100;
  nfce.AplicarPerfilAutorizacao();
  const TGeralConfNFe& g = nfce.Configuracoes().Geral();
  EXPECT_EQ(g.ModeloDF(), moNFCe);
  EXPECT_EQ(g.VersaoDF(), ve400);
  EXPECT_EQ(nfce.SSL().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_EQ(g.SSLCryptLib(), dfe::cryWinCrypt);
  EXPECT_EQ(g.SSLHttpLib(), dfe::httpWinINet);
  EXPECT_EQ(g.SSLXmlSignLib(), dfe::xsMsXml);
  EXPECT_TRUE(g.Salvar);
  EXPECT_EQ(g.VersaoQRCode, veqr200);
}

// The second argument is the default for blank text and goes through the same rule: "5" becomes
// 5000 and "1000" stays 1000. The value -2147483 is the lowest whose product with 1000 still fits
// in 32 bits, and like other negatives it gives 0.
TEST(NFCeTempoTexto, TheConversionAsATable) {
  struct Caso {
    const char* texto;
    const char* padrao;
    int ms;
  };
  for (const Caso& c : {Caso{"", "1000", 1000}, Caso{"  ", "5", 5000}, Caso{"12", "1000", 12000}, Caso{"-3", "1000", 0},
                        Caso{"-2147483", "1000", 0}, Caso{"999", "1000", 999000}, Caso{"1500", "1000", 1500}})
    EXPECT_EQ(TempoNFCeMilissegundos(QString::fromUtf8(c.texto), QString::fromUtf8(c.padrao)), c.ms) << c.texto;
  // This exception type derives from std::exception, so falhaDaConfiguracao can turn it into the
  // message that the timing tests compare.
  EXPECT_THROW(TempoNFCeMilissegundos(QStringLiteral("x"), QStringLiteral("1000")), std::invalid_argument);
}

}  // namespace
