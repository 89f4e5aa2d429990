// The outgoing NF-e component's set-up from this terminal's settings: every
// key read back from the NF-e and DANFE components, the defaults, the timing
// texts and the fixed time-out, the failures that end the set-up with its
// warning, the company certificate's expiry warnings (a generated
// certificate, the clock fixed around its expiry) and the DANFE logo.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <ostream>

#include "CertificadoTeste.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "apoio_configuracao_nfe.h"
#include "fiscal/emission/NFeSaida.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "platform/app/Clock.h"
#include "platform/security/Segredos.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace {

using namespace vvnNFe;

// Gives each test a program directory whose configuracao.ini names only the state, the one setting
// the set-up refuses to go without. Tests that need more call configuracao again before they build
// a TNFeSaida, because the settings are read when ConfiguraVUVENFE runs.
class NFeSaidaConfiguracaoTest : public kvtest::ProgramDirTest {
 protected:
  void TearDown() override {
    // The clock is shared by the whole process, so the fixed time of an expiry case would leak
    // into later tests. An empty function removes it.
    app::setClock({});
    ProgramDirTest::TearDown();
  }
  void SetUp() override {
    ProgramDirTest::SetUp();
    configuracao({});
  }
  // configuracao.ini [GERAL] with these lines; the terminal's state (SP) unless they name one.
  void configuracao(QStringList linhas) {
    // The filter looks for the key with its equals sign, so a list holding CBNFCEUF=MS gets no
    // second state line, while {} becomes CBNFCEUF=SP. The list is taken by value, so a case's own
    // lines stay unchanged. A test that wants no state at all has to write the file itself.
    if (linhas.filter(QStringLiteral("CBNFCEUF=")).isEmpty()) linhas << QStringLiteral("CBNFCEUF=SP");
    writeFile(QStringLiteral("configuracao.ini"), kvtest::ConfiguracaoGeralIni(linhas));
  }
};

TEST_F(NFeSaidaConfiguracaoTest, EveryKeyIsReadBackFromTheComponents) {
  // Secrets are first stored through the program's own routine and read back in their stored form.
  // That form then goes into the new file, because the configuracao call further down writes
  // configuracao.ini anew and the two stored lines would be lost.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCEPROXYSENHA"), QStringLiteral("proxy-s3nha"));
  GravarSegredoConfiguracao(QStringLiteral("EDNFCETOKEN"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
  const QString proxy = LerGeralTexto(QStringLiteral("EDNFCEPROXYSENHA"), QString());
  const QString csc = LerGeralTexto(QStringLiteral("EDNFCETOKEN"), QString());
  // Proves that the text carried over is the protected form. With plain text in the file, the
  // ProxyPass check below would pass without any deciphering.
  ASSERT_TRUE(seg::EhSegredoGuardado(proxy));
  // Values such as 8 attempts and an interval of 2500 differ from the defaults 5 and 1000, so a
  // key that is no longer read shows up as a failure. The combo keys hold an index:
  // CBNFCEFORMAEMISSAO=5 must arrive as teSVCAN and CBNFCEVERSAODF=3 as ve400.
  configuracao({QStringLiteral("CBNFETIPODANFE=2"), QStringLiteral("CBNFCETIPODANFE=4"),
                QStringLiteral("EDNFCECAMINHOCERTIFICADO=/certificados/empresa.pfx"),
                QStringLiteral("EDNFCENUMSERIECERTIFICADO="), QStringLiteral("CKNFCEEXIBIRERROSCHEMA=0"),
                QStringLiteral("CKNFCERETIRARACENTOS=1"), QStringLiteral("EDNFCEFORMATOALERTA=Campo %TAG% ruim"),
                QStringLiteral("CBNFCEFORMAEMISSAO=5"), QStringLiteral("CBNFCEVERSAODF=3"),
                QStringLiteral("EDNFCEIDTOKEN=2"), QStringLiteral("EDNFCETOKEN=") + csc,
                QStringLiteral("CKNFCESALVAR=1"), QStringLiteral("CBNFCETIPOEMISSAOSSLLIB=1"),
                QStringLiteral("CBNFCEUF=MS"), QStringLiteral("RGNFCETIPOAMB=1"), QStringLiteral("CKNCFEVISUALIZAR=1"),
                QStringLiteral("CKNCFESALVARSOAP=1"), QStringLiteral("CKNCFEAJUSTARAUT=1"),
                QStringLiteral("EDNFCEAGUARDAR=4"), QStringLiteral("EDNFCETENTATIVAS=8"),
                QStringLiteral("EDNFCEINTERVALO=2500"), QStringLiteral("EDNFCEPROXYHOST=proxy.local"),
                QStringLiteral("EDNFCEPROXYPORTA=3128"), QStringLiteral("EDNFCEPROXYUSER=escritorio"),
                QStringLiteral("EDNFCEPROXYSENHA=") + proxy});
  Projeto.sSiteDevSistema = QStringLiteral("www.kestrova.com.br");
  Projeto.sInfoDevSistema1 = QStringLiteral("Kestrova Retaguarda");

  TNFeSaida nfe;
  ScriptedDialogs d;  // a certificate file without password is not checked: nothing shown
  ASSERT_TRUE(nfe.ConfiguraVUVENFE());
  EXPECT_TRUE(d.shown().empty());

  const vvnLayouts::TVUVeNFeDANFeRL& danfe = nfe.DANFe();
  EXPECT_EQ(danfe.TipoDANFE(), dfe::tiPaisagem);  // its own key, not the NFC-e's
  EXPECT_TRUE(danfe.MostraPreview);
  EXPECT_EQ(danfe.Site, QStringLiteral("www.kestrova.com.br"));
  EXPECT_EQ(danfe.Sistema, QStringLiteral("Kestrova Retaguarda"));
  EXPECT_EQ(danfe.ImprimeTributos, vvnLayouts::trbSeparadamente);
  // No image was written to the program directory, so the logo stays empty; the last test covers
  // the other case.
  EXPECT_EQ(danfe.Logo, QString());
  EXPECT_DOUBLE_EQ(danfe.MargemSuperior, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemInferior, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemEsquerda, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemDireita, 0.7);
  EXPECT_FALSE(danfe.ExibeCampoFatura);
  EXPECT_EQ(danfe.CasasDecimais()->MaskqCom(), QStringLiteral(",0.00"));
  EXPECT_EQ(danfe.PathPDF(), programDir() + QStringLiteral("/NFe/PDF/"));
  // Compares addresses: the NF-e component must point at the very DANFE object configured above,
  // not at another one with equal values.
  EXPECT_EQ(nfe.NFe().DANFE(), &nfe.DANFe());

  const TConfiguracoesNFe& c = nfe.NFe().Configuracoes();
  EXPECT_EQ(c.Certificados().ArquivoPFX(), QStringLiteral("/certificados/empresa.pfx"));
  EXPECT_EQ(c.Certificados().NumeroSerie(), QString());
  EXPECT_TRUE(c.Geral().ExibirErroSchema);  // always on, whatever the NFC-e key says
  EXPECT_TRUE(c.Geral().RetirarAcentos);
  EXPECT_EQ(c.Geral().FormatoAlerta(), QStringLiteral("Campo %TAG% ruim"));
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::teSVCAN);
  // The index read from the settings is kept beside the component's enum value, so both have to
  // agree: 5 here and teSVCAN above.
  EXPECT_EQ(nfe.iFormaEmissao, 5);
  EXPECT_EQ(c.Geral().ModeloDF(), moNFe);
  EXPECT_EQ(c.Geral().VersaoDF(), ve400);
  // The id is padded with zeros to six digits: 2 in the file becomes 000002.
  EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000002"));
  EXPECT_EQ(c.Geral().CSC(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));  // deciphered
  EXPECT_TRUE(c.Geral().Salvar);
  EXPECT_EQ(c.Geral().SSLLib(), dfe::libOpenSSL);

  EXPECT_EQ(c.WebServices().UF(), QStringLiteral("MS"));
  // Index 1 selects homologation and index 0, also the default, selects production. Swapping the
  // two would send test documents to the live service.
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taHomologacao);
  EXPECT_EQ(nfe.iAmbiente, 1);
  EXPECT_TRUE(c.WebServices().Visualizar);
  EXPECT_TRUE(c.WebServices().Salvar);
  EXPECT_TRUE(c.WebServices().AjustaAguardaConsultaRet);
  // The file says 4, which is taken as seconds and becomes 4000 ms. The interval of 2500 two lines
  // below is already in milliseconds and stays as it is.
  EXPECT_EQ(c.WebServices().AguardarConsultaRet, 4000u);
  EXPECT_EQ(c.WebServices().Tentativas(), 8);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 2500u);
  EXPECT_EQ(c.WebServices().TimeOut(), 60000);
  EXPECT_EQ(c.WebServices().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_EQ(c.WebServices().QuebradeLinha, QStringLiteral("|"));
  EXPECT_EQ(c.WebServices().ProxyHost(), QStringLiteral("proxy.local"));
  EXPECT_EQ(c.WebServices().ProxyPort(), QStringLiteral("3128"));
  EXPECT_EQ(c.WebServices().ProxyUser(), QStringLiteral("escritorio"));
  EXPECT_EQ(c.WebServices().ProxyPass(), QStringLiteral("proxy-s3nha"));
  EXPECT_EQ(c.RespTec().IdCSRT(), 0);

  kvtest::ConferirArquivosFixosNFe(c);
  const QString nfeDir = programDir() + QStringLiteral("/NFe/");
  EXPECT_EQ(c.Arquivos().PathNFe, nfeDir + QStringLiteral("NFeVenda/"));
  EXPECT_EQ(c.Arquivos().PathInu, nfeDir + QStringLiteral("NFeInutilizacao/"));
  EXPECT_EQ(c.Arquivos().PathEvento, nfeDir + QStringLiteral("NFeEvento/"));
  EXPECT_EQ(nfe.path_cancelamento, nfeDir + QStringLiteral("NFeCancelamento/"));
  EXPECT_EQ(nfe.path_correcao, nfeDir + QStringLiteral("NFeCorrecao/"));
  // The set-up itself creates these folders, since the test has written nothing but the settings.
  // The folder name is printed on failure because the loop shares one expectation.
  for (const char* pasta : {"NFeVenda", "NFeInutilizacao", "NFeEvento", "NFeLogs", "NFeCancelamento", "NFeCorrecao", "PDF"})
    EXPECT_TRUE(QFileInfo(nfeDir + QLatin1String(pasta)).isDir()) << pasta;
  EXPECT_FALSE(QFileInfo::exists(nfeDir + QStringLiteral("Schemas")));  // comes with the program
}

TEST_F(NFeSaidaConfiguracaoTest, WithoutTheStateTheSetUpStopsNamingItsSetting) {
  // Written directly because configuracao would add CBNFCEUF=SP. It replaces the file that SetUp
  // left.
  writeFile(QStringLiteral("configuracao.ini"), kvtest::ConfiguracaoGeralIni({}));
  TNFeSaida nfe;
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("CBNFCEUF"));
  EXPECT_FALSE(nfe.ConfiguraVUVENFE());
  // Exactly one message: the set-up stops at the missing state and no second warning follows.
  EXPECT_EQ(d.shown().size(), 1u);
}

// Runs on the file from SetUp, with CBNFCEUF=SP as its only line. These values are what a terminal
// gets for keys it never saved, production environment included, so changing a default changes
// such terminals.
TEST_F(NFeSaidaConfiguracaoTest, WithOnlyTheStateTheDefaultsHold) {
  TNFeSaida nfe;
  ScriptedDialogs d;
  ASSERT_TRUE(nfe.ConfiguraVUVENFE());
  EXPECT_TRUE(d.shown().empty());
  const TConfiguracoesNFe& c = nfe.NFe().Configuracoes();
  EXPECT_EQ(nfe.DANFe().TipoDANFE(), dfe::tiSemGeracao);
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::teNormal);
  EXPECT_EQ(c.Geral().VersaoDF(), ve200);
  EXPECT_EQ(c.Geral().SSLLib(), dfe::libOpenSSL);
  EXPECT_EQ(c.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(nfe.iAmbiente, 0);
  EXPECT_EQ(nfe.iFormaEmissao, 0);
  EXPECT_EQ(c.WebServices().AguardarConsultaRet, 1000u);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(c.WebServices().Tentativas(), 5);
  EXPECT_EQ(c.Certificados().ArquivoPFX(), QString());
  EXPECT_EQ(c.Certificados().Senha(), QByteArray());
}

// One row of the timing table: the lines put into the settings and the values expected afterwards,
// with waiting time and interval in milliseconds and attempts as a plain count.
struct CasoTempoNFe {
  const char* nome;
  QStringList linhas;
  unsigned aguardar, intervalo;
  int tentativas;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct. It
// makes the output show the case's name; without it the struct would be printed as raw bytes. No
// name generator is given below, so the tests themselves are numbered.
void PrintTo(const CasoTempoNFe& c, std::ostream* os) { *os << c.nome; }

// Parameterised tests need a suite of their own, as GoogleTest does not allow TEST_F and TEST_P to
// share one. Deriving from the fixture keeps its SetUp, TearDown and configuracao.
class NFeSaidaTempos : public NFeSaidaConfiguracaoTest, public ::testing::WithParamInterface<CasoTempoNFe> {};

TEST_P(NFeSaidaTempos, TimingTextsAndTheFixedTimeOut) {
  const CasoTempoNFe& caso = GetParam();
  configuracao(caso.linhas);
  TNFeSaida nfe;
  ASSERT_TRUE(nfe.ConfiguraVUVENFE());
  const dfe::TWebServicesConf& ws = nfe.NFe().Configuracoes().WebServices();
  EXPECT_EQ(ws.AguardarConsultaRet, caso.aguardar);
  EXPECT_EQ(ws.IntervaloTentativas(), caso.intervalo);
  EXPECT_EQ(ws.Tentativas(), caso.tentativas);
  EXPECT_EQ(ws.TimeOut(), 60000);
}

// Small numbers count as seconds, so 3 gives 3000 and 2 gives 2000, while 2500 and 1500 are kept
// as milliseconds. No row pins the point where the reading changes. A blank value, even a single
// space, gives the same 1000, 1000 and 5 as an absent key instead of a conversion error.
INSTANTIATE_TEST_SUITE_P(
    Textos, NFeSaidaTempos,
    ::testing::Values(
        CasoTempoNFe{"SegundosViramMilissegundos", {"EDNFCEAGUARDAR=3", "EDNFCEINTERVALO=2"}, 3000, 2000, 5},
        CasoTempoNFe{"MilissegundosFicam", {"EDNFCEAGUARDAR=2500", "EDNFCEINTERVALO=1500"}, 2500, 1500, 5},
        CasoTempoNFe{"BrancosTomamOPadrao", {"EDNFCEAGUARDAR= ", "EDNFCETENTATIVAS=", "EDNFCEINTERVALO="}, 1000, 1000, 5},
        CasoTempoNFe{"TentativasLidas", {"EDNFCETENTATIVAS=2"}, 1000, 1000, 2},
        // the NFC-e's time-out key changes neither the interval nor the fixed minute
        CasoTempoNFe{"TimeOutDaNFCeIgnorado", {"EDNFCETIMEOUT=5", "EDNFCEINTERVALO=3"}, 1000, 3000, 5}));

// One row of the failure table: either a settings line that cannot be used or a file that blocks a
// folder, together with the text the warning has to carry.
struct CasoFalha {
  const char* nome;
  QStringList linhas;
  const char* arquivoNoLugarDaPasta;  // a file where a work folder should be
  const char* detalhe;                // part of the warning's detail
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class NFeSaidaFalhas : public NFeSaidaConfiguracaoTest, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(NFeSaidaFalhas, AFailingStepEndsTheSetUpWithItsWarning) {
  const CasoFalha& caso = GetParam();
  configuracao(caso.linhas);
  // A plain file under the folder's name keeps the folder from being created. The pointer is null
  // in the rows where a settings line causes the failure.
  if (caso.arquivoNoLugarDaPasta) writeFile(QLatin1String(caso.arquivoNoLugarDaPasta), "not a folder");
  TNFeSaida nfe;
  ScriptedDialogs d;
  // The fixed opening and the detail are checked separately, so a row needs to give only the part
  // of the detail that identifies its cause.
  d.expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("Erro ao carregar parâmetros da NFE! Verifique as configurações! Detalhes do erro:\n"))
      .containing(QString::fromUtf8(caso.detalhe));
  EXPECT_FALSE(nfe.ConfiguraVUVENFE());
  // A single dialog shows that the failing step ended the set-up and was reported once.
  EXPECT_EQ(d.shown().size(), 1u);
}

// Blank numbers take a default, but text that is no whole number is an error: abc, tres, and also
// 2,5 because of its comma. For the emission form 12 is a number but matches no form, and there
// the detail names the key instead of quoting the value.
INSTANTIATE_TEST_SUITE_P(
    Passos, NFeSaidaFalhas,
    ::testing::Values(CasoFalha{"AguardarNaoNumerico", {"EDNFCEAGUARDAR=abc"}, nullptr, "'abc' não é um valor inteiro válido"},
                      CasoFalha{"TentativasNaoNumericas", {"EDNFCETENTATIVAS=tres"}, nullptr, "'tres'"},
                      CasoFalha{"IntervaloComVirgula", {"EDNFCEINTERVALO=2,5"}, nullptr, "'2,5'"},
                      CasoFalha{"FormaDeEmissaoInexistente", {"CBNFCEFORMAEMISSAO=12"}, nullptr, "CBNFCEFORMAEMISSAO"},
                      CasoFalha{"PastaQueNaoPodeSerCriada", {}, "NFe/NFeVenda", "não pôde ser criado"}));

// The expiry warnings, with the clock fixed this many seconds before the
// generated certificate's expiry (negative: after it).
struct CasoValidade {
  const char* nome;
  // Subtracted from the expiry to get the fixed time, so 60 means one minute before it and -60 one
  // minute after.
  qint64 segundosAntes;
  const char* aviso;  // nullptr: nothing shown
};
void PrintTo(const CasoValidade& c, std::ostream* os) { *os << c.nome; }

class NFeSaidaValidade : public NFeSaidaConfiguracaoTest, public ::testing::WithParamInterface<CasoValidade> {};

// Runs the set-up twice: once at the real time to learn the certificate's expiry, then with a new
// component and the clock fixed relative to that moment.
TEST_P(NFeSaidaValidade, TheCertificatesExpiryIsWarnedAroundTenDays) {
  const CasoValidade& caso = GetParam();
  const kvtest::CertificadoTeste cert =
      kvtest::CriarCertificadoTeste(programDir(), QStringLiteral("empresa"), "s3nha-cert", QStringLiteral("0A1B"),
                                    QStringLiteral("/C=BR/O=Teste/CN=EMPRESA TESTE:11222333000181"), 30);
  // This must be the password the certificate was created with. With a wrong one the certificate
  // could not be opened, and the expiry read below would not be available.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QStringLiteral("s3nha-cert"));
  const QString senha = LerGeralTexto(QStringLiteral("EDNFCESENHACERTIFICADO"), QString());
  configuracao({QStringLiteral("EDNFCECAMINHOCERTIFICADO=") + cert.pfx,
                QStringLiteral("EDNFCESENHACERTIFICADO=") + senha});

  TNFeSaida leitura;  // today the certificate has thirty days: no warning, and its expiry is known
  {
    ScriptedDialogs d;
    ASSERT_TRUE(leitura.ConfiguraVUVENFE());
    ASSERT_TRUE(d.shown().empty());
  }
  // Taken from the loaded certificate rather than computed as today plus thirty days, because the
  // rows go down to the exact second, as DezDiasExatos does.
  const dfe::DataHora venc = leitura.NFe().SSL().CertDataVenc();
  const QDateTime agora = QDateTime(venc.Data(), venc.Hora()).addSecs(-caso.segundosAntes);
  // The lambda holds its own copy of the time, so it stays valid after this function's locals are
  // gone, until TearDown removes it.
  app::setClock([agora] { return agora; });

  TNFeSaida nfe;
  ScriptedDialogs d;
  if (caso.aviso) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(caso.aviso));
  // True in every row, even for an expired certificate: the expiry is only a warning and does not
  // end the set-up as the failures above do.
  EXPECT_TRUE(nfe.ConfiguraVUVENFE());
  EXPECT_EQ(d.shown().size(), caso.aviso ? 1u : 0u);
}

// Seconds in a day: 24 * 60 * 60.
constexpr qint64 kDia = 86400;
// The message counts whole days left, rounded down: 864060 seconds / 86400 gives 10, 86460 gives 1
// and 60 gives 0. Eleven days and a minute is still silent, while ten days to the second already
// warns. Once the time is past, the text changes and carries no count.
INSTANTIATE_TEST_SUITE_P(
    Dias, NFeSaidaValidade,
    ::testing::Values(CasoValidade{"OnzeDias", 11 * kDia + 60, nullptr},
                      CasoValidade{"DezDiasEUmMinuto", 10 * kDia + 60, "O certificado expira em 10 dia(s)!"},
                      CasoValidade{"DezDiasExatos", 10 * kDia, "O certificado expira em 10 dia(s)!"},
                      CasoValidade{"UmDia", kDia + 60, "O certificado expira em 1 dia(s)!"},
                      CasoValidade{"MenosDeUmDia", 60, "O certificado expira em 0 dia(s)!"},
                      CasoValidade{"ExpirouHaUmMinuto", -60, "O certificado da empresa expirou!"},
                      CasoValidade{"ExpirouHaUmMes", -30 * kDia, "O certificado da empresa expirou!"}));

TEST_F(NFeSaidaConfiguracaoTest, ACertificateThatCannotBeLoadedIsNotReportedHere) {
  // A password is needed for this test to mean anything: without one the certificate file is not
  // checked at all, and silence would prove nothing.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QStringLiteral("qualquer"));
  const QString senha = LerGeralTexto(QStringLiteral("EDNFCESENHACERTIFICADO"), QString());
  // The path lies inside the test's own directory, where no such file was created, so loading is
  // bound to fail on every machine.
  configuracao({QStringLiteral("EDNFCECAMINHOCERTIFICADO=") + programDir() + QStringLiteral("/nao-existe.pfx"),
                QStringLiteral("EDNFCESENHACERTIFICADO=") + senha});
  TNFeSaida nfe;
  ScriptedDialogs d;
  EXPECT_TRUE(nfe.ConfiguraVUVENFE());
  EXPECT_TRUE(d.shown().empty());
}

// Two set-ups with separate components: the first finds no image and still succeeds with an empty
// logo, the second runs after the file was written and has to pick it up.
TEST_F(NFeSaidaConfiguracaoTest, TheLogoIsTakenOnlyWhenTheFileIsThere) {
  {
    TNFeSaida nfe;
    ASSERT_TRUE(nfe.ConfiguraVUVENFE());
    EXPECT_EQ(nfe.DANFe().Logo, QString());
  }
  writeFile(QStringLiteral("imagens/LogoDanfe.png"), "\x89PNG");  // any letter case names the same file
  TNFeSaida nfe;
  ASSERT_TRUE(nfe.ConfiguraVUVENFE());
  // Canonical paths let a different spelling of the same file pass. For a file that does not exist
  // canonicalFilePath returns an empty string, so an empty Logo cannot match the image just
  // written.
  EXPECT_EQ(QFileInfo(nfe.DANFe().Logo).canonicalFilePath(),
            QFileInfo(programDir() + QStringLiteral("/imagens/LogoDanfe.png")).canonicalFilePath());
}

}  // namespace
