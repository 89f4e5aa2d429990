#pragma once
// The item actions of an open sale, for every sale screen: observations (mode
// 1), discounts (2), cancelling an item or its whole fraction group (3) and the
// add-ons (4). The caller checks the right, creates the dialog with the sale,
// the user (who authorised a cancellation, else the session user) and the mode,
// shows it and refreshes its own items and total afterwards. Each confirm
// writes in one transaction; the cancellation ticket prints after the commit.
// Tag is 1 after a completed confirm.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/DialogoVenda.h"

class TfrmControleMesaItensAcoes : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  enum Modo { mObservacao = 1, mDesconto = 2, mCancelamento = 3, mOpcionais = 4 };

  TfrmControleMesaItensAcoes(QWidget* Sender, int id_venda, int id_usuario, int modoTela, bool ModoTouch,
                             bool ModoTemporario);

  int FIdVenda;
  int FIdUsuario;
  int FModoTela;
  bool FModoTouch;
  bool FModoTemporario;

  // The sale's active items and their add-ons, in memory until "Confirmar".
  std::shared_ptr<db::MemTable> cdsVendaItem;
  std::shared_ptr<db::MemTable> cdsVendaItemOpcional;
  std::shared_ptr<db::Query> qrOpcional;  // the company's active add-ons

  dbui::DBGrid* cxGridItens;
  QTabWidget* pgcAcoes;
  QWidget* tsObservacoes;
  QWidget* tsDesconto;
  QWidget* tsCancelamento;
  QWidget* tsOpcionais;
  QPlainTextEdit* edObservacao;
  TCampoValor* edDescontoPerc;   // "Desconto (%)"
  TCampoValor* edDescontoValor;  // "Desconto (R$)"
  QLabel* lblMotivo;           // "Informe o motivo do cancelamento do item " + item
  QPlainTextEdit* edJustificativa;
  QLineEdit* edFiltroOpcional;
  dbui::DBGrid* grdOpcionais;
  dbui::DBGrid* grdOpcionaisSelecionados;
  TBotaoPainel* btAdicionar;
  TBotaoPainel* btRemover;
  QLabel* lblTotalOpcionais;  // "Total: R$ %.2f"
  QLabel* lblItensOpcionais;  // "Itens: %d "
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // Settings by the sale type of the listed items.
  bool bImprimirCupomCancelamento = false;
  bool bExigeJustificativa = false;

  void FormShow() override;
  // The current item's editors follow the grid.
  void cdsVendaItemAfterScroll();
  // Discount of the current item as a percentage or as money.
  void edDescontoPercChange();
  void edDescontoValorChange();
  // Leaving either discount edit: 100 % or more is refused. False when refused.
  bool edDescontoExit();
  void edObservacaoChange();
  void edJustificativaChange();
  void edFiltroOpcionalKeyDown(int& Key);
  void btAdicionarClick();
  void btRemoverClick();
  void btConfirmarClick();
  void btConfirmaClick() override { btConfirmarClick(); }

 private:
  void AbrirItens();
  void AbrirOpcionaisVenda();
  void AtualizarTotaisOpcionais();
  void RecalcularDescontoPercentual();
  void GravarObservacoes();
  void GravarDescontos();
  bool CancelarItem();
  void GravarOpcionais();
  void ImprimirCancelamento(const QVector<int>& itens);
  bool recalculando_ = false;
};
