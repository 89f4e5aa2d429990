// The XML tree over libxml2: what each operation leaves in the tree and in
// its text, that every wrapper frees its node exactly once (this suite runs
// under AddressSanitizer and LeakSanitizer in the sanitized build), the
// loads' failures, the tree's own messages and the safe parse.
#include "fiscal/nfe/VUVeXmlDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

using namespace vvnNFe;

namespace {

// Decodes the literal as UTF-8, so an accented letter is one character and not two bytes: "ação"
// has 6 bytes in the source and becomes a QString of length 4, comparable with the names and
// contents the tree returns.
QString u(const char* s) { return QString::fromUtf8(s); }

// Folds the outcome of f into one string: an empty result means that no EVUVeXmlException was
// raised, so callers use isEmpty() to tell success from refusal. Other exception types are not
// caught here, which is why the std::out_of_range and std::invalid_argument cases use EXPECT_THROW
// instead.
template <class F>
QString mensagem(F&& f) {
  try {
    f();
  } catch (const EVUVeXmlException& e) {
    // An exception without a message gets a marker; returned as it is, it would look the same as
    // no exception at all.
    return e.Message().isEmpty() ? u("<vazia>") : e.Message();
  }
  return QString();
}

// The text without declaration and indentation, so cases compare the tree.
QString compacto(TVUVeXmlDocument& doc) {
  // Replaces the document's save options and leaves them replaced, so a case that needs its own
  // options must read Xml() before this call. No format flag means no indentation, and trimmed()
  // drops the newline written after the root. A document without a root gives an empty string.
  doc.setSaveOptions(xmlSaveNoDecl | xmlSaveAsXML);
  return doc.Xml().trimmed();
}

}  // namespace

// The checks inside a case look at the wrappers, the comparison after it at the serialized tree;
// both are needed, because a list of wrappers could agree with itself and still differ from the
// libxml2 nodes under it.
TEST(XmlDocumentTest, OperationsLeaveTheTreeAndItsText) {
  struct Caso {
    const char* nome;
    // Returns void because the ASSERT macros need that. A failed ASSERT leaves just the lambda, so
    // the text comparison in the loop below still runs.
    std::function<void(TVUVeXmlDocument&)> fazer;
    const char* esperado;  // compact text
  } casos[] = {
      {"uma carga substitui a árvore",
       [](TVUVeXmlDocument& d) {
         // The second load has to drop the first tree whole, with its attribute and text, before
         // its own root can be counted: one child, not three.
         d.LoadFromXml(u("<a><b x=\"1\">texto</b><c/></a>"));
         d.LoadFromXml(u("<novo><filho/></novo>"));
         EXPECT_EQ(d.Root()->Name(), u("novo"));
         EXPECT_EQ(d.Root()->Childrens().Count(), 1);
       },
       "<novo><filho/></novo>"},
      {"sem raiz", [](TVUVeXmlDocument& d) { EXPECT_EQ(d.Root(), nullptr); }, ""},
      {"Clear",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<a><b/><c/></a>"));
         d.Clear();
         EXPECT_EQ(d.Root(), nullptr);
       },
       ""},
      {"Root escrito sobre outra raiz",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<velha><x/></velha>"));
         auto nova = d.CreateElement(u("nova"));
         // The child is added while the element is still outside the document, so setRoot has to
         // take in a whole branch and not a single node.
         nova->AddChild(u("y"));
         // Ownership passes to the document and the raw pointer returned is the way to reach the
         // node from here on; nova is null after the move.
         TVUVeXmlNode* n = d.setRoot(std::move(nova));
         EXPECT_EQ(d.Root(), n);
         // A null root is accepted and gives null back instead of raising. The element set next
         // must then be the sole root in the text.
         EXPECT_EQ(d.setRoot(nullptr), nullptr);
         d.setRoot(d.CreateElement(u("terceira")));
       },
       "<terceira/>"},
      {"removendo o primeiro de três filhos",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r><f1 a=\"1\"><n/></f1><f2/><f3/></r>"));
         TVUVeXMLNodeList& filhos = d.Root()->Childrens();
         // Frees f1 together with its attribute and its child n. The reference to the list stays
         // usable and the later items move down one place, so f2 goes from index 1 to index 0.
         filhos.Remove(filhos.GetItem(0));
         ASSERT_EQ(filhos.Count(), 2);
         EXPECT_EQ(filhos[0]->Name(), u("f2"));
         EXPECT_EQ(filhos[1]->Name(), u("f3"));
       },
       "<r><f2/><f3/></r>"},
      {"conteúdo acrescentado e CDATA",
       [](TVUVeXmlDocument& d) {
         TVUVeXmlNode* e = d.setRoot(d.CreateElement(u("e")));
         // setContent adds to what the element already holds and does not replace it, as the next
         // calls show: "a&b" and then "c" give one text node "a&bc".
         e->setContent(u("a&b"));
         e->setContent(u("c"));
         EXPECT_EQ(e->Childrens().Count(), 1);  // the second text joined the first
         // The CDATA delimiters are recognised and taken off: the new node holds just "x<y". It
         // cannot join the text before it, so the count goes from 1 to 2.
         e->setContent(u("<![CDATA[x<y]]>"));
         ASSERT_EQ(e->Childrens().Count(), 2);
         EXPECT_EQ(e->Childrens()[1]->NodeType(), ntCData);
         EXPECT_EQ(e->Childrens()[1]->Content(), u("x<y"));
         // The last child is now a CDATA node, which a text does not join, so "d" starts a third
         // node.
         e->setContent(u("d"));
         EXPECT_EQ(e->Childrens().Count(), 3);
         // The element's content is its children's contents in order: "a&bc", then "x<y", then
         // "d".
         EXPECT_EQ(e->Content(), u("a&bcx<yd"));
         // A text that only mentions the word stays text.
         e->setContent(u(" CDATA"));
         EXPECT_EQ(e->Childrens().Count(), 3);
       },
       "<e>a&amp;bc<![CDATA[x<y]]>d CDATA</e>"},
      {"namespace padrão", [](TVUVeXmlDocument& d) { d.setRoot(d.CreateElement(u("NFe"), u("urn:nfe"))); },
       "<NFe xmlns=\"urn:nfe\"/>"},
      {"namespace com prefixo e elemento nele",
       [](TVUVeXmlDocument& d) {
         TVUVeXmlNode* r = d.setRoot(d.CreateElement(u("a")));
         r->SetNamespace(u("urn:d"), u("ds"));
         // Both declarations stay on the element in the order they were added, but the element
         // itself ends in the namespace added last, hence the prefix p and not ds in the expected
         // text.
         r->Namespaces().Add(u("urn:p"), u("p"));
         EXPECT_EQ(r->Namespaces().Count(), 2);
         EXPECT_EQ(r->Namespaces()[0]->Prefixo(), u("ds"));
         EXPECT_EQ(r->Namespaces()[1]->Content(), u("urn:p"));
       },
       "<p:a xmlns:ds=\"urn:d\" xmlns:p=\"urn:p\"/>"},
      {"Find e FindAnyNs",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r xmlns:ds=\"urn:d\"><ds:Signature/></r>"));
         TVUVeXMLNodeList& f = d.Root()->Childrens();
         // Parsed: the prefix is not part of the name, so both find it.
         EXPECT_NE(f.Find(u("Signature")), nullptr);
         EXPECT_EQ(f.Find(u("Signature")), f.FindAnyNs(u("Signature")));
         // Created with a colon: the name keeps it, the local name does not.
         TVUVeXmlNode* criado = d.Root()->AddChild(u("x:Nota"));
         // Find compares the whole stored name, so "Nota" misses "x:Nota". FindAnyNs compares what
         // follows the colon and finds it.
         EXPECT_EQ(f.Find(u("Nota")), nullptr);
         EXPECT_EQ(f.FindAnyNs(u("Nota")), criado);
         EXPECT_EQ(f.Find(u("x:Nota")), criado);
         EXPECT_EQ(f.Find(u("signature")), nullptr);  // letter case counts
         // A second element with the same local name under another prefix: searching by local name
         // now gives two results, by full name still one.
         d.Root()->AddChild(u("y:Nota"));
         EXPECT_EQ(f.FindAllAnyNs(u("Nota")).size(), 2u);
         EXPECT_EQ(f.FindAll(u("x:Nota")).size(), 1u);
         EXPECT_TRUE(f.FindAll(u("nada")).empty());
         // Names given as UTF-8 bytes find the same; names outside ASCII and long ones too.
         EXPECT_EQ(f.Find("x:Nota"), criado);
         EXPECT_EQ(f.Find("Nota"), nullptr);
         EXPECT_EQ(f.FindAnyNs("Nota"), criado);
         // A name whose byte length (6) and character length (4) differ, so a comparison that
         // mixes the two lengths would miss it in one of the overloads.
         TVUVeXmlNode* acento = d.Root()->AddChild(u("ação"));
         EXPECT_EQ(f.Find("ação"), acento);
         EXPECT_EQ(f.Find(u("ação")), acento);
         EXPECT_EQ(f.FindAnyNs(u("ação")), acento);
         // Seventy characters make a long name to search for. The lookup with its first 69 must
         // fail, which shows that a matching beginning is not enough.
         const QString longo(70, QLatin1Char('n'));
         TVUVeXmlNode* comprido = d.Root()->AddChild(longo);
         EXPECT_EQ(f.Find(longo), comprido);
         EXPECT_EQ(f.FindAnyNs(longo.left(69)), nullptr);
         // Taken out again so that the long name need not appear in the expected text.
         f.Remove(comprido);
       },
       "<r xmlns:ds=\"urn:d\"><ds:Signature/><x:Nota/><y:Nota/><ação/></r>"},
      {"GetNextChild recomeça",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r><a/><b/></r>"));
         // Null asks for the first child. Each successful call moves n on by one.
         TVUVeXmlNode* n = nullptr;
         EXPECT_TRUE(d.Root()->GetNextChild(n));
         EXPECT_EQ(n->Name(), u("a"));
         EXPECT_TRUE(d.Root()->GetNextChild(n));
         EXPECT_EQ(n->Name(), u("b"));
         // At the end the call returns false and also sets n back to null, so the same variable
         // begins a new round at the first child on the next call.
         EXPECT_FALSE(d.Root()->GetNextChild(n));
         EXPECT_EQ(n, nullptr);
         EXPECT_TRUE(d.Root()->GetNextChild(n));
         EXPECT_EQ(n->Name(), u("a"));
       },
       "<r><a/><b/></r>"},
      {"atributo escrito duas vezes",
       [](TVUVeXmlDocument& d) {
         TVUVeXmlNode* r = d.setRoot(d.CreateElement(u("a")));
         TVUVeXmlAttribute* v1 = r->SetAttribute(u("versao"), u("1.00"));
         // Writing an existing name changes the value in place and returns the same wrapper, so v1
         // stays valid and the element keeps one attribute.
         TVUVeXmlAttribute* v2 = r->SetAttribute(u("versao"), u("4.00"));
         EXPECT_EQ(v1, v2);
         EXPECT_EQ(r->Attributes().Count(), 1);
         EXPECT_EQ(r->Attributes().GetItem(u("versao"))->Content(), u("4.00"));
         EXPECT_EQ(r->Attributes().GetItem(u("outro")), nullptr);
         TVUVeXmlAttribute* a = nullptr;
         EXPECT_TRUE(r->GetNextAttribute(a));
         EXPECT_EQ(a, v1);
         EXPECT_FALSE(r->GetNextAttribute(a));
       },
       "<a versao=\"4.00\"/>"},
      {"atributo renomeado e removido",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<a x=\"1\" y=\"2\" z=\"3\"/>"));
         TVUVeXMLAttributeList& at = d.Root()->Attributes();
         // The renamed attribute goes to the end of the element: x, y, z becomes y, z, w, and with
         // z removed the text shows y before w. Lookups by name follow the new name at once.
         at.GetItem(u("x"))->setName(u("w"));
         EXPECT_EQ(at.GetItem(u("w"))->Content(), u("1"));
         // The value is given unescaped; the escaping in the expected text is done when the tree
         // is written.
         at.GetItem(u("y"))->setContent(u("dois & <mais>"));
         at.Remove(at.GetItem(u("z")));
       },
       "<a y=\"dois &amp; &lt;mais&gt;\" w=\"1\"/>"},
      {"namespace em uso removido e renomeado",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:at=\"1\"><p:x><q:y/></p:x></r>"));
         TVUVeXMLNamespaceList& ns = d.Root()->Namespaces();
         // The elements refer to the declaration and not to its prefix, so renaming p to n turns
         // the child p:x into n:x without touching the child.
         ns.GetItem(0)->setPrefixo(u("n"));
         EXPECT_EQ(ns.GetItem(0)->Prefixo(), u("n"));
         // Both the attribute q:at on the root and the element q:y two levels down used this
         // declaration. Each must stop referring to it before it is freed, and each is then
         // written without a prefix.
         ns.Remove(ns.GetItem(1));  // q: what used it is left without namespace
         EXPECT_EQ(ns.Count(), 1);
         TVUVeXmlNamespace* n = nullptr;
         EXPECT_TRUE(d.Root()->GetNextNamespace(n));
         EXPECT_EQ(n->Content(), u("urn:p"));
       },
       "<r xmlns:n=\"urn:p\" at=\"1\"><n:x><y/></n:x></r>"},
      {"ImportXml",
       [](TVUVeXmlDocument& d) {
         TVUVeXmlNode* r = d.setRoot(d.CreateElement(u("r")));
         // Text between the top-level elements of the fragment is dropped ("solto" is missing from
         // the result), while text inside an element is kept ("um"). Two children are added.
         r->ImportXml(u("<x k=\"1\">um</x>solto<y><z/></y>"));
         r->ImportXml(QString());
         EXPECT_EQ(r->Childrens().Count(), 2);
         // A fragment that does not parse raises and adds nothing: the count stays at 2, with no
         // half-read x left behind.
         EXPECT_FALSE(mensagem([&] { r->ImportXml(u("<x>")); }).isEmpty());
         EXPECT_EQ(r->Childrens().Count(), 2);
       },
       "<r><x k=\"1\">um</x><y><z/></y></r>"},
      {"ramo lido removido de uma árvore carregada",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r xmlns:p=\"urn:p\"><a k=\"1\"><p:b><c>x</c></p:b></a><d>y</d></r>"));
         TVUVeXMLNodeList& filhos = d.Root()->Childrens();
         TVUVeXmlNode* a = filhos.Find(u("a"));
         TVUVeXmlNode* irmao = filhos.Find(u("d"));
         // Every wrapper of the branch made: lists, attributes, declarations, enumerators.
         TVUVeXmlNode* b = a->Childrens()[0];
         EXPECT_EQ(b->Childrens().FindAnyNs(u("c"))->Content(), u("x"));
         EXPECT_EQ(a->Attributes().GetItem(u("k"))->Content(), u("1"));
         // The namespace p that b uses is declared on the root, and Namespaces() lists just the
         // declarations made on the node itself, so b has none.
         EXPECT_EQ(b->Namespaces().Count(), 0);
         TVUVeXmlNode* n = nullptr;
         EXPECT_TRUE(b->GetNextChild(n));
         EXPECT_EQ(d.Root()->Namespaces()[0]->Prefixo(), u("p"));
         // Ends the life of the whole branch: a, b, n and their lists must not be used after this
         // line. The wrapper in irmao belongs to another branch and stays valid.
         filhos.Remove(a);
         ASSERT_EQ(filhos.Count(), 1);
         EXPECT_EQ(filhos[0], irmao);  // the wrapper held stays the one of the node
         EXPECT_EQ(irmao->Content(), u("y"));
         // Both ends of the range are checked: with one item left, index 1 and index -1 raise
         // std::out_of_range and not the tree's own exception.
         EXPECT_THROW(filhos.GetItem(1), std::out_of_range);
         EXPECT_THROW(filhos.GetItem(-1), std::out_of_range);
         EXPECT_FALSE(mensagem([&] { filhos.Remove(nullptr); }).isEmpty());
         // Writing through the wrapper that was kept shows it is still tied to the live node; e
         // lands after the text y.
         irmao->AddChild(u("e"));
       },
       "<r xmlns:p=\"urn:p\"><d>y<e/></d></r>"},
      {"nós criados entram numa árvore carregada e partes dela saem depois",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<r><a><x/></a><b>1</b><c/></r>"));
         TVUVeXmlNode* r = d.Root();
         TVUVeXmlNode* a = r->Childrens().Find(u("a"));
         // Makes the attribute list of an element that has no attributes, so the later removal of
         // a also has to free an empty list.
         a->Childrens()[0]->Attributes();
         // A branch made outside the loaded tree, with wrappers of its own.
         auto novo = d.CreateElement(u("novo"));
         novo->AddChild(u("n1"))->SetAttribute(u("v"), u("2"));
         // novo now has two children, the element n1 at index 0 and the text "t" at index 1. The
         // removal by index further down relies on this order.
         novo->setContent(u("t"));
         TVUVeXmlNode* ponto = r->Childrens().Find(u("b"))->AppendChild(std::move(novo));
         EXPECT_EQ(ponto->Childrens().Count(), 2);
         // Puts freshly parsed nodes under a loaded one, so that removing a frees loaded and
         // imported nodes in a single step.
         a->ImportXml(u("<i><j/></i>"));
         // Loaded and created wrappers leave the tree after that, each freeing its node once.
         r->Childrens().Remove(a);
         r->Childrens().Remove(r->Childrens().Find(u("c")));
         // Removes the text "t" from the created branch after its adoption. What is left is n1,
         // which is why the expected text shows novo with a single child.
         ponto->Childrens().Remove(ponto->Childrens()[1]);
         EXPECT_EQ(r->Childrens().Count(), 1);
       },
       "<r><b>1<novo><n1 v=\"2\"/></novo></b></r>"},
      {"nó renomeado e nó CDATA na raiz",
       [](TVUVeXmlDocument& d) {
         d.LoadFromXml(u("<a><b/></a>"));
         d.Root()->Childrens()[0]->setName(u("c"));
         d.Root()->AppendChild(d.CreateCDATA(u("çã")));
         // Appending null returns null and leaves the children as they are.
         EXPECT_EQ(d.Root()->AppendChild(nullptr), nullptr);
       },
       "<a><c/><![CDATA[çã]]></a>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new document for each case, destroyed at the end of the iteration: that destruction is
    // where a node freed twice or not at all would be reported by the sanitizers.
    TVUVeXmlDocument d;
    caso.fazer(d);
    EXPECT_EQ(compacto(d), u(caso.esperado));
  }
}

// Compares the exact text, final newline included, which compacto would have trimmed away.
TEST(XmlDocumentTest, SaveOptionsShapeTheText) {
  struct Caso {
    const char* nome;
    TSaveOptions opcoes;
    const char* esperado;
  } casos[] = {
      {"padrão: declaração e recuo", kSaveOptionsPadrao,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a v=\"ç\">\n  <b/>\n  <c>texto</c>\n</a>\n"},
      {"sem declaração, sem tag vazia", xmlSaveNoDecl | xmlSaveNoEmpty, "<a v=\"ç\"><b></b><c>texto</c></a>\n"},
      {"sem recuo", xmlSaveAsXML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a v=\"ç\"><b/><c>texto</c></a>\n"},
  };
  // In libxml2's own save flags, 33 is 1 (format) plus 32 (as XML), which fits the first row:
  // declaration present and children indented.
  EXPECT_EQ(kSaveOptionsPadrao, 33);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // This constructor creates the root element with the given name, so Root() can be used without
    // a load.
    TVUVeXmlDocument d(u("a"));
    d.Root()->SetAttribute(u("v"), u("ç"));
    d.Root()->AddChild(u("b"));
    d.Root()->AddChild(u("c"))->setContent(u("texto"));
    d.setSaveOptions(caso.opcoes);
    EXPECT_EQ(d.Xml(), u(caso.esperado));
  }
  TVUVeXmlDocument vazio;
  // With the default options a document without a root still writes its declaration; the empty
  // text seen elsewhere comes from the option that leaves the declaration out.
  EXPECT_EQ(vazio.Xml(), u("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
}

TEST(XmlDocumentTest, ATextThatDoesNotParseLeavesTheDocumentAsItWas) {
  // Four ways to fail: tags that do not match, text outside an element, an entity that was not
  // declared, and two roots.
  for (const char* ruim : {"<a><b></a>", "texto solto", "<a>&naodeclarada;</a>", "<a/><b/>"}) {
    SCOPED_TRACE(ruim);
    TVUVeXmlDocument d;
    d.LoadFromXml(u("<r><f x=\"1\"/></r>"));
    TVUVeXmlNode* raiz = d.Root();
    EXPECT_FALSE(mensagem([&] { d.LoadFromXml(u(ruim)); }).isEmpty());
    // Compares the pointer and not the content: the old tree must have been kept all along, so a
    // wrapper held by a caller survives a failed load.
    EXPECT_EQ(d.Root(), raiz);
    EXPECT_EQ(raiz->Childrens().Count(), 1);
    EXPECT_EQ(compacto(d), u("<r><f x=\"1\"/></r>"));
  }
}

// Unlike a text that fails to parse, these three drop the tree that was loaded before. A caller
// that catches the exception must not go on using nodes of the old tree.
TEST(XmlDocumentTest, ATextWithoutAnyElementRaisesAndLeavesItEmpty) {
  for (const char* semRaiz : {"<?xml version=\"1.0\"?><!-- nada -->", "  ", "<?pi x?>"}) {
    SCOPED_TRACE(semRaiz);
    TVUVeXmlDocument d;
    // Something is loaded first, so that the null root afterwards shows the old tree was dropped
    // and not that the document had been empty from the start.
    d.LoadFromXml(u("<r><f/></r>"));
    EXPECT_FALSE(mensagem([&] { d.LoadFromXml(u(semRaiz)); }).isEmpty());
    EXPECT_EQ(d.Root(), nullptr);
    EXPECT_EQ(compacto(d), QString());
    // And the document takes a text again.
    d.LoadFromXml(u("<s/>"));
    EXPECT_EQ(d.Root()->Name(), u("s"));
  }
}

// The cases share one element and run in order, so some depend on what earlier ones left behind.
// Moving or removing a row can break a later row or the final text.
TEST(XmlDocumentTest, TheTreesOwnMessages) {
  TVUVeXmlDocument d(u("r"));
  TVUVeXmlNode* r = d.Root();
  r->setContent(u("texto"));
  // A text node, used below as a node that cannot take an attribute.
  TVUVeXmlNode* texto = r->Childrens()[0];
  TVUVeXmlDocument outro(u("o"));
  struct Caso {
    const char* nome;
    std::function<void()> fazer;
    const char* esperada;
  } casos[] = {
      {"documento nulo", [&] { TVUVeXmlNode n(nullptr, nullptr); }, "XmlDocument não pode ser nulo."},
      {"nó nulo", [&] { TVUVeXmlNode n(&d, nullptr); }, "XmlNode não pode ser nulo."},
      {"nome vazio", [&] { r->setName(QString()); }, "O nome do nó não pode ser vazio."},
      {"elemento sem nome", [&] { d.CreateElement(QString()); }, "O nome do nó não pode ser vazio."},
      {"atributo sem nome", [&] { r->SetAttribute(u("a"), u("1"))->setName(QString()); },
       "O nome do atributo não pode ser vazio."},
      {"atributo num texto", [&] { texto->SetAttribute(u("a"), u("1")); }, "Erro ao adicionar atributo"},
      {"atributo renomeado para um que existe",
       [&] {
         r->SetAttribute(u("b"), u("2"));
         // An earlier case left the attribute a in place, since its SetAttribute succeeded and
         // just the renaming was refused. Here a cannot take the name b, so both attributes
         // remain.
         r->Attributes().GetItem(u("a"))->setName(u("b"));
       },
       "Erro ao adicionar atributo"},
      {"namespace vazio", [&] { r->SetNamespace(u("  "), u("p")); }, "Erro Namespace não pode ser vazio ou nulo"},
      {"prefixo repetido",
       [&] {
         // The first declaration succeeds and becomes index 0; the second, with the same prefix
         // and another URI, is the one refused.
         r->SetNamespace(u("urn:1"), u("p"));
         r->SetNamespace(u("urn:2"), u("p"));
       },
       "Erro ao adicionar namespace"},
      {"segundo namespace padrão",
       [&] {
         // Succeeds as the default namespace and becomes index 1, the one the next case tries to
         // rename to the prefix p already taken by index 0.
         r->SetNamespace(u("urn:1"));
         r->Namespaces().Add(u("urn:2"));
       },
       "Erro ao adicionar namespace"},
      {"prefixo renomeado para um que existe", [&] { r->Namespaces()[1]->setPrefixo(u("p")); },
       "Erro ao adicionar namespace"},
      {"item de outra lista", [&] { r->Childrens().Remove(outro.Root()); }, "Item não se encontra na lista."},
      {"item nulo", [&] { r->Attributes().Remove(nullptr); }, "Item não se encontra na lista."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(mensagem(caso.fazer), u(caso.esperada));
  }
  // After every refusal the tree is whole.
  EXPECT_EQ(compacto(d), u("<r xmlns:p=\"urn:1\" xmlns=\"urn:1\" a=\"1\" b=\"2\">texto</r>"));
}

TEST(XmlDocumentTest, AnExternalEntityIsNeverRead) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  QFile segredo(pasta.filePath(u("segredo.txt")));
  ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
  segredo.write("CONTEUDO-SECRETO");
  // Closed before the load so that the bytes are on disk; with the text still in a buffer, the
  // checks below could pass without proving anything.
  segredo.close();
  // On Unix the absolute path starts with a slash, so joined to the prefix it gives a complete
  // file URL that names an existing, readable file.
  const QString texto = u("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"file://") + segredo.fileName() +
                        u("\">]>\n<a>&e;<b>x</b></a>");
  QFile arquivo(pasta.filePath(u("doc.xml")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(texto.toUtf8());
  arquivo.close();
  // Runs the same text through both ways in, from memory and from a file, since either could treat
  // entities differently.
  for (bool doArquivo : {false, true}) {
    SCOPED_TRACE(doArquivo ? "arquivo" : "texto");
    TVUVeXmlDocument d;
    if (doArquivo)
      d.LoadFromFile(arquivo.fileName());
    else
      d.LoadFromXml(texto);
    EXPECT_FALSE(d.Root()->Content().contains(u("SECRETO")));
    EXPECT_FALSE(d.Xml().contains(u("SECRETO")));
    // Shows that the load itself worked: the entity stays unread but the element after it is in
    // the tree, so the two negative checks do not pass on an empty document.
    EXPECT_EQ(d.Root()->Childrens().FindAnyNs(u("b"))->Content(), u("x"));
  }
}

TEST(XmlDocumentTest, TextsCrossAsUtf8AndFilesByTheirDeclaration) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // A text is already decoded: its declaration does not change it.
  TVUVeXmlDocument d;
  // The check mark does not exist in Latin-1, so it can come through only if the declared encoding
  // is set aside for a text already decoded.
  d.LoadFromXml(u("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"José\">Ação ✓</a>"));
  EXPECT_EQ(d.Root()->Content(), u("Ação ✓"));
  EXPECT_EQ(d.Root()->Attributes().GetItem(u("n"))->Content(), u("José"));
  EXPECT_EQ(d.Root()->OuterXml(), u("<a n=\"José\">Ação ✓</a>"));
  EXPECT_EQ(d.Root()->InnerXml(), u("Ação ✓"));
  // Bytes of a file in Latin-1 are read by the declaration.
  const QString latin = pasta.filePath(u("latin.xml"));
  QFile f(latin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Raw bytes, not to be passed through u(): e7 and e3 are ç and ã in Latin-1. The second escape
  // ends at the letter o because o is no hexadecimal digit; a letter from a to f there would be
  // taken into it.
  f.write(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>A\xe7\xe3o</a>"));
  f.close();
  d.LoadFromFile(latin);
  EXPECT_EQ(d.Root()->Content(), u("Ação"));
  // Saved and read back, by file and by stream.
  const QString salvo = pasta.filePath(u("salvo.xml"));
  d.SaveToFile(salvo);
  TVUVeXmlDocument outro;
  outro.LoadFromFile(salvo);
  EXPECT_EQ(outro.Root()->Content(), u("Ação"));
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  outro.SaveToStream(buf);
  // Writing leaves the position at the end of the buffer; without going back to the start the load
  // would find nothing to read.
  buf.seek(0);
  TVUVeXmlDocument terceiro;
  terceiro.LoadFromStream(buf);
  EXPECT_EQ(terceiro.Root()->Content(), u("Ação"));
  EXPECT_FALSE(mensagem([&] { terceiro.LoadFromFile(pasta.filePath(u("nao-existe.xml"))); }).isEmpty());
  EXPECT_FALSE(mensagem([&] { terceiro.SaveToFile(pasta.filePath(u("nao/existe/x.xml"))); }).isEmpty());
  // Neither the missing file nor the path in a missing directory changed the tree that was already
  // loaded.
  EXPECT_EQ(terceiro.Root()->Content(), u("Ação"));
}

TEST(XmlDocumentTest, NodeKindsAndContentConversions) {
  TVUVeXmlDocument d;
  d.LoadFromXml(u("<r><!--c--><?p x?><i> 42 </i><f>12.5</f><dt>2024-05-01 10:20:30</dt><br>01/05/2024</br>"
                  "<h>10:20</h><z>0</z><ruim>12a</ruim></r>"));
  TVUVeXMLNodeList& f = d.Root()->Childrens();
  EXPECT_EQ(d.Root()->NodeType(), ntElement);
  // Comments and processing instructions are children too and take up indexes, so the first
  // element of this root is at index 2.
  EXPECT_EQ(f[0]->NodeType(), ntComment);
  EXPECT_EQ(f[1]->NodeType(), ntProcessingInstr);
  EXPECT_EQ(f.Find(u("i"))->Childrens()[0]->NodeType(), ntText);
  // The blanks around 42 are ignored by the conversion.
  EXPECT_EQ(f.Find(u("i"))->AsInteger(), 42);
  EXPECT_DOUBLE_EQ(f.Find(u("f"))->AsDouble(), 12.5);
  // In these patterns mm is the month and nn the minutes.
  EXPECT_EQ(f.Find(u("dt"))->AsDateTime(u("yyyy-mm-dd hh:nn:ss")), dfe::DataHora(2024, 5, 1, 10, 20, 30));
  EXPECT_EQ(f.Find(u("br"))->AsDate(u("dd/mm/yyyy")), dfe::DataHora(2024, 5, 1));
  // A time without a date falls on 30 December 1899, the day zero of this date type.
  EXPECT_EQ(f.Find(u("h"))->AsTime(u("hh:nn")), dfe::DataHora(1899, 12, 30, 10, 20));
  // The text "0" gives the zero date although it does not follow the pattern; other texts that do
  // not fit raise, as "12a" does next.
  EXPECT_TRUE(f.Find(u("z"))->AsDate(u("dd/mm/yyyy")).EhZero());
  // No partial reading: "12a" raises std::invalid_argument instead of giving 12.
  EXPECT_THROW(f.Find(u("ruim"))->AsInteger(), std::invalid_argument);
  EXPECT_THROW(f.Find(u("ruim"))->AsDouble(), std::invalid_argument);
  EXPECT_THROW(f.Find(u("ruim"))->AsDate(u("dd/mm/yyyy")), std::invalid_argument);
  EXPECT_EQ(f.Find(u("f"))->AsString(), u("12.5"));
}

TEST(XmlDocumentTest, LoadsOneAfterAnotherEachReadTheirOwnTree) {
  // A wrapper held in a document stays its node's while other documents load,
  // are read whole and go (their trees' memory is taken again by later loads),
  // and while its own document adopts created nodes; each load reads its own text.
  auto texto = [](int n, const char* marca) {
    QString x = u("<r>");
    // The first arg fills both places marked %1 and the second fills %2. For i = 2 and marca "a"
    // the item has n="2", v holding 2.5 and s holding a.
    for (int i = 0; i < n; ++i)
      x += u("<it n=\"%1\"><v>%1.5</v><s>%2</s></it>").arg(i).arg(u(marca));
    return x + u("</r>");
  };
  // Declared as std::function so that the lambda can call itself through the captured reference.
  // Walking the tree also makes the wrappers of the nodes it visits, which is part of what is
  // being tested.
  std::function<int(const TVUVeXmlNode*)> contar = [&](const TVUVeXmlNode* no) {
    int n = 1 + no->Attributes().Count();
    for (const TVUVeXmlNode* f : no->Childrens()) n += contar(f);
    return n;
  };
  TVUVeXmlDocument fica;
  fica.LoadFromXml(texto(3, "fica"));
  // Points into the third item of fica and is read after each of the loads below. It is valid
  // until fica itself loads again.
  const TVUVeXmlNode* guardado = fica.Root()->Childrens()[2]->Childrens().Find(u("s"));
  ASSERT_NE(guardado, nullptr);
  const struct {
    int itens;
    const char* marca;
    bool mesmoDocumento;  // loaded again into one document instead of a new one each time
    bool adotar;          // a created node appended before the next load
  } casos[] = {{500, "a", false, false}, {20, "b", false, true}, {800, "c", true, false},
               {1, "d", true, true},     {500, "e", true, false}, {0, "f", false, false}};
  // Lives outside the loop, so the cases c, d and e replace one another's trees in it, while
  // proprio is destroyed with its tree at the end of each iteration.
  TVUVeXmlDocument reaproveitado;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.marca);
    TVUVeXmlDocument proprio;
    TVUVeXmlDocument& d = caso.mesmoDocumento ? reaproveitado : proprio;
    d.LoadFromXml(texto(caso.itens, caso.marca));
    // Counted before a created node is added. For 20 items it is 1 + 20 * 6 = 121; for none it is
    // the root alone, 1.
    EXPECT_EQ(contar(d.Root()), 1 + caso.itens * 6);  // it, n, v, s and their texts
    EXPECT_EQ(d.Root()->Childrens().Count(), caso.itens);
    // With no items the index would be -1, which the list refuses.
    if (caso.itens > 0) {
      const TVUVeXmlNode* ultimo = d.Root()->Childrens()[caso.itens - 1];
      EXPECT_EQ(ultimo->Attributes().GetItem(u("n"))->Content(), QString::number(caso.itens - 1));
      EXPECT_EQ(ultimo->Childrens().Find(u("s"))->Content(), u(caso.marca));
      EXPECT_DOUBLE_EQ(ultimo->Childrens().Find(u("v"))->AsDouble(), caso.itens - 1 + 0.5);
    }
    if (caso.adotar) d.Root()->AddChild(u("criado"))->setContent(u("c"));
    EXPECT_EQ(guardado->Content(), u("fica"));
  }
  fica.Root()->Childrens()[0]->AddChild(u("criado"));
  // Frees the tree that guardado points into, along with the node created just before, so guardado
  // must not be read from here on.
  fica.LoadFromXml(texto(1, "nova"));
  EXPECT_EQ(fica.Root()->Childrens()[0]->Childrens().Find(u("s"))->Content(), u("nova"));
}
