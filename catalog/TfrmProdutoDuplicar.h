#pragma once
// TfrmProdutoDuplicar ("Duplicar Produto"): a new product as a copy of an
// existing one (its technical sheet and a stock row of 0 in its sector
// included) under a new name and the next code. A name another product has is
// refused; a code some product of the company already carries as barcode is
// prefixed with the hour and minute (14:05 and code 57 give "14557"), and
// refused when that one is taken too. A shop also sets the credit price.
#include "catalog/CopiaProduto.h"

class TfrmProdutoDuplicar : public TfrmCopiaProduto {
  Q_OBJECT
 public:
  // id_material: the product copied.
  TfrmProdutoDuplicar(QWidget* owner, int id_material);

  TCampoValor* edValorVenda2;       // "Valor a prazo", shops only
  TCampoValor* edValorporcentagem;  // hidden margin, 0
  TCampoValor* edValoratacado;      // hidden wholesale price, 0
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btConfirmarClick();
  void btCancelarClick();

 protected:
  void Confirmar() override { btConfirmarClick(); }
  bool EnterConfirma(QWidget* foco) const override;

 private:
  bool varejo_ = false;
};
