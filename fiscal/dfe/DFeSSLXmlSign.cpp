/*
 * Raises for the three signature operations, which a derived provider overrides, and supplies text
 * helpers for the signature block. The helpers search plain strings and don't parse the XML, so
 * tag names, prefixes and double quotes must match literally. One helper inserts an empty block
 * before signing and another tidies the text after it. The digest reader recovers the algorithm
 * from a signed text, so a verifier can hash with what the signer used.
 */
#include "fiscal/dfe/DFeSSLXmlSign.h"

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"

namespace dfe {

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&, const QString&) {
  // ClassName is virtual, so a descendant that doesn't override Assinar is refused under its own
  // name.
  throw EVUVeDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& MsgErro) {
  // Cleared before the raise, so the caller's variable keeps no text from an earlier call.
  MsgErro.clear();
  NaoSuportado("Validar");
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString&, QString& MsgErro, const QString&, const QString&,
                                              const QString&, const QString&, const QString&) {
  MsgErro.clear();
  NaoSuportado("ValidarAssinatura");
}

QString TDFeSSLXmlSignClass::InserirModeloAssinatura(const QString& ConteudoXML, bool comX509Data,
                                                     const QString& docElement, const QString& IdSignature,
                                                     const QString& IdAttr,
                                                     const QString& IdSignatureValue) const {
  const QString uri = ObterIdElemento(ConteudoXML, docElement, IdAttr);
  const QString fim = QStringLiteral("</") + docElement + QLatin1Char('>');
  // The last end tag counts, so an inner element of the same name doesn't attract the block. With
  // docElement "a", "<a><b/></a>" gives position 7, just after "<b/>".
  const qsizetype pos = ConteudoXML.lastIndexOf(fim);
  if (pos < 0) throw EVUVeDFeException(QStringLiteral("Não encontrei final do elemento: ") + fim);
  QString r = ConteudoXML;
  r.insert(pos, MontarModeloAssinatura(uri, comX509Data, IdSignature, IdSignatureValue, FpDFeSSL().SSLDgst()));
  return r;
}

namespace {

// From `abre` (its first occurrence after `de`) to the last `fecha` after
// it, both kept, replaced by `novo`; the text unchanged when either is missing.
bool substituirEntre(QString& texto, qsizetype de, const QString& abre, const QString& fecha, const QString& novo) {
  const qsizetype i = texto.indexOf(abre, de);
  const qsizetype f = texto.lastIndexOf(fecha);
  // A missing closing tag gives f = -1, which is below i and so is refused here too.
  if (i < 0 || f < i) return false;
  texto.replace(i + abre.size(), f - i - abre.size(), novo);
  return true;
}

}  // namespace

QString TDFeSSLXmlSignClass::NormalizarXMLAssinado(const QString& ConteudoXML, const QString& X509Certificate) {
  QString r = ConteudoXML;
  const qsizetype ini = r.indexOf(QStringLiteral("<?"));
  const qsizetype fimDecl = ini < 0 ? -1 : r.indexOf(QStringLiteral("?>"), ini);
  const bool declaraUtf8 =
      fimDecl >= 0 && r.mid(ini, fimDecl - ini).toLower().contains(QStringLiteral("utf-8"));
  // The + 2 takes the "?>" itself along with the declaration.
  if (!declaraUtf8 && fimDecl >= 0) r.remove(ini, fimDecl + 2 - ini);
  r.remove(QLatin1Char('\n'));
  r.remove(QLatin1Char('\r'));

  const QString valor = QStringLiteral("<SignatureValue>");
  const qsizetype pv = r.lastIndexOf(valor);
  // The later steps all work from this position; without the bare tag, only the declaration and
  // the line breaks have been handled.
  if (pv < 0) return r;
  const QString certificado = QStringLiteral("<X509Certificate>");
  if (!X509Certificate.isEmpty()) {
    const QString comCert = certificado + X509Certificate + QStringLiteral("</X509Certificate>");
    // An existing X509Data has its whole content replaced, which drops a chain; otherwise the
    // content of KeyInfo gives way to a new X509Data.
    if (r.indexOf(QStringLiteral("<X509Data>"), pv) >= 0)
      substituirEntre(r, pv, QStringLiteral("<X509Data>"), QStringLiteral("</X509Data>"), comCert);
    else
      substituirEntre(r, pv, QStringLiteral("<KeyInfo>"), QStringLiteral("</KeyInfo>"),
                      QStringLiteral("<X509Data>") + comCert + QStringLiteral("</X509Data>"));
  } else {
    const qsizetype primeiro = r.indexOf(certificado, pv);
    const qsizetype ultimo = r.lastIndexOf(certificado);
    // Cuts from the first certificate tag up to the last: certificates A, B, C leave only C. With
    // a single one both positions are equal and nothing is cut.
    if (primeiro >= 0 && ultimo > primeiro) r.remove(primeiro, ultimo - primeiro);
  }
  const qsizetype fimKeyInfo = r.indexOf(QStringLiteral("</KeyInfo>"), pv);
  if (fimKeyInfo > pv) {
    QString meio = r.mid(pv, fimKeyInfo - pv);
    meio.remove(QLatin1Char(' '));
    meio.remove(QLatin1Char('\t'));
    r.replace(pv, fimKeyInfo - pv, meio);
  }
  return r;
}

TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoDigest(const QString& ConteudoXML) {
  const QString texto = ConteudoXML;
  const qsizetype metodo = texto.indexOf(QStringLiteral("SignatureMethod"));
  QString nome;
  if (metodo >= 0) {
    for (const QString& prefixo :
         {kNamespaceXmlDsig, QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#")}) {
      const QString procura = QStringLiteral("Algorithm=\"") + prefixo;
      const qsizetype p = texto.indexOf(procura, metodo);
      const qsizetype proximoFim = texto.indexOf(QLatin1Char('>'), metodo);
      // A match past the end of the SignatureMethod tag belongs to a later element, such as a
      // Transform or DigestMethod, and is skipped.
      if (p < 0 || (proximoFim >= 0 && p > proximoFim)) continue;
      const qsizetype ini = p + procura.size();
      const qsizetype fim = texto.indexOf(QLatin1Char('"'), ini);
      if (fim < 0) continue;
      // What follows the prefix is the name: "xmldsig-more#rsa-sha256" yields "rsa-sha256", hence
      // dgstSHA256.
      nome = texto.mid(ini, fim - ini).toLower();
      break;
    }
  }
  if (nome.isEmpty()) throw EVUVeDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
  if (nome == QLatin1StringView("rsa-sha1")) return dgstSHA1;
  if (nome == QLatin1StringView("rsa-sha256")) return dgstSHA256;
  if (nome == QLatin1StringView("rsa-sha512")) return dgstSHA512;
  throw EVUVeDFeException(QStringLiteral("Digest Algorithm, \"") + nome + QStringLiteral("\" não suportado"));
}

}  // namespace dfe
