// Deliveries per courier against the real server: the rows per courier (and
// the one without), the cash session and courier filters set and cleared, the
// averages, and the slip on the capture printer at 32 and 48 columns; a
// failing printer prints nothing and is left deactivated.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "printing/impressoras_teste.h"
#include "reports/Slip.h"
#include "reports/forms/TfrmRelatorioEntregasPorEntregador.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

using imptest::Ouro;

// The narrow layout uses columns of 20, 5 and 7 characters. The name is cut at 20 ("FRANCISCO
// XAVIER MEN"), the operator CAIXA1 loses its last character to fit the line of 32, and the years
// have two digits. The bar ending each line makes trailing blanks visible.
const char* kSlip32 = R"(</zera></ae>         PIZZARIA BELLA         |
Imp: 19/12/2026 10:00 Ope: CAIXA|
    ENTREGAS POR ENTREGADOR     |
      19/12/26 à 19/12/26       |
--------------------------------|
ENTREGADOR          QTDE.  TOTAL|
--------------------------------|
FRANCISCO XAVIER MEN    1  10,00|
JOAO MOTO               2  13,50|
                        1   5,00|
--------------------------------|
TOTAL QTDE.: 4|
TOTAL GERAL: R$ 28,50|
--------------------------------|
</corte>|
|)";

// The wide layout has room for 33, 5 and 10 characters, so names and operator are printed in full
// and years have four digits. Rules are written as a printer tag here and not as dashes.
// Quantities and amounts are the same in both: 1 + 2 + 1 = 4 and 10 + 13.50 + 5 = 28.50.
const char* kSlip48 = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
            ENTREGAS POR ENTREGADOR             |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
ENTREGADOR                       QTDE.     TOTAL|
</linha_simples>|
FRANCISCO XAVIER MENDONCA            1     10,00|
JOAO MOTO                            2     13,50|
                                     1      5,00|
</linha_simples>|
TOTAL QTDE.: 4|
TOTAL GERAL: R$ 28,50|
</linha_simples>|
</corte>|
|)";

// Couriers: 20 and 21 active, 22 inactive, 23 no courier. Sales of 19/12/2026
// (101 to 104 count; 105 cancelled, 106 a table, 107 and 108 outside the day,
// 109 still in production).
const char* kDados = R"SQL(
  update empresas set emp_003 = 'PIZZARIA BELLA' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, sit_001, b_funcao_entregador) values
    (20, 'JOAO MOTO', 4, true), (21, 'FRANCISCO XAVIER MENDONCA', 4, true),
    (22, 'PEDRO INATIVO', 2, true), (23, 'ANA CAIXA', 4, false);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_008, valor_couvert_f, valor_couvert_m,
                     id_entregador, id_caixa_abertura, data_saida, data_entrega) values
    (101, 1, 'D', 1, '2026-12-19 00:00:00', 50, 7, null, null, 20, 5, '2026-12-19 12:00', '2026-12-19 12:30'),
    (102, 1, 'D', 1, '2026-12-19 23:59:59.7', 30, 8, 1, 0.5, 20, 6, '2026-12-19 20:00', null),
    (103, 2, 'D', 1, '2026-12-19 12:00:00', 100, 10, 0, 0, 21, 5, '2026-12-19 12:00', '2026-12-19 12:40'),
    (104, 1, 'D', 1, '2026-12-19 13:00:00', 20, 5, null, null, null, 5, null, null),
    (105, 1, 'D', 2, '2026-12-19 13:00:00', 20, 5, null, null, 20, 5, null, null),
    (106, 1, 'M', 1, '2026-12-19 13:00:00', 20, 5, null, null, 20, 5, null, null),
    (107, 1, 'D', 1, '2026-12-20 00:00:00', 20, 5, null, null, 20, 5, null, null),
    (108, 1, 'D', 1, '2026-12-18 23:59:59', 20, 5, null, null, 20, 5, null, null),
    (109, 1, 'D', 8, '2026-12-19 13:00:00', 20, 5, null, null, 21, 5, null, null);
)SQL";

// Besides the database, the slip depends on state that outlives a form: the clock, the company
// query of the menu and the name of the user. SetUp brings all three to known values before a test
// creates its form.
class EntregasPorEntregadorTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The 12 seconds are there to show that the slip prints hours and minutes alone.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 12)); });
    conn().execScript(QString::fromUtf8(kDados));
    // The menu's company query is shared between tests. Closing it after the script makes sure the
    // name just written, PIZZARIA BELLA, is read and not a row left open earlier.
    frmmenu().qrEmpresa().Close();
    // The slip prints this name as the operator.
    Projeto.sUsuario = QStringLiteral("CAIXA1");
  }
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }
  // "name qty fees avgFee avgTime" per row, as listed.
  static QStringList linhas(TfrmRelatorioEntregasPorEntregador& f) {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    // The fields are read as plain text, so a fee appears as "13,5" here and as "13,50" in the
    // grid. All six values go into one arg() call, which replaces the markers in a single pass, so
    // a percent sign in a name could do no harm.
    for (q.First(); !q.Eof(); q.Next())
      r << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(q.FieldByName("nome_entregador").AsString(), q.FieldByName("quantidadeentregas").AsString(),
                    q.FieldByName("totaltaxas").AsString(), q.FieldByName("mediataxa").AsString(),
                    q.FieldByName("mediavalor").AsString(), q.FieldByName("mediatempoentrega").AsString());
    return r;
  }
};

// Creating the form is enough to get the list; FormShow is not called. The courier 22 is inactive
// and 23 is no courier, so the lookup offers two names, sorted alphabetically.
TEST_F(EntregasPorEntregadorTest, RowsPerCourierIncludingTheDeliveriesWithoutOne) {
  TfrmRelatorioEntregasPorEntregador f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatórios de Entregas por Entregador"));
  EXPECT_EQ(f.edCaixa->text(), QStringLiteral("0"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 19));
  // A key of -1 stands for no courier chosen, which lists them all.
  EXPECT_EQ(f.lkEntregador->Chave(), -1);
  // Only the active couriers are offered.
  ASSERT_EQ(f.lkEntregador->count(), 2);
  EXPECT_EQ(f.lkEntregador->itemText(0), QStringLiteral("FRANCISCO XAVIER MENDONCA"));
  EXPECT_EQ(f.lkEntregador->itemText(1), QStringLiteral("JOAO MOTO"));
  // Listed on creation: every company, both edges of the day, the fee less the
  // cover charges; a delivery without a delivery time adds nothing to the time
  // but counts in the divisor.
  EXPECT_EQ(linhas(f), (QStringList{QStringLiteral("FRANCISCO XAVIER MENDONCA 1 10 10 100 00:40:00"),
                                    QStringLiteral("JOAO MOTO 2 13,5 6,75 40 00:15:00"),
                                    QStringLiteral(" 1 5 5 20 00:00:00")}));
  // For JOAO MOTO the fees are 7 and 8 - 1 - 0.50 = 6.50, together 13.50 and on average 6.75. The
  // average sale is (50 + 30) / 2 = 40. Only the first of his two deliveries has a delivery time,
  // so 30 minutes / 2 gives 00:15:00.
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(1, 2), QStringLiteral("13,50"));
  EXPECT_EQ(f.cxGrid->gridModel()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Tempo Médio"));
  int tecla = Qt::Key_Escape;
  f.FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_TRUE(f.Fechado());
}

// A delivery without a fee recorded counts with a fee of 0, not an empty one.
TEST_F(EntregasPorEntregadorTest, ADeliveryWithoutAFeeRecordedCountsZero) {
  // Session 5 and courier 20 leave sale 101 alone, so the changed fee decides both the fee total
  // and its average. A null passed through would show as blank text instead of 0.
  conn().execScript(QStringLiteral("update venda set ven_008 = null where ven_001 = 101 and emp_001 = 1"));
  TfrmRelatorioEntregasPorEntregador f;
  f.edCaixa->setText(QStringLiteral("5"));
  f.lkEntregador->setChave(20);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f), QStringList{QStringLiteral("JOAO MOTO 1 0 0 50 00:30:00")});
}

TEST_F(EntregasPorEntregadorTest, SessionAndCourierFiltersSetAndCleared) {
  TfrmRelatorioEntregasPorEntregador f;
  f.edCaixa->setText(QStringLiteral("5"));
  f.btFiltrarClick();
  // Sale 102 was opened in session 6 and drops out, which leaves JOAO MOTO with one delivery, a
  // fee of 7 and the full 30 minutes. The row without a courier stays, as the session filter does
  // not ask for one.
  EXPECT_EQ(linhas(f), (QStringList{QStringLiteral("FRANCISCO XAVIER MENDONCA 1 10 10 100 00:40:00"),
                                    QStringLiteral("JOAO MOTO 1 7 7 50 00:30:00"),
                                    QStringLiteral(" 1 5 5 20 00:00:00")}));
  f.lkEntregador->setChave(20);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f), QStringList{QStringLiteral("JOAO MOTO 1 7 7 50 00:30:00")});
  // 0 means no session filter, the same value the form starts with, so the second delivery comes
  // back while the courier filter stays in force.
  f.edCaixa->setText(QStringLiteral("0"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f), QStringList{QStringLiteral("JOAO MOTO 2 13,5 6,75 40 00:15:00")});
  // Delete in the lookup clears the courier: the next filter lists them all.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the key of the lookup can be checked on the
  // next line. The list itself changes at the next filter click.
  QCoreApplication::sendEvent(f.lkEntregador, &del);
  EXPECT_EQ(f.lkEntregador->Chave(), -1);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f).size(), 3);
  // A session nobody has: an empty grid, no message.
  ScriptedDialogs d;
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  EXPECT_TRUE(f.qrRelatorio->IsEmpty());
  EXPECT_TRUE(d.shown().empty());
}

TEST_F(EntregasPorEntregadorTest, GoldenSlipsOnTheCapturePrinter) {
  // The column count picks the layout by value and not by size: 42 gives the narrow slip while 40
  // gives the wide one.
  struct Caso {
    int colunas;
    const char* esperado;
  } casos[] = {{32, kSlip32}, {42, kSlip32}, {48, kSlip48}, {40, kSlip48}};
  for (const Caso& c : casos) {
    // The width has to be in the printer settings before MontarSlip is called, as LarguraSlipCaixa
    // reads it from there.
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), c.colunas);
    TfrmRelatorioEntregasPorEntregador f;
    const QString slip = f.MontarSlip(rel::LarguraSlipCaixa());
    EXPECT_TRUE(slip == Ouro(c.esperado)) << c.colunas << ": " << imptest::Diferenca(slip, Ouro(c.esperado));
    // A new capture printer per round starts with no jobs, so the count of 1 below belongs to this
    // click.
    imptest::Impressoras imp;
    f.btImprimirClick();
    ASSERT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1) << c.colunas;
    const QString impresso = imp.textos(QStringLiteral("CAIXA")).value(0);
    EXPECT_TRUE(impresso.contains(QStringLiteral("TOTAL GERAL: R$ 28,50"))) << impresso.toStdString();
    // The slip text still holds tags such as </corte>, while the captured job must hold what the
    // printer gets after translation.
    EXPECT_FALSE(impresso.contains(QStringLiteral("</"))) << "tags are translated";
    EXPECT_FALSE(imp.p.Ativo());
  }
}

TEST_F(EntregasPorEntregadorTest, EmptyListPrintsNothingAndAFailingPrinterIsDeactivated) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioEntregasPorEntregador f;
  imptest::Impressoras imp;
  ScriptedDialogs d;  // the report itself shows nothing
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  f.btImprimirClick();
  // With no rows the printer must not even be tried: neither a job nor an attempt is recorded.
  EXPECT_TRUE(imp.jobs.isEmpty());
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("CAIXA")), 0);

  f.edCaixa->setText(QStringLiteral("0"));
  f.btFiltrarClick();
  // From here on the capture printer refuses the CAIXA queue. The list has rows again, so the
  // click gets as far as the printer, and the failure comes from there.
  imp.recusadas << QStringLiteral("CAIXA");
  f.btImprimirClick();
  EXPECT_TRUE(imp.jobs.isEmpty());
  // A single attempt, without a retry. The printer must end up deactivated as it does after a
  // successful print, or it would stay active for the next job.
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("CAIXA")), 1);
  EXPECT_FALSE(imp.p.Ativo());
  ASSERT_EQ(imp.status.size(), 1);
  // The error is reported as a status text and not in a dialog. Its ending depends on the failure,
  // so just the prefix is compared.
  EXPECT_TRUE(imp.status[0].startsWith(QStringLiteral("Erro Impressora POS: "))) << imp.status[0].toStdString();
  EXPECT_TRUE(d.shown().empty());
}

}  // namespace
