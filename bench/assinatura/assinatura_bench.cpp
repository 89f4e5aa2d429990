// kv_bench_assinatura: what writing, signing and validating one NFC-e costs
// through the fiscal lane (the NF-e writer, the security facade with the
// OpenSSL provider and the libxml2 signer, Validar against nfe_v4.00.xsd),
// next to a small reference written straight on libxmlsec1 and libxml2 that
// signs the same text the same way (enveloped, Canonical XML 1.0, RSA-SHA1,
// SHA-1, the X509 certificate in KeyInfo, with the same PKCS#12) and
// validates it with xmlSchemaValidateDoc. Run by hand
// (bash bench/run.sh --assinatura); the tests run it once with --vezes 2 so it
// keeps building and both sides keep agreeing, never as a timing check.
//
//   kv_bench_assinatura [--vezes N] [--pares P]
//
// Before measuring, each side's signed text is verified by the other side's
// verifier (ours: VerificarAssinatura; the reference: xmlSecDSigCtxVerify with
// the test CA trusted), so both do the same work; any disagreement ends the
// program with status 1.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/app.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmltree.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "CertificadoTeste.h"
#include "bench/Estatistica.h"
#include "apoio_nfe_completa.h"
#include "fiscal/dfe/DFeSSL.h"

namespace {

using kvbench::CargaDaMaquina;
using kvbench::Mediana;

const QByteArray SENHA = "s3nh@ Bench";

[[noreturn]] void falha(const QString& m) { throw std::runtime_error(m.toStdString()); }

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// ---------------------------------------------------------------- the reference

struct LiberaDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberaDoc>;

// libxmlsec1 over OpenSSL, set up once for the process: the company's key
// and certificate from the PKCS#12, a keys manager trusting the test CA, the
// NF-e schema compiled once.
class Referencia {
 public:
  Referencia(const kvtest::CertificadoTeste& empresa, const kvtest::AutoridadeTeste& ac, const QString& esquema) {
    xmlInitParser();
    // The template and the values without line breaks, like the signed text
    // the fiscal servers take.
    xmlSecSetDefaultLineFeed(X(""));
    xmlSecBase64SetDefaultLineSize(1 << 20);
    if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
      falha(QStringLiteral("xmlsec não iniciou"));
    chave_ = xmlSecCryptoAppPkcs12Load(empresa.pfx.toLocal8Bit().constData(), SENHA.constData(), nullptr, nullptr);
    if (!chave_) falha(QStringLiteral("xmlsec não leu o PKCS#12"));
    soCertificadoDaEmpresa();
    gerente_ = xmlSecKeysMngrCreate();
    if (!gerente_ || xmlSecCryptoAppDefaultKeysMngrInit(gerente_) < 0 ||
        xmlSecCryptoAppKeysMngrCertLoad(gerente_, ac.certificado.toLocal8Bit().constData(), xmlSecKeyDataFormatPem,
                                        xmlSecKeyDataTypeTrusted) < 0)
      falha(QStringLiteral("xmlsec não confiou na AC de teste"));
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(esquema.toLocal8Bit().constData());
    esquema_ = pc ? xmlSchemaParse(pc) : nullptr;
    if (pc) xmlSchemaFreeParserCtxt(pc);
    if (!esquema_) falha(QStringLiteral("esquema ilegível: ") + esquema);
  }
  ~Referencia() {
    xmlSchemaFree(esquema_);
    xmlSecKeysMngrDestroy(gerente_);
    xmlSecKeyDestroy(chave_);
    xmlSecCryptoShutdown();
    xmlSecCryptoAppShutdown();
    xmlSecShutdown();
  }
  Referencia(const Referencia&) = delete;
  Referencia& operator=(const Referencia&) = delete;

  // Signs the NFe's infNFe; with `validar` the signed tree is checked
  // against the schema. The signed text.
  QByteArray assinar(const QByteArray& xml, bool validar) {
    Doc doc = ler(xml);
    xmlNodePtr nfe = xmlDocGetRootElement(doc.get());
    xmlNodePtr inf = nfe ? xmlSecFindChild(nfe, X("infNFe"), X("http://www.portalfiscal.inf.br/nfe")) : nullptr;
    if (!inf) falha(QStringLiteral("referência: sem infNFe"));
    const QByteArray uri = QByteArray("#") + marcarId(doc.get(), inf);

    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    if (!sig || !xmlAddChild(nfe, sig)) falha(QStringLiteral("referência: modelo"));
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr, X(uri.constData()), nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId))
      falha(QStringLiteral("referência: transformações"));
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    if (!x509 || !xmlSecTmplX509DataAddCertificate(x509)) falha(QStringLiteral("referência: KeyInfo"));

    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (!ctx) falha(QStringLiteral("referência: contexto"));
    ctx->signKey = chave_;  // lent: taken back before the context goes
    const int r = xmlSecDSigCtxSign(ctx, sig);
    ctx->signKey = nullptr;
    xmlSecDSigCtxDestroy(ctx);
    if (r < 0) falha(QStringLiteral("referência: a assinatura falhou"));

    if (validar) validarArvore(doc.get());
    return serializar(doc.get());
  }

  // Parses the text and checks it against the schema.
  void validar(const QByteArray& xml) {
    Doc doc = ler(xml);
    validarArvore(doc.get());
  }

  // xmlsec's verdict on a signed NFe, the CA trusted; empty when it verifies.
  QString verificar(const QByteArray& xml) {
    Doc doc = ler(xml);
    xmlNodePtr nfe = xmlDocGetRootElement(doc.get());
    xmlNodePtr inf = nfe ? xmlSecFindChild(nfe, X("infNFe"), X("http://www.portalfiscal.inf.br/nfe")) : nullptr;
    xmlNodePtr sig = nfe ? xmlSecFindNode(nfe, xmlSecNodeSignature, xmlSecDSigNs) : nullptr;
    if (!inf || !sig) return QStringLiteral("sem infNFe ou Signature");
    marcarId(doc.get(), inf);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(gerente_);
    const bool ok = ctx && xmlSecDSigCtxVerify(ctx, sig) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    if (ctx) xmlSecDSigCtxDestroy(ctx);
    return ok ? QString() : QStringLiteral("a assinatura não confere");
  }

 private:
  static Doc ler(const QByteArray& xml) {
    Doc doc(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc) falha(QStringLiteral("referência: XML mal formado"));
    return doc;
  }
  // The PKCS#12 carries the chain; KeyInfo takes the company's certificate
  // alone, as the fiscal servers expect it.
  void soCertificadoDaEmpresa() {
    xmlSecKeyDataPtr cadeia = xmlSecKeyGetData(chave_, xmlSecOpenSSLKeyDataX509Id);
    X509* propria = cadeia ? xmlSecOpenSSLKeyDataX509GetKeyCert(cadeia) : nullptr;
    xmlSecKeyDataPtr so = propria ? xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id) : nullptr;
    if (!so || xmlSecOpenSSLKeyDataX509AdoptKeyCert(so, X509_dup(propria)) < 0 ||
        xmlSecOpenSSLKeyDataX509AdoptCert(so, X509_dup(propria)) < 0 || xmlSecKeyAdoptData(chave_, so) < 0)
      falha(QStringLiteral("xmlsec: o certificado da empresa"));
  }
  // The Id of infNFe declared as an ID attribute, for the "#..." reference.
  static QByteArray marcarId(xmlDocPtr doc, xmlNodePtr inf) {
    xmlAttrPtr id = xmlHasProp(inf, X("Id"));
    xmlChar* valor = id ? xmlNodeListGetString(doc, id->children, 1) : nullptr;
    if (!valor) falha(QStringLiteral("referência: infNFe sem Id"));
    const QByteArray r(reinterpret_cast<const char*>(valor));
    if (!xmlGetID(doc, valor)) xmlAddID(nullptr, doc, valor, id);
    xmlFree(valor);
    return r;
  }
  void validarArvore(xmlDocPtr doc) {
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema_);
    const int r = vc ? xmlSchemaValidateDoc(vc, doc) : -1;
    if (vc) xmlSchemaFreeValidCtxt(vc);
    if (r != 0) falha(QStringLiteral("referência: o documento assinado não vale pelo esquema"));
  }
  // The same save options as our signer's writer, written again here: the
  // reference uses nothing of ours.
  static QByteArray serializar(xmlDocPtr doc) {
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_EMPTY);
    xmlSaveDoc(s, doc);
    xmlSaveClose(s);
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return r;
  }

  xmlSecKeyPtr chave_ = nullptr;
  xmlSecKeysMngrPtr gerente_ = nullptr;
  xmlSchemaPtr esquema_ = nullptr;
};

// ---------------------------------------------------------------- ours

class Nossa {
 public:
  explicit Nossa(const kvtest::CertificadoTeste& empresa, const QString& esquema) : esquema_(esquema) {
    kvtest::PreencherNFCeCompleta(doc_);
    ssl_.setSSLCryptLib(dfe::cryOpenSSL);
    ssl_.setSSLXmlSignLib(dfe::xsLibXml2);
    ssl_.setArquivoPFX(empresa.pfx);
    ssl_.setSenha(SENHA);
  }
  // The NFC-e as the writer makes it.
  QString escrever() {
    kvtest::Escritor e(doc_);
    if (!e.w.GerarXml()) falha(QStringLiteral("o escritor não gerou a NFC-e"));
    return e.w.Gerador.ArquivoFormatoXML;
  }
  QString assinar(const QString& xml) { return ssl_.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")); }
  void validar(const QString& assinado) {
    QString msg;
    if (!ssl_.Validar(assinado, esquema_, msg)) falha(QStringLiteral("Validar recusou a NFC-e assinada: ") + msg);
  }
  // Our verdict on a signed text; empty when it verifies.
  QString verificar(const QString& assinado) {
    QString msg;
    if (ssl_.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) return QString();
    return msg.isEmpty() ? QStringLiteral("a assinatura não confere") : msg;
  }

 private:
  vvnNFe::TNFe doc_;
  dfe::TDFeSSL ssl_;
  QString esquema_;
};

// ---------------------------------------------------------------- measuring

// `vezes` runs of a side, in ms per document.
double porDocumento(int vezes, const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < vezes; ++i) f();
  return static_cast<double>(t.nsecsElapsed()) / 1e6 / vezes;
}

// Ours and the reference in pairs, the order swapped on every pair, so the
// load of a shared machine falls on both alike.
void emPares(const char* nome, int pares, int vezes, const std::function<void()>& nossa,
             const std::function<void()>& ref) {
  std::vector<double> a, b, razoes;
  for (int i = 0; i < pares; ++i) {
    if (i % 2 == 0) {
      a.push_back(porDocumento(vezes, nossa));
      b.push_back(porDocumento(vezes, ref));
    } else {
      b.push_back(porDocumento(vezes, ref));
      a.push_back(porDocumento(vezes, nossa));
    }
    razoes.push_back(a.back() / b.back());
  }
  std::printf("%-40s %9.3f ms %9.3f ms   %6.3fx  (pares: mediana %.3fx, %.3f..%.3f)\n", nome, Mediana(a),
              Mediana(b), Mediana(a) / Mediana(b), Mediana(razoes), *std::min_element(razoes.begin(), razoes.end()),
              *std::max_element(razoes.begin(), razoes.end()));
  std::fflush(stdout);
}

int executar(int vezes, int pares) {
  QTemporaryDir pasta;
  const auto ac = kvtest::CriarAutoridadeTeste(pasta.path(), QStringLiteral("ac"),
                                               QStringLiteral("/C=BR/O=ICP-Brasil/CN=AC TESTE KESTROVA"));
  kvtest::OpcoesCertificado o;
  o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:") + kvtest::kCnpjEmitente;
  o.senha = SENHA;
  const auto empresa = kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("empresa"), ac, o);
  const QString esquema = QDir(kvtest::PastaEsquemas()).filePath(QStringLiteral("nfe_v4.00.xsd"));
  if (!QFileInfo::exists(esquema) || !QFileInfo::exists(empresa.pfx)) falha(QStringLiteral("sem esquema ou PKCS#12"));

  Nossa nossa(empresa, esquema);
  Referencia ref(empresa, ac, esquema);

  // Both sides sign the same text; each one's result passes the other's verifier.
  const QString xml = nossa.escrever();
  const QByteArray bytes = xml.toUtf8();
  const QString nosso = nossa.assinar(xml);
  const QByteArray dela = ref.assinar(bytes, true);
  nossa.validar(nosso);
  ref.validar(nosso.toUtf8());
  nossa.validar(QString::fromUtf8(dela));
  if (const QString e = nossa.verificar(QString::fromUtf8(dela)); !e.isEmpty())
    falha(QStringLiteral("VerificarAssinatura recusou a assinatura da referência: ") + e);
  if (const QString e = ref.verificar(nosso.toUtf8()); !e.isEmpty())
    falha(QStringLiteral("xmlsec recusou a nossa assinatura: ") + e);
  // RSA PKCS#1 v1.5 is deterministic: signing the same text the same way
  // gives the same bytes, but for the declaration libxml2's writer puts first
  // (ours hands the input's back, and the writer's text has none).
  const QByteArray semDeclaracao = dela.mid(dela.indexOf("?>") + 2).trimmed();
  if (nosso.toUtf8() != semDeclaracao) {
    const QByteArray a = nosso.toUtf8();
    qsizetype p = 0;
    while (p < a.size() && p < semDeclaracao.size() && a[p] == semDeclaracao[p]) ++p;
    falha(QStringLiteral("as duas assinaturas diferem a partir do byte %1: ...%2 / ...%3")
              .arg(p)
              .arg(QString::fromUtf8(a.mid(std::max<qsizetype>(0, p - 40), 100)),
                   QString::fromUtf8(semDeclaracao.mid(std::max<qsizetype>(0, p - 40), 100))));
  }
  std::printf("NFC-e de %lld bytes, assinada com %lld bytes, idênticos aos da referência\n",
              static_cast<long long>(bytes.size()), static_cast<long long>(nosso.toUtf8().size()));
  std::printf("%d documentos por medida, %d pares; carga da máquina: %s\n", vezes, pares, qPrintable(CargaDaMaquina()));
  std::printf("%-40s %12s %12s   %s\n", "ms por documento", "nossa", "referência", "razão");

  // One warm-up of each before the figures.
  porDocumento(vezes, [&] { nossa.validar(nossa.assinar(nossa.escrever())); });
  porDocumento(vezes, [&] { ref.assinar(bytes, true); });

  emPares("escrever, assinar e validar", pares, vezes, [&] { nossa.validar(nossa.assinar(nossa.escrever())); },
          [&] { ref.assinar(bytes, true); });
  emPares("assinar e validar (o mesmo texto)", pares, vezes, [&] { nossa.validar(nossa.assinar(xml)); },
          [&] { ref.assinar(bytes, true); });
  emPares("assinar", pares, vezes, [&] { nossa.assinar(xml); }, [&] { ref.assinar(bytes, false); });
  emPares("validar o texto assinado", pares, vezes, [&] { nossa.validar(nosso); },
          [&] { ref.validar(nosso.toUtf8()); });
  std::vector<double> escrita;
  for (int i = 0; i < pares; ++i) escrita.push_back(porDocumento(vezes, [&] { nossa.escrever(); }));
  std::printf("%-40s %9.3f ms   (sem referência)\n", "escrever a NFC-e", Mediana(escrita));
  std::printf("carga da máquina ao fim: %s\n", qPrintable(CargaDaMaquina()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int vezes = 200, pares = 7;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool temValor = i + 1 < args.size();
    if (a == QLatin1String("--vezes") && temValor) {
      vezes = std::max(1, args[++i].toInt());
    } else if (a == QLatin1String("--pares") && temValor) {
      pares = std::max(1, args[++i].toInt());
    } else {
      std::fprintf(stderr, "uso: kv_bench_assinatura [--vezes N] [--pares P]\n");
      return 2;
    }
  }
  try {
    return executar(vezes, pares);
  } catch (const std::exception& e) {  // the fiscal lane's exceptions too
    std::fprintf(stderr, "kv_bench_assinatura: %s\n", e.what());
    return 1;
  }
}
