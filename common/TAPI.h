#pragma once
// The HTTP helper of the channel clients: one request at a time, prepared in
// its properties and sent with Consumir (or ConsumirUpload for a file), over
// the program's HTTP client (platform/http: TLS 1.2 or later, certificates
// always verified, against the system's authorities and the CA bundle of the
// setting config.ini [INSTALACAO] CA_BUNDLE when one is given).
//
// Every call is logged through TFuncoesIFood::GravarLog in the area Dir_Log
// (empty: the general log): "URL: <address> - Response Code: <code>", the
// answer, two empty lines. Addresses, bodies and answers pass through the
// credential mask first, so no token, secret or password reaches a log.
//
// Consumir never raises: a request that got no answer (refused, time-out,
// refused certificate) leaves resposeCode at -1 and answers an empty text.
// With ErroHttpLevanta an HTTP status of 400 or more counts the same way (the
// status line is logged as the failure; StatusLine() still shows it).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/FuncoesIFood.h"
#include "platform/http/HttpClient.h"

// A log view: receives one line at a time, the newest last.
using TLogView = std::function<void(const QString& linha)>;

// The installation's certificate authorities beside the system's: config.ini
// [INSTALACAO] CA_BUNDLE (a PEM file); empty when none is given.
QString AutoridadesInstalacao();

class TAPI {
 public:
  TAPI();

  QString URL;
  QByteArray Method = "GET";  // GET, POST, PUT (PUT as POST)
  // The body's lines; sent as UTF-8, each followed by CR LF. No line: an empty body.
  // With Formulario, each line is "name=value" and the body is the form
  // "name=value&..." with the values percent-encoded, no trailing line break.
  QStringList Params;
  bool Formulario = false;
  // The request's content type and further headers.
  QByteArray ContentType;
  QList<http::Header> CustomHeaders;
  // Time the answer may take, in milliseconds.
  int ReadTimeout = 30000;
  // The same for ConsumirUpload, which sends a whole file first.
  int UploadTimeout = 90000;
  // The HTTP status of the last answer; -1 when the last request got none.
  int resposeCode = -1;
  // Statuses of 400 and more are failures (empty answer, resposeCode -1).
  bool ErroHttpLevanta = false;
  // Log area of the calls ("IFOOD\\"); empty: the general log.
  QString Dir_Log;
  // Extra certificate authorities (PEM file); default the CA_BUNDLE setting.
  QString CaFile;
  TLogView memo;

  // Sends the request. The answer text (POST and PUT: only for status 200;
  // GET: whatever the status unless ErroHttpLevanta), accents removed.
  QString Consumir();

  // POSTs the bytes of the file to URL with the headers set (UploadTimeout). The answer
  // for status 200, else empty; accents removed. resposeCode stays -1 (the
  // caller judges by the answer); a missing file is logged like a failure.
  QString ConsumirUpload(const QString& pFileName);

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

  // The form body of the fields: "a=1&b=x%20y".
  static QByteArray CorpoFormulario(const QList<QPair<QString, QString>>& campos);

 private:
  http::Response enviar(http::Request pedido);
  void log(const QString& texto) const;
  // Logs the failure of a call: the reason, a blank, WWW-Authenticate.
  void logFalha(const QString& motivo) const;
  QByteArray statusLine_;
  QList<http::Header> cabecalhosResposta_;
};
