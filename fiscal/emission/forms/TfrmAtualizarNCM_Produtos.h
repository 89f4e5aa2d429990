#pragma once
// TfrmAtualizarNCM_Produtos ("Alteracao de NCM/CEST"): lists products by
// filters and writes one NCM and/or one CEST into every listed product at once.
//
// The list holds the products of every company (the filters name no company);
// the update addresses each listed row by its own code and company, so another
// company's product with the same code is left alone. All listed rows change
// in one statement, all of them or none.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// The filters of the product list.
struct FiltroProdutosNCM {
  QString texto;                // the search text: part of the name, the code, or the EAN
  bool somenteAtivos = true;    // status other than 3
  int categoria = 0;            // above 0: that category
  int setor = 6;                // selector position: 0..5 that sector, 6 all, 7.. extra printer (position − 1)
  int visibilidade = 0;         // 0 all, 1 visible, 2 invisible
  int tipoProduto = 3;          // 0 product, 1 package, 2 composition, 3 all
};

// Puts the listing's statement and its bound values into the query (not opened).
void PrepararPesquisaNCM(db::Query& q, const FiltroProdutosNCM& filtro);

class TfrmAtualizarNCM_Produtos : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmAtualizarNCM_Produtos(QWidget* owner = nullptr);
  ~TfrmAtualizarNCM_Produtos() override;

  // Positions of the fixed entries of the selectors.
  static constexpr int SetorTodos = 6;
  static constexpr int TipoTodos = 3;

  QLineEdit* edPesquisa;  // "Pesquisa", upper case
  QComboBox* cbCategoria;
  QToolButton* btLimparCategoria;
  QComboBox* cbSetor;
  QComboBox* cbVisibilidade;
  QComboBox* cbTipoProduto;
  QCheckBox* ckAtivos;  // "Somente Produtos Ativos"
  dbui::DBGrid* cxGrid1;
  QLabel* lbTotal;
  QLineEdit* edNCM;   // digits only
  QLineEdit* edCEST;  // digits only
  TBotaoPainel* btConfirmar;

  std::shared_ptr<db::Query> qrProdutos;
  std::shared_ptr<db::Query> qrCategoria;
  std::shared_ptr<db::Query> qrSetorEstoque;
  dbui::DataSource* dsProdutos;

  FiltroProdutosNCM Filtro() const;
  void PesquisarProdutos();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edPesquisaChange();
  void btLimparCategoriaClick();
  void cxGrid1DblClick();
  void btConfirmarClick();
};
