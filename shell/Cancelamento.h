#pragma once
// Taking sales and items back: CancelarVenda cancels a whole sale (also a
// closed and paid one) with everything it moved, CancelarItemVenda cancels one
// item of an open sale wholly or in part, and the Registrar... routines write
// the audit rows of cancellations and table transfers that the management
// reports read.
//
// Everything runs on the main connection for the session company
// (Projeto.iEmp). CancelarVenda and CancelarItemVenda ask their questions
// first and then write in one transaction of the main connection (joining the
// caller's when one is open): a database error rolls every write of the call
// back and reaches the caller. Tickets, the daily log, messages and the web
// store hear of the cancellation only after the commit. The Registrar...
// routines are single inserts that join whatever transaction is open.
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

// What the cancellations need of the parts of the program above the shared
// services: the table service, the item-cancel dialog, the cancellation
// tickets and the web store. The program installs them (app/Instalacao.h); a
// cancellation that finds one missing raises std::logic_error before it writes
// anything.
struct ServicosCancelamento {
  // Frees the table that holds the sale (TMesaExecute.LiberarMesaPeloIdVenda).
  std::function<void(int idEmpresa, int idVenda)> LiberarMesa;
  // The item-cancel dialog (TfrmCancelarItem) opened with the item's quantity:
  // true when the operator confirmed, with the quantity and the justification typed.
  std::function<bool(double qtde, double& qtdeConfirmada, QString& justificativa)> DialogoCancelarItem;
  // The cancellation tickets (ImprimirTicketCancelamentoVenda / ...Item).
  std::function<void(int idVenda, const QString& sJustificativa, const QString& sImpressora, double dValor)>
      ImprimirTicketVenda;
  std::function<void(int idVenda, int iItem, int idMaterial, const QString& sOrigem, const QString& sDescricao,
                     const QString& sJustificativa, double dValor, double dQtde)>
      ImprimirTicketItem;
  // Tells the web store that its order is cancelled (the store's answer does not matter).
  std::function<void(int idPedido)> AvisarLojaCancelamento;
};
// Installs the services and returns the ones they replace.
ServicosCancelamento DefinirServicosCancelamento(ServicosCancelamento servicos);

// Cancels the sale idVenda of the session company: marks the sale, its
// closings, receivables (and their open instalments) and items cancelled,
// reverses its cash movements that are not reversed yet (bEstornarCaixa;
// movements of closed cash sessions stay as they are), returns the stock its
// active items took (bRetornarEstoque, EstornarEstoqueItemVenda), gives back what it put on
// the customer's account (bEstornarContaCliente), frees its table and writes
// the audit rows. idUsuario below 1 stands for the session user. An empty
// justification is asked for (the table number only shows in that prompt); a
// sale that does not exist or is already cancelled is refused with a message
// and nothing is written. Unless bSilencioso, "Venda cancelada com sucesso!"
// is shown. A web-store sale (channel 2) sends the cancelled status to the
// store; the store's answer does not matter. True when the sale was cancelled.
bool CancelarVenda(int idVenda, int idUsuario, const QString& sJustificativa, bool bEstornarCaixa,
                   bool bRetornarEstoque, bool bEstornarContaCliente, bool bSilencioso, int iMesa);

// Cancels item iItem of the sale idVenda (an item not in state 0 to 3), with
// the dialogs that ask what to cancel: a package item may take the whole
// package with it, a quantity up to 1 is cancelled whole, a larger one wholly
// or in part. With the setting CKEXIGEJUSTIFICATIVACANCITEMMESA a
// justification is required. sOrigem goes to the cancellation ticket (the
// table number, "Cancelamento Delivery" ...).
//
// Returns the quantity of this item that was actually cancelled, and gives the
// same in dQtdeCancelada: the whole quantity when the item was cancelled whole
// (also with its package), the part when only a part was, 0 when nothing was
// cancelled (no such item, a refused question, a missing justification, a
// wrong quantity). The callers return exactly that quantity to stock. The
// other items of a cancelled package are not included; their stock is the
// caller's. The quantity prompt's Cancel button ends the user's action quietly
// (ui::AbortException) before anything is written.
double CancelarItemVenda(int iItem, int idVenda, const QString& sOrigem, double& dQtdeCancelada);

// Who gives the stock of a cancelled item back.
enum class RetornoEstoqueCancelamento {
  Chamador,  // the caller (CancelarItemVenda above)
  // The cancellation itself, in its transaction: the quantity cancelled of the
  // item and everything the other cancelled items of its package took
  // (EstornarEstoqueItemVenda: "ESTORNO DE ITEM DA VENDA " + the item's name,
  // history "ENTRADA" "CANCELAMENTO ITEM").
  Itens,
};
double CancelarItemVenda(int iItem, int idVenda, const QString& sOrigem, double& dQtdeCancelada,
                         RetornoEstoqueCancelamento retorno);

// Gives stored item `item` of the sale stock back to where it came from. The
// item's sale movements (MOVIMENTOESTOQUE rows of the sale and item number,
// what went out less what came back) say which sectors it holds stock of:
// `quantidade` of the item's own product goes back to them (with `inteiro`,
// everything they hold, and the add-ons that are stock products with it), and
// whatever part of `quantidade` no movement names (an item written before its
// stock was handed to it, a package option a dialog took, a screen that names
// no item) goes back to the product's own stock sector, the one the sale
// screens take it from; a part of a kit took nothing and gets nothing. One
// movement 'E' (with the technical sheet) and one history line "ENTRADA" per
// product and sector, on the connection given.
struct EstornoEstoqueItem {
  int idVenda = 0;
  int item = 0;  // ITE_001
  double quantidade = 0;
  bool inteiro = false;
  QString observacao{};      // of the movement
  QString modulo{};          // of the history line
  QString obsHistorico{};    // note of the history line
  // What the return's movement and history line name as the item: 0 for the
  // item number; the sale cancellation names the item's row id (VENDAITEM.ID_VENDAITEM).
  int idRegistro = 0;
};
void EstornarEstoqueItemVenda(db::Connection& conexao, const EstornoEstoqueItem& estorno);

// One CANCELAMENTOS row: the session user, the computer's date and time, and
// imprimiu = whether this computer prints cancellations (IMPRIMIR_CANCELAMENTOS).
void RegistrarCancelamentoVenda(int idVenda, const QString& sJustificativa, double dValor);

// One CANCELAMENTOS_ITEM row, recorded the same way.
void RegistrarCancelamentoItem(int idVenda, int iItem, int idMaterial, double dQtde, double dValor,
                               const QString& sJustificativa);

// RegistrarCancelamentoItem for every item of the sale (session company) not
// cancelled yet, in item order, with its quantity and total and the
// justification "Cancelamento Total Venda: " + sJustificativa.
void RegistrarCancelamentoItensVenda(int idVenda, const QString& sJustificativa);

// One HISTORICO_TRANSF_ITEM row: items moved between tables. The date is the
// computer's, the user the session user; a waiter of 0 or less is stored as NULL.
void RegistrarTransferenciaItem(int iMesaAnterior, int iMesaNova, int idVendaAnterior, int idVendaNova, int idMaterial,
                                int iItem, int idGarcom, double dQtde, double dValor, const QString& sObservacao);

// One HISTORICO_TRANSF_MESAS row: a whole table moved.
void RegistrarTransferenciaMesa(int iMesaAnterior, int iMesaNova, int idVendaAnterior, int idVendaNova,
                                const QString& sObservacao);
