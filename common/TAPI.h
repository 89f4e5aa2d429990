#pragma once
// The HTTP helper of the channel clients: one request at a time, prepared in
// its properties and sent with Consumir, over the program's HTTP client
// (platform/http: TLS 1.2 or later, certificates verified).
//
// Consumir never raises: a request that got no answer (refused, time-out,
// refused certificate) leaves resposeCode at -1 and answers an empty text.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/http/HttpClient.h"

// The channel units' logging helper; in Kestrova it writes nothing.
class TFuncoesIFood {
 public:
  void GravarLog(const QString& /*msg*/) {}
};

// A log view: receives one line at a time, the newest last.
using TLogView = std::function<void(const QString& linha)>;

class TAPI {
 public:
  TAPI() = default;

  QString URL;
  QByteArray Method = "GET";  // GET, POST, PUT
  // The body's lines; sent as UTF-8, each followed by CR LF. No line: an empty body.
  QStringList Params;
  // The request's content type and further headers.
  QByteArray ContentType;
  QList<http::Header> CustomHeaders;
  // Time the answer may take, in milliseconds.
  int ReadTimeout = 30000;
  // The HTTP status of the last answer; -1 when the last request got none.
  int resposeCode = -1;
  TLogView memo;

  // Sends the request. The answer text (POST: only for status 200; GET and
  // PUT: whatever the status), accents removed, line breaks kept.
  QString Consumir();

  // POSTs form fields (application/x-www-form-urlencoded, in the order given,
  // values percent-encoded) to the address with the headers given. Sets
  // resposeCode, the status line and the headers of the answer and answers its
  // text. A request that got no answer raises std::runtime_error (its message
  // names the reason, never a field's value).
  QString EnviarFormulario(const QString& endereco, const QList<QPair<QString, QString>>& campos,
                           const QList<http::Header>& cabecalhos);

  // Empties the body lines, the headers and the last answer.
  void Limpar();

  // Of the last answer: its status line ("HTTP/1.1 202 Accepted") and one header.
  const QByteArray& StatusLine() const { return statusLine_; }
  QByteArray Cabecalho(const QByteArray& nome) const;

 private:
  http::Response enviar(http::Request pedido);
  QByteArray statusLine_;
  QList<http::Header> cabecalhosResposta_;
};
