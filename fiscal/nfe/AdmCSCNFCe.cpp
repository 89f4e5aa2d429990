/*
 * Writes the XML request that administers NFC-e security codes, parses the answer to it and masks
 * codes in text bound for a log. The answer side fills its fields and its list of codes from
 * XmlRetorno, which must be set before LerXml. Masking works on plain text, so it also serves
 * messages that are not well-formed XML.
 */
#include "fiscal/nfe/AdmCSCNFCe.h"

#include <QRegularExpression>

#include "fiscal/dfe/TextoXML.h"
#include "fiscal/nfe/InutNFe.h"
#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/app/Clock.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

using TC = TVUVeXmlTipoCampo;

}  // namespace

QString TAdmCSCNFCe::GerarXML() const {
  QString xml = QStringLiteral("<admCscNFCe xmlns=\"") + kNS + QStringLiteral("\" versao=\"") +
                dfe::EscaparXML(Versao) + QStringLiteral("\"><tpAmb>") + dfe::TipoAmbienteToStr(tpAmb) +
                QStringLiteral("</tpAmb><indOp>") + IndOperacaoToStr(indOP) + QStringLiteral("</indOp><raizCNPJ>") +
                dfe::EscaparXML(raizCNPJ) + QStringLiteral("</raizCNPJ>");
  // For the other operations the root closes right after raizCNPJ, so values left in idCsc and
  // codigoCsc are not sent.
  if (indOP == ioRevogaCSC)
    xml += QStringLiteral("<dadosCsc><idCsc>") + NumeroNaLargura(idCsc, 6) + QStringLiteral("</idCsc><codigoCsc>") +
           dfe::EscaparXML(codigoCsc) + QStringLiteral("</codigoCsc></dadosCsc>");
  return xml + QStringLiteral("</admCscNFCe>");
}

QString TAdmCSCNFCe::ObterNomeArquivo() {
  return app::agora().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-csc.xml");
}

bool TRetAdmCSCNFCe::LerXml() {
  return LerXmlRaiz(XmlRetorno, [this](const TVUVeXmlNode& raiz) {
    versao = LerAtributoNo(&raiz, "versao");
    tpAmb = LerAmbienteFilho(&raiz);
    bool ok = false;
    indOP = StrToIndOperacao(ok, LerCampoFilho(&raiz, "indOp", TC::tcStr).AsString());
    cStat = LerCampoFilho(&raiz, "cStat", TC::tcInt).AsInteger();
    xMotivo = LerCampoFilho(&raiz, "xMotivo", TC::tcStr).AsString();
    // Emptied first so that reading a second answer with the same object does not add its codes to
    // the earlier ones.
    FdadosCsc.Clear();
    for (const TVUVeXmlNode* dados : raiz.Childrens().FindAllAnyNs(QStringLiteral("dadosCsc"))) {
      TRetdadosCscCollectionItem& item = FdadosCsc.New();
      item.idCsc = LerCampoFilho(dados, "idCsc", TC::tcInt).AsInteger();
      item.codigoCsc = LerCampoFilho(dados, "codigoCsc", TC::tcStr).AsString();
    }
  });
}

QString MascararCodigoCsc(const QString& texto, const QStringList& codigos) {
  if (texto.isEmpty()) return texto;
  // <codigoCsc>..</codigoCsc>, with any prefix and attributes, and the same
  // escaped inside a text (&lt;codigoCsc&gt;..&lt;/codigoCsc&gt;).
  static const QRegularExpression plano(
      QStringLiteral("(<(?:[A-Za-z_][\\w.-]*:)?codigoCsc(?:\\s[^>]*)?>)[^<]*(</(?:[A-Za-z_][\\w.-]*:)?codigoCsc\\s*>)"),
      QRegularExpression::CaseInsensitiveOption);
  // The delimiters here are whole entities, so lookaheads stop before the next one where the plain
  // pattern can exclude a single character.
  static const QRegularExpression escapado(
      QStringLiteral("(&lt;(?:[A-Za-z_][\\w.-]*:)?codigoCsc(?:\\s(?:(?!&gt;).)*)?&gt;)(?:(?!&lt;).)*"
                     "(&lt;/(?:[A-Za-z_][\\w.-]*:)?codigoCsc\\s*&gt;)"),
      QRegularExpression::CaseInsensitiveOption);
  QString r = texto;
  r.replace(plano, QStringLiteral("\\1***\\2"));
  r.replace(escapado, QStringLiteral("\\1***\\2"));
  for (const QString& codigo : codigos) {
    const QString c = codigo.trimmed();
    // Reaches codes quoted outside a codigoCsc element. The match is literal and case-sensitive,
    // and the length limit keeps an empty or short entry from replacing unrelated text: "12" would
    // hit any number containing it.
    if (c.size() >= 8) r.replace(c, QStringLiteral("***"));
  }
  return r;
}

}  // namespace vvnNFe
