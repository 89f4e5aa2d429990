#pragma once
// "Controle Mesa - Impressão à Cozinha" ("Reimpressão Cozinha"): which items of
// a table go to the production printers again, how many units, on which
// printer and with which observation.
//
// The list cdsVendaItem has one row per item: ordem_item (1, 2, ...),
// nro_item (ITE_001), descricao_item (the product, with " (<size>)" for an
// item sold by size), observacao, qtdevenda, quantidade_impressao (the
// quantity when the stored one is 0), ite_013 (0 "(NENHUMA)", 1 "Balcão",
// 2 "Cozinha", 3 "Bar", 4 "Cozinha 2", 5 "Bar 2"), the tick `imprimir` with
// ite_011 'S'/'N' and ite_008, b_producao and b_entregue. Ticking sets ite_011
// 'S' and ite_008 'N' (the production print takes the item again); unticking
// leaves ite_008 as it was. Rows are neither added nor deleted.
//
// Created with (sale, temporario, list):
// - temporario false (stored mode): the sale's active items (state not 0, 1,
//   2 or 3) of the session company in item order; ite_011 'S' for the items not
//   yet printed, 'N' for the others. "Confirmar" writes the changed rows
//   (GravarEscolhasCozinha) in one transaction.
// - temporario true (list mode): the rows of the caller's list (nro_item,
//   descricao_item or descricao, observacao, qtdevenda, ite_013, ite_011,
//   ite_008, quantidade_impressao) are copied; "Confirmar" copies the choices
//   back (CopiarEscolhas) into the caller's rows with the same item number,
//   and the caller writes them where they belong.
// Tag 1 on "Confirmar", 0 on "Cancelar" (a Qt property).
#include <QMap>
#include <QStringList>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmControleMesaImpressaoCozinha : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmControleMesaImpressaoCozinha(QWidget* sender, int id_venda, bool temporario, db::DataSet* DataSetItensTemp);

  int FIdVenda = 0;
  bool FTemporario = false;
  db::DataSet* FItensTemp = nullptr;  // the caller's rows (list mode)

  std::shared_ptr<db::MemTable> cdsVendaItem;
  dbui::DataSource* dsVendaItem;
  dbui::DBGrid* cxGridItens;
  dbui::DBEdit* edObservacao;
  dbui::DBEdit* edQuantidadeImpressao;
  dbui::DBComboBox* cbImpressora;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // Ticks (or unticks) "print" on the row of the item number.
  bool MarcarImpressao(int nro_item, bool imprimir = true);

  void btConfirmaClick() override;
  void btConfirmarClick() { btConfirmaClick(); }
  void btCancelarClick() { btCancelaClick(); }

 private:
  // The rows as they were read (nro_item -> the values a save compares).
  struct Original {
    QString observacao, ite011, ite008;
    double quantidadeImpressao = 0;
    int impressora = 0;
  };
  QMap<int, Original> originais_;
};

// The printers a row may name, by code (0 to 5).
QStringList ImpressorasReenvio();

// The choices of the list (observacao, quantidade_impressao, ite_013, ite_011,
// ite_008) copied into the rows of `destino` that have the same nro_item.
void CopiarEscolhas(db::DataSet& escolhas, db::DataSet& destino);

// The sale's active items (state 4) as the in-memory list the map hands the
// choice in list mode: nro_item, descricao_item, observacao, qtdevenda,
// ite_013, ite_011, ite_008, quantidade_impressao, b_producao, b_entregue,
// cod_status.
std::unique_ptr<db::MemTable> ItensReenvioCozinha(int idVenda);

// Writes each row's choices into the sale's item of that number (ITE_006,
// quantidade_impressao, ite_013, ite_011, ite_008, b_producao, b_entregue);
// `soLinhas` limits it to those item numbers (empty: every row). One
// transaction; with `recalcular` the sale's total is recomputed in it.
void GravarEscolhasCozinha(int idVenda, db::DataSet& linhas, const QVector<int>& soLinhas, bool recalcular);

// The table map's resend in waiters' mode: the choice in list mode over
// ItensReenvioCozinha of the sale (through the form factory, `dono` its
// owner); confirmed, the list is written back with the sale's total
// recomputed. True when something was confirmed and written.
bool ReenviarCozinhaEmLista(QWidget* dono, int idVenda);
