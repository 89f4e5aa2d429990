/*
 * Keeps one delivery order in the record r, which Abrir fills and Postar writes back, and changes
 * its items directly in the database. The methods that insert, copy or remove items open a
 * transaction, call bloquearItens to check the state and take the locks, write, and work out the
 * total before the commit. Leaving the form goes through Salvar, ConcluirConfirmacao or Descartar;
 * the last undoes the stock movements made since MarcarEstoque and puts back the item copies its
 * caller kept. AceitarPedidoOnline takes from stock only what the sale's movements do not cover
 * yet.
 */
#include "delivery/PedidoDelivery.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <QSet>

#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "sales/tables/PedidoTouch.h"

namespace {

// The columns every item path writes besides its own: not yet marked for
// production, not printed, active.
const char* const kInsertItem =
    "insert into vendaitem (emp_001, ven_001, mat_001, ite_002, quantidade_impressao, ite_003, ite_005, ite_006,"
    " ite_001, ite_013, b_venda_tamanho, tamanho, item_fracionado, desconto, tipo_produto, b_70pc_valor_unit,"
    " nome_terminal, data_registro, ite_012, sit_001, ite_011, ite_008)"
    " values (:emp, :venda, :mat, :qtde, :qtde, :unit, :total, :obs, :item, :impressora, :portamanho, :tamanho,"
    " :fracionado, :desconto, :tipo, :b70, :terminal, :registro, 'N', 4, 'N', 'N')";

// One row for kInsertItem. Each item path fills in what it knows and leaves the rest at these
// defaults; a QVariant that was not set is written as NULL.
struct LinhaItem {
  int mat = 0;
  double qtde = 0, unit = 0, total = 0, desconto = 0;
  QString obs;
  int item = 0, impressora = 0;
  bool porTamanho = false;
  QString tamanho;
  int fracionado = 0;  // 0: NULL
  QVariant tipo;       // tipo_produto (NULL: the column's default)
  QVariant b70;
  QVariant registro;   // data_registro
};

// Keeps an empty text out of the database, where NULL stands for "not given".
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The values follow the order in which the statement first names its parameters. :qtde appears
// twice but is passed once, so the sold quantity also becomes quantidade_impressao. The note is
// cut to its first 200 characters.
void inserirLinha(db::Connection& c, int venda, const LinhaItem& l) {
  ExecutarSQLParametros(c, QString::fromLatin1(kInsertItem),
                        ArrayDeVariant(Projeto.iEmp, venda, l.mat, l.qtde, l.unit, l.total, l.obs.left(200), l.item,
                                       l.impressora, l.porTamanho, textoOuNulo(l.tamanho),
                                       idOuNulo(l.fracionado), l.desconto, l.tipo, l.b70, NomeTerminal(), l.registro));
}

// A category promotion of delivery takes its share out of the item's total.
void aplicarPromocao(db::Connection& c, int idCategoria, LinhaItem& l) {
  double percentual = 0;
  // Without a category, or without a promotion for it, the line keeps the discount and total its
  // caller set.
  if (idCategoria <= 0 || !DescontoPromocaoCategoria(c, QStringLiteral("D"), idCategoria, percentual)) return;
  double desconto = 0, total = 0;
  CalcularDescontoPercentualItem(desconto, total, percentual, l.qtde, l.unit, 0);
  l.desconto = desconto;
  l.total = total;
}

// Records the outflow twice, as a stock movement and in the stock history. The movement carries
// the sale and the item, which lets a later reversal return the quantity to the right place.
void tirarEstoque(db::Connection& c, int venda, int item, int produto, double qtde, double total) {
  LancarMovimentoEstoque(c, {.idMaterial = produto,
                             .sTipoMovimento = QStringLiteral("S"),
                             .dQuantidade = qtde,
                             .idVenda = venda,
                             .idVendaItem = item,
                             .idSetor = BuscarSetorProduto(c, produto)});
  RegistrarHistoricoEstoque(c, QStringLiteral("SAIDA"), QStringLiteral("DELIVERY"), produto, qtde, total, 0, -1, venda,
                            0, QString());
}

// What the sale's stock movements took of each product (what left less what
// came back), whichever item they name.
QHash<int, double> estoqueRetiradoPorProduto(db::Connection& c, int venda) {
  // Outflows count up and returns count down: 3 out and 1 back leave 2 for the product. A product
  // that came back completely stays in the result with 0.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select id_material, sum(case when upper(tipo_movimento) = 'S' then quantidade"
                                        " else -quantidade end) from movimentoestoque"
                                        " where id_venda = :venda and id_empresa = :empresa"
                                        " and upper(tipo_movimento) in ('E', 'S') group by id_material"),
                         ArrayDeVariant(venda, Projeto.iEmp));
  QHash<int, double> r;
  for (; !q->Eof(); q->Next()) r[q->Fields(0).AsInteger()] = q->Fields(1).AsFloat();
  return r;
}

}  // namespace

// The same text serves as what() and as the message for the user, so a handler that knows only
// std::exception shows it as well.
PedidoDeliveryBloqueado::PedidoDeliveryBloqueado() : std::runtime_error(Mensagem().toStdString()) {}
QString PedidoDeliveryBloqueado::Mensagem() {
  return QStringLiteral("Este pedido está sendo gravado em outro terminal. Aguarde um instante e tente novamente.");
}

TPedidoDelivery::TPedidoDelivery(db::Connection& conexao) : c_(conexao) {}
TPedidoDelivery::~TPedidoDelivery() = default;

// Loads the order of the session's company into r. A sale of another company counts as not found.
bool TPedidoDelivery::Abrir(int idVenda) {
  auto q = AbrirConsulta(
      c_,
      QStringLiteral(
          "select ven_001, emp_001, ven_029, cli_001, dat_001_1, ven_024, ven_002, coalesce(desconto_total, 0.00),"
          " coalesce(ven_008, 0.00), coalesce(ven_009, 0.00) - coalesce(total_desconto_ifood, 0.00)"
          "   + coalesce(taxa_adicional_ifood, 0.00),"
          " case when coalesce(ven_009, 0) = 0 then 0 else desconto_total / ven_009 / 0.01 end,"
          " sit_001, usu_001_1, id_caixa_abertura, cpf_cliente, b_taxa_entrega, terminal_abertura,"
          " data_agendamento, hora_agendamento, cliente_endereco, vlr_taxa_orig, canal, retirada_balcao,"
          " total_desconto_ifood, taxa_adicional_ifood, modo_salvar, flag_agendamento,"
          " left(fn_situacoes(sit_001)::text, 100), ven_027"
          " from venda where ven_001 = :venda and emp_001 = :empresa"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->Eof()) {
    // The record is emptied, so that a failed opening does not leave the previous order in r for
    // the methods that write by r.ven_001.
    r = RegistroPedidoDelivery{};
    return false;
  }
  // Filled in a local copy and handed to r at the end; an exception on the way leaves the record
  // as it was.
  RegistroPedidoDelivery n;
  int i = 0;
  // Each call returns the next column, so the reads below have to keep the exact order of the
  // SELECT list. A column added in the middle needs its read at the same place, or all later
  // fields shift by one.
  auto f = [&]() -> db::Field& { return q->Fields(i++); };
  n.ven_001 = f().AsInteger();
  n.emp_001 = f().AsInteger();
  n.nro_venda = f().AsInteger();
  n.id_cliente = f().AsInteger();
  n.data_cadastro = f().AsDateTime();
  n.tipo_venda = f().AsString();
  n.venda_orcamento = f().AsInteger();
  n.desconto = f().AsFloat();
  // A negative fee is read as 0, the same limit that Postar and atualizarTotal apply.
  n.acrescimo = std::max(0.0, f().AsFloat());
  // The stored ven_009 less the iFood discount plus the iFood fee. Postar works backwards: a
  // stored 100 with discount 8 and fee 2 is read as 94 and written as 94 + 8 - 2 = 100.
  n.total_venda = f().AsFloat();
  n.desconto_percent = f().AsFloat();
  n.sit_001 = f().AsInteger();
  n.usu_001_1 = f().AsInteger();
  n.id_caixa_abertura = f().AsInteger();
  n.cpf_cliente = f().AsString();
  // Looks at the column without moving on, and the next line reads the same one. NULL has to be
  // kept apart from false, because Postar would otherwise store a decision nobody has made.
  n.b_taxa_entrega_nulo = q->Fields(i).IsNull();
  n.b_taxa_entrega = f().AsBoolean();
  n.terminal_abertura = f().AsString();
  n.data_agendamento = f().AsDate();
  n.hora_agendamento = f().AsTime();
  n.cliente_endereco = f().AsInteger();
  n.vlr_taxa_orig = f().AsFloat();
  n.canal = f().AsInteger();
  n.retirada_balcao = f().AsBoolean();
  n.total_desconto_ifood = f().AsFloat();
  n.taxa_adicional_ifood = f().AsFloat();
  n.modo_salvar = f().AsBoolean();
  n.flag_agendamento = f().AsBoolean();
  n.status_desc = f().AsString();
  n.observacao = f().AsString();
  // Worked out from the items as they are now, not from the total stored in the sale.
  n.total_itens = TotalItensVenda(c_, idVenda) + BuscarTaxaAdicionalIfood(c_, idVenda);
  // The percentage on the base the totals use (items and fee), so that the
  // discount worked out from it again is the stored one.
  const double base = n.total_itens + n.acrescimo;
  // Replaces the percentage read from the query. Items of 90, a fee of 10 and a discount of 5 give
  // 5 / 100, that is 5 percent. Without items or discount it is 0, which also avoids dividing by
  // zero.
  n.desconto_percent = n.desconto > 0 && n.total_itens > 0 && base > 0 ? n.desconto / base * 100 : 0;
  r = n;
  return true;
}

// Creates the sale in state 0, by which Salvar and Descartar recognise an order that was not saved
// yet. Without a customer the fee and its flag stay NULL; with one, the flag is true only for a
// fee above 0. Returns the new id, with r loaded and editing on.
int TPedidoDelivery::NovoRegistro(int idCliente, int clienteEndereco, bool temCliente, double taxaInicial) {
  // Has to come before any item of the order takes stock, as Descartar reverses only movements
  // with an id above this mark.
  MarcarEstoque();
  const QDateTime agora = app::agora();
  const int id = InserirVendaComProximoId(c_, [&](int novo) {
    ExecutarSQLParametros(
        c_,
        QStringLiteral("insert into venda (ven_001, ven_029, ven_002, emp_001, dat_001_1, ven_004, cli_001, sit_001,"
                       " usu_001_1, ven_024, ven_023, id_caixa_abertura, ven_026, terminal_abertura, cliente_endereco,"
                       " ven_008, b_taxa_entrega)"
                       " values (:id, :id, 0, :emp, :agora, :agora, :cliente, 0, :usuario, 'D', 'N', :caixa, null,"
                       " :terminal, :endereco, :taxa, :cobra)"),
        ArrayDeVariant(novo, Projeto.iEmp, agora, idCliente, Projeto.iUsuario, Projeto.iIDCaixa, NomeComputador(),
                       clienteEndereco, temCliente ? QVariant(taxaInicial) : QVariant(),
                       temCliente ? QVariant(taxaInicial > 0) : QVariant()));
    // Held from before the commit: no terminal sees the new order unlocked.
    trava_ = std::make_unique<TravaEdicaoPedidoDelivery>(c_, novo);
  });
  IncrementarComprasCliente(c_, idCliente);
  AtualizarStatusIntegracaoVenda(c_, id, false);
  // Read back from the table, so r holds what was stored, along with the values worked out in
  // Abrir. Editing starts after that.
  Abrir(id);
  editando_ = true;
  return id;
}

// A lock already held for this very order is kept, and calling again costs nothing. Otherwise a
// new one is tried; when another terminal has it the result is false, and a later call tries
// again.
bool TPedidoDelivery::TravarEdicao() {
  if (trava_ && trava_->IdVenda() == r.ven_001 && trava_->Obtida()) return true;
  trava_ = std::make_unique<TravaEdicaoPedidoDelivery>(c_, r.ven_001);
  return trava_->Obtida();
}

// Drops changes made in r and not yet posted by reading the order again. Items already written are
// not undone here, that is what Descartar does, and the edit lock stays as it is.
void TPedidoDelivery::Cancelar() {
  editando_ = false;
  Reabrir();
}

// Writes the editable fields of r over the sale's row, so r has to be current or newer values in
// the table are lost. The row lock is asked for without waiting: a busy row is reported at once
// and does not freeze the form.
void TPedidoDelivery::Postar() {
  db::TransactionScope tx(c_);
  try {
    // In PostgreSQL a failed statement blocks the whole transaction until it is rolled back to a
    // savepoint. This one confines the failed lock attempt, which matters when Salvar or
    // ConcluirConfirmacao has a transaction open around this call.
    db::SavepointScope trava(c_);
    AbrirConsulta(c_, QStringLiteral("select 1 from venda where ven_001 = :venda and emp_001 = :empresa for update nowait"),
                  ArrayDeVariant(r.ven_001, Projeto.iEmp));
    trava.release();
  } catch (const db::Error& e) {
    // 55P03 is PostgreSQL's code for a lock that could not be had, the answer to nowait on a
    // locked row. It becomes the message about the other terminal; other database errors pass on
    // unchanged.
    if (e.sqlState() == QLatin1String("55P03")) throw PedidoDeliveryBloqueado();
    throw;
  }
  ExecutarSQLParametros(
      c_,
      QStringLiteral("update venda set ven_002 = :orcamento, cli_001 = :cliente, sit_001 = :sit, usu_001_1 = :usuario,"
                     " dat_001_1 = :cadastro, ven_009 = :total, ven_024 = :tipo, ven_007 = :desconto,"
                     " ven_008 = :acrescimo, id_caixa_abertura = :caixa, ven_027 = :obs, cpf_cliente = :cpf,"
                     " b_taxa_entrega = :cobra, ven_029 = :nro, terminal_abertura = :terminal,"
                     " data_agendamento = :data_ag, hora_agendamento = :hora_ag, cliente_endereco = :endereco,"
                     " retirada_balcao = :retirada, vlr_taxa_orig = :orig"
                     " where ven_001 = :venda and emp_001 = :empresa"),
      ArrayDeVariant(r.venda_orcamento, r.id_cliente, r.sit_001, r.usu_001_1,
                     r.data_cadastro.isValid() ? QVariant(r.data_cadastro) : QVariant(),
                     r.total_venda + r.total_desconto_ifood - r.taxa_adicional_ifood, r.tipo_venda, r.desconto,
                     std::max(0.0, r.acrescimo), idOuNulo(r.id_caixa_abertura), textoOuNulo(r.observacao),
                     textoOuNulo(r.cpf_cliente), r.b_taxa_entrega_nulo ? QVariant() : QVariant(r.b_taxa_entrega),
                     r.nro_venda, r.terminal_abertura,
                     r.data_agendamento.isValid() ? QVariant(r.data_agendamento) : QVariant(),
                     r.hora_agendamento.isValid() ? QVariant(r.hora_agendamento) : QVariant(), r.cliente_endereco,
                     r.retirada_balcao, r.vlr_taxa_orig, r.ven_001, Projeto.iEmp));
  tx.commit();
}

// Counts as no change of items: the discount keeps its amount and only its percentage is worked
// out again.
void TPedidoDelivery::AtualizaTotalVenda(bool somenteVisualizar) { atualizarTotal(somenteVisualizar, false); }

// Brings the total up to date from the items in the database. With items going from 100 to 150, a
// fee of 10 and a discount of 11 (10 percent), the discount becomes 160 * 10 / 100 = 16 and the
// total 10 + 150 - 16 = 144, when there are no iFood amounts. With somenteVisualizar the result
// stays in r and nothing is written.
void TPedidoDelivery::atualizarTotal(bool somenteVisualizar, bool itensMudaram) {
  const double itens = TotalItensVenda(c_, r.ven_001);
  const double taxaIfood = BuscarTaxaAdicionalIfood(c_, r.ven_001);
  const double descontoIfood = BuscarDescontoIfood(c_, r.ven_001);
  if (r.acrescimo < 0) r.acrescimo = 0;
  r.total_itens = itens + taxaIfood;
  // A percentage discount follows the items: the percentage in force before
  // the change, on the new items and the fee.
  const bool descontoSegue = itensMudaram && editando_ && r.desconto > 0 && r.desconto_percent > 0;
  if (descontoSegue) r.desconto = txt::ArredondarMoeda((r.total_itens + r.acrescimo) * r.desconto_percent / 100);
  const double total = r.acrescimo + itens + taxaIfood - r.desconto - descontoIfood;
  // Outside editing r keeps its total, while the write below still goes ahead with the new one.
  if (editando_) r.total_venda = total;
  if (!somenteVisualizar) {
    // A discount that moved with the items has to be stored together with the total it produced,
    // and also in desconto_total, the column Abrir reads it from.
    if (descontoSegue)
      ExecutarSQLParametros(c_,
                            QStringLiteral("update venda set ven_009 = :total, ven_007 = :desconto,"
                                           " desconto_total = :desconto where emp_001 = :emp and ven_001 = :id_venda"),
                            ArrayDeVariant(total, r.desconto, Projeto.iEmp, r.ven_001));
    else
      ExecutarSQLParametros(c_, QStringLiteral("update venda set ven_009=:total where  emp_001=:emp and ven_001=:id_venda"),
                            ArrayDeVariant(total, Projeto.iEmp, r.ven_001));
  }
  // Uses the new base. A discount that followed the items comes out at its old percentage again,
  // while a fixed 11 on items of 150 and a fee of 10 becomes 6.875 percent.
  if (r.desconto > 0) r.desconto_percent = r.total_itens > 0 ? r.desconto / (r.total_itens + r.acrescimo) * 100 : 0;
}

// ----------------------------------------------------------------- items

void TPedidoDelivery::bloquearItens(bool emTransitoPermitido) {
  // The sale's row lock first, the one a closing takes: an item written here
  // and a closing on another terminal follow each other, and the closing
  // either sees the item (and refuses the contents it was shown) or this write
  // finds the sale closed. A dispatched order takes no new items. Then the
  // item numbers' lock, in the order the acceptance takes the two.
  int situacao = -1;
  // A sale that is not found is treated like one that is closed. The lock lasts until the caller's
  // transaction ends, so the state read here still holds when the item is written.
  if (!BuscarInteiro(c_, situacao,
                     QStringLiteral("select coalesce(sit_001, 0) from venda where ven_001 = :venda and emp_001 = :empresa "
                                    "for no key update"),
                     ArrayDeVariant(r.ven_001, Projeto.iEmp)) ||
      situacao == 1 || situacao == 2 || situacao == 3)
    throw VendaNaoAbertaErro();
  // Only callers that pass true get past this for a dispatched order: the removal of a group, the
  // acceptance and the linking of a product.
  if (situacao == 6 && !emTransitoPermitido) throw PedidoEmTransito();
  // Keeps two writers from reading the same highest number in ProximoItem or proximoGrupo and
  // giving it out twice.
  BloquearTabelaChave(c_, QStringLiteral("vendaitem"), r.ven_001);
}

PedidoEmTransito::PedidoEmTransito() : std::runtime_error(Mensagem().toStdString()) {}
QString PedidoEmTransito::Mensagem() { return QStringLiteral("Não é permitida alteração de pedidos EM TRANSITO!"); }

// For the item methods, inside their own transaction: items and total are committed together or
// not at all, and a percentage discount follows the change.
void TPedidoDelivery::atualizarTotalNaTransacao() { atualizarTotal(false, true); }

// One above the highest number in use, 1 for an order without items. Gaps below the highest number
// are not filled. The result is reliable only after bloquearItens, in the same transaction.
int TPedidoDelivery::ProximoItem() {
  int maior = 0;
  BuscarInteiro(c_, maior, QStringLiteral("select coalesce(max(ite_001), 0) from vendaitem where ven_001 = :venda and emp_001 = :emp"),
                ArrayDeVariant(r.ven_001, Projeto.iEmp));
  return maior + 1;
}

// Like ProximoItem, for the number that holds the parts of one fractioned product together. Items
// without a group count as 0, so the first group is 1.
int TPedidoDelivery::proximoGrupo() {
  int grupo = 1;
  BuscarInteiro(c_, grupo,
                QStringLiteral("select coalesce(max(item_fracionado), 0) + 1 from vendaitem where ven_001 = :venda"
                               " and emp_001 = :emp"),
                ArrayDeVariant(r.ven_001, Projeto.iEmp));
  return grupo;
}

// Writes the assembled items with their add-ons and returns the new item numbers in the order of
// the rows. These numbers are not those of the data set, so a caller has to use the returned ones.
QVector<int> TPedidoDelivery::InserirItensMontagem(db::DataSet& itens, db::DataSet* opcionais) {
  QVector<int> numeros;
  db::TransactionScope tx(c_);
  bloquearItens();
  for (itens.First(); !itens.Eof(); itens.Next()) {
    // Asked again for each row, because the insert of the row before has raised the highest
    // number.
    const int item = ProximoItem();
    LinhaItem l;
    l.mat = itens.FieldByName(QStringLiteral("id_material")).AsInteger();
    l.qtde = itens.FieldByName(QStringLiteral("qtdevenda")).AsFloat();
    l.unit = itens.FieldByName(QStringLiteral("vlrvenda")).AsFloat();
    l.total = itens.FieldByName(QStringLiteral("valor_total")).AsFloat();
    l.obs = itens.FieldByName(QStringLiteral("observacao")).AsString();
    l.item = item;
    l.impressora = BuscarMat021Produto(l.mat);
    l.porTamanho = itens.FieldByName(QStringLiteral("b_venda_tamanho")).AsBoolean();
    l.tamanho = itens.FieldByName(QStringLiteral("desc_tamanho")).AsString();
    l.desconto = itens.FieldByName(QStringLiteral("desconto")).AsFloat();
    l.tipo = itens.FieldByName(QStringLiteral("tipo_produto")).Value();
    const int fracionado = itens.FieldByName(QStringLiteral("item_fracionado")).AsInteger();
    // Anything below 1 means no group and becomes NULL in the row.
    l.fracionado = fracionado >= 1 ? fracionado : 0;
    inserirLinha(c_, r.ven_001, l);
    if (opcionais) {
      // The add-ons name their item by the data set's own number and are stored under the new one:
      // if row 1 becomes item 5, the add-ons with Item 1 get id_vendaitem 5.
      const int origem = itens.FieldByName(QStringLiteral("nro_item")).AsInteger();
      for (opcionais->First(); !opcionais->Eof(); opcionais->Next()) {
        if (opcionais->FieldByName(QStringLiteral("Item")).AsInteger() != origem) continue;
        // The quantity is rounded to a whole number here, 1.5 becoming 2.
        ExecutarSQLParametros(
            c_,
            QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
                           " values (:venda, :emp, :item, :opcional, :qtde, :valor)"),
            ArrayDeVariant(r.ven_001, Projeto.iEmp, item, opcionais->FieldByName(QStringLiteral("id_opcional")).AsInteger(),
                           qRound(opcionais->FieldByName(QStringLiteral("qtde")).AsFloat()),
                           opcionais->FieldByName(QStringLiteral("valor")).AsFloat()));
      }
    }
    // kInsertItem has no such column, so the value is set by a second statement; 0 or less leaves
    // the column as the insert made it.
    const int touchPai = itens.FieldByName(QStringLiteral("touch_pai")).AsInteger();
    if (touchPai > 0)
      ExecutarSQLParametros(c_,
                            QStringLiteral("update vendaitem set touch_pai = :tp where emp_001 = :emp and ven_001 = :ven"
                                           " and ite_001 = :it"),
                            ArrayDeVariant(touchPai, Projeto.iEmp, r.ven_001, item));
    numeros << item;
  }
  atualizarTotalNaTransacao();
  tx.commit();
  return numeros;
}

// Writes one item entered by code, takes its stock and returns its number. Item, stock movement
// and total share one transaction, so an error in one of them leaves no trace of the others.
int TPedidoDelivery::InserirItemCodigo(const ItemCodigoDelivery& it) {
  db::TransactionScope tx(c_);
  bloquearItens();
  LinhaItem l;
  l.mat = it.id_material;
  l.qtde = it.quantidade;
  l.unit = it.valor_unit;
  l.total = it.valor_total;
  l.obs = it.observacao;
  l.item = ProximoItem();
  l.impressora = it.cod_impressora;
  l.porTamanho = it.b_venda_tamanho;
  l.tamanho = it.tamanho;
  l.b70 = it.b_70pc_valor_unit;
  // Has to run after the amounts are filled in and before they are used, because it replaces the
  // discount and the total that the insert and the stock history record.
  aplicarPromocao(c_, it.id_categoria, l);
  inserirLinha(c_, r.ven_001, l);
  tirarEstoque(c_, r.ven_001, l.item, l.mat, l.qtde, l.total);
  atualizarTotalNaTransacao();
  tx.commit();
  return l.item;
}

// Writes the parts of a fractioned product as items of their own under one new group number, which
// is returned. The caller can later take them out together with RemoverGrupoFracionado.
int TPedidoDelivery::InserirFracionado(db::DataSet& partes) {
  db::TransactionScope tx(c_);
  bloquearItens();
  // The parts bring their own numbering from 1. With 4 as the highest item, base is 4 and the
  // parts 1 and 2 become the items 5 and 6; two parts with the same nro_item would collide.
  const int base = ProximoItem() - 1;
  const int grupo = proximoGrupo();
  for (partes.First(); !partes.Eof(); partes.Next()) {
    LinhaItem l;
    l.mat = partes.FieldByName(QStringLiteral("id_material")).AsInteger();
    l.qtde = partes.FieldByName(QStringLiteral("quantidade")).AsFloat();
    l.unit = partes.FieldByName(QStringLiteral("valor_unit")).AsFloat();
    l.total = partes.FieldByName(QStringLiteral("valor_fracionado")).AsFloat();
    l.obs = partes.FieldByName(QStringLiteral("observacao")).AsString();
    l.item = base + partes.FieldByName(QStringLiteral("nro_item")).AsInteger();
    l.impressora = partes.FieldByName(QStringLiteral("cod_impressora")).AsInteger();
    l.tamanho = partes.FieldByName(QStringLiteral("tamanho")).AsString();
    // Here a size text alone makes the part one sold by size.
    l.porTamanho = !l.tamanho.isEmpty();
    l.fracionado = grupo;
    // Looked up for each part by its own category, so parts of one product may have different
    // discounts.
    aplicarPromocao(c_, partes.FieldByName(QStringLiteral("id_categoria")).AsInteger(), l);
    inserirLinha(c_, r.ven_001, l);
  }
  atualizarTotalNaTransacao();
  tx.commit();
  return grupo;
}

// Takes out the active items of one group. Each goes through three steps: its stock comes back,
// the cancellation is recorded, and the row is deleted. The total follows once at the end.
void TPedidoDelivery::RemoverGrupoFracionado(int itemFracionado) {
  db::TransactionScope tx(c_);
  bloquearItens(true);  // an item of a dispatched order may still be removed
  // Product data is joined from the left, so an item whose product no longer exists is still
  // removed. Items in the states 0 to 3 are not touched.
  auto q = AbrirConsulta(c_,
                         QStringLiteral("select vi.ite_001, vi.mat_001, vi.ite_002, vi.ite_005, m.mat_003 from vendaitem vi"
                                        " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
                                        " where vi.emp_001 = :emp and vi.ven_001 = :venda and vi.item_fracionado = :grupo"
                                        " and vi.sit_001 not in (0, 1, 2, 3) order by vi.ite_001"),
                         ArrayDeVariant(Projeto.iEmp, r.ven_001, itemFracionado));
  for (q->First(); !q->Eof(); q->Next()) {
    const int item = q->Fields(0).AsInteger();
    // Comes before the delete, while the item's row still exists, and uses the quantity read from
    // that row.
    EstornarEstoqueItemVenda(c_, {.idVenda = r.ven_001,
                                  .item = item,
                                  .quantidade = q->Fields(2).AsFloat(),
                                  .inteiro = true,
                                  .observacao = QStringLiteral("ESTORNO DE ITEM DA VENDA ") + q->Fields(4).AsString().trimmed(),
                                  .modulo = QStringLiteral("CANCELAMENTO ITEM")});
    RegistrarCancelamentoItem(r.ven_001, item, q->Fields(1).AsInteger(), q->Fields(2).AsFloat(), q->Fields(3).AsFloat(),
                              QStringLiteral("Cancelamento Delivery direto no GRID"));
    ExecutarSQLParametros(c_, QStringLiteral("delete from vendaitem where emp_001 = :emp and ven_001 = :venda and ite_001 = :item"),
                          ArrayDeVariant(Projeto.iEmp, r.ven_001, item));
  }
  atualizarTotalNaTransacao();
  tx.commit();
}

// Copies items of earlier orders into this one at today's prices; source discounts are not read
// and so are not carried over. Both lists go into one transaction, and two empty lists end the
// call before any lock is taken.
void TPedidoDelivery::CopiarItens(const QVector<ItemVenda>& itens, const QVector<ItemVenda>& fracionados) {
  if (itens.isEmpty() && fracionados.isEmpty()) return;
  db::TransactionScope tx(c_);
  bloquearItens();
  // Counted up locally instead of being asked for each row; the locks taken above keep other item
  // writers from using the numbers in between.
  int proximo = ProximoItem();
  int grupo = proximoGrupo();
  const QDateTime agora = app::agora();
  auto copiar = [&](const QVector<ItemVenda>& lista, bool porGrupo) {
    // An empty list would make an empty condition, and "and ()" is no valid SQL.
    if (lista.isEmpty()) return;
    // Ordered by order and group, so each group stays together.
    auto q = AbrirConsulta(
        c_,
        QStringLiteral("select vi.ven_001, vi.ite_001, vi.mat_001, vi.ite_002, m.mat_008, m.valor_tam_p, m.valor_tam_m,"
                       " m.valor_tam_g, m.valor_tam_gg, m.valor_tam_extra, vi.ite_006, vi.ite_013, vi.tamanho,"
                       " coalesce(vi.b_venda_tamanho, false), coalesce(vi.item_fracionado, 0),"
                       " exists (select 1 from vendaitemopcional o where o.id_venda = vi.ven_001"
                       "   and o.id_vendaitem = vi.ite_001 and o.id_empresa = vi.emp_001)"
                       " from vendaitem vi join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
                       " where vi.emp_001 = :emp and (%1) order by vi.ven_001, vi.item_fracionado, vi.ite_001")
            .arg(MontaFiltroItens(lista, porGrupo)),
        ArrayDeVariant(Projeto.iEmp));
    // A group is one source order's group: the same number in two orders is two groups.
    QPair<int, int> grupoAnterior{-1, -1};
    bool primeiro = true;
    for (q->First(); !q->Eof(); q->Next()) {
      const int origemVenda = q->Fields(0).AsInteger();
      const int origemItem = q->Fields(1).AsInteger();
      const int origemGrupo = q->Fields(14).AsInteger();
      if (porGrupo) {
        const QPair<int, int> origem{origemVenda, origemGrupo};
        // The first group takes the free number as it is, each later change of source moves on by
        // one. With 3 free, the sources (order 10, group 1), (10, 2) and (11, 1) become 3, 4 and
        // 5.
        if (!primeiro && origem != grupoAnterior) ++grupo;
        primeiro = false;
        grupoAnterior = origem;
      }
      LinhaItem l;
      l.mat = q->Fields(2).AsInteger();
      l.qtde = q->Fields(3).AsFloat();
      const PrecosProduto precos{q->Fields(4).AsFloat(), q->Fields(5).AsFloat(), q->Fields(6).AsFloat(),
                                 q->Fields(7).AsFloat(), q->Fields(8).AsFloat(), q->Fields(9).AsFloat()};
      l.porTamanho = q->Fields(13).AsBoolean();
      l.tamanho = q->Fields(12).AsString();
      // The size decides which of the product's current prices applies; the price the item was
      // once sold at is not used.
      l.unit = PrecoAtualItem(precos, l.porTamanho, l.tamanho);
      // A quantity of 0.5 at 25.30 gives 12.65. The total is rounded per line, so the order's sum
      // adds up the same amounts the lines show.
      l.total = txt::Arredondar(l.qtde * l.unit, 2);
      l.obs = q->Fields(10).AsString();
      l.item = proximo;
      l.impressora = q->Fields(11).AsInteger();
      // The parts of groups also get a registration time, one moment for the whole copy; for
      // single items that column is passed as NULL.
      if (porGrupo) {
        l.fracionado = grupo;
        l.registro = agora;
      }
      inserirLinha(c_, r.ven_001, l);
      // The parts of a group take no stock at this point, the same as in InserirFracionado.
      if (!porGrupo) tirarEstoque(c_, r.ven_001, l.item, l.mat, l.qtde, l.total);
      // The query has already found out whether the source item has add-ons, which saves a
      // statement for the items that have none.
      if (q->Fields(15).AsBoolean())
        // The add-on keeps its quantity and takes today's price, as the item does.
        ExecutarSQLParametros(
            c_,
            QStringLiteral("insert into vendaitemopcional (id_venda, id_vendaitem, id_empresa, id_opcional, qtde, valor)"
                           " select :venda, :item, o.id_empresa, o.id_opcional, o.qtde,"
                           " coalesce((select op.valor from opcional op where op.id_opcional = o.id_opcional"
                           "   and op.id_empresa = o.id_empresa), o.valor)"
                           " from vendaitemopcional o where o.id_venda = :origem and o.id_vendaitem = :item_origem"
                           " and o.id_empresa = :emp"),
            ArrayDeVariant(r.ven_001, proximo, origemVenda, origemItem, Projeto.iEmp));
      ++proximo;
    }
  };
  // The counter for item numbers runs through both calls, so the groups get the lower numbers and
  // the single items follow.
  copiar(fracionados, true);
  copiar(itens, false);
  atualizarTotalNaTransacao();
  tx.commit();
}

// Builds one bracket per order. The items 1 and 2 of order 10 and item 4 of order 11 give "(
// vi.ven_001=10 and vi.ite_001 in(1,2) ) or ( vi.ven_001=11 and vi.ite_001 in(4) )". The aliases
// are those of the query in CopiarItens, and only whole numbers are put into the text.
QString MontaFiltroItens(const QVector<ItemVenda>& itens, bool fracionados) {
  QVector<int> vendas;
  for (const ItemVenda& i : itens)
    if (vendas.isEmpty() || vendas.last() != i.id_venda) vendas << i.id_venda;
  QStringList partes;
  QSet<int> vistas;
  for (int venda : vendas) {
    // The first loop merges only neighbours, so a list in the order 10, 11, 10 names order 10
    // twice. Its bracket already holds all its items after the first pass.
    if (vistas.contains(venda)) continue;
    vistas.insert(venda);
    QStringList chaves;
    for (const ItemVenda& i : itens)
      if (i.id_venda == venda) chaves << QString::number(fracionados ? i.item_fracionado : i.item_venda);
    partes << txt::Format(QStringLiteral("( %s=%d and %s in("),
                          {QStringLiteral("vi.ven_001"), venda,
                           fracionados ? QStringLiteral("vi.item_fracionado") : QStringLiteral("vi.ite_001")}) +
                  chaves.join(QLatin1Char(',')) + QStringLiteral(") )");
  }
  return partes.join(QStringLiteral(" or "));
}

// Case and surrounding spaces do not matter, " gg " finds the GG price. A size other than P, M, G
// or GG, an empty one included, gets the price for extra.
double PrecoAtualItem(const PrecosProduto& p, bool vendaTamanho, const QString& tamanho) {
  if (!vendaTamanho) return p.mat_008;
  const QString t = tamanho.trimmed().toUpper();
  if (t == QLatin1String("P")) return p.p;
  if (t == QLatin1String("M")) return p.m;
  if (t == QLatin1String("G")) return p.g;
  if (t == QLatin1String("GG")) return p.gg;
  return p.extra;
}

// ----------------------------------------------------------------- leaving the entry form

bool TPedidoDelivery::TemCliente() const {
  auto q = AbrirConsulta(c_, QStringLiteral("select cli_001 is not null from venda where ven_001 = :venda and emp_001 = :empresa"),
                         ArrayDeVariant(r.ven_001, Projeto.iEmp));
  return !q->Eof() && q->Fields(0).AsBoolean();
}

// Notes the highest movement id of both stock tables, 0 for an empty one. A movement of this sale
// with a higher id was made after this moment, which is how estornarEstoqueDesdeAbertura tells it
// from older ones.
void TPedidoDelivery::MarcarEstoque() {
  auto q = AbrirConsulta(c_,
                         QStringLiteral("select (select coalesce(max(id_movimento), 0) from movimentoestoque),"
                                        " (select coalesce(max(id_movimento), 0) from movimento_estoque_composicao)"),
                         {});
  marcaMovimento_ = q->Fields(0).AsInteger();
  marcaComposicao_ = q->Fields(1).AsInteger();
}

// Posts twice on purpose: the first call saves what is in r, because Reabrir reads the record from
// the table and would drop it. The state is then decided on what was read back. Both writes and
// the flags share one transaction.
void TPedidoDelivery::Salvar(bool agendar) {
  db::TransactionScope tx(c_);
  Postar();
  Reabrir();
  // Only an order still in state 0 moves on, to 19 with a scheduling date and to 8 without one.
  // Any other order keeps its state when saved.
  if (r.sit_001 == 0) r.sit_001 = r.data_agendamento.isValid() ? 19 : 8;
  Postar();
  marcarSalvo(true, agendar);
  tx.commit();
}

void TPedidoDelivery::marcarSalvo(bool salvo, bool agendar) {
  // A save also flags the order as waiting; a confirmation leaves that flag as it is.
  ExecutarSQLParametros(c_,
                        QStringLiteral("update venda set %1 modo_salvar = :salvo, flag_agendamento = :age"
                                       " where ven_001 = :venda and emp_001 = :empresa")
                            .arg(salvo ? QStringLiteral("flag_espera = 1,") : QString()),
                        ArrayDeVariant(salvo, agendar, r.ven_001, Projeto.iEmp));
  // Kept equal to the row by hand, since the update above goes past Postar and r is not read
  // again.
  r.modo_salvar = salvo;
  r.flag_agendamento = agendar;
}

// Pickup and the delivery fee exclude each other, so one value sets both flags in opposite ways.
// The fee amount itself is not changed, and r is set to match without another read.
void TPedidoDelivery::GravarRetirada(bool retirada) {
  ExecutarSQLParametros(c_,
                        QStringLiteral("update venda set b_taxa_entrega = :flag, retirada_balcao = :ret"
                                       " where ven_001 = :venda and emp_001 = :empresa"),
                        ArrayDeVariant(!retirada, retirada, r.ven_001, Projeto.iEmp));
  r.b_taxa_entrega = !retirada;
  r.b_taxa_entrega_nulo = false;
  r.retirada_balcao = retirada;
}

// A scheduling date comes first and gives 19 even for a dispatched order. Without a date a
// dispatched order keeps 6, so confirming does not take it back to 8, and all other states become
// 8.
int TPedidoDelivery::SituacaoConfirmada(int situacaoAtual, bool temDataAgendamento) {
  if (temDataAgendamento) return 19;
  return situacaoAtual == 6 ? 6 : 8;
}

// Unlike Salvar, this sets the state on every call and takes r as it stands, without reading the
// order again.
void TPedidoDelivery::ConcluirConfirmacao(bool agendar) {
  db::TransactionScope tx(c_);
  r.sit_001 = SituacaoConfirmada(r.sit_001, r.data_agendamento.isValid());
  Postar();
  marcarSalvo(false, agendar);
  tx.commit();
}

void TPedidoDelivery::estornarEstoqueDesdeAbertura() {
  if (marcaMovimento_ < 0 || marcaComposicao_ < 0) return;  // never opened for editing: nothing moved here
  // Each movement of the order since opening gets its opposite, item by item
  // (an ingredient's movements are reversed as they were made, not again
  // through the product's sheet).
  const struct {
    const char* tabela;
    const char* chave;
    const char* tipo;
    int marca;
  } tabelas[] = {{"movimentoestoque", "id_material", "M", marcaMovimento_},
                 {"movimento_estoque_composicao", "id_composicao", "C", marcaComposicao_}};
  // Products and ingredients have separate tables with ids of their own, hence a mark for each.
  // The letter is passed on so that the reversal is entered as the same kind of movement.
  for (const auto& t : tabelas) {
    auto q = AbrirConsulta(
        c_,
        QStringLiteral("select %1, quantidade, upper(tipo_movimento), coalesce(id_setor, 0), coalesce(id_vendaitem, 0)"
                       " from %2 where id_venda = :venda and id_empresa = :empresa and id_movimento > :marca"
                       " and upper(tipo_movimento) in ('E', 'S') order by id_movimento")
            .arg(QLatin1String(t.chave), QLatin1String(t.tabela)),
        ArrayDeVariant(r.ven_001, Projeto.iEmp, t.marca));
    struct Movimento {
      int item;
      double qtde;
      QString tipo;
      int setor, vendaItem;
    };
    // Read to the end before the first reversal is written, because the reversals are movements of
    // this sale as well and are not to be reversed in turn.
    QVector<Movimento> lista;
    for (; !q->Eof(); q->Next())
      lista.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsFloat(), q->Fields(2).AsString(),
                       q->Fields(3).AsInteger(), q->Fields(4).AsInteger()});
    // An outflow of 2 gets an entry of 2 and the other way round, so every movement since the mark
    // is balanced on the same sector and item. Entries are reversed too, as a removal during
    // editing has already returned stock.
    for (const Movimento& m : lista)
      LancarMovimentoEstoque(c_, {.idMaterial = m.item,
                                  .sTipoMovimento = m.tipo == QLatin1String("S") ? QStringLiteral("E") : QStringLiteral("S"),
                                  .sObservacao = QStringLiteral("ESTORNO DE ALTERACAO DESCARTADA DO DELIVERY"),
                                  .dQuantidade = m.qtde,
                                  .idVenda = r.ven_001,
                                  .idVendaItem = m.vendaItem,
                                  .sTipo = QString::fromLatin1(t.tipo),
                                  .idSetor = m.setor});
  }
}

// Undoes what the form did to the order. A new one loses its items and is cancelled; an existing
// one gets back the items and add-ons it had on opening, from the copies the caller took then.
void TPedidoDelivery::Descartar(db::DataSet* itensAbertura, db::DataSet* opcionaisAbertura) {
  db::TransactionScope tx(c_);
  // What the record holds in the database decides: an order saved by now is
  // no new order any more.
  Reabrir();
  // State 0 means the order was created here and not saved since.
  const bool novo = r.sit_001 == 0;
  if (!novo && !itensAbertura) {
    // Never opened for editing here: nothing of this form to undo.
    editando_ = false;
    return;
  }
  // Runs before the items go, and works from the movements, not from the items, so it also
  // balances items that were added and removed again.
  estornarEstoqueDesdeAbertura();
  // The add-ons point to their items by number, so they are deleted first.
  ExecutarSQLParametros(c_, QStringLiteral("delete from vendaitemopcional where id_venda = :venda and id_empresa = :empresa"),
                        ArrayDeVariant(r.ven_001, Projeto.iEmp));
  ExecutarSQLParametros(c_, QStringLiteral("delete from vendaitem where ven_001 = :venda and emp_001 = :empresa"),
                        ArrayDeVariant(r.ven_001, Projeto.iEmp));
  // The sale's row stays and only changes to state 2, with the user and time of the cancellation;
  // its number is not given out again by a deletion.
  if (novo) {
    ExecutarSQLParametros(c_,
                          QStringLiteral("update venda set sit_001 = 2, dat_001_2 = :data, dat_001_3 = :data,"
                                         " usu_001_2 = :usu, usu_001_3 = :usu, ifood_cancelado_automatico = false,"
                                         " cancelou_sistema = true, status_integracao = 1"
                                         " where emp_001 = :emp and ven_001 = :venda"),
                          ArrayDeVariant(app::agora(), Projeto.iUsuario, Projeto.iEmp, r.ven_001));
    AtualizarStatusIntegracaoVenda(c_, r.ven_001, false);
  } else {
    // All current items were deleted above, so putting the copies back cannot double a row, and
    // the items keep their old numbers.
    if (itensAbertura) CopiarDataSetParaTabela(c_, *itensAbertura, QStringLiteral("vendaitem"));
    if (opcionaisAbertura) CopiarDataSetParaTabela(c_, *opcionaisAbertura, QStringLiteral("vendaitemopcional"));
  }
  tx.commit();
  // Only after the commit: an error before it leaves the order in editing, with the database
  // rolled back.
  editando_ = false;
  Reabrir();
}

// ----------------------------------------------------------------- online orders

bool TPedidoDelivery::PossuiItensNaoVinculados() {
  auto q = AbrirConsulta(c_,
                         QStringLiteral("select count(*) from vendaitem where ven_001 = :venda and emp_001 = :empresa"
                                        " and sit_001 not in (0, 1, 2, 3) and coalesce(item_nao_vinculado, false)"),
                         ArrayDeVariant(r.ven_001, Projeto.iEmp));
  return q->Fields(0).AsInteger() > 0;
}

// The order's id at its sales channel, an empty text when there is none.
QString TPedidoDelivery::PedidoCanal() {
  auto q = AbrirConsulta(c_, QStringLiteral("select coalesce(pedido_ifood, '') from venda where ven_001 = :venda"),
                         ArrayDeVariant(r.ven_001));
  return q->Eof() ? QString() : q->Fields(0).AsString();
}

// Checks that the order is open and all its items are linked, then takes the missing stock. Both
// refusals leave before the first write, and the transaction then ends without a commit.
TPedidoDelivery::ResultadoAceite TPedidoDelivery::AceitarPedidoOnline() {
  db::TransactionScope tx(c_);
  const int venda = r.ven_001;
  {
    auto s = AbrirConsulta(c_,
                           QStringLiteral("select sit_001 from venda where ven_001 = :venda and emp_001 = :empresa"
                                          " for update"),
                           ArrayDeVariant(venda, Projeto.iEmp));
    // bloquearItens would throw for such a sale; the test in advance gives the caller an ordinary
    // result instead. The row lock taken here keeps the state from changing between the two.
    if (s->Eof() || QList<int>{1, 2, 3}.contains(s->Fields(0).AsInteger())) return ResultadoAceite::VendaNaoAberta;
  }
  // An order already dispatched can still be accepted, hence true.
  bloquearItens(true);
  if (PossuiItensNaoVinculados()) return ResultadoAceite::ItensNaoVinculados;
  // What the sale's movements have taken of each product so far, whichever
  // item or screen they name.
  QHash<int, double> retirado = estoqueRetiradoPorProduto(c_, venda);
  struct Saida {
    int produto, item;
    double qtde, total;
  };
  QVector<Saida> saidas;
  {
    auto q = AbrirConsulta(c_,
                           QStringLiteral("select mat_001, ite_001, coalesce(ite_002, 0), coalesce(ite_005, 0) from vendaitem"
                                          " where ven_001 = :venda and emp_001 = :empresa and sit_001 not in (0, 1, 2, 3)"
                                          " and mat_001 is not null order by ite_001"),
                           ArrayDeVariant(venda, Projeto.iEmp));
    for (; !q->Eof(); q->Next())
      saidas.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsFloat(), q->Fields(3).AsFloat()});
    // The add-ons of the active items that are stock products.
    auto o = AbrirConsulta(c_,
                           QStringLiteral("select o.id_opcional, o.id_vendaitem, coalesce(o.qtde, 0), coalesce(o.valor, 0)"
                                          " from vendaitemopcional o join vendaitem vi on vi.ven_001 = o.id_venda"
                                          " and vi.emp_001 = o.id_empresa and vi.ite_001 = o.id_vendaitem"
                                          " and vi.sit_001 not in (0, 1, 2, 3)"
                                          " where o.id_venda = :venda and o.id_empresa = :empresa"
                                          " order by o.id_vendaitem, o.id_opcional"),
                           ArrayDeVariant(venda, Projeto.iEmp));
    for (; !o->Eof(); o->Next()) {
      const int produto = o->Fields(0).AsInteger();
      // Only add-ons of product type 0 are stock products; the others have nothing to take out.
      if (BuscarTipoProduto(c_, produto) != 0) continue;
      saidas.push_back({produto, o->Fields(1).AsInteger(), o->Fields(2).AsFloat(), o->Fields(3).AsFloat()});
    }
  }
  // Spreads what was already taken over the items in turn. With 3 of a product taken and two items
  // of 2, the first is covered in full and leaves 1, the second is covered by that 1, and a
  // movement for the missing 1 is written.
  for (const Saida& s : saidas) {
    if (s.qtde <= 0) continue;
    // A reference, so that the subtraction below is seen by the next item with the same product. A
    // product without movements is entered with 0 and covers nothing.
    double& jaRetirado = retirado[s.produto];
    // A negative balance, more returned than taken, counts as 0; otherwise the item would take out
    // more than it sells.
    const double coberto = std::min(std::max(jaRetirado, 0.0), s.qtde);
    jaRetirado -= coberto;
    const double falta = s.qtde - coberto;
    // Differences this small are leftovers of decimal sums, not a quantity.
    if (falta <= 1e-9) continue;
    LancarMovimentoEstoque(c_, {.idMaterial = s.produto,
                                .sTipoMovimento = QStringLiteral("S"),
                                .dQuantidade = falta,
                                .idVenda = venda,
                                .idVendaItem = s.item,
                                .idSetor = BuscarSetorProduto(c_, s.produto)});
    // The history gets the share of the item's total that belongs to the missing quantity: 1
    // missing out of 3 sold for 30 is entered with 10. The division needs a quantity above 0,
    // which the first test in the loop ensures.
    RegistrarHistoricoEstoque(c_, QStringLiteral("SAIDA"), QStringLiteral("DELIVERY"), s.produto, falta,
                              s.total * falta / s.qtde, 0, -1, venda, s.item, QString());
  }
  // Recorded before the commit on the same connection, so the command goes with the stock
  // movements or not at all.
  if (r.canal == 2) RegistrarEventoComandaWeb(c_, QStringLiteral("A"), PedidoCanal());
  tx.commit();
  return ResultadoAceite::Aceito;
}

// Gives an item of an online order its real product and clears the flag that makes
// AceitarPedidoOnline refuse. The provisional product is then deleted when no item uses it any
// more.
void TPedidoDelivery::VincularProduto(int item, int produto) {
  db::TransactionScope tx(c_);
  bloquearItens(true);
  auto q = AbrirConsulta(c_,
                         QStringLiteral("select mat_001 from vendaitem where ven_001 = :venda and emp_001 = :empresa"
                                        " and ite_001 = :item"),
                         ArrayDeVariant(r.ven_001, Projeto.iEmp, item));
  // Has to be read before the update below overwrites it. An item that does not exist gives 0, and
  // nothing is deleted then.
  const int provisorio = q->Eof() ? 0 : q->Fields(0).AsInteger();
  ExecutarSQLParametros(c_,
                        QStringLiteral("update vendaitem set mat_001 = :prod, item_nao_vinculado = false"
                                       " where ven_001 = :vda and emp_001 = :empresa and ite_001 = :ite"),
                        ArrayDeVariant(produto, r.ven_001, Projeto.iEmp, item));
  // Other items, of this order or another, may still sell the placeholder.
  if (provisorio > 0 && provisorio != produto)
    ExecutarSQLParametros(c_,
                          QStringLiteral("delete from materiais where mat_001 = :prod"
                                         " and not exists (select 1 from vendaitem where mat_001 = :prod)"),
                          ArrayDeVariant(provisorio));
  tx.commit();
}

// True when at least one product has more going out than coming back. A sale that took 2 and got 2
// back gives 0 and so false; the small limit keeps decimal leftovers from counting as stock.
bool VendaRetirouEstoque(db::Connection& conexao, int idVenda) {
  const QHash<int, double> retirado = estoqueRetiradoPorProduto(conexao, idVenda);
  return std::any_of(retirado.cbegin(), retirado.cend(), [](double q) { return q > 1e-9; });
}
