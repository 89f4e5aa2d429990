#pragma once
// What the readers and writers over the XML tree (VUVeXmlDocument.h) share:
// the environment type, the content kinds of a field, and the readers that
// turn a node or an attribute into a typed value, read a CNPJ/CPF pair and a
// signature block, convert enumerations through code tables, and prepare a
// text before it goes into a node.
//
// Every field of an answer is read the same way:
//
//   dfe::Valor v = LerConteudoNo(ret->Childrens().FindAnyNs("cStat"), TVUVeXmlTipoCampo::tcInt);
//   int cStat = v.AsInteger();      // a missing element reads 0
//
// Integers keep only the digits of the text; decimals take "." or "," (the
// last of them is the decimal point); date-times are taken as written, their
// UTC offset ignored.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/TabelaCodigos.h"
#include "fiscal/dfe/Valor.h"
#include "fiscal/nfe/VUVeXmlDocument.h"

namespace dfe {
class TSignature;
}

namespace vvnNFe {

// The environment: taProducao written "1", taHomologacao "2".
using TVUVeTipoAmbiente = dfe::TvvnTipoAmbiente;

// The kind of a node's content (the order is the layout's numbering).
enum class TVUVeXmlTipoCampo : uint8_t {
  tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10,
  tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig, tcNumStr, tcDatUS
};

// The trimmed content of the node by kind: a text (tcStr, tcEsp, tcStrOrig,
// tcNumStr), a 32- or 64-bit integer of its digits (0 without digits or with
// more than the kind holds), a double (tcDe*; with the node's
// FloatIsIntString the digits carry that many implied decimals; 0 when no
// number), a dfe::DataHora (dates, times; empty is the zero date; a text that
// is no date or time raises std::invalid_argument) or a Boolean (tcBool:
// "true" in any case). A null node (an element missing from the answer)
// reads as the empty Valor: "" as text, 0, the zero date, false. A kind outside the
// enumeration raises EVUVeXmlException "Node <name> com conteúdo inválido. ".
dfe::Valor LerConteudoNo(const TVUVeXmlNode* ANode, TVUVeXmlTipoCampo Tipo);
// The trimmed value; empty for a null attribute.
QString LerConteudoAtributo(const TVUVeXmlAttribute* AAttribute);
// The first child of that local name in any namespace; null for a null node.
const TVUVeXmlNode* FilhoAnyNs(const TVUVeXmlNode* ANode, const char* ANome);
// The content of that child by kind (the empty Valor when node or child is missing).
dfe::Valor LerCampoFilho(const TVUVeXmlNode* ANode, const char* ANome, TVUVeXmlTipoCampo Tipo);
// The attribute's trimmed value; empty for a null node or a missing attribute.
QString LerAtributoNo(const TVUVeXmlNode* ANode, const char* ANome);
// The child tpAmb's environment; homologation when it is missing or no code.
TVUVeTipoAmbiente LerAmbienteFilho(const TVUVeXmlNode* ANode);

// How an answer reader reads its text: parsed, its root element handed to
// `ler` (not called for a text without one). False for an empty text or
// when parsing or reading raises (what was read stays), else true.
template <class F>
bool LerXmlRaiz(const QString& texto, F&& ler) {
  if (texto.isEmpty()) return false;
  try {
    TVUVeXmlDocument doc;
    doc.LoadFromXml(texto);
    if (const TVUVeXmlNode* raiz = doc.Root()) ler(*raiz);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
// The child "CNPJ"'s text, or the child "CPF"'s when that is blank.
QString LerDocumentoCNPJCPF(const TVUVeXmlNode* ANode);
// URI, DigestValue, SignatureValue and X509Certificate of a Signature node
// (namespace prefixes ignored); a missing element leaves its value empty.
// Nothing happens for a null node.
void LerAssinatura(const TVUVeXmlNode* ANode, dfe::TSignature& Signature);

QString VUVeTipoAmbienteToStr(TVUVeTipoAmbiente t);
// "1" taProducao, "2" taHomologacao; anything else taProducao with ok false.
TVUVeTipoAmbiente StrToVUVeTipoAmbiente(bool& ok, const QString& s);

// The value paired with the text in the table (letter case ignored; of two
// equal texts the later row wins); the first row's value with ok false when
// none matches.
template <typename E, std::size_t N>
E StrToEnumeradoXml(bool& ok, const QString& s, const dfe::CodigoEnum<E> (&tabela)[N]) {
  return dfe::StrToEnumerado(ok, s, tabela);
}
// The text paired with the value; empty when the value is not in the table.
template <typename E, std::size_t N>
QString EnumeradoToStrXml(E valor, const dfe::CodigoEnum<E> (&tabela)[N]) {
  return dfe::EnumeradoToStr(valor, tabela);
}

// A text prepared for a node, in this order: accents removed (RetirarAcentos;
// every other character outside printable ASCII but line breaks and backspace
// becomes a blank), the five XML characters escaped, runs of blanks made one
// (RetirarEspacos), line breaks (CR LF, CR, LF) replaced by QuebraDeLinha
// (SubstituirQuebrasLinha, in a text that is not blank), then trimmed of
// blanks and control characters.
QString FiltrarTextoXml(bool RetirarEspacos, const QString& aTexto, bool RetirarAcentos, const QString& QuebraDeLinha,
                        bool SubstituirQuebrasLinha);

}  // namespace vvnNFe
