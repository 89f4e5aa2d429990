#pragma once
// A mail component that records every call instead of sending, for the
// fiscal components' mail operations.
#include <QStringList>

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

}  // namespace kvtest
