#pragma once
// The one HTTP client of the program (libcurl).
//
// Every web client (web store, online menu, iFood, WhatsApp gateway, update
// server, postal-code and CNPJ lookups, messages service) sends through here.
// A request is a plain value and send() is a blocking call that owns its own
// curl handle, so it is safe on any thread (workers included) and never
// touches a widget.
//
// TLS is verified: the server's certificate chain against the system's
// authorities (or the caFile given) and the host name. Nothing here turns that
// off.
//
// send() raises nothing for network trouble: a request that got no HTTP
// answer (refused, time-out, TLS failure, bad address) comes back with
// answered() false and error() saying why in Portuguese. An HTTP error status
// is an answer: its status and body come back.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

struct ssl_ctx_st;

namespace http {

// Lets another thread end a request under way: abortar() closes its
// connection, so a send() blocked on the network returns at once with
// CURLE_ABORTED_BY_CALLBACK. One object per request; abortar() before the
// request starts makes it fail at its first step.
class Cancelamento {
 public:
  void abortar();
  bool abortado() const { return abortado_.load(); }

 private:
  friend class Conexao;
  std::atomic<bool> abortado_{false};
  std::mutex lock_;
  int socket_ = -1;
};

using Header = QPair<QByteArray, QByteArray>;

struct Request {
  QByteArray method = "GET";  // GET, POST, PUT, PATCH, DELETE ...
  QString url;
  QList<Header> headers;
  QByteArray body;  // sent as is (set the Content-Type header yourself)
  int connectTimeoutMs = 10000;
  int timeoutMs = 30000;  // the whole request, answer included
  // Extra certificate authorities (PEM file) trusted besides the system's.
  QString caFile;
  // Client certificate for mutual TLS (PEM files); empty: none.
  QString clientCertFile;
  QString clientKeyFile;
  // Extra certificate authorities: a folder of hashed PEM files (c_rehash).
  QString caPath;
  // Further authorities added to the store libcurl filled with the system's
  // (whatever caFile and caPath say): files of one or more certificates, PEM
  // or DER, or folders of such files under any names (an authority's
  // published chain unpacked as it comes). A file that holds no certificate
  // adds nothing.
  QStringList autoridadesExtras;
  // Client certificate for mutual TLS from PKCS#12 bytes and their password.
  QByteArray clientPfx;
  QByteArray clientPfxPassword;
  // Or set up by the caller on the TLS context (certificate and key of a
  // store context); returns false to refuse the request.
  std::function<bool(ssl_ctx_st*)> clientTls;
  bool followRedirects = false;
  // Refuse TLS below 1.2 (the channels whose service asks for it).
  bool tls12Minimo = false;
  // TLS versions allowed, as libcurl's CURL_SSLVERSION_* numbers (0: libcurl's
  // default); overrides tls12Minimo when set.
  long tlsMinimo = 0;
  long tlsMaximo = 0;
  // Explicit proxy ("host:port"); empty: direct, or the environment's
  // (http_proxy ...) unless ignorarProxyAmbiente.
  QString proxy;
  bool ignorarProxyAmbiente = false;
  QString proxyUser, proxyPassword;
  // Another thread may end the request through it; empty: not abortable.
  std::shared_ptr<Cancelamento> cancelamento;
  // Called on the sending thread while the answer's body arrives: the bytes so
  // far and the whole size (0 while unknown). Empty: not called.
  std::function<void(qint64 recebidos, qint64 total)> progresso;
};

class Response {
 public:
  // True when the server answered (any HTTP status).
  bool answered() const { return status_ > 0; }
  // True for an answer in 200..299.
  bool ok() const { return status_ >= 200 && status_ < 300; }
  int status() const { return status_; }
  // The answer's status line as sent ("HTTP/1.1 202 Accepted"); empty when not answered.
  const QByteArray& statusLine() const { return statusLine_; }
  const QByteArray& body() const { return body_; }
  // The answer's header value (name without regard to case); empty when absent.
  QByteArray header(const QByteArray& name) const;
  const QList<Header>& headers() const { return headers_; }
  // Why there was no answer; empty when answered.
  const QString& error() const { return error_; }
  // libcurl's code of the failure (0 when answered) and its own text.
  int curlCode() const { return curlCode_; }
  const QString& curlError() const { return curlError_; }

 private:
  friend Response send(const Request&);
  int status_ = 0;
  QByteArray statusLine_;
  QByteArray body_;
  QList<Header> headers_;
  QString error_;
  int curlCode_ = 0;
  QString curlError_;
};

Response send(const Request& request);

// Convenience forms.
Response get(const QString& url, const QList<Header>& headers = {}, int timeoutMs = 30000);
Response post(const QString& url, const QByteArray& body, const QByteArray& contentType,
              const QList<Header>& headers = {}, int timeoutMs = 30000);

// Percent-encodes a query value (RFC 3986 unreserved characters kept).
QString encodeQueryValue(const QString& value);

// Percent-encodes one path segment: everything but the RFC 3986 unreserved
// characters, and a segment "." or ".." as "%2E", so no value changes the path.
QString encodePathSegment(const QString& value);

// libcurl's one-time global set-up; send() calls it. Thread-safe.
void initialise();

}  // namespace http
