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

// True when the text holds a signature element ("<signature", any letter case).
bool XmlEstaAssinado(const QString& xml);

// The first element of that name as a document of its own, after the text's XML
// declaration: as written when its start tag declares a namespace, otherwise
// rebuilt with xmlns set to the given namespace (other attributes of the start
// tag are dropped; a prefixed element is found too). Empty when there is none.
QString ExtrairDocumentoComNamespace(const QString& xml, const QString& elemento, const QString& nameSpace);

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
