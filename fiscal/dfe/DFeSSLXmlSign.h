#pragma once
// The XML-signature provider of the security facade: signs a finished XML
// text with one enveloped XML-DSig block, checks a text against an XSD
// schema and verifies a signature. The base refuses the three operations;
// it offers its descendants the text routines around a signature block.
#include <QString>

#include "fiscal/dfe/DFeSSLProvedor.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

class TDFeSSLXmlSignClass : public TDFeSSLProvedor {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : TDFeSSLProvedor(ssl) {}
  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignClass"); }

  // The whole text signed: the block goes last inside docElement and refers
  // to infElement by its IdAttr ("Id" when empty). IdSignature and
  // IdSignatureValue are raw attribute texts for the Signature and
  // SignatureValue start tags.
  virtual QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                          const QString& SignatureNode, const QString& SelectionNamespaces,
                          const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue);
  // True when the text is valid against the schema file; otherwise MsgErro says why.
  virtual bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
  // True when the signature next to infElement holds; otherwise MsgErro
  // says why (empty when the signature value itself does not verify).
  virtual bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                   const QString& SignatureNode, const QString& SelectionNamespaces,
                                   const QString& IdSignature, const QString& IdAttr);

 protected:
  // The empty block put just before the last end tag of docElement, its
  // URI the IdAttr of the first docElement; "Não encontrei final do
  // elemento: " when that end tag is missing.
  QString InserirModeloAssinatura(const QString& ConteudoXML, bool comX509Data, const QString& docElement,
                                  const QString& IdSignature, const QString& IdAttr,
                                  const QString& IdSignatureValue) const;
  // Tidies the text of a signer that formats its output: a declaration that
  // does not name UTF-8 removed, no line breaks, one certificate (the given
  // one, or the last of a chain), no blanks in the signature value.
  static QString NormalizarXMLAssinado(const QString& ConteudoXML, const QString& X509Certificate);

 public:
  // The digest of the SignatureMethod of a signed block or document.
  static TSSLDgst LerAlgoritmoDigest(const QString& ConteudoXML);
};

}  // namespace dfe
