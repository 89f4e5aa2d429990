#pragma once
// "SISTEMA DE GERENCIAMENTO DE MESA": the touch map of tables (sales of type
// 'M') and order slips ('C'). A waiter touches a cell or types a number on the
// numeric keys; a free table or an unused slip number is opened through the
// opening dialog TfrmVendaTouchAbertura (questions and dialog first, then one
// transaction: AbrirVendaMesa or AbrirVendaComanda, so a table or slip opened
// meanwhile on another terminal is taken, not opened twice). Items are ordered
// through the touch insertion dialog TfrmVendaTouchInsercao and written as one
// round (GravarPedidoTouch), then one production cycle runs. From the map a
// sale's items are cancelled, the pre-bill printed, the sale closed, reopened,
// cancelled, moved, split by item transfer, paid in part, titled and released.
//
// Everything it opens goes through the form factory by class name:
// TfrmVendaTouchAbertura (opening, waiter and right identification),
// TfrmVendaTouchInsercao (sale, waiter), TfrmControleMesaItensAcoes (sale,
// user, cancellation, touch, false), TfrmControleMesaFechamento (sale, true,
// false), TfrmControleMesaJuntarTransferir (sale, table number, 1, user),
// TfrmTransferenciaitem (sale, 0), TfrmControleMesaPagamentoAntecipado
// (sale, true, 0, no host) and TfrmControleMesaRenomear (sale); the pre-bill
// through CriarPreConta, the production cycle through ServicosMapaMesas. A
// form not registered yet: "<função> ainda não está disponível neste sistema."
//
// Created with its owner only: a user without the touch right and the table
// or slip right is refused at construction ("Acesso negado para o usuário %s!"
// and the quiet cancellation). The settings and rights are read once there.
// No timer: the map shows the database as of its last refresh, which follows
// each of its own actions.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/forms/TfrmModelo.h"

class ModeloVendaTouch;
class TImpressoraPreConta;

// The actions a cell's state allows.
struct AcoesVendaTouch {
  bool abertura = false, inserir = false, cancelarItem = false, preFechamento = false, fechar = false,
       transferirMesa = false, transferirItens = false, pagamentoParcial = false, reabrir = false,
       cancelarVenda = false, alterarTitulo = false, liberar = false;
  bool operator==(const AcoesVendaTouch&) const = default;
};
// `status` -1: no row. `tipo` 'M' or 'C'; `temItens`: the sale has listed items.
AcoesVendaTouch AcoesPorEstado(int status, QChar tipo, bool temItens);

class TfrmVendaTouch : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmVendaTouch(QWidget* owner = nullptr);
  ~TfrmVendaTouch() override;

  // ----- data
  // nro_mesa, id_mesa, id_venda, status, tipo_venda, nro_nome_mesa, obs_mesa,
  // valor_venda, nro_itens, nro_itens_cacelados, id_garcom_abertura: the
  // session company's active and reserved tables, then its slips in use.
  std::shared_ptr<db::Query> qrVendaMesa;
  std::shared_ptr<db::Query> qrVendaItem;  // the listed items of the selected sale
  static QString SqlVendaMesa();
  static QString SqlVendaItem();

  // ----- form state
  QChar tipoVendaSelecionada = QLatin1Char('M');
  int vendaSelecionada = 0;
  int nroMesaSelecionada = -1;
  int iNroComandaInicio = 0;
  int iNroComandaFim = 0;
  bool bAcessoTouch = false, bAcessoMesa = false, bAcessoComanda = false;
  // Settings by kind: [0] table, [1] slip.
  bool bExigeGarcom[2]{}, bExigeCouvert[2]{}, bAgrupar[2]{}, bSenhaCancelaItem[2]{}, bSenhaCancelaVenda[2]{},
      bSenhaPreFechamento[2]{}, bSenhaFechamento[2]{}, bExigePreFechamento[2]{}, bSenhaReabrir[2]{};
  bool bSenhaTransfMesa = false, bSenhaTransfItem = false, bOcultarValores = false;

  // ----- controls
  QLabel* lbTipo;            // "MESA" / "COMANDA"
  QTableView* cxGridMesas;   // the cells
  dbui::DBGrid* grdItens;    // the selected sale's items
  QLineEdit* edNumero;       // the number box
  QLabel* lbTotalVendas;     // "TOTAL VENDAS:"
  QLabel* lbValorTotal;
  QToolButton* btTipoMesa;     // "Exibir Mesas"
  QToolButton* btTipoComanda;  // "Exibir Comandas"
  QToolButton* btOK;
  QToolButton* btLimpar;
  QToolButton* btSair;
  QAction* acAberturaDeMesa;
  QAction* acPesquisarItem;
  QAction* acCancelaItem;
  QAction* acPreFechamentoImprimir;
  QAction* acFecharMesa;
  QAction* acTranferenciaMesa;
  QAction* acTranferenciaItem;
  QAction* acPagamentoAntecipado;
  QAction* acReabrirMesa;
  QAction* acCancelaMesa;
  QAction* acAlterarTituloMesa;
  QAction* acLimparMesa;
  QMenu* pmCelula;

  // ----- handlers
  void FormShow() override;
  void CarregaParametrosConfig();
  // The window's banner when the main window's caption begins with the
  // edition name "Quelmar" (letter case aside): the edition, "RESTAURANTE",
  // the reseller's name and phone (EMPRESAS.REVENDA_...) and the web address
  // (config.ini [INSTALACAO] PORTAL_WEB); empty otherwise.
  static QString Faixa();
  void btTipoMesaClick();
  void btTipoComandaClick();
  void AlternaMesaComanda(QChar tipo);
  void btOKClick();
  void btLimparClick();
  void TeclaNumero(const QString& digito);  // the touch keys 0..9
  // A touch on the cell of that record (1-based) of the kind shown.
  void SelecionarCelula(int registro);
  void cliqueAbertura();
  // Opening: a table (id, from F1 or its cell) or a slip (its number).
  void acAberturaDeMesaExecute();
  void AbrirMesa(int idMesa);
  void AbrirComanda(int numero);
  void acPesquisarItemExecute(int idGarcom = 0);
  void acCancelaItemExecute();
  void acPreFechamentoImprimirExecute();
  void acFecharMesaExecute();
  void acTranferenciaMesaExecute();
  void acTranferenciaItemExecute();
  void acPagamentoAntecipadoExecute();
  void acReabrirMesaExecute();
  void acCancelaMesaExecute();
  void acAlterarTituloMesaExecute();
  void acLimparMesaExecute();
  void AtualizaTotalMesa(int iVenda);

  // ----- map
  void AtualizarMapa();  // refresh keeping the selected number and kind
  // The records of the kind shown, in map order; the current one (0: none).
  int RegistrosVisiveis() const;
  int RegistroAtual() const { return registroAtual_; }
  bool SelecionarNumero(int numero);  // of the kind shown
  bool SelecionarMesaPorId(int idMesa);
  int StatusSelecionado() const;      // -1 without a row
  void HabilitarAcoes();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int kind() const { return tipoVendaSelecionada == QLatin1Char('C') ? 1 : 0; }
  QString nomeTipo() const { return kind() ? QStringLiteral("comanda") : QStringLiteral("mesa"); }
  void lerMapa();
  void aplicarFiltro();
  void carregarVenda();
  bool temItens() const;
  // The form of the class, or the message and null when it is not registered yet.
  std::unique_ptr<QDialog> criar(const QString& classe, const QString& funcao, const QVariantList& args);
  bool mostrar(QDialog& f);  // shows modally; true when confirmed (Tag 1)
  // A user holding the right identifies (mode 3); false when nobody did.
  bool identificar(const QString& campo, int& idUsuario);
  // Prints the pre-bill and, after a print only, puts the sale in state 21.
  bool imprimirPreConta(int idVenda);
  void irPara(int idVenda);
  // The visible record whose field holds the value (0: none), and its selection.
  int localizar(const char* campo, int valor) const;
  bool selecionar(const char* campo, int valor);

  ModeloVendaTouch* modelo_ = nullptr;
  std::unique_ptr<TImpressoraPreConta> preConta_;
  int registroAtual_ = 0;  // index into the visible records (1-based), 0 none
};
