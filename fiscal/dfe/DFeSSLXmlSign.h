#pragma once
// The XML-signature provider of the security facade. The signing, schema
// validation and signature check operations come with the signing providers.
#include "fiscal/dfe/DFeSSLProvedor.h"

namespace dfe {

class TDFeSSLXmlSignClass : public TDFeSSLProvedor {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : TDFeSSLProvedor(ssl) {}
  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignClass"); }
};

}  // namespace dfe
