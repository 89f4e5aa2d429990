/*
 * Writes the situation query for one access key and spreads the answer over a protocol, a
 * cancellation and a list of events. LerXml parses XmlRetorno and reads the root's own fields
 * first, because the cStat found there decides whether the protocol and the cancellation are read
 * at all. The events do not depend on it: each procEventoNFe is handed as text to its own reader.
 * Results are written straight into the members as the reading goes on.
 */
#include "fiscal/nfe/ConsSitNFe.h"

#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");


bool Entre(int v, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), v) != lista.end(); }

}  // namespace

QString TConsSitNFe::GerarXML() const {
  return QStringLiteral("<consSitNFe xmlns=\"") + kNS + QStringLiteral("\" versao=\"") + Versao +
         QStringLiteral("\"><tpAmb>") + TipoAmbienteToStr(tpAmb) +
         QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chNFe>") + chNFe + QStringLiteral("</chNFe></consSitNFe>");
}

QString TConsSitNFe::ObterNomeArquivo() const { return txt::ApenasDigitos(chNFe) + QStringLiteral("-ped-sit.xml"); }

// protNFe takes its version and namespace attribute at construction, so an answer object cannot be
// made without a version. AVersao goes only there; versao stays empty until LerXml fills it from
// the root.
TRetConsSitNFe::TRetConsSitNFe(const QString& AVersao)
    : protNFe(AVersao, QStringLiteral("xmlns=\"") + kNS + QLatin1Char('"'), QStringLiteral("NFe")) {}

bool TRetConsSitNFe::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    TVUVeXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TVUVeXmlNode* raiz = doc.Root();
    if (!raiz) return false;
    using T = TVUVeXmlTipoCampo;
    versao = LerConteudoAtributo(raiz->Attributes().GetItem(QStringLiteral("versao")));
    verAplic = LerCampoFilho(raiz, "verAplic", T::tcStr).AsString();
    tpAmb = LerAmbienteFilho(raiz);
    cUF = LerCampoFilho(raiz, "cUF", T::tcInt).AsInteger();
    nRec = LerCampoFilho(raiz, "nRec", T::tcStr).AsString();
    cStat = LerCampoFilho(raiz, "cStat", T::tcInt).AsInteger();
    xMotivo = LerCampoFilho(raiz, "xMotivo", T::tcStr).AsString();
    dhRecbto = LerCampoFilho(raiz, "dhRecbto", T::tcDatHor).AsDataHora();
    chNfe = LerCampoFilho(raiz, "chNFe", T::tcStr).AsString();

    const TVUVeXmlNode* prot = raiz->Childrens().FindAnyNs(QStringLiteral("protNFe"));
    // Both conditions must hold: a protNFe that comes with a status outside this list is passed
    // over, and protNFe and XMLprotNFe then keep what they held before the call.
    if (prot && Entre(cStat, {100, 101, 104, 110, 150, 151, 155, 301, 302, 303})) {
      XMLprotNFe = prot->OuterXml();
      if (const TVUVeXmlNode* inf = prot->Childrens().FindAnyNs(QStringLiteral("infProt"))) {
        protNFe.tpAmb = LerAmbienteFilho(inf);
        protNFe.verAplic = LerCampoFilho(inf, "verAplic", T::tcStr).AsString();
        protNFe.chDFe = LerCampoFilho(inf, "chNFe", T::tcStr).AsString();
        protNFe.dhRecbto = LerCampoFilho(inf, "dhRecbto", T::tcDatHor).AsDataHora();
        protNFe.nProt = LerCampoFilho(inf, "nProt", T::tcStr).AsString();
        protNFe.digVal = LerCampoFilho(inf, "digVal", T::tcStr).AsString();
        protNFe.cStat = LerCampoFilho(inf, "cStat", T::tcInt).AsInteger();
        protNFe.xMotivo = LerCampoFilho(inf, "xMotivo", T::tcStr).AsString();
        protNFe.cMsg = LerCampoFilho(inf, "cMsg", T::tcInt).AsInteger();
        protNFe.xMsg = LerCampoFilho(inf, "xMsg", T::tcStr).AsString();
      }
    }

    // Zeroed first so that 0 afterwards means no cancellation status was read, also when the
    // object is used for a second answer. The other fields of retCancNFe are not reset.
    retCancNFe.cStat = 0;
    const TVUVeXmlNode* canc = raiz->Childrens().FindAnyNs(QStringLiteral("retCancNFe"));
    const TVUVeXmlNode* infCanc = canc ? canc->Childrens().FindAnyNs(QStringLiteral("infCanc")) : nullptr;
    // infCanc is accepted in two places: inside retCancNFe, which is tried first, or directly
    // under the root.
    if (!infCanc) infCanc = raiz->Childrens().FindAnyNs(QStringLiteral("infCanc"));
    // These three codes are also in the protocol's list, so an answer with cStat 101 can fill both
    // protNFe and retCancNFe.
    if (infCanc && Entre(cStat, {101, 151, 155})) {
      retCancNFe.tpAmb = LerAmbienteFilho(infCanc);
      retCancNFe.verAplic = LerCampoFilho(infCanc, "verAplic", T::tcStr).AsString();
      retCancNFe.cStat = LerCampoFilho(infCanc, "cStat", T::tcInt).AsInteger();
      retCancNFe.xMotivo = LerCampoFilho(infCanc, "xMotivo", T::tcStr).AsString();
      retCancNFe.cUF = LerCampoFilho(infCanc, "cUF", T::tcInt).AsInteger();
      retCancNFe.chNFE = LerCampoFilho(infCanc, "chNFe", T::tcStr).AsString();
      retCancNFe.dhRecbto = LerCampoFilho(infCanc, "dhRecbto", T::tcDatHor).AsDataHora();
      retCancNFe.nProt = LerCampoFilho(infCanc, "nProt", T::tcStr).AsString();
    }

    procEventoNFe.Clear();
    for (const TVUVeXmlNode* ev : raiz->Childrens().FindAllAnyNs(QStringLiteral("procEventoNFe"))) {
      TRetEventoNFe& item = procEventoNFe.New();
      // The item's texts are set before its LerXml is called, and XML is the UTF-8 form of the
      // same element. An exception thrown here ends the whole read with false, while the events
      // added so far stay in the list.
      item.XmlRetorno = ev->OuterXml();
      item.XML = item.XmlRetorno.toUtf8();
      item.LerXml();
    }
    // True says that the text was parsed and walked through, not that the authority answered
    // favourably; that is told by cStat.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vvnNFe
