// The figures of a cash session: the stored closing totals, the session rows
// of the status form (list and single session), the counts per sale type and
// the closing grid, over a session that holds every kind of movement.
#include <gtest/gtest.h>

#include "caixa_apoio.h"
#include "finance/ConsultasCaixa.h"
#include "platform/db/Query.h"

namespace {

class ConsultasCaixa : public caixatest::CaixaTest {
 protected:
  // The named columns of one row of a query as "name=text" lines ("135" for 135.0).
  static std::string campos(db::Query& q, const QStringList& nomes) {
    QStringList r;
    for (const QString& n : nomes) r << n + QLatin1Char('=') + q.FieldByName(n).AsString();
    return texto(r);
  }
  static std::string texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(ConsultasCaixa, StoredClosingTotalsOfAFullSession) {
  sessaoCompleta();
  GravarTotaisFechamento(conn(), 1, 7);
  const QStringList esperado = {
      // sale receipts of valid sales + receivable payments (cash 40; debit 15 + 12 of two methods)
      "total_dinheiro=135", "total_cheque=20", "total_credito=40", "total_debito=77",
      // store credit: sale receipts only (the receivable payment of code 5 stays out)
      "total_conta=15", "total_outras=12",
      // codes 11 and 17 together; courtesy (19) nowhere
      "total_transferencias=55", "total_online=45",
      // the tables of supplies and withdrawals, the cancelled supply and company 2 left out
      "total_suprimentos=50", "total_sangrias=30",
      // closed sales begun in the session; order slips, the open table, the cancelled
      // sale and the table begun in the previous session left out
      "total_mesas=108", "qtde_vendas_mesas=2", "total_balcao=50", "qtde_vendas_balcao=1", "total_delivery=100",
      "qtde_vendas_delivery=3", "total_pdv=35", "qtde_vendas_pdv=2",
      "total_pc=30", "qtde_pc=1", "total_ifood=45", "qtde_ifood=1", "total_site=25", "qtde_site=1",
      // the four modules + the stored receivable count
      "qtde_vendas=13", "total_recebimento_fiado=82", "qtde_recebimento_fiado=5",
      // sales not cancelled (the open table's 2 included; company 2's 50 not)
      "total_desconto=7", "total_servicos=14"};
  const QString colunas = [&] {
    QStringList c;
    for (const QString& e : esperado) c << e.section(QLatin1Char('='), 0, 0);
    return c.join(QStringLiteral(", "));
  }();
  auto linha = [&](int empresa) {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select %1 from caixa where id_caixa = 7 and id_empresa = %2").arg(colunas).arg(empresa));
    q.Open();
    QStringList nomes;
    for (const QString& e : esperado) nomes << e.section(QLatin1Char('='), 0, 0);
    return campos(q, nomes);
  };
  EXPECT_EQ(linha(1), texto(esperado));
  // Company 2's session of the same number is untouched.
  EXPECT_EQ(valor(QStringLiteral("select total_dinheiro from caixa where id_caixa = 7 and id_empresa = 2")).toDouble(), 0.0);
  // A correction recomputes the same values when nothing moved.
  GravarTotaisFechamento(conn(), 1, 7);
  EXPECT_EQ(linha(1), texto(esperado));
}

TEST_F(ConsultasCaixa, ASessionWithoutSaleMovementsStoresNoSaleFigures) {
  conn().execScript(QStringLiteral(
      "delete from suprimento; delete from sangria;"
      "insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao, "
      "                   total_recebimento_fiado, qtde_recebimento_fiado) values (8, 1, '2026-12-18 08:00', 10, 10, 4, 30, 2);"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura, ven_009, desconto_total, ven_008) values "
      "  (201, 1, 'M', 1, 8, 40, 1, 3);"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_creceber) values "
      "  (8, 1, 1, 'E', '', 10, 0, null), (8, 1, 2, 'E', 'S', 20, 1, null), (8, 1, 3, 'S', 'R', 5, 1, null), "
      "  (8, 1, 4, 'E', 'C', 25, 1, 7), (8, 1, 5, 'E', 'C', 6, 3, 8);"
      "insert into suprimento (valor, id_caixa, id_emp, cancelado) values (20, 8, 1, false);"
      "insert into sangria (valor, id_caixa, id_emp, cancelado) values (5, 8, 1, null);"));
  const TotaisFechamentoCaixa t = CalcularTotaisFechamento(conn(), 1, 8);
  EXPECT_EQ(t.totalMesas, 0.0);
  EXPECT_EQ(t.qtdeMesas, 0);
  EXPECT_EQ(t.totalPc + t.totalIfood + t.totalSite, 0.0);
  // Receivable payments still count per kind.
  EXPECT_EQ(t.dinheiro, 25.0);
  EXPECT_EQ(t.debito, 6.0);
  EXPECT_EQ(t.suprimentos, 20.0);
  EXPECT_EQ(t.sangrias, 5.0);  // a withdrawal whose flag is empty is not cancelled
  EXPECT_EQ(t.qtdeVendas, 2);  // the stored receivable count alone
  EXPECT_EQ(t.desconto, 1.0);
  EXPECT_EQ(t.servicos, 3.0);
  try {
    CalcularTotaisFechamento(conn(), 1, 99);
    ADD_FAILURE() << "no error for a session that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Caixa 99 não encontrado");
  }
}

TEST_F(ConsultasCaixa, SessionRowsOfTheListAndOfOneSession) {
  sessaoCompleta();
  db::Query lista(&conn()), uma(&conn());
  lista.SQL.setText(SqlCaixa());
  lista.ParamByName(QStringLiteral("data1")).setAsDateTime(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
  lista.ParamByName(QStringLiteral("data2")).setAsDateTime(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59)));
  lista.ParamByName(QStringLiteral("id_empresa")).setAsInteger(1);
  lista.Open();
  ASSERT_EQ(lista.RecordCount(), 2);  // sessions 6 and 7, by opening date
  lista.Last();
  uma.SQL.setText(SqlCaixa3());
  uma.ParamByName(QStringLiteral("id_empresa")).setAsInteger(1);
  uma.ParamByName(QStringLiteral("id_caixa")).setAsInteger(7);
  uma.Open();
  ASSERT_EQ(uma.RecordCount(), 1);

  const QStringList comuns = {
      "id_caixa=7", "valor_inicial=100", "terminal=CAIXA-1", "nome_usuario=ANA", "desc_status=ATIVO",
      "observacao=Troco conferido",
      // distinct sales with a receipt (the cancelled counter sale and the table begun before included);
      // the totals only of receipts of valid closings
      "qtde_vendas_mesa=3", "total_mesa=143", "qtde_vendas_balcao=2", "total_balcao=50", "qtde_vendas_delivery=3",
      "total_delivery=100", "qtde_vendas_comanda=1", "total_comanda=12", "qtde_vendas_pdv=2", "total_pdv=35",
      "total_suprimento=50", "total_retirada=30", "total_outros_creditos=102", "total_outros_debitos=10",
      "total_estorno=70", "total_pagamento_cheque=20", "total_pagamento_outra=120", "total_pagamento_fiado=15",
      // closed sales with movements in the session
      "total_desconto_item=1,5", "total_desconto_venda=5", "total_descontos=6,5", "nro_pessoas=6", "acrescimo_venda=14",
      "valor_couvert=2", "saldo=552", "total_informado=", "diferenca="};
  QStringList nomes;
  for (const QString& e : comuns) nomes << e.section(QLatin1Char('='), 0, 0);
  EXPECT_EQ(campos(lista, nomes), texto(comuns));
  EXPECT_EQ(campos(uma, nomes), texto(comuns));
  // Receivable payments join cash, credit and debit in the list only; the
  // session paid by two debit methods is one row with both.
  const QStringList pagamentos = {"total_pagamento_dinheiro", "total_pagamento_credito", "total_pagamento_debito"};
  EXPECT_EQ(campos(lista, pagamentos),
            texto({"total_pagamento_dinheiro=135", "total_pagamento_credito=40", "total_pagamento_debito=77"}));
  EXPECT_EQ(campos(uma, pagamentos),
            texto({"total_pagamento_dinheiro=95", "total_pagamento_credito=40", "total_pagamento_debito=50"}));

  db::Query qt(&conn());
  qt.SQL.setText(SqlQuantidadesVendasCaixa());
  qt.ParamByName(QStringLiteral("id_caixa")).setAsInteger(7);
  qt.ParamByName(QStringLiteral("id_empresa")).setAsInteger(1);
  qt.Open();
  // Every state counts (the open table and the cancelled sale too).
  EXPECT_EQ(campos(qt, {"qtde_mesa", "qtde_delivery", "qtde_balcao", "qtde_comanda", "qtde_pdv"}),
            texto({"qtde_mesa=3", "qtde_delivery=3", "qtde_balcao=2", "qtde_comanda=1", "qtde_pdv=2"}));
}

TEST_F(ConsultasCaixa, ClosingGridPerPaymentMethod) {
  sessaoCompleta();
  for (int flag : {1, 0}) {
    db::Query q(&conn());
    q.SQL.setText(SqlMovimentosForma());
    q.ParamByName(QStringLiteral("flag_mostrar_pagamentos")).setAsInteger(flag);
    q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(7);
    q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(1);
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
      r << QStringLiteral("%1 %2 %3 %4")
               .arg(q.FieldByName(QStringLiteral("id_forma")).AsString(), q.FieldByName(QStringLiteral("sfi_codigo")).AsString(),
                    q.FieldByName(QStringLiteral("total_forma")).AsString(),
                    q.FieldByName(QStringLiteral("total_forma_db")).AsString());
    // Cash: receipts 60 + 35 (the cancelled sale's 70 out), other credits 20 + 40,
    // withdrawal and other debit out; supplies and the opening amount in neither set.
    const QStringList esperado = {"1 1 115 115", "2 3 40 40", "3 4 65 65", "4 17 30 30", "5 2 20 20", "6 5 24 24",
                                  "7 10 12 12", "8 11 25 25", "9 12 45 45", "10 19 14 14", "11 4 12 12"};
    QStringList comFlag;
    for (const QString& e : esperado) {
      QStringList p = e.split(QLatin1Char(' '));
      if (flag == 0) p[2] = QStringLiteral("0");
      comFlag << p.join(QLatin1Char(' '));
    }
    EXPECT_EQ(texto(r), texto(comFlag)) << "flag " << flag;
  }
}

}  // namespace
