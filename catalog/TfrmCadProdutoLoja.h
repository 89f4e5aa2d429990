#pragma once
// TfrmCadProdutoLoja ("Cadastro de produtos"): the product record of the retail
// line of business. One page with the identification, stock, price, tax and
// scale groups, the product picture (copied into the program's "Imagens"
// folder) and "Mov. Estoque", which opens the manual stock movement for the
// product. Its save keeps a sale price or cost of 0 as typed, always runs the
// field checks and clears what a shop does not use (production printers,
// commission, packages).
#include <QGroupBox>
#include <QLabel>

#include "catalog/CadastroProdutoBase.h"

class TfrmCadProdutoLoja : public TfrmCadastroProdutoBase {
  Q_OBJECT
 public:
  // id_material 0: a new product.
  TfrmCadProdutoLoja(QWidget* owner, int id_material);

  dbui::DBCheckBox* ckTrabalhaGrade;
  dbui::DBEdit* edDataValidade;
  dbui::DBEdit* edDataFabricacao;
  QLabel* imgProduto;
  QPushButton* btSelecionarImagem;
  TBotaoPainel* btMovEstoque = nullptr;  // "Mov. Estoque"

  void FormShow() override;
  void btSalvarClick() override;
  void btMovEstoqueClick();
  void btSelecionarImagemClick();
  void ValidaBotoes() override;

  // The program's picture folder: "Imagens" in the program folder.
  static QString PastaImagens();

 private:
  void mostrarImagem();
};
