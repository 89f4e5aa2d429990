// The signature template, the Id of the signed element, document extraction and hashCSRT.
#include "fiscal/dfe/Assinatura.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "ImpressaoTeste.h"
#include "fiscal/dfe/Excecoes.h"

using namespace dfe;

namespace {

// Decodes as UTF-8 so that expected messages with accents, such as "Não encontrei", compare equal
// to the QString the code under test raises; a Latin-1 reading would turn each accented letter
// into two characters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Asks libxml2 whether the text parses at all. No schema is involved, so a document can pass here
// and still be no valid NFe.
bool xmlBemFormado(const QString& xml) {
  const QByteArray bytes = xml.toUtf8();
  // The byte length is passed because the parser works on a memory block. NONET keeps it off the
  // network, and NOERROR with NOWARNING keep its own messages out of the test output: malformed
  // text shows up as a null document.
  xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "modelo.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  // The parsed tree belongs to the caller, so it is released before answering.
  xmlFreeDoc(doc);
  return true;
}

}  // namespace

TEST(Assinatura, HashCSRTIsTheBase64SHA1OfCodeAndKey) {
  // Expected values from `printf '%s' ... | openssl dgst -sha1 -binary | base64`.
  EXPECT_EQ(
      CalcularHashCSRT(u("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), u("41180678393592000146558900000000010000000010")),
      u("l63ESRvPxKjwL2gbAV+9g39NNkw="));
  EXPECT_EQ(CalcularHashCSRT(u("CSRT"), u("123")), u("Ov9/KZU7bDbbRr3x3/BpUO1vyGM="));
  EXPECT_EQ(CalcularHashCSRT(u(""), u("")), u("2jmj7l5rSw0yVb/vlWAYkK/YBwk="));
}

// Each template is compared as exact text, so spacing and attribute order count. The digest picks
// SignatureMethod and DigestMethod together; the certificate flag puts an X509Data block inside
// KeyInfo, which is otherwise empty; the id becomes "#id" in the Reference, while an empty id
// gives URI="" without the "#".
TEST(Assinatura, SignatureTemplates) {
  struct Caso {
    const char* id;
    bool certificado;
    // Pasted straight after the xmlns of Signature, so the text has to bring its own leading
    // space, as " Id=\"Ass1\"" does.
    const char* atributos;
    // The same for the SignatureValue tag, leading space included.
    const char* atributosValor;
    TSSLDgst digest;
    const char* esperado;
  };
  const Caso casos[] = {
      {"NFe123", true, "", "", dgstSHA1,
       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
       "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
       "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
       "<Reference URI=\"#NFe123\"><Transforms>"
       "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
       "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
       "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
       "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
       "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"},
      {"ID1", false, " Id=\"Ass1\"", " Id=\"Valor1\"", dgstSHA256,
       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Ass1\"><SignedInfo>"
       "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
       "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"
       "<Reference URI=\"#ID1\"><Transforms>"
       "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
       "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
       "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"
       "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue Id=\"Valor1\"></SignatureValue>"
       "<KeyInfo></KeyInfo></Signature>"},
      {"", true, "", "", dgstSHA512,
       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
       "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
       "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512\" />"
       "<Reference URI=\"\"><Transforms>"
       "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
       "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
       "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha512\" />"
       "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
       "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"},
  };
  for (const Caso& c : casos) {
    const QString modelo =
        MontarModeloAssinatura(u(c.id), c.certificado, u(c.atributos), u(c.atributosValor), c.digest);
    EXPECT_EQ(modelo, u(c.esperado)) << c.id;
    // The text match alone would accept an expected value that is itself broken XML; parsing the
    // result rules that out.
    EXPECT_TRUE(xmlBemFormado(modelo)) << c.id;
  }
  // Digests other than SHA-256 and SHA-512 are signed as SHA-1.
  EXPECT_EQ(MontarModeloAssinatura(u("NFe123"), true, u(""), u(""), dgstMD5), u(casos[0].esperado));
}

// An element or attribute that is not found gives an empty text, while an attribute that is found
// with broken quotes raises an exception with its own message for the opening and for the closing
// quote.
TEST(Assinatura, IdOfTheSignedElement) {
  const QString chave = u("NFe35240511222333000181550010000001231123456780");
  // versao stands before Id, so taking the first attribute of the tag instead of the named one
  // would return 4.00 and fail.
  const QString nfe = u("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"") + chave +
                      u("\"><ide/></infNFe></NFe>");
  EXPECT_EQ(ObterIdElemento(nfe, u("infNFe"), u("Id")), chave);
  EXPECT_EQ(ObterIdElemento(nfe, u("NFe"), u("")), chave);  // NFe has none: the infNFe inside gives it
  // With no element name the attribute is looked for in the whole document.
  EXPECT_EQ(ObterIdElemento(nfe, u(""), u("versao")), u("4.00"));
  EXPECT_EQ(ObterIdElemento(u("<infNFe versao=\"4.00\"><ide/></infNFe>"), u("infNFe"), u("Id")), u(""));
  EXPECT_EQ(ObterIdElemento(nfe, u("evento"), u("Id")), u(""));
  try {
    // Id= is found but no quote follows it, which is the error of the opening quote.
    ObterIdElemento(u("<infNFe Id=NFe1>"), u("infNFe"), u("Id"));
    // FAIL() leaves the test function without throwing, so the catch below cannot mistake it for
    // the expected exception.
    FAIL() << "sem exceção";
  } catch (const EVUVeDFeException& e) {
    EXPECT_EQ(e.Message(), u("Não encontrei inicio do URI: aspas inicial"));
  }
  try {
    // Here the value opens with a quote and the text ends before another one comes.
    ObterIdElemento(u("<infNFe Id=\"NFe1>"), u("infNFe"), u("Id"));
    FAIL() << "sem exceção";
  } catch (const EVUVeDFeException& e) {
    EXPECT_EQ(e.Message(), u("Não encontrei inicio do URI: aspas final"));
  }
}

// Looks for a Signature element in any letter case and whatever its namespace: xmlns="x" is
// enough. It tells that a signature is there, not that it verifies.
TEST(Assinatura, SignedDocumentTest) {
  EXPECT_TRUE(XmlEstaAssinado(u("<NFe><Signature xmlns=\"x\"/></NFe>")));
  EXPECT_TRUE(XmlEstaAssinado(u("<NFe><SIGNATURE/></NFe>")));
  EXPECT_FALSE(XmlEstaAssinado(u("<NFe><infNFe/></NFe>")));
}

// The XML declaration of the envelope is kept in front of the extracted element. An element with
// its own xmlns keeps its tag as it is; one without gets the given namespace. The name matches in
// any case and with a prefix, so ns1:nfe comes out as NFe, without its versao attribute. NFeX is
// not taken for NFe, and a self-closed element is written with a closing tag. An absent or
// unclosed element gives an empty text.
TEST(Assinatura, DocumentWithItsNamespace) {
  const QString ns = u("http://www.portalfiscal.inf.br/nfe");
  const struct {
    const char* xml;
    const char* elemento;
    const char* esperado;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe "
       "Id=\"a\"/></NFe><protNFe/></nfeProc>",
       "NFe",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
       "Id=\"a\"/></NFe>"},
      {"<nfeProc><NFe xmlns=\"urn:outro\" a=\"1\"><x/></NFe></nfeProc>", "NFe",
       "<NFe xmlns=\"urn:outro\" a=\"1\"><x/></NFe>"},
      {"<env><ns1:nfe versao=\"4.00\"><x/></ns1:nfe></env>", "NFe",
       "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><x/></NFe>"},
      {"<nfeProc><NFeX/><NFe/></nfeProc>", "NFe", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"></NFe>"},
      {"<nfeProc><protNFe/></nfeProc>", "NFe", ""},
      {"<?xml version=\"1.0\"?><nfeProc><NFe><x/>", "NFe", ""},
  };
  for (const auto& c : casos) {
    const QString documento = ExtrairDocumentoComNamespace(u(c.xml), u(c.elemento), ns);
    EXPECT_EQ(documento, u(c.esperado)) << c.xml;
    // Empty is the answer for "not found" and would not parse as XML, so it is left out of the
    // second check.
    if (!documento.isEmpty()) {
      EXPECT_TRUE(xmlBemFormado(documento)) << c.xml;
    }
  }
}
