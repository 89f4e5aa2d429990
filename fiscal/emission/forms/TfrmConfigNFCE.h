#pragma once
// TfrmConfigNFCE ("Configuração NFCE"): the NFC-e series and the number of the
// last NFC-e issued from this computer, kept in its TERMINAL row. With the
// per-terminal NFC-e setting on, the emission numbers from these values.
//
// The fields show this computer's own pair when its series is set, otherwise
// the pair of company 1. The main form writes "MICRO: <computer>" into the
// top strip through the strip's "text" property.
#include <QLineEdit>

#include "shell/forms/TfrmModelo.h"

class TfrmConfigNFCE : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmConfigNFCE(QWidget* owner = nullptr);

  QLineEdit* edSerie;   // "Série NFC-E", digits only
  QLineEdit* edNumero;  // "Número NFC-E", digits only
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // Fills the fields from this computer's row or from company 1.
  void FormCreate();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void FormKeyPress(int& Key) override;
  void btConfirmarClick();
  void btCancelarClick();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};
