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

  dbui::DBEdit* edId;
  dbui::DBLookupComboBox* cbCategoria;
  dbui::DBLookupComboBox* cbSetor;
  dbui::DBLookupComboBox* cbUnidade;
  dbui::DBEdit* edDiscriminacao;  // "Discriminação / Grade"
  dbui::DBCheckBox* ckTrabalhaGrade;
  dbui::DBEdit* edDataValidade;
  dbui::DBEdit* edDataFabricacao;
  dbui::DBEdit* edEstoqueMinimo;
  dbui::DBEdit* edEstoqueMaximo;
  dbui::DBEdit* edQtdeAtacado;
  dbui::DBEdit* edCusto;
  dbui::DBEdit* edLucro;
  dbui::DBEdit* edValorAtacado;
  dbui::DBEdit* edValorVenda;
  dbui::DBEdit* edValorPrazo;
  dbui::DBEdit* edNcm;
  dbui::DBEdit* edCest;
  dbui::DBEdit* edIcms;
  dbui::DBEdit* edPis;
  dbui::DBEdit* edCofins;
  dbui::DBLookupComboBox* cbCstIcms;
  dbui::DBLookupComboBox* cbCsosn;
  dbui::DBLookupComboBox* cbCstPis;
  dbui::DBLookupComboBox* cbCstCofins;
  dbui::DBLookupComboBox* cbCfopVenda;
  dbui::DBLookupComboBox* cbCfopVendaOutraUf;
  QPushButton* btIsento;
  QPushButton* btTributado;
  QPushButton* btST;
  QLabel* imgProduto;
  QPushButton* btSelecionarImagem;
  dbui::DBCheckBox* ckPesoBalanca;
  dbui::DBCheckBox* ckExportaPesoBalanca;
  dbui::DBEdit* edTara;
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
