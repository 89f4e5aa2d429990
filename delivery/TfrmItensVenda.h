#pragma once
// "Itens do Delivery": the entry form of one delivery order, new, changed or
// only looked at. It works directly on the database through TPedidoDelivery
// (delivery/PedidoDelivery.h): a new order's row is inserted when the form is
// shown, each item is written when it is added, the stored total is rewritten
// after every change. While the form is open its terminal holds the order's
// entry-form lock. In view mode nothing is written.
//
// Created through the form factory with (id_venda, id_cliente, tipo_venda,
// visualizar_somente, pModoNome); the caller sets ClienteEndereco, ModoAlterar,
// FPedidoIfood, FPedidoSite and FIdIfood (Qt properties too) before showing it,
// and calls btEditarClick for an existing order. Without an open cash session
// the constructor refuses (message, then ui::Abort()).
//
// Forms of other parts of the program are opened by class name:
// TfrmSelecionaEndereco, TfrmMontaComandaProdutos (the process-wide
// IdVendaPedido set before; FinalizouPedido, cdsItens and cdsOpcionaisItens out), TfrmVendaItemFracionado
// (unit price editable, dearest part, 70 % across categories; Tag and
// cdsItens out), TfrmVendaSelecaoTamanho, TfrmObservacaoTouch,
// TfrmControleMesaItensAcoes, TfrmControleDeliveryVendaAnterior.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVariant>
#include <memory>
#include <optional>

#include "delivery/PedidoDelivery.h"
#include "delivery/TaxaEntrega.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/CodigoDelivery.h"
#include "shell/forms/TfrmModelo.h"

namespace dev {
class Balanca;
}

class TfrmItensVenda;
// The one open entry form (the schedule dialog edits its order record).
extern TfrmItensVenda* frmItensVenda;

// The product lookup record of the code line.
struct ProdutoLookupDelivery {
  int id_material = 0;
  QString descricao, descricao_old, cod_ref, unidade;
  QString descricao_p, descricao_m, descricao_g, descricao_gg, descricao_extra;
  QString tamanho_padrao;
  bool b_venda_tamanho = false;
  double valor_tam_p = 0, valor_tam_m = 0, valor_tam_g = 0, valor_tam_gg = 0, valor_tam_extra = 0;
  double valor_unit = 0, valor_unit_ref = 0, quantidade = 1;
  int ultimo_item = 0, cod_impressora = 0, id_categoria = 0;
  bool b_peso_balanca = false, b_exige_alterar_preco_venda = false, b_exige_70pc_valor_unit = false;
  double tara_balanca = 0;
  double valor_total() const { return quantidade * valor_unit; }
};

class TfrmItensVenda : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int ClienteEndereco MEMBER FClienteEndereco)
  Q_PROPERTY(bool ModoAlterar MEMBER FModoAlterar)
  Q_PROPERTY(bool FPedidoIfood MEMBER FPedidoIfood)
  Q_PROPERTY(bool FPedidoSite MEMBER FPedidoSite)
  Q_PROPERTY(QString FIdIfood MEMBER FIdIfood)
  Q_PROPERTY(bool FAceitouPedido MEMBER FAceitouPedido)
  Q_PROPERTY(bool ModoBuscaNome MEMBER FModoBuscaNome)
  Q_PROPERTY(int IdVenda READ IdVenda)
 public:
  TfrmItensVenda(QWidget* sender, int id_venda, int id_cliente, const QString& tipo_venda, bool visualizar_somente,
                 bool pModoNome);
  ~TfrmItensVenda() override;

  // ----- the caller's fields
  int FClienteEndereco = -1;
  bool FModoAlterar = false;
  bool FPedidoIfood = false;
  bool FPedidoSite = false;
  QString FIdIfood;
  bool FAceitouPedido = false;
  bool FModoBuscaNome = false;

  int IdVenda() const { return pedido_->r.ven_001; }
  TPedidoDelivery& Pedido() { return *pedido_; }
  bool Visualizar() const { return b_visualizar; }
  double TaxaCalculada() const { return FTaxaCalculada; }

  // ----- controls
  QLabel* lbCliente;
  QLabel* lbEndereco;
  QLabel* lbNumeroPedido;
  QLabel* lbIdIfood;
  QFrame* pnIfood;  // the online order awaiting acceptance: its id and buttons
  TBotaoPainel* btCancelarPedido;   // "Cancelar Pedido"
  TBotaoPainel* btAceitarPedido;    // "Aceitar Pedido"
  TBotaoPainel* btVincularProduto;  // "Vincular Produto": only on an unlinked item
  std::shared_ptr<db::Query> qrItens;
  dbui::DataSource* dsItens;
  dbui::DBGrid* cxGridItens;
  std::shared_ptr<db::MemTable> cdsDetalhes;  // nro_item, linha
  dbui::DataSource* dsDetalhes;
  dbui::DBGrid* cxGridDetalhes;
  QFrame* pnCodigo;           // the retail code line
  QLineEdit* edCodigo;
  TCampoValor* edQuantidade;  // three decimals
  TCampoValor* edValorUnit;
  QLineEdit* edObservacao;
  QLabel* lbProduto;
  QLabel* lbSubTotal;
  QLabel* lbTaxa;
  QCheckBox* ckTaxa;
  QLabel* lbDesconto;
  QLabel* lbTotal;
  QLabel* lbTaxaIfood;
  QLabel* lbDescontoIfood;
  QCheckBox* ckAgendar;
  QDateEdit* edDataAgendamento;
  QTimeEdit* edHoraAgendamento;
  TBotaoPainel* btProduto;
  TBotaoPainel* btCliente;
  TBotaoPainel* btObs;
  TBotaoPainel* btAtualizar;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btAgendar;
  TBotaoPainel* btVendas;
  TBotaoPainel* btSalvar;

  // The item notes typed or chosen in this form, per item number.
  std::shared_ptr<db::MemTable> cdsObservacoes;  // nro_item, observacao
  // The order's item rows and add-ons as they were when an existing order
  // was opened (what a discard puts back).
  std::shared_ptr<db::MemTable> cdsSnapshotItens;
  std::shared_ptr<db::MemTable> cdsSnapshotOpcionais;
  // The lookup of the code line (none: nothing looked up).
  std::optional<ProdutoLookupDelivery> lookup;

  // ----- handlers
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void closeEvent(QCloseEvent* e) override;
  void btEditarClick();
  void btProdutoClick();
  void btClienteClick();
  void btObsClick();
  // F12 in the code line: the observation of the list's last item (F4 is the current one's).
  void ObservacaoUltimoItem();
  void btAtualizarClick();
  void btConfirmarClick();
  void btAgendarClick();
  void btVendasClick();
  void btSalvarClick();
  void ckTaxaClick();
  void btInserirFracionadoClick();  // F11
  void DescontoItem();              // Ctrl+D
  // The row delete button of the item list (the current row).
  void btExcluirItemClick();
  // Closing: with unsaved changes, "Esta venda não foi salva, gostaria de
  // salvá-la?" (Yes confirms and closes whatever the outcome, No discards,
  // Cancel stays).
  void cxImage1Click() override;
  // Discard: the changes since opening undone (delivery/PedidoDelivery.h), then closed.
  void btCancelarClick();

  // ----- the online order (also in view mode)
  // Refused while an item is unlinked; else view mode, FAceitouPedido, the
  // stock and the channel-2 'A' row (TPedidoDelivery::AceitarPedidoOnline), closed.
  void btAceitarPedidoClick();
  // The question, view mode, CancelarVenda (justification asked), the
  // channel-2 'C' row only when the sale was cancelled, closed.
  void btCancelarPedidoClick();
  // The current unlinked item gets the product picked in the product search.
  void btVincularProdutoClick();
  // "Vincular Produto" follows the current item row.
  void AtualizarVincularProduto();

  // ----- the code line
  void edCodigoChange();       // typing: the star, the search by name
  void edCodigoKeyEnter();     // Enter, or leaving with a code
  void edQuantidadeKeyEnter();
  void edValorUnitKeyEnter();
  void edObservacaoKeyEnter();
  // Parses the typed code and opens the lookup; false when nothing was found.
  bool ValidaInsercaoProduto(const QString& codigo, double quantidade);
  // Inserts the looked-up item; false when it was refused.
  bool InserirItemLookup();
  // The scale reading of the lookup's product; false when no weight.
  bool LerPesoBalanca();
  void VUVeBAL1LePeso(double Peso, const QByteArray& Resposta);

  // ----- the order
  void AtualizaTotalVenda();
  void RecalcularTaxa();
  void AbrirItens();
  void AtualizarBotoes();
  // The address chooser's answer applied (-1 pickup, 0 main, above 0 a row).
  void AplicarEndereco(int clienteEndereco);
  // The copy of earlier orders' items (the picker's answer).
  void CopiarItensAnteriores(const QVector<ItemVenda>& itens, const QVector<ItemVenda>& fracionados);

 private:
  int id_venda;
  int id_cliente;
  QString tipo_venda;
  bool b_visualizar;
  double FTaxaCalculada = 0;
  bool FClicouTaxa = false;
  bool bHabilitaValorUnit = false;
  bool bFracionadoMaiorValor = false;
  bool bUtilizaBalanca = false;
  int iTimeOutBalanca = 0;
  bool bExigir70pc = false;
  bool bFracionado70pcCategoria = false;
  bool bEncomendas = false;
  bool bMercado = false;
  bool temCliente_ = false;
  std::unique_ptr<TPedidoDelivery> pedido_;
  std::unique_ptr<dev::Balanca> balanca_;

  ConsultasTaxaEntrega consultas() const;
  void abrirCliente();
  void mostrarTotais();
  // The lookup's unit price for its quantity (the 70 % rule).
  void precoDaQuantidade();
  void limparLookup();
  void naoDisponivel(const QString& funcao);
  // The delivery date and time of the entry form's fields, when shown, into the record.
  void lerAgendamento();
  void mostrarAgendamento();
  // The payments-only closing of the order; true when it was confirmed there.
  bool confirmarPagamentos();
  QString enderecoPadrao() const;
  bool editando() const { return pedido_->Editando() && !b_visualizar; }
  void postar();
  void buscarProduto(bool porNome, const QString& texto);
  void lerDetalhes();
  LayoutCodigoBalanca layoutBalanca() const;
};
