#pragma once
// TfrmPacote ("Pacote"): the package register. A package (PACOTE, shared by
// all companies) is a list of products (PACOTE_PRODUTOS) from which the
// customer picks when a product that works with packages is sold: each with
// its price inside the package and its quantity limits. The package's
// selection type (0 "Inteiro", 1 "Fracionado"), price function (0 "Mínimo",
// 1 "Média", 2 "Máximo", 3 "Soma") and limits tell the sale screens how to
// take and price the choices. Products offer packages through
// MATERIAIS_PACOTES (the product record); this form only removes those links
// with a deleted package.
//
// A copy and a delete each run in one transaction; a new package takes its id
// from its own insert. Items need a package loaded and a product looked up.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "catalog/ApoioPacotesKits.h"
#include "platform/ui/CampoValor.h"

class TfrmPacote : public TfrmCadastroItensProduto {
  Q_OBJECT
 public:
  explicit TfrmPacote(QWidget* owner);
  ~TfrmPacote() override;

  // ----- state
  int FCodPacote = -1;     // package in the package fields
  double FPrecoItem = 0.0;  // the price of the product in the item fields as last loaded (FCodItem)

  // ----- packages
  std::shared_ptr<db::Query> QryPacotes;
  dbui::DataSource* dsPacotes;
  dbui::DBGrid* DBGridPacotes;
  QLineEdit* edtDescricao;
  QComboBox* ComboBoxSelecao;  // "Inteiro", "Fracionado"
  QComboBox* ComboBoxFuncao;   // "Mínimo", "Média", "Máximo", "Soma"
  QSpinBox* edtQtdeMin;
  QSpinBox* edtQtdeMax;
  QPushButton* btnDuplicar;
  QPushButton* btnSalvarPacote;
  QPushButton* btnNovoPacote;
  QPushButton* btnExcluirPacote;  // "Excuir"

  // ----- items of the loaded package
  std::shared_ptr<db::Query> QryItens;
  dbui::DataSource* dsItens;
  dbui::DBGrid* DBGridItens;
  TCampoValor* edtPrecoItem;
  QLabel* lblQtdeMinProd;
  QLabel* lblQtdeMaxProd;
  QSpinBox* edtQtdeMinProd;
  QSpinBox* edtQtdeMaxProd;
  QPushButton* btnSalvarItem;
  QPushButton* btnNovoItem;
  QPushButton* btnExcluirItem;

  void LimparPacote();
  void LimparItem();
  void CarregarItens();
  // The current list row into the package fields (double click, and after a save, copy or delete).
  void CarregarPacote();
  // The current item row into the item fields (double click).
  void CarregarItem();
  // "Função de Preço": "Média" forces and locks "Fracionado", "Soma" forces and
  // locks "Inteiro"; "Mínimo" and "Máximo" leave the choice to the user.
  void ComboBoxFuncaoClick();
  // Copies the current list row's package, under the name, with its items.
  void DuplicarPacote(const QString& nome);
  bool ItemExiste();

  void btnSalvarPacoteClick();
  void btnNovoPacoteClick();
  void btnDuplicarClick();
  void btnExcluirPacoteClick();
  void btnSalvarItemClick();
  void btnNovoItemClick();
  void btnExcluirItemClick();

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  // A product found: its sale price is the default price inside the package.
  void ProdutoLocalizado(const ProdutoDigitado* produto) override;

 private:
  // Reads the package list again and loads the row of that id (the current one when absent).
  void atualizarPacotes(int idAtual);
  bool fracionadoAtual() const;
};
