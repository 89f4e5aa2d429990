// The written NF-e and NFC-e 4.00 signed with a test company certificate
// through the facade and the libxml2 provider, then checked by our own
// Validar and VerificarAssinatura and by independent tools: xmllint against
// the published schema and xmlsec1 trusting the test CA.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "apoio_nfe_assinatura.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_documentos.h"
#include "fiscal/dfe/DFeSSL.h"

using namespace kvtest;

namespace {

const QByteArray SENHA = kSenhaCertificadoNFe;
using Ambiente = AmbienteAssinaturaNFe;

// The template signed by xmlsec1 with the company's key; empty on failure.
QString AssinarComXmlsec(const QString& modelo, const Ambiente& a) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("modelo.xml"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(modelo.toUtf8());
  f.close();
  QProcess p;
  p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--sign"), QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"),
                                     QStringLiteral("--privkey-pem"), a.empresa.chave + QLatin1Char(',') + a.empresa.certificado,
                                     arquivo});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct Caso {
  const char* nome;
  bool nfce;
  dfe::TSSLDgst digest;
};

class AssinaturaNFe : public ::testing::TestWithParam<Caso> {
 protected:
  static void SetUpTestSuite() { amb_ = new Ambiente; }
  static void TearDownTestSuite() {
    delete amb_;
    amb_ = nullptr;
  }
  static Ambiente* amb_;
};
Ambiente* AssinaturaNFe::amb_ = nullptr;

TEST_P(AssinaturaNFe, AssinadaValidaEVerificadaPorNosEPorFerramentasIndependentes) {
  const Caso& caso = GetParam();
  vvnNFe::TNFe doc;
  if (caso.nfce) PreencherNFCeCompleta(doc);
  else PreencherNFeCompleta(doc, 400);
  Escritor e(doc);
  ASSERT_TRUE(e.w.GerarXml());
  const QString xml = e.w.Gerador.ArquivoFormatoXML;

  dfe::TDFeSSL ssl;
  ssl.setSSLCryptLib(dfe::cryOpenSSL);
  ssl.setSSLXmlSignLib(dfe::xsLibXml2);
  ssl.setArquivoPFX(amb_->empresa.pfx);
  ssl.setSenha(SENHA);
  ssl.setSSLDgst(caso.digest);
  const QString assinado = ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  EXPECT_EQ(assinado.count(QStringLiteral("<Signature ")), 1);
  EXPECT_FALSE(assinado.contains(QLatin1Char('\n')));
  EXPECT_TRUE(assinado.endsWith(QStringLiteral("</Signature></NFe>"))) << assinado.right(80).toStdString();
  EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"#NFe") + ChaveDe(doc) + QStringLiteral("\">")));

  const QString esquema = QDir(PastaEsquemas()).filePath(QStringLiteral("nfe_v4.00.xsd"));
  QString msg;
  if (caso.digest == dfe::dgstSHA1) {  // the schema fixes the SHA-1 identifiers
    EXPECT_TRUE(ssl.Validar(assinado, esquema, msg)) << msg.toStdString();
    EXPECT_EQ(ErrosXmllint(assinado, QStringLiteral("nfe_v4.00.xsd")), QString());
  } else {
    EXPECT_TRUE(assinado.contains(QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(assinado.contains(QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256")));
  }
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
  EXPECT_EQ(msg, QString());
  EXPECT_EQ(ErrosXmlsec(assinado, *amb_), QString());

  // Signed again: one signature, still good.
  const QString deNovo = ssl.Assinar(assinado, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  EXPECT_EQ(deNovo.count(QStringLiteral("<Signature ")), 1);
  EXPECT_TRUE(ssl.VerificarAssinatura(deNovo, msg, QStringLiteral("infNFe"))) << msg.toStdString();
  EXPECT_EQ(ErrosXmlsec(deNovo, *amb_), QString());

  // One character changed inside infNFe fails both verifiers.
  QString alterado = deNovo;
  const qsizetype p = alterado.indexOf(QStringLiteral("<xNome>")) + 7;
  alterado[p] = alterado[p] == QLatin1Char('X') ? QLatin1Char('Y') : QLatin1Char('X');
  EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, QStringLiteral("infNFe")));
  EXPECT_EQ(msg, u8("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
  EXPECT_NE(ErrosXmlsec(alterado, *amb_), QString());

  // A signature value changed: the digest holds, the signature does not.
  QString valor = deNovo;
  const qsizetype v = valor.indexOf(QStringLiteral("<SignatureValue>")) + 20;
  valor[v] = valor[v] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_FALSE(ssl.VerificarAssinatura(valor, msg, QStringLiteral("infNFe")));
  EXPECT_EQ(msg, u8("SignatureValue não confere"));  // the refusal names its reason
  EXPECT_NE(ErrosXmlsec(valor, *amb_), QString());

  // A signature xmlsec1 made over a Reference whose URI is not its only
  // attribute verifies with ours: the reference is read from the tree.
  QString modelo = deNovo;
  modelo.replace(QStringLiteral("<Reference URI="), QStringLiteral("<Reference Id=\"ref1\" URI="));
  modelo.replace(QRegularExpression(QStringLiteral("<(DigestValue|SignatureValue|X509Certificate)>[^<]*<")),
                 QStringLiteral("<\\1><"));
  const QString deFora = AssinarComXmlsec(modelo, *amb_);
  ASSERT_FALSE(deFora.isEmpty());
  EXPECT_TRUE(deFora.contains(QStringLiteral("<Reference Id=\"ref1\" URI=")));
  EXPECT_TRUE(ssl.VerificarAssinatura(deFora, msg, QStringLiteral("infNFe"))) << msg.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documentos, AssinaturaNFe,
                         ::testing::Values(Caso{"NFCe400", true, dfe::dgstSHA1}, Caso{"NFe400", false, dfe::dgstSHA1},
                                           Caso{"NFCe400SHA256", true, dfe::dgstSHA256},
                                           Caso{"NFe400SHA256", false, dfe::dgstSHA256}),
                         [](const ::testing::TestParamInfo<Caso>& c) { return std::string(c.param.nome); });

// A document signed by an issuer two hours behind UTC, read at this
// installation's -03:00 and written again: its date-times keep their offset,
// so the signature still verifies (xmlsec1) and the text still validates
// (xmllint); an offset moved to -03:00 would have broken the digest.
TEST_F(AssinaturaNFe, ReadAtAnotherOffsetAndWrittenAgainItStaysSignedAndValid) {
  for (const bool nfce : {true, false}) {
    SCOPED_TRACE(nfce ? "NFC-e" : "NF-e");
    vvnNFe::TNFe doc;
    if (nfce) PreencherNFCeCompleta(doc);
    else PreencherNFeCompleta(doc, 400);
    Escritor e(doc);
    e.w.TimeZoneConf.setTimeZoneStr(QStringLiteral("-02:00"));
    ASSERT_TRUE(e.w.GerarXml());
    dfe::TDFeSSL ssl;
    ssl.setSSLCryptLib(dfe::cryOpenSSL);
    ssl.setSSLXmlSignLib(dfe::xsLibXml2);
    ssl.setArquivoPFX(amb_->empresa.pfx);
    ssl.setSenha(SENHA);
    ssl.setSSLDgst(dfe::dgstSHA1);
    const QString assinado = ssl.Assinar(e.w.Gerador.ArquivoFormatoXML, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    ASSERT_EQ(ErrosXmlsec(assinado, *amb_), QString());

    vvnNFe::TNFe lido = documentos::LerNFe(assinado);
    Escritor aqui(lido);  // this installation: -03:00
    aqui.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
    aqui.w.GerarXml();
    const QString reescrito = aqui.w.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(reescrito.contains(QStringLiteral("-02:00</dhEmi>"))) << reescrito.left(600).toStdString();
    EXPECT_FALSE(reescrito.contains(QStringLiteral("-03:00<")));
    EXPECT_EQ(ErrosXmlsec(reescrito, *amb_), QString());
    EXPECT_EQ(ErrosXmllint(reescrito, QStringLiteral("nfe_v4.00.xsd")), QString());
  }
}

}  // namespace
