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
#include <functional>

namespace http {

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
  bool followRedirects = false;
  // Refuse TLS below 1.2 (the channels whose service asks for it).
  bool tls12Minimo = false;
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

 private:
  friend Response send(const Request&);
  int status_ = 0;
  QByteArray statusLine_;
  QByteArray body_;
  QList<Header> headers_;
  QString error_;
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
