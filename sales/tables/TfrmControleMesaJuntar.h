#pragma once
// "Juntar Mesas / Comandas" ("Juntar Mesas"): joins other open table sales into
// one main sale. The list cdsVenda holds the candidates with a tick
// (`selecao`): table sales of the session company in state 8 or 21, other than
// the main one, on the table that holds them, opened (VEN_004) from the start
// of the day two days ago to the end of tomorrow; by table number.
//
// Created with the main sale, its type ('M': "Mesa Principal", "Mesas a
// juntar"; any other: "Comanda Principal", "Comandas a juntar"), its
// description and value. Without a candidate it says so ("Não existem mesas em
// aberto para juntar à " + the description) and the construction is quietly
// cancelled. "Confirmar" asks, then JuntarVendas (MovimentacaoMesas.h) joins
// the ticked sales in one transaction, refusing the join when one of them or
// the main sale was closed or taken by another terminal meanwhile. Done: Tag 1
// (a Qt property) and the dialog closes; the caller marks the main sale for
// upload and recomputes its total.
#include <QLabel>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmControleMesaJuntar : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmControleMesaJuntar(QWidget* sender, int id_venda, const QString& tipo_venda,
                         const QString& descricao_mesa_comanda, double valor);

  int FIdVenda = 0;
  QString FTipoVenda;
  QString FDescricao;

  // id_mesa, id_venda, valor_venda, status, cod_venda, nro_nome_mesa,
  // data_abertura, tipo_venda and the tick selecao.
  std::shared_ptr<db::MemTable> cdsVenda;
  dbui::DataSource* dsVenda;
  dbui::DBGrid* cxGridVendas;
  QLabel* lbPrincipal;   // "Mesa Principal" / "Comanda Principal"
  QLabel* lbJuntar;      // "Mesas a juntar" / "Comandas a juntar"
  QLabel* lbMesa;        // "Mesa" / "Comanda"
  QLabel* lbDescricao;   // the main description
  QLabel* lbValor;       // "R$ %.2f" of the main sale's value
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The ids of the ticked sales, in list order.
  QVector<int> RegistrosSelecionados() const;
  // Ticks or unticks the candidate sale (tests and the tick column).
  bool MarcarVenda(int idVenda, bool marcado = true);

  void btConfirmaClick() override;
  void btConfirmarClick() { btConfirmaClick(); }
  void btCancelarClick() { btCancelaClick(); }
};
