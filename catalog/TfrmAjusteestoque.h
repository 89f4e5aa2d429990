#pragma once
// TfrmAjusteestoque ("Ajuste de Estoque"): manual stock entries and exits of
// products or of ingredients. Opened only after a supervisor holding
// b_permite_transferencia_estoque identified himself. "Novo" starts a list;
// each "Inserir" adds one item (looked up by its barcode, or an ingredient by
// its reference code) with its quantity, direction and the chosen sector; one
// list holds one kind of item and each item once. "Salvar" posts one stock
// movement per row (LancarMovimentoEstoque: kind "M" for products, "C" for
// ingredients), the whole list or nothing. Delete on the list removes its
// current row.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmAjusteestoque : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmAjusteestoque(QWidget* owner);
  ~TfrmAjusteestoque() override;

  int id_usuario = 0;  // the user identified when the form opened
  int id_produto = 0;  // the product or ingredient of the last lookup

  QGroupBox* gbTipoEstoque;  // "Tipo de Estoque "
  QRadioButton* rbProdutos;
  QRadioButton* rbIngredientes;
  QGroupBox* gbMovimento;    // " Movimento "
  QRadioButton* rbEntrada;
  QRadioButton* rbSaida;
  QGroupBox* gbFiltro;       // "  Filtro  "
  QComboBox* cbSetor;
  QDateEdit* edData;
  QLineEdit* edCodProduto;
  QPushButton* btPesquisarProduto;
  QLabel* lbNomeProduto;
  TCampoValor* edQuantidade;
  QPushButton* btInserir;
  dbui::DBGrid* cxGrid;
  TBotaoPainel* btNovo;      // "Novo [F2]"
  TBotaoPainel* btSalvar;    // "Salvar [F5]"
  TBotaoPainel* btCancelar;  // "Cancelar [F3]"
  TBotaoPainel* btSair;

  std::shared_ptr<db::Query> qrSetores;
  std::shared_ptr<db::MemTable> cdsListaprodutos;
  dbui::DataSource* dsLista;

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btNovoClick();
  void btSalvarClick();
  void btCancelarClick();
  void btSairClick();
  void btInserirClick();
  void btPesquisarProdutoClick();
  void edCodProdutoExit();
  // Delete on the list: its current row goes.
  void ExcluirItem();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ingredientes() const { return rbIngredientes->isChecked(); }
  // Looks the typed code up (the message and the quiet cancellation when none is found).
  void localizar();
  void estadoInicial();
  void habilitarEntrada(bool sim);
  void limparItem();
  void descartarLista();

  QString codigoLocalizado_;  // the text id_produto was found for
  QString nomeLocalizado_;
};
