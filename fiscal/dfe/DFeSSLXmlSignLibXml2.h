#pragma once
// The XML-signature provider over libxml2 (linked): parsing, tree editing,
// Canonical XML 1.0, XSD validation and serialisation; the digests and the
// RSA signature come from the facade (CalcHash, ValidarHash), so it signs
// with any crypto provider.
//
// Every call parses with its own context and options: no network, no entity
// substitution, no external DTD, so a text from outside (an answer, a
// supplier's document) never makes the parser read a file or an address.
// Error texts come from that call's own contexts, never from a process-wide
// last error, so facades on two threads do not mix their messages. Nothing
// process-wide of libxml2 is changed.
#include "fiscal/dfe/DFeSSLXmlSign.h"

namespace dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ssl);
  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

  QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                  const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                  const QString& IdAttr, const QString& IdSignatureValue) override;
  bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
  bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                           const QString& SignatureNode, const QString& SelectionNamespaces,
                           const QString& IdSignature, const QString& IdAttr) override;

 protected:
  // This provider always looks for the element Signature of XML-DSig,
  // whatever locator the caller gives.
  virtual void NormalizarNoAssinatura(QString& nome, QString& nameSpace) const;
};

}  // namespace dfe
