/*
 * Wraps a document element and its protocol in one outer element and returns the result as a
 * string. The texts come from XML_DFe and XML_prot; for an NF-e with both empty, GerarXML first
 * has a TProcNFe build them from the paths and protocol fields. They are then stored back here, so
 * a second call wraps the stored texts without reading the files again.
 */
#include "fiscal/nfe/ProcDFe.h"

#include "fiscal/nfe/ProcNFe.h"

namespace vvnNFe {

void TProcDFe::Assign(const TProcDFe& s) {
  PathDFe = s.PathDFe;
  PathRetConsReciDFe = s.PathRetConsReciDFe;
  PathRetConsSitDFe = s.PathRetConsSitDFe;
  Id = s.Id;
  tpAmb = s.tpAmb;
  verAplic = s.verAplic;
  chDFe = s.chDFe;
  dhRecbto = s.dhRecbto;
  nProt = s.nProt;
  digVal = s.digVal;
  cStat = s.cStat;
  xMotivo = s.xMotivo;
  cMsg = s.cMsg;
  xMsg = s.xMsg;
  XML_DFe = s.XML_DFe;
  XML_prot = s.XML_prot;
}

QString TProcDFe::GerarXML() {
  const QString T = ptagGrupo;
  if (XML_DFe.isEmpty() && XML_prot.isEmpty()) {
    if (T != QLatin1String("NFe")) return QString();
    // The NF-e builder knows how to gather both texts from the files.
    TProcNFe p;
    p.PathNFe = PathDFe;
    p.PathRetConsReciNFe = PathRetConsReciDFe;
    p.PathRetConsSitNFe = PathRetConsSitDFe;
    p.tpAmb = tpAmb;
    p.verAplic = verAplic;
    p.chNFe = chDFe;
    p.dhRecbto = dhRecbto;
    p.nProt = nProt;
    p.digVal = digVal;
    p.cStat = cStat;
    p.xMotivo = xMotivo;
    p.cMsg = cMsg;
    p.xMsg = xMsg;
    p.Versao = pVersao;
    if (!p.GerarXML()) return QString();
    chDFe = p.chNFe;
    XML_DFe = p.XML_NFe;
    XML_prot = p.XML_prot;
  }
  if (XML_DFe.isEmpty() || XML_prot.isEmpty()) return QString();
  const QString inicio = QLatin1Char('<') + T + QStringLiteral(" xmlns");
  const QString fim = QStringLiteral("</") + T + QLatin1Char('>');
  // The search needs xmlns right after the tag name. Anything before the match, such as an XML
  // declaration, is cut off, since a declaration may not stand inside another element.
  const qsizetype a = XML_DFe.indexOf(inicio);
  const qsizetype b = a < 0 ? -1 : XML_DFe.indexOf(fim, a);
  if (b < 0) return QString();
  QString r = QLatin1Char('<') + T.toLower() + QStringLiteral("Proc");
  if (!pNameSpace.isEmpty()) r += QLatin1Char(' ') + pNameSpace;
  r += QStringLiteral(" versao=\"") + pVersao + QStringLiteral("\">");
  r += XML_DFe.mid(a, b + fim.size() - a) + XML_prot;
  return r + QStringLiteral("</") + T.toLower() + QStringLiteral("Proc>");
}

}  // namespace vvnNFe
