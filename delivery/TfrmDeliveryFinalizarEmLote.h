#pragma once
// "Finalizar Delivery em Lote" ("Finalizar em Lote"): the orders a courier
// took out (state 6), all ticked, with their total and the advance payments
// in force (state 4) summed per method; the user unticks the orders not
// settled and confirms. Created with its owner only (also by class name).
//
// FinalizarLote closes each ticked order, in list order, in its own
// transaction through the closing procedure's batch variant
// (VarianteFechamento::DeliveryLote in sales/closing/FechamentoVenda.h): no
// fiscal document, nothing printed. Each order is closed at the value listed
// for the contents read with it (one snapshot for the whole list): an order
// another terminal changed since is refused with the closing's message naming
// it, and the batch goes on. An order whose other payments exceed its value is
// not closed and is named in one message at the end; a credit dialog not
// confirmed stops the batch there, that order untouched and the orders after
// it neither closed nor marked. Every other listed order (closed, not ticked,
// changed elsewhere or refused for its amounts) is marked for upload.
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/closing/FechamentoVenda.h"
#include "shell/forms/TfrmModelo.h"

class TfrmDeliveryFinalizarEmLote : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmDeliveryFinalizarEmLote(QWidget* owner);
  ~TfrmDeliveryFinalizarEmLote() override;

  QComboBox* cbEntregador;  // the couriers (data: usu_001; the first entry is none)
  TBotaoPainel* btBuscaEntregador;
  // The courier's orders: ID ("Venda"), CLIENTE ("Cliente"), Data
  // ("Data / Hora"), Valor and Selecao (the tick).
  std::shared_ptr<db::MemTable> CdsPedidos;
  // The advance payments per method, in the order first met: id_forma,
  // Forma ("Forma de Pagamento"), Valor.
  std::shared_ptr<db::MemTable> CdsPgtos;
  dbui::DataSource* dsPedidos;
  dbui::DataSource* dsPgtos;
  dbui::DBGrid* cxGridPedidos;
  dbui::DBGrid* cxGridPgtos;
  QLabel* LblTotalPedidos;  // "R$ %.2f"
  QLabel* LblTotalPgtos;
  QCheckBox* ckMarcarTodos;  // "Marcar Todos"
  TBotaoPainel* btConfirmar;  // "Confirmar - F4"
  TBotaoPainel* btCancelar;

  double TotalPedidos = 0.0;
  double TotalPgtos = 0.0;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The chosen courier's orders (none chosen: an empty list).
  void CarregaPedidosEntregador();
  // The totals of the ticked orders.
  void AtualizaTotaisSelecao();
  // Ticks or unticks the order on row `linha` (0-based) and recomputes.
  void MarcarPedido(int linha, bool selecionado);
  void ckMarcarTodosClick();
  void btBuscaEntregadorClick();
  void btConfirmarClick();
  void btCancelarClick();
  void FinalizarLote();
  // Chooses the courier in the box (and loads the list).
  void SelecionarEntregador(int id_usuario);

 private:
  // What each listed order held when the list was read (by sale id).
  QHash<int, ConteudoVenda> conteudos_;
  void carregarEntregadores();
  void somarPagamentos(int idVenda);
  void mostrarTotais();
};
