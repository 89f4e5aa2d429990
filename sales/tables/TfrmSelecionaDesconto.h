#pragma once
// "Seleção de tipo de desconto": the checkout asks whether a discount is for
// the item or for the sale's total. "Total" answers tdTotal; "Item", Esc and
// the close image answer tdItem. The answer is FTipoDescontoSelecionado (also
// the integer property of that name).
#include <QPushButton>

#include "sales/entry/DialogoVenda.h"

class TfrmSelecionaDesconto : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int FTipoDescontoSelecionado READ tipoDescontoSelecionado)
 public:
  explicit TfrmSelecionaDesconto(QWidget* owner = nullptr);

  QPushButton* BtnDescontoItem;   // "Item"
  QPushButton* BtnDescontoTotal;  // "Total"

  TTipoDescontoSelecionado FTipoDescontoSelecionado = tdItem;

  void FormShow() override;
  void BtnDescontoItemClick();
  void BtnDescontoTotalClick();

  int tipoDescontoSelecionado() const { return FTipoDescontoSelecionado; }

 private:
  void escolher(TTipoDescontoSelecionado tipo);
};
