/*
 * Builds the SQL text of the sales, product, fee, commission, fiscal document and payable reports,
 * and runs none of it. The functions return statements with named parameters such as :emp, :dtini
 * and :dtfim, so the caller binds whatever the returned text contains. Optional conditions come
 * from the filter through Tipo and Categoria, and the sale reports tied to a cash session share
 * the kVendasComCaixa joins. The end of the period is excluded where a statement compares with "<"
 * and included where it uses "between" or "<=", so the bound end must suit the statement. The
 * invoice and product lists are split into lines, with their filters built by separate functions.
 * FiltrosHabilitados tells which filter boxes a report position reads.
 */
#include "reports/ConsultasRelatorioVendas.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "reports/FormularioRelatorio.h"
#include "shell/ValorVenda.h"

namespace rel {

namespace {

// The sales of the company that moved a cash session, each once with the
// first session it moved (a sale paid in advance in one session and closed in
// another must not count its items twice).
const char* const kVendasComCaixa =
    "  from (select ci.id_venda, ci.id_empresa, min(ci.id_caixa) as id_caixa\n"
    "          from caixaitem ci\n"
    "          join caixa cx on cx.id_caixa = ci.id_caixa and cx.id_empresa = ci.id_empresa\n"
    "         where ci.id_venda is not null and cx.id_empresa = :emp\n"
    "         group by ci.id_venda, ci.id_empresa) cv\n"
    "  join caixa c on c.id_caixa = cv.id_caixa and c.id_empresa = cv.id_empresa\n"
    "  join venda v on v.ven_001 = cv.id_venda and v.emp_001 = cv.id_empresa\n";

// The alias is a parameter because one statement may filter the sale under two names: the grouped
// product report uses v2 in its sums and ven in its rows. The placeholder belongs to a type that
// is not null, which is how TipoVendaDoFiltro reports a real choice.
QString Tipo(const FiltroVendas& f, const char* alias) {
  return Condicao(!f.tipoVenda.isNull(), QStringLiteral(" and %1.ven_024 = :tipo_venda").arg(QLatin1String(alias)));
}
// The alias must be that of materiais, since the category is read from the product and not from
// the sale or its item. A category of zero or less means no choice.
QString Categoria(const FiltroVendas& f, const char* alias) {
  return Condicao(f.categoria > 0, QStringLiteral(" and %1.cat_001 = :cat_001").arg(QLatin1String(alias)));
}

// The product columns that the three product templates read.
const char* const kColunasProduto =
    "sum(vi.ite_002) as qtdevenda, sum(vi.ite_005) as vlrvenda,\n"
    "       coalesce(sum(vi.desconto), 0.0) as desconto, coalesce(sum(vi.acrescimo), 0.0) as acrescimo";

// The payment kinds of a payable (cpagar.especie) by their number.
const std::array<const char*, 8> kTiposPagamento = {"Boleto",   "Cartão",   "Cheque",      "Crediário",
                                              "Débito Conta", "Duplicata", "Nota avulsa", "Promissória"};

}  // namespace

// Turns the position in the type box into the letter stored in ven_024. Position 3, for example,
// reads tipos[2] and gives 'B'.
QChar TipoVendaDoFiltro(int indice) {
  static const char tipos[] = {'M', 'D', 'B', 'C', 'P'};
  // Position 0 and anything outside 1 to 5 give a null QChar, which Tipo reads as no type filter.
  // The check must come before the array is indexed.
  if (indice < 1 || indice > 5) return QChar();
  return QLatin1Char(tipos[indice - 1]);
}

// Totals per product of the closed sales that moved a cash session. The joins of kVendasComCaixa
// supply the aliases c and v that the conditions below use, and they already contain :emp.
QString SqlProdutosVendidos(const FiltroVendas& f) {
  // The blank ven_004 and the three zeros are not measured here: they give the rows the same
  // column names that the grouped statement fills with real values. "order by 3" is the quantity
  // sold, so moving a column in the select list changes the sort.
  return QStringLiteral("select mat.mat_004, mat.mat_003, ") + QLatin1String(kColunasProduto) +
         QStringLiteral(
             ",\n       cast('' as varchar(10)) as ven_004, 0.00 as totgeral, 0.00 as taxa, 0.00 as taxagarcon\n") +
         QLatin1String(kVendasComCaixa) +
         QStringLiteral(
             "  join vendaitem vi on vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001 and vi.sit_001 not in (0, 1, 2, 3)\n"
             "  join materiais mat on mat.emp_001 = vi.emp_001 and mat.mat_001 = vi.mat_001\n"
             " where v.sit_001 = 1 and c.id_empresa = :emp and v.ven_004 >= :dtini and v.ven_004 < :dtfim") +
         Tipo(f, "v") + Categoria(f, "mat") +
         QStringLiteral("\n group by mat.mat_004, mat.mat_003\n order by 3 desc, mat.mat_004");
}

// One row per product and exact sale moment: the grouping uses the full ven_004, while the column
// shows only its day, so a product sold at 10:00 and 11:00 gives two rows with the same date. It
// reads the sales directly, without asking for a cash session.
QString SqlProdutosVendidosAgrupado(const FiltroVendas& f) {
  // The closed sales of the company and period (and type), for the two sums
  // every row carries.
  const QString vendas2 = QStringLiteral(
                              " v2.emp_001 = :emp and v2.sit_001 = 1 and v2.ven_004 between :dtini and :dtfim") +
                          Tipo(f, "v2");
  // totgeral is one figure for the whole period, joined to every row, and it ignores the category
  // filter. taxagarcon is ten percent of it, so a totgeral of 250 gives 25. Both repeat on each
  // row and must not be added up over the rows. taxa sums ven_031 of the sales made at that row's
  // exact moment.
  return QStringLiteral("select mat.mat_003, mat.mat_004, ") + QLatin1String(kColunasProduto) +
         QStringLiteral(
             ",\n       to_char(ven.ven_004, 'DD/MM/YYYY') as ven_004, tg.totgeral,\n"
             "       (select coalesce(sum(v2.ven_031), 0.0) from venda v2\n"
             "         where v2.ven_004 = ven.ven_004 and") +
         vendas2 +
         QStringLiteral(
             ") as taxa,\n"
             "       tg.totgeral / 100 * 10 as taxagarcon\n"
             "  from vendaitem vi\n"
             "  left join materiais mat on mat.mat_001 = vi.mat_001 and mat.emp_001 = vi.emp_001\n"
             "  left join unidades un on un.uni_001 = mat.uni_001 and un.emp_001 = mat.emp_001\n"
             "  left join venda ven on ven.ven_001 = vi.ven_001 and ven.emp_001 = vi.emp_001\n"
             "  left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001\n"
             " cross join (select coalesce(sum(vi2.ite_005), 0.0) as totgeral from venda v2\n"
             "               join vendaitem vi2 on vi2.ven_001 = v2.ven_001 and vi2.emp_001 = v2.emp_001\n"
             "              where") +
         vendas2 +
         QStringLiteral(
             ") tg\n"
             " where ven.emp_001 = :emp and ven.ven_004 between :dtini and :dtfim") +
         Categoria(f, "mat") +
         QStringLiteral(" and ven.sit_001 = 1 and mat.mat_008 > 0 and vi.sit_001 not in (0, 2, 3)") + Tipo(f, "ven") +
         QStringLiteral(
             "\n group by ven.ven_004, mat.mat_004, cat.cat_002, mat.mat_003, tg.totgeral\n"
             " order by ven.ven_004, cat.cat_002, mat.mat_004");
}

// Joins two sets of cancelled items and sums them again per product: 3 units from cancelled sales
// and 2 cancelled units in other sales come out as one row of 5. The first set does not ask for a
// cash session; the second does. No order is imposed on the rows.
QString SqlProdutosCancelados(const FiltroVendas& f) {
  // The same text goes into both halves of the union, so each half must keep the aliases v for the
  // sale and mat for the product. In the second half coalesce(v.sit_001, 0) keeps a sale without a
  // state, which a plain "<> 2" would drop, as a comparison with null is not true.
  const QString filtros = Tipo(f, "v") + Categoria(f, "mat");
  // Every item of a cancelled sale, then the cancelled items of the other
  // sales that moved a cash session (a cancelled sale is in the first set
  // already). "union all": two equal partial rows are two rows.
  return QStringLiteral(
             "select q.mat_004, q.mat_003, sum(q.qtdevenda) as qtdevenda, sum(q.vlrvenda) as vlrvenda,\n"
             "       sum(q.desconto) as desconto, sum(q.acrescimo) as acrescimo,\n"
             "       cast('' as varchar(10)) as ven_004, 0.00 as totgeral, 0.00 as taxa, 0.00 as taxagarcon\n"
             "  from (select mat.mat_004, mat.mat_003, ") +
         QLatin1String(kColunasProduto) +
         QStringLiteral(
             "\n          from vendaitem vi\n"
             "          join materiais mat on mat.emp_001 = vi.emp_001 and mat.mat_001 = vi.mat_001\n"
             "          join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 and v.emp_001 = :emp\n"
             "         where v.ven_004 >= :dtini and v.ven_004 < :dtfim and v.sit_001 = 2") +
         filtros +
         QStringLiteral(
             "\n         group by mat.mat_004, mat.mat_003\n"
             "        union all\n"
             "        select mat.mat_004, mat.mat_003, ") +
         QLatin1String(kColunasProduto) + QStringLiteral("\n") + QLatin1String(kVendasComCaixa) +
         QStringLiteral(
             "          join vendaitem vi on vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001 and vi.sit_001 in (2)\n"
             "          join materiais mat on mat.emp_001 = vi.emp_001 and mat.mat_001 = vi.mat_001\n"
             "         where c.id_empresa = :emp and coalesce(v.sit_001, 0) <> 2\n"
             "           and v.ven_004 >= :dtini and v.ven_004 < :dtfim") +
         filtros +
         QStringLiteral(
             "\n         group by mat.mat_004, mat.mat_003) q\n"
             " group by q.mat_004, q.mat_003");
}

// Sales of one supplier's products, at the product's registered cost and the price actually
// charged. The inner join to fornecedor leaves out products without a supplier.
QString SqlProdutosFornecedor() {
  // vi.ite_003 is part of the grouping, so a product sold at 10 and at 12 gives two rows, one for
  // each price. totgeral covers the items of every supplier in the period, so a row's value can be
  // set against the company's whole sales; its state conditions on sale and item repeat those of
  // the outer query and should change together with them.
  return QStringLiteral(
      "select mat.mat_003, mat.mat_004, sum(vi.ite_002) as qtdevenda, sum(vi.ite_005) as vlrvenda,\n"
      "       mat.mat_012 as custo_produto, f.id_fornecedor, f.nome_fantasia, vi.ite_003 as valor_unitario, tg.totgeral\n"
      "  from vendaitem vi\n"
      "  join venda ven on ven.ven_001 = vi.ven_001 and ven.emp_001 = vi.emp_001\n"
      "  join materiais mat on mat.mat_001 = vi.mat_001 and mat.emp_001 = vi.emp_001\n"
      "  join fornecedor f on f.id_fornecedor = mat.id_fornecedor and f.id_empresa = mat.emp_001\n"
      " cross join (select coalesce(sum(vi2.ite_005), 0.0) as totgeral from venda v2\n"
      "               join vendaitem vi2 on vi2.ven_001 = v2.ven_001 and vi2.emp_001 = v2.emp_001\n"
      "              where v2.emp_001 = :emp and v2.sit_001 = 1 and v2.ven_004 between :dtini and :dtfim\n"
      "                and vi2.sit_001 not in (0, 2, 3)) tg\n"
      " where ven.sit_001 = 1 and ven.emp_001 = :emp and ven.ven_004 between :dtini and :dtfim\n"
      "   and f.id_fornecedor = :id_fornecedor and mat.mat_008 > 0 and vi.sit_001 not in (0, 2, 3)\n"
      " group by mat.mat_004, mat.mat_003, tg.totgeral, mat.mat_012, f.id_fornecedor, f.nome_fantasia, vi.ite_003\n"
      " order by mat.mat_004, vi.ite_003");
}

// Looks a supplier up by its number together with the company. The company parameter is called
// :id_empresa here, not :emp as in most of the statements.
QString SqlNomeFornecedor() {
  return QStringLiteral(
      "select id_fornecedor,nome_fantasia, razao_social from fornecedor where id_fornecedor=:id_fornecedor and  "
      "id_empresa=:id_empresa");
}

// One builder for two reports: the couvert, and what is left of the surcharge ven_008 once the
// couvert is taken out. An inner query gives one row per sale, and an outer one sums and counts
// those rows.
QString SqlTaxas(bool couvert, const FiltroVendas& f) {
  // The two measures share ven_008 between them: with ven_008 of 30 and couverts of 6 and 4, the
  // couvert report shows 10 and the other 20. Each part is coalesced because a single null would
  // make the whole sum null.
  const QString medida =
      couvert ? QStringLiteral("coalesce(v.valor_couvert_f, 0.0) + coalesce(v.valor_couvert_m, 0.0)")
              : QStringLiteral("coalesce(v.ven_008, 0.0) - coalesce(v.valor_couvert_f, 0.0) - "
                               "coalesce(v.valor_couvert_m, 0.0)");
  // The second condition tests ven_008 itself and not the remainder, so a sale whose surcharge is
  // all couvert still enters that report: it adds 0 to the fee but counts in qtd_venda and
  // total_venda.
  const QString condicao = couvert ? QStringLiteral("(") + medida + QStringLiteral(") > 0 and v.sit_001 = 1")
                                   : QStringLiteral("v.ven_008 > 0 and v.sit_001 = 1");
  // Grouping by v.ven_001 keeps one row per sale, which is what makes the outer count(*) a number
  // of sales. The item join takes only ite_001 = 1, since joining all items would repeat the sale
  // and multiply its sums; the waiter is therefore the one of that item. Where the sale has no
  // delivery person, the waiter's name stands in as entregador. The date shown is the session's
  // opening, while the period filters the sale's own ven_004.
  const QString interna =
      QStringLiteral(
          "select case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda'\n"
          "                        when 'D' then 'Delivery' when 'P' then 'PDV' else 'Outro' end as tipo_venda,\n"
          "       coalesce(ue.usu_002, ug.usu_002) as entregador, ug.usu_002 as garcom,\n"
          "       to_char(c.data_abertura, 'DD/MM/YYYY') as data, v.ven_001,\n"
          "       sum(") +
      medida +
      QStringLiteral(") as total_acrescimo_venda, sum(") + SqlValorVenda() + QStringLiteral(") as total_venda\n") +
      QLatin1String(kVendasComCaixa) +
      QStringLiteral(
          "  left join usuarios u on u.usu_001 = c.id_usuario\n"
          "  left join vendaitem vi on vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001 and vi.ite_001 = 1\n"
          "  left join usuarios ue on ue.usu_001 = v.id_entregador\n"
          "  left join usuarios ug on ug.usu_001 = vi.gar_001\n"
          "  left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001\n"
          " where ") +
      condicao + QStringLiteral(" and c.id_empresa = :emp and v.ven_004 >= :dtini and v.ven_004 < :dtfim") +
      Tipo(f, "v") +
      QStringLiteral("\n group by 1, 2, 3, 4, v.ven_001");
  // The couvert is not split by person, so entregador is an empty text that keeps the column list
  // equal to the other variant's. Sales of the same type and day fall into one row whoever served
  // them.
  if (couvert)
    return QStringLiteral(
               "select cast('' as varchar(30)) as entregador, x.tipo_venda, x.data,\n"
               "       sum(x.total_acrescimo_venda) as total_acrescimo_venda, sum(x.total_venda) as total_venda,\n"
               "       count(*) as qtd_venda\n"
               "  from (") +
           interna + QStringLiteral(") x\n group by x.tipo_venda, x.data\n order by x.data, x.tipo_venda");
  // Here the person is part of the grouping. A sale with neither delivery person nor waiter has a
  // null name, and such sales form groups of their own.
  return QStringLiteral(
             "select x.entregador, x.tipo_venda, x.data,\n"
             "       sum(x.total_acrescimo_venda) as total_acrescimo_venda, sum(x.total_venda) as total_venda,\n"
             "       count(*) as qtd_venda\n"
             "  from (") +
         interna +
         QStringLiteral(") x\n group by x.entregador, x.tipo_venda, x.data\n order by x.entregador, x.data, x.tipo_venda");
}

// Sums the trocogarcom values per user. The period is that of the session's opening, not of the
// sale, and includes both ends.
QString SqlCaixinhaGarcons() {
  // The inner join to venda requires state 1, so an amount whose sale is missing or in another
  // state is left out.
  return QStringLiteral(
      "select u.usu_002 as nome, sum(tg.valor) as total\n"
      "  from trocogarcom tg\n"
      "  join usuarios u on u.usu_001 = tg.id_usuario\n"
      "  join caixa c on c.id_caixa = tg.id_caixa and c.id_empresa = tg.id_empresa\n"
      "  join venda v on v.ven_001 = tg.id_venda and v.emp_001 = tg.id_empresa and v.sit_001 = 1\n"
      " where c.data_abertura >= :dtini and c.data_abertura <= :dtfim and tg.id_empresa = :emp\n"
      " group by u.usu_002\n"
      " order by u.usu_002");
}

// Commission per seller over closed sales. The rate is a single percentage from the company's row,
// the same for all sellers, and sales without a seller are dropped by the inner join.
QString SqlComissaoResumido() {
  // A rate of 5 on sales of 200 gives 200 * 5 * 0.01 = 10. A null rate counts as 0 in the
  // commission but stays null in its own column. Grouping by usu_001 besides the name keeps two
  // sellers with the same name apart.
  return QStringLiteral(
      "select u.usu_002 as nome_vendedor, e.comissao_vendedor, sum(v.ven_009) as total_vendas,\n"
      "       sum(v.ven_009 * coalesce(e.comissao_vendedor, 0) * 0.01) as total_comissao\n"
      "  from venda v\n"
      "  join usuarios u on u.usu_001 = v.id_vendedor\n"
      "  join empresas e on e.emp_001 = v.emp_001\n"
      " where v.emp_001 = :emp and v.ven_004 >= :dtini and v.ven_004 <= :dtfim and v.sit_001 = 1\n"
      " group by u.usu_001, u.usu_002, e.comissao_vendedor\n"
      " order by u.usu_002");
}

// The commission sale by sale, with the same formula as the summary. Rows are ordered by seller
// first, so each seller's sales stay together.
QString SqlComissaoDetalhado() {
  // The registered client's name wins; the name written on the sale is used only when no client
  // row, or no name in it, is found. The left join keeps sales without a registered client.
  return QStringLiteral(
      "select v.id_vendedor, u.usu_002 as nome_vendedor, v.ven_009 as total_venda,\n"
      "       v.ven_009 * coalesce(e.comissao_vendedor, 0) * 0.01 as total_comissao,\n"
      "       coalesce(cl.cli_002, v.nome_cliente) as nome_cliente, v.ven_029 as numero_venda, v.ven_004 as data_venda\n"
      "  from venda v\n"
      "  join usuarios u on u.usu_001 = v.id_vendedor\n"
      "  join empresas e on e.emp_001 = v.emp_001\n"
      "  left join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001\n"
      " where v.emp_001 = :emp and v.ven_004 >= :dtini and v.ven_004 <= :dtfim\n"
      " order by v.id_vendedor, v.ven_004");
}

// One row per advance payment, not per sale: a sale with two payments shows valor_venda twice, so
// that column must not be summed over the rows. :situacao picks the state of the payment, while
// the sale itself must be in state 1.
QString SqlPagamentosParciais() {
  // The where clause admits only types M and C, so the else branch is reached by C alone: ven_026
  // of 12 reads "COMANDA 12". The coalesce is needed because joining a text to null gives null and
  // would lose the word as well. A :situacao other than 4 or 2 would leave the description null.
  return QStringLiteral(
      "select v.ven_029 as numero_venda,\n"
      "       case when v.ven_024 = 'M' then m.mes_002\n"
      "            else 'COMANDA ' || coalesce(cast(v.ven_026 as varchar(20)), '') end as mesa_comanda,\n"
      "       v.ven_009 as valor_venda, vpa.valor as valor_movimento, u.usu_002 as responsavel,\n"
      "       v.ven_004 as data_hora_venda, vpa.data_hora as data_hora_movimento,\n"
      "       case vpa.id_situacao when 4 then 'PAGO' when 2 then 'CANCELADO' end as situacao, vpa.observacao\n"
      "  from venda_pag_antecipado vpa\n"
      "  join venda v on v.ven_001 = vpa.id_venda and v.emp_001 = vpa.id_empresa\n"
      "  left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001\n"
      "  left join usuarios u on u.usu_001 = vpa.id_usuario\n"
      " where v.ven_024 in ('M', 'C') and v.sit_001 = 1 and v.ven_004 >= :dtini and v.ven_004 < :dtfim\n"
      "   and vpa.id_situacao = :situacao and vpa.id_empresa = :emp\n"
      " order by v.ven_029, vpa.data_hora");
}

namespace {
// The sales of a consumer-document list and of its totals per CSOSN: a key
// and a stored document, the state, the company and the period. The end is
// the day after the chosen end, excluded, so a document at midnight belongs
// to one month only. A document issued in contingency and not sent yet is
// left out of both (the totals add up the listed documents); once sent (the
// flag back to false, "enviada" true) it is in. Missing flags read false.
const char* const kDocumentosConsumidor =
    " where v.ven_038 is not null and v.xml_nfce is not null and v.sit_001 = :situacao_venda\n"
    "   and v.ven_004 >= :dtini and v.ven_004 < :dtfim and v.emp_001 = :emp\n"
    "   and not (coalesce(v.nfce_contingencia, false) and not coalesce(v.nfce_contingencia_enviada, false))\n";
}  // namespace

// Lists the documents one by one. The left join keeps a document issued without a registered
// client. Besides the period and company, the shared condition needs :situacao_venda bound.
QString SqlCFeEmitidos() {
  return QStringLiteral(
             "select v.numero_cupom as nro_cupom, v.ven_001 as id_venda, v.ven_037 as data_emissao,\n"
             "       cl.cli_002 as nome_cliente, v.ven_009 as valor, v.ven_024\n"
             "  from venda v\n"
             "  left join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001\n") +
         QLatin1String(kDocumentosConsumidor) + QStringLiteral(" order by v.ven_001");
}

// Sums the listed documents' items per cso_codigo. It uses the same condition text as
// SqlCFeEmitidos, so both must be given the same parameter values for the totals to match the
// list.
QString SqlCFeItensCsosn() {
  // Only items in state 1 or 4 count. Products without a code are not lost: "group by" gathers
  // their nulls into one row.
  return QStringLiteral(
             "select m.cso_codigo, sum(vi.ite_005) as valor_item\n"
             "  from venda v\n"
             "  join vendaitem vi on vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001 and vi.sit_001 in (1, 4)\n"
             "  join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001\n") +
         QLatin1String(kDocumentosConsumidor) +
         QStringLiteral(
             " group by m.cso_codigo\n"
             " order by m.cso_codigo");
}

// The statement as separate lines, so that the text of FiltroNFe can be placed at the "where true"
// line.
QStringList LinhasSqlNFe() {
  // "where true" lets the filter begin with " and" whatever conditions follow. The "--" comment
  // runs to the end of its line, so the lines must be joined with line breaks; joined by spaces,
  // the "order by" would become part of the comment.
  return {
      QStringLiteral("select ns.id_nota_saida, ns.id_cliente, ns.serie, ns.cfop, ns.valor_total, ns.id_situacao,"),
      QStringLiteral("       ns.data_saida, ns.data_emissao, ns.numero, ns.chave_autorizacao, ns.chave_cancelamento,"),
      QStringLiteral("       ns.finalidade, ns.chave_nf_devolvida,"),
      QStringLiteral("       case ns.id_situacao when 2 then 'C' when 11 then 'A' else '-' end as situacao,"),
      QStringLiteral("       cl.cli_002 as nome_cliente, cl.tipo_pessoa, cl.situacao_ie, cf.cfop_descricao"),
      QStringLiteral("  from nota_saida ns"),
      QStringLiteral("  left join clientes cl on cl.cli_001 = ns.id_cliente and cl.emp_001 = ns.id_empresa"),
      QStringLiteral("  left join cidades cid on cid.cid_001 = cl.cid_001"),
      QStringLiteral("  left join cfop cf on cf.cfop_codigo = ns.cfop"),
      QStringLiteral("where true -- Linha reservada para aplicar o filtro where, não remover"),
      QStringLiteral("order by ns.data_emissao, ns.numero"),
  };
}

// Conditions for LinhasSqlNFe, written against its alias ns. The parameters differ from the other
// reports: :id_empresa, :data_inicio and :data_fim, plus :id_cliente and :cfop when asked for.
QString FiltroNFe(int posicao, bool comCliente, bool comCfop) {
  QString f = QStringLiteral(" and ns.id_empresa = :id_empresa");
  // Positions 15 and 16 pick the states that the select list shows as 'A' (11) and 'C' (2). With
  // another position neither test matches and notes in every state are returned.
  if (posicao == 15) f += QStringLiteral(" and ns.id_situacao=11 ");
  if (posicao == 16) f += QStringLiteral(" and ns.id_situacao=2  ");
  f += Condicao(comCliente, QStringLiteral(" and ns.id_cliente = :id_cliente"));
  f += Condicao(comCfop, QStringLiteral(" and ns.cfop = :cfop"));
  // The end is excluded, so to include the whole last day :data_fim must be the start of the day
  // after it.
  return f + QStringLiteral(" and ns.data_emissao>=:data_inicio and  ns.data_emissao<:data_fim ");
}

// Sets paid bills against completed sales, day by day. The full join keeps a day that has only one
// side, with the other read as 0; a day with neither does not appear.
QString SqlResumoFinanceiro() {
  // The sale amount and the completed-sale test are put in by marker because each occurs twice, in
  // the daily sums and in the period total, and both places must agree for the percentages to add
  // up to 100. A day of 50 in a period of 200 gives 25 percent; a total of zero gives 0 instead of
  // a division by zero. The inserted texts must fit the alias v. acumulado leaves here as 0.0 on
  // every row.
  return QStringLiteral(
      "select cast(coalesce(d.dia, r.dia) as date) as data_pagamento,\n"
      "       fn_nome_dia_semana(cast(coalesce(d.dia, r.dia) as date)) as dia_semana,\n"
      "       coalesce(d.total, 0.0) as total_cpagar,\n"
      "       case when td.total <> 0 then coalesce(d.total, 0.0) / td.total * 100 else 0 end as percent_cpagar,\n"
      "       coalesce(r.total, 0.0) as total_creceber,\n"
      "       case when tr.total <> 0 then coalesce(r.total, 0.0) / tr.total * 100 else 0 end as percent_creceber,\n"
      "       coalesce(r.total, 0.0) - coalesce(d.total, 0.0) as saldo, 0.0 as acumulado\n"
      "  from (select date_trunc('day', cp.data_pagamento) as dia, sum(cp.valor_pago) as total\n"
      "          from cpagar cp\n"
      "         where cp.id_situacao = 7 and cp.data_pagamento >= :dtini and cp.data_pagamento < :dtfim\n"
      "           and cp.id_empresa = :emp\n"
      "         group by 1) d\n"
      "  full join (select date_trunc('day', v.ven_004) as dia, sum([VALOR]) as total\n"
      "               from venda v\n"
      "              where [REALIZADA] and v.ven_004 >= :dtini and v.ven_004 < :dtfim and v.emp_001 = :emp\n"
      "              group by 1) r on r.dia = d.dia\n"
      " cross join (select coalesce(sum(cp.valor_pago), 0.0) as total from cpagar cp\n"
      "              where cp.id_situacao = 7 and cp.data_pagamento >= :dtini and cp.data_pagamento < :dtfim\n"
      "                and cp.id_empresa = :emp) td\n"
      " cross join (select coalesce(sum([VALOR]), 0.0) as total from venda v\n"
      "              where [REALIZADA] and v.ven_004 >= :dtini and v.ven_004 < :dtfim and v.emp_001 = :emp) tr\n"
      " order by 1")
      .replace(QStringLiteral("[VALOR]"), SqlValorVenda())
      .replace(QStringLiteral("[REALIZADA]"), SqlVendaRealizada());
}

// The product list as lines, with "where true" as the place for FiltroListaProdutos. As in
// LinhasSqlNFe, the "--" comment requires line breaks between them.
QStringList LinhasSqlListaProdutos() {
  // margem is the stored margin and margem_calc the one worked out from the prices: cost 10 and
  // price 15 give (15 / 10 - 1) * 100 = 50. A null or zero cost would break the division, so it
  // gives 100.
  return {
      QStringLiteral("select m.mat_004 as cod_ref, m.mat_003 as descricao, m.mat_012 as preco_custo,"),
      QStringLiteral("       m.mat_008 as preco_venda, m.mat_018 as margem,"),
      QStringLiteral("       case when coalesce(m.mat_012, 0) <> 0 then (m.mat_008 / m.mat_012 - 1) * 100 else 100 end"),
      QStringLiteral("         as margem_calc,"),
      QStringLiteral("       c.cat_002 as categoria, u.uni_003 as unidade"),
      QStringLiteral("  from materiais m"),
      QStringLiteral("  left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"),
      QStringLiteral("  left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"),
      QStringLiteral("where true -- não remover, utilizado para filtro"),
      QStringLiteral("order by m.mat_003, m.mat_004"),
  };
}

// The company condition is always present, because the lines of LinhasSqlListaProdutos carry no
// company filter of their own; the category is optional.
QString FiltroListaProdutos(bool comCategoria) {
  return QStringLiteral(" and m.emp_001 = :emp") + Condicao(comCategoria, QStringLiteral(" and m.cat_001 = :cat_001"));
}

// Cash movements that are not sale payments, chosen by the movement's own date and not by the
// session's opening. The user shown is the session's, not one recorded on the movement.
QString SqlSangriaSuprimentos() {
  // The letter 'S' has two meanings here: a supply in classificacao and an outflow in
  // tipo_movimento. Ordering by tipo_movimento puts the entries 'E' ahead of the outflows 'S'.
  return QStringLiteral(
      "select ci.valor, c.id_empresa, ci.id_caixa, ci.observacao, c.observacao as observacao_caixa, ci.data,\n"
      "       case ci.classificacao when 'S' then 'Suprimento' when 'C' then 'Outro Crédito'\n"
      "                             when 'R' then 'Retirada/Sangria' when 'D' then 'Outro Débito' end as classif,\n"
      "       u.usu_002 as nome_usuario, fn_situacoes(c.id_situacao) as desc_status, c.data_abertura,\n"
      "       c.data_fechamento, ci.tipo_movimento,\n"
      "       case ci.tipo_movimento when 'E' then 'Entrada' when 'S' then 'Saída' end as desc_tipo_movimento\n"
      "  from caixaitem ci\n"
      "  join caixa c on c.id_caixa = ci.id_caixa and c.id_empresa = ci.id_empresa\n"
      "  left join usuarios u on u.usu_001 = c.id_usuario\n"
      " where ci.classificacao in ('C', 'S', 'R', 'D') and ci.data >= :dtini and ci.data < :dtfim\n"
      "   and c.id_empresa = :emp\n"
      " order by ci.tipo_movimento, ci.data, ci.id_caixa, ci.item");
}

// Money received per payment form. The inner join to venda leaves out movements without a sale,
// and entries of cancelled sales (2) are excluded.
QString SqlEntradaFormaPagamento() {
  // :data_inicial and :data_final filter nothing; they are returned on each row as the period to
  // show, so they are bound in addition to :dtini and :dtfim. "order by 1 desc" puts the largest
  // total first.
  return QStringLiteral(
      "select sum(ci.valor) as total_forma, f.for_002 as desc_forma, ci.tipo_movimento,\n"
      "       cast(:data_inicial as date) as data_inicial, cast(:data_final as date) as data_final\n"
      "  from caixaitem ci\n"
      "  join caixa c on c.id_caixa = ci.id_caixa and c.id_empresa = ci.id_empresa\n"
      "  left join usuarios u on u.usu_001 = c.id_usuario\n"
      "  join formapgto f on f.emp_001 = ci.id_empresa and f.for_001 = ci.id_formapgto\n"
      "  join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa\n"
      " where ci.tipo_movimento = 'E' and ci.data >= :dtini and ci.data < :dtfim and ci.id_empresa = :emp\n"
      "   and coalesce(v.sit_001, 0) <> 2\n"
      " group by f.for_002, ci.tipo_movimento\n"
      " order by 1 desc, ci.tipo_movimento, f.for_002");
}

// Open payables (state 4) by due date, with both ends of the period included. The state differs
// from the 7 that SqlResumoFinanceiro counts as paid.
QString SqlContasPagar() {
  // The kinds' names come from the one table above.
  QString tipo = QStringLiteral("case cp.especie");
  // The position in the table is the number stored in cp.especie, so the order of its names must
  // not change: index 0 gives " when 0 then 'Boleto'". fromUtf8 keeps the accented names intact.
  // The names go between quotes as they are, so a new one must not contain an apostrophe.
  for (size_t i = 0; i < kTiposPagamento.size(); ++i)
    tipo += QStringLiteral(" when %1 then '%2'").arg(i).arg(QString::fromUtf8(kTiposPagamento[i]));
  // Catches a null especie as well as numbers beyond the table, such as 8.
  tipo += QStringLiteral(" else 'Não informado' end as especie_desc");
  // Supplier and account by left joins: an open payable without either is
  // still owed and listed.
  return QStringLiteral(
             "select cp.id_cpagar, cp.descricao, cp.nota, cp.data, cp.data_vencimento, cp.documento, cp.valor,\n"
             "       cp.parcela_nota, ") +
         tipo +
         QStringLiteral(
             ",\n"
             "       f.nome_fantasia as nome_fornecedor, ct.descricao as conta_desc, cp.id_situacao,\n"
             "       ui.usu_002 as usuario_insercao, uc.usu_002 as usuario_cancelamento, cp.data_cancelamento,\n"
             "       cp.id_caixa, cp.itemcaixaitem, cp.id_movimentocc\n"
             "  from cpagar cp\n"
             "  left join fornecedor f on f.id_fornecedor = cp.id_fornecedor and f.id_empresa = cp.id_empresa\n"
             "  left join conta ct on ct.id_conta = cp.id_conta and ct.id_empresa = cp.id_empresa\n"
             "  left join usuarios ui on ui.usu_001 = cp.id_usuario\n"
             "  left join usuarios up on up.usu_001 = cp.id_usuario_pagamento\n"
             "  left join usuarios uc on uc.usu_001 = cp.id_usuario_cancelamento\n"
             " where cp.id_empresa = :emp and cp.id_situacao = 4\n"
             "   and cp.data_vencimento  BETWEEN :dtini AND :dtfim\n"
             " order by cp.data_vencimento, cp.id_cpagar");
}

// Purchase notes in state 1, by entry date and not by issue date, with both ends included. A note
// without a matching supplier is kept, with a null name.
QString SqlNotasCompra() {
  return QStringLiteral(
      "select n.id_nota_entrada, n.id_fornecedor, n.numero, n.data_emissao, n.data_entrada, n.serie,\n"
      "       n.valor_total, n.cfop, f.nome_fantasia\n"
      "  from nota_entrada n\n"
      "  left join fornecedor f on f.id_fornecedor = n.id_fornecedor and f.id_empresa = n.id_empresa\n"
      " where n.id_situacao = 1 and n.id_empresa = :emp and n.data_entrada BETWEEN :dtini AND :dtfim\n"
      " order by n.data_entrada, n.id_nota_entrada");
}

// Answers per position which filters apply: 0 turns on type and category, 20 only category, 3 only
// the supplier, and a position in no row turns on none of the four.
FiltrosDaPosicao FiltrosHabilitados(int posicao) {
  // Which box each position reads; a disabled box keeps its value unread.
  struct Habilitacao {
    // A pointer to member, so that one loop can set a different flag for each row.
    bool FiltrosDaPosicao::*filtro;
    // An initializer_list does not own its numbers; they last as long as the static table whose
    // braces created them.
    std::initializer_list<int> posicoes;
  };
  static const Habilitacao tabela[] = {
      {&FiltrosDaPosicao::tipoVenda, {0, 1, 2, 4, 5}},
      {&FiltrosDaPosicao::categoria, {0, 1, 2, 20}},
      {&FiltrosDaPosicao::nfe, {15, 16}},
      {&FiltrosDaPosicao::fornecedor, {3}},
  };
  FiltrosDaPosicao f;
  // Each row assigns its flag, true or false, rather than only switching it on. A flag must
  // therefore have a single row: a second one for the same flag would overwrite the first result.
  for (const Habilitacao& h : tabela)
    f.*h.filtro = std::find(h.posicoes.begin(), h.posicoes.end(), posicao) != h.posicoes.end();
  return f;
}

}  // namespace rel
