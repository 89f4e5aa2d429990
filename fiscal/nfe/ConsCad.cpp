/*
 * Writes the registry query as one string and turns the answer text into fields and a list of
 * records. The caller puts the received text in XmlRetorno and then calls LerXML, which hands it
 * to LerXmlRaiz with a callback. The callback fills the general fields from infCons first, then
 * adds one record to FInfCad for each infCad below it. The small helpers at the top fix the type
 * each field is read as.
 */
#include "fiscal/nfe/ConsCad.h"

#include "fiscal/dfe/TextoXML.h"
#include "fiscal/nfe/VUVeXmlDocument.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

using TC = TVUVeXmlTipoCampo;

QString Texto(const TVUVeXmlNode* no, const char* nome) { return LerCampoFilho(no, nome, TC::tcStr).AsString(); }
int Inteiro(const TVUVeXmlNode* no, const char* nome) { return LerCampoFilho(no, nome, TC::tcInt).AsInteger(); }
dfe::DataHora Data(const TVUVeXmlNode* no, const char* nome) { return LerCampoFilho(no, nome, TC::tcDat).AsDataHora(); }

// Some authorities drop the leading zeros of a number.
QString CNPJPreenchido(const QString& s) {
  // The empty text is let through, so an absent CNPJ stays empty instead of becoming fourteen
  // zeros. A text of 13 digits gets one zero in front; one of 14 or more is returned unchanged.
  return !s.isEmpty() && s.size() < 14 ? s.rightJustified(14, QLatin1Char('0')) : s;
}
QString CPFPreenchido(const QString& s) {
  // Same rule for 11 places: "123456789" becomes "00123456789".
  return !s.isEmpty() && s.size() <= 10 ? s.rightJustified(11, QLatin1Char('0')) : s;
}

}  // namespace

QString TConsCad::GerarXML() const {
  // The tag is one of three fixed names, so only valor needs escaping below. Just one identifier
  // is sent: with IE and CNPJ both set, the CNPJ is left out.
  QString tag = QStringLiteral("CPF"), valor = CPF;
  if (!IE.isEmpty()) {
    tag = QStringLiteral("IE");
    valor = IE;
  } else if (!CNPJ.isEmpty()) {
    tag = QStringLiteral("CNPJ");
    valor = CNPJ;
  }
  // The identifiers and the state come from the caller: escaped, so they
  // stay texts of their elements.
  return QStringLiteral("<ConsCad xmlns=\"") + kNS + QStringLiteral("\" versao=\"") + dfe::EscaparXML(Versao) +
         QStringLiteral("\"><infCons><xServ>CONS-CAD</xServ><UF>") + dfe::EscaparXML(UF) + QStringLiteral("</UF><") +
         tag + QLatin1Char('>') + dfe::EscaparXML(valor) + QStringLiteral("</") + tag +
         QStringLiteral("></infCons></ConsCad>");
}

bool TRetConsCad::LerXML() {
  // The callback returns nothing, so it cannot report a missing infCons as a failure.
  return LerXmlRaiz(XmlRetorno, [this](const TVUVeXmlNode& raiz) {
    versao = LerAtributoNo(&raiz, "versao");
    const TVUVeXmlNode* inf = FilhoAnyNs(&raiz, "infCons");
    CNPJ = CNPJPreenchido(Texto(inf, "CNPJ"));
    CPF = CPFPreenchido(Texto(inf, "CPF"));
    verAplic = Texto(inf, "verAplic");
    cStat = Inteiro(inf, "cStat");
    xMotivo = Texto(inf, "xMotivo");
    UF = Texto(inf, "UF");
    IE = Texto(inf, "IE");
    dhCons = LerCampoFilho(inf, "dhCons", TC::tcDatHor).AsDataHora();
    cUF = Inteiro(inf, "cUF");

    // Cleared before the check below, so an answer without infCons leaves an empty list and a
    // second read does not append to the first. References to records of an earlier read end here.
    FInfCad.Clear();
    if (!inf) return;
    for (const TVUVeXmlNode* cad : inf->Childrens().FindAllAnyNs(QStringLiteral("infCad"))) {
      // The reference stays valid while the list grows, because the vector holds pointers and not
      // the records themselves.
      TInfCadCollectionItem& item = FInfCad.New();
      item.CNPJ = CNPJPreenchido(Texto(cad, "CNPJ"));
      item.CPF = CPFPreenchido(Texto(cad, "CPF"));
      item.IE = Texto(cad, "IE");
      item.UF = Texto(cad, "UF");
      item.cSit = Inteiro(cad, "cSit");
      item.indCredNFe = Inteiro(cad, "indCredNFe");
      item.indCredCTe = Inteiro(cad, "indCredCTe");
      item.xNome = Texto(cad, "xNome");
      item.xFant = Texto(cad, "xFant");
      item.xRegApur = Texto(cad, "xRegApur");
      item.CNAE = Inteiro(cad, "CNAE");
      item.dIniAtiv = Data(cad, "dIniAtiv");
      item.dUltSit = Data(cad, "dUltSit");
      item.dBaixa = Data(cad, "dBaixa");
      item.IEUnica = Texto(cad, "IEUnica");
      item.IEAtual = Texto(cad, "IEAtual");
      // Without ender the address fields keep the defaults of a new record: empty texts and zeros.
      if (const TVUVeXmlNode* ender = FilhoAnyNs(cad, "ender")) {
        item.xLgr = Texto(ender, "xLgr");
        item.nro = Texto(ender, "nro");
        item.xCpl = Texto(ender, "xCpl");
        item.xBairro = Texto(ender, "xBairro");
        item.cMun = Inteiro(ender, "cMun");
        item.xMun = Texto(ender, "xMun");
        // Held as a number, so leading zeros are not kept: 01001000 is stored as 1001000.
        item.CEP = Inteiro(ender, "CEP");
      }
    }
  });
}

}  // namespace vvnNFe
