#pragma once
// The WhatsApp messaging gateway: where a company's messages go and the
// requests it takes.
//
// A message is one POST of a JSON object to <base address>/api/WhatsGw/Send
// (the base address is an installation setting, WHATS_URL_GATEWAY); the
// gateway's HTTP status says whether it took it. The members go in a fixed
// order, every value a JSON string:
//   text:     apikey, phone_number, contact_phone_number, message_custom_id,
//             message_type "text", message_body, check_status "1";
//   document: apikey, phone_number, contact_phone_number, message_custom_id,
//             message_type "document", message_body (the file in Base64 without
//             line breaks), download "1", message_body_mimetype
//             "application/pdf", message_body_filename.
//
// The key is a secret: it is never logged or shown, and no error text here
// carries it. Usable on any thread (the caller passes its connection).
#include <QByteArray>
#include <QString>

namespace db {
class Connection;
}

struct GatewayWhats {
  QString url;           // base address; empty: no gateway set on this installation
  QString chave;         // apikey: EMPRESAS.TOKEN_WHATS, else the installation's WHATS_CHAVE_PADRAO
  QString remetente;     // phone_number: EMPRESAS.TELEFONE_WHATS, else WHATS_TELEFONE_PADRAO
  QString destinatario;  // contact_phone_number: the owner's telephone (DestinatarioWhats)
  QString telefoneProprietario;  // EMPRESAS.telefone_proprietario as typed
};

// "55" and the digits of the telephone; empty when it has no digit. The
// gateway takes digits only: blanks, dots and the like inside the number are
// left out, not just the punctuation at its ends.
QString DestinatarioWhats(const QString& telefone);

// The gateway of the company: telefone_proprietario, TOKEN_WHATS (a stored
// secret or an older clear value) and TELEFONE_WHATS of its EMPRESAS row, with
// the installation's settings where the row has none.
GatewayWhats LerGatewayWhats(db::Connection& conexao, int idEmpresa);

// The same for the cash reports: the recipient is the owner's telephone as
// ContatoWhatsProprietario makes it (blanks inside kept, so a number written
// with one is not taken).
GatewayWhats LerGatewayWhatsCaixa(db::Connection& conexao, int idEmpresa);

QByteArray CorpoTextoWhats(const GatewayWhats& gateway, const QString& idMensagem, const QString& texto);
QByteArray CorpoDocumentoWhats(const GatewayWhats& gateway, const QString& idMensagem, const QString& base64,
                               const QString& nomeArquivo = QStringLiteral("RelatorioCaixa.pdf"));

// The owner's telephone as the cash reports send to it: trimmed, without the
// characters ' * - ( ) [ ] { } " / (blanks inside are kept), with "55" in front
// when anything is left. Only a result of 13 characters is a number to send to.
QString ContatoWhatsProprietario(const QString& telefoneProprietario);

// The gateway's answer to one post: its HTTP status (0 when none came, or when
// no gateway address is set) and its text; erro says why nothing came.
struct RespostaWhats {
  int status = 0;
  QString texto;
  QString erro;
  bool aceita() const { return status == 200; }
};

// Posts the body to the gateway, each call on a request of its own (so a
// report's send never shares anything with the queue sender of the timer).
RespostaWhats EnviarWhatsResposta(const GatewayWhats& gateway, const QByteArray& corpo);
// The same, the status only.
int EnviarWhats(const GatewayWhats& gateway, const QByteArray& corpo);
