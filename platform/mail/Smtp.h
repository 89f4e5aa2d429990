#pragma once
// Sending e-mail over SMTP (libcurl), TLS from the first byte (implicit TLS,
// "smtps", port 465 by default; no STARTTLS), with the server's certificate
// chain and host name verified.
//
// A message is a plain value; enviar() builds it as MIME (an HTML body and file
// attachments, UTF-8 throughout), sends it and disconnects. It is a blocking
// call on its own curl handle, safe on any thread, and raises nothing: the
// result says what went wrong in Portuguese. The password never appears in a
// result or a log.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct Endereco {
  QString email;
  QString nome;  // display name; may be empty
};

struct Conta {
  QString host;
  int porta = 465;
  QString usuario;
  QString senha;
  // Certificate authorities (PEM file) trusted in place of the system's; empty: the system's.
  QString caFile;
  int connectTimeoutMs = 15000;
  int timeoutMs = 120000;  // the whole send
};

struct Anexo {
  QString arquivo;  // path of the file
  QString nome;     // name shown to the recipient; empty: the file's name
};

struct Mensagem {
  Endereco remetente;
  QList<Endereco> destinatarios;
  // Blind copies: recipients of this same message, named in no header.
  QList<Endereco> copiasOcultas;
  // The addresses a reply goes to (the Reply-To header); empty: the sender.
  QList<Endereco> responderPara;
  QString assunto;
  QString html;  // the body, an HTML document
  QList<Anexo> anexos;
};

struct Resultado {
  bool ok = false;
  QString erro;  // why it failed; empty when sent
};

// The message as sent (RFC 5322 / MIME). Header texts are encoded (RFC 2047),
// line breaks in them are removed; attachments are read here, and a file that
// cannot be read raises std::runtime_error. The blind copies are in no header
// (enviar gives them to the server as recipients); without recipients the To
// header reads "undisclosed-recipients:;".
QByteArray MontarMensagem(const Mensagem& mensagem);

// True for an address that can go into the envelope: one "local@domain"
// without blanks, control characters or angle brackets.
bool EnderecoValido(const QString& email);

Resultado enviar(const Conta& conta, const Mensagem& mensagem);

}  // namespace mail
