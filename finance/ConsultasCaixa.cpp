/*
 * Builds the SQL text of the cash session queries and turns their rows into plain structs. Session
 * figures come from two sources: movements and sales counted live, and the totals stored on the
 * caixa row. CalcularTotaisFechamento does the counting and GravarTotaisFechamento stores its
 * result, while LerFigurasCaixa picks one source by whether the session has a closing date. Column
 * aliases link the two halves, since the readers look fields up by name. The locking functions
 * hold the session's row only for the surrounding transaction, so their caller must open one;
 * AtualizarTotaisCaixaAberto opens its own.
 */
#include "finance/ConsultasCaixa.h"

#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/Caixa.h"
#include "shell/Projeto.h"
#include "shell/ValorVenda.h"

namespace {

// The movements of one session (the outer row c) with what every figure asks
// of them: the sale's type and state, the payment method's kind and whether
// it is on account, and whether a sale receipt belongs to a valid closing
// (ENCERRAVENDA in state 1 with the payment row the receipt names).
QString movimentosDaSessao() {
  // The text is a parenthesised subquery that refers to c, so it works only inside a lateral join
  // where c is the caixa row. The left joins keep movements without a sale or a payment method,
  // such as supplies and withdrawals. The coalesce on b_fiado matters for those: `not m.b_fiado`
  // on a null would be null, and the filter would drop the row. The receipt test is an exists and
  // not a join, so a movement can't be doubled by several closing rows.
  return QStringLiteral(
      "(select ci.tipo_movimento, ci.classificacao, ci.valor, ci.id_venda, ci.id_creceber, "
      "        v.ven_024, v.sit_001 as sit_venda, f.sfi_codigo, coalesce(f.b_fiado, false) as b_fiado, "
      "        exists (select 1 from encerravenda ev "
      "                  join encerravendaitem ei on ei.enc_001 = ev.enc_001 and ei.emp_001 = ev.emp_001 "
      "                 where ev.ven_001 = v.ven_001 and ev.emp_001 = v.emp_001 and ev.sit_001 = 1 "
      "                   and ei.ite_001 = ci.item_encerravenda) as recebimento_valido "
      "   from caixaitem ci "
      "   left join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa "
      "   left join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
      "  where ci.id_caixa = c.id_caixa and ci.id_empresa = c.id_empresa)");
}

// Sale payments of a payment kind: receipts minus reversals.
QString pagamentos(const QString& condicao) {
  // The condition is placed in the filter and must use the alias m. Movements that match neither
  // branch of the case give null, which sum skips, and the coalesce turns "no rows" into 0. A
  // payment of 50.00 (E, V) with a reversal of 10.00 (S, E) counts as 40.00.
  return QStringLiteral(
             "coalesce(sum(case when m.tipo_movimento = 'E' and m.classificacao = 'V' then m.valor "
             "                  when m.tipo_movimento = 'S' and m.classificacao = 'E' then -m.valor end) "
             "         filter (where %1), 0)")
      .arg(condicao);
}

// The columns of qrCaixa and qrCaixa3; `lista` adds the receivable payments
// to cash, credit and debit.
QString sqlSessoes(bool lista, const QString& onde) {
  // Gives a further term, starting with " + ", to put straight after the matching pagamentos()
  // column, or an empty text when `lista` is false. The column is therefore valid SQL either way,
  // and its alias comes after both parts.
  auto recebimentos = [lista](int codigo) {
    return lista ? QStringLiteral(" + coalesce(sum(m.valor) filter (where m.tipo_movimento = 'E' and m.id_creceber is "
                                  "not null and m.sfi_codigo = %1), 0)")
                       .arg(codigo)
                 : QString();
  };
  // The argument packs the ven_024 letter and the column suffix: "M_mesa" splits into M and mesa,
  // giving qtde_vendas_mesa and total_mesa. The count takes distinct sales, so a sale paid with
  // two methods counts once, while the total adds each payment but only those of a valid closing.
  // The text ends in a comma because more columns always follow it.
  auto modulo = [](const char* tipo) {
    const QString t = QString::fromLatin1(tipo);
    return QStringLiteral(
               "count(distinct m.id_venda) filter (where m.tipo_movimento = 'E' and m.classificacao = 'V' and m.ven_024 = '%1') "
               "  as qtde_vendas_%2, "
               "coalesce(sum(m.valor) filter (where m.tipo_movimento = 'E' and m.classificacao = 'V' and m.ven_024 = '%1' "
               "                              and m.recebimento_valido), 0) as total_%2, ")
        .arg(t.left(1), t.mid(2));
  };
  // Each lateral part is an aggregate without group by, so it returns exactly one row and the
  // cross joins neither drop nor repeat a session, even one without movements. Part m adds up
  // movements and part s the sales in state 1 that have a movement in the session. The surcharge
  // in s is ven_008 less both couverts, which get a column of their own. The first arg call fills
  // %1 to %9 and the second %10 to %16, so the texts inserted by the first must hold no percent
  // marker, or the second would fill it.
  return QStringLiteral(
             "select c.id_empresa, c.id_caixa, c.data_abertura, c.data_fechamento, c.hora_abertura, c.hora_fechamento, "
             "       c.valor_inicial, c.terminal, "
             "       c.valor_informado_dinheiro, c.valor_informado_cartao, c.valor_informado_cheque, "
             "       c.valor_informado_outros, c.valor_informado_debito, c.total_informado_transferencias, "
             "       c.total_informado_online, c.total_informado_fiado_novo, "
             "       c.valor_informado_dinheiro + c.valor_informado_cartao + c.valor_informado_cheque "
             "         + c.valor_informado_outros + coalesce(c.valor_informado_debito, 0) as total_informado, "
             "       m.*, s.*, "
             "       cast(fn_saldo_caixa(c.id_caixa, c.id_empresa) as double precision) as saldo, "
             "       c.valor_informado_dinheiro + c.valor_informado_cartao + c.valor_informado_cheque "
             "         + c.valor_informado_outros + coalesce(c.valor_informado_debito, 0) "
             "         - cast(fn_saldo_caixa(c.id_caixa, c.id_empresa) as double precision) as diferenca, "
             "       u.usu_002 as nome_usuario, uf.usu_002 as nome_usuario_fechamento, "
             "       cast(fn_situacoes(c.id_situacao) as varchar(100)) as desc_status, "
             "       cast(c.observacao as varchar(200)) as observacao "
             "  from caixa c "
             "  left join usuarios u on u.usu_001 = c.id_usuario "
             "  left join usuarios uf on uf.usu_001 = c.id_usuario_fechamento "
             " cross join lateral ( "
             "   select %1%2%3%4%5"
             "          coalesce(sum(m.valor) filter (where m.tipo_movimento = 'E' and m.classificacao = 'S'), 0) as total_suprimento, "
             "          coalesce(sum(m.valor) filter (where m.tipo_movimento = 'S' and m.classificacao = 'R'), 0) as total_retirada, "
             "          coalesce(sum(m.valor) filter (where m.tipo_movimento = 'E' and m.classificacao = 'C'), 0) as total_outros_creditos, "
             "          coalesce(sum(m.valor) filter (where m.tipo_movimento = 'S' and m.classificacao = 'D'), 0) as total_outros_debitos, "
             "          coalesce(sum(m.valor) filter (where m.tipo_movimento = 'S' and m.classificacao = 'E'), 0) as total_estorno, "
             "          %6%7 as total_pagamento_dinheiro, "
             "          %8 as total_pagamento_cheque, "
             "          %9%10 as total_pagamento_credito, "
             "          %11%12 as total_pagamento_debito, "
             "          %13 as total_pagamento_outra, "
             "          %14 as total_pagamento_fiado "
             "     from %15 m) m "
             " cross join lateral ( "
             "   select coalesce(sum((select sum(coalesce(vi.desconto, 0)) from vendaitem vi "
             "                         where vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001)), 0) as total_desconto_item, "
             "          coalesce(sum(coalesce(v.ven_007, 0)), 0) as total_desconto_venda, "
             "          coalesce(sum((select sum(coalesce(vi.desconto, 0)) from vendaitem vi "
             "                         where vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001)), 0) "
             "            + coalesce(sum(coalesce(v.ven_007, 0)), 0) as total_descontos, "
             "          coalesce(sum(v.nro_pessoas), 0) as nro_pessoas, "
             "          coalesce(sum(v.nro_couvert_f), 0) as nro_couvert_f, "
             "          coalesce(sum(v.nro_couvert_m), 0) as nro_couvert_m, "
             "          coalesce(sum(coalesce(v.ven_008, 0) - coalesce(v.valor_couvert_f, 0) - coalesce(v.valor_couvert_m, 0)), 0) "
             "            as acrescimo_venda, "
             "          coalesce(sum(coalesce(v.valor_couvert_f, 0) + coalesce(v.valor_couvert_m, 0)), 0) as valor_couvert "
             "     from venda v "
             "    where v.emp_001 = c.id_empresa and v.sit_001 = 1 "
             "      and exists (select 1 from caixaitem ci where ci.id_caixa = c.id_caixa and ci.id_empresa = c.id_empresa "
             "                     and ci.id_venda = v.ven_001)) s "
             " where %16")
      .arg(modulo("M_mesa"), modulo("D_delivery"), modulo("B_balcao"), modulo("C_comanda"), modulo("P_pdv"),
           pagamentos(QStringLiteral("m.sfi_codigo = 1 and not m.b_fiado")), recebimentos(1),
           pagamentos(QStringLiteral("m.sfi_codigo = 2 and not m.b_fiado")),
           pagamentos(QStringLiteral("m.sfi_codigo = 3 and not m.b_fiado")))
      .arg(recebimentos(3), pagamentos(QStringLiteral("m.sfi_codigo = 4 and not m.b_fiado")), recebimentos(4),
           pagamentos(QStringLiteral("coalesce(m.sfi_codigo, 0) not in (1, 2, 3, 4) and not m.b_fiado")),
           pagamentos(QStringLiteral("coalesce(m.sfi_codigo, 0) not in (1, 2, 3, 4) and m.b_fiado")),
           movimentosDaSessao(), onde);
}

// The sale's table or type, as the reports show it.
const char* const DESCRICAO_VENDA =
    "case v.ven_024 when 'M' then 'MESA ' || coalesce((select ms.mes_002 from mesa ms where ms.mes_001 = v.ven_025 "
    "                                                    and ms.emp_001 = v.emp_001), cast(v.ven_025 as varchar)) "
    "               when 'C' then 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') "
    "               when 'D' then 'DELIVERY' when 'B' then 'BALCÃO' when 'P' then 'PDV' else '' end";

// The sale's module.
const char* const MODULO_VENDA =
    "case v.ven_024 when 'M' then 'Mesa' when 'C' then 'Comanda' when 'D' then 'Delivery' when 'B' then 'Balcão' "
    "               when 'P' then 'Pdv' else 'Outro' end";

// A sale with movements in the session.
const char* const COM_MOVIMENTO =
    "exists (select 1 from caixaitem cm where cm.id_caixa = :id_caixa and cm.id_empresa = :emp "
    "          and cm.id_venda = v.ven_001)";

// Named marks are used here instead of %1 so that a text can use them in any order, repeat them or
// leave them out. The fragments expect venda under the alias v, and {COM_MOVIMENTO} also brings in
// the parameters :id_caixa and :emp. The texts are read as UTF-8 because they hold accented words
// such as 'Balcão'.
QString montar(const char* sql) {
  return QString::fromUtf8(sql)
      .replace(QStringLiteral("{DESCRICAO}"), QString::fromUtf8(DESCRICAO_VENDA))
      .replace(QStringLiteral("{MODULO}"), QString::fromUtf8(MODULO_VENDA))
      .replace(QStringLiteral("{COM_MOVIMENTO}"), QString::fromUtf8(COM_MOVIMENTO));
}

}  // namespace

// The text passed as the condition also carries the order by, as it lands at the very end of the
// statement. Both ends of the date range are included, and the session number settles the order
// within one opening date.
QString SqlCaixa() {
  return sqlSessoes(true, QStringLiteral("c.id_empresa = :id_empresa and c.data_abertura between :data1 and :data2 "
                                         "order by c.data_abertura, c.id_caixa"));
}

// The date range still applies next to the session number: a session opened outside :data1 to
// :data2 gives no row, even when its number matches.
QString SqlCaixa2() {
  return sqlSessoes(true, QStringLiteral("c.id_empresa = :id_empresa and c.data_abertura between :data1 and :data2 "
                                         "and c.id_caixa = :id_caixa order by c.data_abertura, c.id_caixa"));
}

// Without the receivable payments, so cash, credit and debit hold sale payments less reversals. It
// has no date range, and LerFigurasCaixa takes the session part of its figures from it.
QString SqlCaixa3() {
  return sqlSessoes(false, QStringLiteral("c.id_empresa = :id_empresa and c.id_caixa = :id_caixa"));
}

// The stored columns are renamed to the aliases of the live query, so the same field names serve
// both: total_sangrias becomes total_retirada and total_conta becomes total_pagamento_fiado. The
// coalesce makes a session whose totals were not yet written read as zeros. The balance isn't
// stored: fn_saldo_caixa works it out at each call, and diferenca is the informed total less that
// balance, so 480.00 informed against 500.00 gives -20.00. Transfers, online and new store credit
// have informed columns but don't enter total_informado.
QString SqlCaixaTotais() {
  return QStringLiteral(
      "select c.id_caixa, c.id_empresa, "
      "       coalesce(c.qtde_vendas_mesas, 0) as qtde_vendas_mesa, coalesce(c.total_mesas, 0) as total_mesa, "
      "       coalesce(c.qtde_vendas_delivery, 0) as qtde_vendas_delivery, coalesce(c.total_delivery, 0) as total_delivery, "
      "       coalesce(c.qtde_vendas_balcao, 0) as qtde_vendas_balcao, coalesce(c.total_balcao, 0) as total_balcao, "
      "       coalesce(c.qtde_vendas_pdv, 0) as qtde_vendas_pdv, coalesce(c.total_pdv, 0) as total_pdv, "
      "       coalesce(c.total_suprimentos, 0) as total_suprimento, coalesce(c.total_sangrias, 0) as total_retirada, "
      "       coalesce(c.total_debito, 0) as total_pagamento_debito, coalesce(c.total_credito, 0) as total_pagamento_credito, "
      "       coalesce(c.total_dinheiro, 0) as total_pagamento_dinheiro, coalesce(c.total_cheque, 0) as total_pagamento_cheque, "
      "       coalesce(c.total_outras, 0) as total_pagamento_outra, coalesce(c.total_conta, 0) as total_pagamento_fiado, "
      "       coalesce(c.qtde_vendas, 0) as qtde_total_vendas, "
      "       coalesce(c.total_recebimento_fiado, 0) as total_recebimentos_fiado, "
      "       coalesce(c.qtde_recebimento_fiado, 0) as qtde_recebimento_fiado, "
      "       coalesce(c.qtde_pc, 0) as qtde_pc, coalesce(c.qtde_ifood, 0) as qtde_ifood, coalesce(c.qtde_site, 0) as qtde_site, "
      "       coalesce(c.total_pc, 0) as total_pc, coalesce(c.total_ifood, 0) as total_ifood, "
      "       coalesce(c.total_site, 0) as total_site, coalesce(c.total_transferencias, 0) as total_transferencias, "
      "       coalesce(c.total_online, 0) as total_online, coalesce(c.total_fiado_novo, 0) as total_fiado_novo, "
      "       coalesce(c.valor_informado_dinheiro, 0) as valor_informado_dinheiro, "
      "       coalesce(c.valor_informado_cartao, 0) as valor_informado_cartao, "
      "       coalesce(c.valor_informado_debito, 0) as valor_informado_debito, "
      "       coalesce(c.valor_informado_cheque, 0) as valor_informado_cheque, "
      "       coalesce(c.valor_informado_outros, 0) as valor_informado_outros, "
      "       coalesce(c.total_informado_transferencias, 0) as total_informado_transferencias, "
      "       coalesce(c.total_informado_online, 0) as total_informado_online, "
      "       coalesce(c.total_informado_fiado_novo, 0) as total_informado_fiado_novo, "
      "       coalesce(c.valor_informado_dinheiro, 0) + coalesce(c.valor_informado_cartao, 0) "
      "         + coalesce(c.valor_informado_cheque, 0) + coalesce(c.valor_informado_outros, 0) "
      "         + coalesce(c.valor_informado_debito, 0) as total_informado, "
      "       cast(fn_saldo_caixa(c.id_caixa, c.id_empresa) as double precision) as saldo, "
      "       coalesce(c.valor_informado_dinheiro, 0) + coalesce(c.valor_informado_cartao, 0) "
      "         + coalesce(c.valor_informado_cheque, 0) + coalesce(c.valor_informado_outros, 0) "
      "         + coalesce(c.valor_informado_debito, 0) "
      "         - cast(fn_saldo_caixa(c.id_caixa, c.id_empresa) as double precision) as diferenca, "
      "       u.usu_002 as nome_usuario, uf.usu_002 as nome_usuario_fechamento, "
      "       cast(fn_situacoes(c.id_situacao) as varchar(100)) as desc_status, "
      "       cast(c.observacao as varchar(200)) as observacao, c.terminal "
      "  from caixa c "
      "  left join usuarios u on u.usu_001 = c.id_usuario "
      "  left join usuarios uf on uf.usu_001 = c.id_usuario_fechamento "
      " where c.id_caixa = :ID and c.id_empresa = :EMP");
}

// Sales are tied to the session by id_caixa_abertura and sit_001 isn't tested, so the counts
// include sales in every state. That makes them differ from the quantities of
// CalcularTotaisFechamento, which takes state 1 alone.
QString SqlQuantidadesVendasCaixa() {
  return QStringLiteral(
      "select count(*) filter (where ven_024 = 'M') as qtde_mesa, count(*) filter (where ven_024 = 'D') as qtde_delivery, "
      "       count(*) filter (where ven_024 = 'B') as qtde_balcao, count(*) filter (where ven_024 = 'C') as qtde_comanda, "
      "       count(*) filter (where ven_024 = 'P') as qtde_pdv "
      "  from venda where emp_001 = :id_empresa and id_caixa_abertura = :id_caixa");
}

// The first set is the net of other credits (plus) and withdrawals and other debits (minus); the
// second is the entries that name a sale, except those of a cancelled sale opened in this same
// session. With 100.00 received and 30.00 withdrawn in one method, the total is 70.00. The sets
// are joined with union all because two payments of equal method and value are separate movements,
// and a plain union would merge them into one. A :flag_mostrar_pagamentos of 0 blanks total_forma,
// while total_forma_db keeps the real sum.
QString SqlMovimentosForma() {
  // The two sets are kept apart: an entry classified 'C' that also names a
  // sale (the reversal of a sale's exit) counts once, as an other credit.
  return QStringLiteral(
      "select f.for_001 as id_forma, f.for_002 as desc_forma, f.sfi_codigo, "
      "       cast(:id_caixa as integer) as id_caixa, cast(:id_empresa as integer) as id_empresa, "
      "       sum(x.valor) * :flag_mostrar_pagamentos as total_forma, sum(x.valor) as total_forma_db "
      "  from (select ci.id_formapgto, case when ci.tipo_movimento = 'E' then ci.valor else -ci.valor end as valor "
      "          from caixaitem ci "
      "         where ci.id_caixa = :id_caixa and ci.id_empresa = :id_empresa "
      "           and ((ci.tipo_movimento = 'E' and ci.classificacao = 'C') "
      "             or (ci.tipo_movimento = 'S' and ci.classificacao in ('R', 'D'))) "
      "        union all "
      "        select ci.id_formapgto, ci.valor "
      "          from caixaitem ci "
      "          left join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa "
      "         where ci.id_caixa = :id_caixa and ci.id_empresa = :id_empresa and ci.tipo_movimento = 'E' "
      "           and ci.id_venda is not null and coalesce(ci.classificacao, '') <> 'C' "
      "           and not (coalesce(v.sit_001, 0) = 2 and v.id_caixa_abertura = ci.id_caixa)) x "
      "  join formapgto f on f.for_001 = x.id_formapgto and f.emp_001 = :id_empresa "
      " group by f.for_001, f.for_002, f.sfi_codigo "
      " order by f.for_001");
}

// Each text returned by a case uses :id_caixa and :emp, directly or through {COM_MOVIMENTO}, and
// AbrirRelatorioCaixa binds both without looking at the report, so a new case has to use them too.
// A report ties sales to the session in one of two ways: by a movement of the session that names
// the sale, or by id_caixa_abertura. The two can differ when a sale is opened in one session and
// paid in another.
QString SqlRelatorioCaixa(RelatorioCaixa relatorio) {
  switch (relatorio) {
    // ListaMovimentosCaixa reads data, valor and observacao by name from this list and from the
    // entries below, so these aliases have to stay the same in both.
    case RelatorioCaixa::Retiradas:
      return QStringLiteral(
          "select ci.item, ci.data, ci.valor, ci.observacao, "
          "       case when ci.classificacao = 'R' then 'Retirada/Sangria' else 'Outro Débito' end as tipo "
          "  from caixaitem ci "
          " where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.tipo_movimento = 'S' "
          "   and ci.classificacao in ('R', 'D') "
          " order by ci.item");
    // Both reports share one text, and %1 widens the list of classes. Suprimentos gives ('C', 'S',
    // ''), and since a null class is turned into '' first, the opening amount is listed as
    // 'Suprimento'. EntradasCaixa gives ('C', 'S') and leaves it out. The id_creceber test keeps
    // receivable payments out of both.
    case RelatorioCaixa::Suprimentos:
    case RelatorioCaixa::EntradasCaixa:
      // The opening amount is the session's unclassified entry.
      return QStringLiteral(
                 "select ci.item, ci.data, ci.valor, ci.observacao, "
                 "       case when ci.classificacao = 'C' then 'Outro Crédito' else 'Suprimento' end as tipo "
                 "  from caixaitem ci "
                 " where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.tipo_movimento = 'E' "
                 "   and ci.id_creceber is null and coalesce(ci.classificacao, '') in ('C', 'S'%1) "
                 " order by ci.item")
          .arg(relatorio == RelatorioCaixa::Suprimentos ? QStringLiteral(", ''") : QString());
    // The gross value is rebuilt from the net one: ven_009 of 90.00 with ven_007 of 10.00 gives
    // 100.00. A null discount fails `> 0`, so such a sale isn't listed. The name typed on the sale
    // stands in when no registered customer is found.
    case RelatorioCaixa::DescontoVendas:
      return montar(
          "select v.ven_001, {DESCRICAO} as descricao, v.ven_009 as valor, v.ven_007 as desconto, "
          "       coalesce(v.ven_009, 0) + coalesce(v.ven_007, 0) as valor_bruto, v.nro_pessoas, "
          "       coalesce(v.nro_couvert_f, 0) + coalesce(v.nro_couvert_m, 0) as nro_couvert, v.cli_001, "
          "       coalesce(cl.cli_002, v.nome_cliente) as nome_cliente "
          "  from venda v "
          "  left join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001 "
          " where v.emp_001 = :emp and v.sit_001 = 1 and v.ven_007 > 0 and {COM_MOVIMENTO} "
          " order by v.ven_001");
    // The test is on the item's own discount, so a sale with ven_007 at zero can appear here, and
    // one discounted only as a whole does not.
    case RelatorioCaixa::DescontoItens:
      return montar(
          "select v.ven_001, vi.mat_001, mt.mat_003, vi.ite_003, vi.desconto "
          "  from vendaitem vi "
          "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "  left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          " where v.emp_001 = :emp and v.sit_001 = 1 and vi.desconto > 0 and {COM_MOVIMENTO} "
          " order by v.ven_001, vi.ite_001");
    // Type P holds cancelled items of sales that still stand; type V holds the items of sales
    // cancelled as a whole. The test `<> 2` in the first part keeps an item from showing under
    // both. The parts also differ in their tie to the session: a movement for P, id_caixa_abertura
    // for V, so a cancelled sale is listed even without a movement. For V the sale's own reason,
    // ven_027, fills in when the item has none. The columns of the second part are matched by
    // position, so both lists must keep the same order.
    case RelatorioCaixa::ProdutosCancelados:
      return montar(
          "select x.* from ( "
          "  select 'P' as tipo, v.ven_001, mt.mat_003, vi.ite_002 as quantidade, vi.ite_005 as valor, "
          "         vi.justificativa_cancelamento as motivo, {DESCRICAO} as descricao, v.numero_cupom, "
          "         v.ven_004 as data_venda, vi.ite_001 "
          "    from vendaitem vi "
          "    join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "    left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "   where v.emp_001 = :emp and vi.sit_001 = 2 and coalesce(v.sit_001, 0) <> 2 and {COM_MOVIMENTO} "
          "  union all "
          "  select 'V', v.ven_001, mt.mat_003, vi.ite_002, vi.ite_005, "
          "         coalesce(vi.justificativa_cancelamento, v.ven_027), {DESCRICAO}, v.numero_cupom, v.ven_004, vi.ite_001 "
          "    from vendaitem vi "
          "    join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "    left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "   where v.emp_001 = :emp and v.sit_001 = 2 and v.id_caixa_abertura = :id_caixa) x "
          " order by x.tipo, x.ven_001, x.ite_001");
    // TotalProdutosVendidosCaixa wraps this text in an outer select and sums valor_total_item, so
    // that alias and the plain select form must stay. An item with a null state counts as sold, as
    // only state 2 is left out. The left joins keep items whose product or category isn't found,
    // the latter under an empty category.
    case RelatorioCaixa::ProdutosVendidos:
      return QStringLiteral(
          "select vi.mat_001, mt.mat_003, coalesce(cat.cat_002, '') as categoria, sum(vi.ite_002) as quantidade, "
          "       sum(vi.ite_005) as valor_total_item "
          "  from vendaitem vi "
          "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "  left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "  left join categoria cat on cat.cat_001 = mt.cat_001 and cat.emp_001 = mt.emp_001 "
          " where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and v.sit_001 = 1 "
          "   and coalesce(vi.sit_001, 0) <> 2 "
          " group by vi.mat_001, mt.mat_003, cat.cat_002 "
          " order by coalesce(cat.cat_002, ''), sum(vi.ite_002) desc, mt.mat_003");
    // The two product figures mat_012 and mat_006 are added and charged per unit: 10 units sold
    // for 50.00 in all, with figures 2.00 and 1.00, leave 50.00 - 3.00 * 10 = 20.00. They are read
    // from the product as it stands when the report runs. Both are in the group by because the
    // formula uses them outside a sum. An item with a null state fails `not in`, so it isn't
    // counted.
    case RelatorioCaixa::LucroVenda:
      return montar(
          "select coalesce(cat.cat_002, '') as categoria, vi.mat_001, mt.mat_003, sum(vi.ite_002) as quantidade, "
          "       sum(vi.ite_005) as valor, "
          "       sum(vi.ite_005) - (coalesce(mt.mat_012, 0) + coalesce(mt.mat_006, 0)) * sum(vi.ite_002) as lucro "
          "  from vendaitem vi "
          "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "  left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "  left join categoria cat on cat.cat_001 = mt.cat_001 and cat.emp_001 = mt.emp_001 "
          " where v.emp_001 = :emp and v.sit_001 = 1 and vi.sit_001 not in (0, 1, 2, 3) and {COM_MOVIMENTO} "
          " group by cat.cat_002, vi.mat_001, mt.mat_003, mt.mat_012, mt.mat_006 "
          " order by coalesce(cat.cat_002, ''), mt.mat_003");
    // The session is that of the return and not of the sale, so goods sold in an earlier session
    // appear in the one where they came back. The value is the returned quantity times the unit
    // value of the original item: 2 units at 12.50 give 25.00. The left joins keep a return listed
    // even when its sale or item isn't found.
    case RelatorioCaixa::ProdutosDevolvidos:
      return montar(
          "select d.id_venda as ven_001, {DESCRICAO} as descricao, mt.mat_003, d.quantidade, "
          "       d.quantidade * vi.ite_003 as valor, u.usu_002 as usuario, d.data "
          "  from devolucaoitem d "
          "  left join venda v on v.ven_001 = d.id_venda and v.emp_001 = d.id_empresa "
          "  left join vendaitem vi on vi.ven_001 = d.id_venda and vi.emp_001 = d.id_empresa and vi.ite_001 = d.id_vendaitem "
          "  left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "  left join usuarios u on u.usu_001 = d.id_usuario "
          " where d.id_caixa = :id_caixa and d.id_empresa = :emp "
          " order by d.data, d.id_venda");
    // The inner join on venda leaves out entries that name no sale, such as supplies. Entries of a
    // sale cancelled in the session where it was opened are left out as well, while those of a
    // cancelled sale opened in another session stay. Grouping by the method's id keeps two methods
    // with the same name on separate lines.
    case RelatorioCaixa::TotalizadorFormaPagamento:
      return montar(
          "select f.for_002 as forma, ci.tipo_movimento, {MODULO} as modulo, sum(ci.valor) as total "
          "  from caixaitem ci "
          "  join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa "
          "  left join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
          " where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.tipo_movimento = 'E' "
          "   and not (v.sit_001 = 2 and v.id_caixa_abertura = ci.id_caixa) "
          " group by f.for_001, f.for_002, ci.tipo_movimento, v.ven_024 "
          " order by f.for_001, v.ven_024");
    // Only sales with a surcharge (ven_008 above zero) are taken, but the fee itself comes from
    // valor_comissao less both couverts. DetalhamentoEntregas starts from ven_008 instead, so the
    // two fee columns need not agree.
    case RelatorioCaixa::ResumoTaxas:
      return montar(
          "select {MODULO} as modulo, count(*) as quantidade, sum(v.ven_009) as valor, "
          "       sum(coalesce(v.valor_comissao, 0) - coalesce(v.valor_couvert_f, 0) - coalesce(v.valor_couvert_m, 0)) as taxa, "
          "       sum(coalesce(v.nro_pessoas, 0)) as nro_pessoas, "
          "       sum(coalesce(v.nro_couvert_f, 0) + coalesce(v.nro_couvert_m, 0)) as nro_couvert "
          "  from venda v "
          " where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and v.sit_001 = 1 and v.ven_008 > 0 "
          " group by v.ven_024 order by v.ven_024");
    // The person is the sale's id_entregador or, when that is null, gar_001 of the sale's first
    // item by ite_001. Sales without either are gathered under an empty name instead of being
    // dropped. A ven_008 of 15.00 with couverts of 5.00 shows a fee of 10.00.
    case RelatorioCaixa::DetalhamentoEntregas:
      return montar(
          "select coalesce(u.usu_002, '') as responsavel, {MODULO} as modulo, count(*) as quantidade, "
          "       sum(coalesce(v.ven_008, 0) - coalesce(v.valor_couvert_f, 0) - coalesce(v.valor_couvert_m, 0)) as taxa, "
          "       sum(v.ven_009) as valor "
          "  from venda v "
          "  left join usuarios u on u.usu_001 = coalesce(v.id_entregador, "
          "       (select vi.gar_001 from vendaitem vi where vi.ven_001 = v.ven_001 and vi.emp_001 = v.emp_001 "
          "         order by vi.ite_001 limit 1)) "
          " where v.emp_001 = :emp and v.sit_001 = 1 and {COM_MOVIMENTO} "
          " group by u.usu_002, v.ven_024 order by coalesce(u.usu_002, ''), v.ven_024");
    // ven_008 above zero selects the sales, while the couvert shown is the sum of its own two
    // columns; a chosen sale may thus add 0 to valor_couvert and still add its ven_009 to the
    // value.
    case RelatorioCaixa::TaxaCouvert:
      return montar(
          "select {MODULO} as modulo, sum(v.ven_009) as valor, "
          "       sum(coalesce(v.valor_couvert_f, 0) + coalesce(v.valor_couvert_m, 0)) as valor_couvert, "
          "       sum(coalesce(v.nro_pessoas, 0)) as nro_pessoas, "
          "       sum(coalesce(v.nro_couvert_f, 0) + coalesce(v.nro_couvert_m, 0)) as nro_couvert "
          "  from venda v "
          " where v.emp_001 = :emp and v.sit_001 = 1 and v.ven_008 > 0 and {COM_MOVIMENTO} "
          " group by v.ven_024 order by v.ven_024");
    // nullif turns empty parts into null, and concat_ws skips nulls, so a missing middle phone
    // gives "A / C" and not "A /  / C". `group by 1, 2, 3` points to the first three output
    // columns (customer, phones, address), so moving a column in the select changes the grouping.
    // A null b_taxa_entrega counts as false, so calling with true and then with false covers each
    // matching delivery once.
    case RelatorioCaixa::DetalhamentoVendas:
      return montar(
          "select coalesce(cl.cli_002, v.nome_cliente, '') as cliente, "
          "       concat_ws(' / ', nullif(cl.cli_007, ''), nullif(cl.cli_009, ''), nullif(cl.celular1, '')) as telefones, "
          "       concat_ws(', ', nullif(cl.cep_004, ''), nullif(cl.cli_005, ''), nullif(cl.cep_003, '')) as endereco, "
          "       mt.mat_003, vi.ite_003, sum(vi.ite_002) as quantidade, sum(vi.ite_005) as valor "
          "  from vendaitem vi "
          "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "  left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "  left join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001 "
          " where v.emp_001 = :emp and v.sit_001 = 1 and v.ven_024 = 'D' and vi.sit_001 not in (0, 1, 2, 3) "
          "   and coalesce(v.b_taxa_entrega, false) = :b_taxa_entrega and {COM_MOVIMENTO} "
          " group by 1, 2, 3, mt.mat_003, vi.mat_001, vi.ite_003 "
          " order by 1, mt.mat_003, vi.ite_003");
    case RelatorioCaixa::CupomFiscal:
      return montar(
          "select v.ven_001, {MODULO} as modulo, v.ven_009 as valor, v.ven_038 as cupom "
          "  from venda v "
          " where v.emp_001 = :emp and v.sit_001 = 1 and coalesce(v.ven_038, '') <> '' and {COM_MOVIMENTO} "
          " order by v.ven_001");
    // There is one line per movement, so a sale with two payments on account appears twice, each
    // with its own amount. An entry that names no sale is kept: the left join gives a null state,
    // which the coalesce makes 0.
    case RelatorioCaixa::VendasFiado:
      return montar(
          "select v.ven_001, {MODULO} as modulo, f.for_002 as forma, coalesce(cl.cli_002, v.nome_cliente, '') as cliente, "
          "       ci.valor "
          "  from caixaitem ci "
          "  join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
          "  left join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa "
          "  left join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001 "
          " where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.tipo_movimento = 'E' and f.b_fiado "
          "   and coalesce(v.sit_001, 0) <> 2 "
          " order by ci.item");
  }
  // Reached by a value that no case names; the caller then gets an empty text.
  return QString();
}

// The old result is closed before the text changes, and the parameters are set after it because
// they belong to the new text. :b_taxa_entrega occurs in DetalhamentoVendas alone, so it is bound
// only there and comTaxaEntrega has no effect on the other reports. The company comes before the
// session in the argument list; both are int, so a swap would compile and give the wrong rows. The
// query is left open for the caller to read.
void AbrirRelatorioCaixa(db::Query& q, RelatorioCaixa relatorio, int idEmpresa, int idCaixa, bool comTaxaEntrega) {
  q.Close();
  q.SQL.setText(SqlRelatorioCaixa(relatorio));
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  if (relatorio == RelatorioCaixa::DetalhamentoVendas)
    q.ParamByName(QStringLiteral("b_taxa_entrega")).setAsBoolean(comTaxaEntrega);
  q.Open();
}

// ------------------------------------------------------------------ closing totals

TotaisFechamentoCaixa CalcularTotaisFechamento(db::Connection& conexao, int idEmpresa, int idCaixa) {
  // The totals are built in steps: the session row is locked and its store credit receipts copied,
  // one query counts sale receipts, sales, supplies and withdrawals, the receivable payments are
  // added by kind, and the derived count, discount and services come last. Nothing is written
  // here, but because of the lock even a mere reading waits while another transaction holds the
  // row.
  TotaisFechamentoCaixa t;
  db::Query sessao(&conexao);
  // The row stays locked until the caller's transaction ends, so two closings
  // of one session follow each other.
  sessao.SQL.setText(QStringLiteral(
      "select coalesce(total_recebimento_fiado, 0) as total_recebimento_fiado, "
      "       coalesce(qtde_recebimento_fiado, 0) as qtde_recebimento_fiado "
      "  from caixa where id_caixa = :id_caixa and id_empresa = :emp for update"));
  sessao.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  sessao.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  sessao.Open();
  // Without this check a wrong session number would pass as a session with all totals at zero.
  if (sessao.IsEmpty())
    throw std::runtime_error(QStringLiteral("Caixa %1 não encontrado").arg(idCaixa).toStdString());
  // These two figures are taken as they stand on the row and are not counted again;
  // GravarTotaisFechamento writes the same values back.
  t.totalRecebimentoFiado = sessao.FieldByName(QStringLiteral("total_recebimento_fiado")).AsFloat();
  t.qtdeRecebimentoFiado = sessao.FieldByName(QStringLiteral("qtde_recebimento_fiado")).AsInteger();

  // Sale receipts per kind: movements classified 'V' or 'C' of the session
  // that name a sale not cancelled. Module and channel figures: the session's
  // closed sales (id_caixa_abertura). A session without any movement naming a
  // sale has none of these; supplies and withdrawals come from their tables.
  db::Query q(&conexao);
  // Each output column is a scalar subselect, so the query returns exactly one row and needs no
  // empty check. Codes 11 and 17 are added together as transfers, and a method whose code isn't
  // listed enters none of these sums. The exists in `vendas` doesn't refer to v: one movement
  // naming any sale lets all the session's closed sales in. The channel columns split deliveries
  // only, so a delivery with a null channel counts in total_delivery but in no channel. The tables
  // suprimento and sangria call their company column id_emp.
  q.SQL.setText(QStringLiteral(
      "with recebimentos as ( "
      "  select f.sfi_codigo, ci.valor "
      "    from caixaitem ci "
      "    join venda v on v.ven_001 = ci.id_venda and v.emp_001 = ci.id_empresa "
      "    join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
      "   where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.classificacao in ('V', 'C') "
      "     and coalesce(v.sit_001, 0) <> 2), "
      "vendas as ( "
      "  select v.ven_024, v.canal, v.ven_009 "
      "    from venda v "
      "   where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and v.sit_001 = 1 "
      "     and exists (select 1 from caixaitem ci where ci.id_caixa = :id_caixa and ci.id_empresa = :emp "
      "                    and ci.id_venda is not null)) "
      "select (select coalesce(sum(valor) filter (where sfi_codigo = 1), 0) from recebimentos) as dinheiro, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 2), 0) from recebimentos) as cheque, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 3), 0) from recebimentos) as credito, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 4), 0) from recebimentos) as debito, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 5), 0) from recebimentos) as conta, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 10), 0) from recebimentos) as outras, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo in (11, 17)), 0) from recebimentos) as transferencias, "
      "       (select coalesce(sum(valor) filter (where sfi_codigo = 12), 0) from recebimentos) as online, "
      "       (select coalesce(sum(valor), 0) from suprimento "
      "         where id_caixa = :id_caixa and id_emp = :emp and not coalesce(cancelado, false)) as suprimentos, "
      "       (select coalesce(sum(valor), 0) from sangria "
      "         where id_caixa = :id_caixa and id_emp = :emp and not coalesce(cancelado, false)) as sangrias, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'M'), 0) from vendas) as total_mesas, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'B'), 0) from vendas) as total_balcao, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'D'), 0) from vendas) as total_delivery, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'P'), 0) from vendas) as total_pdv, "
      "       (select count(*) filter (where ven_024 = 'M') from vendas) as qtde_mesas, "
      "       (select count(*) filter (where ven_024 = 'B') from vendas) as qtde_balcao, "
      "       (select count(*) filter (where ven_024 = 'D') from vendas) as qtde_delivery, "
      "       (select count(*) filter (where ven_024 = 'P') from vendas) as qtde_pdv, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'D' and canal = 0), 0) from vendas) as total_pc, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'D' and canal = 1), 0) from vendas) as total_ifood, "
      "       (select coalesce(sum(ven_009) filter (where ven_024 = 'D' and canal = 2), 0) from vendas) as total_site, "
      "       (select count(*) filter (where ven_024 = 'D' and canal = 0) from vendas) as qtde_pc, "
      "       (select count(*) filter (where ven_024 = 'D' and canal = 1) from vendas) as qtde_ifood, "
      "       (select count(*) filter (where ven_024 = 'D' and canal = 2) from vendas) as qtde_site"));
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  // Both helpers read the single row of q, so q must stay open and unchanged until the last field
  // is copied. The names have to match the aliases of the query above.
  auto d = [&](const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsFloat(); };
  auto n = [&](const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsInteger(); };
  t.dinheiro = d("dinheiro");
  t.cheque = d("cheque");
  t.credito = d("credito");
  t.debito = d("debito");
  t.conta = d("conta");
  t.outras = d("outras");
  t.transferencias = d("transferencias");
  t.online = d("online");
  t.suprimentos = d("suprimentos");
  t.sangrias = d("sangrias");
  t.totalMesas = d("total_mesas");
  t.totalBalcao = d("total_balcao");
  t.totalDelivery = d("total_delivery");
  t.totalPdv = d("total_pdv");
  t.qtdeMesas = n("qtde_mesas");
  t.qtdeBalcao = n("qtde_balcao");
  t.qtdeDelivery = n("qtde_delivery");
  t.qtdePdv = n("qtde_pdv");
  t.totalPc = d("total_pc");
  t.totalIfood = d("total_ifood");
  t.totalSite = d("total_site");
  t.qtdePc = n("qtde_pc");
  t.qtdeIfood = n("qtde_ifood");
  t.qtdeSite = n("qtde_site");

  // Receivable payments of the session per kind (store credit is not among them).
  double dinheiro = 0, cheque = 0, debito = 0, credito = 0, outros = 0, transferencias = 0, online = 0;
  // The seven amounts are passed by position, with debit before credit, unlike the order used in
  // the rest of this function. All are double, so a swapped pair would compile and put money under
  // the wrong kind.
  TotaisCaixaPorForma(conexao, idCaixa, dinheiro, cheque, debito, credito, outros, transferencias, online);
  // Added to the sale receipts and not assigned over them: 100.00 of cash from sales and 30.00
  // from receivables give 130.00.
  t.dinheiro += dinheiro;
  t.cheque += cheque;
  t.credito += credito;
  t.debito += debito;
  t.outras += outros;
  t.transferencias += transferencias;
  t.online += online;

  // Store credit receipts count as operations here, next to the sales: 5 tables, 3 deliveries, 2
  // PDV, 1 counter and 4 receipts give 15. The sum comes after all five quantities are filled in.
  t.qtdeVendas = t.qtdeMesas + t.qtdeDelivery + t.qtdePdv + t.qtdeBalcao + t.qtdeRecebimentoFiado;
  t.desconto = TotalDescontoCaixa(conexao, idCaixa);
  t.servicos = TotalAcrescimoCaixa(conexao, idCaixa);
  return t;
}

// Locks the session's row and returns its state, with 0 for a null state and -1 when there is no
// such session. The lock lasts until the transaction ends, so this belongs inside the transaction
// that goes on to write the session; otherwise the state may have changed by the time it is used.
int BloquearCaixaParaFechamento(db::Connection& conexao, int idEmpresa, int idCaixa) {
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("select coalesce(id_situacao, 0) from caixa where id_caixa = :id_caixa "
                               "and id_empresa = :emp for update"));
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

// Returns one line of text for each sale that is neither closed (1) nor cancelled (2) but has a
// closing whose id stands on a movement of this session. The link goes through id_encerravenda and
// not id_venda. As it is an exists, a sale with several such movements is listed once. An empty
// list means nothing is pending.
QStringList VendasComFechamentoPendente(db::Connection& conexao, int idEmpresa, int idCaixa) {
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral(
      "select v.ven_001, coalesce(v.ven_029, v.ven_001) as numero, coalesce(v.ven_009, 0) as total "
      "  from venda v "
      " where v.emp_001 = :emp and coalesce(v.sit_001, 0) not in (1, 2) "
      "   and exists (select 1 from caixaitem ci "
      "                 join encerravenda e on e.enc_001 = ci.id_encerravenda and e.emp_001 = ci.id_empresa "
      "                where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and e.ven_001 = v.ven_001) "
      " order by v.ven_001"));
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  // Fields are read by position: 1 is the number shown, ven_029 or else the sale's id, and 2 is
  // the total. Position 0 only serves the order by.
  QStringList linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas << QStringLiteral("VENDA %1   VALOR R$ %2")
                  .arg(q.Fields(1).AsInteger())
                  .arg(txt::Format(QStringLiteral("%.2f"), {q.Fields(2).AsFloat()}));
  return linhas;
}

// The calculation runs first, so it locks the row and throws for an unknown session before any
// update is tried. Calculation and update must share the caller's transaction: the lock is then
// held between them, and no other closing can write totals in the gap. The function doesn't
// commit.
void GravarTotaisFechamento(db::Connection& conexao, int idEmpresa, int idCaixa) {
  const TotaisFechamentoCaixa t = CalcularTotaisFechamento(conexao, idEmpresa, idCaixa);
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral(
      "update caixa set total_dinheiro = :dinheiro, total_cheque = :cheque, total_credito = :credito, "
      "       total_debito = :debito, total_conta = :conta, total_outras = :outras, "
      "       total_transferencias = :transferencias, total_online = :online, "
      "       total_suprimentos = :suprimentos, total_sangrias = :sangrias, "
      "       total_mesas = :total_mesas, total_balcao = :total_balcao, total_delivery = :total_delivery, "
      "       total_pdv = :total_pdv, qtde_vendas_mesas = :qtde_mesas, qtde_vendas_balcao = :qtde_balcao, "
      "       qtde_vendas_delivery = :qtde_delivery, qtde_vendas_pdv = :qtde_pdv, "
      "       total_pc = :total_pc, total_ifood = :total_ifood, total_site = :total_site, "
      "       qtde_pc = :qtde_pc, qtde_ifood = :qtde_ifood, qtde_site = :qtde_site, qtde_vendas = :qtde_vendas, "
      "       total_recebimento_fiado = :total_recebimento_fiado, qtde_recebimento_fiado = :qtde_recebimento_fiado, "
      "       total_desconto = :desconto, total_servicos = :servicos "
      " where id_caixa = :id_caixa and id_empresa = :emp"));
  // Money goes through f and quantities through i. The names are those of the parameters and not
  // of the columns, so total_conta is filled from "conta" and total_servicos from "servicos"; each
  // parameter of the text above needs one call below.
  auto f = [&](const char* p, double v) { q.ParamByName(QString::fromLatin1(p)).setAsFloat(v); };
  auto i = [&](const char* p, int v) { q.ParamByName(QString::fromLatin1(p)).setAsInteger(v); };
  f("dinheiro", t.dinheiro);
  f("cheque", t.cheque);
  f("credito", t.credito);
  f("debito", t.debito);
  f("conta", t.conta);
  f("outras", t.outras);
  f("transferencias", t.transferencias);
  f("online", t.online);
  f("suprimentos", t.suprimentos);
  f("sangrias", t.sangrias);
  f("total_mesas", t.totalMesas);
  f("total_balcao", t.totalBalcao);
  f("total_delivery", t.totalDelivery);
  f("total_pdv", t.totalPdv);
  i("qtde_mesas", t.qtdeMesas);
  i("qtde_balcao", t.qtdeBalcao);
  i("qtde_delivery", t.qtdeDelivery);
  i("qtde_pdv", t.qtdePdv);
  f("total_pc", t.totalPc);
  f("total_ifood", t.totalIfood);
  f("total_site", t.totalSite);
  i("qtde_pc", t.qtdePc);
  i("qtde_ifood", t.qtdeIfood);
  i("qtde_site", t.qtdeSite);
  i("qtde_vendas", t.qtdeVendas);
  f("total_recebimento_fiado", t.totalRecebimentoFiado);
  i("qtde_recebimento_fiado", t.qtdeRecebimentoFiado);
  f("desconto", t.desconto);
  f("servicos", t.servicos);
  i("id_caixa", idCaixa);
  i("emp", idEmpresa);
  q.ExecSQL();
}

// ------------------------------------------------------------------ figures of the closing reports

namespace {

// A field of the current row, or nothing when the set has no row or no such column.
db::Field* campo(db::DataSet& ds, const char* nome) {
  // The readers below turn a null pointer and a null value alike into a default. This lets one
  // reader serve queries with different columns, but a misspelt name also reads as zero or empty
  // without any error.
  if (!ds.Active() || ds.IsEmpty()) return nullptr;
  return ds.FindField(QString::fromLatin1(nome));
}
// 0.0 may mean a real zero, a null, a missing column or a missing row; callers that must know
// whether the session exists test the query itself, as LerFigurasCaixa does.
double real(db::DataSet& ds, const char* nome) {
  db::Field* f = campo(ds, nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
int inteiro(db::DataSet& ds, const char* nome) {
  db::Field* f = campo(ds, nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}
QString texto(db::DataSet& ds, const char* nome) {
  db::Field* f = campo(ds, nome);
  return f && !f->IsNull() ? f->AsString() : QString();
}
// A null date becomes an invalid QDate. LerFigurasCaixa depends on this: an invalid closing date
// is how it recognises an open session.
QDate data(db::DataSet& ds, const char* nome) {
  db::Field* f = campo(ds, nome);
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}
QTime hora(db::DataSet& ds, const char* nome) {
  db::Field* f = campo(ds, nome);
  return f && !f->IsNull() ? f->AsTime() : QTime();
}

// The text must use both :id_caixa and :emp and have the wanted amount as its first column. A sum
// over no rows gives one row with null, which is returned as 0.0.
double somaDaSessao(db::Connection& conexao, const QString& sql, int idEmpresa, int idCaixa) {
  db::Query q(&conexao);
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  return q.IsEmpty() || q.Fields(0).IsNull() ? 0.0 : q.Fields(0).AsFloat();
}

}  // namespace

// Copies the current row without moving the cursor, so it can be called for each row of a session
// list. The names are the aliases of sqlSessoes. SqlCaixaTotais shares many of them but has no
// comanda, couvert, discount or reversal columns; a row from there leaves those figures at zero.
SessaoCaixaRelatorio LerSessaoCaixaRelatorio(db::DataSet& c) {
  SessaoCaixaRelatorio s;
  s.idCaixa = inteiro(c, "id_caixa");
  s.idEmpresa = inteiro(c, "id_empresa");
  s.nomeUsuario = texto(c, "nome_usuario");
  s.nomeUsuarioFechamento = texto(c, "nome_usuario_fechamento");
  s.terminal = texto(c, "terminal");
  s.status = texto(c, "desc_status");
  s.observacao = texto(c, "observacao");
  s.dataAbertura = data(c, "data_abertura");
  s.dataFechamento = data(c, "data_fechamento");
  s.horaAbertura = hora(c, "hora_abertura");
  s.horaFechamento = hora(c, "hora_fechamento");
  s.valorInicial = real(c, "valor_inicial");
  s.totalMesa = real(c, "total_mesa");
  s.totalDelivery = real(c, "total_delivery");
  s.totalBalcao = real(c, "total_balcao");
  s.totalComanda = real(c, "total_comanda");
  s.totalPdv = real(c, "total_pdv");
  s.qtdeMesa = inteiro(c, "qtde_vendas_mesa");
  s.qtdeDelivery = inteiro(c, "qtde_vendas_delivery");
  s.qtdeBalcao = inteiro(c, "qtde_vendas_balcao");
  s.qtdeComanda = inteiro(c, "qtde_vendas_comanda");
  s.qtdePdv = inteiro(c, "qtde_vendas_pdv");
  s.acrescimoVenda = real(c, "acrescimo_venda");
  s.valorCouvert = real(c, "valor_couvert");
  s.totalDescontos = real(c, "total_descontos");
  s.totalSuprimento = real(c, "total_suprimento");
  s.totalRetirada = real(c, "total_retirada");
  s.totalOutrosCreditos = real(c, "total_outros_creditos");
  s.totalOutrosDebitos = real(c, "total_outros_debitos");
  s.totalEstorno = real(c, "total_estorno");
  s.pagamentoDinheiro = real(c, "total_pagamento_dinheiro");
  s.pagamentoCheque = real(c, "total_pagamento_cheque");
  s.pagamentoCredito = real(c, "total_pagamento_credito");
  s.pagamentoDebito = real(c, "total_pagamento_debito");
  s.pagamentoOutra = real(c, "total_pagamento_outra");
  s.pagamentoFiado = real(c, "total_pagamento_fiado");
  s.saldo = real(c, "saldo");
  s.totalInformado = real(c, "total_informado");
  // Taken as the query worked it out, informed total less balance, so a negative value means that
  // less was informed than the balance.
  s.diferenca = real(c, "diferenca");
  s.informadoDinheiro = real(c, "valor_informado_dinheiro");
  s.informadoCartao = real(c, "valor_informado_cartao");
  s.informadoCheque = real(c, "valor_informado_cheque");
  s.informadoOutros = real(c, "valor_informado_outros");
  s.informadoDebito = real(c, "valor_informado_debito");
  s.informadoTransferencias = real(c, "total_informado_transferencias");
  s.informadoOnline = real(c, "total_informado_online");
  s.informadoFiadoNovo = real(c, "total_informado_fiado_novo");
  return s;
}

// The names are the aliases of SqlCaixaTotais, which that query gives to the stored columns. A row
// of sqlSessoes would also be accepted, but its total_mesa and the like come from valid payments,
// and the channel, transfer and online columns don't exist there and would read as zero.
TotaisArmazenadosCaixa LerTotaisArmazenadosCaixa(db::DataSet& t) {
  TotaisArmazenadosCaixa a;
  a.totalMesa = real(t, "total_mesa");
  a.totalBalcao = real(t, "total_balcao");
  a.totalPdv = real(t, "total_pdv");
  a.totalDelivery = real(t, "total_delivery");
  a.qtdeMesa = inteiro(t, "qtde_vendas_mesa");
  a.qtdeBalcao = inteiro(t, "qtde_vendas_balcao");
  a.qtdePdv = inteiro(t, "qtde_vendas_pdv");
  a.qtdeDelivery = inteiro(t, "qtde_vendas_delivery");
  a.totalPc = real(t, "total_pc");
  a.totalIfood = real(t, "total_ifood");
  a.totalSite = real(t, "total_site");
  a.qtdePc = inteiro(t, "qtde_pc");
  a.qtdeIfood = inteiro(t, "qtde_ifood");
  a.qtdeSite = inteiro(t, "qtde_site");
  a.dinheiro = real(t, "total_pagamento_dinheiro");
  a.cheque = real(t, "total_pagamento_cheque");
  a.credito = real(t, "total_pagamento_credito");
  a.debito = real(t, "total_pagamento_debito");
  a.outra = real(t, "total_pagamento_outra");
  a.fiado = real(t, "total_pagamento_fiado");
  a.transferencias = real(t, "total_transferencias");
  a.online = real(t, "total_online");
  a.suprimento = real(t, "total_suprimento");
  a.retirada = real(t, "total_retirada");
  return a;
}

// Unlike CalcularTotaisFechamento, this takes no lock and doesn't throw: for a session that
// doesn't exist every field comes back as zero.
TotaisArmazenadosCaixa TotaisArmazenadosDoCaixa(db::Connection& conexao, int idEmpresa, int idCaixa) {
  db::Query q(&conexao);
  q.SQL.setText(SqlCaixaTotais());
  // The parameters of this query are called ID and EMP, unlike id_caixa and emp in the other
  // session queries here.
  q.ParamByName(QStringLiteral("ID")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q.Open();
  return LerTotaisArmazenadosCaixa(q);
}

// Fits only the reports that return data, observacao and valor: Retiradas, Suprimentos and
// EntradasCaixa. The three values are given by position, so their order has to follow the fields
// of MovimentoListaCaixa. The rows keep the report's order, by ci.item.
QVector<MovimentoListaCaixa> ListaMovimentosCaixa(db::Connection& conexao, RelatorioCaixa lista, int idEmpresa,
                                                  int idCaixa) {
  db::Query q(&conexao);
  AbrirRelatorioCaixa(q, lista, idEmpresa, idCaixa);
  QVector<MovimentoListaCaixa> r;
  for (q.First(); !q.Eof(); q.Next())
    r.push_back({q.FieldByName(QStringLiteral("data")).AsDateTime(), q.FieldByName(QStringLiteral("observacao")).AsString(),
                 q.FieldByName(QStringLiteral("valor")).AsFloat()});
  return r;
}

// Sums the report's own text instead of repeating its conditions, so the total agrees with the
// printed list whenever those conditions change. Two products of 120.00 and 80.00 give 200.00, and
// a session without sales gives 0.0.
double TotalProdutosVendidosCaixa(db::Connection& conexao, int idEmpresa, int idCaixa) {
  return somaDaSessao(conexao,
                      QStringLiteral("select sum(p.valor_total_item) from (%1) p")
                          .arg(SqlRelatorioCaixa(RelatorioCaixa::ProdutosVendidos)),
                      idEmpresa, idCaixa);
}

// The session is the one recorded with the change, not the one where the sale was opened. Change
// for a sale in any state but 1 isn't counted.
double TrocoEntregueCaixa(db::Connection& conexao, int idEmpresa, int idCaixa) {
  return somaDaSessao(conexao,
                      QStringLiteral("select sum(t.valor) from trocogarcom t "
                                     "  join venda v on v.ven_001 = t.id_venda and v.emp_001 = t.id_empresa "
                                     " where t.id_caixa = :id_caixa and t.id_empresa = :emp and v.sit_001 = 1"),
                      idEmpresa, idCaixa);
}

// The company is taken from the global Projeto.iEmp, which therefore has to be set before the
// call. LerFigurasCaixa, which is given a company, replaces the last two figures with those of its
// own argument.
ValoresVendasCaixa LerValoresVendasCaixa(db::Connection& conexao, int idCaixa) {
  ValoresVendasCaixa v;
  {
    db::Query q(&conexao);
    // Both inserted texts are placed where venda has the alias v. An aggregate without group by
    // returns one row even when nothing matches, so the fields are read without an empty check:
    // count 0 and sum 0.
    q.SQL.setText(QStringLiteral("select count(*), coalesce(sum(%1), 0) from venda v "
                                 " where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and %2")
                      .arg(SqlValorVenda(), SqlVendaRealizada()));
    q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.Open();
    v.quantidadeVendas = q.Fields(0).AsInteger();
    // Rounded once, after the whole sum, so rounding differences of single sales don't build up.
    v.totalVendas = txt::ArredondarMoeda(q.Fields(1).AsFloat());
  }
  v.cortesia = TotalRecebidoCodigo19Caixa(conexao, idCaixa);
  v.desconto = TotalDescontoCaixa(conexao, idCaixa);
  v.comissao = TotalComissaoCaixa(conexao, idCaixa);
  v.produtos = TotalProdutosVendidosCaixa(conexao, Projeto.iEmp, idCaixa);
  v.trocoEntregue = TrocoEntregueCaixa(conexao, Projeto.iEmp, idCaixa);
  return v;
}

// Nothing is subtracted here; the caller passes the total with the courtesies already taken out.
double TicketMedioCaixa(double totalVendasSemCortesia, int quantidadeVendas) {
  return TicketMedio(totalVendasSemCortesia, quantidadeVendas);
}

// Gives totals just counted the same shape as stored ones, so that LerFigurasCaixa can return
// either. Some names change on the way: conta becomes fiado, outras becomes outra and sangrias
// becomes retirada. The number of operations, the discount, the services and the store credit
// receipts are not carried over. A field added to the target has to be filled here and in
// LerTotaisArmazenadosCaixa, or open and closed sessions would show different figures.
TotaisArmazenadosCaixa TotaisDoFechamento(const TotaisFechamentoCaixa& t) {
  TotaisArmazenadosCaixa a;
  a.totalMesa = t.totalMesas;
  a.totalBalcao = t.totalBalcao;
  a.totalPdv = t.totalPdv;
  a.totalDelivery = t.totalDelivery;
  a.qtdeMesa = t.qtdeMesas;
  a.qtdeBalcao = t.qtdeBalcao;
  a.qtdePdv = t.qtdePdv;
  a.qtdeDelivery = t.qtdeDelivery;
  a.totalPc = t.totalPc;
  a.totalIfood = t.totalIfood;
  a.totalSite = t.totalSite;
  a.qtdePc = t.qtdePc;
  a.qtdeIfood = t.qtdeIfood;
  a.qtdeSite = t.qtdeSite;
  a.dinheiro = t.dinheiro;
  a.cheque = t.cheque;
  a.credito = t.credito;
  a.debito = t.debito;
  a.outra = t.outras;
  a.fiado = t.conta;
  a.transferencias = t.transferencias;
  a.online = t.online;
  a.suprimento = t.suprimentos;
  a.retirada = t.sangrias;
  return a;
}

FigurasCaixa LerFigurasCaixa(db::Connection& conexao, int idEmpresa, int idCaixa) {
  // The session row is read first because its closing date decides where the totals come from. For
  // an open session the path goes through CalcularTotaisFechamento, which locks the caixa row, so
  // building the figures can wait for a closing in progress.
  FigurasCaixa f;
  {
    db::Query q(&conexao);
    q.SQL.setText(SqlCaixa3());
    q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(idEmpresa);
    q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
    q.Open();
    // Checked before reading, since LerSessaoCaixaRelatorio would turn an empty result into a
    // session full of zeros with no closing date, which would then be taken for an open one.
    if (q.IsEmpty())
      throw std::runtime_error(QStringLiteral("Caixa %1 não encontrado").arg(idCaixa).toStdString());
    f.sessao = LerSessaoCaixaRelatorio(q);
  }
  f.aberto = !f.sessao.dataFechamento.isValid();
  // An open session is counted now because its stored totals may be old or not yet written. A
  // closed one shows what is stored on its row, so later changes to sales or movements don't alter
  // its report.
  f.totais = f.aberto ? TotaisDoFechamento(CalcularTotaisFechamento(conexao, idEmpresa, idCaixa))
                      : TotaisArmazenadosDoCaixa(conexao, idEmpresa, idCaixa);
  f.vendas = LerValoresVendasCaixa(conexao, idCaixa);
  // These replace the two values that LerValoresVendasCaixa worked out for Projeto.iEmp, so that
  // they belong to the company given here.
  f.vendas.produtos = TotalProdutosVendidosCaixa(conexao, idEmpresa, idCaixa);
  f.vendas.trocoEntregue = TrocoEntregueCaixa(conexao, idEmpresa, idCaixa);
  return f;
}

bool AtualizarTotaisCaixaAberto(db::Connection& conexao, int idEmpresa, int idCaixa) {
  // Opened before the lock is taken, so that the lock lasts through the checks and the update
  // until the commit.
  db::TransactionScope tx(conexao);
  // The closing takes the same lock before it counts: a closing in flight is
  // waited for, and then its session is found closed and left as it wrote it.
  if (BloquearCaixaParaFechamento(conexao, idEmpresa, idCaixa) != 4) return false;
  db::Query q(&conexao);
  // State 4 alone isn't enough: the closing date has to be null as well. As the row is already
  // locked, the answer can't change before the totals are written.
  q.SQL.setText(QStringLiteral("select data_fechamento is null from caixa where id_caixa = :id_caixa and id_empresa = :emp"));
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  if (q.IsEmpty() || !q.Fields(0).AsBoolean()) return false;
  // This takes the lock on the same row again, which doesn't block because the transaction already
  // holds it.
  GravarTotaisFechamento(conexao, idEmpresa, idCaixa);
  // Reached only after the totals are written; true therefore means that they were stored, and
  // false that the session was missing, not in state 4 or already had a closing date.
  tx.commit();
  return true;
}
