#pragma once
// "Itens da Venda" (title "Detalhe da Venda"): one sale, read-only. Its
// heading (times, type and channel, customer and address, guide, courier,
// cancellation reason), its items with their observation and add-on lines
// beneath each, its cancelled items ("Cancelados" / "Itens" swap the lists),
// its payments (an online order's advance payments, any other sale's cash
// movements) and its amounts. The caller gives the sale and the total it
// listed for it.
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmItensVendaHist : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmItensVendaHist(QWidget* owner, int pkVenda, double totalVenda);
  ~TfrmItensVendaHist() override;

  int FPkVenda;
  double TotalVenda;

  std::shared_ptr<db::Query> qrVendaItem;
  std::shared_ptr<db::Query> qrVendaItemOpcionalObs;
  std::shared_ptr<db::Query> qrItemCanc;
  std::shared_ptr<db::Query> qrAux;
  std::shared_ptr<db::Query> qrPgtos;

  QLabel* lbVenda;
  QLabel* lbFeitoEm;
  QLabel* lbFechamento;
  QLabel* lbTipoCanal;
  QLabel* lbCliente;
  QLabel* lbEndereco;
  QLabel* lbGuia;
  QLabel* lbEntregador;
  QLabel* lbMotivoCancelamento;
  QLabel* lbSubTotal;
  QLabel* lbDesconto;
  QLabel* lbAcrescimo;
  QLabel* lbTotal;
  QLabel* lbTroco;
  QLabel* lbComissao;

  QStackedWidget* pgItens;
  QTreeWidget* cxGridItens;      // items, their observation and add-on lines as children
  dbui::DBGrid* cxGridCancelados;
  QLabel* lbSemCancelados;       // "Não existe itens cancelados!"
  dbui::DBGrid* cxGridPgtos;
  TBotaoPainel* btCancelados;
  TBotaoPainel* btItens;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void imgCanceladosClick();
  void imgItensClick();

 private:
  void PreencherItens();
  void PreencherCabecalho();
  void AbrirPagamentos(int canal);
};
