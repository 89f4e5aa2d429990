#pragma once
// The HTTP providers httpWinHttp and httpWinINet: each request through a
// request-response client (TVUVeWinHTTPReqResp or TVUVeWinINetReqResp, by the
// facade's SSLHttpLib when the provider is made) filled from the facade's
// settings, with the certificate context of the crypto provider as the TLS
// client certificate. InternalErrorCode is the client's WinINet number and
// LastErrorDesc its GetWinInetError text.
#include <memory>

#include "fiscal/dfe/DFeSSLHttp.h"
#include "fiscal/dfe/VUVeWinReqResp.h"

namespace dfe {

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpWinHttp(TDFeSSL& ssl);
  QString ClassName() const override { return QStringLiteral("TDFeHttpWinHttp"); }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;

  void ConfigurarConexao() override;
  void Execute() override;
  QString LastErrorDesc() const override;
  void Abortar() override;

  TVUVeWinReqResp& ReqResp() const { return *FWinHTTPReqResp; }

 protected:
  TParametrosHttp LerParametros() const override;

 private:
  std::unique_ptr<TVUVeWinReqResp> FWinHTTPReqResp;
};

}  // namespace dfe
