#pragma once
// "Itens da Mesa": what a table has consumed, read-only. The items (product,
// price, quantity, total, time, waiter, the table an item was moved from,
// observation), per item its details (the observation, then "Opc: " and each
// add-on with its value), the footer "Itens: %d | Total R$ %.2f", and the
// customer, the guide and the user who asked for the bill.
//
// Created with its owner and the host of the open table map (null: none); the
// caller sets FPkVenda, Mesa, NomeCliente, CpfCliente and Titulo (also Qt properties)
// and shows it. Showing it finds a sale left without active items but still
// holding money (VEN_009 above its prepayments in force): the sale's total,
// discount and addition go back to 0 (one transaction under the sale's item
// lock, so an order confirmed meanwhile is not zeroed) and the map is told
// to refresh (THospedeMesa::AtualizarMapa). Esc, "Cancelar" and the close
// image close it.
#include <QLabel>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class THospedeMesa;

class TfrmItensMesas : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int FPkVenda MEMBER FPkVenda)
  Q_PROPERTY(int Mesa MEMBER Mesa)
  Q_PROPERTY(QString NomeCliente MEMBER NomeCliente)
  Q_PROPERTY(QString CpfCliente MEMBER CpfCliente)
  Q_PROPERTY(QString Titulo MEMBER Titulo)
 public:
  explicit TfrmItensMesas(QWidget* owner = nullptr, THospedeMesa* hospede = nullptr);

  int FPkVenda = 0;
  int Mesa = 0;
  QString NomeCliente;
  QString CpfCliente;
  QString Titulo;  // the title strip; empty: "Itens da Mesa - " + Mesa
  THospedeMesa* Hospede = nullptr;

  // ite_001, produto, preco, quantidade, total, data_hora_lancamento, garcom,
  // mesa_origem, observacao.
  std::shared_ptr<db::Query> qrItens;
  // ite_001, descricao, valor: every item's detail lines, filtered on the current item.
  std::shared_ptr<db::MemTable> cdsDetalhes;
  dbui::DataSource* dsItens;
  dbui::DataSource* dsDetalhes;
  dbui::DBGrid* cxGridItens;
  dbui::DBGrid* cxGridDetalhes;
  QLabel* lbRodape;
  QLabel* lbCliente;
  QLabel* lbCpf;
  QLabel* lbGuia;
  QLabel* lbPreConta;
  TBotaoPainel* btCancelar;

  // True when showing found the sale without items and put its money back to 0.
  bool ZerouVenda = false;

  void FormShow() override;
  void btCancelarClick() { btCancelaClick(); }

 private:
  void AbrirItens();
  void ZerarVendaSemItens();
};
