#pragma once
// "Detalhe Mesa": the order entry of one table sale. The waiter picks products
// by category, by a search of name or barcode, through the composition dialogs
// a product needs (size, weight, package, kit, optional products), and each
// becomes a pending item ("Novos Itens") whose stock is already taken.
// "Confirmar - F4" stores them in the sale and sends them to production; the
// second tab ("Itens do Pedido") lists the stored items, where one is
// cancelled or its note changed. The totals panel is refreshed every 7000 ms.
//
// The pending items live in a model of their own (ItensPendentes.h); this form
// shows them and runs the steps around them. The confirmation is one
// transaction (the sale reopened from 21 to 8, the items, the guide); the
// production print and the main form's print cycle come after the commit,
// through the map's program services (ServicosMapaMesas). Leaving the form in
// any way gives the pending items' stock back and writes the guide.
//
// Created by the table map through the form factory with its input fields
// (ArgumentosMontarItensMesa); the map is reached through `hospede`. The
// handlers are public so tests drive the form headless.
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>
#include <optional>

#include "platform/app/Timers.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/ItensPendentes.h"
#include "sales/tables/LinhaProdutoPedido.h"
#include "sales/tables/TotaisMesa.h"
#include "shell/forms/TfrmModelo.h"

class TfrmMontarItensMesa : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmMontarItensMesa(QWidget* owner, const ArgumentosMontarItensMesa& argumentos);
  ~TfrmMontarItensMesa() override;

  // ----- input fields (as the map set them)
  int FMesaPK = -1;    // the table (MES_001)
  int nroMesa = -1;    // its number, shown
  int FIdVenda = 0;
  int FTipoTela = ttDelivery;
  int FGuiaId = -1;
  int Status = 0;      // the sale's state as the map showed it (21: the bill was printed)
  int FIdUltimoGarcom = -1;
  THospedeMesa* hospede = nullptr;

  // ----- totals
  TotaisMesa totais;
  double FTotalVenda = 0;  // totais.total

  // ----- data
  std::shared_ptr<db::Query> qrCategorias;   // cat_001, cat_002, qtde_produtos
  std::shared_ptr<db::Query> qrBuscaItem;    // the product list; its current row is the product line
  std::shared_ptr<db::Query> qrItensPedido;  // the stored items
  std::unique_ptr<TItensPendentes> itens;    // the pending items (cdsItens, cdsOpcionaisItens, cdsItemObs)
  std::shared_ptr<db::MemTable> cdsOpcNovo;  // add-ons of the product line
  std::shared_ptr<db::MemTable> cdsObsPedido;  // note lines of the stored items (nro_item, observacao)

  // The product line: the product list, its preparation and the insertion checks.
  std::unique_ptr<TLinhaProdutoPedido> produto;

  // ----- controls
  QLayout* pnEsquerda;  // the left area: search, categories, products, the product line, the guide
  dbui::DBGrid* grdCategorias;
  dbui::DBGrid* grdProdutos;
  QTabWidget* pcItens;
  QWidget* tsNovosItens;
  QWidget* tsItensPedido;
  dbui::DBGrid* grdNovosItens;
  dbui::DBGrid* grdObsNovos;  // the note lines of the selected pending item
  dbui::DBGrid* grdItensPedido;
  dbui::DBGrid* grdObsPedido;
  QLabel* lbItensPedido;  // "Itens do Pedido - <table>"
  QLineEdit* edPesquisa;
  TCampoValor* edQuantidade;  // three decimals
  TCampoValor* edValorUnitario;
  QLineEdit* edObservacao;  // the product line's note
  QLineEdit* edMesa;
  QComboBox* cbGarcom;  // active waiters (data: the user id)
  TBotaoPainel* btPesquisarGarcom;
  QFrame* pnGuia;
  QComboBox* cbGuia;  // active guides
  TBotaoPainel* btPesquisarGuia;  // "Pesquisar"
  QLabel* lbSubTotal;
  QLabel* lbDesconto;
  QLabel* lbComissao;
  QLabel* lbTotal;
  TBotaoPainel* btConfirmar;  // "Confirmar - F4"
  TBotaoPainel* btExcluirItem;
  TBotaoPainel* btObsItem;
  TBotaoPainel* btCancelarItem;
  TBotaoPainel* btObsItemPedido;
  // the action bar
  TBotaoPainel* btCozinha;
  TBotaoPainel* btTransfItem;
  TBotaoPainel* btDesconto;
  TBotaoPainel* btCliente;
  TBotaoPainel* btParcial;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btComissao;
  TBotaoPainel* btConta;
  TBotaoPainel* btPagar;
  TBotaoPainel* btItens;
  app::TTimer* TmrProdutos;  // 7000 ms

  // ----- settings read when the form opens
  bool bAlterarValorUnitario = false;  // CKALTERARVALORUNITARIOBALCAO
  bool bExigeGarcom = false;           // CKEXIGIRGARCOMLANCARITEM
  bool bFracionadoMaiorValor = false;  // CKFACIONADOMAIORVALORMESA
  bool bUtilizaBalanca = false;        // CKUTILIZABALANCA

  // ----- handlers
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edPesquisaChange();
  void edPesquisaKeyDown(int& Key);
  void edQuantidadeKeyDown(int& Key);
  void edValorUnitarioKeyDown(int& Key);
  void cbGarcomKeyDown(int& Key);
  void cbGuiaKeyDown(int& Key);
  // A click on a category (the current row of qrCategorias).
  void grdCategoriasClick();
  // A click on a product (the current row of qrBuscaItem): the preparation,
  // then the insertion of a weighed product read from the scale, else quantity 1.
  void grdProdutosClick();
  void grdProdutosDblClick();
  // Inserts the product line as a pending item, with the checks.
  void InserirItem();
  void btExcluirItemClick();
  void btObsItemClick();
  void btCancelarItemClick();
  void btObsItemPedidoClick();
  void btConfirmarClick();
  void btPesquisarGarcomClick();
  void btPesquisarGuiaClick();
  void TmrProdutosTimer();
  // The action bar.
  void btCozinhaClick();
  void btTransfItemClick();
  void btDescontoClick();
  void btClienteClick();
  void btParcialClick();
  void btCancelarClick();
  void btComissaoClick();
  void btContaClick();
  void btPagarClick();
  void btItensClick();

  // Gives back the stock of every pending item.
  void VoltarEstoqueItensEmAberto();
  // Re-reads the stored items and their note lines.
  void AbrirItensPedido();
  // Reads the totals and shows them.
  void AtualizarTotais();
  // Lists the products of a category, or of a search text over all of them.
  void ListarProdutosCategoria(int idCategoria);
  void ListarProdutosBusca(const QString& texto);
  // The waiter or guide chosen (0 when none).
  int GarcomSelecionado() const;
  int GuiaSelecionado() const;
  void SelecionarGarcom(int idUsuario);
  void SelecionarGuia(int idUsuario);

 // Any way of closing: the pending stock back, the guide written (once).
  void done(int resultado) override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void AdicionarLinha(double quantidade, double preco, const QVector<OpcionalPendente>& opcionais = {});
  void ImprimirProducao();
  void GravarGuia(db::Connection& conexao);
  void Sair();
  void indisponivel(const QString& funcao);
  // The action's dialog by class name; null (and the not-available message) when not registered.
  std::unique_ptr<QDialog> criarAcao(const QString& classe, const QString& funcao, const QVariantList& args = {});
  bool TemItensAtivos() const;
  static void RecalcularVenda(int idVenda);

  bool saiu_ = false;
  bool mostrado_ = false;  // FormShow ran: the guide box holds the sale's guide
};
