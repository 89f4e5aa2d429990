/*
 * Parses an event text into a tree and copies it into the reader's public fields, choosing by the
 * root's local name which parts to read. An event with its result goes through lerEvento and then
 * lerRetorno, an answer through lerRetorno alone, a lone evento through lerEvento alone. Campos
 * does the field look-ups without regard to prefixes, while filhosEscritos finds the blocks that
 * must be written without one. The reading methods report nothing back: a missing infEvento or
 * detEvento is skipped, and a failed conversion leaves as an exception that LerXml turns into
 * false.
 */
#include "fiscal/nfe/RetEnvEvento.h"

#include <libxml/tree.h>

#include <exception>

#include "fiscal/nfe/VUVeXmlDocument.h"

namespace vvnNFe {

namespace {

using TC = TVUVeXmlTipoCampo;

// The fields of one element, each by the first child of its local name
// (whatever the namespace prefix) and by its content kind.
class Campos {
 public:
  explicit Campos(const TVUVeXmlNode* no) : no_(no) {}

  // Looks among the direct children only, so the cStat of a batch is not mixed up with the cStat
  // inside one of its results.
  const TVUVeXmlNode* filho(const char* nome) const {
    return no_ ? no_->Childrens().FindAnyNs(QString::fromLatin1(nome)) : nullptr;
  }
  dfe::Valor valor(const char* nome, TC tipo) const { return LerConteudoNo(filho(nome), tipo); }
  QString texto(const char* nome) const { return valor(nome, TC::tcStr).AsString(); }
  int inteiro(const char* nome) const { return valor(nome, TC::tcInt).AsInteger(); }
  DataHora dataHora(const char* nome) const { return valor(nome, TC::tcDatHor).AsDataHora(); }
  Currency dinheiro(const char* nome) const { return Currency::DeDouble(valor(nome, TC::tcDe2).AsFloat()); }
  double coordenada(const char* nome) const { return valor(nome, TC::tcDe6).AsFloat(); }
  // An enumeration through its code table; an unknown code gives the table's first value.
  template <typename E>
  E codigo(const char* nome, E (*conversor)(bool&, const QString&)) const {
    // The flag is there for the converter's signature and goes no further, so a caller cannot tell
    // an unknown code from a real first value.
    bool ok = false;
    return conversor(ok, texto(nome));
  }
  QString atributo(const char* nome) const {
    return no_ ? LerConteudoAtributo(no_->Attributes().GetItem(QString::fromLatin1(nome))) : QString();
  }

 private:
  const TVUVeXmlNode* no_;
};

// The children that the text names exactly so, prefix and all: a block the
// text writes "ds:Signature" is not "Signature". (The tree's Find compares
// libxml2's names, which leave the prefix out.)
TVUVeXmlNodeArray filhosEscritos(const TVUVeXmlNode* pai, const char* nome) {
  TVUVeXmlNodeArray r;
  const QString procurado = QString::fromLatin1(nome);
  // pai must not be null here, unlike the element given to Campos.
  for (TVUVeXmlNode* n : pai->Childrens()) {
    const xmlNode* x = n->XmlNode();
    // A default namespace has a null prefix, so a Signature with a plain xmlns passes and
    // ds:Signature does not. The type test comes first and drops text and comment nodes.
    if (x->type == XML_ELEMENT_NODE && !(x->ns && x->ns->prefix) && n->Name() == procurado) r.push_back(n);
  }
  return r;
}

const TVUVeXmlNode* filhoEscrito(const TVUVeXmlNode* pai, const char* nome) {
  const TVUVeXmlNodeArray r = filhosEscritos(pai, nome);
  return r.empty() ? nullptr : r.front();
}

}  // namespace

bool TRetEventoNFe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    // The tree lasts only as long as this local, so the reading methods copy values out and keep
    // no node.
    TVUVeXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TVUVeXmlNode* raiz = doc.Root();
    if (!raiz) return false;
    const QString nome = raiz->LocalName();
    if (nome == QLatin1String("procEventoNFe") || nome == QLatin1String("envEvento")) {
      versao = Campos(raiz).atributo("versao");
      // InfEvento holds a single event: of an envEvento with several evento children the first is
      // read.
      const TVUVeXmlNode* evento = raiz->Childrens().FindAnyNs(QStringLiteral("evento"));
      if (!evento) return false;
      lerEvento(evento->Childrens().FindAnyNs(QStringLiteral("infEvento")));
      // The batch fields are taken from the root's own children. In a procEventoNFe the event's
      // outcome is therefore in the retEvento list, not in the reader's cStat.
      lerRetorno(raiz);
    } else if (nome == QLatin1String("retEnvEvento")) {
      lerRetorno(raiz);
    } else if (nome == QLatin1String("evento")) {
      lerEvento(raiz->Childrens().FindAnyNs(QStringLiteral("infEvento")));
    }
    // Only a direct child of the root counts: for a lone evento this is the event's signature,
    // while one nested in the evento of an envEvento is not read.
    LerAssinatura(filhoEscrito(raiz, "Signature"), signature);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TRetEventoNFe::lerEvento(const TVUVeXmlNode* infEvento) {
  if (!infEvento) return;
  const Campos c(infEvento);
  InfEvento.id = c.atributo("Id");
  InfEvento.setcOrgao(c.inteiro("cOrgao"));
  InfEvento.tpAmb = c.codigo("tpAmb", dfe::StrToTipoAmbiente);
  InfEvento.CNPJ = LerDocumentoCNPJCPF(infEvento);
  InfEvento.chNFe = c.texto("chNFe");
  InfEvento.dhEvento = c.dataHora("dhEvento");
  InfEvento.tpEvento = c.codigo("tpEvento", StrToTpEventoNFe);
  InfEvento.nSeqEvento = c.inteiro("nSeqEvento");
  InfEvento.versaoEvento = c.texto("verEvento");
  lerDetalhes(c.filho("detEvento"));
}

void TRetEventoNFe::lerDetalhes(const TVUVeXmlNode* detEvento) {
  if (!detEvento) return;
  const Campos c(detEvento);
  // The same fields are looked up whatever tpEvento says; a correction has xCorrecao, a
  // cancellation nProt and xJust, and the rest is searched for in vain.
  TDetEvento& d = InfEvento.detEvento;
  d.descEvento = c.texto("descEvento");
  d.xCorrecao = c.texto("xCorrecao");
  d.setxCondUso(c.texto("xCondUso"));
  d.nProt = c.texto("nProt");
  d.xJust = c.texto("xJust");
  d.cOrgaoAutor = c.inteiro("cOrgaoAutor");
  d.tpAutor = c.codigo("tpAutor", StrToTipoAutor);
  d.verAplic = c.texto("verAplic");
  d.dhEmi = c.dataHora("dhEmi");
  d.tpNF = c.codigo("tpNF", dfe::StrToTipoNFe);
  d.IE = c.texto("IE");
  d.dhEntrega = c.dataHora("dhEntrega");
  d.nDoc = c.texto("nDoc");
  d.xNome = c.texto("xNome");
  d.latGPS = c.coordenada("latGPS");
  d.longGPS = c.coordenada("longGPS");
  d.hashComprovante = c.texto("hashComprovante");
  d.dhHashComprovante = c.dataHora("dhHashComprovante");
  d.nProtEvento = c.texto("nProtEvento");
  d.tpAutorizacao = c.codigo("tpAutorizacao", StrToAutorizacao);
  d.dhTentativaEntrega = c.dataHora("dhTentativaEntrega");
  d.nTentativa = c.inteiro("nTentativa");
  d.tpMotivo = c.codigo("tpMotivo", StrToTpMotivo);
  d.xJustMotivo = c.texto("xJustMotivo");
  d.hashTentativaEntrega = c.texto("hashTentativaEntrega");
  d.dhHashTentativaEntrega = c.dataHora("dhHashTentativaEntrega");

  // The amounts stand inside dest in the text but belong to detEvento in the model, hence the
  // reads through cd. Without a dest these fields keep what they held.
  if (const TVUVeXmlNode* dest = c.filho("dest")) {
    const Campos cd(dest);
    d.dest.UF = cd.texto("UF");
    d.dest.CNPJCPF = LerDocumentoCNPJCPF(dest);
    d.dest.idEstrangeiro = cd.texto("idEstrangeiro");
    d.dest.IE = cd.texto("IE");
    d.vNF = cd.dinheiro("vNF");
    d.vICMS = cd.dinheiro("vICMS");
    d.vST = cd.dinheiro("vST");
  }
  // Takes the first autXML only, and appends it: a second LerXml on the same object adds another
  // entry.
  if (const TVUVeXmlNode* aut = c.filho("autXML")) d.autXML.New().CNPJCPF = LerDocumentoCNPJCPF(aut);
}

void TRetEventoNFe::lerRetorno(const TVUVeXmlNode* raiz) {
  const Campos c(raiz);
  versao = c.atributo("versao");
  // A batch number may have 15 digits, and 999999999999999 is far beyond the 2147483647 of a
  // 32-bit int.
  idLote = c.valor("idLote", TC::tcInt64).AsInt64();
  tpAmb = c.codigo("tpAmb", dfe::StrToTipoAmbiente);
  verAplic = c.texto("verAplic");
  cOrgao = c.inteiro("cOrgao");
  cStat = c.inteiro("cStat");
  xMotivo = c.texto("xMotivo");
  // Unlike the fields above, a result must be written without a prefix: ns2:retEvento adds no
  // entry, and LerXml still returns true.
  for (const TVUVeXmlNode* ret : filhosEscritos(raiz, "retEvento"))
    lerResultado(ret->Childrens().FindAnyNs(QStringLiteral("infEvento")));
}

// A retEvento without its infEvento holds no result: nothing is added.
void TRetEventoNFe::lerResultado(const TVUVeXmlNode* infEvento) {
  if (!infEvento) return;
  const Campos c(infEvento);
  // The entry joins the list before it is filled, so a failure further down leaves it there half
  // read.
  TRetInfEvento& r = retEvento.New().RetInfEvento;
  // Keeps the infEvento element alone, without the retEvento around it.
  r.XML = infEvento->OuterXml().toUtf8();
  r.Id = c.atributo("Id");
  r.tpAmb = c.codigo("tpAmb", dfe::StrToTipoAmbiente);
  r.verAplic = c.texto("verAplic");
  r.cOrgao = c.inteiro("cOrgao");
  r.cStat = c.inteiro("cStat");
  r.xMotivo = c.texto("xMotivo");
  r.chNFe = c.texto("chNFe");
  r.tpEvento = c.codigo("tpEvento", StrToTpEventoNFe);
  r.xEvento = c.texto("xEvento");
  r.nSeqEvento = c.inteiro("nSeqEvento");
  r.CNPJDest = c.texto("CNPJDest");
  // The recipient may be a person: CNPJDest then holds the CPF, and only the length (14 or 11
  // digits) tells them apart.
  if (r.CNPJDest.isEmpty()) r.CNPJDest = c.texto("CPFDest");
  r.emailDest = c.texto("emailDest");
  r.cOrgaoAutor = c.inteiro("cOrgaoAutor");
  r.dhRegEvento = c.dataHora("dhRegEvento");
  r.nProt = c.texto("nProt");
  // One entry for each pending key, in document order; as with retEvento, a prefixed element is
  // passed over.
  for (const TVUVeXmlNode* pend : filhosEscritos(infEvento, "chNFePend"))
    r.chNFePend.New().ChavePend = LerConteudoNo(pend, TC::tcStr).AsString();
}

}  // namespace vvnNFe
