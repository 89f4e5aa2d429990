/*
 * Composes the SQL texts of the receipt's six sets and opens them for one sale. Both item sets
 * share colunasItem and origemItens, so their common columns and accepted states cannot drift
 * apart, and the two fraction conditions decide which set an item, its add-ons and its note go to.
 * Abrir runs every text through abrirCom with the same filter and one company number. Opcoes then
 * hands out pointers to the member queries, so the object has to live until the receipt is
 * printed.
 */
#include "sales/closing/ConjuntosCupom.h"

#include "platform/db/Connection.h"
#include "shell/Projeto.h"

namespace {

// The size caption of an item (empty when it has none).
const char* const kTamanho =
    "coalesce(case i.tamanho when 'P' then t.tamanho_p when 'M' then t.tamanho_m when 'G' then t.tamanho_g "
    "  when 'GG' then t.tamanho_gg when 'E' then t.tamanho_extra end, '')";

// An amount with two decimals and a comma, as the receipts print it.
QString valorTexto(const QString& expressao) {
  // The argument goes into the SQL as it is, so it must be an expression and not a user's text.
  // 12.5 gives '12,50' and 0.5 gives '0,50'. A null amount would turn the whole description around
  // it null, which is why the callers coalesce first.
  return QStringLiteral("replace(to_char(round(cast(%1 as numeric), 2), 'FM9999999990.00'), '.', ',')").arg(expressao);
}

// The columns of both item sets, over vendaitem i, materiais m, desc_tamanho_material t.
QString colunasItem() {
  const QString tamanho = QString::fromLatin1(kTamanho);
  // With FLAG_TAXA_10 at 1, a total of 50.00 gives 5.00 of service and 55.00 with it; at 0, it
  // gives 0 and 50.00. Two units at 10.00 with 5 % discount give a valor_desconto of 1.00.
  // ordem_item numbers just the rows that pass the where clause, so it runs 1, 2, 3 without gaps
  // even when ite_001 skips numbers.
  return QStringLiteral(
             "i.emp_001 as id_empresa, i.ven_001 as id_venda, i.ite_001 as nro_item, i.ite_002 as qtdevenda, "
             "i.ite_003 as vlrvenda, m.mat_003 as descricao_item_sem_tamanho, %1 as desc_tamanho, "
             "trim(coalesce(m.mat_003, '') || case when i.b_venda_tamanho then ' (' || %1 || ')' else '' end) "
             "  as descricao_item, "
             "i.ite_006 as observacao, i.data_hora_lancamento, i.sit_001 as cod_status, "
             "fn_situacoes(i.sit_001) as status, coalesce(i.desconto, 0) as desconto, "
             "coalesce(i.ite_002, 0) * coalesce(i.ite_003, 0) * coalesce(i.desconto, 0) * 0.01 as valor_desconto, "
             "coalesce(i.ite_005, 0) as valor_total, "
             "coalesce(i.ite_005, 0) * 0.1 * :FLAG_TAXA_10 as valor_taxa10, "
             "coalesce(i.ite_005, 0) + coalesce(i.ite_005, 0) * 0.1 * :FLAG_TAXA_10 as valor_total_taxa10, "
             "cast(row_number() over (order by i.ite_001) as integer) as ordem_item, i.mat_001 as id_material, "
             "i.item_fracionado")
      .arg(tamanho);
}

// The sale's items in the receipt's states, with their product and the size captions.
QString origemItens(const QString& condicao) {
  // The left joins keep an item whose product or size captions are missing. The captions are
  // joined by company alone, so a second row for the company would double every item. A null state
  // fails the "not in" test and leaves the item out. SqlVendaItemRep searches for the opening "
  // from vendaitem i " literally to add the join with venda: change the two together, or the
  // grouped text loses its alias v.
  return QStringLiteral(
             " from vendaitem i "
             "left join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001 "
             "left join desc_tamanho_material t on t.id_empresa = i.emp_001 "
             "where i.ven_001 = :ID_VENDA and i.emp_001 = :ID_EMPRESA and i.sit_001 not in (0, 1, 2, 3) and %1")
      .arg(condicao);
}

// Both conditions name the alias i, so every text that takes one must call vendaitem i.
const char* const kForaDeFracao = "coalesce(i.item_fracionado, 0) = 0";
const char* const kEmFracao = "i.item_fracionado > 0";

// The add-on rows: the register's add-on priced by the item's quantity, or the
// add-on product at its own price.
QString opcionaisSimples(EstiloOpcionaisCupom estilo, const char* grupo) {
  // Three units with an add-on of 2.00 give a row of 6.00 in Cupom style and 2.00 in Mesa style;
  // the amount inside the description follows the same rule as valor. The inner joins drop an
  // add-on whose product or register row no longer exists.
  if (estilo == EstiloOpcionaisCupom::Mesa)
    return QStringLiteral(
               "select o.id_vendaitem, o.id_opcional, "
               "  'Opcional: ' || coalesce(p.mat_003, '') || ' (Valor: ' || %1 || ')' as descricao, "
               "  coalesce(p.mat_008, 0) as valor, 1 as ord "
               "from vendaitemopcional o "
               "join vendaitem i on i.ven_001 = o.id_venda and i.emp_001 = o.id_empresa and i.ite_001 = o.id_vendaitem "
               "join materiais p on p.mat_001 = o.id_opcional and p.emp_001 = o.id_empresa "
               "where o.id_venda = :ID_VENDA and o.id_empresa = :ID_EMPRESA and %2")
        .arg(valorTexto(QStringLiteral("coalesce(p.mat_008, 0)")), QString::fromLatin1(grupo));
  return QStringLiteral(
             "select o.id_vendaitem, o.id_opcional, "
             "  'Opcional: ' || coalesce(p.descricao, '') || ' (Valor: ' || %1 || ')' as descricao, "
             "  coalesce(p.valor, 0) * coalesce(i.ite_002, 0) as valor, 1 as ord "
             "from vendaitemopcional o "
             "join vendaitem i on i.ven_001 = o.id_venda and i.emp_001 = o.id_empresa and i.ite_001 = o.id_vendaitem "
             "join opcional p on p.id_opcional = o.id_opcional and p.id_empresa = o.id_empresa "
             "where o.id_venda = :ID_VENDA and o.id_empresa = :ID_EMPRESA and %2")
      .arg(valorTexto(QStringLiteral("coalesce(p.valor, 0) * coalesce(i.ite_002, 0)")), QString::fromLatin1(grupo));
}

// One "Obs: " row per item of the receipt with a note.
QString observacoes(const char* grupo) {
  // ord 0 sorts the note ahead of the same item's add-ons, which carry 1. A note made of blanks
  // counts as none.
  return QStringLiteral(
             "select i.ite_001 as id_vendaitem, 0 as id_opcional, 'Obs: ' || i.ite_006 as descricao, "
             "  cast(0 as double precision) as valor, 0 as ord "
             "from vendaitem i where i.ven_001 = :ID_VENDA and i.emp_001 = :ID_EMPRESA "
             "and i.sit_001 not in (0, 1, 2, 3) and coalesce(trim(i.ite_006), '') <> '' and %1")
      .arg(QString::fromLatin1(grupo));
}

void abrirCom(db::Query& q, db::Connection& conexao, const QString& sql, const FiltroConjuntosCupom& f, int empresa) {
  q.Close();
  q.setConnection(&conexao);
  q.SQL.setText(sql);
  auto definir = [&](const char* nome, int valor) {
    // One parameter list serves all six texts, though none of them uses all four names; a name the
    // text lacks is skipped.
    if (db::Param* p = q.FindParam(QString::fromLatin1(nome))) p->setAsInteger(valor);
  };
  definir("ID_VENDA", f.idVenda);
  definir("ID_EMPRESA", empresa);
  definir("ID_CLIENTE", f.idCliente);
  definir("FLAG_TAXA_10", f.taxa10 ? 1 : 0);
  q.Open();
}

}  // namespace

QString SqlVendaItemRep(bool agrupar) {
  const QString base = QStringLiteral("select ") + colunasItem() + origemItens(QString::fromLatin1(kForaDeFracao));
  // Grouped example: product 57 sold as 1 and 2 units at 10.00, otherwise alike, becomes one line
  // with item number -57, quantity 3 and total 30.00. Lines of one product that differ in size,
  // price, note, state or discount stay apart but share that number. The final "order by 3" is
  // positional and means nro_item, so the negative grouped lines come before those with an
  // addition; inserting a column ahead of it would change the sort.
  if (!agrupar) return base + QStringLiteral(" order by i.ite_001");
  // The items with an addition keep their own line; the others add up per
  // product, size, unit price, note, state and discount.
  return QStringLiteral(
             "with base as (select %1, coalesce(i.acrescimo, 0) as acrescimo_item, v.ven_004 as data_venda "
             "  %2) "
             "select id_empresa, id_venda, nro_item, qtdevenda, vlrvenda, descricao_item_sem_tamanho, desc_tamanho, "
             "  descricao_item, observacao, data_hora_lancamento, cod_status, status, desconto, valor_desconto, "
             "  valor_total, valor_taxa10, valor_total_taxa10, ordem_item, id_material, item_fracionado "
             "from base where acrescimo_item > 0 "
             "union all "
             "select id_empresa, id_venda, -id_material, sum(qtdevenda), vlrvenda, descricao_item_sem_tamanho, "
             "  desc_tamanho, descricao_item, observacao, max(data_venda), cod_status, status, desconto, desconto, "
             "  sum(valor_total), sum(valor_taxa10), sum(valor_total_taxa10), 999, id_material, max(item_fracionado) "
             "from base where acrescimo_item <= 0 "
             "group by id_empresa, id_venda, id_material, vlrvenda, descricao_item_sem_tamanho, desc_tamanho, "
             "  descricao_item, observacao, cod_status, status, desconto "
             "order by 3")
      .arg(colunasItem(),
           origemItens(QString::fromLatin1(kForaDeFracao))
               .replace(QStringLiteral(" from vendaitem i "),
                        QStringLiteral(" from vendaitem i join venda v on v.ven_001 = i.ven_001 "
                                       "and v.emp_001 = i.emp_001 ")));
}

// The quantity is compared at three decimals: 0.333 matches 1/3, while 0.33 becomes 0.330 and
// gives an empty qtd_fracao. The constants are written 1.0 because 1 / 2 between integers is 0 in
// PostgreSQL. The parent's name comes from a subquery, so an item without touch_pai still gets its
// row, with a null name. The quotes keep the mixed case of NomeTouchPai.
QString SqlVendaItemFracionadoRep() {
  return QStringLiteral("select ") + colunasItem() +
         QStringLiteral(
             ", case round(cast(i.ite_002 as numeric), 3) when round(1.0 / 2, 3) then '1/2' "
             "  when round(1.0 / 3, 3) then '1/3' when round(1.0 / 4, 3) then '1/4' else '' end as qtd_fracao, "
             "i.touch_pai, "
             "(select pm.mat_003 from vendatouchpai tp join materiais pm on pm.mat_001 = tp.produto_pai "
             "  and pm.emp_001 = i.emp_001 where tp.id = i.touch_pai) as \"NomeTouchPai\"") +
         origemItens(QString::fromLatin1(kEmFracao)) + QStringLiteral(" order by i.ite_001");
}

QString SqlVendaItemOpcional(EstiloOpcionaisCupom estilo) {
  // Only the items outside fraction groups: a group's add-ons print once, under its last part.
  QString sql = opcionaisSimples(estilo, kForaDeFracao);
  // "union all" keeps equal rows, so the same add-on entered twice on an item stays as two rows.
  // The outer select lets one "order by" cover both halves.
  if (estilo == EstiloOpcionaisCupom::Cupom)
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(" union all ") + observacoes(kForaDeFracao) +
          QStringLiteral(") x");
  else
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(") x");
  return sql + QStringLiteral(" order by id_vendaitem, ord");
}

// Example: items 4 and 5 are the halves of one group, each with quantity 0.5 and the same add-on
// at 6.00. The two 3.00 shares add up to one row of 6.00 under item 5. The last part is looked for
// among the receipt's states only, so a group with no such part yields no add-on rows.
QString SqlVendaItemFracionadoOpcional(EstiloOpcionaisCupom estilo) {
  // Per group and add-on, summed over the parts, under the group's last part on the receipt.
  QString sql = QStringLiteral(
                    "select g.ultimo as id_vendaitem, o.id_opcional, "
                    "  'Opcional: ' || coalesce(p.descricao, '') || ' (Valor: ' || %1 || ')' as descricao, "
                    "  sum(coalesce(p.valor, 0) * coalesce(i.ite_002, 0)) as valor, 1 as ord "
                    "from vendaitemopcional o "
                    "join vendaitem i on i.ven_001 = o.id_venda and i.emp_001 = o.id_empresa "
                    "  and i.ite_001 = o.id_vendaitem "
                    "join opcional p on p.id_opcional = o.id_opcional and p.id_empresa = o.id_empresa "
                    "join (select item_fracionado, max(ite_001) as ultimo from vendaitem "
                    "  where ven_001 = :ID_VENDA and emp_001 = :ID_EMPRESA and item_fracionado > 0 "
                    "  and sit_001 not in (0, 1, 2, 3) group by item_fracionado) g "
                    "  on g.item_fracionado = i.item_fracionado "
                    "where o.id_venda = :ID_VENDA and o.id_empresa = :ID_EMPRESA and i.item_fracionado > 0 "
                    "group by g.ultimo, o.id_opcional, p.descricao")
                    .arg(valorTexto(QStringLiteral("sum(coalesce(p.valor, 0) * coalesce(i.ite_002, 0))")));
  // Notes are not gathered like the add-ons: each one stays under its own part's number.
  if (estilo == EstiloOpcionaisCupom::Cupom) sql += QStringLiteral(" union all ") + observacoes(kEmFracao);
  return QStringLiteral("select * from (") + sql + QStringLiteral(") x order by id_vendaitem, ord");
}

QString SqlCreceberFiado() {
  return QStringLiteral(
      "select documento, data_vencimento, valor from creceber "
      "where id_venda = :ID_VENDA and id_empresa = :ID_EMPRESA order by id_creceber");
}

// The "cli_001 > 0" test keeps the set empty for a sale without a customer, even if the table
// holds a row numbered 0. In endereco a missing street or number leaves the other alone, without a
// stray blank.
QString SqlDadosCliente() {
  return QStringLiteral(
      "select cli_002 as nome, trim(coalesce(cep_004, '') || ' ' || coalesce(cli_008, '')) as endereco, "
      "  cli_008 as endereco_numero, cep_003 as bairro, cidade_desc, cli_012 as telefone1, cli_004 as cpf, "
      "  cli_009 as endereco_complemento, cli_007 as endereco_referencia, celular1, cli_013 as telefone2, "
      "  coalesce(saldo_devolucao, 0) as saldo_devolucao "
      "from clientes where cli_001 = :ID_CLIENTE and emp_001 = :ID_EMPRESA and cli_001 > 0");
}

void ConjuntosCupom::Abrir(db::Connection& conexao, const FiltroConjuntosCupom& filtro) {
  // Resolved once, so that all six sets read the same company. If one set fails to open, the ones
  // after it have not been touched and still hold what the previous print left in them.
  const int empresa = filtro.idEmpresa > 0 ? filtro.idEmpresa : Projeto.iEmp;
  abrirCom(qrVendaItemRep, conexao, SqlVendaItemRep(filtro.agruparItens), filtro, empresa);
  abrirCom(qrVendaItemFracionadoRep, conexao, SqlVendaItemFracionadoRep(), filtro, empresa);
  abrirCom(qrVendaItemOpcional, conexao, SqlVendaItemOpcional(filtro.opcionais), filtro, empresa);
  abrirCom(qrVendaItemFracionadoOpcional, conexao, SqlVendaItemFracionadoOpcional(filtro.opcionais), filtro, empresa);
  abrirCom(qrCreceberFiado, conexao, SqlCreceberFiado(), filtro, empresa);
  abrirCom(qrDadosCliente, conexao, SqlDadosCliente(), filtro, empresa);
}

// The options point at this object's own queries, which is why copying it is disabled. The
// pointers stay the same when Abrir runs again. venda and parcelas are passed on as given and
// remain the caller's.
OpcoesVendaPOS ConjuntosCupom::Opcoes(db::DataSet* venda, db::DataSet* parcelas) {
  return {.dsVenda = venda,
          .dsDadosCliente = &qrDadosCliente,
          .dsVendaItem = &qrVendaItemRep,
          .dsVendaItemOpcional = &qrVendaItemOpcional,
          .dsVendaItemFracionadoRep = &qrVendaItemFracionadoRep,
          .dsVendaItemFracionadoOpcional = &qrVendaItemFracionadoOpcional,
          .dsParcelasPagamentos = parcelas,
          .dsCreceberFiado = &qrCreceberFiado};
}
