// The XML tree and its node readers with any bytes, as a SOAP answer reaches
// them: a text it loads is walked whole, every node read by every content
// kind, the signature block and the CNPJ/CPF pair read; its text loads again
// into the same text; then every element is edited and read again. Whatever it
// refuses, it refuses with the tree's exception or a conversion error, never
// a crash, a leak or a node freed twice.
#include <stdexcept>

#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/VUVeXmlBase.h"
#include "fiscal/nfe/VUVeXmlDocument.h"
#include "fuzz_apoio.h"

using namespace vvnNFe;

namespace {

void lerTudo(TVUVeXmlNode* no) {
  for (int k = 0; k <= static_cast<int>(TVUVeXmlTipoCampo::tcDatUS); ++k) {
    try {
      no->setFloatIsIntString(k % 2 == 0);
      (void)LerConteudoNo(no, static_cast<TVUVeXmlTipoCampo>(k)).AsString();
    } catch (const std::invalid_argument&) {
    }
  }
  for (TVUVeXmlAttribute* a : no->Attributes()) (void)LerConteudoAtributo(a);
  (void)LerDocumentoCNPJCPF(no);
  dfe::TSignature s;
  LerAssinatura(no, s);
  (void)no->LocalName();
  (void)no->OuterXml();
  for (TVUVeXmlNode* f : no->Childrens()) lerTudo(f);
}

// Edits every element: its first child and declaration go, text and a CDATA
// section are added (text joins the text before it), its first attribute is
// renamed.
void editar(TVUVeXmlNode* no) {
  for (TVUVeXmlNode* f : no->Childrens()) editar(f);
  if (no->Childrens().Count() > 0) no->Childrens().Remove(no->Childrens().GetItem(0));
  if (no->Namespaces().Count() > 0) no->Namespaces().Remove(no->Namespaces().GetItem(0));
  if (no->NodeType() != ntElement) return;
  no->setContent(QStringLiteral("a&b"));
  no->setContent(QStringLiteral("<![CDATA[c]]>"));
  no->setContent(QStringLiteral("d"));
  if (no->Attributes().Count() > 0) {
    try {
      no->Attributes().GetItem(0)->setName(QStringLiteral("kvrenomeado"));
    } catch (const EVUVeXmlException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  TVUVeXmlDocument doc;
  try {
    doc.LoadFromBytes(bytes);
  } catch (const EVUVeXmlException&) {
    return 0;
  }
  doc.setSaveOptions(xmlSaveAsXML);
  lerTudo(doc.Root());
  const QByteArray texto = doc.XmlBytes();
  TVUVeXmlDocument outra;
  outra.setSaveOptions(xmlSaveAsXML);
  outra.LoadFromBytes(texto);
  FUZZ_EXIGE(outra.XmlBytes() == texto, "o texto salvo não volta ao mesmo texto");
  editar(doc.Root());
  lerTudo(doc.Root());
  (void)doc.XmlBytes();
  doc.Clear();
  return 0;
}
