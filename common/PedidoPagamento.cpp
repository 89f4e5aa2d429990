/*
 * Writes one advance payment from the fields the caller has set, with a fallback when no payment
 * method is given.
 */
#include "common/PedidoPagamento.h"

#include "common/LargurasColunas.h"
#include "common/PedidoItem.h"
#include "common/TSQL.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

int TPedidoPagamento::FormaPagamentoPadrao() {
  int forma = 0;
  BuscarInteiro(conexao_,
                forma, QStringLiteral("SELECT FOR_001 FROM FORMAPGTO WHERE FOR_002 = 'NAO IDENTIFICADA' ORDER BY FOR_001"));
  return forma;
}

void TPedidoPagamento::GerarPagamento() {
  // The fallback stays in the field, so the next payment written with this object uses it too
  // unless the caller sets id_formapgto again. When no such method exists the id remains 0 and is
  // written so.
  if (id_formapgto == 0) id_formapgto = FormaPagamentoPadrao();
  const TSQL sql;
  db::Query q(&conexao_);
  q.SQL.setText(sql.InserirVendaPagamento());
  q.ParamByName(QStringLiteral("ID_VENDA")).setAsInteger(id_venda);
  q.ParamByName(QStringLiteral("ID_EMPRESA")).setAsInteger(id_empresa);
  q.ParamByName(QStringLiteral("ID_FORMAPGTO")).setAsInteger(id_formapgto);
  q.ParamByName(QStringLiteral("VALOR")).setAsCurrency(ArredondarMoeda4(valor));
  q.ParamByName(QStringLiteral("DATA_HORA")).setAsDateTime(data_hora);
  q.ParamByName(QStringLiteral("ID_SITUACAO")).setAsInteger(id_situacao);
  // Cut to the column, so that an overlong code does not make the insert fail.
  q.ParamByName(QStringLiteral("CODE"))
      .setAsString(LargurasColunas::Cortar(conexao_, QStringLiteral("venda_pag_antecipado"), QStringLiteral("code_ifood"),
                                           code));
  q.ParamByName(QStringLiteral("VINCULADA")).setAsBoolean(FormaVinculada);
  q.ParamByName(QStringLiteral("VALOR_ADICIONAL")).setAsCurrency(ArredondarMoeda4(valor_adicional));
  q.ExecSQL();
}
