#pragma once
// "Transferência de itens" ("Transferir Item da Mesa"): moves ticked items of
// an open sale, whole or in part, into the open sale of another table.
//
// Created with the source sale and its table (MES_001; 0 for a sale without
// one: an order slip). The list CdsItens holds the sale's active items with
// the tick SELECAO (off at start) and the editable `quantidade`; the operator
// types the destination table's MES_001 in edMesaDestino ("Mesa Destino";
// Enter confirms, Esc cancels). "Confirmar" checks the destination (an open
// table, or at least a table that exists), asks, waits 700 ms (app::esperar)
// and moves the items through TransferirItens (MovimentacaoMesas.h), which
// reads the destination again under its lock and refuses one that another
// terminal has closed or taken meanwhile. Done: the log line, the upload marks,
// Tag 1, `id_venda_destino` the receiving sale, and the dialog closes; the
// caller refreshes. Tag and id_venda_destino are also Qt properties.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmTransferenciaitem : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int id_venda_destino MEMBER id_venda_destino)
 public:
  TfrmTransferenciaitem(QWidget* sender, int id_venda, int id_mesa);

  int FIdMesa = 0;
  int id_venda_origem = 0;
  int id_venda_destino = 0;
  QString descricaoOrigem;  // the source as the question names it ("DE: ...")

  // One row per active item (id_venda, id_item, id_material, quantidade,
  // valor_unitario, valor_total_iten, observacao, descricao, descricao_mesa,
  // ..., SELECAO).
  std::shared_ptr<db::MemTable> CdsItens;
  dbui::DataSource* dsItens;
  dbui::DBGrid* cxGridItens;
  dbui::DBEdit* edQuantidade;  // the current row's quantity
  QLineEdit* edMesaDestino;
  QLabel* lbRodape;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The open tables a destination is looked up in (ID_MESA, ID_VENDA,
  // mes_003, descricao), read again when asked.
  std::shared_ptr<db::Query> qrMesasAbertas;
  void AbrirMesasAbertas();

  void FormShow() override;
  void btConfirmaClick() override;
  void btConfirmarClick() { btConfirmaClick(); }
  void btCancelarClick() { btCancelaClick(); }
  // Ticks or unticks the row of the item number (tests and the tick column).
  bool MarcarItem(int item, bool marcado = true);
  // The quantity that moves for the item's row.
  bool DefinirQuantidade(int item, double quantidade);

 protected:
  bool EnterConfirma(QWidget* foco) const override;
};
