#pragma once
// A connection killed at a chosen statement: the server process of the
// connection is terminated (and gone) the moment the first statement whose
// text matches is about to be sent, so that statement and everything after it
// meet a dead connection, as when a terminal's link drops right there. The
// kill waits for the process to end (pg_terminate_backend with a time-out),
// so nothing depends on timing.
#include <QRegularExpression>
#include <QString>
#include <memory>

#include "platform/db/Connection.h"

namespace kvtest {

class MorteNaInstrucao {
 public:
  // `carrasco`: another connection of the same cluster (kept by this object).
  MorteNaInstrucao(db::Connection& vitima, std::unique_ptr<db::Connection> carrasco, const QString& padrao)
      : vitima_(vitima), carrasco_(std::move(carrasco)),
        padrao_(padrao, QRegularExpression::CaseInsensitiveOption), pid_(vitima.backendPid()) {
    vitima_.OnStatement = [this](const db::SentStatement& s) {
      if (morreu_ || !padrao_.match(QString::fromUtf8(s.sql)).hasMatch()) return;
      morreu_ = true;
      instrucao_ = QString::fromUtf8(s.sql);
      carrasco_->exec(QStringLiteral("select pg_terminate_backend($1, 10000)"), {QVariant(pid_)});
    };
  }
  ~MorteNaInstrucao() { vitima_.OnStatement = nullptr; }
  MorteNaInstrucao(const MorteNaInstrucao&) = delete;
  MorteNaInstrucao& operator=(const MorteNaInstrucao&) = delete;

  bool morreu() const { return morreu_; }
  // The statement that met the kill.
  const QString& instrucao() const { return instrucao_; }

 private:
  db::Connection& vitima_;
  std::unique_ptr<db::Connection> carrasco_;
  QRegularExpression padrao_;
  int pid_;
  bool morreu_ = false;
  QString instrucao_;
};

}  // namespace kvtest
