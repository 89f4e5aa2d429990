// The daily and monthly sales against the real server: the rows and the three
// labels (each sale with its service or delivery fee once, the ticket to the
// cent, the courtesy of the listed sales taken off the net, only the sales of
// the session company that were made), the months ordered as their text
// across a year boundary, the print model, an invalid month field and an
// empty period.
#include <gtest/gtest.h>

#include "PdfTexto.h"
#include "ScriptedDialogs.h"
#include "RelatorioFixture.h"
#include "platform/app/Clock.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioVendasAnual.h"
#include "reports/forms/TfrmRelatorioVendasDiaria.h"

namespace {

// 2/12: 301 a table (items 36, its service fee 4 kept apart from ven_009), 303
// active at the day's last half second, 313 a delivery (items 25, its fee 5
// inside ven_009 too); a pre-billed table, a cancelled and an open sale do not
// count. 3/12: 307 a scheduled order finished (paid in courtesy), 314; 306 is
// another company's. 308 at midnight after the 19th, 309 the day before the 1st.
const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from caixaitem; delete from caixa;
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (19, 1, 'CORTESIA', 19, 4);
  insert into caixa (id_caixa, id_empresa) values (1, 1);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_008, finalizou_encomenda) values
    (301, 1, 'M', 1,  '2026-12-02 10:00:00', 36, 4, null),
    (302, 1, 'M', 21, '2026-12-02 11:00:00', 30, 0, null),
    (303, 1, 'B', 4,  '2026-12-02 23:59:59.5', 30, 0, null),
    (313, 1, 'D', 1,  '2026-12-02 20:00:00', 30, 5, null),
    (304, 1, 'B', 2,  '2026-12-02 12:00:00', 500, 0, null),
    (305, 1, 'B', 0,  '2026-12-02 12:00:00', 500, 0, null),
    (306, 2, 'B', 1,  '2026-12-03 09:00:00', 50, 0, null),
    (314, 1, 'B', 1,  '2026-12-03 09:00:00', 50, 0, null),
    (307, 1, 'D', 19, '2026-12-03 10:00:00', 10, 0, true),
    (308, 1, 'B', 1,  '2026-12-20 00:00:00', 1000, 0, null),
    (309, 1, 'B', 1,  '2026-11-30 23:59:59', 1000, 0, null),
    (310, 1, 'B', 1,  '2027-01-10 10:00:00', 70, 0, null),
    (311, 1, 'B', 1,  '2027-02-28 23:59:59.9', 20, 0, null),
    (312, 1, 'B', 1,  '2027-03-01 00:00:00', 1000, 0, null);
  insert into vendaitem (ven_001, emp_001, ite_001, ite_002, ite_003, ite_005, sit_001)
    select ven_001, emp_001, 1, 1, ven_009 - case when ven_024 = 'D' then ven_008 else 0 end,
           ven_009 - case when ven_024 = 'D' then ven_008 else 0 end, 4 from venda;
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, data, id_formapgto, id_venda, classificacao) values
    (1, 1, 1, 'E', 40,   '2026-12-02 10:05:00', 1, 301, 'V'),
    (1, 1, 2, 'E', 10,   '2026-12-03 10:05:00', 19, 307, 'V'),
    (1, 1, 3, 'E', 2.5,  '2026-12-05 10:05:00', 19, 999, 'V'),
    (1, 1, 4, 'S', 99,   '2026-12-03 10:05:00', 19, null, 'S'),
    (1, 1, 5, 'E', 5,    '2027-01-31 23:00:00', 19, 310, 'V');
)SQL";

class VendasPeriodoTest : public kvtest::RelatorioFixture {
 protected:
  VendasPeriodoTest() : RelatorioFixture(kDados) {}
  // Each row: "key gross count courtesy net ticket".
  static QStringList linhas(TfrmRelatorioVendasPeriodo& f) {
    QStringList r;
    db::MemTable& t = *f.cdsDados;
    for (t.First(); !t.Eof(); t.Next())
      r << QStringList{t.FieldByName("data").AsString(), QString::number(t.FieldByName("totalvenda").AsFloat()),
                       t.FieldByName("qtdevendas").AsString(), QString::number(t.FieldByName("cortesia").AsFloat()),
                       QString::number(t.FieldByName("totalliquido").AsFloat()),
                       QString::number(t.FieldByName("ticketmedio").AsFloat())}
               .join(' ');
    return r;
  }
  static QStringList rotulos(TfrmRelatorioVendasPeriodo& f) {
    return {f.lbQuantidade->text(), f.lbTotal->text(), f.lbCortesia->text()};
  }
};

TEST(VendasPeriodoTicket, CentsWithHalvesToEven) {
  struct Caso {
    double liquido;
    long long quantidade;
    double ticket;
  } casos[] = {{100, 3, 33.33}, {0.5, 2, 0.25}, {0.75, 2, 0.38}, {0.25, 2, 0.12}, {50, 2, 25}, {10, 0, 0},
               {-10, 3, -3.33}};
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(TfrmRelatorioVendasPeriodo::TicketMedio(c.liquido, c.quantidade), c.ticket) << c.liquido;
}

TEST_F(VendasPeriodoTest, DailyRowsAndLabels) {
  TfrmRelatorioVendasDiaria f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas Diarias"));
  EXPECT_EQ(f.dtInicial->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFinal->date(), QDate(2026, 12, 19));
  // Filtered on creation. Day 2: 40 + 30 + 30 in three sales (the table's
  // fee in, the delivery's once) gives 33.33; day 3 takes the finished order's
  // 10.00 of courtesy off the net.
  EXPECT_EQ(linhas(f), (QStringList{"02/12/2026 100 3 0 100 33.33", "03/12/2026 60 2 10 50 25"}));
  // The labels are the sums of the rows.
  EXPECT_EQ(rotulos(f), (QStringList{"Quantidade Total: 5", "   Total Venda R$: 150,00",
                                     QString::fromUtf8("*Cortesia não interfere na soma do total: R$ 10,00")}));
  // The gross against an independent query of the company's sales that were made.
  auto q = conn().exec(QStringLiteral(
      "select count(*), sum((select sum(i.ite_005) from vendaitem i where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 "
      "                       and i.sit_001 = 4) + coalesce(v.ven_008, 0) - coalesce(nullif(v.desconto_total, 0), v.ven_007, 0)) "
      "  from venda v where v.emp_001 = 1 and v.ven_004 >= '2026-12-01' and v.ven_004 < '2026-12-20' "
      "   and (v.sit_001 in (1, 4) or (v.sit_001 = 19 and v.finalizou_encomenda))"));
  EXPECT_EQ(q->value(0, 0).toInt(), 5);
  EXPECT_DOUBLE_EQ(q->value(0, 1).toDouble(), 160.0);

  f.dtInicial->setDate(QDate(2026, 12, 3));
  f.dtFinal->setDate(QDate(2026, 12, 3));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f), (QStringList{"03/12/2026 60 2 10 50 25"}));
  EXPECT_EQ(rotulos(f).at(1), QStringLiteral("   Total Venda R$: 50,00"));

  // A period without sales: an empty grid and zero totals.
  f.dtInicial->setDate(QDate(2026, 6, 1));
  f.dtFinal->setDate(QDate(2026, 6, 30));
  f.btFiltrarClick();
  EXPECT_TRUE(linhas(f).isEmpty());
  EXPECT_EQ(rotulos(f), (QStringList{"Quantidade Total: 0", "   Total Venda R$: 0,00",
                                     QString::fromUtf8("*Cortesia não interfere na soma do total: R$ 0,00")}));
}

TEST_F(VendasPeriodoTest, TheDailyPrintModel) {
  TfrmRelatorioVendasDiaria f;
  const rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QString::fromUtf8("RELATÓRIO DE VENDAS DIÁRIAS"));
  EXPECT_EQ(r.expandir(r.cabecalho.join('|')), QStringLiteral("DATA INICIAL: 01/12/2026|DATA FINAL: 19/12/2026"));
  const auto* t = r.primeiro<rel::BlocoTabela>();
  ASSERT_NE(t, nullptr);
  QStringList titulos;
  for (const rel::Coluna& c : t->colunas) titulos << c.titulo;
  EXPECT_EQ(titulos, (QStringList{"DATA", "Total Bruto", QString::fromUtf8("Ticket Médio"), QString::fromUtf8("Total Líquido")}));
  ASSERT_EQ(t->quantidadeLinhas(), 2);
  EXPECT_EQ(t->textos()[0], (QStringList{"02/12/2026", "R$ 100,00", "R$ 33,33", "R$ 100,00"}));
  EXPECT_EQ(t->textos()[1], (QStringList{"03/12/2026", "R$ 60,00", "R$ 25,00", "R$ 50,00"}));
  EXPECT_EQ(r.primeiro<rel::BlocoCampos>()->valor(QStringLiteral("TOTAIS:")), QStringLiteral("R$ 150,00"));
  // The printed A4 carries the same figures.
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* texto : {"R$ 100,00", "R$ 33,33", "R$ 60,00", "R$ 50,00", "R$ 150,00"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto << "\n" << pdf.toStdString();
}

TEST_F(VendasPeriodoTest, MonthsInTheOrderOfTheirText) {
  app::setClock([] { return QDateTime(QDate(2027, 2, 15), QTime(9, 0)); });
  TfrmRelatorioVendasAnual f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas Mensal"));
  EXPECT_EQ(f.edMesInicial->text(), QStringLiteral("01/2027"));
  EXPECT_EQ(f.edMesFinal->text(), QStringLiteral("02/2027"));
  EXPECT_EQ(linhas(f), (QStringList{"01/2027 70 1 5 65 65", "02/2027 20 1 0 20 20"}));

  f.edMesInicial->setText(QStringLiteral("12/2026"));
  f.btFiltrarClick();
  // December of the earlier year comes after January and February of the later one.
  // The whole month counts (its 20th too); 1150 in 6 sales is 191.67.
  EXPECT_EQ(linhas(f),
            (QStringList{"01/2027 70 1 5 65 65", "02/2027 20 1 0 20 20", "12/2026 1160 6 10 1150 191.67"}));
  EXPECT_EQ(rotulos(f), (QStringList{"Quantidade Total: 8", "   Total Venda R$: 1235,00",
                                     QString::fromUtf8("*Cortesia não interfere na soma do total: R$ 15,00")}));

  const rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QString::fromUtf8("RELATÓRIO DE VENDAS MENSAL"));
  EXPECT_EQ(r.expandir(r.cabecalho.join('|')), QStringLiteral("DATA INICIAL: 12/2026|DATA FINAL: 02/2027"));
  EXPECT_EQ(r.primeiro<rel::BlocoTabela>()->textos()[2],
            (QStringList{"12/2026", "R$ 1160,00", "R$ 191,67", "R$ 1150,00"}));
  EXPECT_EQ(r.primeiro<rel::BlocoCampos>()->valor(QStringLiteral("TOTAIS:")), QStringLiteral("R$ 1.235,00"));
}

TEST_F(VendasPeriodoTest, AnInvalidMonthFiltersNothing) {
  TfrmRelatorioVendasAnual f;
  const QStringList antes = linhas(f);
  ASSERT_EQ(antes.size(), 2);  // November and December
  struct Caso {
    const char* inicial;
    const char* final_;
    const char* mensagem;
  } casos[] = {{"13/2026", "12/2026", "'01/13/2026' não é uma data válida"},
               {"01/2026", "00/2026", "'01/00/2026' não é uma data válida"},
               {"01/2026", "/", "'01//' não é uma data válida"}};
  for (const Caso& c : casos) {
    f.edMesInicial->setText(QString::fromUtf8(c.inicial));
    f.edMesFinal->setText(QString::fromUtf8(c.final_));
    try {
      f.btFiltrarClick();
      ADD_FAILURE() << "no error for " << c.inicial << " " << c.final_;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(linhas(f), antes) << c.inicial;
  }
}

}  // namespace
