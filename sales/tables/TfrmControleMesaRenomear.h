#pragma once
// "Controle de mesa - Renomear" ("Título da Mesa"): the title of an open table
// sale, such as the guest's name (VENDA.VEN_027, the sale's note). Shows the
// table's number, the sale's value and state; "Confirmar" (or Enter) stores the
// typed title without its leading and trailing blanks (blanks only: an empty
// text), "Cancelar", Esc and the close image leave it as it was.
//
// Created with the sale (of the session company); a sale that is not there is
// refused at construction ("Venda não encontrada!" and the quiet cancellation).
#include <QLabel>
#include <QLineEdit>

#include "sales/entry/DialogoVenda.h"

class TfrmControleMesaRenomear : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmControleMesaRenomear(QWidget* sender, int id_venda);

  int FIdVenda = 0;
  QLabel* lbMesa;    // "Mesa"
  QLabel* lbValor;   // "Valor"
  QLabel* lbStatus;  // "Status"
  QLineEdit* edTitulo;
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancela;

  void FormShow() override;
  void btConfirmaClick() override;

 protected:
  bool EnterConfirma(QWidget* foco) const override;
};
