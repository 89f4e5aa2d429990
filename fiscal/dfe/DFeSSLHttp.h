#pragma once
// The HTTP provider of the security facade: one request at a time, with the
// facade's proxy, TLS version, time-out and client certificate. This base
// performs no request: an empty answer with HTTPResultCode 0. The transport
// providers derive from it and do the request in Execute.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "fiscal/dfe/DFeSSLProvedor.h"

namespace dfe {

class TDFeSSLHttpClass : public TDFeSSLProvedor {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL& ssl);
  QString ClassName() const override { return QStringLiteral("TDFeSSLHttpClass"); }

  QByteArray DataReq;      // request body
  QByteArray DataResp;     // response body
  QStringList HeaderReq;   // "Name: value" lines
  QStringList HeaderResp;  // response headers as text lines
  QString URL, Method, SoapAction, MimeType;
  int HTTPResultCode = 0;     // status of the last request (0 before any)
  int InternalErrorCode = 0;  // transport error of the last request (0 when none)

  // The transport's last error text (empty here).
  virtual QString LastErrorDesc() const { return QString(); }
  // Empties the response and the codes; a provider then hands its client the request.
  virtual void ConfigurarConexao();
  // Runs ConfigurarConexao; a provider then performs the request.
  virtual void Execute();
  // Interrupts a request under way, from another thread.
  virtual void Abortar() {}

  // Empties the request, the response and the codes.
  void Clear();
  void HTTPMethod(const QString& metodo, const QString& url);
};

}  // namespace dfe
