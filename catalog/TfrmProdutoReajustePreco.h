#pragma once
// TfrmProdutoReajustePreco ("Reajuste de Preço"): raises the sale, credit or
// cost price of a selection of the session company's products by a
// percentage. "Pesquisar" lists the products (one barcode, a category, active
// ones only) with their new values computed by the chosen type; the rows can be
// reviewed, unticked or edited one by one ("Alterar Valores"), and "Confirmar"
// writes the new values of the ticked rows, all of them or none (one
// transaction). New values are money: two decimals, halves to the even digit.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmProdutoReajustePreco : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmProdutoReajustePreco(QWidget* owner);
  ~TfrmProdutoReajustePreco() override;

  // The adjustment types, in the order of cbTipoReajuste.
  enum TipoReajuste {
    PrecoVenda = 0,
    PrecoVendaPrazo = 1,
    PrecoCusto = 2,
    VendaSobreCusto = 3,
    PrazoSobreCusto = 4,
    CustoMantendoMargem = 5
  };

  // One product's new values (cost, sale price, credit price) for a type and a
  // multiplier, rounded to two decimals.
  struct Valores {
    double custo = 0, venda = 0, prazo = 0;
  };
  static Valores Reajustar(int tipo, double multiplicador, double custo, double venda, double prazo, double margem);

  int opcao_atualizacao = -1;  // the type of the last search

  QLineEdit* edCodProduto;
  QPushButton* btPesquisarProduto;
  QLabel* lbNomeProduto;
  QComboBox* cbCategoria;        // "(TODAS)" first
  QCheckBox* ckSomenteAtivos;
  QComboBox* cbTipoReajuste;
  TCampoValor* edAjuste;      // percent, 0 to 1000
  TBotaoPainel* btPesquisar;
  dbui::DBGrid* cxGrid;
  dbui::DBEdit* edMargem;
  dbui::DBEdit* edNovoCusto;
  dbui::DBEdit* edNovoVenda;
  dbui::DBEdit* edNovoPrazo;
  QPushButton* btEditar;
  QPushButton* btSalvar;
  QPushButton* btCancelarEdicao;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrCategorias;
  std::shared_ptr<db::Query> qrMateriais;
  std::shared_ptr<db::MemTable> cdsMateriais;  // "marcado": the tick column
  dbui::DataSource* dsMateriais;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btPesquisarProdutoClick();
  void btPesquisarClick();
  void btEditarClick();
  void btSalvarClick();
  void btCancelarEdicaoClick();
  void btConfirmarClick();
  void btCancelarClick();
  // The row editor's buttons for the table's state.
  void AtualizarBotoesEdicao();

 private:
  void criarTabela();
  void mostrarColunas(int tipo);
};
