#pragma once
// Counts what one operation sends to the server on a connection (statements
// and round trips, through the query layer), keeping each statement's text so
// a failing count shows what came in. A later change that adds round trips to
// a hot path fails the test that holds its count.
#include <QStringList>

#include "platform/db/Connection.h"

namespace kvtest {

class ContagemInstrucoes {
 public:
  explicit ContagemInstrucoes(db::Connection& c) : c_(c), anterior_(std::move(c.OnStatement)) {
    inicioInstrucoes_ = c.statementCount();
    inicioIdas_ = c.roundTripCount();
    c_.OnStatement = [this](const db::SentStatement& s) {
      textos_ << QString::fromUtf8(s.sql).simplified();
      if (anterior_) anterior_(s);
    };
  }
  ~ContagemInstrucoes() { c_.OnStatement = std::move(anterior_); }
  ContagemInstrucoes(const ContagemInstrucoes&) = delete;
  ContagemInstrucoes& operator=(const ContagemInstrucoes&) = delete;

  long long instrucoes() const { return c_.statementCount() - inicioInstrucoes_; }
  long long idas() const { return c_.roundTripCount() - inicioIdas_; }
  const QStringList& textos() const { return textos_; }
  // The statements one per line, numbered (for a failure's message).
  std::string lista() const {
    QString s;
    for (int i = 0; i < textos_.size(); ++i) s += QStringLiteral("%1: %2\n").arg(i + 1).arg(textos_[i].left(220));
    return s.toStdString();
  }
  void zerar() {
    inicioInstrucoes_ = c_.statementCount();
    inicioIdas_ = c_.roundTripCount();
    textos_.clear();
  }

 private:
  db::Connection& c_;
  std::function<void(const db::SentStatement&)> anterior_;
  long long inicioInstrucoes_ = 0;
  long long inicioIdas_ = 0;
  QStringList textos_;
};

}  // namespace kvtest
