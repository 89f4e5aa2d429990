// The fiscal component's configuration: what its setters hand to the owner's
// security facade (and that nothing is handed without owner), the presets,
// the setter rules, the password in memory, the document folders and Assign.
#include "fiscal/dfe/Configuracoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include "CertificadoTeste.h"
#include "apoio_dfe.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A program folder of its own and a clock the test sets.
class ConfiguracoesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    app::setProgramDir(pasta_.path());
    app::setClock([this] { return agora_; });
  }
  void TearDown() override {
    app::setClock({});
    app::setProgramDir(QString());
  }
  QString pasta() const { return pasta_.path(); }

  QTemporaryDir pasta_;
  QDateTime agora_{QDate(2024, 3, 5), QTime(10, 20, 30, 400)};
};

}  // namespace

TEST_F(ConfiguracoesTest, OnlyAFiscalComponentOwnsAConfiguration) {
  QObject outro;
  EXPECT_EQ(kvtest::mensagem([&] { TConfiguracoes c(&outro); }),
            u("Owner de TConfiguracoes deve ser do tipo TVUVeDFe"));
  auto semDono = Criar<TConfiguracoes>();
  EXPECT_EQ(semDono->Owner(), nullptr);
  EXPECT_EQ(semDono->Geral().Name(), u("GeralConf"));
  EXPECT_EQ(semDono->RespTec().Name(), u("RespTecConf"));

  auto dfe = Criar<TVUVeDFe>();
  EXPECT_EQ(dfe->Configuracoes().Owner(), dfe.get());
  EXPECT_EQ(dfe->Configuracoes().Name(), u("Configuracoes"));
  auto comSessao = Criar<TConfiguracoes>(dfe.get(), u("NFe"));
  EXPECT_EQ(comSessao->SessaoIni(), u("NFe"));
}

namespace {

// A document kind's own groups, made by the factories in the second step.
class TGeralConfTeste : public TGeralConf {
 public:
  using TGeralConf::TGeralConf;
  bool Extra = false;
};
class TArquivosConfTeste : public TArquivosConf {
 public:
  using TArquivosConf::TArquivosConf;
};
class TConfiguracoesTeste : public TConfiguracoes {
 public:
  using TConfiguracoes::TConfiguracoes;

 protected:
  std::unique_ptr<TGeralConf> CriarGeralConf() override { return std::make_unique<TGeralConfTeste>(*this); }
  std::unique_ptr<TArquivosConf> CriarArquivosConf() override { return std::make_unique<TArquivosConfTeste>(*this); }
};
class TComponenteTeste : public TVUVeDFe {
 public:
  using TVUVeDFe::TVUVeDFe;
  QString GetNameSpaceURI() override { return u("http://www.portalfiscal.inf.br/nfe"); }
  QString GetNomeModeloDFe() override { return u("NFe"); }

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override {
    auto c = Criar<TConfiguracoesTeste>(this, u("NFe"));
    // Values the facade must receive from the configuration at creation.
    c->WebServices().setProxyHost(u("proxy.local"));
    c->WebServices().setTimeOut(9000);
    c->Geral().setSSLLib(libOpenSSL);
    return c;
  }
};

}  // namespace

TEST_F(ConfiguracoesTest, TheDerivedFactoriesRunInTheSecondStepAndTheFacadeStartsFromTheConfiguration) {
  auto dfe = Criar<TComponenteTeste>();
  TConfiguracoes& c = dfe->Configuracoes();
  EXPECT_NE(dynamic_cast<TConfiguracoesTeste*>(&c), nullptr);
  EXPECT_NE(dynamic_cast<TGeralConfTeste*>(&c.Geral()), nullptr);
  EXPECT_NE(dynamic_cast<TArquivosConfTeste*>(&c.Arquivos()), nullptr);
  EXPECT_EQ(c.SessaoIni(), u("NFe"));
  const TDFeSSL& ssl = dfe->SSL();
  EXPECT_EQ(ssl.NameSpaceURI(), u("http://www.portalfiscal.inf.br/nfe"));
  EXPECT_EQ(ssl.ProxyHost(), u("proxy.local"));
  EXPECT_EQ(ssl.TimeOut(), 9000);
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
}

TEST_F(ConfiguracoesTest, PresetsSetTheThreeProvidersInTheFacade) {
  struct Caso {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xml;
    bool recusado;  // by the facade (a configuration without owner stores it)
  } casos[] = {
      {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2, false},
      {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2, false},
      {libNone, cryNone, httpNone, xsNone, false},
      {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom, true},
      {libCapicomIndy, cryCapicom, httpIndy, xsMsXmlCapicom, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.lib));
    auto dfe = Criar<TVUVeDFe>();
    TGeralConf& g = dfe->Configuracoes().Geral();
    g.setSSLLib(libOpenSSL);
    if (c.recusado) {
      EXPECT_EQ(kvtest::mensagem([&] { g.setSSLLib(c.lib); }),
                u("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
      EXPECT_EQ(g.SSLLib(), libOpenSSL);
      EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
      EXPECT_EQ(dfe->SSL().SSLCryptLib(), cryOpenSSL);
      EXPECT_EQ(dfe->SSL().SSLHttpLib(), httpOpenSSL);
    } else {
      g.setSSLLib(c.lib);
      EXPECT_EQ(g.SSLLib(), c.lib);
      EXPECT_EQ(dfe->SSL().SSLCryptLib(), c.crypt);
      EXPECT_EQ(dfe->SSL().SSLHttpLib(), c.http);
      EXPECT_EQ(dfe->SSL().SSLXmlSignLib(), c.xml);
    }
    auto semDono = Criar<TConfiguracoes>();
    semDono->Geral().setSSLLib(c.lib);
    EXPECT_EQ(semDono->Geral().SSLLib(), c.lib);
    EXPECT_EQ(semDono->Geral().SSLCryptLib(), c.crypt);
    EXPECT_EQ(semDono->Geral().SSLHttpLib(), c.http);
    EXPECT_EQ(semDono->Geral().SSLXmlSignLib(), c.xml);
  }
}

TEST_F(ConfiguracoesTest, ThePresetIsWorkedOutFromTheProvidersUntilLibCustomIsChosen) {
  auto dfe = Criar<TVUVeDFe>();
  TGeralConf& g = dfe->Configuracoes().Geral();
  g.setSSLLib(libOpenSSL);
  g.setSSLHttpLib(httpWinINet);
  EXPECT_EQ(g.SSLLib(), libCustom);
  EXPECT_EQ(dfe->SSL().SSLHttpLib(), httpWinINet);
  g.setSSLCryptLib(cryWinCrypt);
  g.setSSLHttpLib(httpWinHttp);
  g.setSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libWinCrypt);
  g.setSSLLib(libCustom);
  EXPECT_EQ(g.SSLLib(), libCustom);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  g.setSSLHttpLib(httpOpenSSL);
  g.setSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
  // A refused single provider keeps the previous one and the preset.
  EXPECT_FALSE(kvtest::mensagem([&] { g.setSSLHttpLib(httpIndy); }).isEmpty());
  EXPECT_EQ(g.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
}

TEST_F(ConfiguracoesTest, EverySetterOfTheFacadeReachesItOnlyWhenTheConfigurationHasAnOwner) {
  struct Caso {
    const char* nome;
    std::function<void(TConfiguracoes&)> definir;
    std::function<bool(const TDFeSSL&)> chegou;
  } casos[] = {
      {"ProxyHost", [](TConfiguracoes& c) { c.WebServices().setProxyHost(u("p.host")); },
       [](const TDFeSSL& s) { return s.ProxyHost() == u("p.host"); }},
      {"ProxyPort", [](TConfiguracoes& c) { c.WebServices().setProxyPort(u("3128")); },
       [](const TDFeSSL& s) { return s.ProxyPort() == u("3128"); }},
      {"ProxyUser", [](TConfiguracoes& c) { c.WebServices().setProxyUser(u("ana")); },
       [](const TDFeSSL& s) { return s.ProxyUser() == u("ana"); }},
      {"ProxyPass", [](TConfiguracoes& c) { c.WebServices().setProxyPass(u("s3gr3d0")); },
       [](const TDFeSSL& s) { return s.ProxyPass() == u("s3gr3d0"); }},
      {"TimeOut", [](TConfiguracoes& c) { c.WebServices().setTimeOut(12000); },
       [](const TDFeSSL& s) { return s.TimeOut() == 12000; }},
      {"TimeOutPorThread", [](TConfiguracoes& c) { c.WebServices().setTimeOutPorThread(true); },
       [](const TDFeSSL& s) { return s.TimeOutPorThread(); }},
      {"SSLType", [](TConfiguracoes& c) { c.WebServices().setSSLType(LT_TLSv1_3); },
       [](const TDFeSSL& s) { return s.SSLType() == LT_TLSv1_3; }},
      {"URLPFX", [](TConfiguracoes& c) { c.Certificados().setURLPFX(u("https://127.0.0.1/c.pfx")); },
       [](const TDFeSSL& s) { return s.URLPFX() == u("https://127.0.0.1/c.pfx"); }},
      {"ArquivoPFX", [](TConfiguracoes& c) { c.Certificados().setArquivoPFX(u("/tmp/c.pfx")); },
       [](const TDFeSSL& s) { return s.ArquivoPFX() == u("/tmp/c.pfx"); }},
      {"DadosPFX", [](TConfiguracoes& c) { c.Certificados().setDadosPFX("\x30\x82pfx"); },
       [](const TDFeSSL& s) { return s.DadosPFX() == QByteArray("\x30\x82pfx"); }},
      {"NumeroSerie", [](TConfiguracoes& c) { c.Certificados().setNumeroSerie(u(" 0a 1b  2c ")); },
       [](const TDFeSSL& s) { return s.NumeroSerie() == u("0A1B2C"); }},
      {"Senha", [](TConfiguracoes& c) { c.Certificados().setSenha("abc123"); },
       [](const TDFeSSL& s) { return s.Senha() == QByteArray("abc123"); }},
      {"SSLCryptLib", [](TConfiguracoes& c) { c.Geral().setSSLCryptLib(cryOpenSSL); },
       [](const TDFeSSL& s) { return s.SSLCryptLib() == cryOpenSSL; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto dfe = Criar<TVUVeDFe>();
    c.definir(dfe->Configuracoes());
    EXPECT_TRUE(c.chegou(dfe->SSL()));

    // Without owner the value is stored and no facade is told: another
    // component's facade stays as it was.
    auto outro = Criar<TVUVeDFe>();
    auto semDono = Criar<TConfiguracoes>();
    c.definir(*semDono);
    EXPECT_FALSE(c.chegou(outro->SSL()));
  }
  auto semDono = Criar<TConfiguracoes>();
  semDono->Certificados().setNumeroSerie(u(" 0a 1b  2c "));
  EXPECT_EQ(semDono->Certificados().NumeroSerie(), u("0A1B2C"));
  semDono->WebServices().setProxyHost(u("h"));
  EXPECT_EQ(semDono->WebServices().ProxyHost(), u("h"));
}

TEST_F(ConfiguracoesTest, ASetterThatChangesNothingDoesNotTellTheFacade) {
  auto dfe = Criar<TVUVeDFe>();
  TWebServicesConf& ws = dfe->Configuracoes().WebServices();
  ws.setProxyHost(u("a"));
  dfe->SSL().setProxyHost(u("mudado na fachada"));
  ws.setProxyHost(u("a"));
  EXPECT_EQ(dfe->SSL().ProxyHost(), u("mudado na fachada"));
  ws.setProxyHost(u("b"));
  EXPECT_EQ(dfe->SSL().ProxyHost(), u("b"));
}

TEST_F(ConfiguracoesTest, SetterRules) {
  auto c = Criar<TConfiguracoes>();
  TGeralConf& g = c->Geral();
  EXPECT_EQ(g.FormatoAlerta(), u("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
  g.setFormatoAlerta(u("sem marcas"));
  EXPECT_EQ(g.FormatoAlerta(), u("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
  g.setFormatoAlerta(u("%MSG%"));
  EXPECT_EQ(g.FormatoAlerta(), u("%MSG%"));
  g.setFormatoAlerta(u("%msg%"));  // the placeholders are exact
  EXPECT_EQ(g.FormatoAlerta(), u("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
  EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
  g.FormaEmissao = teSVCAN;
  EXPECT_EQ(g.FormaEmissaoCodigo(), 6);

  TWebServicesConf& ws = c->WebServices();
  struct CasoUF {
    const char* dado;
    const char* uf;
    int codigo;
  } ufs[] = {{"sp", "SP", 35}, {"RS", "RS", 43}, {"rs", "RS", 43}, {" am ", "AM", 13}};
  for (const CasoUF& k : ufs) {
    ws.setUF(u(k.dado));
    EXPECT_EQ(ws.UF(), u(k.uf)) << k.dado;
    EXPECT_EQ(ws.UFCodigo(), k.codigo) << k.dado;
  }
  // Empty or unknown: refused with the setting's name, the state set before kept (no silent "SP").
  const struct {
    const char* dado;
    const char* mensagem;
  } recusas[] = {
      {"", "A UF da configuração WebServices.UF não foi informada. Informe a sigla do estado do emitente."},
      {"  ", "A UF da configuração WebServices.UF não foi informada. Informe a sigla do estado do emitente."},
      {"XX", "A UF \"XX\" da configuração WebServices.UF não é a sigla de um estado."},
      {"EX", "A UF \"EX\" da configuração WebServices.UF não é a sigla de um estado."},
  };
  for (const auto& r : recusas) {
    EXPECT_EQ(kvtest::mensagem([&] { ws.setUF(u(r.dado)); }), u(r.mensagem)) << r.dado;
    EXPECT_EQ(ws.UF(), u("AM"));
    EXPECT_EQ(ws.UFCodigo(), 13);
  }
  EXPECT_EQ(ws.AmbienteCodigo(), 2);
  ws.Ambiente = taProducao;
  EXPECT_EQ(ws.AmbienteCodigo(), 1);

  struct CasoNumero {
    int dado;
    int tentativas;
    unsigned intervalo;
  } numeros[] = {{0, 5, 1000},     {-3, 5, 1000},      {1, 1, 1000},      {200, 200, 1000},
                 {999, 999, 1000}, {1000, 1000, 1000}, {2500, 2500, 2500}};
  for (const CasoNumero& k : numeros) {
    ws.setTentativas(k.dado);
    ws.setIntervaloTentativas(static_cast<unsigned>(std::max(0, k.dado)));
    EXPECT_EQ(ws.Tentativas(), k.tentativas) << k.dado;
    EXPECT_EQ(ws.IntervaloTentativas(), k.intervalo) << k.dado;
  }

  TArquivosConf& a = c->Arquivos();
  a.setSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  EXPECT_TRUE(a.SepararPorDia());
  a.setSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorMes());
  EXPECT_FALSE(a.SepararPorDia());

  TRespTecConf& r = c->RespTec();
  r.setIdCSRT(3);
  r.setCSRT(u("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
  EXPECT_EQ(r.IdCSRT(), 3);
  EXPECT_EQ(r.CSRT(), u("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
}

TEST_F(ConfiguracoesTest, ThePasswordIsKeptScrambledAndItsKeyChangesOnlyForAnotherPassword) {
  auto dfe = Criar<TVUVeDFe>();
  TCertificadosConf& cert = dfe->Configuracoes().Certificados();
  EXPECT_TRUE(cert.Senha().isEmpty());
  cert.setSenha("minha senha");
  EXPECT_EQ(cert.Senha(), QByteArray("minha senha"));
  EXPECT_EQ(dfe->SSL().Senha(), QByteArray("minha senha"));

  // The same password again, later: nothing changes and the facade is not told.
  agora_ = agora_.addSecs(61);
  dfe->SSL().setSenha("outra na fachada");
  cert.setSenha("minha senha");
  EXPECT_EQ(dfe->SSL().Senha(), QByteArray("outra na fachada"));
  EXPECT_EQ(cert.Senha(), QByteArray("minha senha"));

  // Another one: a new key, and the facade follows.
  cert.setSenha("nova");
  EXPECT_EQ(cert.Senha(), QByteArray("nova"));
  EXPECT_EQ(dfe->SSL().Senha(), QByteArray("nova"));

  // In memory it is the scrambling with the time as key ("hhmmsszzz").
  const QByteArray chave = agora_.time().toString(u("hhmmsszzz")).toLatin1();
  EXPECT_EQ(Embaralhar(Embaralhar("nova", chave), chave), QByteArray("nova"));
  EXPECT_NE(Embaralhar("nova", chave), QByteArray("nova"));
}

TEST(Embaralhar, XorsWithTheKeyInTurnAndLeavesAByteEqualToItsKeyByte) {
  struct Caso {
    QByteArray texto, chave, esperado;
  } casos[] = {
      {"", "k", ""},
      {"abc", "", "abc"},
      {QByteArray("\x01\x02\x03", 3), QByteArray("\x01\x01", 2), QByteArray("\x01\x03\x02", 3)},
      {"AAAA", "AB",
       QByteArray("A\x03"
                  "A\x03",
                  4)},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Embaralhar(c.texto, c.chave), c.esperado) << c.texto.toHex().toStdString();
    EXPECT_EQ(Embaralhar(Embaralhar(c.texto, c.chave), c.chave), c.texto);
  }
}

TEST_F(ConfiguracoesTest, DefaultFoldersComeFromTheProgramFolderAndAreStoredOnlyWithAnOwner) {
  auto dfe = Criar<TVUVeDFe>();
  TArquivosConf& a = dfe->Configuracoes().Arquivos();
  EXPECT_EQ(a.PathSalvar(), pasta() + u("/Docs/"));
  EXPECT_EQ(a.PathSchemas(), pasta() + u("/Schemas/"));
  EXPECT_EQ(a.IniServicos(), pasta() + u("/VUVeServicos.ini"));
  // Stored: a later program folder no longer changes them.
  app::setProgramDir(u("/outra"));
  EXPECT_EQ(a.PathSalvar(), pasta() + u("/Docs/"));
  dfe->Configuracoes().WebServices().ResourceName = u("VUVeNFeServicos");
  EXPECT_EQ(a.IniServicos(), pasta() + u("/VUVeServicos.ini"));

  auto semDono = Criar<TConfiguracoes>();
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), u("/outra/Docs/"));
  app::setProgramDir(pasta());
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), pasta() + u("/Docs/"));
  semDono->Arquivos().setPathSalvar(u("  /dados/xml "));
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), u("/dados/xml/"));

  // A folder the older program made in another letter case is the one used.
  ASSERT_TRUE(QDir(pasta()).mkpath(u("SCHEMAS")));
  EXPECT_EQ(semDono->Arquivos().PathSchemas(), pasta() + u("/SCHEMAS/"));
}

namespace {

struct CasoPath {
  const char* nome;
  bool cnpj, ie, modelo, ano, mes, dia, literal;
  DataHora data;
  const char* cnpjDado;
  const char* literalDado;
  const char* esperado;  // below the base
};

}  // namespace

TEST_F(ConfiguracoesTest, GetPathBuildsTheDocumentFolderFromTheFlags) {
  const QString base = pasta() + u("/base");
  const CasoPath casos[] = {
      {"nenhum", false, false, false, false, false, false, false, {}, "", "", ""},
      {"so mes", false, false, false, false, true, false, false, DataHora(2024, 3, 5), "", "", "/202403"},
      {"ano e mes", false, false, false, true, true, false, false, DataHora(2024, 3, 5), "", "", "/2024/03"},
      {"ano mes dia", false, false, false, true, true, true, false, DataHora(2024, 3, 5), "", "", "/2024/03/05"},
      {"so ano", false, false, false, true, false, false, false, DataHora(2024, 3, 5), "", "", "/2024"},
      {"data zero e hoje", false, false, false, true, true, true, false, DataHora(), "", "", "/2024/03/05"},
      {"cnpj com mascara", true, false, false, false, false, false, false, {}, "11.222.333/0001-81", "",
       "/11222333000181"},
      {"cnpj e ie", true, true, false, false, false, false, false, {}, "11222333000181", "", "/11222333000181/123456"},
      {"modelo do componente", false, false, true, false, false, false, false, {}, "", "", "/NFe"},
      {"literal", false, false, false, false, false, false, true, {}, "", "Evento", "/Evento"},
      {"literal vazio", false, false, false, false, false, false, true, {}, "", "", ""},
      {"tudo", true, true, true, true, true, false, true, DataHora(2023, 12, 1), "11222333000181", "Inu",
       "/11222333000181/123456/NFe/2023/12/Inu"},
  };
  for (const CasoPath& c : casos) {
    SCOPED_TRACE(c.nome);
    auto dfe = Criar<TComponenteTeste>();
    TArquivosConf& a = dfe->Configuracoes().Arquivos();
    a.SepararPorCNPJ = c.cnpj;
    a.SepararPorIE = c.ie;
    a.SepararPorModelo = c.modelo;
    a.SepararPorAno = c.ano;
    a.setSepararPorMes(c.mes);
    a.setSepararPorDia(c.dia);
    a.AdicionarLiteral = c.literal;
    const QString path = a.GetPath(base, u(c.literalDado), u(c.cnpjDado), u("123.456"), c.data);
    EXPECT_EQ(path, base + u(c.esperado));
    EXPECT_TRUE(QDir(path).exists());
  }
}

TEST_F(ConfiguracoesTest, TheOrderCollectionDecidesAfterTheFirstGetPath) {
  auto dfe = Criar<TVUVeDFe>();
  TArquivosConf& a = dfe->Configuracoes().Arquivos();
  const QString base = pasta() + u("/b");
  EXPECT_EQ(a.GetPath(base, u("X")), base);
  EXPECT_TRUE(a.OrdenacaoPath().isEmpty());

  a.SepararPorCNPJ = true;
  EXPECT_EQ(a.GetPath(base, u("X"), u("11222333000181")), base + u("/11222333000181"));
  ASSERT_EQ(a.OrdenacaoPath().Count(), 1);
  EXPECT_EQ(a.OrdenacaoPath().Items(0).Item, opCNPJ);
  a.SepararPorCNPJ = false;
  a.AdicionarLiteral = true;
  EXPECT_EQ(a.GetPath(base, u("X"), u("11222333000181")), base + u("/11222333000181"));

  // A caller's own order: literal first, then the date (which reads the date flags each time).
  a.OrdenacaoPath().Clear();
  a.OrdenacaoPath().Add().Item = opLiteral;
  a.OrdenacaoPath().Add().Item = opData;
  a.SepararPorAno = true;
  EXPECT_EQ(a.GetPath(base, u("Evento"), {}, {}, DataHora(2022, 7, 9)), base + u("/Evento/2022"));
  // A base that already ends with the literal does not get it twice.
  EXPECT_EQ(a.GetPath(base + u("/Evento"), u("Evento"), {}, {}, DataHora(2022, 7, 9)), base + u("/Evento/2022"));
  // No base: PathSalvar.
  a.OrdenacaoPath().Clear();
  a.OrdenacaoPath().Add().Item = opModelo;
  EXPECT_EQ(a.GetPath(QString(), QString(), {}, {}, {}, u("NFCe")), pasta() + u("/Docs/NFCe"));
  EXPECT_EQ(a.OrdenacaoPath().Items(0).DisplayName(), u("Modelo"));
}

TEST_F(ConfiguracoesTest, WithoutACNPJTheFolderTakesTheCertificatesOrNone) {
  const kvtest::CertificadoTeste cert = kvtest::CriarCertificadoTeste(
      pasta(), u("empresa"), "1234", u("0A"), u("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181"));
  const QString base = pasta() + u("/c");
  struct Caso {
    const char* nome;
    bool comCertificado;
    const char* cnpj;
    const char* esperado;
  } casos[] = {
      {"dado", true, "99.888.777/0001-66", "/99888777000166"},
      {"do certificado", true, "", "/11222333000181"},
      {"nenhum", false, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto dfe = Criar<TVUVeDFe>();
    TConfiguracoes& conf = dfe->Configuracoes();
    conf.Geral().setSSLLib(libOpenSSL);
    if (c.comCertificado) {
      conf.Certificados().setArquivoPFX(cert.pfx);
      conf.Certificados().setSenha("1234");
    }
    conf.Arquivos().SepararPorCNPJ = true;
    EXPECT_EQ(conf.Arquivos().GetPath(base, {}, u(c.cnpj)), base + u(c.esperado));
  }
}

TEST_F(ConfiguracoesTest, DownloadFolders) {
  auto dfe = Criar<TVUVeDFe>();
  TArquivosConf& a = dfe->Configuracoes().Arquivos();
  EXPECT_EQ(a.GetPathDownload(u("Ácme Comércio Ltda.")), pasta() + u("/Docs/"));
  EXPECT_EQ(a.DownloadDFe().PathDownload, pasta() + u("/Docs/"));
  a.DownloadDFe().SepararPorNome = true;
  a.AdicionarLiteral = true;
  EXPECT_EQ(a.GetPathDownload(u("Ácme Comércio Ltda.")), pasta() + u("/Docs/cmeComrcioLtda/Down"));
  a.OrdenacaoPath().Clear();
  EXPECT_EQ(a.GetPathDownloadEvento(teCCe, u("X y")), pasta() + u("/Docs/Xy/Evento/CCe"));
  EXPECT_TRUE(QDir(pasta() + u("/Docs/Xy/Evento/CCe")).exists());
}

TEST_F(ConfiguracoesTest, AssignCopiesEveryGroupButIdentarXMLAndSepararPorAno) {
  auto de = Criar<TConfiguracoes>();
  de->Geral().setSSLLib(libOpenSSL);
  de->Geral().FormaEmissao = teContingencia;
  de->Geral().Salvar = false;
  de->Geral().setFormatoAlerta(u("%MSG%!"));
  de->Geral().IdentarXML = true;
  de->Geral().ValidarDigest = false;
  de->WebServices().setUF(u("MG"));
  de->WebServices().Ambiente = taProducao;
  de->WebServices().setProxyPass(u("pp"));
  de->WebServices().setTentativas(9);
  de->WebServices().setTimeOut(7000);
  de->WebServices().setParams({u("[X]"), u("a=1")});
  de->WebServices().TimeZoneConf().setModoDeteccao(tzManual);
  de->WebServices().TimeZoneConf().setTimeZoneStr(u("-04:00"));
  de->Certificados().setSenha("segredo");
  de->Certificados().setNumeroSerie(u("ab12"));
  de->Certificados().VerificarValidade = false;
  de->Arquivos().setPathSalvar(u("/x/docs"));
  de->Arquivos().SepararPorAno = true;
  de->Arquivos().setSepararPorDia(true);
  de->Arquivos().OrdenacaoPath().Add().Item = opIE;
  de->Arquivos().OrdenacaoPath().Add().Item = opData;
  de->Arquivos().DownloadDFe().PathDownload = u("/x/down");
  de->RespTec().setIdCSRT(2);
  de->RespTec().setCSRT(u("csrt"));

  auto dfe = Criar<TVUVeDFe>();
  TConfiguracoes& para = dfe->Configuracoes();
  para.Assign(*de);
  EXPECT_EQ(para.Geral().SSLLib(), libOpenSSL);
  EXPECT_EQ(dfe->SSL().SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(para.Geral().FormaEmissao, teContingencia);
  EXPECT_FALSE(para.Geral().Salvar);
  EXPECT_EQ(para.Geral().FormatoAlerta(), u("%MSG%!"));
  EXPECT_FALSE(para.Geral().IdentarXML);  // not copied
  EXPECT_FALSE(para.Geral().ValidarDigest);
  EXPECT_EQ(para.WebServices().UF(), u("MG"));
  EXPECT_EQ(para.WebServices().Ambiente, taProducao);
  EXPECT_EQ(dfe->SSL().ProxyPass(), u("pp"));
  EXPECT_EQ(para.WebServices().Tentativas(), 9);
  EXPECT_EQ(dfe->SSL().TimeOut(), 7000);
  EXPECT_EQ(para.WebServices().Params(), QStringList({u("[X]"), u("a=1")}));
  EXPECT_EQ(para.WebServices().TimeZoneConf().TimeZoneStr(), u("-04:00"));
  EXPECT_EQ(para.Certificados().Senha(), QByteArray("segredo"));
  EXPECT_EQ(dfe->SSL().NumeroSerie(), u("AB12"));
  EXPECT_FALSE(para.Certificados().VerificarValidade);
  EXPECT_EQ(para.Arquivos().PathSalvar(), u("/x/docs/"));
  EXPECT_FALSE(para.Arquivos().SepararPorAno);  // not copied
  EXPECT_TRUE(para.Arquivos().SepararPorDia());
  ASSERT_EQ(para.Arquivos().OrdenacaoPath().Count(), 2);
  EXPECT_EQ(para.Arquivos().OrdenacaoPath().Items(1).Item, opData);
  EXPECT_EQ(para.Arquivos().DownloadDFe().PathDownload, u("/x/down"));
  EXPECT_EQ(para.RespTec().CSRT(), u("csrt"));
  // The source's defaults are resolved in the copy.
  EXPECT_EQ(para.Arquivos().PathSchemas(), pasta() + u("/Schemas/"));
}

TEST_F(ConfiguracoesTest, LerParamsLoadsTheLinesOfAFile) {
  auto c = Criar<TConfiguracoes>();
  c->WebServices().setParams({u("[antes]")});
  const QString nao = pasta() + u("/nao.ini");
  EXPECT_EQ(kvtest::mensagem([&] { c->LerParams(nao); }), u("Arquivo de Parâmetro não encontrado: ") + nao);
  EXPECT_EQ(c->WebServices().Params(), QStringList({u("[antes]")}));

  const QString arquivo = pasta() + u("/servicos.ini");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[NFe_SP_H]\r\nNFeStatusServico_4.00=https://sp\xE9/a\r\n");  // Windows-1252
  f.close();
  c->LerParams(arquivo);
  EXPECT_EQ(c->WebServices().Params(), QStringList({u("[NFe_SP_H]"), u("NFeStatusServico_4.00=https://spé/a")}));
}

TEST_F(ConfiguracoesTest, DataHoraNoFusoOfAComponentUsesItsZoneAndState) {
  agora_ = QDateTime(QDate(2018, 1, 15), QTime(12, 0, 5), QTimeZone::utc()).toLocalTime();
  auto dfe = Criar<TVUVeDFe>();
  TWebServicesConf& ws = dfe->Configuracoes().WebServices();
  ws.TimeZoneConf().setModoDeteccao(tzVVN);
  ws.setUF(u("AM"));
  EXPECT_EQ(DataHoraNoFuso(*dfe), DataHora(2018, 1, 15, 8, 0, 5));
  ws.TimeZoneConf().setModoDeteccao(tzManual);
  ws.TimeZoneConf().setTimeZoneStr(u("+01:00"));
  EXPECT_EQ(DataHoraNoFuso(*dfe), DataHora(2018, 1, 15, 13, 0, 5));
}
