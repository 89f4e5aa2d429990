// The audit family against the real server: for each member, a table of
// filters gives the listed rows and the total labels; the period edges
// (23:59:59 in, midnight of the next day out, the discount's end date),
// number filters that are no number, the user cleared with "X" or Delete,
// the rounded panels and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "DadosClientesAuditoria.h"
#include "reports/forms/TfrmRelatorioAuditoria.h"

namespace {

// Each test hands a class name and a table of filter rows to conferir, which drives the form the
// way a user would and compares the grid rows and the total labels. Tests then open a second,
// untouched form to check the columns and the opening state. Rows, users and dates come from the
// base fixture, so a change to its data moves the expected ids and sums here.
class RelatoriosAuditoriaTest : public FixtureClientesAuditoria {
 protected:
  // The join adds no spaces of its own, so any space around a bar in the expected texts belongs to
  // the labels. A form with no total labels yields an empty string.
  static QString totais(TfrmRelatorioAuditoria& f) {
    QStringList r;
    for (QLabel* l : f.lbTotais) r << l->text();
    return r.join(QLatin1Char('|'));
  }
  // One row of filters with its expected result. A usuario of -1 means no user; numero and
  // terceiro are ignored by forms that lack the matching field.
  struct Caso {
    QDate inicio;
    QDate fim;
    int usuario;
    const char* numero;
    const char* terceiro;  // product text or waiter id
    const char* esperado;
    const char* totais;
  };
  // One form serves all rows of a table, so each row must set every filter the form has, or a
  // value from the row before would still narrow the list. Fields that a member does not have are
  // null pointers and are skipped.
  void conferir(const QString& classe, const char* campo, const std::vector<Caso>& casos) {
    auto dlg = CriarFormulario(classe, nullptr);
    auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
    for (const Caso& c : casos) {
      f.dtInicio->setDate(c.inicio);
      f.dtFim->setDate(c.fim);
      f.lkUsuario->setChave(c.usuario);
      if (f.edNumero) f.edNumero->setText(QString::fromUtf8(c.numero));
      if (f.edProduto) f.edProduto->setText(QString::fromUtf8(c.terceiro));
      // An empty text turns into key 0 here, and such rows expect the transfers of all waiters.
      if (f.lkGarcom) f.lkGarcom->setChave(QString::fromUtf8(c.terceiro).toInt());
      f.btFiltrarClick();
      // The values are compared as one space-separated string, so the order of the rows counts as
      // well as their presence; no rows gives an empty string.
      EXPECT_EQ(linhas(*f.qrRelatorio, {QString::fromLatin1(campo)}), QString::fromUtf8(c.esperado))
          << classe.toStdString() << " " << c.usuario << "/" << c.numero << "/" << c.terceiro;
      EXPECT_EQ(totais(f), QString::fromUtf8(c.totais)) << classe.toStdString() << " " << c.esperado;
    }
  }
  // The 19th plays today for the forms, and the other days sit around it to probe the period's
  // edges.
  const QDate d17{2026, 12, 17}, d18{2026, 12, 18}, d19{2026, 12, 19}, d20{2026, 12, 20};
};

TEST_F(RelatoriosAuditoriaTest, SaleCancellationsByPeriodUserAndSaleNumber) {
  // Cancellation 1 is worth 65,00 and 2 is worth 4,00, hence 69,00 for the day. A period without
  // rows must still show 0,00 rather than a blank label.
  conferir(QStringLiteral("TfrmRelatorioCancelamentosVenda"), "id",
           {{d19, d19, -1, "", "", "1 2", "Total R$: 69,00"},
            {d19, d19, 10, "", "", "1", "Total R$: 65,00"},
            {d19, d19, -1, "302", "", "2", "Total R$: 4,00"},
            {d19, d19, -1, "0", "", "1 2", "Total R$: 69,00"},    // 0 is no sale
            {d19, d19, -1, "abc", "", "1 2", "Total R$: 69,00"},  // nor is text
            {d18, d20, 10, "", "", "1 3 4", "Total R$: 123,00"},
            {d17, d17, -1, "", "", "", "Total R$: 0,00"}});
}

// The end day's last second is in whole: a cancellation at 23:59:59.5 counts,
// as the independent query of the day finds it.
TEST_F(RelatoriosAuditoriaTest, TheEndDaysLastSecondIsInWhole) {
  // This runs before conferir creates the form, so its query already sees the moved row. An upper
  // bound of "<= 23:59:59" would miss the extra half second and leave only 65,00.
  conn().execScript(QStringLiteral("update cancelamentos set data = '2026-12-19 23:59:59.5' where id = 2"));
  conferir(QStringLiteral("TfrmRelatorioCancelamentosVenda"), "id", {{d19, d19, -1, "", "", "1 2", "Total R$: 69,00"}});
  // A half-open range, from midnight to before the next midnight, gives the day's sum without
  // relying on the form's own SQL.
  auto q = conn().exec(QStringLiteral(
      "select sum(valor) from cancelamentos where data >= '2026-12-19' and data < '2026-12-20'"));
  EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), 69.0);
}

TEST_F(RelatoriosAuditoriaTest, ItemCancellationsWithTheProductByCodeOrNamePart) {
  // Product text that finds no product, a stray quote included, leaves the list unfiltered instead
  // of emptying it. Filters combine: 789 alone gives items 1 and 2, and sale 306 narrows that to
  // 2.
  conferir(QStringLiteral("TfrmRelatorioCancelamentosItem"), "id",
           {{d19, d19, -1, "", "", "1 2 3", "Quantidade 4,50  | Total R$: 20,50"},
            {d19, d19, -1, "", "789", "1 2", "Quantidade 2,50  | Total R$: 12,50"},
            {d19, d19, -1, "", "AGUA", "3", "Quantidade 2,00  | Total R$: 8,00"},
            {d19, d19, -1, "", "999", "1 2 3", "Quantidade 4,50  | Total R$: 20,50"},  // locates nothing
            {d19, d19, -1, "", "'; drop table x; --", "1 2 3", "Quantidade 4,50  | Total R$: 20,50"},
            {d19, d19, 11, "", "", "2", "Quantidade 1,50  | Total R$: 7,50"},
            {d19, d19, -1, "306", "789", "2", "Quantidade 1,50  | Total R$: 7,50"},
            {d18, d18, -1, "", "100", "4", "Quantidade 1,00  | Total R$: 50,00"}});
  // No filter is set or clicked on this new form, so the rows read below show that the query is
  // already open after creation, on the 19th's items.
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioCancelamentosItem"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
  EXPECT_EQ(linhas(*f.qrRelatorio, {"produto"}), QStringLiteral("COCA COLA 350 COCA COLA 350 AGUA MINERAL"));
  // Names contain spaces themselves: this is three rows, CAIXA ANA, GARCOM JOAO and CAIXA ANA.
  EXPECT_EQ(linhas(*f.qrRelatorio, {"usuario"}), QStringLiteral("CAIXA ANA GARCOM JOAO CAIXA ANA"));
}

TEST_F(RelatoriosAuditoriaTest, TransfersByTableUserAndWaiter) {
  conferir(QStringLiteral("TfrmRelatorioHistoricoTransfMesas"), "id",
           {{d19, d19, -1, "", "", "1 2", ""},
            {d19, d19, -1, "8", "", "1", ""},
            {d19, d19, 11, "", "", "2", ""},
            {d18, d19, -1, "8", "", "1 3", ""}});
  // Number and waiter must both match. On the 19th, table 8 gives 1 and 3 while waiter 12 gives 2
  // and 3; together, with the 20th added, they give 3 and 4. Item 2 alone is 1,00 and 50,00, the
  // gap between the first and second rows' totals.
  conferir(QStringLiteral("TfrmRelatorioHistoricoTransfItem"), "id",
           {{d19, d19, -1, "", "", "1 2 3", "Quantidade: 3,50  |   Valor Total R$: 62,00"},
            {d19, d19, -1, "8", "", "1 3", "Quantidade: 2,50  |   Valor Total R$: 12,00"},
            {d19, d19, -1, "", "12", "2 3", "Quantidade: 1,50  |   Valor Total R$: 52,00"},
            {d19, d19, 10, "", "", "1 3", "Quantidade: 2,50  |   Valor Total R$: 12,00"},
            {d19, d20, -1, "8", "12", "3 4", "Quantidade: 4,50  |   Valor Total R$: 18,00"}});
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioHistoricoTransfItem"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
  EXPECT_EQ(linhas(*f.qrRelatorio, {"garcom"}), QStringLiteral("GARCOM JOAO GARCOM PEDRO GARCOM PEDRO"));
  EXPECT_EQ(linhas(*f.qrRelatorio, {"produto"}), QStringLiteral("COCA COLA 350 PIZZA 8 PEDACOS AGUA MINERAL"));
  EXPECT_EQ(f.lkGarcom->count(), 2);  // active waiters only
}

TEST_F(RelatoriosAuditoriaTest, DiscountsEndOnTheEndDateAndShowTheLogin) {
  // Discount 3, worth 10,00, appears only once the period reaches the 20th: 8,50 becomes 18,50.
  // User 10 has 1, 3 and 4, so 5,00 + 10,00 + 1,00 = 16,00.
  conferir(QStringLiteral("TfrmRelatorioDescontos"), "id",
           {{d19, d19, -1, "", "", "1 2", " Total R$: 7,50"},
            {d18, d19, -1, "", "", "1 2 4", " Total R$: 8,50"},
            {d18, d20, -1, "", "", "1 2 3 4", " Total R$: 18,50"},
            {d19, d19, -1, "302", "", "2", " Total R$: 2,50"},
            {d18, d20, 10, "", "", "1 3 4", " Total R$: 16,00"}});
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioDescontos"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
  // This member lists the short login, where item cancellations show the full user name.
  EXPECT_EQ(linhas(*f.qrRelatorio, {"usuario"}), QStringLiteral("ana joao"));
}

TEST_F(RelatoriosAuditoriaTest, ScriptsOpenWithYesterdayAndToday) {
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioScripts"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
  EXPECT_EQ(f.dtInicio->date(), d18);
  EXPECT_EQ(f.dtFim->date(), d19);
  // The rows come back as one string, so it is cut at each "update "; the empty piece before the
  // first is dropped and the separating spaces are trimmed. Sorting keeps the check independent of
  // row order.
  QStringList scripts = linhas(*f.qrRelatorio, {"script"}).split(QStringLiteral("update "), Qt::SkipEmptyParts);
  for (QString& s : scripts) s = s.trimmed();
  scripts.sort();
  EXPECT_EQ(scripts, (QStringList{"a", "b", "d"}));
  f.lkUsuario->setChave(10);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, {"script"}), QStringLiteral("update a"));
  EXPECT_EQ(linhas(*f.qrRelatorio, {"usuario"}), QStringLiteral("CAIXA ANA"));
}

TEST_F(RelatoriosAuditoriaTest, EachMemberItsCaptionPanelsAndHowTheUserIsCleared) {
  // The expected look and behaviour of one member. comX says that the form has a button to clear
  // the user, which also decides what Delete and Esc do.
  struct Caso {
    const char* classe;
    const char* caption;
    const char* titulo;
    bool arredondado;
    bool comX;
  } casos[] = {
      {"TfrmRelatorioCancelamentosVenda", "Relatório de Cancelamentos de Venda", "Relatório de Cancelamentos de Venda",
       false, true},
      {"TfrmRelatorioCancelamentosItem", "Relatório de Cancelamentos de Item", "Relatório de Cancelamentos de Item",
       false, true},
      {"TfrmRelatorioHistoricoTransfMesas", "Relatório Histórico de Transferências de Mesas",
       "Transferência de Mesas", true, false},
      {"TfrmRelatorioHistoricoTransfItem", "Relatório Histórico de Transferências de Itens das Mesas",
       "Transferência de Itens", true, false},
      {"TfrmRelatorioDescontos", "Relatório de Descontos", "Descontos", true, false},
      {"TfrmRelatorioScripts", "Scripts", "Scripts", true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classe);
    auto dlg = CriarFormulario(QString::fromLatin1(c.classe), nullptr);
    auto& f = dynamic_cast<TfrmRelatorioAuditoria&>(*dlg);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(f.Label6->text(), QString::fromUtf8(c.titulo));
    // Rounding is recognised by the widget's mask: a panel with no mask set reports an empty
    // region.
    EXPECT_EQ(!f.PnlDados->mask().isEmpty(), c.arredondado);
    EXPECT_EQ(f.btLimparUsuario != nullptr, c.comX);
    EXPECT_TRUE(f.cxGrid->EmptyText.isEmpty());
    // The unfiltered count at opening is the baseline that must return once the user is cleared.
    const int todos = f.qrRelatorio->RecordCount();

    f.lkUsuario->setChave(11);
    f.btFiltrarClick();
    const int doUsuario = f.qrRelatorio->RecordCount();
    // Strictly fewer rows proves the filter worked. The fixture must therefore keep, in each
    // member's opening period, at least one row that is not user 11's.
    EXPECT_LT(doUsuario, todos);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key at once, without focus or an event loop, so the result can be
    // checked on the next line.
    QApplication::sendEvent(f.lkUsuario, &del);
    EXPECT_EQ(f.lkUsuario->Chave(), c.comX ? 11 : -1);  // Delete clears only where there is no "X"
    if (c.comX) f.btLimparUsuarioClick();
    EXPECT_EQ(f.lkUsuario->Chave(), -1);
    // Clearing the field is followed by a new filter click before the rows are counted again.
    f.btFiltrarClick();
    EXPECT_EQ(f.qrRelatorio->RecordCount(), todos);

    int esc = Qt::Key_Escape;
    f.FormKeyDown(esc, Qt::NoModifier);
    EXPECT_EQ(f.Fechado(), !c.comX);  // Esc closes the newer four
  }
}

}  // namespace
