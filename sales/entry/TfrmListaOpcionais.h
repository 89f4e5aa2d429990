#pragma once
// "Lista de Opcionais": the optional products of one product (other products
// sold with it at their own price). The operator gives each a quantity ("+",
// "-", or the keypad's plus and minus on the current row) and a multiplier of
// the whole set (edtQtde); the label shows the running total. The list is
// searched by name (without accents), code or id, or with "CATEGORIA" by the
// category's name or id; every reload sets the quantities back to 0.
//
// The caller sets IdProduto, shows the form and, unless DeuEsc, reads the rows
// of CdsDados with qtde above 0, edtQtde and CalculaTotalItens.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmListaOpcionais : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int IdProduto MEMBER IdProduto)
  Q_PROPERTY(bool DeuEsc MEMBER DeuEsc)
  Q_PROPERTY(bool ModoShow MEMBER ModoShow)
  Q_PROPERTY(QString edtQtde READ TextoMultiplicador)
 public:
  explicit TfrmListaOpcionais(QWidget* owner = nullptr);

  int IdProduto = 0;
  bool DeuEsc = false;
  bool ModoShow = true;
  // mat_001, mat_004, mat_003, cat_002, mat_008, cat_001, qtde.
  std::shared_ptr<db::MemTable> CdsDados;
  dbui::DataSource* dsDados;
  dbui::DBGrid* grdDados;
  QLineEdit* edBusca;
  QCheckBox* ckCategoria;  // "CATEGORIA"
  QPushButton* btFiltrar;  // "Filtrar"
  QLineEdit* edtQtde;      // the multiplier
  QLabel* lblTotal;
  QPushButton* btMais;
  QPushButton* btMenos;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void CarregarLista();
  void btMaisClick();
  void btMenosClick();
  void btConfirmaClick() override;
  void btCancelaClick() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The rows' qtde x mat_008 rounded to cents per row, rows with a quantity
  // and a price above 0; the multiplier is not applied.
  double CalculaTotalItens();
  // CalculaTotalItens x the multiplier, shown in the label; nothing (0) while ModoShow.
  double CalculaTotal();
  QString TextoMultiplicador() const { return edtQtde->text(); }

 private:
  void mudarQuantidade(int delta);
  int multiplicador() const;  // 1 when not a positive number
};
