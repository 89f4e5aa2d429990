#pragma once
// Stand-ins for what a fiscal component links: a mail component that records
// each call as a line, and a middleware that answers nothing.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "fiscal/dfe/Diviveviri.h"
#include "platform/mail/VUVeMail.h"

namespace kvtest {

class MailGravador : public mail::TVUVeMail {
 public:
  QStringList chamadas;
  void Clear() override { chamadas << QStringLiteral("Clear"); }
  void AddAddress(const QString& e, const QString& n) override { chamadas << QStringLiteral("To:") + e + n; }
  void AddCC(const QString& e, const QString& n) override { chamadas << QStringLiteral("CC:") + e + n; }
  void AddBCC(const QString& e, const QString& n) override { chamadas << QStringLiteral("BCC:") + e + n; }
  void AddReplyTo(const QString& e, const QString& n) override { chamadas << QStringLiteral("ReplyTo:") + e + n; }
  void setSubject(const QString& s) override { chamadas << QStringLiteral("Subject:") + s; }
  void setBody(const QString& s) override { chamadas << QStringLiteral("Body:") + s; }
  void setAltBody(const QString& s) override { chamadas << QStringLiteral("AltBody:") + s; }
  void ClearAttachments() override { chamadas << QStringLiteral("ClearAttachments"); }
  void AddAttachment(const QByteArray& d, const QString& n) override {
    chamadas << QStringLiteral("Attach:") + n + QStringLiteral("=") + QString::fromUtf8(d);
  }
  void AddAttachmentFile(const QString& a, const QString& d) override { chamadas << QStringLiteral("File:") + a + d; }
  void Send() override { chamadas << QStringLiteral("Send"); }
};

class DiviveviriNulo : public dfe::TVUVeDiviveviri {
 public:
  void Clear() override {}
  void SetNomeMetodo(const QString&, bool) override {}
  void AdicionarParametro(const QString&, const QString&) override {}
  QString Enviar(bool) override { return QString(); }
  QStringList Respostas() const override { return {}; }
};

}  // namespace kvtest
