/*
 * Writes and reads signature-related XML by text search and regular expressions, without an XML
 * parser and without any shared state. MontarModeloAssinatura leaves the digest, signature and
 * certificate elements empty and takes both algorithm identifiers from one digest value, so they
 * agree. ObterIdElemento returns an Id without "#", the form in which the template expects its
 * uri. Searches that find nothing return an empty string; an attribute value lacking a quote is
 * the case that throws.
 */
#include "fiscal/dfe/Assinatura.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "fiscal/dfe/Excecoes.h"
#include "platform/text/Cp1252.h"

namespace dfe {
namespace {

QString algoritmo(const QString& elemento, const QString& uri) {
  return QStringLiteral("<%1 Algorithm=\"%2\" />").arg(elemento, uri);
}

}  // namespace

// Keep the cases equal to those of MetodoDigest. A digest added to just one of them would make the
// template name different hashes for the signature and the reference.
QString MetodoAssinatura(TSSLDgst digest) {
  switch (digest) {
    case dgstSHA256:
      return QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    case dgstSHA512:
      return QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
    default:
      return QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
  }
}

// The SHA-2 identifiers live under xmlenc and the SHA-1 one under xmldsig, so they cannot be built
// from a common prefix.
QString MetodoDigest(TSSLDgst digest) {
  switch (digest) {
    case dgstSHA256:
      return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    case dgstSHA512:
      return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    default:
      return QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
  }
}

QString CalcularHashCSRT(const QString& csrt, const QString& chave) {
  // The Base64 is taken over the raw 20 digest bytes, not over their hexadecimal text, and so has
  // 28 characters. The encoding matters too: another one would change the hash of any non-ASCII
  // character.
  const QByteArray digest = QCryptographicHash::hash(txt::ToCp1252(csrt + chave), QCryptographicHash::Sha1);
  return QString::fromLatin1(digest.toBase64());
}

bool XmlEstaAssinado(const QString& xml) { return xml.contains(QLatin1StringView("<signature"), Qt::CaseInsensitive); }

QString ExtrairDocumentoComNamespace(const QString& xml, const QString& elemento, const QString& nameSpace) {
  QString declaracao;
  if (const qsizetype ini = xml.indexOf(QLatin1StringView("<?")); ini >= 0) {
    const qsizetype fim = xml.indexOf(QLatin1StringView("?>"), ini);
    if (fim >= 0) declaracao = xml.mid(ini, fim + 2 - ini);
  }
  QString documento;
  // This path needs xmlns as the first attribute, one space after the name, in the same letter
  // case. The element is then copied verbatim, with all its attributes.
  const QString inicioComNs = QLatin1Char('<') + elemento + QStringLiteral(" xmlns");
  const QString fimElemento = QStringLiteral("</") + elemento + QLatin1Char('>');
  if (const qsizetype ini = xml.indexOf(inicioComNs); ini >= 0) {
    const qsizetype fim = xml.indexOf(fimElemento, ini);
    if (fim >= 0) documento = xml.mid(ini, fim + fimElemento.size() - ini);
  } else {
    const QString nome = QRegularExpression::escape(elemento);
    // The lookahead ends the name, so a search for "NFe" does not stop at "<NFeProc". The lazy
    // part leaves a closing "/" to capture 1, which marks an empty element. The name is escaped
    // because a dot in it would otherwise match any character.
    const QRegularExpression inicio(QStringLiteral("<(?:[\\w.-]+:)?%1(?=[\\s/>])[^>]*?(/?)>").arg(nome),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression fim(QStringLiteral("</(?:[\\w.-]+:)?%1\\s*>").arg(nome),
                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch mi = inicio.match(xml);
    if (mi.hasMatch()) {
      QString interno;
      bool achou = mi.captured(1) == QLatin1StringView("/");  // an empty element has nothing inside
      if (!achou) {
        // The search starts after the start tag; without an end tag achou stays false and the
        // result is empty.
        const QRegularExpressionMatch mf = fim.match(xml, mi.capturedEnd());
        if (mf.hasMatch()) {
          interno = xml.mid(mi.capturedEnd(), mf.capturedStart() - mi.capturedEnd());
          achou = true;
        }
      }
      // The outer tag takes the caller's spelling and loses any prefix, while the inner text is
      // kept as it was. The three-argument arg() replaces all markers in one pass, so a "%1"
      // inside the content survives.
      if (achou) documento = QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(elemento, nameSpace, interno);
    }
  }
  // A declaration is never returned alone when the element was not found.
  return documento.isEmpty() ? documento : declaracao + documento;
}

QString MontarModeloAssinatura(const QString& uri, bool incluirCertificado, const QString& atributosSignature,
                               const QString& atributosSignatureValue, TSSLDgst digest) {
  // A uri of "NFe123" becomes URI="#NFe123"; an empty one gives URI="", which in XML-DSig refers
  // to the whole document. Transforms run in the order written: the signature is removed first,
  // then the remainder is canonicalized.
  QString r =
      QStringLiteral("<Signature xmlns=\"") + kNamespaceXmlDsig + QLatin1Char('"') + atributosSignature +
      QStringLiteral("><SignedInfo>") + algoritmo(QStringLiteral("CanonicalizationMethod"), kAlgoritmoC14N) +
      algoritmo(QStringLiteral("SignatureMethod"), MetodoAssinatura(digest)) +
      QStringLiteral("<Reference URI=\"%1\">").arg(uri.isEmpty() ? QString() : QLatin1Char('#') + uri) +
      QStringLiteral("<Transforms>") +
      algoritmo(QStringLiteral("Transform"), kAlgoritmoEnveloped) +
      algoritmo(QStringLiteral("Transform"), kAlgoritmoC14N) + QStringLiteral("</Transforms>") +
      algoritmo(QStringLiteral("DigestMethod"), MetodoDigest(digest)) +
      QStringLiteral("<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue") + atributosSignatureValue +
      QStringLiteral("></SignatureValue><KeyInfo>");
  if (incluirCertificado) r += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
  return r + QStringLiteral("</KeyInfo></Signature>");
}

QString DeclaracaoUtf8(const QString& xml) {
  // The lower-case copy serves only the test; the declaration is cut from the original text and
  // keeps its letter case.
  const QString inicio = xml.left(50).toLower();
  const qsizetype p = inicio.indexOf(QStringLiteral("encoding"));
  if (p < 0 || inicio.indexOf(QStringLiteral("utf-8"), p) < 0) return QString();
  const qsizetype ini = xml.indexOf(QStringLiteral("<?"));
  const qsizetype fim = ini < 0 ? -1 : xml.indexOf(QStringLiteral("?>"), ini);
  return fim < 0 ? QString() : xml.mid(ini, fim + 2 - ini);
}

QString ObterIdElemento(const QString& xml, const QString& elemento, const QString& atributo) {
  // An empty element name searches from the start of the text.
  const qsizetype inicio = elemento.isEmpty() ? 0 : xml.indexOf(QLatin1Char('<') + elemento);
  if (inicio < 0) return QString();
  const QString nomeAtributo = (atributo.isEmpty() ? QStringLiteral("Id") : atributo) + QLatin1Char('=');
  // The name must be followed directly by "=", and the search is not limited to the start tag, so
  // an attribute of an inner element can supply the value.
  const qsizetype pos = xml.indexOf(nomeAtributo, inicio);
  if (pos < 0) return QString();
  const qsizetype abre = xml.indexOf(QLatin1Char('"'), pos + nomeAtributo.size());
  if (abre < 0) throw EVUVeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
  const qsizetype fecha = xml.indexOf(QLatin1Char('"'), abre + 1);
  if (fecha < 0) throw EVUVeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
  // Both quotes are left out: Id="NFe35" has its quotes 6 positions apart and yields the 5
  // characters NFe35.
  return xml.mid(abre + 1, fecha - abre - 1);
}

}  // namespace dfe
