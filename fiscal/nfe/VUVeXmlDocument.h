#pragma once
// A small object model over a libxml2 document tree. The answer readers load
// a SOAP answer into a TVUVeXmlDocument and walk it with Find / FindAnyNs;
// the typed writers build a document with it and take the text from Xml().
//
// Every element, text, CDATA and other node under the root is mirrored by a
// TVUVeXmlNode; each element's attributes and namespace declarations by a
// TVUVeXmlAttribute and a TVUVeXmlNamespace, held in the node's three lists.
// A node's lists are filled the first time they are asked for (Childrens,
// Attributes, Namespaces and what goes through them), so a reader that walks
// down to the fields it reads wraps only those; the wrappers of a loaded
// document (and their lists' arrays) live in one pool that goes at once with
// its tree, without a visit to each wrapper as long as none made outside the
// pool was appended to it. The pools' blocks are kept for the next load (up to
// 8 MiB in the process), so reading one answer after another reuses them.
//
// Ownership follows the tree, so every libxml2 node is freed exactly once:
// - the document owns the root's wrapper; a node owns its children's,
//   attributes' and declarations' wrappers (std::unique_ptr in the lists);
// - destroying a node wrapper unlinks its node and frees it with its whole
//   subtree (children, attributes, declarations: libxml2 frees each once);
//   the wrappers below go without touching libxml2. Removing one child,
//   attribute or declaration from its list frees just that one;
// - CreateElement / CreateCDATA give a free-standing wrapper the caller owns
//   until AppendChild or setRoot takes it (a std::unique_ptr moves in);
// - Clear, setRoot and the loads release the old root's tree, and only then
//   the old libxml2 document. Free-standing wrappers must go before their
//   document does.
//
// Texts cross libxml2 as UTF-8 both ways. A text (QString) is parsed as
// UTF-8 whatever its declaration says; a file or stream is parsed by its own
// declaration (UTF-8 by default). Parsing never touches the network, never
// substitutes entities and never loads an external DTD (dfe::LerXmlSeguro).
//
// A document and its wrappers are used from one thread at a time; libxml2 is
// initialised once per process.
#include <QByteArray>
#include <QString>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <vector>

#include "fiscal/dfe/DataHora.h"

class QIODevice;

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

namespace vvnNFe {

// The error of every operation of the tree.
class EVUVeXmlException : public std::runtime_error {
 public:
  explicit EVUVeXmlException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The kind of a node, numbered as libxml2 numbers it.
enum TVUVeXmlNodeType : uint8_t {
  ntUnknown, ntElement, ntAttribute, ntText, ntCData, ntEntityRef, ntEntity, ntProcessingInstr, ntComment,
  ntDocument, ntDocType, ntDocFragment, ntNotation, ntHtmlDocument, ntDtd, ntElementDeclaration,
  ntAttributeDeclaration, ntEntityDeclaration, ntNamespaceDeclaration, ntXIncludeStart, ntXIncludeEnd,
  ntDocbDocument
};

// Save options, each with libxml2's value; the integer handed over is their sum.
enum TSaveOption : int {
  xmlSaveFormat = 1,    // indented output
  xmlSaveNoDecl = 2,    // no XML declaration
  xmlSaveNoEmpty = 4,   // no empty-element tags
  xmlSaveNoXHTML = 8,
  xmlSaveXHTML = 16,
  xmlSaveAsXML = 32,
  xmlSaveAsHTML = 64,
  xmlSaveWsNonSig = 128
};
using TSaveOptions = int;  // a sum of TSaveOption values
inline constexpr TSaveOptions kSaveOptionsPadrao = xmlSaveFormat | xmlSaveAsXML;

class TVUVeXmlDocument;
class TVUVeXmlNode;
class TVUVeXmlAttribute;
class TVUVeXmlNamespace;

// How a list lets a wrapper go: one made in a document's pool is only
// destroyed (the pool's memory goes with the pool), any other is deleted.
struct TVUVeXmlLiberar {
  template <class T>
  void operator()(T* p) const noexcept {
    if (p->FNoPool)
      p->~T();
    else
      delete p;
  }
};
template <class T>
using TVUVeXmlPtr = std::unique_ptr<T, TVUVeXmlLiberar>;

// An owning list of wrappers in document order, with its enumerator. The
// array of a pool-made node's list lives in the document's pool too.
template <class T>
class TVUVeXmlLista {
 public:
  TVUVeXmlLista() : FCapacidade(0), FArrayNoPool(0) {}
  ~TVUVeXmlLista() {
    limpar();
    if (FDados && !FArrayNoPool) ::operator delete(FDados);
  }
  TVUVeXmlLista(const TVUVeXmlLista&) = delete;
  TVUVeXmlLista& operator=(const TVUVeXmlLista&) = delete;

  class Enumerador {
   public:
    explicit Enumerador(const TVUVeXmlLista* lista) : FList(lista) {}
    bool MoveNext() {
      if (FIndex + 1 >= FList->Count()) return false;
      ++FIndex;
      return true;
    }
    T* Current() const { return FIndex >= 0 && FIndex < FList->Count() ? FList->GetItem(FIndex) : nullptr; }
    void Reset() { FIndex = -1; }

   private:
    int FIndex = -1;
    const TVUVeXmlLista* FList;
  };

  int Count() const { return static_cast<int>(FTamanho); }
  // The item at that position; std::out_of_range outside 0 .. Count() - 1.
  T* GetItem(int Index) const {
    if (Index < 0 || static_cast<uint32_t>(Index) >= FTamanho) throw std::out_of_range("TVUVeXmlLista::GetItem");
    return FDados[Index];
  }
  T* operator[](int Index) const { return GetItem(Index); }
  // Takes the item out (the others keep their order) and destroys it, which
  // frees what it wraps. "Item não se encontra na lista." when it is not here.
  void Remove(T* Item);
  std::unique_ptr<Enumerador> GetEnumerator() const { return std::make_unique<Enumerador>(this); }

  T* const* begin() const { return FDados; }
  T* const* end() const { return FDados + FTamanho; }

 protected:
  friend class TVUVeXmlNode;
  friend class TVUVeXmlAttribute;
  friend class TVUVeXmlNamespace;
  // Room for `n` items in all; the array comes from `pool` when one is given
  // (it then goes with the pool), else from the heap.
  void reservar(size_t n, std::pmr::memory_resource* pool);
  // Appends the item, which the list owns from then on.
  T* Adicionar(TVUVeXmlPtr<T> item, std::pmr::memory_resource* pool) {
    if (FTamanho == FCapacidade) reservar(FCapacidade ? size_t{FCapacidade} * 2 : 4, pool);
    T* p = item.release();
    FDados[FTamanho++] = p;
    return p;
  }
  T* Adicionar(std::unique_ptr<T> item, std::pmr::memory_resource* pool) {
    return Adicionar(TVUVeXmlPtr<T>(item.release()), pool);
  }
  // Destroys every item.
  void limpar();
  // Drops the items without destroying them: only for items made in the
  // pool that hold nothing outside it (their memory goes with the pool).
  void esquecer() { FTamanho = 0; }
  T** FDados = nullptr;
  uint32_t FTamanho = 0;
  uint32_t FCapacidade : 31;
  uint32_t FArrayNoPool : 1;
};

using TVUVeXmlNodeArray = std::vector<TVUVeXmlNode*>;  // not owning

class TVUVeXMLNodeList : public TVUVeXmlLista<TVUVeXmlNode> {
 public:
  // The first child whose Name is Name (exact, letter case counts), or null.
  // The const char* forms take the name as UTF-8.
  TVUVeXmlNode* Find(const QString& Name) const;
  TVUVeXmlNode* Find(const char* Name) const;
  TVUVeXmlNodeArray FindAll(const QString& Name) const;
  // The same by LocalName: whatever the namespace prefix.
  TVUVeXmlNode* FindAnyNs(const QString& Name) const;
  TVUVeXmlNode* FindAnyNs(const char* Name) const;
  TVUVeXmlNodeArray FindAllAnyNs(const QString& Name) const;
};

class TVUVeXMLAttributeList : public TVUVeXmlLista<TVUVeXmlAttribute> {
 public:
  using TVUVeXmlLista<TVUVeXmlAttribute>::GetItem;
  // The first attribute of that name, or null.
  TVUVeXmlAttribute* GetItem(const QString& AName) const;
};

class TVUVeXMLNamespaceList : public TVUVeXmlLista<TVUVeXmlNamespace> {
 public:
  explicit TVUVeXMLNamespaceList(TVUVeXmlNode* parent) : FParent(parent) {}
  // Declares the namespace on the element and puts the element in it (an
  // empty prefix makes it the default namespace). "Erro Namespace não pode
  // ser vazio ou nulo" for an empty URI, "Erro ao adicionar namespace" when
  // libxml2 refuses the declaration (the prefix is declared there already).
  TVUVeXmlNamespace* Add(const QString& ANamespace, const QString& APrefix = QString());

 private:
  TVUVeXmlNode* FParent;
};

class TVUVeXmlNode {
 public:
  // Wraps an existing node (its subtree is wrapped as it is asked for).
  // "XmlDocument não pode ser nulo." / "XmlNode não pode ser nulo.".
  TVUVeXmlNode(TVUVeXmlDocument* xmlDoc, _xmlNode* xmlNode);
  // The same made in the document's pool (the tree's own wrappers), as are the
  // lists and the wrappers below it; only the tree makes these.
  struct DoPool {};
  TVUVeXmlNode(DoPool, TVUVeXmlDocument* xmlDoc, _xmlNode* xmlNode);
  ~TVUVeXmlNode();
  TVUVeXmlNode(const TVUVeXmlNode&) = delete;
  TVUVeXmlNode& operator=(const TVUVeXmlNode&) = delete;

  TVUVeXmlDocument* Document() const { return FXmlDoc; }
  _xmlNode* XmlNode() const { return FXmlNode; }
  QString Name() const;
  // "O nome do nó não pode ser vazio." for an empty name.
  void setName(const QString& v);
  // Name without what comes before its first ":".
  QString LocalName() const;
  TVUVeXMLNamespaceList& Namespaces() { return declaracoes(); }
  TVUVeXMLNodeList& Childrens() { return filhos(); }
  TVUVeXMLAttributeList& Attributes() { return atributos(); }
  const TVUVeXMLNodeList& Childrens() const { return filhos(); }
  const TVUVeXMLAttributeList& Attributes() const { return atributos(); }
  // The text of the node and all its descendants.
  QString Content() const;
  // Adds content: a value holding a CDATA section ("<![CDATA[x]]>") adds a
  // CDATA child with x; any other value is added as (escaped) text.
  void setContent(const QString& v);
  QString OuterXml() const;
  QString InnerXml() const;
  bool FloatIsIntString() const { return FFloatIsIntString; }
  void setFloatIsIntString(bool v) { FFloatIsIntString = v; }
  TVUVeXmlNodeType NodeType() const;

  TVUVeXmlNode* AddChild(const QString& AName, const QString& ANamespace = QString(), const QString& APrefix = QString());
  // Adds the node as the last child; the list owns it from then on. The
  // wrapper returned is the child's (a text merged into the text before it
  // is that text's wrapper). Null or empty: nothing happens, null returned.
  TVUVeXmlNode* AppendChild(std::unique_ptr<TVUVeXmlNode> ANode);
  // Appends copies of the elements of a text that is a sequence of elements;
  // a text that does not parse raises with libxml2's message.
  void ImportXml(const QString& AXmlString);
  // Creates the attribute or replaces the value of the one of that name.
  TVUVeXmlAttribute* SetAttribute(const QString& AName, const QString& AContent);
  // Declares the namespace (URI and prefix; no prefix: the default one) on
  // this element without moving the element into it.
  TVUVeXmlNamespace* SetNamespace(const QString& AHref, const QString& APrefix = QString());

  // The next item of the node's own enumerator; false with null at the end,
  // and the next call starts again at the first item.
  bool GetNextChild(TVUVeXmlNode*& ANode);
  bool GetNextAttribute(TVUVeXmlAttribute*& AAttribute);
  bool GetNextNamespace(TVUVeXmlNamespace*& ANamespace);

  // Content converted: AsInteger / AsDouble raise std::invalid_argument for a
  // text that is no number ("." as decimal point). The dates read Content by
  // the pattern (order of d, m and y; its separator "/", "-" or "."; a space
  // splits date and time parts); "0" or empty gives the zero date; a text that
  // does not fit raises std::invalid_argument.
  QString AsString() const { return Content(); }
  int AsInteger() const;
  double AsDouble() const;
  dfe::DataHora AsDateTime(const QString& Format) const;
  dfe::DataHora AsDate(const QString& Format) const;
  dfe::DataHora AsTime(const QString& Format) const;

 private:
  friend class TVUVeXmlDocument;
  friend class TVUVeXMLNamespaceList;
  friend class TVUVeXmlAttribute;
  friend class TVUVeXmlNamespace;
  template <class T>
  friend class TVUVeXmlLista;
  friend struct TVUVeXmlLiberar;
  // A wrapper for the child, attribute or declaration, in the pool when this one is.
  TVUVeXmlPtr<TVUVeXmlNode> novoFilho(_xmlNode* no) const;
  TVUVeXmlPtr<TVUVeXmlAttribute> novoAtributo(_xmlAttr* a) const;
  TVUVeXmlPtr<TVUVeXmlNamespace> novaDeclaracao(_xmlNs* ns) const;
  void definirDocumento(TVUVeXmlDocument* doc);
  // Forgets the node without freeing it (libxml2 freed it already).
  void abandonar();
  TVUVeXmlNode* acharFilho(_xmlNode* no) const;
  // The lists, filled from the libxml2 node on first use.
  TVUVeXMLNodeList& filhos() const;
  TVUVeXMLAttributeList& atributos() const;
  TVUVeXMLNamespaceList& declaracoes() const;
  // Where this node's wrappers and lists come from: the document's pool, or
  // the heap (null).
  std::pmr::memory_resource* memoria() const;
  // What few nodes use: the declarations' list and the three enumerators,
  // made on first use.
  struct Extras;
  Extras& extras() const;

  _xmlNode* FXmlNode;
  TVUVeXmlDocument* FXmlDoc;
  mutable TVUVeXMLNodeList FNodeList;
  mutable TVUVeXMLAttributeList FAttributeList;
  mutable Extras* FExtras = nullptr;
  mutable bool FFilhosLidos = false, FAtributosLidos = false, FDeclaracoesLidas = false;
  bool FNoPool = false;
  bool FFloatIsIntString = false;
};

class TVUVeXmlAttribute {
 public:
  TVUVeXmlAttribute(TVUVeXmlNode* parent, _xmlAttr* attr, bool noPool = false)
      : FParentNode(parent), xmlAttInternal(attr), FNoPool(noPool) {}
  // Removes the attribute from its element.
  ~TVUVeXmlAttribute();
  TVUVeXmlAttribute(const TVUVeXmlAttribute&) = delete;
  TVUVeXmlAttribute& operator=(const TVUVeXmlAttribute&) = delete;

  TVUVeXmlNode* Node() const { return FParentNode; }
  QString Name() const;
  // The attribute again under the new name, same value. "O nome do atributo
  // não pode ser vazio." for an empty name; "Erro ao adicionar atributo" when
  // the element has another attribute of that name.
  void setName(const QString& v);
  QString Content() const;
  void setContent(const QString& v);

 private:
  friend class TVUVeXmlNode;
  friend struct TVUVeXmlLiberar;
  TVUVeXmlNode* FParentNode;
  _xmlAttr* xmlAttInternal;
  bool FNoPool;
};

class TVUVeXmlNamespace {
 public:
  TVUVeXmlNamespace(TVUVeXmlNode* parent, _xmlNs* ns, bool noPool = false)
      : FParentNode(parent), xmlNsInternal(ns), FNoPool(noPool) {}
  // Takes the declaration out of its element and frees it.
  ~TVUVeXmlNamespace();
  TVUVeXmlNamespace(const TVUVeXmlNamespace&) = delete;
  TVUVeXmlNamespace& operator=(const TVUVeXmlNamespace&) = delete;

  TVUVeXmlNode* Node() const { return FParentNode; }
  QString Prefixo() const;
  // Replaces the declaration by one with the new prefix (or URI) in the same
  // place; what used the old one uses the new. "Erro ao adicionar namespace"
  // when the prefix is declared on the element already.
  void setPrefixo(const QString& v);
  QString Content() const;
  void setContent(const QString& v);

 private:
  friend class TVUVeXmlNode;
  friend class TVUVeXMLNamespaceList;
  friend struct TVUVeXmlLiberar;
  void substituir(const QByteArray& href, const QByteArray* prefixo);
  TVUVeXmlNode* FParentNode;
  _xmlNs* xmlNsInternal;
  bool FNoPool;
};

class TVUVeXmlDocument {
 public:
  // A document of version "1.0"; with a name, its root element of that name
  // (with the namespace declared on it when one is given). Without a name,
  // no root (a reader then loads a text).
  explicit TVUVeXmlDocument(const QString& AName = QString(), const QString& ANamespace = QString(),
                            const QString& APrefix = QString());
  ~TVUVeXmlDocument();
  TVUVeXmlDocument(const TVUVeXmlDocument&) = delete;
  TVUVeXmlDocument& operator=(const TVUVeXmlDocument&) = delete;

  QString Name() const;
  TVUVeXmlNode* Root() const { return xmlRootElement.get(); }
  // Releases the current root's tree (unless it is the node given) and makes
  // the node the root; the document owns it from then on.
  TVUVeXmlNode* setRoot(std::unique_ptr<TVUVeXmlNode> ANode);
  TSaveOptions SaveOptions() const { return FSaveOptions; }
  void setSaveOptions(TSaveOptions v) { FSaveOptions = v; }
  _xmlDoc* XmlDoc() const { return xmlDocInternal; }

  // The whole document serialised as UTF-8 with SaveOptions.
  QByteArray XmlBytes() const;
  QString Xml() const { return QString::fromUtf8(XmlBytes()); }
  void SaveToFile(const QString& AFilename) const;
  void SaveToStream(QIODevice& AStream) const;

  std::unique_ptr<TVUVeXmlNode> CreateElement(const QString& AName, const QString& ANamespace = QString(),
                                              const QString& APrefix = QString());
  std::unique_ptr<TVUVeXmlNode> CreateCDATA(const QString& AContent);
  // The root's tree goes; the document stays, without a root.
  void Clear();

  // Parses the text and puts it in place of the content. A text that does not
  // parse leaves the document as it was; a text with no element at all (only
  // a declaration, comments, processing instructions) empties it; both raise
  // EVUVeXmlException with libxml2's message.
  void LoadFromXml(const QString& AXmlDocument);
  // The same with bytes read by their own declaration (UTF-8 by default).
  void LoadFromBytes(const QByteArray& ABytes);
  void LoadFromFile(const QString& AFilename);
  // From the stream's position to its end.
  void LoadFromStream(QIODevice& AStream);

 private:
  friend class TVUVeXmlNode;
  void carregar(const QByteArray& bytes, const char* codificacao);
  // The root's tree goes, and with it the pool when nothing in it is left.
  void liberarRaiz();
  // The wrappers of a loaded tree and their lists, released together.
  std::pmr::monotonic_buffer_resource FPool;
  // A wrapper made outside the pool hangs somewhere in the loaded tree (one
  // that AppendChild took): its memory is not the pool's.
  bool FForaDoPool = false;
  _xmlDoc* xmlDocInternal = nullptr;
  TVUVeXmlPtr<TVUVeXmlNode> xmlRootElement;
  TSaveOptions FSaveOptions = kSaveOptionsPadrao;
};

}  // namespace vvnNFe
