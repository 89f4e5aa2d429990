#include "shell/ValorVenda.h"

#include "platform/text/Format.h"

QString SqlValorVenda(const QString& v) {
  return QStringLiteral(
             "cast(coalesce(fn_total_itens_venda(%1.ven_001, %1.emp_001), 0) + coalesce(%1.ven_008, 0) "
             "+ coalesce(%1.taxa_adicional_ifood, 0) "
             "- case when coalesce(%1.desconto_total, 0) <> 0 then %1.desconto_total else coalesce(%1.ven_007, 0) end "
             "as double precision)")
      .arg(v);
}

QString SqlTaxasVenda(const QString& v) {
  return QStringLiteral("(coalesce(%1.ven_008, 0) - coalesce(%1.valor_couvert_f, 0) - coalesce(%1.valor_couvert_m, 0))")
      .arg(v);
}

QString SqlVendaRealizada(const QString& v) {
  return QStringLiteral("(%1.sit_001 in (1, 4) or (%1.sit_001 = 19 and coalesce(%1.finalizou_encomenda, false)))")
      .arg(v);
}

QString SqlCortesiaVenda(const QString& v) {
  return QStringLiteral(
             "coalesce((select sum(coalesce(ci.valor, 0)) from caixaitem ci "
             "  join formapgto fc on fc.for_001 = ci.id_formapgto and fc.emp_001 = ci.id_empresa "
             " where ci.id_venda = %1.ven_001 and ci.id_empresa = %1.emp_001 and ci.tipo_movimento = 'E' "
             "   and ci.classificacao = 'V' and fc.sfi_codigo = 19), 0)")
      .arg(v);
}

double TicketMedio(double totalLiquido, long long quantidade) {
  if (quantidade <= 0) return 0.0;
  return txt::ArredondarMoeda(totalLiquido / static_cast<double>(quantidade));
}
