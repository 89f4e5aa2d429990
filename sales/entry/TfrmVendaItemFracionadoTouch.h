#pragma once
// "Inserir Item Fracionado" on the touch screen: one fractioned item of two to
// four parts picked from the category and product tiles (or a code search),
// priced by the fraction rules (TPartesFracionadas), with add-on tiles that
// belong to the whole item. Writes nothing.
//
// Registered as (sender, b_item_maior_valor, b_70pc_categoria_diferente). When
// Tag is 1 the caller reads cdsItens (the parts), cdsOpcional (the tiles,
// flag_selecionado marking the chosen ones) and SomaOpcionais; the two sets
// are also Qt properties holding a db::DataSet*, SomaOpcionais a double.
#include <QLabel>

#include "platform/ui/db/DBGrid.h"
#include "sales/entry/CatalogoTouch.h"
#include "sales/entry/PartesFracionadas.h"

class TfrmVendaItemFracionadoTouch : public TfrmCatalogoTouch {
  Q_OBJECT
  Q_PROPERTY(QVariant cdsItens READ conjuntoItens)
  Q_PROPERTY(QVariant cdsOpcional READ conjuntoOpcionais)
  Q_PROPERTY(double SomaOpcionais READ SomaOpcionais)
 public:
  TfrmVendaItemFracionadoTouch(QWidget* sender, bool b_item_maior_valor, bool b_70pc_categoria_diferente);

  TPartesFracionadas partes;
  std::shared_ptr<db::MemTable>& cdsItens = partes.cdsItens;

  QPushButton* btAdicionar;  // "Adicionar Produto"
  dbui::DBGrid* grdItens;
  QPushButton* btExcluir;    // the part row's glyph button
  QLabel* lbValorItem;       // the item value with the chosen add-ons
  QLabel* lbComplementos;    // "Complementos:"
  QLabel* lbValorTotal;      // "Valor total do item:"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void rateiaValores();
  void valida70pc();
  // "Buscar" and Enter in the code field: the products whose code is like the text.
  void btBuscarClick();
  void btAdicionarClick();
  void btExcluirClick();
  void btConfirmarClick();
  void btCancelarClick();
  void btConfirmaClick() override { btConfirmarClick(); }
  void btCancelaClick() override { btCancelarClick(); }
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  QVariant conjuntoItens() const;
  QVariant conjuntoOpcionais() const;

 protected:
  void TocarProduto() override;
  void OpcionaisAlterados() override { rateiaValores(); }
};
