#include "fiscal/dfe/DFeSSLHttp.h"

namespace dfe {

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ssl) : TDFeSSLProvedor(ssl) { Clear(); }

void TDFeSSLHttpClass::ConfigurarConexao() {
  DataResp.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute() { ConfigurarConexao(); }

void TDFeSSLHttpClass::Clear() {
  DataReq.clear();
  DataResp.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& metodo, const QString& url) {
  Method = metodo;
  URL = url;
  Execute();
}

}  // namespace dfe
