#pragma once
// The delivery order the entry form works on, without widgets: its record
// (one VENDA row of the session company), its insert, its posting, its totals
// and every write to its items. Everything runs on the connection given (the
// form passes the main one; tests give a second terminal its own).
//
// - A new order is inserted through InserirVendaComProximoId (its ven_029 is
//   its ven_001), and its entry-form lock (TravaEdicaoPedidoDelivery) is
//   taken inside that transaction, so no other terminal sees it unlocked.
// - Posting the record writes its columns back with the row locked
//   "for update nowait": a row another terminal is writing is refused with a
//   message (PedidoDeliveryBloqueado) and nothing is written.
// - Each item write (the builder's rows with their add-ons, a code-line item,
//   a fraction's parts, a removed fraction group, copies of earlier orders)
//   is one transaction under the sale's item lock (BloquearTabelaChave
//   "vendaitem"), which numbers the items, ending with the stored total; a
//   second terminal adding items meanwhile waits and never repeats a number.
//   The same transaction holds the sale's row lock, which a closing takes
//   too, and finds the sale open (VendaNaoAbertaErro, sales/tables/PedidoTouch.h,
//   otherwise); an order dispatched to a courier takes no new items
//   (PedidoEmTransito) and may only lose a fraction group.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>
#include <memory>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "shell/VendaRotinas.h"

// An item would be added to an order dispatched to a courier (state 6).
class PedidoEmTransito : public std::runtime_error {
 public:
  PedidoEmTransito();
  static QString Mensagem();
};

// The order's row is being written by another terminal.
class PedidoDeliveryBloqueado : public std::runtime_error {
 public:
  PedidoDeliveryBloqueado();
  static QString Mensagem();
};

struct RegistroPedidoDelivery {
  int ven_001 = 0;
  int emp_001 = 0;
  int nro_venda = 0;          // ven_029
  int id_cliente = 0;         // cli_001
  QDateTime data_cadastro;    // dat_001_1
  QString tipo_venda;         // ven_024
  int venda_orcamento = 0;    // ven_002
  double desconto = 0;        // desconto_total
  double acrescimo = 0;       // ven_008: the delivery fee
  double total_venda = 0;     // ven_009 - total_desconto_ifood + taxa_adicional_ifood
  double desconto_percent = 0;
  int sit_001 = 0;
  int usu_001_1 = 0;
  int id_caixa_abertura = 0;
  QString cpf_cliente;
  bool b_taxa_entrega = false;
  bool b_taxa_entrega_nulo = true;  // the column is NULL
  QString terminal_abertura;
  QDate data_agendamento;
  QTime hora_agendamento;
  int cliente_endereco = 0;
  double vlr_taxa_orig = 0;
  int canal = 0;
  bool retirada_balcao = false;
  double total_desconto_ifood = 0;
  double taxa_adicional_ifood = 0;
  bool modo_salvar = false;
  bool flag_agendamento = false;
  QString status_desc;
  QString observacao;         // ven_027
  double total_itens = 0;
};

// One source item of a copy (the earlier order's ven_001 and ite_001).
struct ItemVenda {
  int id_venda = 0;
  int item_venda = 0;
  int item_fracionado = 0;  // 0: none
  bool possui_opcional = false;
};

// A code-line item, as its lookup record stood.
struct ItemCodigoDelivery {
  int id_material = 0;
  double quantidade = 0;
  double valor_unit = 0;
  double valor_total = 0;
  QString observacao{};
  int cod_impressora = 0;
  bool b_venda_tamanho = false;
  QString tamanho{};
  bool b_70pc_valor_unit = false;
  int id_categoria = 0;
};

class TPedidoDelivery {
 public:
  explicit TPedidoDelivery(db::Connection& conexao);
  ~TPedidoDelivery();

  db::Connection& Conexao() const { return c_; }
  RegistroPedidoDelivery r;

  // Reads the order of the session company; false when there is none.
  bool Abrir(int idVenda);
  // Reads it again (unposted changes are dropped); editing stays as it was.
  void Reabrir() { Abrir(r.ven_001); }
  bool Aberto() const { return r.ven_001 > 0; }

  // Inserts a new order ('D', state 0) for the customer (0: none) with the
  // address key, takes its entry-form lock and opens it for editing. With a
  // customer row the fee is stored (b_taxa_entrega: fee above 0); without one
  // both stay NULL. Returns the new id.
  int NovoRegistro(int idCliente, int clienteEndereco, bool temCliente, double taxaInicial);
  // Takes the entry-form lock of an existing order; false when another
  // terminal has the order open.
  bool TravarEdicao();
  const TravaEdicaoPedidoDelivery* Trava() const { return trava_.get(); }

  bool Editando() const { return editando_; }
  void Editar() { editando_ = true; }
  void Cancelar();
  // Writes the record's columns back (row locked, nowait). Raises
  // PedidoDeliveryBloqueado when another terminal holds the row.
  void Postar();

  // The totals: items (with the iFood extra fee) in total_itens, the total in
  // total_venda while editing, and, unless view-only, ven_009 rewritten. The
  // item writes below run it with the items changed: a discount then keeps
  // its percentage of the items and the fee (desconto_percent as it stood),
  // written with the total (ven_007 and desconto_total).
  void AtualizaTotalVenda(bool somenteVisualizar);

  // ----- items (each one transaction under the item lock, then the total)
  // The builder's rows (cdsItens) in table order, with their add-ons
  // (cdsOpcionaisItens rows whose Item is the row's nro_item). Returns the
  // item numbers given, in order.
  QVector<int> InserirItensMontagem(db::DataSet& itens, db::DataSet* opcionais);
  // A code-line item at the next number: its stock leaves the product's
  // sector, a category promotion takes its share out of the total.
  int InserirItemCodigo(const ItemCodigoDelivery& item);
  // The fraction composer's parts (cdsItens) as one new group.
  int InserirFracionado(db::DataSet& partes);
  // Deletes every row of the fraction group, each part's stock given back and
  // its cancellation recorded.
  void RemoverGrupoFracionado(int itemFracionado);
  // Copies items of earlier orders at today's prices with their add-ons:
  // fraction groups first (whole, renumbered in order), then the others.
  void CopiarItens(const QVector<ItemVenda>& itens, const QVector<ItemVenda>& fracionados);

  // The next item number (any state), under the caller's item lock.
  int ProximoItem();

  // ----- online orders awaiting acceptance
  // Whether an active item still points to an import placeholder
  // (item_nao_vinculado).
  bool PossuiItensNaoVinculados();
  // The acceptance, one transaction under the item lock: every active item
  // and every add-on that is a stock product (tipo_produto 0) leaves stock
  // (movement 'S' with its item number, history "SAIDA" "DELIVERY"), each
  // only for what the sale's movements of that product have not taken yet
  // (the item picker takes stock as items are added, and an acceptance may
  // run twice), so every unit leaves once; then, for the online-menu channel
  // (2), the 'A' command row. Nothing is written while an item is unlinked or
  // when the sale is no longer open (closed or cancelled on another terminal).
  enum class ResultadoAceite { Aceito, ItensNaoVinculados, VendaNaoAberta };
  ResultadoAceite AceitarPedidoOnline();
  // Item `item` now sells catalogue product `produto` and is linked; the
  // placeholder it pointed to is deleted once no item of any sale uses it.
  // One transaction.
  void VincularProduto(int item, int produto);
  // The channel order id of the sale (PEDIDO_IFOOD; empty when none).
  QString PedidoCanal();

  // ----- leaving the entry form
  // Whether the order row names a customer (cli_001 not NULL).
  bool TemCliente() const;
  // Notes the last stock movements as the order is opened for editing: a
  // discard reverses the order's movements made after them.
  void MarcarEstoque();
  // Save: posted, read again, a new order (state 0) put in production (8) or
  // scheduled (19) by its delivery date, posted, and flagged as waiting and
  // saved. One transaction.
  void Salvar(bool agendar);
  // Before the payments of a confirmation: the pickup mark of the order.
  void GravarRetirada(bool retirada);
  // After confirmed payments: 19 with a delivery date, else 8 (an order in
  // transit, 6, stays so), posted, and flagged as confirmed. One transaction.
  void ConcluirConfirmacao(bool agendar);
  // The state a confirmation gives the order.
  static int SituacaoConfirmada(int situacaoAtual, bool temDataAgendamento);
  // Discard, one transaction. An existing order gets back its items and
  // add-ons as they were when it was opened (the snapshot); a new one (state
  // 0) loses its items and add-ons and is cancelled (2) as cancelled by the
  // system. Either way the order's stock movements since opening are
  // reversed and the unposted changes of the record dropped.
  void Descartar(db::DataSet* itensAbertura, db::DataSet* opcionaisAbertura);

 private:
  db::Connection& c_;
  bool editando_ = false;
  std::unique_ptr<TravaEdicaoPedidoDelivery> trava_;
  int marcaMovimento_ = -1;     // last movimentoestoque id at opening
  int marcaComposicao_ = -1;    // last movimento_estoque_composicao id at opening
  void estornarEstoqueDesdeAbertura();
  void marcarSalvo(bool salvo, bool agendar);
  void bloquearItens(bool emTransitoPermitido = false);
  int proximoGrupo();
  void atualizarTotalNaTransacao();
  void atualizarTotal(bool somenteVisualizar, bool itensMudaram);
};

// Whether the sale's stock movements took anything (what left less what came
// back, above 0): an imported order that was never accepted took none, and
// its cancellation must not give stock back.
bool VendaRetirouEstoque(db::Connection& conexao, int idVenda);

// The search condition over source items of a copy: per order
// "( vi.ven_001=<order> and <key> in(<keys>) )", joined by " or "; the key is
// vi.item_fracionado for fraction groups, else vi.ite_001.
QString MontaFiltroItens(const QVector<ItemVenda>& itens, bool fracionados);

// The current price of a product by the size code of an item ("P", "M", "G",
// "GG", any other the extra size), or its plain price when not sold by size.
struct PrecosProduto {
  double mat_008 = 0, p = 0, m = 0, g = 0, gg = 0, extra = 0;
};
double PrecoAtualItem(const PrecosProduto& precos, bool vendaTamanho, const QString& tamanho);
