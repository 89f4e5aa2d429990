#pragma once
// "Inserir Item Fracionado" from the keyboard: one fractioned item of two to
// four parts, each found by its reference code (typed, or picked in the
// product search, F2 or the code field's button), priced by the fraction
// rules (TPartesFracionadas). Writes nothing; the caller reads `cdsItens`
// (also the Qt property "cdsItens", a db::DataSet*) when Tag is 1 and gives
// the parts their group and item numbers itself.
//
// Registered as (sender, habilita_valor_unitario, b_item_maior_valor,
// b_70pc_categoria_diferente).
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/DialogoVenda.h"
#include "sales/entry/PartesFracionadas.h"

class TfrmVendaItemFracionado : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(QVariant cdsItens READ conjuntoItens)
 public:
  TfrmVendaItemFracionado(QWidget* sender, bool habilita_valor_unitario, bool b_item_maior_valor,
                          bool b_70pc_categoria_diferente);

  TPartesFracionadas partes;
  std::shared_ptr<db::MemTable>& cdsItens = partes.cdsItens;
  std::shared_ptr<db::Query> qrBuscaItem;  // the product of the typed code (closed: none)
  bool habilita_valor_unitario;

  QLineEdit* edCodigo;
  QPushButton* btPesquisar;   // the code field's glyph button
  TCampoValor* edValorUnit;     // "Valor unitário"
  QPushButton* btAdicionar;   // "Adicionar"
  dbui::DBGrid* grdItens;
  QPushButton* btExcluir;     // the part row's glyph button
  QPlainTextEdit* edObservacao;
  QLabel* lbValorItem;        // "Valor do item:"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void rateiaValores();
  void valida70pc();
  // F2 and the glyph: the product search, then the lookup and, with a
  // product picked, the part added at once.
  void PesquisarProduto();
  // The lookup of the code field's text (also when the field is left with a text).
  bool edCodigoExit();
  void btAdicionarClick();
  void btExcluirClick();
  // The memo edits the current part's note (entering puts it in edit, leaving posts it).
  void edObservacaoEnter();
  void edObservacaoExit();
  void btConfirmarClick();
  void btCancelarClick();
  void btConfirmaClick() override { btConfirmarClick(); }
  void btCancelaClick() override { btCancelarClick(); }
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  QVariant conjuntoItens() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fecharProduto();
  void mostrarValor();
  bool pesquisando_ = false;
};
