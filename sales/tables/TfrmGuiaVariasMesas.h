#pragma once
// "Vincular guia em várias mesas": links one tour guide (an active user marked
// b_guia) to several tables at once. The guide is chosen in cbGuia or with
// "Pesquisar" (the generic search over the guides); each table id typed in
// edMesa and Enter joins the list "Mesas Vinculadas" ("N° da Mesa"): 0 or not a
// number "Informe a mesa!", no such table "Mesa não cadastrada!", listed
// already "Mesa já inserida!". "Confirmar [F5]" (F5) asks and links them all
// in one transaction (VincularGuiaMesas, MovimentacaoMesas.h): a free table
// gets a new sale with the guide through the table opening (AbrirVendaMesa),
// the sale a table holds gets the guide. Esc and "Cancelar" close without
// writing. Tag 1 after linking (a Qt property).
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmGuiaVariasMesas : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  explicit TfrmGuiaVariasMesas(QWidget* owner = nullptr);

  QComboBox* cbGuia;  // the guides (usu_002), usu_001 as item data
  TBotaoPainel* btPesquisar;
  QLineEdit* edMesa;
  std::shared_ptr<db::MemTable> cdsMesas;  // id_mesa
  dbui::DataSource* dsMesas;
  dbui::DBGrid* cxGridMesas;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The guide chosen (0 when none).
  int GuiaSelecionado() const;
  bool SelecionarGuia(int idGuia);

  void btPesquisarClick();
  // Enter in the table field: the typed table joins the list.
  void edMesaKeyEnter();
  void btConfirmaClick() override;
  void btConfirmarClick() { btConfirmaClick(); }
  void btCancelarClick() { btCancelaClick(); }
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void FormShow() override;
};
