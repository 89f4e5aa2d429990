// The payment detail of a cash session against the real server: which
// movements are listed, the totals walk with a return, the filters and the
// Delete that clears a lookup, sorting by a heading both ways, and the form
// opened without a session.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/text/Format.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/forms/TfrmRelatorioCaixaItem.h"
#include "shell/Projeto.h"

namespace {

// Session 5 of company 1: 201 a table paid in cash, 202 a cash return, 203
// still open, 204 cancelled, 205 an iFood delivery, 206 a PDV sale, 207 a
// finished scheduled order; a receipt on account and a movement without
// payment method; session 6 and company 2 hold other payments.
const char* kDados = R"SQL(
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (14, 1, 'ONLINE', 12, 4);
  insert into usuarios (usu_001, usu_002, sit_001) values (10, 'ANA', 4), (11, 'BETO', 4);
  insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_situacao) values
    (5, 1, '2026-12-19 08:00', 0, 4), (6, 1, '2026-12-19 08:00', 0, 4), (5, 2, '2026-12-19 08:00', 0, 4);
  insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura, ven_009, usu_001_1, ven_025, id_ifood_novo,
                     finalizou_encomenda) values
    (201, 1, 'M', 1, 5, 100, 10, 12, null, false), (202, 1, null, 1, 5, 0, 10, null, null, false),
    (203, 1, 'M', 8, 5, 30, 10, 3, null, false), (204, 1, 'B', 2, 5, 40, 10, null, null, false),
    (205, 1, 'D', 1, 5, 15, 11, null, '12345', false), (206, 1, 'P', 1, 5, 25, 11, null, null, false),
    (207, 1, 'B', 19, 5, 10, 10, null, null, true), (208, 1, 'M', 1, 6, 33, 10, null, null, false),
    (201, 2, 'M', 1, 5, 99, 10, null, null, false);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_venda,
                         id_creceber, data) values
    (5, 1, 1, 'E', 'V', 100, 1, 201, null, '2026-12-19 10:00'),
    (5, 1, 2, 'S', 'D', 20, 1, 202, null, '2026-12-19 10:05'),
    (5, 1, 3, 'E', 'V', 30, 2, 203, null, '2026-12-19 10:06'),
    (5, 1, 4, 'E', 'V', 40, 3, 204, null, '2026-12-19 10:07'),
    (5, 1, 5, 'E', 'V', 15, 3, 205, null, '2026-12-19 10:10'),
    (5, 1, 6, 'E', 'V', 25, 2, 206, null, '2026-12-19 10:20'),
    (5, 1, 7, 'E', 'V', 10, 14, 207, null, '2026-12-19 10:30'),
    (5, 1, 8, 'E', 'C', 50, 1, 201, 1, '2026-12-19 10:40'),
    (5, 1, 9, 'E', 'V', 5, null, 201, null, '2026-12-19 10:45'),
    (5, 1, 10, 'E', null, 70, 1, null, null, '2026-12-19 08:00'),
    (6, 1, 1, 'E', 'V', 33, 1, 208, null, '2026-12-19 10:00'),
    (5, 2, 1, 'E', 'V', 99, 1, 201, null, '2026-12-19 10:00');
)SQL";

// Loads the sessions above under a fixed clock. Its two helpers read the rows straight from the
// form's query, so the tests compare what the form lists without going through the grid.
class DetalhePagamentosCaixaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Qt requires an application object before the first widget is built, and the forms in these
    // tests are widgets.
    kvtest::ensureQApplication();
    // 11:00 is later than the movements of the script, the last of which is at 10:45.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(11, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
  }
  void TearDown() override {
    // The clock is set through a free function and outlives the fixture, so it is reset here;
    // otherwise later tests in the process would keep reading 19/12/2026 11:00.
    app::setClock({});
    DbTest::TearDown();
  }
  // Joins the sale numbers in the query's current row order, so a comparison checks the sorting as
  // well as the filter. An empty list gives an empty string.
  static QString vendas(TfrmRelatorioCaixaItem& f) {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("id_venda").AsString();
    q.First();
    return r.join(QLatin1Char(' '));
  }
  // Walks all rows and does not stop at a match: if a sale had several rows, the last one would
  // win. A sale that is not listed gives an empty string.
  static QString campo(TfrmRelatorioCaixaItem& f, int venda, const char* nome) {
    db::Query& q = *f.qrRelatorio;
    QString r;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName("id_venda").AsInteger() == venda) r = q.FieldByName(QString::fromLatin1(nome)).AsString();
    q.First();
    return r;
  }
};

// Of the session's ten movements five remain. Sales 203 (state 8) and 204 (state 2) drop out,
// while 207 stays in state 19 because its scheduled order is finished. The receipt on account, the
// movement without a method and the one without a sale are left out too, so 201 appears once.
TEST_F(DetalhePagamentosCaixaTest, ListsSalePaymentsAndReturnsWithTheTotalsOfTheWalk) {
  TfrmRelatorioCaixaItem f;
  f.IdCaixa = 5;
  f.FormShow();
  EXPECT_EQ(vendas(f), QStringLiteral("201 202 205 206 207"));
  EXPECT_EQ(campo(f, 201, "modulo"), QStringLiteral("MESA"));
  EXPECT_EQ(campo(f, 201, "nomeusuario"), QStringLiteral("ANA"));
  EXPECT_EQ(campo(f, 201, "numeromesa"), QStringLiteral("12"));
  EXPECT_EQ(campo(f, 202, "modulo"), QStringLiteral("DEVOLUÇÃO"));
  // Locate moves the cursor to the row it finds; if sale 202 were missing, the 0.0 would fail the
  // comparison instead of reading another row's value.
  EXPECT_EQ(f.qrRelatorio->Locate(QStringLiteral("id_venda"), QVariantList{202}) ? f.qrRelatorio->FieldByName("valorpgto").AsFloat() : 0.0, -20.0);
  EXPECT_EQ(campo(f, 205, "modulo"), QStringLiteral("DELIVERY"));
  EXPECT_EQ(campo(f, 205, "pedido_ifood"), QStringLiteral("12345"));
  // The return comes out of the cash tile and out of the total: 100 in cash and
  // a return of 20 show 80 and a row of -20.
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("80,00"));
  EXPECT_EQ(f.lbCredito->text(), QStringLiteral("25,00"));
  EXPECT_EQ(f.lbDebito->text(), QStringLiteral("15,00"));
  EXPECT_EQ(f.lbOnline->text(), QStringLiteral("10,00"));
  EXPECT_EQ(f.lbPrazo->text(), QStringLiteral("0,00"));
  EXPECT_EQ(f.lbCortesia->text(), QStringLiteral("0,00"));
  // The tiles add up to it: 80 + 25 + 15 + 10 + 0 + 0 = 130.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 130,00"));
  // The total is the sum of the listed rows, as an independent query of the
  // session's sale payments and returns gives it.
  auto r = conn().exec(QStringLiteral(
      "select sum(case when c.classificacao = 'D' then -c.valor else c.valor end) from caixaitem c "
      "  join venda v on v.ven_001 = c.id_venda and v.emp_001 = c.id_empresa "
      " where c.id_caixa = 5 and c.id_empresa = 1 and c.id_creceber is null and c.id_formapgto is not null "
      "   and c.classificacao in ('V', 'D') "
      "   and (v.sit_001 not in (2, 6, 8, 19, 21) or (v.sit_001 = 19 and v.finalizou_encomenda))"));
  // The query reaches the same figure by rows, negating class D: 100 - 20 + 15 + 25 + 10 = 130.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ ") + txt::FormatFloat(QStringLiteral("#,##0.00"), r->value(0, 0).toDouble()));
  EXPECT_EQ(f.qrRelatorio->RecNo(), 1);  // back on the first row
}

TEST_F(DetalhePagamentosCaixaTest, TheFiltersAndDeleteClearingALookup) {
  TfrmRelatorioCaixaItem f;
  f.IdCaixa = 5;
  f.FormShow();
  // In the lookups -1 stands for no choice, and a sale number of 0 filters as little as an empty
  // one. User 10 with method 1 loses 207, which was paid with method 14; user 11 with method 1
  // gets nothing, as 205 and 206 used methods 3 and 2.
  const struct {
    int usuario;
    int forma;
    const char* venda;
    const char* integracao;
    const char* lista;
  } casos[] = {{11, -1, "", "", "205 206"},   {-1, 3, "", "", "205"},        {-1, -1, "201", "", "201"},
               {-1, -1, "0", "", "201 202 205 206 207"}, {-1, -1, "", "12345", "205"}, {10, 1, "", "", "201 202"},
               {11, 1, "", "", ""}};
  // Each round sets all four filters, so no choice carries over from the case before.
  for (const auto& c : casos) {
    f.lkUsuario->setChave(c.usuario);
    f.lkPagamento->setChave(c.forma);
    f.edVenda->setText(QString::fromLatin1(c.venda));
    f.edIdIntegracao->setText(QString::fromLatin1(c.integracao));
    f.FiltrarPagamentos();
    EXPECT_EQ(vendas(f), QString::fromLatin1(c.lista)) << c.usuario << "/" << c.forma << "/" << c.venda;
  }
  f.lkUsuario->setChave(11);
  f.lkPagamento->setChave(-1);
  f.FiltrarPagamentos();
  ASSERT_EQ(vendas(f), QStringLiteral("205 206"));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers at once and leaves ownership with the caller, so the event can live on the
  // stack and the lookup can be checked on the next line.
  QCoreApplication::sendEvent(f.lkUsuario, &del);
  EXPECT_EQ(f.lkUsuario->Chave(), -1);
  f.edVenda->clear();
  f.edIdIntegracao->clear();
  f.FiltrarPagamentos();
  EXPECT_EQ(vendas(f), QStringLiteral("201 202 205 206 207"));
}

// The clicks build on each other within one form. By value the rows run -20, 10, 15, 25, 100,
// hence 202 207 205 206 201, and the next click reverses them. FormaPgto leaves the order
// untouched, and a newly clicked sortable column starts ascending, as data does after the
// descending id_venda.
TEST_F(DetalhePagamentosCaixaTest, AHeadingClickSortsBothWaysOnlyTheSortableColumns) {
  TfrmRelatorioCaixaItem f;
  f.IdCaixa = 5;
  f.FormShow();
  const struct {
    const char* campo;
    const char* lista;
  } cliques[] = {{"ValorPgto", "202 207 205 206 201"}, {"ValorPgto", "201 206 205 207 202"},
                 {"ValorPgto", "202 207 205 206 201"}, {"FormaPgto", "202 207 205 206 201"},
                 {"id_venda", "201 202 205 206 207"},  {"id_venda", "207 206 205 202 201"},
                 {"data", "201 202 205 206 207"}};
  for (const auto& c : cliques) {
    f.cxGridColumnHeaderClick(QString::fromLatin1(c.campo));
    EXPECT_EQ(vendas(f), QString::fromLatin1(c.lista)) << c.campo;
  }
}

TEST_F(DetalhePagamentosCaixaTest, OpenedWithoutASessionItListsTheCurrentCashSession) {
  // Has to be set before FormShow, after which the form's own IdCaixa, not assigned here, is
  // expected to be 6. That session holds a single payment, 33 for sale 208.
  Projeto.iIDCaixa = 6;
  TfrmRelatorioCaixaItem f;
  f.FormShow();
  EXPECT_EQ(f.IdCaixa, 6);
  EXPECT_EQ(vendas(f), QStringLiteral("208"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 33,00"));
}

}  // namespace
