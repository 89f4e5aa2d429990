/*
 * Runs the facade's requests through a Windows request-response client held for the provider's
 * whole life. ConfigurarConexao clears that client and fills it from the parameters, Execute runs
 * it, and the results go back into the base class's fields.
 */
#include "fiscal/dfe/DFeHttpWinHttp.h"

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeWinCrypt.h"

namespace dfe {

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ssl) : TDFeSSLHttpClass(ssl) {
  // Decided once, here: a later change of SSLHttpLib does not replace the client of an existing
  // provider.
  if (ssl.SSLHttpLib() == httpWinINet)
    FWinHTTPReqResp = std::make_unique<TVUVeWinINetReqResp>();
  else
    FWinHTTPReqResp = std::make_unique<TVUVeWinHTTPReqResp>();
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia() const {
  return std::make_unique<TDFeHttpWinHttp>(FpDFeSSL());
}

TParametrosHttp TDFeHttpWinHttp::LerParametros() const {
  TParametrosHttp p = TDFeSSLHttpClass::LerParametros();
  // Reading the context loads the certificate when needed; its errors pass on.
  if (p.UseCertificateHTTP) p.CertContext = static_cast<TCertContextWinApi*>(FpDFeSSL().CertContextWinApi());
  return p;
}

void TDFeHttpWinHttp::ConfigurarConexao() {
  TDFeSSLHttpClass::ConfigurarConexao();
  TVUVeWinReqResp& r = *FWinHTTPReqResp;
  // The client is reused between requests and the header lines below are appended, so it is
  // cleared before anything is set.
  r.Clear();
  const TParametrosHttp p = Parametros();
  r.ProxyHost = p.ProxyHost;
  r.ProxyPort = p.ProxyPort;
  r.ProxyUser = p.ProxyUser;
  r.ProxyPass = p.ProxyPass;
  r.setURL(URL);
  r.setMethod(Method);
  r.MimeType = MimeType;
  r.SOAPAction = SoapAction;
  r.HeaderReq << HeaderReq;
  r.CertContext = p.UseCertificateHTTP ? p.CertContext : nullptr;
  r.SSLType = p.SSLType;
  r.TimeOut = p.TimeOut;
  r.ArquivoCA = p.ArquivoCA;
  r.PastaCA = p.PastaCA;
  if (!DataReq.isEmpty()) r.Data = DataReq;
}

void TDFeHttpWinHttp::Execute() {
  TDFeSSLHttpClass::Execute();
  TVUVeWinReqResp& r = *FWinHTTPReqResp;
  try {
    r.Execute(DataResp);
    HeaderResp = r.HeaderResp;
  } catch (...) {
    // The codes are copied on failure too, since LastErrorDesc looks up its text from
    // InternalErrorCode; HeaderResp is filled only on success.
    HTTPResultCode = r.HttpResultCode;
    InternalErrorCode = r.InternalErrorCode;
    throw;
  }
  HTTPResultCode = r.HttpResultCode;
  InternalErrorCode = r.InternalErrorCode;
}

QString TDFeHttpWinHttp::LastErrorDesc() const { return FWinHTTPReqResp->GetWinInetError(InternalErrorCode); }

void TDFeHttpWinHttp::Abortar() { FWinHTTPReqResp->Abortar(); }

}  // namespace dfe
