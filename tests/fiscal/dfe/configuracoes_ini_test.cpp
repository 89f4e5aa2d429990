// The configuration saved to and read from an ini: every key, the passwords
// with and without a key (and in the older scrambled form), ordinals, the
// CSRT and a refused provider.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "apoio_dfe.h"
#include "fiscal/dfe/Configuracoes.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniAbstrato.h"
#include "platform/ini/IniComposto.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Gives each test a program folder and a secrets key file of its own, both in a temporary folder,
// so nothing is read from or written to a real installation.
class ConfiguracoesIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test runs against an unusable folder.
    ASSERT_TRUE(pasta_.isValid());
    app::setProgramDir(pasta_.path());
    // Stored passwords depend on this key file. Writing and reading happen within the same test,
    // under the same key.
    seg::DefinirArquivoChaveInstalacao(pasta_.path() + u("/chave.key"));
  }
  void TearDown() override {
    // Both settings outlive the fixture object, and they would point into a folder that is about
    // to be deleted; the tests that follow start from empty ones.
    seg::DefinirArquivoChaveInstalacao(QString());
    app::setProgramDir(QString());
  }

  // Every setting away from its initial value.
  static void preencher(TConfiguracoes& c) {
    // Values that differ from the initial ones make a setting that is not written, or not read
    // back, show up as a difference.
    TGeralConf& g = c.Geral();
    // One call chooses the three providers at once; the table below expects them as SSLCryptLib 1,
    // SSLHttpLib 3 and SSLXmlSignLib 4.
    g.setSSLLib(libOpenSSL);
    g.FormaEmissao = teSVCAN;
    g.Salvar = false;
    g.ExibirErroSchema = false;
    g.setFormatoAlerta(u("%TAG%: %MSG%"));
    g.RetirarAcentos = false;
    g.RetirarEspacos = false;
    g.IdentarXML = true;
    g.ValidarDigest = false;
    TWebServicesConf& ws = c.WebServices();
    ws.setUF(u("PR"));
    ws.TimeZoneConf().setModoDeteccao(tzManual);
    ws.TimeZoneConf().setTimeZoneStr(u("-02:00"));
    ws.setProxyHost(u("proxy.loja"));
    ws.setProxyPort(u("3128"));
    ws.setProxyUser(u("caixa"));
    ws.setProxyPass(u("senhaProxyçã"));
    ws.Ambiente = taProducao;
    ws.Salvar = true;
    ws.setTimeOut(15000);
    ws.setTimeOutPorThread(true);
    ws.Visualizar = true;
    ws.AjustaAguardaConsultaRet = true;
    ws.AguardarConsultaRet = 2500;
    ws.setIntervaloTentativas(3000);
    ws.setTentativas(7);
    ws.setSSLType(LT_TLSv1_3);
    ws.QuebradeLinha = u(";");
    TCertificadosConf& cert = c.Certificados();
    cert.setURLPFX(u("https://127.0.0.1/cert.pfx"));
    cert.setArquivoPFX(u("/certs/empresa.pfx"));
    cert.setSenha("senha do certificado");
    // Given in lower case and expected as 0A1B in the ini and in the facade.
    cert.setNumeroSerie(u("0a1b"));
    cert.VerificarValidade = false;
    TArquivosConf& a = c.Arquivos();
    a.setPathSalvar(u("/dados/docs/"));
    a.setPathSchemas(u("/dados/schemas/"));
    a.setIniServicos(u("/dados/servicos.ini"));
    a.Salvar = false;
    a.AdicionarLiteral = true;
    a.SepararPorCNPJ = true;
    a.SepararPorIE = true;
    a.SepararPorModelo = true;
    a.SepararPorAno = true;
    // The table expects SepararPorMes as 1 although it is not assigned here; keep that in mind
    // when changing this line.
    a.setSepararPorDia(true);
    a.DownloadDFe().PathDownload = u("/dados/down");
    a.DownloadDFe().SepararPorNome = true;
    c.RespTec().setIdCSRT(4);
    // Set so that the first test can prove it stays out of the ini, while IdCSRT is written.
    c.RespTec().setCSRT(u("CSRTSECRETO123"));
  }

  QTemporaryDir pasta_;
};

// A document kind whose settings have their own ini section.
class TComponenteNFe : public TVUVeDFe {
 protected:
  // Creating the settings with the name NFe is what makes the component read the [NFe] section
  // besides [DFe] and [Proxy].
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override { return Criar<TConfiguracoes>(this, u("NFe")); }
};

struct Chave {
  const char* secao;
  const char* chave;
  const char* valor;  // nullptr: a password, checked apart
};

}  // namespace

// Writes a filled configuration and compares the ini with the table, reads it into a new object,
// writes that one too and compares again. The second writing covers the reading of each listed
// value without needing a getter for it.
TEST_F(ConfiguracoesIniTest, EveryKeyIsWrittenInItsSectionAndReadBack) {
  auto de = Criar<TConfiguracoes>(nullptr, u("NFe"));
  // Both objects need the same key, otherwise the passwords would not survive the trip.
  de->ChaveCryptINI = "chave";
  preencher(*de);
  ini::IniMemoria ini;
  de->GravarIni(ini);

  // Within each section the rows follow the order in which the keys are written, because the lists
  // below are compared with their order. A new key goes into the table at the place where
  // GravarIni writes it.
  const Chave esperadas[] = {
      {"DFe", "SSLCryptLib", "1"},
      {"DFe", "SSLHttpLib", "3"},
      {"DFe", "SSLXmlSignLib", "4"},
      {"NFe", "FormaEmissao", "5"},
      {"NFe", "SalvarGer", "0"},
      {"NFe", "ExibirErroSchema", "0"},
      {"NFe", "FormatoAlerta", "%TAG%: %MSG%"},
      {"NFe", "RetirarAcentos", "0"},
      {"NFe", "RetirarEspacos", "0"},
      {"NFe", "IdentarXML", "1"},
      {"NFe", "ValidarDigest", "0"},
      {"DFe", "UF", "PR"},
      {"DFe", "TimeZone.Modo", "2"},
      {"DFe", "TimeZone.Str", "-02:00"},
      {"Proxy", "Servidor", "proxy.loja"},
      {"Proxy", "Porta", "3128"},
      {"Proxy", "Usuario", "caixa"},
      {"Proxy", "Senha", nullptr},
      {"NFe", "Ambiente", "0"},
      {"NFe", "SalvarWS", "1"},
      {"NFe", "Timeout", "15000"},
      {"NFe", "TimeoutPorThread", "1"},
      {"NFe", "Visualizar", "1"},
      {"NFe", "AjustaAguardaConsultaRet", "1"},
      {"NFe", "AguardarConsultaRet", "2500"},
      {"NFe", "IntervaloTentativas", "3000"},
      {"NFe", "Tentativas", "7"},
      {"NFe", "SSLType", "6"},
      {"NFe", "QuebradeLinha", ";"},
      {"DFe", "URLPFX", "https://127.0.0.1/cert.pfx"},
      {"DFe", "ArquivoPFX", "/certs/empresa.pfx"},
      {"DFe", "DadosPFX", ""},
      {"DFe", "Senha", nullptr},
      {"DFe", "NumeroSerie", "0A1B"},
      {"DFe", "VerificarValidade", "0"},
      {"NFe", "PathSalvar", "/dados/docs/"},
      {"NFe", "PathSchemas", "/dados/schemas/"},
      {"NFe", "IniServicos", "/dados/servicos.ini"},
      {"NFe", "SalvarArq", "0"},
      {"NFe", "AdicionarLiteral", "1"},
      {"NFe", "SepararPorCNPJ", "1"},
      {"NFe", "SepararPorIE", "1"},
      {"NFe", "SepararPorModelo", "1"},
      {"NFe", "SepararPorAno", "1"},
      {"NFe", "SepararPorMes", "1"},
      {"NFe", "SepararPorDia", "1"},
      {"NFe", "Download.PathDownload", "/dados/down"},
      {"NFe", "Download.SepararPorNome", "1"},
      {"NFe", "IdCSRT", "4"},
  };
  // One list of keys per section, in parallel with secoes, since the rows of the table switch
  // between sections.
  QStringList porSecao[3];
  const char* secoes[] = {"DFe", "Proxy", "NFe"};
  for (const Chave& k : esperadas) {
    for (int i = 0; i < 3; ++i)
      if (u(k.secao) == u(secoes[i])) porSecao[i] << u(k.chave);
    // The stored form of a password is no fixed text; the two are compared in clear after the
    // reading instead.
    if (k.valor) {
      // The default tells an absent key from an empty one, which matters for DadosPFX, expected to
      // be there with no value.
      EXPECT_EQ(ini.ReadString(u(k.secao), u(k.chave), u("<ausente>")), u(k.valor)) << k.chave;
    }
  }
  // Nothing else is written: no preset, no CSRT, no table, no order.
  EXPECT_EQ(ini.ReadSections(), QStringList({u("DFe"), u("NFe"), u("Proxy")}));
  // Comparing whole lists also catches a key that is written but not in the table.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ini.ReadSection(u(secoes[i])), porSecao[i]) << secoes[i];

  auto para = Criar<TConfiguracoes>(nullptr, u("NFe"));
  para->ChaveCryptINI = "chave";
  para->LerIni(ini);
  ini::IniMemoria deNovo;
  para->GravarIni(deNovo);
  for (const Chave& k : esperadas) {
    if (k.valor) {
      EXPECT_EQ(deNovo.ReadString(u(k.secao), u(k.chave), u("<ausente>")), u(k.valor)) << k.chave;
    }
  }
  EXPECT_EQ(para->Geral().SSLLib(), libOpenSSL);
  // Recovered from the stored form; the proxy password below also has accented letters, which have
  // to come back intact.
  EXPECT_EQ(para->Certificados().Senha(), QByteArray("senha do certificado"));
  EXPECT_EQ(para->WebServices().ProxyPass(), u("senhaProxyçã"));
  EXPECT_EQ(para->RespTec().CSRT(), QString());  // never written
}

TEST_F(ConfiguracoesIniTest, WithAKeyThePasswordsAreStoredAsSecretsAndWithoutOneTheyAreWrittenEmpty) {
  struct Caso {
    const char* nome;
    QByteArray chave;
    // Refers to the proxy password; the certificate's follows a slightly different rule, worked
    // out in the loop.
    bool guardadas;
  } casos[] = {{"com chave", "k3y", true}, {"sem chave", "", false}, {"chave em branco", "  ", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto de = Criar<TConfiguracoes>();
    de->ChaveCryptINI = c.chave;
    de->Certificados().setSenha("cert-123");
    // The proxy password gets its server here, as the two are stored side by side in [Proxy].
    de->WebServices().setProxyHost(u("proxy"));
    de->WebServices().setProxyPass(u("proxy-456"));
    ini::IniMemoria ini;
    de->GravarIni(ini);
    const QString cert = ini.ReadString(u("DFe"), u("Senha"), u("<ausente>"));
    const QString proxy = ini.ReadString(u("Proxy"), u("Senha"), u("<ausente>"));
    // A blank key scrambles nothing: only the certificate password counts it as a key.
    const bool certGuardada = !c.chave.isEmpty();
    // With a key of two spaces the certificate password is stored as a secret while the proxy
    // password is written empty.
    EXPECT_EQ(seg::EhSegredoGuardado(cert), certGuardada);
    EXPECT_EQ(seg::EhSegredoGuardado(proxy), c.guardadas);
    if (!certGuardada) {
      EXPECT_EQ(cert, QString());
    }
    if (!c.guardadas) {
      EXPECT_EQ(proxy, QString());
    }
    // Whatever the key, neither password may be readable in the ini.
    EXPECT_FALSE(cert.contains(u("cert-123")));
    EXPECT_FALSE(proxy.contains(u("proxy-456")));

    auto para = Criar<TConfiguracoes>();
    para->ChaveCryptINI = c.chave;
    // A value from before the reading shows that an empty entry clears the password instead of
    // leaving the old one.
    para->Certificados().setSenha("anterior");
    para->LerIni(ini);
    EXPECT_EQ(para->Certificados().Senha(), certGuardada ? QByteArray("cert-123") : QByteArray());
    EXPECT_EQ(para->WebServices().ProxyPass(), c.guardadas ? u("proxy-456") : QString());
  }
}

// The entries are made by hand from Embaralhar and Base64, because GravarIni writes another form;
// the reader has to accept both.
TEST_F(ConfiguracoesIniTest, TheOlderScrambledFormIsStillRead) {
  struct Caso {
    const char* nome;
    QByteArray chave;
    QByteArray certNoIni;
    QByteArray proxyNoIni;
  } casos[] = {
      {"com chave", "chave", Embaralhar("cert-123", "chave").toBase64(), Embaralhar("px", "chave").toBase64()},
      // No key: the certificate's is plain Base64, the proxy's scrambled with the server's name.
      {"sem chave", "", QByteArray("cert-123").toBase64(), Embaralhar("px", "srv.proxy").toBase64()},
      {"chave em branco", " ", Embaralhar("cert-123", " ").toBase64(), Embaralhar("px", "srv.proxy").toBase64()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ini::IniMemoria ini;
    // Servidor belongs to the test: with an empty or blank key the proxy password is unscrambled
    // with this server name. The certificate's takes a blank key literally, and with an empty one
    // it is just decoded from Base64.
    ini.SetStrings({u("[DFe]"), u("Senha=") + QString::fromLatin1(c.certNoIni), u("[Proxy]"), u("Servidor=srv.proxy"),
                    u("Senha=") + QString::fromLatin1(c.proxyNoIni)});
    auto conf = Criar<TConfiguracoes>();
    conf->ChaveCryptINI = c.chave;
    conf->LerIni(ini);
    EXPECT_EQ(conf->Certificados().Senha(), QByteArray("cert-123"));
    EXPECT_EQ(conf->WebServices().ProxyPass(), u("px"));
  }
}

TEST_F(ConfiguracoesIniTest, OrdinalsAbsentKeysAndTheCSRT) {
  ini::IniMemoria ini;
  // Numbers stand for enumeration values, 5 being teSVCAN and 6 LT_TLSv1_3. Tentativas 0 and
  // IntervaloTentativas 10 are out of bounds, and 9 is no time-zone mode.
  ini.SetStrings({u("[NFe]"), u("FormaEmissao=5"), u("Ambiente=0"), u("SSLType=6"), u("Tentativas=0"),
                  u("IntervaloTentativas=10"), u("CSRT=CSRTDOINI"), u("[DFe]"), u("TimeZone.Modo=9")});
  auto conf = Criar<TConfiguracoes>(nullptr, u("NFe"));
  // These values are set beforehand to see which of them the reading replaces, keeps or clears.
  conf->WebServices().setUF(u("BA"));
  conf->WebServices().TimeZoneConf().setModoDeteccao(tzVVN);
  conf->Certificados().setSenha("anterior");
  conf->RespTec().setCSRT(u("ANTERIOR"));
  conf->LerIni(ini);
  EXPECT_EQ(conf->Geral().FormaEmissao, teSVCAN);
  EXPECT_EQ(conf->WebServices().Ambiente, taProducao);
  EXPECT_EQ(conf->WebServices().SSLType(), LT_TLSv1_3);
  // Zero attempts are not taken over; the value is 5, which is also what an untouched
  // configuration has.
  EXPECT_EQ(conf->WebServices().Tentativas(), 5);
  // An interval below the minimum is raised to it: 10 becomes 1000.
  EXPECT_EQ(conf->WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(conf->RespTec().CSRT(), u("CSRTDOINI"));
  // An ordinal outside its enumeration: the value stays; an absent state too.
  EXPECT_EQ(conf->WebServices().TimeZoneConf().ModoDeteccao(), tzVVN);
  EXPECT_EQ(conf->WebServices().UF(), u("BA"));
  // Absent password keys clear the passwords.
  EXPECT_TRUE(conf->Certificados().Senha().isEmpty());

  ini::IniMemoria semCSRT;
  semCSRT.SetStrings({u("[NFe]"), u("IdCSRT=2")});
  // Read into the same object, so the CSRT of the first ini is still there. Unlike a password, it
  // survives when its key is absent.
  conf->LerIni(semCSRT);
  EXPECT_EQ(conf->RespTec().CSRT(), u("CSRTDOINI"));
  EXPECT_EQ(conf->RespTec().IdCSRT(), 2);
}

TEST_F(ConfiguracoesIniTest, AStateOfTheIniIsTakenInAnyCaseAndAnUnknownOneIsRefusedByItsKey) {
  auto conf = Criar<TConfiguracoes>(nullptr, u("NFe"));
  ini::IniMemoria ini;
  ini.SetStrings({u("[DFe]"), u("UF=pr")});
  conf->LerIni(ini);
  EXPECT_EQ(conf->WebServices().UF(), u("PR"));
  // The numeric code follows the state that was read.
  EXPECT_EQ(conf->WebServices().UFCodigo(), 41);
  // A key that is present but empty is refused like an unknown state, whereas the absent key of
  // the test above just keeps the value.
  for (const char* uf : {"zz", ""}) {
    ini.SetStrings({u("[DFe]"), u("UF=") + u(uf)});
    // mensagem() gives an empty text when nothing is raised, so this fails both without an
    // exception and with one that does not name the key.
    EXPECT_TRUE(kvtest::mensagem([&] { conf->LerIni(ini); }).contains(u("configuração [DFe] UF"))) << uf;
    // Still the state of the first reading: a refused one does not replace it.
    EXPECT_EQ(conf->WebServices().UF(), u("PR"));
  }
}

TEST_F(ConfiguracoesIniTest, WithoutASectionNameOnlyDFeAndProxyAreWrittenAndRead) {
  auto de = Criar<TConfiguracoes>();
  // All settings are filled in, so the [NFe] section is left out for want of a name and not for
  // want of values.
  preencher(*de);
  ini::IniMemoria ini;
  de->GravarIni(ini);
  EXPECT_EQ(ini.ReadSections(), QStringList({u("DFe"), u("Proxy")}));

  ini::IniMemoria comSessao;
  comSessao.SetStrings({u("[DFe]"), u("UF=RJ"), u("[NFe]"), u("Tentativas=3")});
  auto para = Criar<TConfiguracoes>();
  para->LerIni(comSessao);
  EXPECT_EQ(para->WebServices().UF(), u("RJ"));
  // The 3 under [NFe] is ignored, since nothing ties this configuration to that section.
  EXPECT_EQ(para->WebServices().Tentativas(), 5);
}

// The reading is not undone on an error: keys before the refused one stay applied, and those after
// it are not reached.
TEST_F(ConfiguracoesIniTest, ARefusedProviderStopsTheReadingThere) {
  ini::IniMemoria ini;
  // The provider is read ahead of UF, so RS does not arrive and the state is still SP at the end.
  ini.SetStrings({u("[DFe]"), u("SSLCryptLib=2"), u("UF=RS"), u("TimeZone.Str=-03:00")});
  auto dfe = Criar<TVUVeDFe>();
  TConfiguracoes& conf = dfe->Configuracoes();
  EXPECT_EQ(kvtest::mensagem([&] { conf.LerIni(ini); }),
            u("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
  EXPECT_EQ(conf.Geral().SSLCryptLib(), cryNone);
  EXPECT_EQ(conf.WebServices().UF(), u("SP"));

  // A time-zone text the zone settings refuse stops it as well, with their message.
  ini::IniMemoria fuso;
  // [Proxy] is read after the time zone, so an empty proxy host shows that the reading ended
  // there.
  fuso.SetStrings({u("[DFe]"), u("TimeZone.Str=25:00"), u("[Proxy]"), u("Servidor=nao.lido")});
  EXPECT_FALSE(kvtest::mensagem([&] { conf.LerIni(fuso); }).isEmpty());
  EXPECT_EQ(conf.WebServices().ProxyHost(), QString());
}

// Follows the values from one configuration through a real file into another, and from there into
// the SSL facade of the component that owns it.
TEST_F(ConfiguracoesIniTest, ReadingTheIniHandsTheValuesToTheFacade) {
  auto de = Criar<TConfiguracoes>(nullptr, u("NFe"));
  de->ChaveCryptINI = "k";
  preencher(*de);
  // On disk: composed and written in one go, read back as a profile file.
  ini::IniComposto composto(pasta_.path() + u("/nfe.ini"));
  // GravarIni and LerIni work on an abstract ini; this wrapper and the one below fit the two file
  // classes to it.
  ini::IniSobre<ini::IniComposto> escrita(composto);
  de->GravarIni(escrita);
  // Has to come before the file is opened for reading, since the values are composed in memory up
  // to here.
  composto.UpdateFile();
  ini::IniFile arquivo(pasta_.path() + u("/nfe.ini"));
  ini::IniSobre<ini::IniFile> ini(arquivo);
  // Makes sure the file has the content, so a failure further down points at the reading.
  EXPECT_EQ(ini.ReadString(u("NFe"), u("Tentativas"), QString()), u("7"));

  auto dfe = Criar<TComponenteNFe>();
  TConfiguracoes& conf = dfe->Configuracoes();
  // The same key as in the writing, and set before LerIni, which needs it to recover the
  // passwords.
  conf.ChaveCryptINI = "k";
  conf.LerIni(ini);
  // The test calls no setter of the facade; what it holds came through the configuration while the
  // ini was read.
  const TDFeSSL& ssl = dfe->SSL();
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(ssl.ProxyHost(), u("proxy.loja"));
  EXPECT_EQ(ssl.ProxyPass(), u("senhaProxyçã"));
  // Timeout is kept in [NFe], so this also depends on the section name given by TComponenteNFe.
  EXPECT_EQ(ssl.TimeOut(), 15000);
  EXPECT_TRUE(ssl.TimeOutPorThread());
  EXPECT_EQ(ssl.SSLType(), LT_TLSv1_3);
  EXPECT_EQ(ssl.Senha(), QByteArray("senha do certificado"));
  EXPECT_EQ(ssl.NumeroSerie(), u("0A1B"));
  EXPECT_EQ(conf.Arquivos().PathSalvar(), u("/dados/docs/"));
}
