/*
 * Writes the service status request and reads its answer. The request's version, namespace,
 * element suffix and the choice to send cUF are fixed by the constructor, while tpAmb and cUF are
 * set afterwards and before GerarXML. For the answer, XmlRetorno is filled first and LerXml then
 * copies the root's children into the fields.
 */
#include "fiscal/nfe/ConsStatServ.h"

#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/app/Clock.h"

namespace vvnNFe {

TConsStatServ::TConsStatServ(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                             bool AGerarcUF)
    : FVersao(AVersao), FNameSpace(ANameSpace), FtagGrupoMsg(AtagGrupoMsg), FGerarcUF(AGerarcUF) {}

QString TConsStatServ::GerarXML() const {
  // Kept in one variable because the opening and closing tags must match: a suffix "X" gives
  // consStatServX in both.
  const QString elemento = QStringLiteral("consStatServ") + FtagGrupoMsg;
  QString xml = QLatin1Char('<') + elemento;
  // The separating blank is added here, so the namespace text is passed without one; an empty text
  // leaves no stray blank.
  if (!FNameSpace.isEmpty()) xml += QLatin1Char(' ') + FNameSpace;
  xml += QStringLiteral(" versao=\"") + FVersao + QStringLiteral("\"><tpAmb>") + dfe::TipoAmbienteToStr(tpAmb) +
         QStringLiteral("</tpAmb>");
  if (FGerarcUF) xml += QStringLiteral("<cUF>") + QString::number(cUF) + QStringLiteral("</cUF>");
  xml += QStringLiteral("<xServ>STATUS</xServ></") + elemento + QLatin1Char('>');
  return xml;
}

// The name is exact to the second, so two calls within the same second give the same name.
QString TConsStatServ::ObterNomeArquivo() {
  return app::agora().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-sta.xml");
}

bool TRetConsStatServ::LerXml() {
  if (XmlRetorno.isEmpty()) return false;
  try {
    TVUVeXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    TVUVeXmlNode* raiz = doc.Root();
    if (!raiz) return false;
    versao = LerConteudoAtributo(raiz->Attributes().GetItem(QStringLiteral("versao")));
    const TVUVeXMLNodeList& filhos = raiz->Childrens();
    // Captures the child list by reference; that list belongs to doc, so the lambda is usable only
    // inside this block.
    auto campo = [&](const char* nome, TVUVeXmlTipoCampo tipo) {
      return LerConteudoNo(filhos.FindAnyNs(QString::fromLatin1(nome)), tipo);
    };
    // Needed by the converter's signature but not examined afterwards: the result of LerXml does
    // not depend on it.
    bool ok = false;
    tpAmb = StrToVUVeTipoAmbiente(ok, campo("tpAmb", TVUVeXmlTipoCampo::tcStr).AsString());
    verAplic = campo("verAplic", TVUVeXmlTipoCampo::tcStr).AsString();
    cStat = campo("cStat", TVUVeXmlTipoCampo::tcInt).AsInteger();
    xMotivo = campo("xMotivo", TVUVeXmlTipoCampo::tcStr).AsString();
    cUF = campo("cUF", TVUVeXmlTipoCampo::tcInt).AsInteger();
    dhRecbto = campo("dhRecbto", TVUVeXmlTipoCampo::tcDatHor).AsDataHora();
    tMed = campo("tMed", TVUVeXmlTipoCampo::tcInt).AsInteger();
    dhRetorno = campo("dhRetorno", TVUVeXmlTipoCampo::tcDatHor).AsDataHora();
    xObs = campo("xObs", TVUVeXmlTipoCampo::tcStr).AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vvnNFe
