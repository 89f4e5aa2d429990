/*
 * Writes one ordering round into the items of an open sale, within a single transaction. Control
 * runs from the locks and the state check to the three highest numbers in use, then row by row
 * through the round, and ends with the sale's total, the upload mark and the commit. Each row
 * either grows an item found by itemIgual or is inserted under the next number, and its stock
 * movement is booked under whichever item number resulted.
 */
#include "sales/tables/PedidoTouch.h"

#include <QHash>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

QString S(const char* t) { return QString::fromLatin1(t); }

// v starts at 0 and the success flag is dropped, so a query that yields nothing reads as 0, which
// itemIgual's caller takes as "no such item".
int lerInteiro(db::Connection& c, const QString& sql, const QVariantList& valores) {
  int v = 0;
  BuscarInteiro(c, v, sql, valores);
  return v;
}

// The plain listed item this plain row adds to, or 0.
int itemIgual(db::Connection& c, int idVenda, int material, double valor, const QString& tamanho) {
  // The coalesces make a null discount, size, group or observation count as 0 or empty, so items
  // stored with nulls still match. If items 3 and 7 both qualify, the lowest, 3, is taken.
  return lerInteiro(c,
                    S("select i.ite_001 from vendaitem i where i.ven_001 = :VEN and i.emp_001 = :EMP"
                      " and i.sit_001 not in (0, 1, 2, 3) and i.mat_001 = :MAT and i.ite_003 = :VAL"
                      " and coalesce(i.desconto, 0) = 0 and coalesce(i.tamanho, '') = :TAM"
                      " and coalesce(i.item_fracionado, 0) = 0 and coalesce(trim(i.ite_006), '') = ''"
                      " and not exists (select 1 from vendaitemopcional o where o.id_venda = i.ven_001"
                      "   and o.id_empresa = i.emp_001 and o.id_vendaitem = i.ite_001)"
                      " order by i.ite_001 limit 1"),
                    ArrayDeVariant(idVenda, Projeto.iEmp, material, valor, tamanho));
}

}  // namespace

ResultadoPedidoTouch GravarPedidoTouch(const RodadaPedidoTouch& r, db::DataSet& itens, db::DataSet& opcionais) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // Must precede the reads of the highest numbers: two rounds on one sale could otherwise both see
  // 7 as the highest and both insert an item 8.
  BloquearTabelaChave(c, S("vendaitem"), r.idVenda);
  int situacao = -1;
  // The row lock keeps the state from changing between this check and the commit. A sale that
  // isn't found ends in the same error as one in another state.
  if (!BuscarInteiro(c, situacao,
                     S("select sit_001 from venda where ven_001 = :VEN and emp_001 = :EMP for update"),
                     ArrayDeVariant(r.idVenda, Projeto.iEmp)) ||
      situacao != 8)
    throw VendaNaoAbertaErro();

  ResultadoPedidoTouch res;
  int proximo = lerInteiro(c, S("select coalesce(max(ite_001), 0) + 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
                           ArrayDeVariant(r.idVenda, Projeto.iEmp));
  // Rows merged into an existing item keep that item's order number, so a round that only merges
  // stores this number nowhere.
  res.numeroPedido =
      lerInteiro(c, S("select coalesce(max(numero_pedido), 0) + 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
                 ArrayDeVariant(r.idVenda, Projeto.iEmp));
  // No 1 is added here, since the round's own groups count from above 0: with 2 as the highest,
  // the round's groups 1 and 2 become 3 and 4.
  const int baseGrupo =
      lerInteiro(c, S("select coalesce(max(item_fracionado), 0) from vendaitem where ven_001 = :VEN and emp_001 = :EMP"),
                 ArrayDeVariant(r.idVenda, Projeto.iEmp));

  // The round's add-ons by its item number.
  QHash<int, QList<int>> adicionais;
  // Collected before the main loop because they refer to the round's item number, while the sale's
  // number is only known once the row is placed.
  for (opcionais.First(); !opcionais.Eof(); opcionais.Next())
    adicionais[opcionais.FieldByName(S("item")).AsInteger()] << opcionais.FieldByName(S("id_opcional")).AsInteger();

  for (itens.First(); !itens.Eof(); itens.Next()) {
    const int item = itens.FieldByName(S("item")).AsInteger();
    const int material = itens.FieldByName(S("id_material")).AsInteger();
    const double quantidade = itens.FieldByName(S("quantidade")).AsFloat();
    const double unitario = itens.FieldByName(S("valor_unitario")).AsFloat();
    const double total = itens.FieldByName(S("valor_total")).AsFloat();
    const double desconto = itens.FieldByName(S("desconto")).AsFloat();
    const QString observacao = itens.FieldByName(S("observacao")).AsString();
    const QString tamanho = itens.FieldByName(S("tamanho")).AsString().trimmed();
    const int grupo = itens.FieldByName(S("item_fracionado")).AsInteger();
    // An observation of blanks counts as none, matching the trim in itemIgual.
    const bool simples =
        grupo <= 0 && desconto == 0 && observacao.trimmed().isEmpty() && adicionais.value(item).isEmpty();

    // The search runs for each row, so it also finds items inserted earlier in this round: with
    // grouping on, two equal plain rows of 1 and 2 on a sale without such an item give one item of
    // 3, counted as one inserted and one grouped.
    int nro = (r.agrupar && simples) ? itemIgual(c, r.idVenda, material, unitario, tamanho) : 0;
    // The case tests ite_008 before the update resets it to 'N'. Adding 1 to a printed item of 2
    // leaves 1 to print; if those 2 were still waiting, it leaves 3. Values are listed by first
    // appearance of each name, so :QTD is passed once though used three times.
    if (nro > 0) {
      // Marked again for the production cycle: what was printed is not printed twice.
      ExecutarSQLParametros(
          c,
          S("update vendaitem set ite_002 = ite_002 + :QTD,"
            " quantidade_impressao = case when ite_008 = 'S' then :QTD else coalesce(quantidade_impressao, 0) + :QTD end,"
            " ite_005 = coalesce(ite_005, 0) + :TOT, ite_011 = 'S', ite_008 = 'N'"
            " where ven_001 = :VEN and emp_001 = :EMP and ite_001 = :ITE"),
          ArrayDeVariant(quantidade, total, r.idVenda, Projeto.iEmp, nro));
      ++res.agrupados;
    } else {
      // Advances only for inserted rows, so merged ones leave no gap in the numbering.
      nro = proximo++;
      db::Query q(&c);
      q.SQL.setText(
          S("insert into vendaitem (emp_001, ven_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, gar_001,"
            " ite_013, ite_012, sit_001, ite_011, ite_008, tamanho, b_venda_tamanho, item_fracionado,"
            " quantidade_impressao, desconto, numero_pedido)"
            " values (:EMP, :VEN, :ITE, :MAT, :QTD, :UNI, :TOT, :OBS, :GAR, :IMP, 'N', 4, 'S', 'N', :TAM, :BTAM,"
            " :GRUPO, :QTD, :DESC, :PED)"));
      q.ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
      q.ParamByName(S("VEN")).setAsInteger(r.idVenda);
      q.ParamByName(S("ITE")).setAsInteger(nro);
      q.ParamByName(S("MAT")).setAsInteger(material);
      q.ParamByName(S("QTD")).setAsFloat(quantidade);
      q.ParamByName(S("UNI")).setAsFloat(unitario);
      q.ParamByName(S("TOT")).setAsFloat(total);
      q.ParamByName(S("OBS")).setAsString(observacao);
      q.ParamByName(S("GAR")).setValue(idOuNulo(r.idGarcom));
      q.ParamByName(S("IMP")).setAsInteger(itens.FieldByName(S("cod_impressora")).AsInteger());
      q.ParamByName(S("TAM")).setAsString(tamanho);
      q.ParamByName(S("BTAM")).setAsBoolean(itens.FieldByName(S("b_venda_tamanho")).AsBoolean());
      q.ParamByName(S("GRUPO")).setValue(grupo > 0 ? QVariant(baseGrupo + grupo) : QVariant());
      q.ParamByName(S("DESC")).setAsFloat(desconto);
      q.ParamByName(S("PED")).setAsInteger(res.numeroPedido);
      q.ExecSQL();
      // Stored under the sale's item number, not the round's.
      for (int opcional : adicionais.value(item))
        ExecutarSQLParametros(c,
                              S("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional)"
                                " values (:VEN, :EMP, :ITE, :OPC)"),
                              ArrayDeVariant(r.idVenda, Projeto.iEmp, nro, opcional));
      ++res.inseridos;
    }
    // The stock leaves with the order, from the sector the cancellations give it back to.
    if (quantidade > 0) {
      // Uses the row's quantity, not the grown item's, so a merged item gets one movement per row
      // and nothing is taken twice. A row with quantity 0 or less is still stored but moves no
      // stock.
      LancarMovimentoEstoque(c, {.idMaterial = material,
                                 .sTipoMovimento = S("S"),
                                 .sObservacao = S("VENDA"),
                                 .dQuantidade = quantidade,
                                 .idVenda = r.idVenda,
                                 .idVendaItem = nro,
                                 .bMovimentarComposicao = true,
                                 .idSetor = BuscarSetorProduto(c, material)});
      RegistrarHistoricoEstoque(c, S("SAIDA"), S("MESAS"), material, quantidade, total, 0, -1, r.idVenda, nro,
                                QString());
    }
  }
  // Runs after the last row, so one recalculation covers the whole round.
  ExecutarSQLParametros(c, S("select fn_calcula_total_venda(:VEN, :EMP)"), ArrayDeVariant(r.idVenda, Projeto.iEmp));
  AtualizarStatusIntegracaoVenda(c, r.idVenda, false);
  tx.commit();
  return res;
}
