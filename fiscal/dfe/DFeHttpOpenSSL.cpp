/*
 * Sends each request of the facade through libcurl, with a cancel token that other threads can
 * reach. ConfigurarConexao copies the facade's settings into FHTTP by way of NovoPedido, which
 * also publishes the token; Execute then adds method and URL, sends, and copies the answer or the
 * error into the base class's fields. PedidoEncerrado has to follow each NovoPedido, because a
 * token left in place would absorb an abort meant for the next request. The token and the
 * pending-abort flag are the state guarded by lock_.
 */
#include "fiscal/dfe/DFeHttpOpenSSL.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLCrypt.h"
#include "fiscal/dfe/Excecoes.h"

namespace dfe {

// ---------------------------------------------------------------- shared by the libcurl providers

void TDFeHttpCurl::Abortar() {
  // The lock makes the choice whole: an abort either reaches the published token or is remembered,
  // and cannot fall between the two while NovoPedido or PedidoEncerrado runs.
  std::lock_guard<std::mutex> l(lock_);
  if (atual_)
    atual_->abortar();
  else
    abortarProximo_ = true;
}

http::Request TDFeHttpCurl::NovoPedido(const TParametrosHttp& p) {
  http::Request r;
  r.ignorarProxyAmbiente = true;  // only the facade's proxy
  if (!p.ProxyHost.isEmpty()) {
    r.proxy = p.ProxyHost;
    if (p.ProxyPort.toInt() > 0) r.proxy += QLatin1Char(':') + p.ProxyPort;
    r.proxyUser = p.ProxyUser.trimmed().isEmpty() ? QString() : p.ProxyUser;
    r.proxyPassword = p.ProxyPass.trimmed().isEmpty() ? QString() : p.ProxyPass;
  }
  // The system's authorities and those of the facade (the ICP-Brasil chain of the tax servers).
  r.autoridadesExtras = QStringList{p.ArquivoCA, p.PastaCA};
  if (p.TimeOut > 0) {
    // The same limit bounds both the connection phase and the whole transfer, so a slow connection
    // uses up part of the total.
    r.connectTimeoutMs = p.TimeOut;
    r.timeoutMs = p.TimeOut;
  } else {
    r.connectTimeoutMs = 0;  // libcurl's defaults
    r.timeoutMs = 0;
  }
  LimitesTls(p.SSLType, r.tlsMinimo, r.tlsMaximo);
  std::lock_guard<std::mutex> l(lock_);
  atual_ = std::make_shared<http::Cancelamento>();
  // An abort asked for while no request was published cancels this one before it is sent, and the
  // flag is then spent so that the following request runs.
  if (abortarProximo_) atual_->abortar();
  abortarProximo_ = false;
  r.cancelamento = atual_;
  return r;
}

void TDFeHttpCurl::PedidoEncerrado() {
  std::lock_guard<std::mutex> l(lock_);
  atual_.reset();
}

void TDFeHttpCurl::LimitesTls(TSSLType tipo, long& minimo, long& maximo) {
  // A named version sets both bounds to itself, so LT_TLSv1_2 allows TLS 1.2 and nothing newer;
  // types without a case keep 0 and 0.
  minimo = maximo = 0;
  switch (tipo) {
    case LT_TLSv1:
      minimo = CURL_SSLVERSION_TLSv1_0;
      maximo = CURL_SSLVERSION_TLSv1_0;
      break;
    case LT_TLSv1_1:
      minimo = CURL_SSLVERSION_TLSv1_1;
      maximo = CURL_SSLVERSION_TLSv1_1;
      break;
    case LT_TLSv1_2:
      minimo = CURL_SSLVERSION_TLSv1_2;
      maximo = CURL_SSLVERSION_TLSv1_2;
      break;
    case LT_TLSv1_3:
      minimo = CURL_SSLVERSION_TLSv1_3;
      maximo = CURL_SSLVERSION_TLSv1_3;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- httpOpenSSL

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ssl) : TDFeHttpCurl(ssl) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia() const {
  return std::make_unique<TDFeHttpOpenSSL>(FpDFeSSL());
}

TParametrosHttp TDFeHttpOpenSSL::LerParametros() const {
  TParametrosHttp p = TDFeSSLHttpClass::LerParametros();
  if (p.UseCertificateHTTP) {
    // Used as it is: with nothing loaded yet no client certificate goes.
    p.CertPFXData = FpDFeSSL().SSLCryptClass().CertPFXData();
    p.Senha = FpDFeSSL().Senha();
  }
  return p;
}

void TDFeHttpOpenSSL::VerificarSuporteSSLType(TSSLType tipo) {
  // OpenSSL 3 has dropped SSL 2 and SSL 3; every TLS version is there.
  if (tipo != LT_SSLv2 && tipo != LT_SSLv3) return;
  // Indexed by the enum's value, so the names must stay in the order of TSSLType.
  static const char* const NOMES[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                      "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
  throw EVUVeDFeException(QStringLiteral("%1, não suporta %2")
                              .arg(QString::fromUtf8(OpenSSL_version(OPENSSL_VERSION)), QString::fromLatin1(NOMES[tipo])));
}

void TDFeHttpOpenSSL::ConfigurarConexao() {
  TDFeSSLHttpClass::ConfigurarConexao();
  FLastErrorMsg.clear();
  FSocketLastErrorDesc.clear();
  const TParametrosHttp p = Parametros();
  FHTTP = NovoPedido(p);
  FHTTP.headers.append(http::Header("Content-Type", MimeType.toUtf8()));
  FHTTP.headers.append(http::Header("User-Agent", "Synapse OpenSSL VUVe/1.0"));
  if (!SoapAction.isEmpty()) FHTTP.headers.append(http::Header("SOAPAction", '"' + SoapAction.toUtf8() + '"'));
  for (const QString& linha : HeaderReq) {
    const qsizetype dois = linha.indexOf(QLatin1Char(':'));
    // Splits at the first colon only: "X-Id: a:b" gives the name X-Id and the value "a:b". Lines
    // without a colon, or starting with one, are skipped.
    if (dois > 0) FHTTP.headers.append(http::Header(linha.left(dois).trimmed().toUtf8(), linha.mid(dois + 1).trimmed().toUtf8()));
  }
  if (p.UseCertificateHTTP && !p.CertPFXData.isEmpty()) {
    FHTTP.clientPfx = p.CertPFXData;
    FHTTP.clientPfxPassword = p.Senha;
  }
  try {
    VerificarSuporteSSLType(p.SSLType);
  } catch (const EVUVeDFeException& e) {
    // NovoPedido has already published a token for a request that will not be sent; it is
    // withdrawn before the error is raised.
    PedidoEncerrado();
    GerarErroHTTP(QString::fromUtf8(e.what()));
  }
  FHTTP.body = DataReq;
}

void TDFeHttpOpenSSL::Execute() {
  TDFeSSLHttpClass::Execute();
  FHTTP.method = Method.toUpper().toLatin1();
  FHTTP.url = URL;
  const http::Response r = http::send(FHTTP);
  PedidoEncerrado();
  // The codes and libcurl's text are stored before the test below, so they can still be read after
  // the exception.
  HTTPResultCode = r.status();
  InternalErrorCode = r.curlCode();
  FSocketLastErrorDesc = r.curlError();
  if (!r.answered())
    GerarErroHTTP(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n%4")
                      .arg(InternalErrorCode)
                      .arg(HTTPResultCode)
                      .arg(URL, LastErrorDesc()));
  // Only the lack of an answer raises; an HTTP error status arrives here with its body, and the
  // caller judges it by HTTPResultCode.
  DataResp = r.body();
  HeaderResp.clear();
  if (!r.statusLine().isEmpty()) HeaderResp << QString::fromLatin1(r.statusLine());
  for (const http::Header& h : r.headers()) HeaderResp << QString::fromLatin1(h.first + ": " + h.second);
}

QString TDFeHttpOpenSSL::LastErrorDesc() const {
  // libcurl's text wins over the composed message; the latter serves errors raised before sending,
  // such as a refused SSLType.
  return FSocketLastErrorDesc.isEmpty() ? FLastErrorMsg : FSocketLastErrorDesc;
}

void TDFeHttpOpenSSL::GerarErroHTTP(const QString& msg) {
  FLastErrorMsg = msg;
  throw EVUVeDFeException(msg);
}

}  // namespace dfe
