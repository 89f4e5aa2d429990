// The signature block: its exact form with empty and filled values, schema
// validity, its digest kept from a signed text, and the writers' policy.
#include "fiscal/dfe/Signature.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "apoio_dfe.h"

namespace {

using namespace dfe;

// A reference within the same document: "#" followed by the Id of the signed element, here "NFe"
// and 44 digits.
const QString kUri = QStringLiteral("#NFe35240511222333000181650010000000011000000010");

// Equal arguments give equal text, so expected and written blocks can be compared. Base64 turns 3
// bytes into 4 characters: 600 bytes give 800 characters and 900 give 1200, on either side of the
// 999 checked in the certificate test.
QString base64(int bytes, char semente) {
  QByteArray dados;
  for (int i = 0; i < bytes; ++i) dados.append(static_cast<char>(semente + i * 7));
  return QString::fromLatin1(dados.toBase64());
}

// Spells out the expected block by hand, independently of TSignature, so the writer is not
// compared with itself. The algorithms default to SHA-1; tests of other digests pass both
// addresses. Values go in unescaped, so they must hold no markup.
QString bloco(const QString& uri, const QString& digest, const QString& assinatura, const QString& certificado,
              const char* metodoAssinatura = "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
              const char* metodoDigest = "http://www.w3.org/2000/09/xmldsig#sha1") {
  // One arg() call with six values replaces the places in a single pass, so a "%1" inside a value
  // would stay as it is. The numbers follow the order in the block, not that of the parameters: %2
  // is the URI.
  return QStringLiteral(
             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
             "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
             "<SignatureMethod Algorithm=\"%1\"/><Reference URI=\"%2\"><Transforms>"
             "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
             "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
             "<DigestMethod Algorithm=\"%3\"/><DigestValue>%4</DigestValue></Reference></SignedInfo>"
             "<SignatureValue>%5</SignatureValue><KeyInfo><X509Data><X509Certificate>%6</X509Certificate>"
             "</X509Data></KeyInfo></Signature>")
      .arg(QLatin1String(metodoAssinatura), uri, QLatin1String(metodoDigest), digest, assinatura, certificado);
}

// xmllint's verdict on the text against the XML-DSig schema of the NF-e.
QString validarComXmllint(const QString& xml) {
  const QString dados = kvtest::pastaDadosDFe();
  // An empty result means valid. Each failure to get a verdict returns a text, so a comparison
  // with QString() fails and shows the reason.
  if (dados.isEmpty()) return QStringLiteral("pasta de dados não encontrada");
  QTemporaryDir pasta;
  QFile arquivo(pasta.filePath("assinatura.xml"));
  if (!arquivo.open(QIODevice::WriteOnly)) return QStringLiteral("sem arquivo temporário");
  arquivo.write(xml.toUtf8());
  // Closing writes out the buffered bytes before the other process opens the file.
  arquivo.close();
  QProcess xmllint;
  // xmllint reports on the error channel; merging puts its complaints in the text returned below.
  xmllint.setProcessChannelMode(QProcess::MergedChannels);
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                            dados + QStringLiteral("/xmldsig-core-schema_v1.01.xsd"), arquivo.fileName()});
  // False after 30 seconds, and also when xmllint could not be started.
  if (!xmllint.waitForFinished(30000)) return QStringLiteral("xmllint não terminou");
  const QString saida = QString::fromUtf8(xmllint.readAll());
  // The exit code means something only after a normal exit, so a crash is not taken for a valid
  // result.
  return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0 ? QString() : saida;
}

TEST(Signature, EmptyAndFilledBlocksAreExactAndSchemaValid) {
  const QString digest = QString::fromLatin1(QCryptographicHash::hash("x", QCryptographicHash::Sha1).toBase64());
  const QString assinatura = base64(256, 'a'), certificado = base64(600, 'c');
  struct Caso {
    QString digest, assinatura, certificado;
  } casos[] = {{"", "", ""}, {digest, assinatura, certificado}};
  // Empty values are no error: the elements are still written, empty, with no alert, and the
  // schema accepts them.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digest.toStdString());
    TSignature s;
    s.URI = kUri;
    s.DigestValue = c.digest;
    s.SignatureValue = c.assinatura;
    s.X509Certificate = c.certificado;
    EXPECT_TRUE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ListaDeAlertas.isEmpty());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, bloco(kUri, c.digest, c.assinatura, c.certificado));
    EXPECT_EQ(validarComXmllint(s.Gerador.ArquivoFormatoXML), QString());
  }
  // The check has teeth: the NF-e schema fixes SHA-1.
  EXPECT_NE(validarComXmllint(bloco(kUri, "", "", "", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")), QString());
}

TEST(Signature, AWholeCertificateIsWrittenWithItsLengthAlert) {
  TSignature s;
  s.URI = kUri;
  s.X509Certificate = base64(900, 'z');
  // Guards the premise of the test: a shorter text would raise no alert. The 800 characters of the
  // test above pass without one.
  ASSERT_GT(s.X509Certificate.size(), 999);
  EXPECT_FALSE(s.GerarXML());
  // The alert does not shorten the value: all 1200 characters are in the block although GerarXML
  // returned false.
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, bloco(kUri, "", "", s.X509Certificate));
  ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1);
  EXPECT_TRUE(s.Gerador.ListaDeAlertas[0].endsWith(
      QString::fromUtf8(" ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo permitido [") +
      s.X509Certificate + QStringLiteral("].")));
  // A later run with a short certificate starts clean.
  s.X509Certificate = base64(30, 'z');
  EXPECT_TRUE(s.GerarXML());
  // Besides the cleared alerts, the text is the new block alone, not appended to the one before.
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, bloco(kUri, "", "", s.X509Certificate));
}

TEST(Signature, IndentedBlockHoldsTheSameElements) {
  TSignature s;
  s.URI = kUri;
  s.DigestValue = QStringLiteral("ZGlnZXN0");
  s.Gerador.Opcoes.IdentarXML = true;
  s.GerarXML();
  const QString indentado = s.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(indentado.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n   <SignedInfo>\r\n")));
  // Back at level 0, each group that was opened has been closed; a leftover level would shift
  // whatever is written next.
  EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao(), 0);
  QString junto;
  // Dropping line ends and margins leaves the compact form. This works because the values used
  // here hold no line breaks or outer blanks.
  for (const QString& linha : indentado.split(QStringLiteral("\r\n"))) junto += linha.trimmed();
  EXPECT_EQ(junto, bloco(kUri, "ZGlnZXN0", "", ""));
  EXPECT_EQ(validarComXmllint(indentado), QString());
}

TEST(Signature, KeepsTheDigestOfValuesReadFromASignedText) {
  const char* sha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
  const char* dgst256 = "http://www.w3.org/2001/04/xmlenc#sha256";
  // The block sits inside an NFe with its own namespace, so the reader has to find the signature
  // within a larger document.
  const QString assinado = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe35\"/>") +
                           bloco("#NFe35", "ZGlnZXN0MjU2", "YXNzaW5hdHVyYQ==", "Y2VydA==", sha256, dgst256) +
                           QStringLiteral("</NFe>");
  TSignature s;
  s.LerXML(assinado);
  EXPECT_EQ(s.URI, QStringLiteral("#NFe35"));
  EXPECT_EQ(s.DigestValue, QStringLiteral("ZGlnZXN0MjU2"));
  EXPECT_EQ(s.SignatureValue, QStringLiteral("YXNzaW5hdHVyYQ=="));
  EXPECT_EQ(s.X509Certificate, QStringLiteral("Y2VydA=="));
  // Digest is not a text of its own in the XML; it is derived from the algorithm addresses read.
  // Writing again must give the same addresses back, or the block would contradict its own values.
  EXPECT_EQ(s.Digest, dgstSHA256);
  s.GerarXML();
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, bloco("#NFe35", "ZGlnZXN0MjU2", "YXNzaW5hdHVyYQ==", "Y2VydA==", sha256, dgst256));

  // Copied after GerarXML, while the generator of s holds a text; otherwise an empty generator in
  // the copy would prove nothing.
  TSignature copia(s);
  EXPECT_EQ(copia.Digest, dgstSHA256);
  EXPECT_EQ(copia.Gerador.ArquivoFormatoXML, QString());  // the generator is not copied
  copia.Clear();
  EXPECT_EQ(copia.URI + copia.DigestValue + copia.SignatureValue + copia.X509Certificate, QString());
  EXPECT_EQ(copia.Digest, dgstSHA1);

  // s still holds SHA-256 from the first reading, so this shows that a reading replaces the digest
  // instead of keeping the earlier one.
  s.LerXML(bloco("#NFe35", "ZA==", "ZA==", "ZA=="));
  EXPECT_EQ(s.Digest, dgstSHA1);
}

TEST(Signature, MarkupInAReadValueStaysText) {
  TSignature s;
  // Written raw, the quote would end the attribute and "<b" would open an element; the digest
  // below would likewise close its own element early.
  s.URI = QStringLiteral("#a\"><b");
  s.DigestValue = QStringLiteral("</DigestValue><x>");
  s.GerarXML();
  QXmlStreamReader xml(s.Gerador.ArquivoFormatoXML);
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  TSignature lida;
  // Being well formed is not enough: reading must undo the escaping exactly.
  lida.LerXML(s.Gerador.ArquivoFormatoXML);
  EXPECT_EQ(lida.URI, s.URI);
  EXPECT_EQ(lida.DigestValue, s.DigestValue);
}

TEST(Signature, WritersPolicies) {
  struct Caso {
    TvvnTagAssinatura politica;
    bool vazia, parcial, cheia;  // whether the block is written for each state of the values
  } casos[] = {
      {taSempre, true, true, true},
      {taNunca, false, false, false},
      {taSomenteSeAssinada, false, false, true},
      {taSomenteParaNaoAssinada, true, false, false},
  };
  // A signature with just a digest counts as neither signed nor unsigned: taSomenteSeAssinada and
  // taSomenteParaNaoAssinada both leave it out, while taSempre writes it.
  for (const Caso& c : casos) {
    // State 0 has no values, 1 has only the digest, 2 has digest, signature and certificate.
    for (int estado = 0; estado < 3; ++estado) {
      SCOPED_TRACE(testing::Message() << "policy " << int(c.politica) << " state " << estado);
      TSignature s;
      if (estado >= 1) s.DigestValue = QStringLiteral("ZA==");
      if (estado == 2) {
        s.SignatureValue = QStringLiteral("ZQ==");
        s.X509Certificate = QStringLiteral("Zg==");
      }
      const bool esperado = estado == 0 ? c.vazia : estado == 1 ? c.parcial : c.cheia;
      TGerador g;
      g.wGrupo("NFe");
      g.wGrupo("/infNFe");
      // The URI is never set on s, so the one in the block comes from this argument. The result
      // tells whether the block was written.
      EXPECT_EQ(GerarTagAssinatura(g, s, c.politica, kUri), esperado);
      g.wGrupo("/NFe");
      const QString esperadoXml = QStringLiteral("<NFe></infNFe>") +
                                  (esperado ? bloco(kUri, s.DigestValue, s.SignatureValue, s.X509Certificate) : QString()) +
                                  QStringLiteral("</NFe>");
      EXPECT_EQ(g.ArquivoFormatoXML, esperadoXml);
    }
  }
  TGerador g;  // the writer's indentation goes to the block
  g.Opcoes.IdentarXML = true;
  TSignature s;
  GerarTagAssinatura(g, s, taSempre, kUri);
  EXPECT_TRUE(s.Gerador.Opcoes.IdentarXML);
  // The line break after the block lets the next group start on its own line.
  EXPECT_TRUE(g.ArquivoFormatoXML.endsWith(QStringLiteral("</Signature>\r\n")));
}

}  // namespace
