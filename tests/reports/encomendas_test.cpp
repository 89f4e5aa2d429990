// The scheduled orders report against the real server: the groups of the
// scheduled day against a fixed today, the value formula, the sale and cash
// session filters, the end date's first instant, the items without the
// cancelled ones, both reports' models, the empty message and the query error.
#include <gtest/gtest.h>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "reports/forms/TfrmRelatorioEncomendas.h"

namespace {

// Sales 406 to 410 probe the filters. 406 lies exactly on 29/12 00:00:00 and counts, 407 is one
// second later and does not; 410 is one second before the first day, 408 is a table sale and 409
// belongs to another company. The nulls in 402, 403 and 405 test missing amounts and a missing
// schedule.
const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from clientes; delete from materiais where mat_001 in (81, 82);
  insert into clientes (cli_001, emp_001, cli_002) values (1, 1, 'ANA BOLOS'), (2, 1, 'BRUNO');
  insert into materiais (mat_001, emp_001, mat_003) values (81, 1, 'BOLO DE FESTA'), (82, 1, 'DOCINHOS');
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, total_desconto_ifood, taxa_adicional_ifood,
                     data_agendamento, hora_agendamento, finalizou_encomenda, id_caixa_abertura, cli_001, ven_029) values
    (401, 1, 'D', 19, '2026-12-19 08:00:00', 50, 5, 2, '2026-12-19', '23:30', true, 6, 1, 1),
    (402, 1, 'D', 19, '2026-12-19 09:00:00', 30, null, null, '2026-12-18', '10:00', false, 6, 2, 2),
    (403, 1, 'D', 19, '2026-12-20 09:00:00', null, null, 1, '2026-12-20', '08:15', null, 6, 2, 3),
    (404, 1, 'D', 1, '2026-12-22 09:00:00', 20, 0, 0, '2026-12-25', '12:00', false, 7, 1, 4),
    (405, 1, 'D', 1, '2026-12-23 09:00:00', 10, 0, 0, null, null, false, 7, 1, 5),
    (406, 1, 'D', 1, '2026-12-29 00:00:00', 5, 0, 0, '2026-12-19', '07:00', false, 7, 1, 6),
    (407, 1, 'D', 1, '2026-12-29 00:00:01', 5, 0, 0, '2026-12-19', '07:00', false, 7, 1, 7),
    (408, 1, 'M', 1, '2026-12-19 10:00:00', 5, 0, 0, '2026-12-19', '07:00', false, 7, 1, 8),
    (409, 2, 'D', 1, '2026-12-19 10:00:00', 5, 0, 0, '2026-12-19', '07:00', false, 7, 1, 9),
    (410, 1, 'D', 1, '2026-12-18 23:59:59', 5, 0, 0, '2026-12-19', '07:00', false, 7, 1, 10);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values
    (401, 1, 1, 81, 1, 40, 40, 4), (401, 1, 2, 82, 50, 0.2, 10, 2), (401, 1, 3, 82, 25, 0.2, 5, 4),
    (402, 1, 1, 82, 100, 0.3, 30, 4);
)SQL";

class EncomendasTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Today is fixed at 19/12/2026, 15:00, before a form exists, since both the default period and
    // the groups depend on it. Order 401 is scheduled for 23:30 and 406 for 07:00, and both count
    // as today whatever the hour.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(15, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
  }
  void TearDown() override {
    // The clock is set for the whole process, so it has to be cleared or later tests would go on
    // living on that day.
    app::setClock({});
    DbTest::TearDown();
  }
  // Each group with its orders: "group: sale=value/status ...".
  static QStringList grade(TfrmRelatorioEncomendas& f) {
    QStringList r;
    for (int i = 0; i < f.tvEncomendas->topLevelItemCount(); ++i) {
      QTreeWidgetItem* g = f.tvEncomendas->topLevelItem(i);
      QStringList linhas;
      for (int j = 0; j < g->childCount(); ++j)
        linhas << g->child(j)->text(0) + "=" + g->child(j)->text(3) + "/" + g->child(j)->text(6);
      // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
      // returns a value. The group title in the message tells which group was collapsed.
      EXPECT_TRUE(g->isExpanded()) << g->text(0).toStdString();
      r << g->text(0) + ": " + linhas.join(' ');
    }
    return r;
  }
};

// The grouping is a static function of two dates, so this needs neither the fixture nor the
// database. Taking 31 December as today makes tomorrow fall in another month and year, which a
// comparison of day numbers would get wrong. A null date belongs to the old orders.
TEST(EncomendasGrupos, TheScheduledDayAgainstToday) {
  const QDate hoje(2026, 12, 31);
  struct Caso {
    QDate dia;
    const char* grupo;
  } casos[] = {
      {QDate(2026, 12, 30), "1. Encomendas (Antigas)"}, {QDate(), "1. Encomendas (Antigas)"},
      {QDate(2026, 12, 31), "2. Encomendas (Hoje)"},    {QDate(2027, 1, 1), "3. Encomendas (Amanhã)"},
      {QDate(2027, 1, 2), "4. Encomendas (Futuras)"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TfrmRelatorioEncomendas::GrupoAgendamento(c.dia, hoje), QString::fromUtf8(c.grupo)) << c.grupo;
}

TEST_F(EncomendasTest, GroupsFiltersAndTheEndDaysFirstInstant) {
  TfrmRelatorioEncomendas f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Encomendas"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 19));
  // The period proposed is today and the ten days after it. The end is taken as the first instant
  // of that day, so orders placed during 29/12 are left out.
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 29));
  f.FormShow();
  // The value is ven_009 less the discount plus the fee, with null as 0: 401 gives 50 - 5 + 2 = 47
  // and 403 gives 0 - 0 + 1 = 1. Order 405 has no schedule and joins the old ones, and a null
  // finished flag (403) reads as NÃO.
  EXPECT_EQ(grade(f), (QStringList{QString::fromUtf8("1. Encomendas (Antigas): 402=30,00/NÃO 405=10,00/NÃO"),
                                   QString::fromUtf8("2. Encomendas (Hoje): 401=47,00/SIM 406=5,00/NÃO"),
                                   QString::fromUtf8("3. Encomendas (Amanhã): 403=1,00/NÃO"),
                                   QString::fromUtf8("4. Encomendas (Futuras): 404=20,00/NÃO")}));
  // 30 + 10 + 47 + 5 + 1 + 20 = 113 over the six orders.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 113,00"));
  EXPECT_EQ(f.cdsEncomendas->RecordCount(), 6);

  // An empty text means no filter. Session 7 leaves 404, 405 and 406, so 20 + 10 + 5 = 35, because
  // the period still applies and keeps 407 and 410 out. Order 401 was opened in session 6, so
  // asking for it together with session 7 finds nothing: both filters must hold.
  struct Caso {
    const char* venda;
    const char* caixa;
    int linhas;
    const char* total;
  } casos[] = {{"401", "", 1, "Total R$ 47,00"}, {"", "7", 3, "Total R$ 35,00"}, {"401", "7", 0, "Total R$ 0,00"}};
  for (const Caso& c : casos) {
    // Both fields are written in each round, so no filter is carried over from the round before.
    f.edNroVenda->setText(QString::fromLatin1(c.venda));
    f.edNroCaixa->setText(QString::fromLatin1(c.caixa));
    f.btFiltrarClick();
    EXPECT_EQ(f.cdsEncomendas->RecordCount(), c.linhas) << c.venda << "/" << c.caixa;
    EXPECT_EQ(f.lbTotal->text(), QString::fromLatin1(c.total));
  }
}

TEST_F(EncomendasTest, ItemsWithoutTheCancelledOnesAndBothReports) {
  TfrmRelatorioEncomendas f;
  f.FormShow();
  // Loads the items of a single order into frxItens. Order 401 has three, the second of them
  // cancelled.
  f.AbrirItens(401);
  QStringList itens;
  for (f.frxItens->First(); !f.frxItens->Eof(); f.frxItens->Next())
    itens << f.frxItens->FieldByName("Item").AsString() + " " + f.frxItens->FieldByName("NomeProduto").AsString();
  // Items keep their stored numbers, so the cancelled one leaves a gap between 1 and 3 instead of
  // a renumbered list.
  EXPECT_EQ(itens, (QStringList{"1 BOLO DE FESTA", "3 DOCINHOS"}));

  const rel::Relatorio s = f.RelatorioSimples();
  EXPECT_EQ(s.titulo, QStringLiteral("RELATÓRIO ENCOMENDAS - SIMPLES"));
  // Looks up the first table block in the report. The ASSERT guards the pointer, which is
  // dereferenced in the lines below.
  const auto* t = s.primeiro<rel::BlocoTabela>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->quantidadeLinhas(), 6);
  EXPECT_EQ(t->textos()[0], (QStringList{"402", "BRUNO", "30,00", "18/12/2026", "10:00", QString::fromUtf8("NÃO")}));
  // Column 2 holds the value. Its sum must agree with the total block of the report and with the
  // total of 113 on the form.
  EXPECT_DOUBLE_EQ(t->soma(2), 113);
  EXPECT_EQ(s.primeiro<rel::BlocoCampos>()->valor(QStringLiteral("TOTAIS:")), QStringLiteral("113,00"));

  const rel::Relatorio d = f.RelatorioDetalhado();
  EXPECT_EQ(d.titulo, QStringLiteral("RELATÓRIO ENCOMENDAS - DETALHADO"));
  // Per order its line and its items beneath it.
  QStringList linhas;
  // The blocks are of several kinds, and the cast keeps the tables alone. Each row is shortened to
  // its first two cells: sale and customer for an order, item number and product for an item.
  for (const auto& b : d.blocos())
    if (auto* bt = dynamic_cast<const rel::BlocoTabela*>(b.get()))
      for (const QStringList& l : bt->textos()) linhas << l.first() + ":" + l.at(1);
  // Orders follow their scheduled day here, not the groups on the form: 405 has no date and is not
  // next to 402 although both are old. 406 has no items, so its line follows directly after the
  // items of 401.
  EXPECT_EQ(linhas.mid(0, 6), (QStringList{"402:BRUNO", "1:DOCINHOS", "401:ANA BOLOS", "1:BOLO DE FESTA", "3:DOCINHOS",
                                           "406:ANA BOLOS"}));
  EXPECT_EQ(d.primeiro<rel::BlocoCampos>()->valor(QStringLiteral("TOTAIS:")), QStringLiteral("113,00"));
}

TEST_F(EncomendasTest, TheEmptyMessageAndTheQueryError) {
  TfrmRelatorioEncomendas f;
  f.edNroVenda->setText(QStringLiteral("999"));
  f.FormShow();
  {
    ScriptedDialogs d;
    // One message is expected for each of the two report buttons, so an empty list must stop both
    // reports.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhuma registro encontrado, verifique..."));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhuma registro encontrado, verifique..."));
    f.btRelatorioSimplesClick();
    f.btRelatorioDetalhadoClick();
  }
  // Renaming a column that the report reads makes the server itself reject the query, which tests
  // the error path without a fake connection.
  conn().exec(QStringLiteral("alter table venda rename column finalizou_encomenda to finalizou_x"));
  {
    ScriptedDialogs d;
    // Only the start of the message is fixed; what follows comes from the server, so the test
    // looks for the fixed part.
    d.expectMessage(QStringLiteral("Erro")).containing(QStringLiteral("Erro na query: "));
    f.btFiltrarClick();
  }
  // The column gets its name back because the data script inserts into finalizou_encomenda by
  // name.
  conn().exec(QStringLiteral("alter table venda rename column finalizou_x to finalizou_encomenda"));
  EXPECT_EQ(f.cdsEncomendas->RecordCount(), 0);
}

}  // namespace
