#include "fiscal/nfe/ConsSitNFe.h"

#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

dfe::Valor Campo(const TVUVeXmlNode* no, const char* nome, TVUVeXmlTipoCampo tipo) {
  return LerConteudoNo(no ? no->Childrens().FindAnyNs(QString::fromLatin1(nome)) : nullptr, tipo);
}

TVUVeTipoAmbiente Ambiente(const TVUVeXmlNode* no) {
  bool ok = false;
  const TVUVeTipoAmbiente t = StrToVUVeTipoAmbiente(ok, Campo(no, "tpAmb", TVUVeXmlTipoCampo::tcStr).AsString());
  return ok ? t : dfe::taHomologacao;
}

bool Entre(int v, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), v) != lista.end(); }

}  // namespace

QString TConsSitNFe::GerarXML() const {
  return QStringLiteral("<consSitNFe xmlns=\"") + kNS + QStringLiteral("\" versao=\"") + Versao +
         QStringLiteral("\"><tpAmb>") + TipoAmbienteToStr(tpAmb) +
         QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chNFe>") + chNFe + QStringLiteral("</chNFe></consSitNFe>");
}

QString TConsSitNFe::ObterNomeArquivo() const { return txt::ApenasDigitos(chNFe) + QStringLiteral("-ped-sit.xml"); }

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
    verAplic = Campo(raiz, "verAplic", T::tcStr).AsString();
    tpAmb = Ambiente(raiz);
    cUF = Campo(raiz, "cUF", T::tcInt).AsInteger();
    nRec = Campo(raiz, "nRec", T::tcStr).AsString();
    cStat = Campo(raiz, "cStat", T::tcInt).AsInteger();
    xMotivo = Campo(raiz, "xMotivo", T::tcStr).AsString();
    dhRecbto = Campo(raiz, "dhRecbto", T::tcDatHor).AsDataHora();
    chNfe = Campo(raiz, "chNFe", T::tcStr).AsString();

    const TVUVeXmlNode* prot = raiz->Childrens().FindAnyNs(QStringLiteral("protNFe"));
    if (prot && Entre(cStat, {100, 101, 104, 110, 150, 151, 155, 301, 302, 303})) {
      XMLprotNFe = prot->OuterXml();
      if (const TVUVeXmlNode* inf = prot->Childrens().FindAnyNs(QStringLiteral("infProt"))) {
        protNFe.tpAmb = Ambiente(inf);
        protNFe.verAplic = Campo(inf, "verAplic", T::tcStr).AsString();
        protNFe.chDFe = Campo(inf, "chNFe", T::tcStr).AsString();
        protNFe.dhRecbto = Campo(inf, "dhRecbto", T::tcDatHor).AsDataHora();
        protNFe.nProt = Campo(inf, "nProt", T::tcStr).AsString();
        protNFe.digVal = Campo(inf, "digVal", T::tcStr).AsString();
        protNFe.cStat = Campo(inf, "cStat", T::tcInt).AsInteger();
        protNFe.xMotivo = Campo(inf, "xMotivo", T::tcStr).AsString();
        protNFe.cMsg = Campo(inf, "cMsg", T::tcInt).AsInteger();
        protNFe.xMsg = Campo(inf, "xMsg", T::tcStr).AsString();
      }
    }

    retCancNFe.cStat = 0;
    const TVUVeXmlNode* canc = raiz->Childrens().FindAnyNs(QStringLiteral("retCancNFe"));
    const TVUVeXmlNode* infCanc = canc ? canc->Childrens().FindAnyNs(QStringLiteral("infCanc")) : nullptr;
    if (!infCanc) infCanc = raiz->Childrens().FindAnyNs(QStringLiteral("infCanc"));
    if (infCanc && Entre(cStat, {101, 151, 155})) {
      retCancNFe.tpAmb = Ambiente(infCanc);
      retCancNFe.verAplic = Campo(infCanc, "verAplic", T::tcStr).AsString();
      retCancNFe.cStat = Campo(infCanc, "cStat", T::tcInt).AsInteger();
      retCancNFe.xMotivo = Campo(infCanc, "xMotivo", T::tcStr).AsString();
      retCancNFe.cUF = Campo(infCanc, "cUF", T::tcInt).AsInteger();
      retCancNFe.chNFE = Campo(infCanc, "chNFe", T::tcStr).AsString();
      retCancNFe.dhRecbto = Campo(infCanc, "dhRecbto", T::tcDatHor).AsDataHora();
      retCancNFe.nProt = Campo(infCanc, "nProt", T::tcStr).AsString();
    }

    procEventoNFe.Clear();
    for (const TVUVeXmlNode* ev : raiz->Childrens().FindAllAnyNs(QStringLiteral("procEventoNFe"))) {
      TRetEventoNFe& item = procEventoNFe.New();
      item.XmlRetorno = ev->OuterXml();
      item.XML = item.XmlRetorno.toUtf8();
      item.LerXml();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vvnNFe
