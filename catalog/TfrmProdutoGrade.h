#pragma once
// TfrmProdutoGrade ("Dados produto Grade"): one variant of a product that
// works with the variant grid. The variant copies the parent (its technical
// sheet and a stock row in the parent's sector included), takes the next code
// as its code and barcode, its own description, sale price, discrimination and
// initial stock, and points back to the parent (PRODUTO_GRADE_PK). No stock
// movement is written for the initial stock.
#include <QLineEdit>

#include "catalog/CopiaProduto.h"

class TfrmProdutoGrade : public TfrmCopiaProduto {
  Q_OBJECT
 public:
  // id_material: the parent.
  TfrmProdutoGrade(QWidget* owner, int id_material);

  QLineEdit* edtDiscriminacao;  // upper case
  TBotaoPainel* btConfirma;     // "Confirma"
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btConfirmaClick();
  void btCancelarClick();

 protected:
  void Confirmar() override { btConfirmaClick(); }
};
