#pragma once
// Text routines around the XML signature of the fiscal documents: the empty
// signature template, the Id of the signed element, the signed-document test,
// a document taken out of its wrapper with its namespace, and the hash of the
// technical responsible's code (hashCSRT).
#include <QString>

#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

// The Base64 SHA-1 digest of the CSRT followed by the access key (as 8-bit text).
QString CalcularHashCSRT(const QString& csrt, const QString& chave);

// The XML declaration of a text whose first 50 characters declare UTF-8
// ("encoding", then "utf-8", any letter case), as written; empty otherwise.
QString DeclaracaoUtf8(const QString& xml);

// True when the text holds a signature element ("<signature", any letter case).
bool XmlEstaAssinado(const QString& xml);

// The first element of that name as a document of its own, after the text's XML
// declaration: as written when its start tag declares a namespace, otherwise
// rebuilt with xmlns set to the given namespace (other attributes of the start
// tag are dropped; a prefixed element is found too). Empty when there is none.
QString ExtrairDocumentoComNamespace(const QString& xml, const QString& elemento, const QString& nameSpace);

// The identifiers the signature block is made of (the template below and the
// block the document writers write): its namespace, Canonical XML 1.0 without
// comments, the enveloped-signature transform, and the SignatureMethod and
// DigestMethod of a digest (RSA-SHA256 and SHA-256, RSA-SHA512 and SHA-512,
// RSA-SHA1 and SHA-1 for any other).
inline const QString kNamespaceXmlDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString kAlgoritmoC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
inline const QString kAlgoritmoEnveloped = QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature");
QString MetodoAssinatura(TSSLDgst digest);
QString MetodoDigest(TSSLDgst digest);

// The XML-DSig template to be filled by the signer, without blanks between the
// elements. The attribute texts are inserted as given (with their leading blank).
QString MontarModeloAssinatura(const QString& uri, bool incluirCertificado, const QString& atributosSignature,
                               const QString& atributosSignatureValue, TSSLDgst digest);

// The value of the first attribute of that name (default "Id") from the first
// start tag of the element on (the NF-e's "NFe" has none: the "infNFe" inside
// gives it). Empty when there is none; a value without its double quotes
// raises EVUVeDFeException.
QString ObterIdElemento(const QString& xml, const QString& elemento, const QString& atributo = QStringLiteral("Id"));

}  // namespace dfe
