#pragma once
// "Atalhos": the keyboard shortcuts of the table map (F1 there). Five fixed
// lines; "Confirmar" or Esc closes. It returns nothing.
#include <QLabel>
#include <QVector>

#include "sales/entry/DialogoVenda.h"

class TfrmAtalhos : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  explicit TfrmAtalhos(QWidget* owner = nullptr);

  QVector<QLabel*> Linhas;  // the five lines, in order
  TBotaoPainel* btConfirma;

  void btConfirmaClick() override;
};
