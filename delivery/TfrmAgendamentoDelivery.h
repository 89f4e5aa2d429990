#pragma once
// TfrmAgendamentoDelivery ("Delivery - Encomenda"): the delivery date, time
// and observation of the order open in the entry form. It edits that form's
// order record (given to it): "Confirmar" keeps a date and time from now on
// in the record (written when the order is saved or confirmed), "Cancelar"
// drops every unposted change of the record.
#include <QLineEdit>

#include "delivery/PedidoDelivery.h"
#include "shell/forms/TfrmModelo.h"

class TfrmAgendamentoDelivery : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmAgendamentoDelivery(QWidget* owner, TPedidoDelivery& pedido);

  QLineEdit* edData;        // "Data", dd/MM/yyyy
  QLineEdit* edHora;        // "Hora", HH:mm
  QLineEdit* edObservacao;  // "Observação"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmarClick();
  void btCancelarClick();

  // True when a delivery at that date and time is not in the past (an
  // invalid date counts as past; an invalid time as the start of the day).
  static bool DataValida(const QDate& data, const QTime& hora, const QDateTime& agora);

 private:
  TPedidoDelivery& pedido_;
};
