#pragma once
// "Delivery": the control screen of the delivery and counter-pickup orders of
// the session company. The open delivery sales of the date range are listed in
// four tabs by state ("Produção", "Retirada", "Entrega", "Encomendas"), each row
// coloured by the minutes the order has waited; the details of the current
// order (items, payments, customer, address) are shown beside the list. The
// list reloads itself every 25 s (Timer1, skipped while rows are ticked unless
// a refresh is forced) and at once when the companion program drops the flag
// file Ifood.txt into the program folder (TmrAtualizaPedidosIfood, polled every
// 12 s while the company's iFood link is on). Each timed refresh also moves the
// new orders into production (EncerrarDeliveriesAntigos).
//
// Created with its owner only (the main form, the table map and the counter
// sale open it by class name). Creation refuses, before anything is shown,
// a user without b_acesso_venda_delivery and a user without a cash session.
//
// The list is one SQL text (SqlPedidosDelivery) whose search text travels as
// parameters; its rows are copied into the in-memory table FCdsDelivery, which
// the grid shows and every action reads; the tabs are record filters on it.
//
// The actions start every step of an order: the customer search by name or
// phone and the new order, changing, viewing and accepting an order (the
// online-order follow-up confirms it with iFood and prints production), the
// production tickets and the slip, dispatch, pickup ready, finalising, the
// batch closing, marking a scheduled order delivered, cancelling (with the
// channel told), putting an order back into production and changing its
// customer. Each guarded action checks its right first (VerificaPermissao; the
// cancellation always asks a supervisor) and stops with its refusal text,
// nothing written. The forms they open are created by class name.
//
// Timers: the actions that open the order entry stop Timer1 and the main
// form's TmrPedidosIntegracao (GanchosMenu DesativarTimer / AtivarTimer), "+",
// "Voltar Status Produção" and "Alterar Cliente" stop Timer1; each starts what
// it stopped again on every way out, errors included.
//
// The iFood confirmation's attempts run on a worker thread with a connection
// and client of its own while the panel waits in a local event loop that
// takes no user input (the window keeps painting, posted events run, the
// stopped timers stay stopped); the sale is written on the GUI thread.
#include <QColor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "platform/app/Timers.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// The stripe styles of the main form the rows are painted with.
enum class EstiloPedidoDelivery { cxZebra3, cxFundoVerde, cxFundoAmarelo, cxFundoVermelho, cxFundoAzul, cxFundoLaranja, cxFundoRosa };

// The stripe of an order row, by rule order (a later rule overrides an earlier
// one): a pickup order blue; else 45 minutes or more red, 30 to 44 amber, 15
// to 29 green, under 15 the light blue; then a saved-only order orange; then,
// while "Encomendas" is the selected tab, every row pink.
EstiloPedidoDelivery EstiloLinhaPedidoDelivery(double minutos, bool retirada, bool modoSalvar, bool abaEncomendas);
QColor CorEstiloPedidoDelivery(EstiloPedidoDelivery estilo);

// The tabs of the panel.
enum class AbaDelivery { Producao, Retirada, Entrega, Encomendas };

class TfrmControleDelivery : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmControleDelivery(QWidget* owner = nullptr);
  ~TfrmControleDelivery() override;

  static constexpr const char* kArquivoSinal = "Ifood.txt";
  static constexpr const char* kTextoPesquisa = "Pesquisar Pedido";
  static constexpr const char* kTextoNomeTelefone = "Digite Nome ou Telefone";

  // The list query's text: company, range, the scheduled-only condition and
  // order for "Encomendas", and the search condition when asked for
  // (parameters :empresa, :inicio, :fim and, with the search, :pesquisa_id
  // and :pesquisa).
  static QString SqlPedidosDelivery(bool encomendas, bool comPesquisa);

  // ----- data
  std::shared_ptr<db::Query> qrVendaDelivery;  // the list query
  std::shared_ptr<db::MemTable> FCdsDelivery;  // the rows shown (made anew on every load)
  std::shared_ptr<db::Query> qrItensPedido;    // the current order's items (item, produto, total, observacao)
  std::shared_ptr<db::Query> qrPagamentosPedido;  // its payments (pagamento, valor)

  // ----- state
  bool FForcarRefresh = false;   // the next timed refresh reloads even with ticked rows
  bool FClicouEncomenda = false; // the scheduled tab drives the next filter application
  int FQtdePedidosEncomenda = 0; // loaded rows with flag_agendamento

  // ----- controls
  QRadioButton* rbProducao;
  QRadioButton* rbRetirada;
  QRadioButton* rbEntrega;
  QRadioButton* rbEncomendas;
  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  QLineEdit* edPesquisaPedido;  // "Pesquisar Pedido" while empty
  QLineEdit* edNomeCliente;     // "Digite Nome ou Telefone"
  std::shared_ptr<db::Query> qrClientes;  // the customer search (id, nome, telefone, endereco)
  dbui::DataSource* dsClientes;
  dbui::DBGrid* cxGridClientes;           // its result list, hidden until a name search has run
  dbui::DataSource* dsDelivery;
  dbui::DBGrid* cxGridDelivery;
  dbui::DBGrid* cxGridPagamentos;
  QTreeWidget* tvItens;
  QLabel* lbPedido;
  QLabel* lbHora;
  QLabel* lbTipo;
  QLabel* lbTroco;
  QLabel* lbMinutosSaida;
  QLabel* lbCliente;
  QLabel* lbBairro;
  QLabel* lbEndereco;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btDespachar;
  TBotaoPainel* btAlterar;
  TBotaoPainel* btReimprimir;
  TBotaoPainel* btFinalizar;
  TBotaoPainel* btCozinha;
  TBotaoPainel* btLote;
  TBotaoPainel* btEntregar;
  TBotaoPainel* btRetirada;  // the ready button of the "Retirada" tab
  TBotaoPainel* btNovoSemCliente;  // "+"
  TBotaoPainel* btMesas;
  TBotaoPainel* btVendaRapida;
  TBotaoPainel* btFechar;
  QToolButton* imgReimprimir;  // the printer icon of the details: "Reimprimir"
  QToolButton* imgCozinha;     // the kitchen icon: "Cozinha"
  QMenu* pmGrid;
  QAction* VoltarStatusProducao;
  QAction* AlterarCliente;
  app::TTimer* Timer1;                   // 25000 ms, the timed refresh
  app::TTimer* TmrAtualizaPedidosIfood;  // 12000 ms, the flag-file poll

  // ----- the list
  // The scheduled orders (state 19) of today get VEIO_ENCOMENDA.
  void MarcarEncomendasDoDia();
  void CarregarPedidosDelivery();
  void CriarTabelaPedidos();
  // Applies the tab of the sender (one of the four tab buttons); any other
  // sender only switches the filter on.
  void rgFiltroVendasClick(QObject* Sender);
  // The scheduled tab's own click: loads with the scheduled-only query, then applies the tab.
  void rbEncomendasClick();
  AbaDelivery AbaSelecionada() const;
  // Fills the detail area for the current row.
  void ExibirDetalhesPedido();
  // Rows ticked in the first column.
  bool ExistemPedidosSelecionados() const;
  // Ticks or unticks the current row.
  void MarcarPedido(bool marcado);

  // ----- timers
  void Timer1Timer();
  void TmrAtualizaPedidosIfoodTimer();

  // ----- form
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void dtInicialChange();
  void dtFinalChange();
  void edPesquisaPedidoEnter();
  void edPesquisaPedidoExit();
  void edPesquisaPedidoChange();
  void cxGridDeliveryCellClick();

  // ----- actions
  void btCancelarClick();
  void btDespacharClick();
  void btAlterarClick();
  void btVisualizarClick();
  void btReimprimirClick();
  void btFinalizarClick();
  void btCozinhaClick();
  void btLoteClick();
  void btEntregarClick();
  void btRetiradaClick();
  void btNovoSemClienteClick();
  void btMesasClick();
  void btVendaRapidaClick();
  void ConsultarTaxasBairros();
  void AbrirGavetaClick();
  void edNomeClienteKeyEnter();
  void edNomeClienteChange();
  void edNomeClienteEnter();
  // Enter or a double click in the result list.
  void cxGridClientesEscolher();
  // The customer search: 'N' by name (begins with, upper case), 'T' by phone
  // (the panel's phone rule); a phone with matches shows the address chooser
  // of the first and opens a new order, without matches offers registering.
  void BuscaCLiente(const QString& tipo, const QString& filtro);
  void CadastrarClientePorNome(const QString& nome);
  // A new order: the customer (given, else the current search row, else 0),
  // the block and open-order checks, then the order entry.
  void AbrirNovoPedido(int idCliente, int clienteEndereco, bool semCliente, bool modoNome);
  // The address chooser for the customer (phone mode); true with the chosen key.
  bool ConfirmaEndereco(int idCliente, const QString& nome, int& clienteEndereco);
  // The acceptance follow-up of an online order the entry accepted.
  void BtnSalvarClick();
  // iFood's confirmation of the sale, attempted up to six times; true when
  // it went through (CONFIRMOU_IFOOD written).
  bool ConfirmarPedidoIfood(int idVenda);
  // "Retirada": the ready command of the current pickup order.
  void ConfirmarPronto();
  // The ticked orders' ids joined by ",".
  QString ListaPedidosSelecionados() const;
  void VoltarStatusProducaoClick();
  // The order's customer replaced by the one the picker confirms.
  void AlterarClienteClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void montarTela();
  void escreverContagens();
  void mostrarColunaGrade(const QString& campo, bool visivel);
  // The checked tab button (none before the panel is shown).
  QRadioButton* abaMarcada() const;
  // Opens the order entry for the current order (change or view).
  void abrirPedidoAtual(bool visualizar);
  // Production marks and tickets of the sale, or the skip marks (the question
  // when PERGUNTA_IMPRIMIR_PROD is on).
  void imprimirProducao(int idVenda, bool reimpressao);
  // The current order's value of a column (empty table: none).
  QVariant atual(const char* campo) const;
  // Reload after an action (the scheduled tab reloads with its own query).
  void recarregar();
  AbaDelivery filtroAba_ = AbaDelivery::Producao;
};
