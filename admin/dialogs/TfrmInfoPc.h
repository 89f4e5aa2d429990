#pragma once
// "Informações da maquina": this computer's terminal name and network address
// in read-only fields. "Cancelar" and Esc close it.
#include <QLineEdit>

#include "shell/forms/TfrmModelo.h"

class TfrmInfoPc : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmInfoPc(QWidget* owner = nullptr);

  QLineEdit* edNomePc;  // "NOME PC"
  QLineEdit* edIP;      // "IP"
  TBotaoPainel* btCancelar;

  // Fills the fields: NomeTerminal and EnderecoIPLocal.
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btCancelarClick();
};
