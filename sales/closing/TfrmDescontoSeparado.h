#pragma once
// "Desconto": a percentage or an amount off a whole sale, with a required
// reason. The dialog owns no amounts: each change asks the calling form to
// recompute its discount (aplicaDesconto) and shows what that form now holds.
// The counter closing and the delivery closing are its owners; the caller
// records the confirmed discount itself (FConfirmouOperacao, edtMotivo).
#include "platform/ui/CampoValor.h"
#include "shell/forms/TfrmModelo.h"

class QLineEdit;

// What the discount dialog needs of the form it serves.
class DonoDescontoSeparado {
 public:
  virtual ~DonoDescontoSeparado() = default;
  // tipo 1: VlrDesc is a percentage; tipo 2: an amount. Recomputes the form's
  // discount amount and percentage (and its totals).
  virtual void aplicaDesconto(int tipo, double VlrDesc) = 0;
  virtual double desconto() const = 0;
  virtual double desconto_percent() const = 0;
};

class TfrmDescontoSeparado : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmDescontoSeparado(QWidget* owner = nullptr);

  // Exactly one owner: FormBalcao, or FormDelivery together with delivery = true.
  DonoDescontoSeparado* FormBalcao = nullptr;
  DonoDescontoSeparado* FormDelivery = nullptr;
  bool delivery = false;
  bool modo_touch = false;
  bool FConfirmouOperacao = false;

  TCampoValor* edDescontoPercent;
  TCampoValor* edDescontoValor;
  QLineEdit* edtMotivo;

  void FormShow() override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void AplicarPercentual();
  void AplicarValor();
  void btConfirmarClick();
  void btCancelarClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DonoDescontoSeparado* dono() const;
  void mostrar(int casas);
  bool aplicando_ = false;
};
