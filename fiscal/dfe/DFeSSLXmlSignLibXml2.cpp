#include "fiscal/dfe/DFeSSLXmlSignLibXml2.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlschemastypes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/LeituraXml.h"

namespace dfe {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
QString Q(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// The last error one call met: " --> " code, " - " message; empty when none.
struct UltimoErro {
  int codigo = 0;
  QString mensagem;
  bool houve = false;
  void guardar(const xmlError* e) {
    if (!e || e->code == 0) return;
    houve = true;
    codigo = e->code;
    mensagem = QString::fromUtf8(e->message).trimmed();
  }
  QString texto() const {
    if (!houve) return QString();
    QString t = QStringLiteral(" --> ") + QString::number(codigo);
    if (!mensagem.isEmpty()) t += QStringLiteral(" - ") + mensagem;
    return t;
  }
};

struct LiberaDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberaDoc>;

// Parses with a context of its own; the error lands in `erro`.
Doc lerXml(const QByteArray& bytes, UltimoErro& erro) {
  return Doc(LerXmlSeguro(bytes, [&erro](const xmlError* e) { erro.guardar(e); }));
}

QString semPrefixo(const QString& nome) {
  const qsizetype p = nome.indexOf(QLatin1Char(':'));
  return p < 0 ? nome : nome.mid(p + 1);
}

bool confere(xmlNodePtr no, const QByteArray& nome, const QByteArray& ns) {
  if (!no || no->type != XML_ELEMENT_NODE || xmlStrcmp(no->name, X(nome.constData())) != 0) return false;
  if (ns.isEmpty()) return true;
  return no->ns && no->ns->href && xmlStrcmp(no->ns->href, X(ns.constData())) == 0;
}

xmlNodePtr procurarFilhos(xmlNodePtr no, const QByteArray& nome, const QByteArray& ns) {
  for (xmlNodePtr f = no->children; f; f = f->next) {
    if (confere(f, nome, ns)) return f;
    if (xmlNodePtr r = procurarFilhos(f, nome, ns)) return r;
  }
  return nullptr;
}

// The node itself when its name matches, else the first match of a
// depth-first search of its children in document order.
xmlNodePtr procurarNo(xmlNodePtr inicio, const QString& nome, const QString& ns = QString()) {
  if (!inicio) return nullptr;
  const QString n = semPrefixo(nome);
  if (n.isEmpty()) return inicio;
  const QByteArray bn = n.toUtf8(), bns = ns.toUtf8();
  if (confere(inicio, bn, bns)) return inicio;
  return procurarFilhos(inicio, bn, bns);
}

// The Signature that belongs to infElement: among its parent's children
// from the last back to it, then its following siblings, then the root's
// last child and what follows the root.
xmlNodePtr procurarAssinatura(xmlDocPtr doc, const QString& infElement, const QString& nome, const QString& ns) {
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  if (!raiz) return nullptr;
  const QByteArray bn = nome.toUtf8(), bns = ns.toUtf8();
  if (!infElement.isEmpty()) {
    if (xmlNodePtr inf = procurarNo(raiz, infElement)) {
      if (inf->parent && inf->parent->type == XML_ELEMENT_NODE) {
        for (xmlNodePtr f = inf->parent->last; f && f != inf; f = f->prev)
          if (confere(f, bn, bns)) return f;
      }
      for (xmlNodePtr f = inf->next; f; f = f->next)
        if (confere(f, bn, bns)) return f;
    }
  }
  if (confere(raiz->last, bn, bns)) return raiz->last;
  for (xmlNodePtr f = raiz->next; f; f = f->next)
    if (confere(f, bn, bns)) return f;
  return nullptr;
}

// Whether a node the canonicaliser offers belongs to the chosen subtree;
// namespace and attribute nodes by the element that carries them.
int noSubconjunto(void* apice, xmlNodePtr no, xmlNodePtr pai) {
  xmlNodePtr n = (!no || no->type == XML_NAMESPACE_DECL) ? pai : no;
  for (; n; n = n->parent)
    if (n == apice) return 1;
  return 0;
}

// Canonical XML 1.0 without comments of the whole document, or of the
// element's subtree as a document subset: the element then carries the
// namespaces (and xml: attributes) it inherits, as a verifier computes it.
QByteArray canonica(xmlDocPtr doc, xmlNodePtr no) {
  xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
  if (!saida) throw EVUVeDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
  int r;
  if (!no || no == xmlDocGetRootElement(doc))
    r = xmlC14NExecute(doc, nullptr, nullptr, XML_C14N_1_0, nullptr, 0, saida);
  else
    r = xmlC14NExecute(doc, &noSubconjunto, no, XML_C14N_1_0, nullptr, 0, saida);
  QByteArray bytes;
  if (r >= 0) {
    xmlOutputBufferFlush(saida);
    const xmlChar* c = xmlOutputBufferGetContent(saida);
    bytes = QByteArray(reinterpret_cast<const char*>(c), static_cast<qsizetype>(xmlOutputBufferGetSize(saida)));
  }
  xmlOutputBufferClose(saida);
  if (r < 0 || bytes.isEmpty()) throw EVUVeDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
  return bytes;
}

QByteArray canonicaElemento(xmlDocPtr doc, const QString& nome) {
  const QString n = semPrefixo(nome);
  if (n.isEmpty()) return canonica(doc, nullptr);
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  if (!raiz) throw EVUVeDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
  xmlNodePtr no = procurarNo(raiz, n);
  if (!no) throw EVUVeDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  return canonica(doc, no);
}

// The document as bytes, no formatting, empty elements with an end tag.
QByteArray serializar(xmlDocPtr doc) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_EMPTY);
  xmlSaveDoc(s, doc);
  xmlSaveClose(s);
  QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return r;
}

QString textoNo(xmlNodePtr no) {
  xmlChar* c = xmlNodeGetContent(no);
  QString r = Q(c);
  xmlFree(c);
  return r;
}

QString semQuebras(QString t) {
  t.remove(QLatin1Char('\r'));
  t.remove(QLatin1Char('\n'));
  return t;
}

void removerDeclaracao(QString& xml) {
  const qsizetype ini = xml.indexOf(QStringLiteral("<?xml"));
  if (ini < 0) return;
  const qsizetype fim = xml.indexOf(QStringLiteral("?>"), ini);
  if (fim >= 0) xml.remove(ini, fim + 2 - ini);
}

// ---- compiled schemas
//
// Compiling the NF-e schema (with the files it includes) costs several times
// what validating a document against it does, so a compiled schema is kept
// for the process and used again while none of its files changed. A
// compiled schema is only read while validating, each call with its own
// validation context, so threads share it.

// What a file was when the schema was compiled (one stat call): which file
// (a replaced one is another), its time and size; or absent.
struct Marca {
  bool existe = false;
  dev_t dispositivo = 0;
  ino_t inode = 0;
  std::int64_t segundos = 0, nanos = 0, tamanho = 0;
  bool operator==(const Marca&) const = default;
};

Marca marcaDe(const QByteArray& arquivo) {
  struct stat st {};
  Marca m;
  if (::stat(arquivo.constData(), &st) != 0) return m;
  m.existe = true;
  m.dispositivo = st.st_dev;
  m.inode = st.st_ino;
  m.segundos = st.st_mtim.tv_sec;
  m.nanos = st.st_mtim.tv_nsec;
  m.tamanho = st.st_size;
  return m;
}

// The schema file and the local files it includes, imports or redefines,
// through every level (addresses of the network are never loaded).
QStringList arquivosDoEsquema(const QString& principal) {
  static const QRegularExpression referencia(QStringLiteral(
      R"re(<(?:[A-Za-z_][\w.-]*:)?(?:include|import|redefine)\b[^>]*\bschemaLocation\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
  QStringList arquivos{principal};
  QSet<QString> vistos{principal};
  for (qsizetype i = 0; i < arquivos.size(); ++i) {
    QFile f(arquivos[i]);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString texto = QString::fromUtf8(f.readAll());
    const QDir pasta = QFileInfo(arquivos[i]).absoluteDir();
    for (auto it = referencia.globalMatch(texto); it.hasNext();) {
      const auto m = it.next();
      const QString local = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
      if (local.isEmpty() || local.contains(QStringLiteral("://"))) continue;
      const QString caminho = QDir::cleanPath(pasta.absoluteFilePath(local));
      if (!vistos.contains(caminho)) {
        vistos.insert(caminho);
        arquivos.append(caminho);
      }
    }
  }
  return arquivos;
}

struct LiberaEsquema {
  void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
using Esquema = std::shared_ptr<xmlSchema>;

struct EsquemaCompilado {
  Esquema esquema;
  std::vector<std::pair<QByteArray, Marca>> arquivos;
  std::uint64_t usado = 0;  // when it was last asked for
  bool atual() const {
    for (const auto& [arquivo, marca] : arquivos)
      if (!(marcaDe(arquivo) == marca)) return false;
    return true;
  }
};

// A fiscal set-up validates against a handful of schemas (the NF-e's holds
// some 4 MB compiled); past this many the one asked for longest ago goes.
constexpr std::size_t kEsquemasGuardados = 16;

// Kept until the process ends, never destroyed: a schema freed after
// libxml2's own clean-up at exit would reach freed memory.
struct Esquemas {
  std::mutex trava;
  std::map<QString, EsquemaCompilado> mapa;
  std::uint64_t relogio = 0;
};
Esquemas& esquemas() {
  static Esquemas* e = new Esquemas;
  return *e;
}

Esquema esquemaGuardado(const QString& arquivo) {
  Esquemas& e = esquemas();
  std::lock_guard<std::mutex> trava(e.trava);
  const auto it = e.mapa.find(arquivo);
  if (it == e.mapa.end()) return {};
  if (!it->second.atual()) {
    e.mapa.erase(it);
    return {};
  }
  it->second.usado = ++e.relogio;
  return it->second.esquema;
}

// The files are marked before compiling: one changed meanwhile is compiled
// again on the next call.
void guardarEsquema(const QString& arquivo, Esquema esquema, std::vector<std::pair<QByteArray, Marca>> marcas) {
  Esquemas& e = esquemas();
  std::lock_guard<std::mutex> trava(e.trava);
  if (e.mapa.size() >= kEsquemasGuardados && !e.mapa.contains(arquivo)) {
    auto antigo = e.mapa.begin();
    for (auto it = e.mapa.begin(); it != e.mapa.end(); ++it)
      if (it->second.usado < antigo->second.usado) antigo = it;
    e.mapa.erase(antigo);
  }
  e.mapa[arquivo] = EsquemaCompilado{std::move(esquema), std::move(marcas), ++e.relogio};
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& ssl) : TDFeSSLXmlSignClass(ssl) {
  LIBXML_TEST_VERSION
  xmlInitParser();
  // libxml2 builds its table of schema types on the first schema it parses,
  // unguarded: two threads compiling their first schemas at once would both
  // build it. Built here once, before any thread can compile.
  static std::once_flag tiposDeEsquema;
  std::call_once(tiposDeEsquema, [] { xmlSchemaInitTypes(); });
}

void TDFeSSLXmlSignLibXml2::NormalizarNoAssinatura(QString& nome, QString& nameSpace) const {
  nome = QStringLiteral("Signature");
  nameSpace = kNamespaceXmlDsig;
}

QString TDFeSSLXmlSignLibXml2::Assinar(const QString& ConteudoXML, const QString& docElement,
                                       const QString& infElement, const QString& SignatureNode,
                                       const QString& SelectionNamespaces, const QString& IdSignature,
                                       const QString& IdAttr, const QString& IdSignatureValue) {
  QString noAssinatura = SignatureNode, nsAssinatura = SelectionNamespaces;
  NormalizarNoAssinatura(noAssinatura, nsAssinatura);
  const bool utf8 = !DeclaracaoUtf8(ConteudoXML).isEmpty();
  QString texto = ConteudoXML;
  if (!utf8) {
    removerDeclaracao(texto);
    texto.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  }
  // The signed text carries no line break; dropping them before the digest
  // keeps the signature true to the bytes handed back.
  texto = semQuebras(texto);
  const QString uri = ObterIdElemento(texto, docElement, IdAttr);

  UltimoErro erro;
  Doc doc = lerXml(texto.toUtf8(), erro);
  if (!doc)
    throw EVUVeDFeException(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") + erro.texto());

  if (xmlNodePtr antiga = procurarAssinatura(doc.get(), infElement, noAssinatura, nsAssinatura)) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }
  const QByteArray referencia = uri.isEmpty() ? canonica(doc.get(), nullptr) : canonicaElemento(doc.get(), infElement);

  // The template, parsed on its own, goes last inside docElement.
  const QString modelo = QStringLiteral("<a>") +
                         MontarModeloAssinatura(uri, true, IdSignature, IdSignatureValue, FpDFeSSL().SSLDgst()) +
                         QStringLiteral("</a>");
  UltimoErro erroModelo;
  Doc docModelo = lerXml(modelo.toUtf8(), erroModelo);
  xmlNodePtr modeloAssinatura = docModelo ? xmlDocGetRootElement(docModelo.get()) : nullptr;
  modeloAssinatura = modeloAssinatura ? modeloAssinatura->children : nullptr;
  if (!modeloAssinatura)
    throw EVUVeDFeException(QStringLiteral("Erro ao montar o modelo da assinatura") + erroModelo.texto());
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
  xmlNodePtr alvo = docElement.isEmpty() ? raiz : procurarNo(raiz, docElement);
  if (!alvo) throw EVUVeDFeException(QStringLiteral("Nenhum elemento encontrado"));
  xmlNodePtr assinatura = xmlDocCopyNode(modeloAssinatura, doc.get(), 1);
  if (!assinatura || !xmlAddChild(alvo, assinatura)) {
    xmlFreeNode(assinatura);
    throw EVUVeDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
  }
  docModelo.reset();

  const QString ns = kNamespaceXmlDsig;
  xmlNodePtr digestValue = procurarNo(assinatura, QStringLiteral("DigestValue"), ns);
  if (!digestValue) throw EVUVeDFeException(QStringLiteral("Node DigestValue não encontrado"));
  const TSSLDgst digest = FpDFeSSL().SSLDgst();
  xmlNodeSetContent(digestValue, X(FpDFeSSL().CalcHash(referencia, digest, outBase64, false).constData()));

  xmlNodePtr signedInfo = procurarNo(assinatura, QStringLiteral("SignedInfo"), ns);
  if (!signedInfo) throw EVUVeDFeException(QStringLiteral("Node SignedInfo não encontrado"));
  const QByteArray valor = FpDFeSSL().CalcHash(canonica(doc.get(), signedInfo), digest, outBase64, true);
  xmlNodePtr signatureValue = procurarNo(assinatura, QStringLiteral("SignatureValue"), ns);
  if (!signatureValue) throw EVUVeDFeException(QStringLiteral("Node SignatureValue não encontrado"));
  xmlNodeSetContent(signatureValue, X(valor.constData()));

  xmlNodePtr certificado = procurarNo(assinatura, QStringLiteral("X509Certificate"), ns);
  if (!certificado) throw EVUVeDFeException(QStringLiteral("Node X509Certificate não encontrado"));
  xmlNodeSetContent(certificado, X(FpDFeSSL().DadosCertificado().DERBase64.toUtf8().constData()));

  QString r = QString::fromUtf8(serializar(doc.get()));
  if (!utf8) removerDeclaracao(r);
  if (!r.trimmed().isEmpty()) r = semQuebras(r);
  return r;
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
  MsgErro.clear();
  UltimoErro erro;
  Doc doc = lerXml(ConteudoXML.toUtf8(), erro);
  if (!doc || !xmlDocGetRootElement(doc.get())) {
    MsgErro = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") + erro.texto();
    return false;
  }
  const auto guardar = [](void* dados, xmlErrorPtr e) { static_cast<UltimoErro*>(dados)->guardar(e); };
  const QString chave = QFileInfo(ArqSchema).absoluteFilePath();
  Esquema schema = esquemaGuardado(chave);
  if (!schema) {
    std::vector<std::pair<QByteArray, Marca>> marcas;
    for (const QString& a : arquivosDoEsquema(chave)) {
      const QByteArray nome = QFile::encodeName(a);
      marcas.emplace_back(nome, marcaDe(nome));
    }
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(ArqSchema.toLocal8Bit().constData());
    if (!pc) {
      MsgErro = QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema") + erro.texto();
      return false;
    }
    xmlSchemaSetParserStructuredErrors(pc, guardar, &erro);
    schema = Esquema(xmlSchemaParse(pc), LiberaEsquema());
    xmlSchemaFreeParserCtxt(pc);
    if (!schema) {
      MsgErro = QStringLiteral("Erro: Schema inválido") + erro.texto();
      return false;
    }
    guardarEsquema(chave, schema, std::move(marcas));
  }
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema.get());
  if (!vc) {
    MsgErro = QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema") + erro.texto();
    return false;
  }
  xmlSchemaSetValidStructuredErrors(vc, guardar, &erro);
  const bool ok = xmlSchemaValidateDoc(vc, doc.get()) == 0;
  if (!ok) MsgErro = erro.houve ? erro.texto() : QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
  xmlSchemaFreeValidCtxt(vc);
  return ok;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro,
                                                const QString& infElement, const QString& SignatureNode,
                                                const QString& SelectionNamespaces, const QString&,
                                                const QString&) {
  QString noAssinatura = SignatureNode, ns = SelectionNamespaces;
  NormalizarNoAssinatura(noAssinatura, ns);
  MsgErro.clear();
  // The facade's own certificate comes back on the next signing.
  struct Descarregar {
    TDFeSSL& ssl;
    ~Descarregar() { ssl.DescarregarCertificado(); }
  } descarregar{FpDFeSSL()};

  UltimoErro erro;
  Doc doc = lerXml(ConteudoXML.toUtf8(), erro);
  if (!doc) {
    MsgErro = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") + erro.texto();
    return false;
  }
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) {
    MsgErro = QStringLiteral("Erro: Falha ao localizar o nó Raiz");
    return false;
  }
  xmlNodePtr assinatura = procurarAssinatura(doc.get(), infElement, noAssinatura, ns);
  if (!assinatura) {
    MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
    return false;
  }
  QString bloco;
  {
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, doc.get(), assinatura, 0, 0);
    bloco = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
  }
  const TSSLDgst digest = LerAlgoritmoDigest(bloco);
  // The reference and the values are read from the tree, whatever the
  // order and the quotes of the attributes.
  xmlNodePtr referenciaNo = procurarNo(assinatura, QStringLiteral("Reference"), ns);
  QString uri;
  if (referenciaNo) {
    xmlChar* u = xmlGetProp(referenciaNo, X("URI"));
    uri = Q(u);
    xmlFree(u);
  }
  const auto conteudo = [&](const char* nome) {
    xmlNodePtr n = procurarNo(assinatura, QString::fromLatin1(nome), ns);
    // Base64 values, which other signers wrap in lines.
    QByteArray v = n ? textoNo(n).toLatin1() : QByteArray();
    v.replace('\n', "").replace('\r', "").replace(' ', "").replace('\t', "");
    return v;
  };
  const QByteArray digestValue = QByteArray::fromBase64(conteudo("DigestValue"));

  QByteArray referencia;
  if (!uri.isEmpty()) {
    referencia = canonicaElemento(doc.get(), infElement);
  } else {
    xmlNodePtr pai = assinatura->parent;
    xmlNodePtr seguinte = assinatura->next;
    xmlUnlinkNode(assinatura);
    try {
      referencia = canonica(doc.get(), nullptr);
    } catch (...) {
      xmlFreeNode(assinatura);
      throw;
    }
    if (seguinte) xmlAddPrevSibling(seguinte, assinatura);
    else xmlAddChild(pai, assinatura);
  }
  if (digestValue.isEmpty() || !FpDFeSSL().ValidarHash(referencia, digest, digestValue, false)) {
    MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
    return false;
  }

  if (!FpDFeSSL().CarregarCertificadoPublico(conteudo("X509Certificate"))) {
    MsgErro = QStringLiteral("Erro obter a Chave Publica de <X509Certificate>");
    return false;
  }
  xmlNodePtr signedInfo = procurarNo(assinatura, QStringLiteral("SignedInfo"), ns);
  const QByteArray valor = QByteArray::fromBase64(conteudo("SignatureValue"));
  // A refusal always says why, so the message the user sees has a reason.
  if (!signedInfo || valor.isEmpty() || !FpDFeSSL().ValidarHash(canonica(doc.get(), signedInfo), digest, valor, true)) {
    MsgErro = QStringLiteral("SignatureValue não confere");
    return false;
  }
  return true;
}

}  // namespace dfe
