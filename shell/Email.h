#pragma once
// The system's e-mail: an HTML message with file attachments sent from the
// installation's own sender account (the cash-closing report, the fiscal
// documents, the accounting archives).
//
// The account is a setting of the installation, config.ini [INSTALACAO]:
//   EMAIL_REMETENTE   sender address, also the SMTP user name
//   EMAIL_SMTP_HOST   SMTP server
//   EMAIL_SMTP_PORTA  port (465 when missing): TLS from the first byte, no STARTTLS
//   EMAIL_SMTP_SENHA  password, stored through the secret module (platform/security/Segredos.h)
//   EMAIL_SMTP_CA     certificate authorities (PEM file) trusted in place of the
//                     system's, for a server with a private certificate; empty: the system's
#include <QString>
#include <QStringList>

#include <QByteArray>
#include <QList>
#include <QPair>

#include "platform/mail/Smtp.h"
#include "platform/mail/VUVeMail.h"

struct ContaEmail {
  QString remetente;
  QString host;
  int porta = 465;
  QString senha;
  QString caFile;
};

// The account as stored (the password deciphered; empty when it does not
// decipher on this computer).
ContaEmail LerContaEmail();
// Stores the account (the password through the secret module).
void GravarContaEmail(const ContaEmail& conta);

// The message EnviarEmail sends: from "Sistema Zandri Tech" <sender>, to each
// address of the recipient text (separated by ";" or ",") as "Cliente Zandri
// Tech", the body text inside one h2 element of an XHTML page (the text
// escaped, line breaks kept), and every path of the list that names an
// existing file, in list order (the others left out).
mail::Mensagem MensagemEmail(const QString& remetente, const QString& destinatario, const QString& assunto,
                             const QString& mensagem, const QStringList& anexos);

// Sends the message. Never raises: a failure (server, TLS, login, an address)
// is shown as "Erro no envio do email, detalhe: " + why, on the GUI thread (a
// worker's call hands the message to it and returns). The attachment files are
// left as they are. Safe on any thread. True when it was sent.
bool EnviarEmail(const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QStringList& anexos);
// The same with blind copies (recipients of the one message, named in no
// header) and the addresses a reply goes to (its Reply-To header).
bool EnviarEmail(const QString& destinatario, const QString& assunto, const QString& mensagem,
                 const QStringList& anexos, const QStringList& copiasOcultas, const QStringList& responderPara);

// The fiscal components' mail component (their MAIL) over EnviarEmail: one
// message, the recipients and copies in its To header, the blind copies as
// recipients named in no header, the reply-to addresses in its Reply-To
// header; the body goes as plain text (the alternative body when there is
// one), attached bytes travel as files of a temporary folder under their
// names. Sends on the caller's thread; a failure is shown as EnviarEmail
// shows it.
class TEmailSistema : public mail::TVUVeMail {
 public:
  using mail::TVUVeMail::TVUVeMail;

  void Clear() override;
  void AddAddress(const QString& email, const QString& nome = QString()) override;
  void AddCC(const QString& email, const QString& nome = QString()) override;
  void AddBCC(const QString& email, const QString& nome = QString()) override;
  void AddReplyTo(const QString& email, const QString& nome = QString()) override;
  void setSubject(const QString& assunto) override { assunto_ = assunto; }
  void setBody(const QString& corpo) override { corpo_ = corpo; }
  void setAltBody(const QString& corpo) override { corpoAlternativo_ = corpo; }
  void ClearAttachments() override;
  void AddAttachment(const QByteArray& dados, const QString& nome) override;
  void AddAttachmentFile(const QString& arquivo, const QString& descricao = QString()) override;
  void Send() override;

  // What Send sends (tests).
  const QStringList& Destinatarios() const { return destinatarios_; }
  const QStringList& CopiasOcultas() const { return copiasOcultas_; }
  const QStringList& ResponderPara() const { return responderPara_; }
  // True when every message went.
  bool Enviado() const { return enviado_; }

 private:
  QStringList destinatarios_, copiasOcultas_, responderPara_;
  QString assunto_, corpo_, corpoAlternativo_;
  QStringList arquivos_;
  QList<QPair<QString, QByteArray>> dados_;
  bool enviado_ = false;
};
