#pragma once
// TfrmVendaFiadoCrediario ("Controle de à Prazo / Crediário"): the instalment
// plan of the part of a sale paid on account. The closings open it by class
// name through the form factory with (sale, customer, on-account amount):
//
//   auto f = CriarFormulario("TfrmVendaFiadoCrediario", owner, {idVenda, idCliente, valorFiado});
//
// show it modally (or, without showing it, run FormShow and btConfirmaClick),
// and when Tag is 1 read the chosen customer id_cliente and every row of
// cdsParcelasFiado. What the dialog does itself (the plan from the customer's
// balance and the payment term, the credit-limit check) is the dialog's own
// part: until it is registered under its name the factory refuses to create
// it, and a closing on account stops with that message.
#include <QDate>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModelo.h"

class QLineEdit;

class TfrmVendaFiadoCrediario : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmVendaFiadoCrediario(QWidget* sender, int id_venda, int id_cliente, double valor_fiado);
  ~TfrmVendaFiadoCrediario() override;

  QLineEdit* edCodCliente;  // the customer box (the delivery closings disable it)

  int id_venda = 0;
  int id_cliente = 0;  // the chosen customer after a confirm
  double valor_fiado = 0.0;
  double valor_parcela_saldo = 0.0;  // the part paid from the customer's balance

  // The plan, one row per instalment: documento (text), vencimento (date),
  // valor (money) and parcela_saldo_cliente (the line paid from the customer's
  // balance, which is no receivable).
  db::MemTable cdsParcelasFiado;

  // Builds the plan.
  void FormShow() override = 0;
  // Checks the plan and sets Tag to 1.
  virtual void btConfirmaClick() = 0;
};

// One instalment of the plan as the closings read it.
struct ParcelaFiado {
  QString documento;
  QDate vencimento;
  double valor = 0.0;
  bool parcela_saldo_cliente = false;
};
QVector<ParcelaFiado> LerParcelasFiado(TfrmVendaFiadoCrediario& dialogo);
