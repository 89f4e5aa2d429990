// The XML-signature operations of the facade and its providers: the base
// provider's refusals and text routines, the declaration kept around the
// signing, the signing hook, schema validation texts, and a text that tries
// to make the parser read a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "CertificadoTeste.h"
#include "apoio_dfe.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLXmlSign.h"
#include "fiscal/dfe/DFeSSLXmlSignLibXml2.h"
#include "fiscal/dfe/Excecoes.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using kvtest::mensagem;

const QByteArray SENHA = "s3nh@";

// Builds what the suite shares: an authority, a certificate with its key and a schema file. The
// temporary folder is deleted with the object, so the paths last only until TearDownTestSuite.
struct Ambiente {
  QTemporaryDir pasta;
  kvtest::CertificadoTeste empresa;
  QString esquema;
  Ambiente() {
    auto ac = kvtest::CriarAutoridadeTeste(pasta.path(), QStringLiteral("ac"), QStringLiteral("/C=BR/CN=AC TESTE"));
    kvtest::OpcoesCertificado o;
    o.subject = QStringLiteral("/C=BR/CN=EMPRESA:11222333000181");
    o.senha = SENHA;
    empresa = kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("empresa"), ac, o);
    esquema = pasta.filePath(QStringLiteral("doc.xsd"));
    // The file is closed when the constructor ends, which puts the schema on disk before a test
    // reads it.
    QFile f(esquema);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The optional xs:any for other namespaces is what lets a signed document pass, since
    // Signature belongs to the XML-DSig namespace. The decimal type of valor is what makes "dez"
    // or "AAAA" invalid.
    f.write(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:teste" xmlns="urn:teste"
  elementFormDefault="qualified">
  <xs:element name="doc"><xs:complexType><xs:sequence>
    <xs:element name="inf"><xs:complexType><xs:sequence>
      <xs:element name="valor" type="xs:decimal"/></xs:sequence>
      <xs:attribute name="Id" type="xs:ID" use="required"/></xs:complexType></xs:element>
    <xs:any namespace="##other" processContents="skip" minOccurs="0"/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)");
  }
};

class XmlSign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { amb_ = new Ambiente; }
  static void TearDownTestSuite() {
    delete amb_;
    amb_ = nullptr;
  }
  // Signing needs both providers: the crypt library holds the key from the PFX, and the XML
  // library builds and checks the signature. A test passes lib only to try another choice.
  static std::unique_ptr<TDFeSSL> facade(TSSLXmlSignLib lib = xsLibXml2) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->setSSLCryptLib(cryOpenSSL);
    ssl->setSSLXmlSignLib(lib);
    ssl->setArquivoPFX(amb_->empresa.pfx);
    ssl->setSenha(SENHA);
    return ssl;
  }
  static Ambiente* amb_;
};
Ambiente* XmlSign::amb_ = nullptr;

// Valid against the shared schema and written without declaration or line breaks, so anything of
// that kind in a result was added by the code under test.
const QString kDoc = QStringLiteral("<doc xmlns=\"urn:teste\"><inf Id=\"ID1\"><valor>10.50</valor></inf></doc>");

// The support routines the base offers its descendants, opened for the test.
struct Base : TDFeSSLXmlSignClass {
  using TDFeSSLXmlSignClass::InserirModeloAssinatura;
  using TDFeSSLXmlSignClass::NormalizarXMLAssinado;
  using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
};

TEST_F(XmlSign, TheBaseProviderRefusesTheThreeOperations) {
  // No XML library is chosen, so the facade uses the base provider, whose texts are expected
  // below.
  TDFeSSL ssl;
  QString msg = QStringLiteral("antes");
  EXPECT_EQ(mensagem([&] { ssl.Assinar(kDoc, u("doc"), u("inf")); }), u("TDFeSSLXmlSignClass.Assinar, não implementado"));
  EXPECT_EQ(mensagem([&] { ssl.Validar(kDoc, amb_->esquema, msg); }),
            u("\"Validar\" não suportado em: TDFeSSLXmlSignClass"));
  // msg started as "antes", so this shows Validar clears the output text before it raises its
  // exception; an old message cannot pass for a new one.
  EXPECT_EQ(msg, QString());
  EXPECT_EQ(mensagem([&] { ssl.VerificarAssinatura(kDoc, msg, u("inf")); }),
            u("\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass"));
}

TEST_F(XmlSign, MsXmlSignsWithLibXml2AndXmlSecStaysRefused) {
  // The facade goes on reporting the choice that was made, xsMsXml, while the class doing the work
  // is the libxml2 one.
  auto ssl = facade(xsMsXml);
  EXPECT_EQ(ssl->SSLXmlSignLib(), xsMsXml);
  EXPECT_EQ(ssl->SSLXmlSignClass().ClassName(), u("TDFeSSLXmlSignLibXml2"));
  QString msg;
  EXPECT_TRUE(ssl->VerificarAssinatura(ssl->Assinar(kDoc, u("doc"), u("inf")), msg, u("inf"))) << msg.toStdString();
  // The refused choice must leave the earlier one in place, so the facade can still be used after
  // the exception.
  EXPECT_FALSE(mensagem([&] { ssl->setSSLXmlSignLib(xsXmlSec); }).isEmpty());
  EXPECT_EQ(ssl->SSLXmlSignLib(), xsMsXml);
}

TEST_F(XmlSign, TheDeclarationOfTheInputComesBackAsWritten) {
  // A UTF-8 declaration returns character for character, with its quotes, letter case and
  // standalone kept. The ISO-8859-1 one is dropped and not rewritten, so the text then starts at
  // the root element.
  struct Caso {
    const char* declaracao;
    const char* esperada;  // what starts the signed text
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc"},
      {"<?xml version='1.0' encoding='utf-8'?>", "<?xml version='1.0' encoding='utf-8'?><doc"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><doc"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<doc"},
      {"", "<doc"},
  };
  auto ssl = facade();
  for (const Caso& c : casos) {
    const QString r = ssl->Assinar(u(c.declaracao) + kDoc, u("doc"), u("inf"));
    EXPECT_TRUE(r.startsWith(u(c.esperada))) << c.declaracao << " -> " << r.left(70).toStdString();
    // Catches a second declaration, as well as one left inside the text when none is at the start.
    EXPECT_EQ(r.count(QStringLiteral("<?xml")), r.startsWith(QStringLiteral("<?xml")) ? 1 : 0);
    QString msg;
    // The declaration lies outside the signed element, so the signature must verify whether it was
    // kept or dropped.
    EXPECT_TRUE(ssl->VerificarAssinatura(r, msg, u("inf"))) << c.declaracao << msg.toStdString();
  }
}

TEST_F(XmlSign, TheSigningHookReplacesTheProviderOnlyWhenItChangesTheText) {
  auto ssl = facade();
  QStringList vistos;
  // This hook records its call and leaves the text alone, so the provider signs as usual.
  ssl->AntesDeAssinar = [&](QString& xml, const QString& doc, const QString& inf, const QString&, const QString&,
                            const QString&) { vistos << doc + QLatin1Char('/') + inf; Q_UNUSED(xml); };
  EXPECT_TRUE(ssl->Assinar(kDoc, u("doc"), u("inf")).contains(u("<SignatureValue>")));
  // A changed text is taken as the finished result: it comes back as it is, even though it is not
  // XML, and the provider adds no signature.
  ssl->AntesDeAssinar = [&](QString& xml, const QString&, const QString&, const QString&, const QString&,
                            const QString&) { xml = u("assinado fora"); };
  EXPECT_EQ(ssl->Assinar(kDoc, u("doc"), u("inf")), u("assinado fora"));
  // One entry only: the first hook ran once for one signing and was replaced by the second, not
  // kept beside it.
  EXPECT_EQ(vistos, QStringList{u("doc/inf")});
}

TEST_F(XmlSign, ValidationTexts) {
  auto ssl = facade();
  QString msg;
  // A schema that is not given or not found raises an exception, while the problems with documents
  // and schema contents further down return false with a text in msg.
  EXPECT_EQ(mensagem([&] { ssl->Validar(kDoc, QString(), msg); }), u("Arquivo de Schema não especificado"));
  EXPECT_EQ(mensagem([&] { ssl->Validar(kDoc, u("/nao/existe.xsd"), msg); }),
            u("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"));
  EXPECT_TRUE(ssl->Validar(kDoc, amb_->esquema, msg)) << msg.toStdString();
  // The signed document is checked against the same schema, where Signature is taken by the
  // xs:any.
  EXPECT_TRUE(ssl->Validar(ssl->Assinar(kDoc, u("doc"), u("inf")), amb_->esquema, msg)) << msg.toStdString();

  QString invalido = kDoc;
  invalido.replace(u("10.50"), u("dez"));
  EXPECT_FALSE(ssl->Validar(invalido, amb_->esquema, msg));
  EXPECT_TRUE(msg.startsWith(u(" --> 18"))) << msg.toStdString();  // a simple type's value refused
  EXPECT_TRUE(msg.contains(u("dez"))) << msg.toStdString();

  // The elements are not closed, so parsing fails first and the text names the parser, not the
  // schema.
  EXPECT_FALSE(ssl->Validar(u("<doc><inf>"), amb_->esquema, msg));
  EXPECT_TRUE(msg.startsWith(u("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "))) << msg.toStdString();

  QTemporaryDir pasta;
  const QString ruim = pasta.filePath(u("ruim.xsd"));
  QFile f(ruim);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Well-formed XML that is not a schema. It is closed before the call so that its content is on
  // disk when the provider reads it.
  f.write("<nada/>");
  f.close();
  EXPECT_FALSE(ssl->Validar(kDoc, ruim, msg));
  EXPECT_TRUE(msg.startsWith(u("Erro: Schema inválido --> "))) << msg.toStdString();
}

// A compiled schema is kept between calls: a change to the schema file or to
// a file it includes (here in a folder below, named with single quotes) is
// seen by the next call, and a file gone fails as it did before.
TEST_F(XmlSign, AChangedSchemaFileIsReadAgain) {
  QTemporaryDir pasta;
  ASSERT_TRUE(QDir(pasta.path()).mkpath(u("sub")));
  // The file object ends with the lambda, so each write is on disk before the next Validar. A
  // failed ASSERT returns from the lambda only, and the test goes on.
  const auto escrever = [&](const QString& nome, const QString& texto) {
    QFile f(pasta.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
  };
  // The parameter is the type of valor. "TValor" takes it from the included file, while
  // "xs:string" makes the included type irrelevant to the document.
  const auto principal = [](const char* tipoValor) {
    return u("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:teste\" "
             "xmlns=\"urn:teste\" elementFormDefault=\"qualified\"><xs:include schemaLocation='sub/tipos.xsd'/>"
             "<xs:element name=\"doc\"><xs:complexType><xs:sequence><xs:element name=\"inf\"><xs:complexType>"
             "<xs:sequence><xs:element name=\"valor\" type=\"") +
           u(tipoValor) +
           u("\"/></xs:sequence><xs:attribute name=\"Id\" type=\"xs:ID\"/></xs:complexType></xs:element>"
             "</xs:sequence></xs:complexType></xs:element></xs:schema>");
  };
  // "xs:decimal" and "xs:integer" have the same length, so swapping them leaves the file's size as
  // it was. A check for changes that looked at size alone would miss that step.
  const auto tipos = [](const char* base) {
    return u("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:teste\" "
             "xmlns=\"urn:teste\"><xs:simpleType name=\"TValor\"><xs:restriction base=\"") +
           u(base) + u("\"/></xs:simpleType></xs:schema>");
  };
  escrever(u("nfe.xsd"), principal("TValor"));
  escrever(u("sub/tipos.xsd"), tipos("xs:decimal"));
  const QString esquema = pasta.filePath(u("nfe.xsd"));
  // 10.50 is chosen to tell the types apart: a decimal and a string accept it, an integer does
  // not.
  const QString semAssinatura = u("<doc xmlns=\"urn:teste\"><inf Id=\"ID1\"><valor>10.50</valor></inf></doc>");
  auto ssl = facade();
  QString msg;

  // The steps build on each other, so their order matters. Once the main file takes xs:string, the
  // integer type in the included file no longer counts and the document is valid. The last step
  // then deletes only that included file, and the unchanged main file must still fail.
  struct Passo {
    const char* nome;
    std::function<void()> mudar;
    bool valido;
    const char* inicioMensagem;
  } passos[] = {
      {"compilado", [] {}, true, ""},
      {"de novo, sem mudança", [] {}, true, ""},
      {"o incluído passa a pedir inteiros", [&] { escrever(u("sub/tipos.xsd"), tipos("xs:integer")); }, false,
       " --> 18"},
      {"o principal passa a aceitar texto", [&] { escrever(u("nfe.xsd"), principal("xs:string")); }, true, ""},
      {"o incluído some", [&] { QFile::remove(pasta.filePath(u("sub/tipos.xsd"))); }, false,
       "Erro: Schema inválido"},
  };
  for (const Passo& p : passos) {
    // The change comes before the call, on the same facade throughout, so a schema kept from the
    // previous step is there to be wrongly reused.
    p.mudar();
    EXPECT_EQ(ssl->Validar(semAssinatura, esquema, msg), p.valido) << p.nome << ": " << msg.toStdString();
    // An empty entry means the text must be exactly empty. As msg is carried from step to step,
    // this also shows that a valid result clears the error left by the step before.
    if (*p.inicioMensagem) EXPECT_TRUE(msg.startsWith(u(p.inicioMensagem))) << p.nome << ": " << msg.toStdString();
    else EXPECT_EQ(msg, QString()) << p.nome;
  }
}

TEST_F(XmlSign, ErrorsOfOneThreadDoNotReachAnother) {
  // Two facades validating at once: each message is its own document's.
  QString msgA, msgB;
  QString docA = kDoc, docB = kDoc;
  // Neither value is a decimal and the error text quotes the refused value, so each message shows
  // which document it came from.
  docA.replace(u("10.50"), u("AAAA"));
  docB.replace(u("10.50"), u("BBBB"));
  auto a = facade(), b = facade();
  // Each thread has its own facade, document and message. What they share is the schema file and
  // the library, where an error could cross over. Twenty rounds give the two validations time to
  // overlap.
  std::thread ta([&] { for (int i = 0; i < 20; ++i) a->Validar(docA, amb_->esquema, msgA); });
  std::thread tb([&] { for (int i = 0; i < 20; ++i) b->Validar(docB, amb_->esquema, msgB); });
  // Both threads must end before the messages are read, since they write to them without a lock.
  ta.join();
  tb.join();
  // Both halves are needed: the first shows the error arrived, the second that the other thread's
  // text was not mixed in.
  EXPECT_TRUE(msgA.contains(u("AAAA")) && !msgA.contains(u("BBBB"))) << msgA.toStdString();
  EXPECT_TRUE(msgB.contains(u("BBBB")) && !msgB.contains(u("AAAA"))) << msgB.toStdString();
}

TEST_F(XmlSign, AnExternalEntityIsNeverRead) {
  QTemporaryDir pasta;
  const QString segredo = pasta.filePath(u("segredo.txt"));
  QFile f(segredo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CONTEUDO-SECRETO");
  f.close();
  // The entity names a real, readable file, so if its text stays out of the results, that is
  // because the parser did not fetch it and not because the path was wrong.
  const QString dtd = u("<!DOCTYPE doc [<!ENTITY ext SYSTEM \"file://") + segredo + u("\">]>");
  auto ssl = facade();
  QString msg;

  // Declared, not used: validated, signed and verified as usual.
  const QString declarada = dtd + kDoc;
  EXPECT_TRUE(ssl->Validar(declarada, amb_->esquema, msg)) << msg.toStdString();
  const QString assinado = ssl->Assinar(declarada, u("doc"), u("inf"));
  EXPECT_FALSE(assinado.contains(u("CONTEUDO-SECRETO")));
  EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, u("inf"))) << msg.toStdString();

  // Used: the reference stays a reference, the file's text goes nowhere.
  QString usada = declarada;
  usada.replace(u("10.50"), u("&ext;"));
  // With the entity left unexpanded, valor has no decimal in it, so the document is invalid. The
  // error text is checked too, because messages quote the refused value.
  EXPECT_FALSE(ssl->Validar(usada, amb_->esquema, msg));
  EXPECT_FALSE(msg.contains(u("CONTEUDO-SECRETO"))) << msg.toStdString();
  // Signing may either succeed or be refused here. r takes the signed text or the exception's
  // message, and the one requirement is that the file's content is in neither.
  QString r;
  try {
    r = ssl->Assinar(usada, u("doc"), u("inf"));
  } catch (const EVUVeDFeException& e) {
    r = e.Message();
  }
  EXPECT_FALSE(r.contains(u("CONTEUDO-SECRETO")));
}

TEST(XmlSignBase, DigestOfTheSignatureMethod) {
  // The part up to # must be a known XML-DSig address, and the rest picks the digest without
  // regard to case, as the RSA-SHA512 row shows. A known address with an unsupported method is
  // named in the error; an unknown address gives the general text, even when it ends in rsa-sha1.
  struct Caso {
    const char* metodo;
    TSSLDgst digest;
    const char* erro;
  } casos[] = {
      {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", dgstSHA1, ""},
      {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", dgstSHA256, ""},
      {"http://www.w3.org/2001/04/xmldsig-more#RSA-SHA512", dgstSHA512, ""},
      {"http://www.w3.org/2000/09/xmldsig#dsa-sha1", dgstSHA1, "Digest Algorithm, \"dsa-sha1\" não suportado"},
      {"urn:outro#rsa-sha1", dgstSHA1, "Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
  };
  for (const Caso& c : casos) {
    const QString bloco = u("<Signature><SignedInfo><SignatureMethod Algorithm=\"") + u(c.metodo) +
                          u("\" /></SignedInfo></Signature>");
    // Starts at a value that no row expects, so a call that left it unset would be noticed. In the
    // rows with an error text, the digest column is not checked.
    TSSLDgst d = dgstMD5;
    const QString erro = mensagem([&] { d = TDFeSSLXmlSignClass::LerAlgoritmoDigest(bloco); });
    EXPECT_EQ(erro, u(c.erro)) << c.metodo;
    if (erro.isEmpty()) {
      EXPECT_EQ(d, c.digest) << c.metodo;
    }
  }
  // A text with no SignatureMethod gives the same message as an unknown address.
  EXPECT_EQ(mensagem([] { TDFeSSLXmlSignClass::LerAlgoritmoDigest(u("<doc/>")); }),
            u("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
}

TEST(XmlSignBase, TemplateInsertedBeforeTheLastEndTag) {
  TDFeSSL ssl;
  Base b(ssl);
  // Two elements of the same name show that two separate searches are made: the signature goes
  // before the last </NFe>, while the reference takes the first Id found, NFe1.
  const QString dois = u("<lote><NFe><infNFe Id=\"NFe1\"/></NFe><NFe><infNFe Id=\"NFe2\"/></NFe></lote>");
  const QString r = b.InserirModeloAssinatura(dois, false, u("NFe"), QString(), QString(), QString());
  const qsizetype pos = r.indexOf(u("<Signature"));
  EXPECT_GT(pos, r.indexOf(u("NFe2")));
  EXPECT_TRUE(r.contains(u("<Reference URI=\"#NFe1\">")));  // the first element's Id
  EXPECT_TRUE(r.endsWith(u("</KeyInfo></Signature></NFe></lote>")));
  // No digest was set, so the template uses SHA-1.
  EXPECT_TRUE(r.contains(u("#rsa-sha1\" />")));

  // Changed after b was made, and the next template uses it: b reads the digest from the facade at
  // each call and keeps no copy.
  ssl.setSSLDgst(dgstSHA256);
  // The true argument adds the empty X509Data block. The attribute texts for Signature and
  // SignatureValue go in just as given, so the caller supplies the leading space that parts them
  // from what comes before.
  const QString comDados = b.InserirModeloAssinatura(u("<evento><infEvento Id=\"E1\"/></evento>"), true,
                                                     u("evento"), u(" Id=\"S\""), u("Id"), u(" Id=\"V\""));
  EXPECT_TRUE(comDados.contains(u("<X509Data><X509Certificate></X509Certificate></X509Data>")));
  EXPECT_TRUE(comDados.contains(u("xmldsig#\" Id=\"S\"><SignedInfo>")));
  EXPECT_TRUE(comDados.contains(u("<SignatureValue Id=\"V\"></SignatureValue>")));
  EXPECT_TRUE(comDados.contains(u("xmldsig-more#rsa-sha256")));
  // NFe is opened but not closed, so there is no place for the signature and the call raises an
  // error instead of returning the text unsigned.
  EXPECT_EQ(mensagem([&] { b.InserirModeloAssinatura(u("<NFe><infNFe Id=\"1\"/>"), false, u("NFe"), {}, {}, {}); }),
            u("Não encontrei final do elemento: </NFe>"));
}

TEST(XmlSignBase, SignedTextTidied) {
  // The given certificate decides what KeyInfo holds. NOVO replaces the chain AC, EU with a single
  // entry, and C1 also replaces a KeyInfo that had only K. With none given, the last of the chain,
  // EU, stays and AC goes. Blanks inside SignatureValue are removed too, so "AB CD" and its line
  // break become "ABCD".
  struct Caso {
    const char* nome;
    const char* entrada;
    const char* certificado;
    const char* esperado;
  } casos[] = {
      {"declaração de outra codificação sai, quebras saem",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a>\n<b/></a>", "", "<a><b/></a>"},
      {"declaração UTF-8 fica", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", "",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {"cadeia trocada pelo certificado dado",
       "<S><SignatureValue>AB CD\n</SignatureValue><KeyInfo><X509Data><X509Certificate>AC</X509Certificate>"
       "<X509Certificate>EU</X509Certificate></X509Data></KeyInfo></S>",
       "NOVO",
       "<S><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>NOVO</X509Certificate>"
       "</X509Data></KeyInfo></S>"},
      {"KeyInfo sem X509Data recebe o certificado", "<S><SignatureValue>AB</SignatureValue><KeyInfo><K/></KeyInfo></S>",
       "C1", "<S><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>C1</X509Certificate>"
       "</X509Data></KeyInfo></S>"},
      {"sem certificado dado fica o último da cadeia",
       "<S><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>AC</X509Certificate>"
       "<X509Certificate>EU</X509Certificate></X509Data></KeyInfo></S>",
       "",
       "<S><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>EU</X509Certificate>"
       "</X509Data></KeyInfo></S>"},
  };
  // The routine is called on the class, without a facade: its result depends only on the two
  // texts.
  for (const Caso& c : casos)
    EXPECT_EQ(Base::NormalizarXMLAssinado(u(c.entrada), u(c.certificado)), u(c.esperado)) << c.nome;
}

}  // namespace
