#pragma once
// The mail component the fiscal components send their documents through: a
// message built step by step (recipients, subject, bodies, attachments), then
// sent. The program's implementation sends through the installation's account
// (shell/Email.h); tests record what they are given.
//
// A QObject so that whoever links one (a fiscal component's MAIL) holds a
// QPointer and is cleared when it goes.
#include <QByteArray>
#include <QObject>
#include <QString>

namespace mail {

class TVUVeMail : public QObject {
 public:
  using QObject::QObject;
  ~TVUVeMail() override = default;

  // Forgets recipients, copies, reply-to addresses, subject and bodies.
  virtual void Clear() = 0;
  virtual void AddAddress(const QString& email, const QString& nome = QString()) = 0;
  virtual void AddCC(const QString& email, const QString& nome = QString()) = 0;
  virtual void AddBCC(const QString& email, const QString& nome = QString()) = 0;
  virtual void AddReplyTo(const QString& email, const QString& nome = QString()) = 0;
  virtual void setSubject(const QString& assunto) = 0;
  // The body (HTML or plain) and its plain alternative.
  virtual void setBody(const QString& corpo) = 0;
  virtual void setAltBody(const QString& corpo) = 0;

  virtual void ClearAttachments() = 0;
  // Bytes attached under a name, as an ordinary attachment.
  virtual void AddAttachment(const QByteArray& dados, const QString& nome) = 0;
  // A file attached under its own name.
  virtual void AddAttachmentFile(const QString& arquivo, const QString& descricao = QString()) = 0;

  // Sends the message; the component decides whether on a thread of its own.
  virtual void Send() = 0;
};

}  // namespace mail
