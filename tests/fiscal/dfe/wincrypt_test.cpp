// The certificate-store provider: the certificate folder of the settings and
// an A3 token (SoftHSM2, made by the test in its own folder, behind a module
// that counts logins and can answer as a locked token): the list and its
// facts, loading by serial, the PKCS#12 failures, the PIN bookkeeping,
// digests and signatures checked by openssl and by the OpenSSL provider, the
// fiscal set-up's sequence and the certificate picker's seam.
#include "fiscal/dfe/DFeWinCrypt.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fiscal/dfe/ConfiguracaoSSL.h"
#include "fiscal/dfe/DFeOpenSSL.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "apoio_dfe.h"
#include "support/CertificadoTeste.h"
#include "support/TestDatabase.h"
#include "support/TokenTeste.h"

using namespace dfe;

namespace {

// The accented folder password has an @ and a space, so it passes through the settings, the
// openssl command line and the PKCS#12 reader with characters that are easy to mangle.
const QByteArray SENHA = "s3nh@ Loja";
const QByteArray PIN = "4321";
// Compared as exact text by daSerie and with the PIN list, so it has to be in the upper-case form
// the provider reports.
const QString SERIE_TOKEN = QStringLiteral("7A0B0C0D");

QString S(const char* s) { return QString::fromUtf8(s); }

using kvtest::mensagem;

// An unreadable file gives an empty array, the same as an empty file, so a bad path shows up only
// in the comparison that follows.
QByteArray ler(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The certificates of the suite: a folder for the store and one more for the token.
struct Material {
  // Removes the folder when Material is deleted, so the paths held by the other members are good
  // only until TearDownTestSuite.
  QTemporaryDir dir;
  kvtest::AutoridadeTeste ac;
  kvtest::CertificadoTeste empresa, pessoa, outraSenha, token;
  QString semChave;
  // The store reads this subfolder only. The authority, the token's own certificate and the
  // SoftHSM2 files are made beside it, which keeps them out of the listing counts.
  QString pasta() const { return dir.path() + S("/loja"); }
};
Material* material = nullptr;

class LojaWinCrypt : public kvtest::ProgramDirTest {
 protected:
  // Runs once for the suite: the tests share these certificates and only read them. What changes
  // from test to test, the settings, is written in SetUp.
  static void SetUpTestSuite() {
    material = new Material;
    Material& m = *material;
    const QString base = m.dir.path();
    m.ac = kvtest::CriarAutoridadeTeste(base, S("ac"), S("/C=BR/O=ICP-Brasil/CN=AC TESTE RFB v5"));
    // One options object serves the four certificates, so a field that is not set again keeps its
    // last value: pessoa takes SENHA from empresa, and the token has to set SENHA back after
    // "outra senha".
    kvtest::OpcoesCertificado o;
    // The part of the CN after the colon is what the tests expect as CNPJ (11222333000181) and the
    // part before it as RazaoSocial. The CN of pessoa has no colon, and its CNPJ is expected
    // empty.
    o.subject = S("/C=BR/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:11222333000181");
    o.serial = S("0100A3");
    o.senha = SENHA;
    m.empresa = kvtest::CriarCertificadoTeste(m.pasta(), S("empresa"), m.ac, o);
    o.subject = S("/C=BR/O=ICP-Brasil/CN=FULANO DE TAL");
    o.serial = S("01020304050607080910");
    m.pessoa = kvtest::CriarCertificadoTeste(m.pasta(), S("pessoa"), m.ac, o);
    o.subject = S("/C=BR/CN=OUTRA EMPRESA:99888777000100");
    o.serial = S("0A");
    o.senha = "outra senha";
    m.outraSenha = kvtest::CriarCertificadoTeste(m.pasta(), S("outra"), m.ac, o);
    // The file opens with SENHA, so the missing key is the one thing that can keep it out of the
    // list. Its upper-case extension differs from the name the helper gives the others.
    m.semChave = m.pasta() + S("/semchave.P12");
    EXPECT_TRUE(kvtest::ExecutarOpenssl({S("pkcs12"), S("-export"), S("-nokeys"), S("-in"), m.empresa.certificado,
                                         S("-out"), m.semChave, S("-passout"), S("pass:") + QString::fromLatin1(SENHA)}));
    // The token's certificate: made outside the store's folder.
    o.subject = S("/C=BR/O=ICP-Brasil/CN=EMPRESA TOKEN SA:11444777000161");
    o.serial = SERIE_TOKEN;
    o.senha = SENHA;
    m.token = kvtest::CriarCertificadoTeste(base + S("/tok"), S("token"), m.ac, o);
    // Leave only key and certificate files that are not PKCS#12 in the folder.
    criarToken();
  }
  static void TearDownTestSuite() {
    delete material;
    material = nullptr;
  }

  // A SoftHSM2 token in the suite's folder, with the token certificate's key
  // and certificate under one id.
  static void criarToken() {
    Material& m = *material;
    // A fatal failure here returns from this function only. It is the last step of SetUpTestSuite,
    // so nothing there goes on to use a token that was not made.
    ASSERT_TRUE(kvtest::CriarTokenTeste(m.dir.path() + S("/softhsm"), m.token, PIN));
  }

  // Gives each test a store folder and its password in the settings. This store password is
  // separate from the facade's: a facade with an empty one still lists the files that open with
  // SENHA.
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString(S("INSTALACAO"), S("PASTA_CERTIFICADOS"), material->pasta());
    GravarSegredoConfiguracao(S("EDNFCESENHACERTIFICADO"), QString::fromLatin1(SENHA));
  }

  // Tests that skip this call see the folder alone. It has to come before the facade lists or
  // loads, because the module path is taken from the settings.
  static void usarToken() {
    ini::IniFile(ArquivoConfig()).WriteString(S("INSTALACAO"), S("MODULO_PKCS11"), S(KV_PKCS11_TESTE));
  }

  // The logins the token module has seen in this process.
  static unsigned long logins() {
    // RTLD_NOLOAD returns a handle only when the module is already in the process, so asking for
    // the count does not load it. The handle adds a reference, which dlclose gives back.
    void* h = dlopen(KV_PKCS11_TESTE, RTLD_NOW | RTLD_NOLOAD);
    if (!h) return 0;
    auto contar = reinterpret_cast<unsigned long (*)()>(dlsym(h, "kv_pkcs11_logins"));
    // Zero stands for three cases: no login yet, a module not loaded, and a module without the
    // counter. A test that expects 0 cannot tell them apart.
    const unsigned long n = contar ? contar() : 0;
    dlclose(h);
    return n;
  }

  // Nothing is loaded here. The first call that needs the certificate, such as CertCNPJ, CertTipo
  // or CalcHash with signing, loads it, so tests can still change the facade before that.
  static std::unique_ptr<TDFeSSL> fachada(const QString& serie = QString(), const QByteArray& senha = QByteArray()) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->setSSLCryptLib(cryWinCrypt);
    if (!serie.isEmpty()) ssl->setNumeroSerie(serie);
    ssl->setSenha(senha);
    return ssl;
  }

  // The pointer is into the caller's list, so it is good only while that list is alive and
  // unchanged. An unknown serial gives null.
  static const TDadosCertificado* daSerie(const TListaCertificados& l, const QString& serie) {
    for (const TDadosCertificado& d : l)
      if (d.NumeroSerie == serie) return &d;
    return nullptr;
  }
};

// ---------------------------------------------------------------- the folder

TEST_F(LojaWinCrypt, TheStoreListsTheFolderFilesItOpensWithTheirFacts) {
  auto ssl = fachada();
  ssl->LerCertificadosStore();
  const TListaCertificados& l = ssl->ListaCertificados();
  ASSERT_EQ(l.size(), 2) << "the wrong-password and keyless files stay out";
  const TDadosCertificado* empresa = daSerie(l, S("0100A3"));
  const TDadosCertificado* pessoa = daSerie(l, S("01020304050607080910"));
  ASSERT_TRUE(empresa && pessoa);
  EXPECT_EQ(empresa->CNPJ, S("11222333000181"));
  EXPECT_EQ(empresa->RazaoSocial, S("EMPRESA TESTE LTDA"));
  EXPECT_FALSE(empresa->Certificadora.isEmpty());
  EXPECT_EQ(empresa->Tipo, tpcA1);
  EXPECT_FALSE(empresa->DERBase64.isEmpty());
  EXPECT_TRUE(pessoa->CNPJ.isEmpty());
  // Listing reads the facts of the certificates but selects none, so the facade still counts as
  // unloaded.
  EXPECT_FALSE(ssl->CertificadoLido());

  // The file with its own password joins once the facade holds that password.
  auto outra = fachada(QString(), "outra senha");
  outra->LerCertificadosStore();
  EXPECT_TRUE(daSerie(outra->ListaCertificados(), S("0A")));

  // Only the "My" store exists; the location is in the message.
  ssl->setStoreName(S("Root"));
  ssl->setStoreLocation(slLocalMachine);
  // slLocalMachine is written in the message as its number, 1.
  EXPECT_EQ(mensagem([&] { ssl->LerCertificadosStore(); }), S("TDFeWinCrypt. Erro ao abrir StoreName: Root Location: 1"));
}

TEST_F(LojaWinCrypt, ACertificateIsLoadedBySerialAndAMissingOneIsNamed) {
  // The serial has spaces around it and a lower-case letter, yet must find 0100A3: the search
  // trims it and ignores case.
  auto ssl = fachada(S(" 0100a3 "), SENHA);
  EXPECT_EQ(ssl->CertCNPJ(), S("11222333000181"));
  EXPECT_EQ(ssl->CertTipo(), tpcA1);
  EXPECT_TRUE(ssl->CertificadoLido());
  auto* contexto = static_cast<TCertContextWinApi*>(ssl->CertContextWinApi());
  ASSERT_TRUE(contexto);
  EXPECT_FALSE(contexto->ChavePrivadaEmHardware());
  // Its PKCS#12 is the file's own when the facade holds the file's password...
  EXPECT_EQ(ssl->SSLCryptClass().CertPFXData(), ler(material->empresa.pfx));

  // The serial comes back in the message as it was given, and the failed search must leave no
  // certificate loaded.
  auto falta = fachada(S("FFFF"));
  EXPECT_EQ(mensagem([&] { falta->CarregarCertificado(); }), S("Certificado Série: \"FFFF\", não encontrado!"));
  EXPECT_FALSE(falta->CertificadoLido());
}

TEST_F(LojaWinCrypt, AFileOpenedWithTheStorePasswordIsExportedUnderTheFacadePassword) {
  // The facade's password does not open this file; the one in the settings does. Loading has to
  // try both.
  auto ssl = fachada(S("0100A3"), "senha do transporte");
  EXPECT_EQ(ssl->CertCNPJ(), S("11222333000181"));
  const QByteArray pfx = ssl->SSLCryptClass().CertPFXData();
  // Handing back the file's own bytes would be wrong here, as they open with SENHA and the caller
  // knows only the facade's password. The export must therefore differ from the file and open with
  // "senha do transporte".
  EXPECT_NE(pfx, ler(material->empresa.pfx));
  auto contexto = PFXDataToCertContextWinApi(pfx, "senha do transporte");
  EXPECT_TRUE(contexto->Certificado());
}

TEST_F(LojaWinCrypt, PKCS12BytesFailWithTheirThreeTexts) {
  // The rows go one step further each time: bytes that cannot be read, then a readable file with a
  // wrong or empty password, then a file that opens but has no key. The keyless row needs the
  // right password, or it would stop at the second text.
  struct Caso {
    QByteArray dados, senha;
    QString texto;
  } casos[] = {
      {"isto nao e um PKCS#12", SENHA, S("PFXDataToCertContextWinApi: DadosPFX informado não são válidos")},
      {QByteArray(), SENHA, S("PFXDataToCertContextWinApi: DadosPFX informado não são válidos")},
      {ler(material->empresa.pfx), "errada", S("PFXDataToCertContextWinApi: Senha informada está errada")},
      {ler(material->empresa.pfx), QByteArray(), S("PFXDataToCertContextWinApi: Senha informada está errada")},
      {ler(material->semChave), SENHA,
       S("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.")},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(mensagem([&] { PFXDataToCertContextWinApi(c.dados, c.senha); }), c.texto);
    // The provider's load from bytes gives the same texts and stays unloaded.
    if (c.dados.isEmpty()) continue;
    // A new facade for each row, so that no password or certificate from an earlier row can affect
    // the result.
    auto ssl = fachada();
    ssl->setDadosPFX(c.dados);
    ssl->setSenha(c.senha);
    EXPECT_EQ(mensagem([&] { ssl->CarregarCertificado(); }), c.texto);
    EXPECT_FALSE(ssl->CertificadoLido());
  }
  auto ok = PFXDataToCertContextWinApi(ler(material->empresa.pfx), SENHA);
  EXPECT_TRUE(ok->Certificado());
  // On success the context keeps the given bytes unchanged and does not export them anew.
  EXPECT_EQ(ok->DadosPFX(), ler(material->empresa.pfx));
}

// ---------------------------------------------------------------- digests and signatures

TEST_F(LojaWinCrypt, TheDigestTable) {
  auto ssl = fachada();
  const QByteArray texto = "<infNFe Id=\"NFe1\">conteúdo</infNFe>";
  // The expected values come from Qt's own hashing, a source independent of the provider. dgstSHA
  // and dgstSHA1 are two names for one algorithm, so both rows expect SHA-1.
  struct Caso {
    TSSLDgst d;
    QCryptographicHash::Algorithm qt;
  } casos[] = {{dgstMD5, QCryptographicHash::Md5},
               {dgstSHA, QCryptographicHash::Sha1},
               {dgstSHA1, QCryptographicHash::Sha1},
               {dgstSHA256, QCryptographicHash::Sha256},
               {dgstSHA512, QCryptographicHash::Sha512}};
  for (const Caso& c : casos) {
    const QByteArray esperado = QCryptographicHash::hash(texto, c.qt);
    // The last argument chooses the operation: false gives the plain digest and needs no
    // certificate, true gives a signature made with the private key.
    EXPECT_EQ(ssl->CalcHash(texto, c.d, outBinary, false), esperado) << int(c.d);
    EXPECT_TRUE(ssl->ValidarHash(texto, c.d, esperado, false));
    // Guards against comparing only the digest's length: for MD5 the value is 17 bytes, and its
    // first 16 would match.
    EXPECT_FALSE(ssl->ValidarHash(texto, c.d, esperado + "x", false)) << "a longer value is not the digest";
  }
  EXPECT_EQ(mensagem([&] { ssl->CalcHash(texto, dgstRMD160, outBinary, false); }),
            S("Digest dgstRMD160 não suportado em TDFeWinCrypt"));
  // The value has the 20 bytes of a RIPEMD-160 digest, so its size gives no reason to refuse it.
  // The algorithm itself must raise the error, not return false as a mismatch would.
  EXPECT_EQ(mensagem([&] { ssl->ValidarHash(texto, dgstRMD160, QByteArray(20, 0), false); }),
            S("Digest dgstRMD160 não suportado em TDFeWinCrypt"));
  // A digest the library does not offer, with the library's code.
  const QString md2 = mensagem([&] { ssl->CalcHash(texto, dgstMD2, outBinary, false); });
  EXPECT_TRUE(md2.startsWith(S("O Provedor de Criptografia não suporta o algoritmo: dgstMD2 , erro: $"))) << md2.toStdString();
  // The code depends on the library, so only its width is checked: eight characters after the
  // dollar sign and nothing more.
  EXPECT_EQ(md2.size(), S("O Provedor de Criptografia não suporta o algoritmo: dgstMD2 , erro: $").size() + 8);
}

TEST_F(LojaWinCrypt, AFileSignatureVerifiesWithOpensslAndTheOpenSSLProvider) {
  const QByteArray texto = "<SignedInfo>assinar</SignedInfo>";
  // No facade password is given: the file opens with the one in the settings, and that is enough
  // to sign.
  auto ssl = fachada(S("0100A3"));
  const QByteArray assinatura = ssl->CalcHash(texto, dgstSHA256, outBinary, true);
  // An RSA signature is as long as the key's modulus: 256 bytes is 2048 bits.
  EXPECT_EQ(assinatura.size(), 256);
  EXPECT_TRUE(kvtest::AssinaturaConfere(material->empresa, texto, assinatura));
  EXPECT_TRUE(ssl->ValidarHash(texto, dgstSHA256, assinatura, true));
  EXPECT_FALSE(ssl->ValidarHash(texto + " ", dgstSHA256, assinatura, true));

  TDFeSSL openssl;
  openssl.setSSLCryptLib(cryOpenSSL);
  // Only the public certificate crosses to the other provider, so the check there cannot lean on
  // this facade's key.
  ASSERT_TRUE(openssl.CarregarCertificadoPublico(ssl->DadosCertificado().DERBase64.toLatin1()));
  EXPECT_TRUE(openssl.ValidarHash(texto, dgstSHA256, assinatura, true));
  // ...and the other way round: the OpenSSL provider's signature checks here.
  TDFeSSL a1;
  a1.setSSLCryptLib(cryOpenSSL);
  a1.setArquivoPFX(material->empresa.pfx);
  a1.setSenha(SENHA);
  const QByteArray outra = a1.CalcHash(texto, dgstSHA1, outBinary, true);
  EXPECT_TRUE(ssl->ValidarHash(texto, dgstSHA1, outra, true));
  // The OpenSSL provider's context is this provider's kind, over the same certificate.
  auto* contexto = static_cast<TCertContextWinApi*>(a1.CertContextWinApi());
  ASSERT_TRUE(contexto);
  EXPECT_EQ(contexto->DadosPFX(), ler(material->empresa.pfx));

  // A public certificate checks signatures but has no type and signs nothing.
  auto publico = fachada();
  EXPECT_TRUE(publico->CarregarCertificadoPublico(ssl->DadosCertificado().DERBase64.toLatin1()));
  EXPECT_EQ(publico->DadosCertificado().Tipo, tpcDesconhecido);
  EXPECT_TRUE(publico->ValidarHash(texto, dgstSHA256, assinatura, true));
  // Text that is not a certificate is answered with false, not with an exception.
  EXPECT_FALSE(publico->CarregarCertificadoPublico("bm90IGEgY2VydA=="));
}

// ---------------------------------------------------------------- the fiscal set-up and the picker

TEST_F(LojaWinCrypt, TheFiscalSetUpSequenceLoadsTheSerialOfTheSettingsAndSigns) {
  GravarConfiguracaoTexto(S("EDNFCENUMSERIECERTIFICADO"), S("0100A3"));
  TConfiguracaoSSL conf;
  conf.setSSLLib(libWinCrypt);
  EXPECT_EQ(conf.SSLCryptLib(), cryWinCrypt);
  TDFeSSL ssl;
  ssl.setSSLCryptLib(conf.SSLCryptLib());
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), S("TDFeWinCrypt"));
  // Serial and password are read back from the settings, as text and as a secret, so this covers
  // the path from stored values to a signature and not only the facade's setters. The secret was
  // written in SetUp.
  ssl.setNumeroSerie(LerConfiguracaoTexto(S("EDNFCENUMSERIECERTIFICADO"), QString(), QString()));
  ssl.setSenha(LerSegredoConfiguracao(S("EDNFCESENHACERTIFICADO")).toUtf8());
  const QByteArray texto = "<infNFe/>";
  const QByteArray assinatura = ssl.CalcHash(texto, dgstSHA1, outBinary, true);
  EXPECT_TRUE(ssl.ValidarHash(texto, dgstSHA1, assinatura, true));
  EXPECT_EQ(ssl.CertRazaoSocial(), S("EMPRESA TESTE LTDA"));
  EXPECT_TRUE(ssl.SSLCryptClass().Versao().contains(S("OpenSSL"))) << ssl.SSLCryptClass().Versao().toStdString();
  EXPECT_TRUE(ssl.SSLCryptClass().Versao().contains(S("libp11")));
}

TEST_F(LojaWinCrypt, ThePickerSeamLoadsTheChosenSerialAndCancellingGivesEmpty) {
  auto ssl = fachada();
  // With no picker set, the call is refused and does not return an empty choice, which would look
  // like a cancel.
  EXPECT_EQ(mensagem([&] { ssl->SelecionarCertificado(); }), S("\"SelecionarCertificado\" não suportado em: TDFeWinCrypt"));

  QString titulo, prompt;
  int linhas = 0;
  QString escolha = S("01020304050607080910");
  // The lambda holds references to this test's locals, so the earlier picker has to be put back
  // before they go out of scope. The checks in between are EXPECT, which do not return early and
  // so reach that last line.
  const auto anterior = SubstituirSeletorCertificado([&](const TListaCertificados& l, const QString& t, const QString& p) {
    titulo = t;
    prompt = p;
    linhas = int(l.size());
    return escolha;
  });
  EXPECT_EQ(ssl->SelecionarCertificado(), escolha);
  EXPECT_EQ(titulo, S("Selecione um Certificado"));
  EXPECT_EQ(prompt, S("Selecione o Certificado que deseja utilizar:"));
  EXPECT_EQ(linhas, 2);
  EXPECT_TRUE(ssl->CertificadoLido());
  EXPECT_EQ(ssl->NumeroSerie(), escolha);
  EXPECT_EQ(ssl->DadosCertificado().RazaoSocial, S("FULANO DE TAL"));

  // The lambda reads escolha by reference, so clearing it makes the same picker answer as a
  // cancel. The certificate chosen before must then be unloaded, not kept.
  escolha.clear();
  EXPECT_EQ(ssl->SelecionarCertificado(), QString());
  EXPECT_FALSE(ssl->CertificadoLido());
  SubstituirSeletorCertificado(anterior);
}

// ---------------------------------------------------------------- the token

TEST_F(LojaWinCrypt, TheTokenCertificateIsListedAsA3) {
  usarToken();
  auto ssl = fachada();
  ssl->LerCertificadosStore();
  // The two files of the folder plus the token's certificate: the token adds to the folder's list
  // and does not replace it.
  ASSERT_EQ(ssl->ListaCertificados().size(), 3);
  const TDadosCertificado* token = daSerie(ssl->ListaCertificados(), SERIE_TOKEN);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->Tipo, tpcA3);
  EXPECT_EQ(token->CNPJ, S("11444777000161"));
  // The count is an absolute number for the process, so a login counted earlier in the same run
  // would break this check.
  EXPECT_EQ(logins(), 0u) << "listing needs no PIN";

  // A module that is not there.
  ini::IniFile(ArquivoConfig()).WriteString(S("INSTALACAO"), S("MODULO_PKCS11"), S("/nao/existe/modulo.so"));
  auto outra = fachada();
  // A bad module path fails the whole listing, even though the folder's files could still be read.
  EXPECT_EQ(mensagem([&] { outra->LerCertificadosStore(); }),
            S("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado"));
}

TEST_F(LojaWinCrypt, ThePinIsHandedOncePerProcessAndAgainAfterAnUnload) {
  usarToken();
  const QByteArray texto = "<SignedInfo>token</SignedInfo>";
  // For a token the facade's password is the PIN. The CertTipo call below loads the certificate,
  // and that load does the login.
  auto a = fachada(SERIE_TOKEN, PIN);
  EXPECT_EQ(a->CertTipo(), tpcA3);
  EXPECT_EQ(logins(), 1u);
  // The bookkeeping is one text in which each serial is followed by a comma, even when there is
  // only one.
  EXPECT_EQ(SeriesComPINDefinido(), SERIE_TOKEN + S(","));
  const QByteArray assinatura = a->CalcHash(texto, dgstSHA256, outBinary, true);
  EXPECT_TRUE(kvtest::AssinaturaConfere(material->token, texto, assinatura));
  EXPECT_TRUE(a->ValidarHash(texto, dgstSHA256, assinatura, true));
  TDFeSSL openssl;
  openssl.setSSLCryptLib(cryOpenSSL);
  ASSERT_TRUE(openssl.CarregarCertificadoPublico(a->DadosCertificado().DERBase64.toLatin1()));
  EXPECT_TRUE(openssl.ValidarHash(texto, dgstSHA256, assinatura, true));

  // A second facade on the same token: no second login, and it signs.
  auto b = fachada(SERIE_TOKEN, PIN);
  EXPECT_EQ(b->CertTipo(), tpcA3);
  EXPECT_EQ(logins(), 1u);
  EXPECT_TRUE(b->ValidarHash(texto, dgstSHA256, b->CalcHash(texto, dgstSHA256, outBinary, true), true));

  // The key never leaves the token.
  try {
    // Only this exception type is caught, so a different error ends the test as a failure.
    a->SSLCryptClass().CertPFXData();
    ADD_FAILURE() << "exported";
  } catch (const EVUVeDFeExceptionNoPrivateKey& e) {
    EXPECT_EQ(e.Message(), S("Certificado não permite Exportar Chave Privada."));
  }

  // Unloading withdraws the PIN; the next load hands it again.
  a->DescarregarCertificado();
  // The serial leaves the list at the first unload, although b still has the same certificate
  // loaded. b is unloaded too before c, so that c starts with no facade on the token.
  EXPECT_EQ(SeriesComPINDefinido(), QString());
  b->DescarregarCertificado();
  auto c = fachada(SERIE_TOKEN, PIN);
  EXPECT_EQ(c->CertTipo(), tpcA3);
  EXPECT_EQ(logins(), 2u);
  EXPECT_EQ(c->CalcHash(texto, dgstSHA256, outBinary, true).size(), 256);
}

TEST_F(LojaWinCrypt, AWrongPinRaisesItsTextEmptiesThePasswordAndTheKeyStaysClosed) {
  usarToken();
  auto ssl = fachada(SERIE_TOKEN, "0000");
  EXPECT_EQ(mensagem([&] { ssl->CarregarCertificado(); }),
            S("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
  // An emptied password keeps a second attempt from presenting the same wrong PIN, which would use
  // up another of the token's tries.
  EXPECT_TRUE(ssl->Senha().isEmpty());
  EXPECT_FALSE(ssl->CertificadoLido());
  EXPECT_EQ(SeriesComPINDefinido(), QString());
  // Without a PIN the certificate loads but its key cannot be used.
  const QString m = mensagem([&] { ssl->CalcHash(QByteArray("x"), dgstSHA256, outBinary, true); });
  EXPECT_TRUE(m.startsWith(S("O recipiente da chave não pôde ser aberto , erro: $"))) << m.toStdString();
  EXPECT_EQ(ssl->CertTipo(), tpcA3);
}

TEST_F(LojaWinCrypt, ALockedTokenRaisesItsTextAndEmptiesThePassword) {
  usarToken();
  // The variable makes the test module answer as a locked token. It holds for the whole process,
  // so it is set before the load and removed right after it, before the checks, to keep it from
  // later tests.
  qputenv("KV_PKCS11_BLOQUEADO", "1");
  auto ssl = fachada(SERIE_TOKEN, PIN);
  EXPECT_EQ(mensagem([&] { ssl->CarregarCertificado(); }),
            S("O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido"));
  qunsetenv("KV_PKCS11_BLOQUEADO");
  EXPECT_TRUE(ssl->Senha().isEmpty());
  EXPECT_EQ(SeriesComPINDefinido(), QString());
}

}  // namespace
