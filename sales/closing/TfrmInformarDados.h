#pragma once
// "Informar Dados": one line of free text under a title the caller sets
// (lblTitulo). The caller presets edtMemo, shows the form and takes edtMemo
// only when Confirmou is true and the text is not empty. Registered as
// "TfrmInformarDados" (owner only).
#include "shell/forms/TfrmModelo.h"

class QLabel;
class QLineEdit;

class TfrmInformarDados : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(bool Confirmou MEMBER Confirmou)
 public:
  explicit TfrmInformarDados(QWidget* owner = nullptr);

  QLabel* lblTitulo;
  QLineEdit* edtMemo;
  bool Confirmou = false;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmarClick();
  void btCancelarClick();
};
