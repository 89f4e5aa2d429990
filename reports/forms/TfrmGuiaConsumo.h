#pragma once
// "Guia Consumo": the parking and agency amounts paid to a guide on a day
// (one GUIA_CONSUMO row per guide and day), asked before the guide's pass-on
// slip. Enter moves from parking to agency and confirms there; Esc cancels.
// "Cancelar" writes nothing and leaves both amounts at 0.
#include <QDateTime>
#include <QLineEdit>

#include "shell/forms/TfrmModelo.h"

class TfrmGuiaConsumo : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmGuiaConsumo(QWidget* owner = nullptr);
  ~TfrmGuiaConsumo() override;

  int id_guia = 0;
  QDateTime data;
  bool Confirmou = false;
  bool ModoAlterar = false;

  QLineEdit* edEstacionamento;
  QLineEdit* edAgenciamento;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btConfirmarClick();
  void btCancelarClick();
  double Estacionamento() const;
  double Agenciamento() const;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  QDateTime Dia() const;
};
