#pragma once
// The HTTP provider httpOpenSSL: each request on libcurl with OpenSSL,
// verified TLS (the system's authorities plus the facade's ArquivoCA and
// PastaCA, and the host name), the facade's proxy and nothing from the
// environment, the TLS version of SSLType and the company's certificate as
// the TLS client certificate (the PKCS#12 of the crypto provider with the
// facade's password).
//
// InternalErrorCode is libcurl's code of a failed request and LastErrorDesc
// its text. A request that got no HTTP answer raises
//   "Erro Interno: <código>\r\nErro HTTP: <status>\r\nURL: <url>\r\n<descrição>".
#include <memory>
#include <mutex>

#include "fiscal/dfe/DFeSSLHttp.h"
#include "platform/http/HttpClient.h"

namespace dfe {

// What every libcurl-based provider shares: the request's settings from the
// facade's, and an abort that reaches the request under way or the next one.
class TDFeHttpCurl : public TDFeSSLHttpClass {
 public:
  using TDFeSSLHttpClass::TDFeSSLHttpClass;
  void Abortar() override;

 protected:
  // A request with the proxy, authorities, time-out and abort of `p`.
  http::Request NovoPedido(const TParametrosHttp& p);
  // Done with the request (any later abort is for the next one).
  void PedidoEncerrado();
  // libcurl's TLS version bounds for an SSLType (0, 0: libcurl's default).
  static void LimitesTls(TSSLType tipo, long& minimo, long& maximo);

 private:
  std::mutex lock_;
  std::shared_ptr<http::Cancelamento> atual_;
  bool abortarProximo_ = false;
};

class TDFeHttpOpenSSL : public TDFeHttpCurl {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL& ssl);
  QString ClassName() const override { return QStringLiteral("TDFeHttpOpenSSL"); }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;

  void ConfigurarConexao() override;
  void Execute() override;
  QString LastErrorDesc() const override;

  // Raises "<versão do OpenSSL>, não suporta <LT_...>" for a TLS version the
  // loaded library does not offer.
  static void VerificarSuporteSSLType(TSSLType tipo);

 protected:
  TParametrosHttp LerParametros() const override;

 private:
  [[noreturn]] void GerarErroHTTP(const QString& msg);
  http::Request FHTTP;
  QString FLastErrorMsg;
  QString FSocketLastErrorDesc;
};

}  // namespace dfe
