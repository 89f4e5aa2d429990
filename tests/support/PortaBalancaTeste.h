#pragma once
// A scale on a port of its own: each request the scale writes is answered
// with the next frame of the list (none left: silence); `recusar` makes the
// port refuse to open.
#include <QByteArray>
#include <QList>
#include <utility>

#include "platform/devices/PrinterPorts.h"

namespace kvtest {

class PortaBalancaTeste : public dev::PortaImpressora {
 public:
  explicit PortaBalancaTeste(QList<QByteArray>* respostas, bool recusar = false)
      : respostas_(respostas), recusar_(recusar) {}
  QString descricao() const override { return QStringLiteral("balanca"); }
  void abrir() override {
    if (recusar_) throw dev::PosPrinterErro(QStringLiteral("Porta ocupada"));
    aberta_ = true;
  }
  bool aberta() const override { return aberta_; }
  void escrever(const QByteArray&) override {
    if (!respostas_->isEmpty()) pendente_ = respostas_->takeFirst();
  }
  QByteArray ler(int, int) override { return std::exchange(pendente_, QByteArray()); }
  void fechar() override { aberta_ = false; }

 private:
  QList<QByteArray>* respostas_;
  bool recusar_;
  bool aberta_ = false;
  QByteArray pendente_;
};

}  // namespace kvtest
