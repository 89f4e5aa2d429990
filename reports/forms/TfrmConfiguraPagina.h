#pragma once
// "Configurar Página": the page of a report as the preview lays it out and
// prints it: A4 upright or on its side (a roll report keeps its width) and
// the margin on every side, in millimetres. "Confirmar" sets Tag to 1.
#include <QDoubleSpinBox>
#include <QRadioButton>

#include "shell/forms/TfrmModelo.h"

class TfrmConfiguraPagina : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmConfiguraPagina(QWidget* owner, bool paisagem, double margemMm, bool bobina);

  QRadioButton* rbRetrato;
  QRadioButton* rbPaisagem;
  QDoubleSpinBox* edMargem;  // "Margens (mm)", 0 to 40
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  bool Paisagem() const { return rbPaisagem->isChecked(); }
  double MargemMm() const { return edMargem->value(); }
  void btConfirmarClick();
};
