/*
 * Moves items and whole sales between tables, joins sales into one and links a guide to a set of
 * tables. Each operation runs in one transaction on the main connection. The moves and joins lock
 * tables first and item numbers or sale rows next, read the state again under those locks, and
 * refuse with a message before anything is written. Item rows travel by insert into the other sale
 * and delete from the old one, after which the totals are calculated again. The caller hands the
 * returned result to ConcluirMovimentacao, which does the logging and integration steps that
 * follow the commit.
 */
#include "sales/tables/MovimentacaoMesas.h"

#include <QMap>
#include <QSet>
#include <QVariantMap>
#include <algorithm>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Cancelamento.h"
#include "shell/DailyLog.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/VendaRotinas.h"

namespace {

const QString kMesaNaoLiberadaItens =
    QStringLiteral("Mesa não localizada ou não liberada para transferência, verifique...");
const QString kMesaNaoLiberadaVenda =
    QStringLiteral("Mesa inexistente ou não liberada para transferência, verifique...");
const QString kQuantidadeSuperior = QStringLiteral("Quantidade informada superior ao permitido, verifique...");
const QString kOrigemFechada =
    QStringLiteral("A venda de origem não está mais em aberto (foi fechada ou alterada em outro terminal), verifique...");

// Returned from inside an open transaction scope, before its commit, so a refusal also ends the
// operation; the text is the message for the user.
ResultadoMovimentacao recusa(const QString& mensagem) {
  ResultadoMovimentacao r;
  r.recusa = mensagem;
  return r;
}

// ----- copies of whole rows

// One column of a table as a copy writes it: its name and its type.
struct Coluna {
  QString nome;
  // As format_type writes it, length or precision included, such as numeric(15,2), so it can stand
  // directly in a cast.
  QString tipo;
};

// The columns a copy carries: all but those the database numbers itself.
QVector<Coluna> colunasCopiadas(db::Connection& c, const QString& tabela) {
  // The list comes from the PostgreSQL catalog, so a column added to the table later is copied
  // without a change here. Columns with an identity or a nextval default are left out, and the
  // insert lets the database number them. Dropped columns still have catalog rows, and system
  // columns have attnum below 1, hence the two tests on them.
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select a.attname::text as nome, format_type(a.atttypid, a.atttypmod) as tipo"
                     " from pg_attribute a"
                     " join pg_class t on t.oid = a.attrelid"
                     " join pg_namespace n on n.oid = t.relnamespace"
                     " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
                     " where t.relname = :TABELA and n.nspname = current_schema() and a.attnum > 0"
                     " and not a.attisdropped and a.attidentity = ''"
                     " and coalesce(pg_get_expr(d.adbin, d.adrelid), '') not like 'nextval(%'"
                     " order by a.attnum"),
      ArrayDeVariant(tabela));
  QVector<Coluna> colunas;
  for (q->First(); !q->Eof(); q->Next())
    colunas.push_back({q->FieldByName(QStringLiteral("nome")).AsString(), q->FieldByName(QStringLiteral("tipo")).AsString()});
  return colunas;
}

// Copies the rows of the table that match the condition (its parameters by
// name), every column as it is except those given new values (by column name,
// bound as parameters and cast to the column's type).
int copiarLinhas(db::Connection& c, const QString& tabela, const QVector<Coluna>& colunas, const QString& condicao,
                 const QVariantMap& parametros, const QVariantMap& novos) {
  // The two lists grow in step: position n of the select feeds position n of the insert.
  QStringList destino, origem;
  for (const Coluna& col : colunas) {
    // Quoted, because a name taken from the catalog may be a reserved word or hold capitals, which
    // PostgreSQL would fold to lower case.
    const QString nome = QLatin1Char('"') + col.nome + QLatin1Char('"');
    destino << nome;
    // A new value takes effect through an exact match with a column name. For ite_001 of type
    // integer the select gets cast(:NOVO_ite_001 as integer) where the plain column name would
    // stand; the cast gives the parameter a definite type, also when it is null.
    if (novos.contains(col.nome))
      origem << QStringLiteral("cast(:NOVO_%1 as %2)").arg(col.nome, col.tipo);
    else
      origem << nome;
  }
  db::Query q(&c);
  q.SQL.setText(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4")
                    .arg(tabela, destino.join(u','), origem.join(u','), condicao));
  // The NOVO_ prefix keeps the new values apart from the parameters of the condition, which are
  // bound under their own names.
  for (auto v = novos.cbegin(); v != novos.cend(); ++v) q.ParamByName(QStringLiteral("NOVO_") + v.key()).setValue(v.value());
  for (auto v = parametros.cbegin(); v != parametros.cend(); ++v) q.ParamByName(v.key()).setValue(v.value());
  q.ExecSQL();
  return q.RowsAffected();
}

// The copy of an item into another sale under a new number, with its add-on rows.
struct CopiaItem {
  // References, not copies: the column lists are read once per operation and must live as long as
  // this object does.
  const QVector<Coluna>& colunasItem;
  const QVector<Coluna>& colunasOpcional;
};

// The source rows stay as they are; a caller that moves the item deletes them afterwards with
// excluirItem. The company is not among the new values, so a copy stays in the company of its
// source.
void copiarItem(db::Connection& c, const CopiaItem& copia, int vendaOrigem, int item, int vendaDestino, int novoItem,
                QVariantMap novos) {
  // Inserted last, so the destination sale and number win over entries of the same name in the
  // caller's map.
  novos.insert(QStringLiteral("ven_001"), vendaDestino);
  novos.insert(QStringLiteral("ite_001"), novoItem);
  // One key serves both statements, since both conditions use the same three parameter names.
  const QVariantMap chave{{QStringLiteral("ORIG_VEN"), vendaOrigem},
                          {QStringLiteral("ORIG_EMP"), Projeto.iEmp},
                          {QStringLiteral("ORIG_ITE"), item}};
  copiarLinhas(c, QStringLiteral("vendaitem"), copia.colunasItem,
               QStringLiteral("ven_001 = :ORIG_VEN and emp_001 = :ORIG_EMP and ite_001 = :ORIG_ITE"), chave, novos);
  copiarLinhas(c, QStringLiteral("vendaitemopcional"), copia.colunasOpcional,
               QStringLiteral("id_venda = :ORIG_VEN and id_empresa = :ORIG_EMP and id_vendaitem = :ORIG_ITE"), chave,
               {{QStringLiteral("id_venda"), vendaDestino}, {QStringLiteral("id_vendaitem"), novoItem}});
}

// The item leaves its sale with its add-on rows.
void excluirItem(db::Connection& c, int idVenda, int item) {
  // The add-on rows are found by the item's sale and number, and they go before the row they
  // belong to.
  ExecutarSQLParametros(c, QStringLiteral("delete from vendaitemopcional where id_venda = :VEN and id_empresa = :EMP"
                                          " and id_vendaitem = :ITE"),
                        ArrayDeVariant(idVenda, Projeto.iEmp, item));
  ExecutarSQLParametros(c, QStringLiteral("delete from vendaitem where ven_001 = :VEN and emp_001 = :EMP and ite_001 = :ITE"),
                        ArrayDeVariant(idVenda, Projeto.iEmp, item));
}

// The sale's highest item number, in any state (every company: the key of an item is its sale and number).
int maiorItem(db::Connection& c, int idVenda) {
  // A sale without items gives 0, so its first new item gets number 1.
  int maior = 0;
  BuscarInteiro(c, maior, QStringLiteral("select coalesce(max(ite_001), 0) from vendaitem where ven_001 = :VEN"),
                ArrayDeVariant(idVenda));
  return maior;
}

// Rows in any state count, so a group number still held by an inactive row is not given out again.
int maiorGrupo(db::Connection& c, int idVenda) {
  int maior = 0;
  BuscarInteiro(c, maior,
                QStringLiteral("select coalesce(max(item_fracionado), 0) from vendaitem where ven_001 = :VEN"
                               " and emp_001 = :EMP"),
                ArrayDeVariant(idVenda, Projeto.iEmp));
  return maior;
}

// The new group numbers of one sale's groups in another: one per source
// group, counting on from the destination's highest.
class NovosGrupos {
 public:
  // With a highest group of 3, source groups 5, 2, 5 become 4, 5, 4: the first sight of a group
  // takes the next number and later rows of it get the same one back.
  explicit NovosGrupos(int maior) : ultimo_(maior) {}
  QVariant de(int grupo) {
    // Group 0 is how the queries here read a null, so it goes back as a null value and a row
    // outside any group stays outside.
    if (grupo <= 0) return QVariant();
    if (!grupos_.contains(grupo)) grupos_.insert(grupo, ++ultimo_);
    return grupos_.value(grupo);
  }

 private:
  int ultimo_;
  QMap<int, int> grupos_;
};

// The locks of tables and then of sales' item numbers, each in ascending order.
void bloquear(db::Connection& c, const QString& tabela, QVector<int> chaves) {
  // Ascending order makes two operations on the same keys ask for them in the same sequence, so
  // neither holds a lock the other waits for in reverse. Repeats are dropped and 0, meaning no
  // table or no sale, is skipped: {7, 0, 3, 7} locks 3 and then 7. The vector is taken by value
  // because it is rearranged.
  std::sort(chaves.begin(), chaves.end());
  chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
  for (int chave : chaves)
    if (chave > 0) BloquearTabelaChave(c, tabela, chave);
}

// The table (MES_001) that holds the sale now, 0 when none.
int mesaDaVenda(db::Connection& c, int idVenda) {
  // Takes no lock, so the answer may be out of date at once. Callers use it to learn which tables
  // to lock and then check it again under the lock.
  int mesa = 0;
  BuscarInteiro(c, mesa,
                QStringLiteral("select mes_001 from mesa where id_venda = :VEN and emp_001 = :EMP order by mes_001 limit 1"),
                ArrayDeVariant(idVenda, Projeto.iEmp));
  return mesa;
}

// The sale's state, its row locked; -1 when it is not there.
int situacaoVendaBloqueada(db::Connection& c, int idVenda) {
  // A null state also gives -1. No caller accepts -1, so a missing sale and one without a state
  // end in the same refusal. The row stays locked until the transaction ends, which keeps the
  // state that was checked true while the operation writes.
  int situacao = -1;
  if (!BuscarInteiro(c, situacao,
                     QStringLiteral("select coalesce(sit_001, -1) from venda where ven_001 = :VEN and emp_001 = :EMP"
                                    " for update"),
                     ArrayDeVariant(idVenda, Projeto.iEmp)))
    return -1;
  return situacao;
}

// The sale the table holds, the table's row locked (0 when none or no such table).
int vendaDaMesaBloqueada(db::Connection& c, int idMesa) {
  // The row lock lasts until the transaction ends, so the sale read here stays the table's sale
  // for the rest of the operation.
  int venda = 0;
  BuscarInteiro(c, venda,
                QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = :MES and emp_001 = :EMP for update"),
                ArrayDeVariant(idMesa, Projeto.iEmp));
  return venda;
}

// Sets the sale to state 2 and then frees the table that holds it, both inside the caller's
// transaction. With liberarVen025 the sale also loses its ven_025; without it the value stays on
// the cancelled sale.
void cancelarVendaSistema(db::Connection& c, int idVenda, const QString& motivo, bool liberarVen025) {
  const QDateTime agora = app::agora();
  ExecutarSQLParametros(
      c,
      QStringLiteral("update venda set sit_001 = 2, dat_001_2 = :AGORA, dat_001_3 = :AGORA, usu_001_2 = :USU,"
                     " usu_001_3 = :USU, ifood_cancelado_automatico = false, cancelou_sistema = true, ven_027 = :MOTIVO%1"
                     " where ven_001 = :VEN and emp_001 = :EMP")
          .arg(liberarVen025 ? QStringLiteral(", ven_025 = null") : QString()),
      ArrayDeVariant(agora, Projeto.iUsuario, motivo, idVenda, Projeto.iEmp));
  TMesaExecute::LiberarMesaPeloIdVenda(c, Projeto.iEmp, idVenda);
}

// The sum is done by a database function over what is stored, so this has to run after the last
// change to the sale's items and in the same transaction.
void recalcularTotal(db::Connection& c, int idVenda) {
  ExecutarSQLParametros(c, QStringLiteral("select fn_calcula_total_venda(:VEN, :EMP)"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
}

// The share of a value (discount, addition) that goes with `parte` of `todo`,
// to the cent; the rest is what stays.
double parcela(double valor, double parte, double todo) {
  // The first test also guards the division. For 10.00 with 1 of 3 moving the share is 3.33, and
  // the caller leaves 6.67 behind by subtraction.
  if (todo <= 0 || valor == 0) return 0;
  return txt::ArredondarMoeda(valor * parte / todo);
}

// ----- the stored items of a transfer's source

struct ItemOrigem {
  int item = 0;
  int produto = 0;
  double quantidade = 0;
  double preco = 0;
  double total = 0;  // ite_005, as the row holds it (a promotion or an add-on amount kept in it)
  double desconto = 0;
  double acrescimo = 0;
  // 0 when the row belongs to no group; rows with the same number above 0 move together.
  int grupo = 0;
  int garcom = 0;
  double mover = 0;  // the quantity that moves (0: stays)
};

// Reads the rows in state 4 and locks them, so quantities and totals cannot change between the
// checks and the split. Rows in other states are not listed, so a request that names one is
// refused as if it did not exist.
QVector<ItemOrigem> itensAtivos(db::Connection& c, int idVenda) {
  auto q = AbrirConsulta(c,
                         QStringLiteral("select ite_001, mat_001, coalesce(ite_002, 0) as ite_002, coalesce(ite_003, 0) as ite_003,"
                                        " coalesce(ite_005, 0) as ite_005, coalesce(desconto, 0) as desconto, coalesce(acrescimo, 0) as acrescimo,"
                                        " coalesce(item_fracionado, 0) as item_fracionado, coalesce(gar_001, 0) as gar_001"
                                        " from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4"
                                        " order by ite_001 for update"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  QVector<ItemOrigem> itens;
  for (q->First(); !q->Eof(); q->Next())
    itens.push_back({.item = q->FieldByName(QStringLiteral("ite_001")).AsInteger(),
                     .produto = q->FieldByName(QStringLiteral("mat_001")).AsInteger(),
                     .quantidade = q->FieldByName(QStringLiteral("ite_002")).AsFloat(),
                     .preco = q->FieldByName(QStringLiteral("ite_003")).AsFloat(),
                     .total = q->FieldByName(QStringLiteral("ite_005")).AsFloat(),
                     .desconto = q->FieldByName(QStringLiteral("desconto")).AsFloat(),
                     .acrescimo = q->FieldByName(QStringLiteral("acrescimo")).AsFloat(),
                     .grupo = q->FieldByName(QStringLiteral("item_fracionado")).AsInteger(),
                     .garcom = q->FieldByName(QStringLiteral("gar_001")).AsInteger()});
  return itens;
}

}  // namespace

// =================================================================== items

int VendaAbertaDaMesa(int idMesa, int idMesaExcluida) {
  // A plain lookup without locks: 0 when the table is the excluded one, holds no sale, or holds
  // one in a state other than 4 or 8. TransferirItens applies the same two states again under its
  // locks, so an answer from here may be old without harm.
  int venda = 0;
  BuscarInteiro(venda,
                QStringLiteral("select v.ven_001 from mesa m"
                               " join venda v on v.ven_001 = m.id_venda and v.emp_001 = m.emp_001"
                               " where m.mes_001 = :MES and m.emp_001 = :EMP and m.mes_001 <> :EXCLUIDA"
                               " and v.sit_001 in (4, 8)"),
                ArrayDeVariant(idMesa, Projeto.iEmp, idMesaExcluida));
  return venda;
}

// Every refusal comes before the first write. The order is locks, state of the source, quantities
// to move, state of the destination, cover for prepayments, then the row by row move, the totals
// and the closing of an emptied source.
ResultadoMovimentacao TransferirItens(const TransferenciaItens& t) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  bloquear(c, QStringLiteral("mesa"), {t.idMesaOrigem, t.idMesaDestino});
  // The destination sale is known from the table's row, so this read must follow the table locks
  // and precede the lock on the item numbers of both sales. It may be 0, which bloquear skips.
  const int destino = vendaDaMesaBloqueada(c, t.idMesaDestino);
  bloquear(c, QStringLiteral("vendaitem"), {t.idVendaOrigem, destino});

  const int situacaoOrigem = situacaoVendaBloqueada(c, t.idVendaOrigem);
  // A source may also be in state 21, which the destination check below does not accept.
  if (situacaoOrigem != 4 && situacaoOrigem != 8 && situacaoOrigem != 21) return recusa(kOrigemFechada);

  // What moves: the ticked rows as the source holds them now, then the rest of their groups, whole.
  QVector<ItemOrigem> itens = itensAtivos(c, t.idVendaOrigem);
  QSet<int> grupos;
  for (const ItemTransferido& marcado : t.itens) {
    auto it = std::find_if(itens.begin(), itens.end(), [&](const ItemOrigem& i) { return i.item == marcado.item; });
    if (marcado.quantidade <= 0) return recusa(QStringLiteral("Quantidade informada inválida, verifique..."));
    // The difference is compared at four decimals so that floating-point noise does not refuse a
    // full move: asking 2.00004 of a row with 2 gives a difference that rounds to 0.
    if (it == itens.end() || txt::Arredondar(marcado.quantidade - it->quantidade, 4) > 0)
      return recusa(kQuantidadeSuperior);
    // Capped at what the row holds, so the small excess tolerated above cannot leave a negative
    // remainder.
    it->mover = std::min(marcado.quantidade, it->quantidade);
    if (it->grupo > 0) grupos.insert(it->grupo);
  }
  // A group cannot be split, so its whole quantity replaces a partial one that was asked for. With
  // rows 5 and 6 in one group at 0.5 each, ticking 0.25 of row 5 moves both rows at 0.5.
  for (ItemOrigem& i : itens)
    if (i.grupo > 0 && grupos.contains(i.grupo)) i.mover = i.quantidade;

  // The destination as it is now: a table of the company, other than the
  // source's, holding an open sale other than the source.
  int situacaoDestino = destino > 0 && destino != t.idVendaOrigem && t.idMesaDestino != t.idMesaOrigem
                            ? situacaoVendaBloqueada(c, destino)
                            : -1;
  // The value -1 stands for a table without a sale, the source sale itself or the source table, so
  // those cases share this refusal with a sale in the wrong state.
  if (situacaoDestino != 4 && situacaoDestino != 8) return recusa(kMesaNaoLiberadaItens);

  // The prepayments in force must stay covered by what the source keeps.
  double antecipado = 0;
  BuscarDecimal(c, antecipado,
                QStringLiteral("select coalesce(sum(valor), 0) from venda_pag_antecipado where id_venda = :VEN"
                               " and id_empresa = :EMP and id_situacao = 4"),
                ArrayDeVariant(t.idVendaOrigem, Projeto.iEmp));
  antecipado = txt::ArredondarMoeda(antecipado);
  // Without prepayments there is nothing to cover, and all items may leave.
  if (antecipado > 0) {
    double resta = 0;
    // A row that stays counts in full, a split row with what is left of it, a row moved whole with
    // 0. A row of 30.00 for 3 units that gives up 1 leaves 20.00; against a prepayment of 25.00
    // that is refused, while an exact 25.00 would pass.
    for (const ItemOrigem& i : itens)
      resta += i.mover > 0 ? txt::ArredondarMoeda(i.total - parcela(i.total, i.mover, i.quantidade)) : i.total;
    if (txt::ArredondarMoeda(resta) < antecipado)
      return recusa(txt::Format(QStringLiteral("Não será possível fazer a tranferência destes itens pois esta venda já "
                                               "recebeu R$%.2f de valor antecipado e os itens restantes têm valor inferior!"),
                                {antecipado}));
  }

  // Built with braces on purpose to keep: the temporaries bind to the reference members and live
  // as long as copia. A constructor taking references, or parentheses, would leave them dangling.
  const CopiaItem copia{colunasCopiadas(c, QStringLiteral("vendaitem")),
                        colunasCopiadas(c, QStringLiteral("vendaitemopcional"))};
  NovosGrupos novosGrupos(maiorGrupo(c, destino));
  int proximo = 0;
  // The ticked rows in list order, then the parts their groups brought along.
  QVector<int> ordem;
  // This order decides the new numbers. With rows 5 and 2 ticked, row 6 brought along by its group
  // and 10 as the destination's highest item, rows 5, 2 and 6 become 11, 12 and 13.
  for (const ItemTransferido& marcado : t.itens) ordem << marcado.item;
  for (const ItemOrigem& i : itens)
    if (i.mover > 0 && !ordem.contains(i.item)) ordem << i.item;
  for (int numero : ordem) {
    // The search cannot miss: ticked numbers were found in the list above, and the others were
    // taken from it.
    const ItemOrigem& i = *std::find_if(itens.cbegin(), itens.cend(), [&](const ItemOrigem& x) { return x.item == numero; });
    // Read again before each insert: a writer that takes no lock may have stored one meanwhile.
    proximo = std::max(proximo, maiorItem(c, destino)) + 1;
    // Rounding matters because this value chooses between reducing the source row and deleting it;
    // 0.3 less 0.1 must give 0.2, and a full move exactly 0.
    const double resto = txt::Arredondar(i.quantidade - i.mover, 4);
    // The row's total splits by quantity, to the cent, so both rows add up to
    // what the bill showed (a promotion or add-on amount in it goes along).
    const double totalMovido = resto > 0 ? parcela(i.total, i.mover, i.quantidade) : i.total;
    // Discount and addition follow the same rule as the total: a share by quantity when the row is
    // split, the stored value untouched when it moves whole.
    const double descontoMovido = resto > 0 ? parcela(i.desconto, i.mover, i.quantidade) : i.desconto;
    const double acrescimoMovido = resto > 0 ? parcela(i.acrescimo, i.mover, i.quantidade) : i.acrescimo;
    // Columns not named here, the unit price ite_003 among them, go over as stored. The add-on
    // rows are copied for a split row too, and the source then keeps its own.
    copiarItem(c, copia, t.idVendaOrigem, i.item, destino, proximo,
               {{QStringLiteral("ite_002"), i.mover},
                {QStringLiteral("ite_005"), totalMovido},
                {QStringLiteral("desconto"), descontoMovido},
                {QStringLiteral("acrescimo"), acrescimoMovido},
                {QStringLiteral("item_fracionado"), novosGrupos.de(i.grupo)},
                {QStringLiteral("mesa_transferencia"), t.idMesaOrigem},
                {QStringLiteral("mesa_destino"), t.idMesaDestino}});
    MarcarTerminalItem(destino, proximo, QString());
    if (resto > 0) {
      // What stays is the old value less what moved, not a second rounded share. Halving 0.05 by
      // two roundings would give the same cents twice, which cannot add up to 0.05.
      ExecutarSQLParametros(
          c,
          QStringLiteral("update vendaitem set ite_002 = :QTD, ite_005 = :TOTAL, desconto = :DESC, acrescimo = :ACR"
                         " where ven_001 = :VEN and emp_001 = :EMP and ite_001 = :ITE"),
          ArrayDeVariant(resto, txt::ArredondarMoeda(i.total - totalMovido),
                         txt::ArredondarMoeda(i.desconto - descontoMovido),
                         txt::ArredondarMoeda(i.acrescimo - acrescimoMovido), t.idVendaOrigem, Projeto.iEmp, i.item));
    } else {
      excluirItem(c, t.idVendaOrigem, i.item);
    }
    RegistrarTransferenciaItem(t.idMesaOrigem, t.idMesaDestino, t.idVendaOrigem, destino, i.produto, i.item, i.garcom,
                               i.mover, totalMovido, QString());
  }
  recalcularTotal(c, destino);
  recalcularTotal(c, t.idVendaOrigem);

  ResultadoMovimentacao r;
  r.idVendaDestino = destino;
  // The source is listed even when it gets cancelled below, so ConcluirMovimentacao updates its
  // integration status as well.
  r.vendasAlteradas = {t.idVendaOrigem, destino};
  int restantes = 0;
  // Counts rows in any state: a source that still has inactive rows is not taken as empty and
  // remains open.
  BuscarInteiro(c, restantes, QStringLiteral("select count(*) from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
                ArrayDeVariant(t.idVendaOrigem, Projeto.iEmp));
  if (restantes == 0) {
    cancelarVendaSistema(c, t.idVendaOrigem, QStringLiteral("TRANSFERENCIA DE TODOS OS ITENS DA MESA"), true);
    r.origemCancelada = true;
    r.log = QStringLiteral("ID_VENDA.NULL: TRANSFERENCIA DE TODOS OS ITENS DA MESA, VENDA %1").arg(t.idVendaOrigem);
  }
  tx.commit();
  r.feito = true;
  return r;
}

// =================================================================== a sale onto another table

namespace {

// The free tables a sale may move to, by number (MES_003), for the session company.
const QString kMesaLivre = QStringLiteral(
    "select m.mes_001 from mesa m"
    " where m.emp_001 = :EMP and m.mes_003 = :NRO and m.mes_003 <> :ATUAL and coalesce(m.sit_001, 4) = 4"
    " and m.id_venda is null"
    " and not exists (select 1 from venda v where v.emp_001 = m.emp_001 and v.ven_025 = m.mes_001"
    "                 and v.sit_001 in (8, 21))"
    " order by m.mes_001 limit 1");

}  // namespace

// Advance answer for a table number, 0 when it cannot take the sale. Free means state 4 or null,
// no sale on the table, and no sale in state 8 or 21 pointing to it through ven_025.
// MoverVendaMesa runs the same query again under its locks, so both apply one rule.
int MesaLivreParaMover(int nroMesaDestino, int nroMesaAtual) {
  int mesa = 0;
  BuscarInteiro(mesa, kMesaLivre, ArrayDeVariant(Projeto.iEmp, nroMesaDestino, nroMesaAtual));
  return mesa;
}

// The sale keeps its number and items; what changes is its ven_025 and the table that holds it.
// idMesaDestino may be null and is written after the commit, so a refusal leaves it as it was.
ResultadoMovimentacao MoverVendaMesa(const MovimentoVendaMesa& m, int* idMesaDestino) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The tables by their ids as read now; under their locks both are read again.
  int destino = 0;
  BuscarInteiro(c, destino,
                QStringLiteral("select mes_001 from mesa where emp_001 = :EMP and mes_003 = :NRO order by mes_001 limit 1"),
                ArrayDeVariant(Projeto.iEmp, m.nroMesaDestino));
  const int atual = mesaDaVenda(c, m.idVenda);
  bloquear(c, QStringLiteral("mesa"), {atual, destino});
  // Called for the row lock alone; whether the sale is still on this table is tested further down.
  if (atual > 0) vendaDaMesaBloqueada(c, atual);
  int livre = 0;
  if (destino > 0 && vendaDaMesaBloqueada(c, destino) == 0)
    BuscarInteiro(c, livre, kMesaLivre, ArrayDeVariant(Projeto.iEmp, m.nroMesaDestino, m.nroMesaAtual));
  // The free table must be the very one that was locked. If two tables share the number, ids 40
  // and 41, and a sale points to 40 through ven_025, the query answers 41 while the lock is on 40,
  // so the move is refused.
  if (livre == 0 || livre != destino) return recusa(kMesaNaoLiberadaVenda);
  const int situacao = situacaoVendaBloqueada(c, m.idVenda);
  // The sale's table was first read without a lock. Reading it again and comparing proves that the
  // locked table is the one being left.
  if ((situacao != 8 && situacao != 21) || atual == 0 || mesaDaVenda(c, m.idVenda) != atual)
    return recusa(QStringLiteral("A venda não está mais em aberto nesta mesa (foi fechada ou alterada em outro terminal), "
                                 "verifique..."));

  ExecutarSQLParametros(c, QStringLiteral("update venda set ven_025 = :MES where ven_001 = :VEN and emp_001 = :EMP"),
                        ArrayDeVariant(destino, m.idVenda, Projeto.iEmp));
  // The release goes by the sale, not by a table, so it must come before OcuparMesa; afterwards
  // the new table would hold the same sale and match too.
  TMesaExecute::LiberarMesaPeloIdVenda(c, Projeto.iEmp, m.idVenda);
  TMesaExecute::OcuparMesa(c, Projeto.iEmp, destino, m.idVenda);
  // Table numbers are passed here, whereas TransferirItens passes table ids to its own record.
  RegistrarTransferenciaMesa(m.nroMesaAtual, m.nroMesaDestino, m.idVenda, m.idVenda, QString());
  tx.commit();
  if (idMesaDestino) *idMesaDestino = destino;
  ResultadoMovimentacao r;
  r.feito = true;
  r.idVendaDestino = m.idVenda;
  r.vendasAlteradas = {m.idVenda};
  r.log = QStringLiteral("TRANSFERENCIA DE MESA: VENDA %1 DA MESA %2 PARA A MESA %3")
              .arg(m.idVenda)
              .arg(m.nroMesaAtual)
              .arg(m.nroMesaDestino);
  return r;
}

// =================================================================== joining

ResultadoMovimentacao JuntarVendas(const JuncaoMesas& j) {
  // All sales in the list are checked before the first write, so one that can no longer be joined
  // refuses the whole request. Then each sale in turn gives its items and money to the principal
  // and is cancelled.
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The tables as they hold the sales now; under their locks they are read again.
  QMap<int, int> mesas;  // sale -> its table
  // Sales without a table put a 0 in this list, which bloquear skips; for a joined sale that 0
  // leads to a refusal below.
  QVector<int> todasMesas{mesaDaVenda(c, j.idVendaPrincipal)};
  for (int v : j.vendas) {
    mesas.insert(v, mesaDaVenda(c, v));
    todasMesas << mesas.value(v);
  }
  bloquear(c, QStringLiteral("mesa"), todasMesas);
  QVector<int> vendas{j.idVendaPrincipal};
  vendas << j.vendas;
  bloquear(c, QStringLiteral("vendaitem"), vendas);

  const int situacaoPrincipal = situacaoVendaBloqueada(c, j.idVendaPrincipal);
  if (situacaoPrincipal != 8 && situacaoPrincipal != 21)
    return recusa(QStringLiteral("A venda principal não está mais em aberto (foi fechada ou alterada em outro terminal), "
                                 "verifique..."));
  for (int v : j.vendas) {
    const int mesa = mesas.value(v);
    // The principal listed among the sales to join gets -1 and is refused, since it would
    // otherwise be copied into itself and then cancelled.
    const int situacao = v == j.idVendaPrincipal ? -1 : situacaoVendaBloqueada(c, v);
    QString tipo;
    BuscarTexto(c, tipo, QStringLiteral("select ven_024 from venda where ven_001 = :VEN and emp_001 = :EMP"),
                ArrayDeVariant(v, Projeto.iEmp));
    // The table is read last, under its lock, and must still hold this sale; that confirms the
    // table found before the locks were taken.
    if ((situacao != 8 && situacao != 21) || tipo != QLatin1String("M") || mesa == 0 ||
        vendaDaMesaBloqueada(c, mesa) != v)
      return recusa(QStringLiteral("A venda %1 não está mais em aberto para juntar (foi fechada ou alterada em outro "
                                   "terminal), verifique...")
                        .arg(v));
  }

  const CopiaItem copia{colunasCopiadas(c, QStringLiteral("vendaitem")),
                        colunasCopiadas(c, QStringLiteral("vendaitemopcional"))};
  bool numero = false;
  // The description is free text: " 12 " gives 12, while one that is not a number leaves numero
  // false and -1 is recorded as the destination table.
  const int mesaPrincipal = j.descricaoPrincipal.trimmed().toInt(&numero);
  int proximo = maiorItem(c, j.idVendaPrincipal);
  NovosGrupos novosGrupos(maiorGrupo(c, j.idVendaPrincipal));
  ResultadoMovimentacao r;
  r.idVendaDestino = j.idVendaPrincipal;
  r.vendasAlteradas = vendas;
  for (int v : j.vendas) {
    const int mesa = mesas.value(v);
    // Rows in state 4 move; rows in other states stay with the cancelled sale.
    auto q = AbrirConsulta(c,
                           QStringLiteral("select ite_001, mat_001, coalesce(ite_002, 0) as ite_002,"
                                          " coalesce(ite_005, 0) as ite_005, coalesce(item_fracionado, 0) as grupo"
                                          " from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4"
                                          " order by ite_001"),
                           ArrayDeVariant(v, Projeto.iEmp));
    int produto = 0;
    double qtde = 0, total = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      const int item = q->FieldByName(QStringLiteral("ite_001")).AsInteger();
      proximo = std::max(proximo, maiorItem(c, j.idVendaPrincipal)) + 1;
      // Quantity, total, discount and addition are not overridden, because a join moves each row
      // whole. The row gets a new group number and notes the table it came from.
      copiarItem(c, copia, v, item, j.idVendaPrincipal, proximo,
                 {{QStringLiteral("item_fracionado"), novosGrupos.de(q->FieldByName(QStringLiteral("grupo")).AsInteger())},
                  {QStringLiteral("mesa_transferencia"), mesa}});
      excluirItem(c, v, item);
      produto = q->FieldByName(QStringLiteral("mat_001")).AsInteger();
      qtde = q->FieldByName(QStringLiteral("ite_002")).AsFloat();
      total = q->FieldByName(QStringLiteral("ite_005")).AsFloat();
    }
    // Its money goes with it: prepayments, advance cash movements, discounts.
    ExecutarSQLParametros(c, QStringLiteral("update venda_pag_antecipado set id_venda = :PRINCIPAL where id_venda = :VEN"
                                            " and id_empresa = :EMP"),
                          ArrayDeVariant(j.idVendaPrincipal, v, Projeto.iEmp));
    // Movements not marked as advance stay with the sale they were made for.
    ExecutarSQLParametros(c, QStringLiteral("update caixaitem set id_venda = :PRINCIPAL where id_venda = :VEN"
                                            " and id_empresa = :EMP and antecipado"),
                          ArrayDeVariant(j.idVendaPrincipal, v, Projeto.iEmp));
    ExecutarSQLParametros(c, QStringLiteral("update vendadesconto set id_venda = :PRINCIPAL where id_venda = :VEN"),
                          ArrayDeVariant(j.idVendaPrincipal, v));
    // Adds to what the principal has, with null as 0, so several sales build up: 5.00 plus 3.00
    // and then 2.00 gives 10.00. It reads the joined sale's amounts, so it must run before the
    // next statement clears them.
    ExecutarSQLParametros(
        c,
        QStringLiteral("update venda p set desconto_total = coalesce(p.desconto_total, 0) + coalesce(s.desconto_total, 0),"
                       " ven_007 = coalesce(p.ven_007, 0) + coalesce(s.ven_007, 0),"
                       " total_pgto_antecipado = coalesce(p.total_pgto_antecipado, 0) + coalesce(s.total_pgto_antecipado, 0)"
                       " from venda s where p.ven_001 = :PRINCIPAL and p.emp_001 = :EMP and s.ven_001 = :VEN"
                       " and s.emp_001 = :EMP"),
        ArrayDeVariant(j.idVendaPrincipal, Projeto.iEmp, v));
    // Cleared so that the same discount and prepayment do not count on two sales.
    ExecutarSQLParametros(c, QStringLiteral("update venda set desconto_total = 0, ven_007 = 0, total_pgto_antecipado = 0"
                                            " where ven_001 = :VEN and emp_001 = :EMP"),
                          ArrayDeVariant(v, Projeto.iEmp));
    cancelarVendaSistema(c, v, QStringLiteral("JUNCAO DE MESA"), false);
    RegistrarTransferenciaItem(mesa, numero ? mesaPrincipal : -1, v, j.idVendaPrincipal, produto, proximo + 1, 0, qtde,
                               total, QString());
  }
  // Once, after the last sale, when the principal has all items and the discounts brought over.
  recalcularTotal(c, j.idVendaPrincipal);
  tx.commit();
  QStringList juntadas;
  for (int v : j.vendas) juntadas << QString::number(v);
  r.log = QStringLiteral("JUNCAO DE MESA: VENDAS %1 JUNTADAS A VENDA %2").arg(juntadas.join(QStringLiteral(", ")))
              .arg(j.idVendaPrincipal);
  r.feito = true;
  return r;
}

// =================================================================== guides

ResultadoMovimentacao VincularGuiaMesas(int idGuia, const QVector<int>& mesas) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // A sorted copy, so tables are taken in the same ascending order that bloquear uses elsewhere.
  QVector<int> ordem = mesas;
  std::sort(ordem.begin(), ordem.end());
  ResultadoMovimentacao r;
  for (int mesa : ordem) {
    // Under the table's lock: a table taken meanwhile gives its sale, a free one a new sale with the guide.
    const ResultadoAberturaMesa a =
        AbrirVendaMesa({.idMesa = mesa, .reuso = ReusoVendaMesa::Qualquer, .idGuia = idGuia});
    // A new sale already got the guide through idGuia when it was opened; one that was there
    // before needs it written.
    if (a.desfecho == ResultadoAberturaMesa::Reutilizada)
      ExecutarSQLParametros(c, QStringLiteral("update venda set id_guia = :GUIA where ven_001 = :VEN and emp_001 = :EMP"),
                            ArrayDeVariant(idGuia, a.idVenda, Projeto.iEmp));
    r.vendasAlteradas << a.idVenda;
  }
  tx.commit();
  r.feito = true;
  return r;
}

// To be called after the operation returns, when its transaction has ended; a refused result does
// nothing. The log is empty for guide links and for item transfers that leave rows in the source,
// so no entry is written then.
void ConcluirMovimentacao(const ResultadoMovimentacao& r) {
  if (!r.feito) return;
  if (!r.log.isEmpty()) GravarLogDiario(r.log, 0);
  for (int v : r.vendasAlteradas)
    if (v > 0) AtualizarStatusIntegracaoVenda(v, false);
}
