/*
 * Wraps libxml2 trees in C++ objects that load, search, edit and serialise XML, with QString at
 * the edges and UTF-8 inside. A load parses the bytes first and replaces the old tree only once
 * that has succeeded or the text proved to hold no element. Wrappers for a loaded tree are then
 * made in the document's memory pool as they are asked for, while elements created by hand live on
 * the heap until they are appended or become the root. A live wrapper owns its libxml2 node, so
 * freeing a subtree first detaches the wrappers below it. Edits must go through the wrappers,
 * because their lists are read once and then kept in step by hand.
 */
#include "fiscal/nfe/VUVeXmlDocument.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/threads.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "fiscal/dfe/LeituraXml.h"

namespace vvnNFe {

namespace {

// libxml2 once per process, before the first document: its encoding
// handlers, its globals, its thread support, then its parser.
void iniciarLibXml() {
  // Concurrent first callers wait in call_once until all four calls have finished, so no thread
  // creates a document on a half-initialised library.
  static std::once_flag uma;
  std::call_once(uma, [] {
    xmlInitCharEncodingHandlers();
    xmlInitGlobals();
    xmlInitThreads();
    xmlInitParser();
  });
}

// The pointer is borrowed from the byte array. With a temporary, as in X(v.toUtf8()), it is valid
// only until the end of the full expression, which is enough because the libxml2 calls used here
// copy the text.
const xmlChar* X(const QByteArray& s) { return reinterpret_cast<const xmlChar*>(s.constData()); }
// Copies the text and does not free it: callers that receive an allocated string from libxml2
// still have to call xmlFree. Null gives a null QString.
QString Q(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

QString mensagemDe(const xmlError* e) { return e && e->message ? QString::fromUtf8(e->message).trimmed() : QString(); }

// libxml2 keeps the last error per thread, so this must be asked on the thread where the call
// failed, before another libxml2 call replaces it.
QString ultimoErro() { return mensagemDe(xmlGetLastError()); }

// Every use of the declaration `antigo` in the subtree now uses `novo` (null:
// none), so freeing a declaration never leaves an element pointing at it.
void trocarNs(xmlNodePtr no, xmlNsPtr antigo, xmlNsPtr novo) {
  // Only elements are entered: the properties read below exist in the element structure, and other
  // node kinds do not carry them.
  if (!no || no->type != XML_ELEMENT_NODE) return;
  if (no->ns == antigo) no->ns = novo;
  for (xmlAttrPtr a = no->properties; a; a = a->next)
    if (a->ns == antigo) a->ns = novo;
  for (xmlNodePtr f = no->children; f; f = f->next) trocarNs(f, antigo, novo);
}

// True when the text holds no element at all: only blanks, a byte-order
// mark, the declaration, processing instructions and comments.
bool semElemento(const QByteArray& b) {
  // A UTF-8 byte-order mark takes three bytes and is skipped only at the very start.
  qsizetype i = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const qsizetype n = b.size();
  while (i < n) {
    const char c = b[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    // A declaration, processing instruction or comment is jumped over as a whole. A declaration
    // followed by a comment therefore ends in true, while "<a/>" stops at once with false, since
    // "<a" opens neither kind.
    const char* fim = nullptr;
    if (b.mid(i, 2) == "<?")
      fim = "?>";
    else if (b.mid(i, 4) == "<!--")
      fim = "-->";
    else
      return false;
    const qsizetype f = b.indexOf(fim, i + 2);
    // An unterminated instruction or comment does not count as an empty text, so carregar reports
    // the parser's error for it.
    if (f < 0) return false;
    i = f + static_cast<qsizetype>(qstrlen(fim));
  }
  return true;
}

struct LiberaBuffer {
  void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

// The node or the document serialised as UTF-8.
QByteArray serializar(xmlDocPtr doc, xmlNodePtr no, int opcoes) {
  // Owned by the unique_ptr so that the throws below release it too.
  std::unique_ptr<xmlBuffer, LiberaBuffer> buf(xmlBufferCreate());
  if (!buf) throw EVUVeXmlException(ultimoErro());
  xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buf.get(), "UTF-8", opcoes);
  if (!ctxt) throw EVUVeXmlException(ultimoErro());
  const long r = no ? xmlSaveTree(ctxt, no) : xmlSaveDoc(ctxt, doc);
  // Closing flushes what is still pending into the buffer and frees the context, so it comes
  // before the buffer is read and also before the error throw.
  xmlSaveClose(ctxt);
  if (r == -1) throw EVUVeXmlException(ultimoErro());
  // The length is passed explicitly and the bytes are copied, because the buffer goes when this
  // function returns.
  return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), xmlBufferLength(buf.get()));
}

// Conversions raise std::invalid_argument, not EVUVeXmlException, so a caller can tell a bad value
// from a failing tree operation.
[[noreturn]] void conversaoInvalida(const QString& texto, const char* oque) {
  throw std::invalid_argument(QStringLiteral("'%1' não é %2 válido").arg(texto, QString::fromUtf8(oque)).toStdString());
}

// The whole trimmed text must be one integer that fits an int; "", "12a" and an overflowing number
// raise. `texto` is the complete content, quoted in the message instead of the fragment `s`.
int numero(const QString& s, const QString& texto, const char* oque) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (!ok) conversaoInvalida(texto, oque);
  return v;
}

// The pattern supplies the separator and the order of the fields. With "dd/mm/yyyy", "05/03/24"
// splits into 05, 03 and 24 and gives day 5, month 3, year 2024.
QDate lerData(const QString& texto, const QString& padrao, const QString& original) {
  QChar sep = QLatin1Char('/');
  // The first of "/", "-" and "." found in the pattern wins; a pattern with none of them keeps "/"
  // and then fails the three-field test.
  for (QChar c : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')})
    if (padrao.contains(c)) {
      sep = c;
      break;
    }
  const QStringList campos = padrao.split(sep);
  const QStringList partes = texto.split(sep);
  if (campos.size() != 3 || partes.size() != 3) conversaoInvalida(original, "uma data");
  int d = 0, m = 0, a = 0;
  // Only the first letter of a pattern field counts, in either case, and "a" means year just as
  // "y" does. A year of one or two digits gets 2000 added, so "99" becomes 2099. A part that the
  // pattern does not name stays 0, which QDate rejects below.
  for (int i = 0; i < 3; ++i) {
    const QString campo = campos[i].trimmed().toLower();
    const int v = numero(partes[i], original, "uma data");
    if (campo.startsWith(QLatin1Char('d')))
      d = v;
    else if (campo.startsWith(QLatin1Char('m')))
      m = v;
    else if (campo.startsWith(QLatin1Char('y')) || campo.startsWith(QLatin1Char('a')))
      a = partes[i].trimmed().size() <= 2 ? 2000 + v : v;
    else
      conversaoInvalida(original, "uma data");
  }
  // The calendar check happens here: 31/02 passes the number parsing but is no valid QDate.
  const QDate data(a, m, d);
  if (!data.isValid()) conversaoInvalida(original, "uma data");
  return data;
}

// Takes two or three parts. "10:20" gets 0 seconds and "10:20:30.125" drops the fraction; a UTC
// offset such as "-03:00" adds a fourth part and raises.
QTime lerHora(const QString& texto, const QString& original) {
  const QStringList partes = texto.split(QLatin1Char(':'));
  if (partes.size() < 2 || partes.size() > 3) conversaoInvalida(original, "uma hora");
  const int h = numero(partes[0], original, "uma hora");
  const int m = numero(partes[1], original, "uma hora");
  const int s = partes.size() > 2 ? numero(partes[2].section(QLatin1Char('.'), 0, 0), original, "uma hora") : 0;
  const QTime t(h, m, s);
  if (!t.isValid()) conversaoInvalida(original, "uma hora");
  return t;
}

// Content read by a Delphi-style pattern ("dd/mm/yyyy", "yyyy-mm-dd hh:nn:ss").
dfe::DataHora lerPorPadrao(const QString& conteudo, const QString& padrao, bool data, bool hora) {
  const QString t = conteudo.trimmed();
  // Blank content and a lone "0" both mean no date and give the default DataHora instead of
  // raising.
  if (t.isEmpty() || t == QLatin1String("0")) return dfe::DataHora();
  // Only the date half of the pattern is used. The time half is ignored, because lerHora has a
  // fixed layout.
  const qsizetype espacoPadrao = padrao.indexOf(QLatin1Char(' '));
  const QString padraoData = espacoPadrao < 0 ? padrao : padrao.left(espacoPadrao);
  // A blank splits date from time, otherwise a "T" does: "2024-03-05T10:20:30" gives "2024-03-05"
  // and "10:20:30". Without either, the whole text is the date.
  qsizetype corte = t.indexOf(QLatin1Char(' '));
  if (corte < 0) corte = t.indexOf(QLatin1Char('T'));
  QString parteData = corte < 0 ? t : t.left(corte);
  QString parteHora = corte < 0 ? QString() : t.mid(corte + 1).trimmed();
  // For a time alone the whole text is the time, so the split above is discarded.
  if (!data) {
    parteHora = t;
    parteData.clear();
  }
  // 30 December 1899 is day zero of Delphi date-times, so a time alone carries no days.
  const QDate d = data ? lerData(parteData, padraoData, conteudo) : QDate(1899, 12, 30);
  // A time that is not wanted or not present becomes midnight; a date-time pattern therefore
  // accepts content holding just a date.
  const QTime h = hora && !parteHora.isEmpty() ? lerHora(parteHora, conteudo) : QTime(0, 0);
  return dfe::DataHora(d, h);
}

// The blocks of the loaded trees' pools, kept for the next load: a program
// reads one answer or note after another, and a block taken again here is
// memory already in use by the process instead of fresh pages from the
// system (and its return does not make the allocator sort out the many small
// blocks libxml2 just freed). At most kGuardar bytes in kBlocos blocks wait
// here; a block goes to the first load that asks for that size again. Shared
// by every thread (a document may be freed on another thread than the one
// that loaded it).
class ReservaDosPools final : public std::pmr::memory_resource {
 public:
  static ReservaDosPools& instancia() {
    static ReservaDosPools* r = new ReservaDosPools;  // never freed: documents may outlive statics
    return *r;
  }

 private:
  // 8 << 20 is 8,388,608 bytes, or 8 MiB. The byte limit and the block limit hold together, and
  // whichever is reached first sends further blocks back to the system.
  static constexpr size_t kGuardar = size_t{8} << 20;
  static constexpr size_t kBlocos = 32;
  struct Bloco {
    void* p;
    size_t tamanho, alinhamento;
  };

  void* do_allocate(size_t bytes, size_t alinhamento) override {
    {
      // The lock covers only the search; the system allocation below runs outside it, so other
      // threads do not wait for it.
      std::lock_guard<std::mutex> trava(FTrava);
      // Size and alignment must match exactly, since the block is later returned under the size
      // asked for here. A larger block is never handed out for a smaller request.
      for (size_t i = 0; i < FQuantos; ++i)
        if (FLivres[i].tamanho == bytes && FLivres[i].alinhamento == alinhamento) {
          void* p = FLivres[i].p;
          FGuardado -= bytes;
          // The last entry fills the gap, which keeps the first FQuantos entries packed; their
          // order carries no meaning.
          FLivres[i] = FLivres[--FQuantos];
          return p;
        }
    }
    return ::operator new(bytes, std::align_val_t(alinhamento));
  }

  void do_deallocate(void* p, size_t bytes, size_t alinhamento) override {
    {
      std::lock_guard<std::mutex> trava(FTrava);
      // With 6 MiB already waiting, a returned block of 3 MiB would exceed the limit and goes to
      // operator delete instead.
      if (FQuantos < kBlocos && FGuardado + bytes <= kGuardar) {
        FLivres[FQuantos++] = Bloco{p, bytes, alinhamento};
        FGuardado += bytes;
        return;
      }
    }
    ::operator delete(p, std::align_val_t(alinhamento));
  }

  // Only the one instance equals itself, because a block has to come back to the resource that
  // keeps count of it.
  bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }

  // Guards the three fields below.
  std::mutex FTrava;
  Bloco FLivres[kBlocos];
  // Entries from this index on are stale and must not be read.
  size_t FQuantos = 0;
  // The sum of the sizes of the blocks waiting in FLivres, changed together with FQuantos.
  size_t FGuardado = 0;
};

}  // namespace

// ------------------------------------------------------------------ lists

template <class T>
void TVUVeXmlLista<T>::Remove(T* Item) {
  T** fim = FDados + FTamanho;
  // A null Item is sent to the end and so raises the same error as one that is not in the list.
  T** it = Item ? std::find(FDados, fim, Item) : fim;
  if (it == fim) throw EVUVeXmlException(QStringLiteral("Item não se encontra na lista."));
  // Ownership is taken before the gap is closed, so the item's destructor runs only when the list
  // is already consistent without it.
  TVUVeXmlPtr<T> fora(*it);
  std::move(it + 1, fim, it);
  --FTamanho;
  // `fora` goes here and frees what it wraps.
}

template <class T>
void TVUVeXmlLista<T>::reservar(size_t n, std::pmr::memory_resource* pool) {
  // Capacity only grows. The array holds plain pointers, so moving it leaves the items at their
  // addresses.
  if (n <= FCapacidade) return;
  if (n > 0x7fffffffu) throw std::length_error("TVUVeXmlLista");
  // A null pool means the heap. FArrayNoPool records the choice, because only a heap array may be
  // passed to operator delete when the list grows again.
  T** novo = static_cast<T**>(pool ? pool->allocate(n * sizeof(T*), alignof(T*)) : ::operator new(n * sizeof(T*)));
  if (FTamanho) std::memcpy(novo, FDados, FTamanho * sizeof(T*));
  if (FDados && !FArrayNoPool) ::operator delete(FDados);
  // An array given back to the pool stays there until the pool goes.
  FDados = novo;
  FCapacidade = static_cast<uint32_t>(n);
  FArrayNoPool = pool ? 1 : 0;
}

template <class T>
void TVUVeXmlLista<T>::limpar() {
  // The size drops to zero before the items go, so code run by their destructors already sees an
  // empty list. The array and its capacity stay for reuse.
  const uint32_t n = FTamanho;
  FTamanho = 0;
  TVUVeXmlLiberar liberar;
  for (uint32_t i = 0; i < n; ++i) liberar(FDados[i]);
}

// The member templates are defined in this source file, so these instantiations provide them for
// the three item types to the rest of the program.
template class TVUVeXmlLista<TVUVeXmlNode>;
template class TVUVeXmlLista<TVUVeXmlAttribute>;
template class TVUVeXmlLista<TVUVeXmlNamespace>;

namespace {
// A name as libxml2 holds it (UTF-8), without going through the heap for the
// short ASCII names the layouts use.
class NomeUtf8 {
 public:
  // Names of up to 63 ASCII characters fit the local buffer. The view points into this object, so
  // it must not outlive it, and a copy would still look at the original's buffer.
  explicit NomeUtf8(const QString& nome) {
    const qsizetype n = nome.size();
    bool ascii = n < static_cast<qsizetype>(sizeof FCurto);
    for (qsizetype i = 0; ascii && i < n; ++i) {
      const char16_t c = nome[i].unicode();
      // An embedded zero also leaves the short path; the strlen below then cuts the name there, as
      // libxml2's zero-terminated strings do.
      if (c == 0 || c >= 0x80) ascii = false;
      FCurto[i] = static_cast<char>(c);
    }
    if (ascii) {
      FVista = std::string_view(FCurto, static_cast<size_t>(n));
    } else {
      FLongo = nome.toUtf8();
      FVista = std::string_view(FLongo.constData(), std::strlen(FLongo.constData()));
    }
  }
  std::string_view vista() const { return FVista; }

 private:
  char FCurto[64];
  QByteArray FLongo;
  std::string_view FVista;
};

// Whether the node's name (or local name: what follows its first ":") is
// `nome`; a node without a name answers to the empty name only.
bool chamado(const TVUVeXmlNode* n, std::string_view nome, bool local) {
  // Only the name text is compared, in exact case; the node's namespace is not consulted. For a
  // node named "ds:Signature" a local search matches "Signature", while the plain search needs the
  // full text.
  const char* nn = n->XmlNode() ? reinterpret_cast<const char*>(n->XmlNode()->name) : nullptr;
  if (!nn) return nome.empty();
  if (local)
    if (const char* dois = std::strchr(nn, ':')) nn = dois + 1;
  return std::string_view(nn) == nome;
}

TVUVeXmlNode* primeiroChamado(const TVUVeXMLNodeList& lista, std::string_view nome, bool local) {
  for (TVUVeXmlNode* n : lista)
    if (chamado(n, nome, local)) return n;
  return nullptr;
}

TVUVeXmlNodeArray todosChamados(const TVUVeXMLNodeList& lista, std::string_view nome, bool local) {
  TVUVeXmlNodeArray r;
  for (TVUVeXmlNode* n : lista)
    if (chamado(n, nome, local)) r.push_back(n);
  return r;
}

// A null name becomes the empty name, which no named node answers to.
std::string_view vistaDe(const char* nome) { return nome ? std::string_view(nome) : std::string_view(); }
}  // namespace

TVUVeXmlNode* TVUVeXMLNodeList::Find(const QString& Name) const {
  // The temporary NomeUtf8 lives until the end of this full expression, so its view stays valid
  // for the whole search.
  return primeiroChamado(*this, NomeUtf8(Name).vista(), false);
}
TVUVeXmlNode* TVUVeXMLNodeList::Find(const char* Name) const { return primeiroChamado(*this, vistaDe(Name), false); }

TVUVeXmlNodeArray TVUVeXMLNodeList::FindAll(const QString& Name) const {
  return todosChamados(*this, NomeUtf8(Name).vista(), false);
}

TVUVeXmlNode* TVUVeXMLNodeList::FindAnyNs(const QString& Name) const {
  return primeiroChamado(*this, NomeUtf8(Name).vista(), true);
}
TVUVeXmlNode* TVUVeXMLNodeList::FindAnyNs(const char* Name) const {
  return primeiroChamado(*this, vistaDe(Name), true);
}

TVUVeXmlNodeArray TVUVeXMLNodeList::FindAllAnyNs(const QString& Name) const {
  return todosChamados(*this, NomeUtf8(Name).vista(), true);
}

TVUVeXmlAttribute* TVUVeXMLAttributeList::GetItem(const QString& AName) const {
  // Looks at the attributes in document order and compares names in exact case; null when none
  // matches.
  for (TVUVeXmlAttribute* a : *this)
    if (a->Name() == AName) return a;
  return nullptr;
}

TVUVeXmlNamespace* TVUVeXMLNamespaceList::Add(const QString& ANamespace, const QString& APrefix) {
  // SetNamespace only declares the namespace on the element. The xmlSetNs after it is what puts
  // the element itself into it; its children are left as they are.
  TVUVeXmlNamespace* ns = FParent->SetNamespace(ANamespace, APrefix);
  xmlSetNs(FParent->FXmlNode, ns->xmlNsInternal);
  return ns;
}

// ------------------------------------------------------------------ node

struct TVUVeXmlNode::Extras {
  // These parts are kept out of the node and made by extras() on first use, so a node that is
  // merely read does not pay for them.
  explicit Extras(TVUVeXmlNode* dono) : FNamespaceList(dono) {}
  TVUVeXMLNamespaceList FNamespaceList;
  // The three enumerators hold the position of the GetNext... loops. They refer to the node's
  // lists, which is why the destructor drops them first.
  std::optional<TVUVeXMLNamespaceList::Enumerador> FNamespaceEnumerator;
  std::optional<TVUVeXMLNodeList::Enumerador> FChildEnumerator;
  std::optional<TVUVeXMLAttributeList::Enumerador> FAttributeEnumerator;
};

// The wrapper takes ownership of xmlNode, and its destructor frees it. A null node is refused
// here, which also catches a failed libxml2 allocation in CreateElement and CreateCDATA.
TVUVeXmlNode::TVUVeXmlNode(TVUVeXmlDocument* xmlDoc, xmlNodePtr xmlNode) : FXmlNode(xmlNode), FXmlDoc(xmlDoc) {
  if (!xmlDoc) throw EVUVeXmlException(QStringLiteral("XmlDocument não pode ser nulo."));
  if (!xmlNode) throw EVUVeXmlException(QStringLiteral("XmlNode não pode ser nulo."));
}

// Makes no checks: novoFilho and carregar test the node for null before they come here.
TVUVeXmlNode::TVUVeXmlNode(DoPool, TVUVeXmlDocument* xmlDoc, xmlNodePtr xmlNode)
    : FXmlNode(xmlNode), FXmlDoc(xmlDoc), FNoPool(true) {}

namespace {
template <class T, class... A>
TVUVeXmlPtr<T> criarNoPool(std::pmr::monotonic_buffer_resource& pool, A&&... a) {
  // The pool takes no single object back; the memory returns only with FPool.release().
  void* m = pool.allocate(sizeof(T), alignof(T));
  return TVUVeXmlPtr<T>(new (m) T(std::forward<A>(a)...));
}
}  // namespace

// Null for a heap node, which the lists read as a request for heap memory. Arrays thus live where
// their node lives.
std::pmr::memory_resource* TVUVeXmlNode::memoria() const { return FNoPool ? &FXmlDoc->FPool : nullptr; }

TVUVeXmlNode::Extras& TVUVeXmlNode::extras() const {
  if (!FExtras) {
    auto* eu = const_cast<TVUVeXmlNode*>(this);
    FExtras = FNoPool ? new (FXmlDoc->FPool.allocate(sizeof(Extras), alignof(Extras))) Extras(eu) : new Extras(eu);
  }
  return *FExtras;
}

// A child wrapper is made where its parent lives, in the pool or on the heap. abandonar relies on
// this to skip a pure pool subtree.
TVUVeXmlPtr<TVUVeXmlNode> TVUVeXmlNode::novoFilho(xmlNodePtr no) const {
  if (!no) throw EVUVeXmlException(QStringLiteral("XmlNode não pode ser nulo."));
  if (FNoPool) return criarNoPool<TVUVeXmlNode>(FXmlDoc->FPool, DoPool{}, FXmlDoc, no);
  return TVUVeXmlPtr<TVUVeXmlNode>(new TVUVeXmlNode(FXmlDoc, no));
}

TVUVeXmlPtr<TVUVeXmlAttribute> TVUVeXmlNode::novoAtributo(xmlAttrPtr a) const {
  auto* eu = const_cast<TVUVeXmlNode*>(this);
  if (FNoPool) return criarNoPool<TVUVeXmlAttribute>(FXmlDoc->FPool, eu, a, true);
  return TVUVeXmlPtr<TVUVeXmlAttribute>(new TVUVeXmlAttribute(eu, a));
}

TVUVeXmlPtr<TVUVeXmlNamespace> TVUVeXmlNode::novaDeclaracao(xmlNsPtr ns) const {
  auto* eu = const_cast<TVUVeXmlNode*>(this);
  if (FNoPool) return criarNoPool<TVUVeXmlNamespace>(FXmlDoc->FPool, eu, ns, true);
  return TVUVeXmlPtr<TVUVeXmlNamespace>(new TVUVeXmlNamespace(eu, ns));
}

TVUVeXMLNodeList& TVUVeXmlNode::filhos() const {
  // The list is filled on the first request only. From then on, whoever adds a libxml2 child must
  // add its wrapper as well.
  if (FFilhosLidos) return FNodeList;
  FFilhosLidos = true;
  // An entity reference's children are the entity's declaration, not ours.
  if (FXmlNode && FXmlNode->type != XML_ENTITY_REF_NODE && FXmlNode->children) {
    // Counting first lets the array be allocated once at its final size; an outgrown array would
    // stay in the pool unused.
    size_t n = 0;
    for (xmlNodePtr f = FXmlNode->children; f; f = f->next) ++n;
    std::pmr::memory_resource* m = memoria();
    FNodeList.reservar(n, m);
    for (xmlNodePtr f = FXmlNode->children; f; f = f->next) FNodeList.Adicionar(novoFilho(f), m);
  }
  return FNodeList;
}

TVUVeXMLAttributeList& TVUVeXmlNode::atributos() const {
  if (FAtributosLidos) return FAttributeList;
  FAtributosLidos = true;
  if (FXmlNode && FXmlNode->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = FXmlNode->properties; a; a = a->next) FAttributeList.Adicionar(novoAtributo(a), memoria());
  return FAttributeList;
}

TVUVeXMLNamespaceList& TVUVeXmlNode::declaracoes() const {
  // Holds only the declarations written on this element, not those inherited from its ancestors.
  TVUVeXMLNamespaceList& lista = extras().FNamespaceList;
  if (FDeclaracoesLidas) return lista;
  FDeclaracoesLidas = true;
  if (FXmlNode && FXmlNode->type == XML_ELEMENT_NODE)
    for (xmlNsPtr ns = FXmlNode->nsDef; ns; ns = ns->next) lista.Adicionar(novaDeclaracao(ns), memoria());
  return lista;
}

TVUVeXmlNode::~TVUVeXmlNode() {
  if (FExtras) {
    FExtras->FNamespaceEnumerator.reset();
    FExtras->FChildEnumerator.reset();
    FExtras->FAttributeEnumerator.reset();
  }
  // A null FXmlNode means an ancestor has already taken over the freeing, so only the wrapper's
  // own parts remain to be released.
  if (FXmlNode) {
    // libxml2 frees the node with its whole subtree (children, attributes,
    // declarations, each once), so the wrappers below only go; then the node
    // is unlinked and freed.
    xmlNodePtr no = FXmlNode;
    abandonar();
    xmlUnlinkNode(no);
    xmlFreeNode(no);
  }
  if (FExtras) {
    // Extras made in the pool are only destroyed; their memory belongs to the pool and must not
    // reach delete.
    if (FNoPool)
      FExtras->~Extras();
    else
      delete FExtras;
  }
}

void TVUVeXmlNode::abandonar() {
  // Cuts the wrappers from libxml2 without freeing any node; the caller must have saved the node
  // pointer and frees the tree itself.
  FXmlNode = nullptr;
  // Marking the lists as read stops a later access from filling them out of a node that is about
  // to be freed.
  FFilhosLidos = FAtributosLidos = FDeclaracoesLidas = true;
  if (FNoPool && !FXmlDoc->FForaDoPool) {
    // Everything below was made in the pool and holds nothing outside it:
    // it goes with the pool, no wrapper needs to be visited.
    FNodeList.esquecer();
    FAttributeList.esquecer();
    if (FExtras) FExtras->FNamespaceList.esquecer();
    return;
  }
  // All pointers are cleared before limpar destroys the wrappers. Otherwise each destructor would
  // free its own node, and the caller would free it again with the subtree.
  for (TVUVeXmlNode* f : FNodeList) f->abandonar();
  for (TVUVeXmlAttribute* a : FAttributeList) a->xmlAttInternal = nullptr;
  FNodeList.limpar();
  FAttributeList.limpar();
  if (FExtras) {
    for (TVUVeXmlNamespace* ns : FExtras->FNamespaceList) ns->xmlNsInternal = nullptr;
    FExtras->FNamespaceList.limpar();
  }
}

void TVUVeXmlNode::definirDocumento(TVUVeXmlDocument* doc) {
  // Only wrappers that already exist need the new document; those made later take it from their
  // parent.
  FXmlDoc = doc;
  for (TVUVeXmlNode* f : FNodeList) f->definirDocumento(doc);
}

TVUVeXmlNode* TVUVeXmlNode::acharFilho(xmlNodePtr no) const {
  // Searches only the wrappers made so far and does not fill the list, so null can also mean that
  // the children have not been read yet.
  for (TVUVeXmlNode* f : FNodeList)
    if (f->FXmlNode == no) return f;
  return nullptr;
}

QString TVUVeXmlNode::Name() const { return Q(FXmlNode->name); }

void TVUVeXmlNode::setName(const QString& v) {
  if (v.isEmpty()) throw EVUVeXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
  xmlNodeSetName(FXmlNode, X(v.toUtf8()));
}

QString TVUVeXmlNode::LocalName() const {
  const char* n = reinterpret_cast<const char*>(FXmlNode->name);
  if (n)
    if (const char* dois = std::strchr(n, ':')) n = dois + 1;
  return n ? QString::fromUtf8(n) : QString();
}

QString TVUVeXmlNode::Content() const {
  // libxml2 returns a newly allocated string with the text of the whole subtree, which has to be
  // released with xmlFree after it is copied.
  xmlChar* c = xmlNodeGetContent(FXmlNode);
  const QString r = Q(c);
  xmlFree(c);
  return r;
}

void TVUVeXmlNode::setContent(const QString& v) {
  static const QString kInicio = QStringLiteral("<![CDATA[");
  // With a CDATA mark, only the text between the marks is stored, as a CDATA child:
  // "<![CDATA[a<b]]>" stores "a<b". Without a closing mark the rest of the text is taken.
  const qsizetype ini = v.indexOf(kInicio);
  if (ini >= 0) {
    const qsizetype de = ini + kInicio.size();
    const qsizetype fim = v.indexOf(QLatin1String("]]>"), de);
    AppendChild(FXmlDoc->CreateCDATA(fim < 0 ? v.mid(de) : v.mid(de, fim - de)));
    return;
  }
  // The text is added to what the node already holds: "a" followed by "b" reads as "ab". An empty
  // text therefore changes nothing and does not clear the node.
  if (v.isEmpty()) return;
  xmlNodeAddContent(FXmlNode, X(v.toUtf8()));
  // An element gets the text as a new last child (or in the text already
  // last); a new one gets its wrapper like every other child.
  if (FFilhosLidos && FXmlNode->type == XML_ELEMENT_NODE && FXmlNode->last && !acharFilho(FXmlNode->last))
    FNodeList.Adicionar(novoFilho(FXmlNode->last), memoria());
}

// Uses no save options, so the document's FSaveOptions do not affect the text of a single node.
QString TVUVeXmlNode::OuterXml() const { return QString::fromUtf8(serializar(FXmlNode->doc, FXmlNode, 0)); }

QString TVUVeXmlNode::InnerXml() const {
  QString r;
  for (TVUVeXmlNode* f : filhos()) r += f->OuterXml();
  return r;
}

TVUVeXmlNodeType TVUVeXmlNode::NodeType() const {
  const int t = FXmlNode->type;
  // Values outside the enumeration's range of 1 to 21 are reported as ntUnknown instead of being
  // cast.
  return t >= 1 && t <= 21 ? static_cast<TVUVeXmlNodeType>(t) : ntUnknown;
}

TVUVeXmlNode* TVUVeXmlNode::AddChild(const QString& AName, const QString& ANamespace, const QString& APrefix) {
  return AppendChild(FXmlDoc->CreateElement(AName, ANamespace, APrefix));
}

TVUVeXmlNode* TVUVeXmlNode::AppendChild(std::unique_ptr<TVUVeXmlNode> ANode) {
  // The node takes ownership of ANode. Null comes back for an empty argument or a refused child;
  // otherwise the returned wrapper belongs to the tree and the caller must not delete it.
  if (!ANode || !ANode->FXmlNode) return nullptr;
  filhos();  // the children already there keep their place before the new one
  xmlNodePtr original = ANode->FXmlNode;
  xmlNodePtr r = xmlAddChild(FXmlNode, original);
  if (!r) return nullptr;  // refused: the node stays free and goes with ANode
  // Appending text "b" after text "a" leaves one node "ab". ANode then points at freed memory, so
  // it is abandoned before its destructor can free it again.
  if (r != original) {
    // libxml2 merged the text into the text before it and freed it.
    ANode->abandonar();
    // Text appended to a text node is joined to that node itself.
    if (r == FXmlNode) return this;
    if (TVUVeXmlNode* existente = acharFilho(r)) return existente;
    return FNodeList.Adicionar(novoFilho(r), memoria());
  }
  // ANode may come from another document, and wrappers made below it later must use this
  // document's pool and settings.
  ANode->definirDocumento(FXmlDoc);
  // A heap wrapper now hangs in the pool tree. The mark makes abandonar and liberarRaiz visit the
  // wrappers one by one, without which this one would leak. A heap parent needs no mark, since it
  // was marked when it joined or its root is on the heap.
  if (FNoPool) FXmlDoc->FForaDoPool = true;
  return FNodeList.Adicionar(std::move(ANode), memoria());
}

void TVUVeXmlNode::ImportXml(const QString& AXmlString) {
  if (AXmlString.isEmpty()) return;
  QString erro;
  // The outer element lets a text with several top-level elements parse as one document:
  // "<x/><y/>" becomes "<a><x/><y/></a>", and x and y are appended in that order.
  xmlDocPtr tmp = dfe::LerXmlSeguro(QByteArrayLiteral("<a>") + AXmlString.toUtf8() + QByteArrayLiteral("</a>"),
                                    [&erro](const xmlError* e) { erro = mensagemDe(e); }, "UTF-8");
  if (!tmp) throw EVUVeXmlException(erro);
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> guarda(tmp, xmlFreeDoc);
  for (xmlNodePtr f = xmlDocGetRootElement(tmp)->children; f; f = f->next) {
    // Text, comments and other nodes between the top-level elements are not imported.
    if (f->type != XML_ELEMENT_NODE) continue;
    // A deep copy made for the target document is needed, because the temporary one is freed on
    // return.
    if (xmlNodePtr copia = xmlDocCopyNode(f, FXmlNode->doc, 1))
      AppendChild(std::make_unique<TVUVeXmlNode>(FXmlDoc, copia));
  }
}

TVUVeXmlAttribute* TVUVeXmlNode::SetAttribute(const QString& AName, const QString& AContent) {
  xmlAttrPtr a = xmlSetProp(FXmlNode, X(AName.toUtf8()), X(AContent.toUtf8()));
  if (!a) throw EVUVeXmlException(QStringLiteral("Erro ao adicionar atributo"));
  // xmlSetProp changes an existing attribute in place, so its wrapper is found and reused. If the
  // list is first read here, it already contains the new attribute, and the search keeps it from
  // getting a second wrapper.
  for (TVUVeXmlAttribute* w : atributos())
    if (w->xmlAttInternal == a) return w;
  return FAttributeList.Adicionar(novoAtributo(a), memoria());
}

TVUVeXmlNamespace* TVUVeXmlNode::SetNamespace(const QString& AHref, const QString& APrefix) {
  if (AHref.trimmed().isEmpty()) throw EVUVeXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
  const QByteArray href = AHref.toUtf8(), prefixo = APrefix.toUtf8();
  // Must come before xmlNewNs. A first read after it would already pick up the new declaration,
  // and the Adicionar below would wrap it twice, so it would be freed twice.
  TVUVeXMLNamespaceList& lista = declaracoes();
  // A blank prefix declares the default namespace. libxml2 returns null when the element already
  // declares that prefix, which raises below.
  xmlNsPtr ns = xmlNewNs(FXmlNode, X(href), APrefix.trimmed().isEmpty() ? nullptr : X(prefixo));
  if (!ns) throw EVUVeXmlException(QStringLiteral("Erro ao adicionar namespace"));
  return lista.Adicionar(novaDeclaracao(ns), memoria());
}

namespace {
template <class L, class T>
bool proximo(std::optional<typename L::Enumerador>& en, const L& lista, T*& item) {
  // The enumerator starts on the first call and is reset at the end, so the next loop begins anew.
  // A loop left early keeps its position, and the next call continues from there.
  if (!en) en.emplace(&lista);
  if (en->MoveNext()) {
    item = en->Current();
    return true;
  }
  en->Reset();
  item = nullptr;
  return false;
}
}  // namespace

bool TVUVeXmlNode::GetNextChild(TVUVeXmlNode*& ANode) {
  // The position belongs to the node, so two nested loops over the same node would advance one
  // shared enumerator.
  TVUVeXMLNodeList& lista = filhos();
  return proximo(extras().FChildEnumerator, lista, ANode);
}
bool TVUVeXmlNode::GetNextAttribute(TVUVeXmlAttribute*& AAttribute) {
  TVUVeXMLAttributeList& lista = atributos();
  return proximo(extras().FAttributeEnumerator, lista, AAttribute);
}
bool TVUVeXmlNode::GetNextNamespace(TVUVeXmlNamespace*& ANamespace) {
  TVUVeXMLNamespaceList& lista = declaracoes();
  return proximo(extras().FNamespaceEnumerator, lista, ANamespace);
}

int TVUVeXmlNode::AsInteger() const {
  // Strict, unlike LerConteudoNo: empty or non-numeric content raises instead of reading as 0.
  const QString c = Content();
  return numero(c, c, "um valor inteiro");
}

double TVUVeXmlNode::AsDouble() const {
  const QString c = Content();
  bool ok = false;
  // The C locale makes "." the decimal point whatever the system's settings are.
  const double v = QLocale::c().toDouble(c.trimmed(), &ok);
  if (!ok) conversaoInvalida(c, "um valor decimal");
  return v;
}

// The two flags choose which halves are kept: AsDate ends at midnight, and AsTime lies on 30
// December 1899.
dfe::DataHora TVUVeXmlNode::AsDateTime(const QString& Format) const { return lerPorPadrao(Content(), Format, true, true); }
dfe::DataHora TVUVeXmlNode::AsDate(const QString& Format) const { return lerPorPadrao(Content(), Format, true, false); }
dfe::DataHora TVUVeXmlNode::AsTime(const QString& Format) const { return lerPorPadrao(Content(), Format, false, true); }

// ------------------------------------------------------------------ attribute

TVUVeXmlAttribute::~TVUVeXmlAttribute() {
  // Unlinks and frees the attribute. The pointer is null when the element's own destruction
  // already covers it.
  if (xmlAttInternal) xmlRemoveProp(xmlAttInternal);
}

QString TVUVeXmlAttribute::Name() const { return Q(xmlAttInternal->name); }

void TVUVeXmlAttribute::setName(const QString& v) {
  if (v.isEmpty()) throw EVUVeXmlException(QStringLiteral("O nome do atributo não pode ser vazio."));
  // Without this return the xmlHasProp test below would find this very attribute and raise.
  if (v == Name()) return;
  xmlNodePtr el = FParentNode->FXmlNode;
  const QByteArray nome = v.toUtf8();
  // Another attribute of that name would end up with two wrappers.
  if (xmlHasProp(el, X(nome))) throw EVUVeXmlException(QStringLiteral("Erro ao adicionar atributo"));
  // Saved first, because xmlRemoveProp frees the value with the attribute. The renamed one is
  // added as the element's last attribute, while its wrapper keeps its place in the list.
  const QByteArray valor = Content().toUtf8();
  xmlRemoveProp(xmlAttInternal);
  xmlAttInternal = xmlSetProp(el, X(nome), X(valor));
  if (!xmlAttInternal) {
    // Out of memory: this wrapper no longer names an attribute; it goes.
    FParentNode->FAttributeList.Remove(this);
    throw EVUVeXmlException(QStringLiteral("Erro ao adicionar atributo"));
  }
}

QString TVUVeXmlAttribute::Content() const {
  xmlChar* c = xmlGetNoNsProp(FParentNode->FXmlNode, xmlAttInternal->name);
  const QString r = Q(c);
  xmlFree(c);
  return r;
}

void TVUVeXmlAttribute::setContent(const QString& v) {
  xmlAttrPtr a = xmlSetProp(FParentNode->FXmlNode, xmlAttInternal->name, X(v.toUtf8()));
  // The returned pointer is the one to keep; when the call fails, the old attribute remains in
  // use.
  if (a) xmlAttInternal = a;
}

// ------------------------------------------------------------------ namespace

TVUVeXmlNamespace::~TVUVeXmlNamespace() {
  if (!xmlNsInternal) return;
  xmlNodePtr el = FParentNode->FXmlNode;
  if (el) {
    // Walking the links themselves, not the entries, removes the first declaration just like any
    // later one.
    for (xmlNsPtr* p = &el->nsDef; *p; p = &(*p)->next)
      if (*p == xmlNsInternal) {
        *p = xmlNsInternal->next;
        break;
      }
    // Must precede xmlFreeNs. Elements and attributes of the subtree that used the declaration end
    // up without a namespace.
    trocarNs(el, xmlNsInternal, nullptr);
  }
  xmlNsInternal->next = nullptr;
  xmlFreeNs(xmlNsInternal);
}

QString TVUVeXmlNamespace::Prefixo() const { return Q(xmlNsInternal->prefix); }
QString TVUVeXmlNamespace::Content() const { return Q(xmlNsInternal->href); }

void TVUVeXmlNamespace::substituir(const QByteArray& href, const QByteArray* prefixo) {
  xmlNodePtr el = FParentNode->FXmlNode;
  const xmlChar* px = prefixo && !prefixo->trimmed().isEmpty() ? X(*prefixo) : nullptr;
  // Two declarations of one prefix on an element would be ambiguous. xmlStrEqual treats two nulls
  // as equal, so a second default namespace is refused too. Nothing has been changed yet when this
  // raises.
  for (xmlNsPtr d = el->nsDef; d; d = d->next)
    if (d != xmlNsInternal && xmlStrEqual(d->prefix, px))
      throw EVUVeXmlException(QStringLiteral("Erro ao adicionar namespace"));
  // Created without an element, because xmlNewNs would otherwise append it at the end instead of
  // leaving the place to the loop below.
  xmlNsPtr novo = xmlNewNs(nullptr, X(href), px);
  if (!novo) throw EVUVeXmlException(QStringLiteral("Erro ao adicionar namespace"));
  // In the old one's place in the element's declarations.
  for (xmlNsPtr* p = &el->nsDef; *p; p = &(*p)->next)
    if (*p == xmlNsInternal) {
      novo->next = xmlNsInternal->next;
      *p = novo;
      break;
    }
  // The users move to the new declaration before the old one is freed.
  trocarNs(el, xmlNsInternal, novo);
  xmlNsInternal->next = nullptr;
  xmlFreeNs(xmlNsInternal);
  xmlNsInternal = novo;
}

void TVUVeXmlNamespace::setPrefixo(const QString& v) {
  const QByteArray p = v.toUtf8();
  // Both texts are copied to byte arrays before substituir frees the declaration they came from.
  substituir(Content().toUtf8(), &p);
}

void TVUVeXmlNamespace::setContent(const QString& v) {
  if (v.trimmed().isEmpty()) throw EVUVeXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
  const QByteArray p = Prefixo().toUtf8();
  substituir(v.toUtf8(), &p);
}

// ------------------------------------------------------------------ document

TVUVeXmlDocument::TVUVeXmlDocument(const QString& AName, const QString& ANamespace, const QString& APrefix)
    : FPool(&ReservaDosPools::instancia()) {
  // Must run before xmlNewDoc, the first libxml2 call of the document.
  iniciarLibXml();
  xmlDocInternal = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  // Without a name the document starts with no root, ready for setRoot or a load.
  if (!AName.isEmpty()) {
    auto raiz = CreateElement(AName);
    if (!ANamespace.isEmpty()) raiz->SetNamespace(ANamespace, APrefix);
    setRoot(std::move(raiz));
  }
}

TVUVeXmlDocument::~TVUVeXmlDocument() {
  // The wrappers go first, because they free their own nodes; after xmlFreeDoc they would point at
  // freed memory.
  liberarRaiz();
  xmlFreeDoc(xmlDocInternal);
}

void TVUVeXmlDocument::liberarRaiz() {
  if (xmlRootElement && xmlRootElement->FNoPool && !FForaDoPool) {
    // Every wrapper of the loaded tree is in the pool and holds nothing
    // outside it: they go at once with the pool, before libxml2 frees the
    // tree itself.
    xmlNodePtr no = xmlRootElement->FXmlNode;
    xmlRootElement->abandonar();
    xmlRootElement.reset();
    FPool.release();
    if (no) {
      xmlUnlinkNode(no);
      xmlFreeNode(no);
    }
    return;
  }
  // Every wrapper of the pool hangs from a loaded root: with it gone the pool is empty.
  const bool doPool = xmlRootElement && xmlRootElement->FNoPool;
  xmlRootElement.reset();
  if (doPool) FPool.release();
  // The next tree starts without heap wrappers, so it can take the short path again.
  FForaDoPool = false;
}

QString TVUVeXmlDocument::Name() const { return xmlDocInternal ? QString::fromUtf8(xmlDocInternal->name) : QString(); }

TVUVeXmlNode* TVUVeXmlDocument::setRoot(std::unique_ptr<TVUVeXmlNode> ANode) {
  if (ANode && ANode.get() == xmlRootElement.get()) return Root();
  // The old root is freed before the new one is linked. A null ANode therefore simply leaves the
  // document without a root.
  liberarRaiz();
  if (ANode && ANode->FXmlNode) {
    ANode->definirDocumento(this);
    xmlDocSetRootElement(xmlDocInternal, ANode->FXmlNode);
    xmlRootElement = TVUVeXmlPtr<TVUVeXmlNode>(ANode.release());
  }
  return Root();
}

QByteArray TVUVeXmlDocument::XmlBytes() const { return serializar(xmlDocInternal, nullptr, FSaveOptions); }

void TVUVeXmlDocument::SaveToFile(const QString& AFilename) const {
  // Written whole or not at all: a reader never finds half a document.
  const QByteArray bytes = XmlBytes();
  QSaveFile f(AFilename);
  // QSaveFile replaces the target only in commit, so a failed open or write leaves an existing
  // file as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EVUVeXmlException(QStringLiteral("Falha ao gravar o arquivo: ") + AFilename);
}

void TVUVeXmlDocument::SaveToStream(QIODevice& AStream) const { AStream.write(XmlBytes()); }

std::unique_ptr<TVUVeXmlNode> TVUVeXmlDocument::CreateElement(const QString& AName, const QString& ANamespace,
                                                              const QString& APrefix) {
  if (AName.isEmpty()) throw EVUVeXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
  // The element belongs to the document but to no tree yet. If the caller drops it before
  // AppendChild or setRoot, the wrapper's destructor frees it.
  xmlNodePtr no = xmlNewDocNode(xmlDocInternal, nullptr, X(AName.toUtf8()), nullptr);
  auto r = std::make_unique<TVUVeXmlNode>(this, no);
  if (!ANamespace.isEmpty()) r->SetNamespace(ANamespace, APrefix);
  return r;
}

std::unique_ptr<TVUVeXmlNode> TVUVeXmlDocument::CreateCDATA(const QString& AContent) {
  const QByteArray c = AContent.toUtf8();
  // The length is in UTF-8 bytes, not characters: "é" counts as two.
  return std::make_unique<TVUVeXmlNode>(this, xmlNewCDataBlock(xmlDocInternal, X(c), static_cast<int>(c.size())));
}

void TVUVeXmlDocument::Clear() { liberarRaiz(); }

void TVUVeXmlDocument::carregar(const QByteArray& bytes, const char* codificacao) {
  QString erro;
  xmlDocPtr novo = dfe::LerXmlSeguro(bytes, [&erro](const xmlError* e) { erro = mensagemDe(e); }, codificacao);
  if (!novo) {
    // A malformed text that may hold an element raises here, with the current document still
    // untouched.
    if (!semElemento(bytes)) throw EVUVeXmlException(erro);
    // A text without any element: the old content goes, nothing takes its place.
    novo = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  }
  // The old wrappers must be gone before xmlFreeDoc, as in the destructor.
  liberarRaiz();
  xmlFreeDoc(xmlDocInternal);
  xmlDocInternal = novo;
  xmlNodePtr raiz = xmlDocGetRootElement(novo);
  // Reached for a text without elements: the call raises, but the document is already empty and
  // remains usable.
  if (!raiz) throw EVUVeXmlException(erro);
  // The loaded tree's wrappers are made in the pool, as they are asked for.
  xmlRootElement = criarNoPool<TVUVeXmlNode>(FPool, TVUVeXmlNode::DoPool{}, this, raiz);
}

// The text has just been converted, so UTF-8 is passed as its encoding whatever its declaration
// names. The byte, file and stream loads pass none.
void TVUVeXmlDocument::LoadFromXml(const QString& AXmlDocument) { carregar(AXmlDocument.toUtf8(), "UTF-8"); }

void TVUVeXmlDocument::LoadFromBytes(const QByteArray& ABytes) { carregar(ABytes, nullptr); }

void TVUVeXmlDocument::LoadFromFile(const QString& AFilename) {
  QFile f(AFilename);
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeXmlException(QStringLiteral("Falha ao ler o arquivo: ") + AFilename);
  carregar(f.readAll(), nullptr);
}

void TVUVeXmlDocument::LoadFromStream(QIODevice& AStream) { carregar(AStream.readAll(), nullptr); }

}  // namespace vvnNFe
