#pragma once
// "Monta Pedido": the touch product picker with which the delivery order
// entry collects the items of its sale. It is the table order entry's product
// line and pending items (LinhaProdutoPedido.h, ItensPendentes.h) without the
// stored items, waiter, guide, totals from the database or action bar:
//
// - items are numbered 1, 2, 3 ... for this visit, never a number used before;
// - promotions and the minimum-stock warning are those of delivery sales ("D");
// - each addition takes the item's stock and its add-ons' in one transaction
//   and writes their "SAIDA" "DELIVERY" history lines; a removal gives back
//   exactly what the item took ("EXCLUSAO DE ITEM DA VENDA", no history line);
//   cancelling gives back every item's takings with "ENTRADA"
//   "CANCELAMENTO ITEM" lines, in one transaction;
// - "Confirmar Pedido" (and Esc) keeps the stock out and hands the items over:
//   the caller reads FinalizouPedido, cdsItens and cdsOpcionaisItens after the
//   picker closed and writes them into its sale.
//
//   IdVendaPedido = venda;                          // the sale the movements name
//   auto f = CriarFormulario("TfrmMontaComandaProdutos", nullptr);
//   ExibirModal(*f);
//   if (f->property("FinalizouPedido").toBool()) {
//     db::DataSet* itens = ConjuntoDoFormulario(*f, "cdsItens");   // and "cdsOpcionaisItens"
//     ...
//   }
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/tables/ItensPendentes.h"
#include "sales/tables/LinhaProdutoPedido.h"
#include "shell/forms/TfrmModelo.h"

// The sale the picker's stock movements and history lines name; the delivery
// entry sets it before showing the picker.
extern int IdVendaPedido;

class TfrmMontaComandaProdutos : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(bool FinalizouPedido READ FinalizouPedido)
 public:
  explicit TfrmMontaComandaProdutos(QWidget* owner = nullptr);
  ~TfrmMontaComandaProdutos() override;

  bool FinalizouPedido() const { return finalizou_; }
  double FTotalVenda = 0;  // the running total of the pending items

  std::shared_ptr<db::Query> qrCategorias;  // cat_001, cat_002, qtde_produtos
  std::unique_ptr<TItensPendentes> itens;   // cdsItens, cdsOpcionaisItens, cdsItemObs
  std::unique_ptr<TLinhaProdutoPedido> produto;  // qrBuscaItem, cdsOpcNovo, the product line

  dbui::DBGrid* grdCategorias;
  dbui::DBGrid* grdProdutos;
  dbui::DBGrid* grdItens;
  dbui::DBGrid* grdObs;
  QLineEdit* edPesquisa;
  TCampoValor* edQuantidade;  // three decimals
  TCampoValor* edValorUnitario;
  QLineEdit* edObservacao;  // the product note
  QLabel* lbTotal;          // "Total: %.2f"
  TBotaoPainel* btExcluirItem;
  TBotaoPainel* btObsItem;
  TBotaoPainel* btConfirmar;  // "&Confirmar Pedido"
  TBotaoPainel* btCancelar;   // "Cancelar"

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void grdCategoriasClick();
  void edPesquisaChange();
  void edPesquisaKeyDown(int& Key);
  void edQuantidadeKeyDown(int& Key);
  void grdProdutosClick();
  void grdProdutosDblClick();
  void InserirItem();
  void btExcluirItemClick();
  void btObsItemClick();
  void btConfirmarClick();
  void btCancelarClick();
  void ListarProdutosCategoria(int idCategoria);
  void ListarProdutosBusca(const QString& texto);

  // Any way of closing but the confirmation gives the stock back.
  void done(int resultado) override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void AdicionarLinha(double quantidade, double preco, const QVector<OpcionalPendente>& opcionais);
  void AtualizarTotal();
  void Sair();

  bool finalizou_ = false;
  bool saiu_ = false;
};
