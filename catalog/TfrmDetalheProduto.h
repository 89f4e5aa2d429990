#pragma once
// TfrmDetalheProduto ("Cadastro de produtos"): the product record of the
// restaurant line of business, with the pages "Dados cadastrais" and
// "Informações Fiscais", the production printers, the size prices with the
// company's size names, and the save of a restaurant product (a sale price
// above 0, a cost of at least 0,01, the printer and the commission).
#include <QGroupBox>
#include <QTabWidget>

#include "catalog/CadastroProdutoBase.h"

class TfrmDetalheProduto : public TfrmCadastroProdutoBase {
  Q_OBJECT
 public:
  // id_material 0: a new product.
  TfrmDetalheProduto(QWidget* owner, int id_material);

  QTabWidget* pcPrincipal;  // "Dados cadastrais" (0), "Informações Fiscais" (1)

  dbui::DBEdit* edFornecedor;
  dbui::DBEdit* edNomeFornecedor;
  QPushButton* btPesquisarFornecedor = nullptr;
  QPushButton* btIncluirFornecedor = nullptr;
  QComboBox* cbTipoProduto;  // PRODUTO, PACOTE, OPCIONAL
  dbui::DBComboBox* cbTipoProducao;
  dbui::DBEdit* edTempoProducao;
  QComboBox* cbImpressora;   // production printer list: fixed entries, then the named extra printers
  QComboBox* cbImpressora2;  // the second printer (hidden)
  dbui::DBCheckBox* ckAlteraValorUnitario;
  dbui::DBCheckBox* ckInvisivel;
  QCheckBox* ckComissao;  // "Calcula Comissão 10%?"
  dbui::DBCheckBox* ckControlarEstoque;
  dbui::DBEdit* edPeso;
  dbui::DBEdit* edCustoFicha;
  QGroupBox* gbTamanhos = nullptr;  // shown only for products sold by size
  dbui::DBEdit* edNomeTamanho[5];
  dbui::DBEdit* edValorTamanho[5];
  dbui::DBComboBox* cbTamanhoPadrao;

  dbui::DBLookupComboBox* cbOrigem;
  dbui::DBLookupComboBox* cbCfopDevolucao;
  dbui::DBLookupComboBox* cbCfopDevolucaoOutraUf;
  dbui::DBLookupComboBox* cbCfopGarantia;
  dbui::DBLookupComboBox* cbCfopGarantiaOutraUf;
  dbui::DBEdit* edCodigoAnp;

  void FormShow() override;
  void btSalvarClick() override;
  void btPesquisarFornecedorClick();
  void btIncluirFornecedorClick();
  void AtualizaComboTamamhoPadrao();
  void ValidaBotoes() override;
  // Import mode: an emptied code or name takes the invoice's again.
  void edCodigoExit();
  void edDescricaoEnter();
  void edDescricaoExit();

 protected:
  void AtivarDadosCadastrais() override;
  void TamanhosGravados() override;

 private:
  void montarDados(QWidget* pagina);
  void montarFiscal(QWidget* pagina);
  void preencherImpressoras();
  void atualizarTamanhos();
  void recuperarImportacao(dbui::DBEdit* edit, const QString& valor);
};
