/*
 * Drives CancelarItemVenda and the two transfer-audit writers against a real database, with every
 * prompt answered by a script. Each check starts from the same open sale 600, which preparar
 * rebuilds, under a fixed clock and user 3, so stored dates and user ids can be compared exactly.
 * The main test runs a table of cases: queue the expected dialogs, cancel, then compare the
 * returned quantity, the item row, the log, the audit row and the sale's discount. The order
 * matters, because the dialogs must be scripted before the call that shows them. The remaining
 * tests cover an abandoned prompt, items of a package, and the transfer history.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

#include "app/Instalacao.h"
#include "cancelamento_apoio.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "QtApp.h"
#include "sales/tables/TfrmCancelarItem.h"
#include "ScriptedDialogs.h"
#include "shell/Cancelamento.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "TestDatabase.h"

namespace {

// Whole seconds with no fraction, so a timestamp read back from the database can be compared for
// equality.
const QDateTime kLocal(QDate(2026, 8, 3), QTime(20, 40, 0));
const QString kAviso = QStringLiteral("Atenção");
const QString kDesconto =
    QStringLiteral("Ao cancelar item, o desconto será cancelado e precisa ser informado novamente.");

// Open sale 600 with a discount of 8 recorded in two rows (5, then 3):
//   1 pizza x1 at 25; 2 juice x3 at 10; 3 half pizza x0.5 at 40;
//   package 77: 4 pizza x1 at 0, 5 juice x2 at 5, 6 (cancelled before);
//   7 of another package (88); 8 cancelled.
class CancelarItemTest : public kvtest::CancelamentoDbTest {
 protected:
  // The base fixture goes first because the later steps need its connection. The clock and user
  // set here are what the tests expect in the cancellation columns and audit rows.
  void SetUp() override {
    DbTest::SetUp();
    InstalarKestrova(nullptr);  // what the program installs when its window is created
    kvtest::ensureQApplication();
    app::setClock([] { return kLocal; });
    Projeto.iUsuario = 3;
    preparar();
  }

  // Also called between cases, so it clears earlier audit rows, which lets the tests count them
  // without a filter. References to the sale and the materials are removed before the rows
  // themselves. Each of the eight items carries a discount of 1, adding up to the sale's 8, which
  // is also 5 + 3 in vendadesconto. Item 2 has touch_pai 0 where other loose items have null, and
  // both must count as belonging to no package.
  void preparar() {
    conn().execScript(QStringLiteral(
        "delete from cancelamentos_item; delete from vendadesconto; delete from vendaitem; update mesa set id_venda = "
        "null;"
        "delete from venda where ven_001 = 600; delete from materiais_composicao; delete from materiais;"
        "insert into materiais (mat_001, emp_001, mat_003, sit_001) values"
        "  (9001, 1, 'PIZZA', 4), (9002, 1, 'SUCO', 4), (9003, 1, 'MEIA PIZZA', 4);"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_009, ven_007, desconto_total) values"
        "  (600, 1, 'M', 8, 95, 8, 8);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, quantidade_impressao, "
        "                       touch_pai, desconto, sit_001) values"
        "  (600, 1, 1, 9001, 1, 25, 25, 1, null, 1, 4), (600, 1, 2, 9002, 3, 10, 30, 3, 0, 1, 4),"
        "  (600, 1, 3, 9003, 0.5, 40, 20, 0.5, null, 1, 4),"
        "  (600, 1, 4, 9001, 1, 0, 0, 1, 77, 1, 4), (600, 1, 5, 9002, 2, 5, 10, 2, 77, 1, 4),"
        "  (600, 1, 6, 9002, 1, 5, 5, 1, 77, 1, 2), (600, 1, 7, 9001, 1, 0, 0, 1, 88, 1, 4),"
        "  (600, 1, 8, 9001, 1, 25, 25, 1, null, 1, 2);"
        "insert into vendadesconto (id, valor, id_venda) values (1, 5, 600), (2, 3, 600);"));
  }

  // With the option on, the questions change with the item's quantity: item 3 (0.5) gets a plain
  // justification prompt, item 2 (3 units) the dialog with quantity and justification together.
  // preparar does not reset the option, so each test sets it before cancelling.
  void exigirJustificativa(bool exige) {
    frmmenu().GravaBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMMESA"), exige);
  }
};

// Answers of the "Cancelar Item" dialog: quantity typed, justification, confirm.
struct RespostaDialogo {
  // Null, as left by an empty initializer, means the dialog must not appear; the loop turns this
  // into an expected count of 0 or 1.
  const char* qtde;
  const char* justificativa;
  bool confirma;
};

TEST_F(CancelarItemTest, WhatIsCancelledFollowsTheAnswersAndIsReportedExactly) {
  using Roteiro = std::function<void(ScriptedDialogs&)>;
  // Each of these helpers returns a closure that queues its expectations later, when the loop
  // hands it that case's ScriptedDialogs. Captures are by value because the helper has returned by
  // then.
  auto pergunta = [](int resposta) {
    return Roteiro([resposta](ScriptedDialogs& d) {
      d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja cancelar este item?")).answer(resposta);
    });
  };
  auto quantidade = [](const char* texto) {
    return Roteiro(
        [texto](ScriptedDialogs& d) { d.expectInput(QStringLiteral("Cancelamento de item")).answer(texto); });
  };
  // The refusal is a message after the typed answer, with no second prompt: the call then ends
  // with nothing cancelled.
  auto quantidadeRecusada = [](const char* texto, const char* aviso) {
    return Roteiro([texto, aviso](ScriptedDialogs& d) {
      d.expectInput(QStringLiteral("Cancelamento de item")).answer(texto);
      d.expectMessage(kAviso, QString::fromUtf8(aviso));
    });
  };
  // The reason is trimmed before it is judged and stored: " queimou " is saved as "queimou", while
  // three spaces count as empty and are refused.
  auto motivo = [](const char* texto, bool recusado) {
    return Roteiro([texto, recusado](ScriptedDialogs& d) {
      d.expectInput(QStringLiteral("Justificativa de cancelamento")).answer(texto);
      if (recusado)
        d.expectMessage(kAviso, QStringLiteral("O Motivo do cancelamento é obrigatório, refaça o processo."));
    });
  };
  // An empty std::function tests false, so the loop skips it. It serves the cases that use the
  // dialog and those where no question may be asked at all.
  const Roteiro nada;

  struct Caso {
    const char* nome;
    bool exige;
    int item;
    Roteiro roteiro;
    RespostaDialogo dialogo;  // qtde nullptr: the dialog is not expected
    // Expected as the return value, in the out parameter and as the audit row's quantity; 0 means
    // refused or nothing to cancel.
    double cancelada;
    // the item afterwards
    int sit;
    // A partial cancellation reduces the row: 1 of 3 juices leaves quantity 2, total 20 and status
    // 4. A full one changes the status to 2 but keeps quantity 3 and total 30, so the row still
    // shows what was sold.
    double qtde;
    double total;
    // Null skips the checks of reason, user, date and log. An empty string still runs them, since
    // a full cancellation without a reason must record who did it and when.
    const char* justificativaItem;
    // Null means no audit row may exist. Without a typed reason the audit row gets a standard
    // text, even where the item's own reason stays empty.
    const char* justificativaAuditoria;  // of the CANCELAMENTOS_ITEM row
  } casos[] = {
      {"um, sim", false, 1, pergunta(ui::Yes), {}, 1, 2, 1, 25, "", "Cancelamento item MESAS"},
      {"um, não", false, 1, pergunta(ui::No), {}, 0, 4, 1, 25, nullptr, nullptr},
      {"meio, sim", false, 3, pergunta(ui::Yes), {}, 0.5, 2, 0.5, 20, "", "Cancelamento item MESAS"},
      {"parte", false, 2, quantidade("1"), {}, 1, 4, 2, 20, nullptr, "Cancelamento item MESAS"},
      {"parte fracionada", false, 2, quantidade("1,5"), {}, 1.5, 4, 1.5, 15, nullptr, "Cancelamento item MESAS"},
      {"tudo digitado", false, 2, quantidade("3"), {}, 3, 2, 3, 30, "", "Cancelamento item MESAS"},
      {"zero",
       false,
       2,
       quantidadeRecusada("0", "Quantidade inválida, verifique..."),
       {},
       0,
       4,
       3,
       30,
       nullptr,
       nullptr},
      {"texto",
       false,
       2,
       quantidadeRecusada("abc", "Quantidade inválida, verifique..."),
       {},
       0,
       4,
       3,
       30,
       nullptr,
       nullptr},
      {"negativa",
       false,
       2,
       quantidadeRecusada("-1", "Quantidade inválida, verifique..."),
       {},
       0,
       4,
       3,
       30,
       nullptr,
       nullptr},
      {"demais",
       false,
       2,
       quantidadeRecusada("4", "Quantidade máxima atingida, verifique..."),
       {},
       0,
       4,
       3,
       30,
       nullptr,
       nullptr},
      {"meio, com motivo", true, 3, motivo(" queimou ", false), {}, 0.5, 2, 0.5, 20, "queimou", "queimou"},
      {"meio, sem motivo", true, 3, motivo("   ", true), {}, 0, 4, 0.5, 20, nullptr, nullptr},
      {"diálogo, parte", true, 2, nada, {"1", "cliente trocou", true}, 1, 4, 2, 20, nullptr, "cliente trocou"},
      {"diálogo, tudo", true, 2, nada, {"3", "errado", true}, 3, 2, 3, 30, "errado", "errado"},
      {"diálogo cancelado", true, 2, nada, {"1", "x", false}, 0, 4, 3, 30, nullptr, nullptr},
      {"já cancelado", false, 8, nada, {}, 0, 2, 1, 25, nullptr, nullptr},
      {"não existe", false, 99, nada, {}, 0, 0, 0, 0, nullptr, nullptr},
  };

  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Earlier cases change the same sale, so it is rebuilt to keep every case independent of its
    // position in the table.
    preparar();
    exigirJustificativa(c.exige);
    ScriptedDialogs d;
    if (c.roteiro) c.roteiro(d);
    // The discount warning is queued after the case's own questions, and only where something is
    // really cancelled; a refused case must not show it.
    if (c.cancelada > 0) d.expectMessage(kAviso, kDesconto);
    int dialogos = 0;
    kvtest::ModalScript modal([&](QDialog& f) {
      ++dialogos;
      // The cast is by reference, so a dialog of another type throws instead of being driven by
      // mistake.
      auto& dlg = dynamic_cast<TfrmCancelarItem&>(f);
      // The quantity is already filled in before FormShow runs. The literal fits because every
      // case that opens the dialog uses item 2, which preparar restores to 3.
      EXPECT_EQ(dlg.edtQtde->text(), QStringLiteral("3,000"));
      dlg.FormShow();
      dlg.edtQtde->setText(QString::fromLatin1(c.dialogo.qtde));
      dlg.edtJustificativa->setPlainText(QString::fromUtf8(c.dialogo.justificativa));
      if (c.dialogo.confirma)
        dlg.btConfirmarClick();
      else
        dlg.btCancelarClick();
      return dlg.result();
    });

    // Starts at a value no case expects, so the cases that cancel nothing also prove that the out
    // parameter is written.
    double out = -1;
    const double r = CancelarItemVenda(c.item, 600, QStringLiteral("5"), out);
    EXPECT_DOUBLE_EQ(r, c.cancelada);
    EXPECT_DOUBLE_EQ(out, c.cancelada);
    EXPECT_EQ(dialogos, c.dialogo.qtde ? 1 : 0);

    // Item 99 has no row to read; its return value and the absence of side effects are still
    // checked.
    if (c.item != 99) {
      auto it =
          conn().exec(QStringLiteral("select sit_001, ite_002, ite_005, quantidade_impressao, "
                                     "       justificativa_cancelamento, id_usuario_cancelamento, data_cancelamento "
                                     "  from vendaitem where ven_001 = 600 and ite_001 = %1")
                          .arg(c.item));
      EXPECT_EQ(it->value(0, 0).toInt(), c.sit);
      EXPECT_DOUBLE_EQ(it->value(0, 1).toDouble(), c.qtde);
      EXPECT_DOUBLE_EQ(it->value(0, 2).toDouble(), c.total);
      // The quantity for printing must follow the sold quantity, so cancelling 1.5 of 3 leaves 1.5
      // in both columns.
      EXPECT_DOUBLE_EQ(it->value(0, 3).toDouble(), c.qtde);
      if (c.justificativaItem && c.item != 8) {
        EXPECT_EQ(it->value(0, 4).toString(), QString::fromUtf8(c.justificativaItem));
        EXPECT_EQ(it->value(0, 5).toInt(), 3);
        EXPECT_EQ(it->value(0, 6).toDateTime(), kLocal);
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("Cancelou Item: %1, Venda: 600, Justificativa: %2")
                                            .arg(c.item)
                                            .arg(QString::fromUtf8(c.justificativaItem))));
      }
    }

    auto a =
        conn().exec(QStringLiteral("select item, id_material, qtde, valor, justificativa, id_usuario, data "
                                   "  from cancelamentos_item"));
    if (c.justificativaAuditoria) {
      ASSERT_EQ(a->rows(), 1);
      EXPECT_EQ(a->value(0, 0).toInt(), c.item);
      EXPECT_DOUBLE_EQ(a->value(0, 2).toDouble(), c.cancelada);
      // The audit value is unit price times cancelled quantity, not the row's remaining total: 1.5
      // juices at 10 give 15.
      EXPECT_DOUBLE_EQ(
          a->value(0, 3).toDouble(),
          valor(QStringLiteral("select ite_003 from vendaitem where ven_001 = 600 and ite_001 = %1").arg(c.item))
                  .toDouble() *
              c.cancelada);
      EXPECT_EQ(a->value(0, 4).toString(), QString::fromUtf8(c.justificativaAuditoria));
      EXPECT_EQ(a->value(0, 5).toInt(), 3);
      // Any cancellation takes the sale's discount away: the first discount row
      // goes, every discount is zeroed, and the total is the active items' again.
      EXPECT_EQ(valor(QStringLiteral("select string_agg(id::text, ',') from vendadesconto")).toString(),
                QStringLiteral("2"));
      auto v = conn().exec(QStringLiteral("select ven_009, ven_007, desconto_total, fn_total_itens_venda(600, 1)"
                                          " from venda where ven_001 = 600"));
      // The expected total comes from the database function, so the table of cases needs no sale
      // total of its own.
      EXPECT_DOUBLE_EQ(v->value(0, 0).toDouble(), v->value(0, 3).toDouble());
      EXPECT_DOUBLE_EQ(v->value(0, 1).toDouble(), 0);
      EXPECT_DOUBLE_EQ(v->value(0, 2).toDouble(), 0);
      // Covers all rows of the sale, including items 6 and 8, which were cancelled beforehand.
      EXPECT_EQ(contar(QStringLiteral("vendaitem"), QStringLiteral("ven_001 = 600 and desconto <> 0")), 0);
    } else {
      // When nothing is cancelled the discount must survive whole: both rows and the sale's 8.
      EXPECT_EQ(a->rows(), 0);
      EXPECT_EQ(contar(QStringLiteral("vendadesconto")), 2);
      EXPECT_DOUBLE_EQ(valor(QStringLiteral("select ven_007 from venda where ven_001 = 600")).toDouble(), 8);
    }
  }
}

TEST_F(CancelarItemTest, CancellingTheQuantityPromptEndsTheActionWithoutWriting) {
  exigirJustificativa(false);
  ScriptedDialogs d;
  d.expectInput(QStringLiteral("Cancelamento de item")).cancel();
  double out = -1;
  // Dismissing the prompt is not a refusal that returns 0: it throws, and callers must let that
  // end the action. The out parameter has already gone from -1 to 0 by then.
  EXPECT_THROW(CancelarItemVenda(2, 600, QStringLiteral("5"), out), ui::AbortException);
  EXPECT_DOUBLE_EQ(out, 0);
  EXPECT_EQ(contar(QStringLiteral("cancelamentos_item")), 0);
  EXPECT_DOUBLE_EQ(
      valor(QStringLiteral("select ite_002 from vendaitem where ven_001 = 600 and ite_001 = 2")).toDouble(), 3);
}

TEST_F(CancelarItemTest, APackageItemTakesItsPackageAlongOrGoesAlone) {
  exigirJustificativa(true);  // the package question comes before any other
  const QString pacote = QStringLiteral(
      "Este item está relacionado a um produto tipo PACOTE. Deseja cancelar todos os itens deste pacote?");
  {
    // No justification prompt is scripted although the option is on: answering Yes to the package
    // question replaces it with a fixed reason.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), pacote).answer(ui::Yes);
    d.expectMessage(kAviso, kDesconto);
    double out = 0;
    // The result is the chosen item's quantity, 2, not the 3 units cancelled across items 4 and 5.
    EXPECT_DOUBLE_EQ(CancelarItemVenda(5, 600, QStringLiteral("5"), out), 2);
    EXPECT_DOUBLE_EQ(out, 2);
  }
  // Sorted by item, so result rows 0 to 3 are items 4, 5, 6 and 7.
  auto r =
      conn().exec(QStringLiteral("select ite_001, sit_001, justificativa_cancelamento, id_usuario_cancelamento "
                                 "  from vendaitem where ven_001 = 600 and ite_001 in (4, 5, 6, 7) order by ite_001"));
  EXPECT_EQ(r->value(0, 1).toInt(), 2);
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("Cancelamento Item PACOTE"));
  EXPECT_EQ(r->value(0, 3).toInt(), 3);
  EXPECT_EQ(r->value(1, 1).toInt(), 2);
  EXPECT_EQ(r->value(1, 2).toString(), QStringLiteral("Cancelamento Item PACOTE"));
  EXPECT_TRUE(r->isNull(2, 2));          // cancelled before: untouched
  EXPECT_EQ(r->value(3, 1).toInt(), 4);  // another package
  // One audit row, for the chosen item with its own quantity and value.
  auto a = conn().exec(QStringLiteral("select item, qtde, valor, justificativa from cancelamentos_item"));
  ASSERT_EQ(a->rows(), 1);
  EXPECT_EQ(a->value(0, 0).toInt(), 5);
  EXPECT_DOUBLE_EQ(a->value(0, 1).toDouble(), 2);
  // Item 5 alone: 2 units at 5. Item 4 leaves no audit row although it is cancelled too.
  EXPECT_DOUBLE_EQ(a->value(0, 2).toDouble(), 10);
  EXPECT_EQ(a->value(0, 3).toString(), QStringLiteral("Cancelamento item MESAS"));

  // No: only the chosen item, through the usual quantity choice.
  preparar();
  exigirJustificativa(false);
  {
    ScriptedDialogs d;
    d.expectQuestion(pacote).answer(ui::No);
    // Item 5 has 2 units, so typing 2 cancels it completely, while item 4 of the same package must
    // stay active.
    d.expectInput(QStringLiteral("Cancelamento de item")).answer("2");
    d.expectMessage(kAviso, kDesconto);
    double out = 0;
    EXPECT_DOUBLE_EQ(CancelarItemVenda(5, 600, QStringLiteral("5"), out), 2);
  }
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from vendaitem where ven_001 = 600 and ite_001 = 4")).toInt(), 4);
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from vendaitem where ven_001 = 600 and ite_001 = 5")).toInt(), 2);
}

TEST_F(CancelarItemTest, TransferAuditRowsKeepWhatMoved) {
  RegistrarTransferenciaItem(3, 7, 600, 601, 9001, 2, 0, 1.5, 15, QStringLiteral("juntou mesas"));
  // Differs from the first call in having a waiter, 12, so both forms of that column are covered:
  // 0 is stored as null, any real id as given.
  RegistrarTransferenciaItem(3, 7, 600, 601, 9002, 4, 12, 1, 5, QString());
  RegistrarTransferenciaMesa(3, 7, 600, 601, QStringLiteral("troca de mesa"));
  auto i =
      conn().exec(QStringLiteral("select mesa_anterior, mesa_nova, id_venda_anterior, id_venda_nova, id_material, "
                                 "       item, id_garcom, qtde, vlr_total, observacao, usuario, data "
                                 "  from historico_transf_item order by id"));
  // The rows come back in call order through the id sort. User and date are not arguments of the
  // calls; they come from the session user and the fixed clock.
  ASSERT_EQ(i->rows(), 2);
  EXPECT_EQ(i->value(0, 0).toInt(), 3);
  EXPECT_EQ(i->value(0, 1).toInt(), 7);
  EXPECT_EQ(i->value(0, 2).toInt(), 600);
  EXPECT_EQ(i->value(0, 3).toInt(), 601);
  EXPECT_EQ(i->value(0, 4).toInt(), 9001);
  EXPECT_EQ(i->value(0, 5).toInt(), 2);
  EXPECT_TRUE(i->isNull(0, 6));  // no waiter
  EXPECT_EQ(i->value(1, 6).toInt(), 12);
  EXPECT_DOUBLE_EQ(i->value(0, 7).toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(i->value(0, 8).toDouble(), 15);
  EXPECT_EQ(i->value(0, 9).toString(), QStringLiteral("juntou mesas"));
  EXPECT_EQ(i->value(0, 10).toInt(), 3);
  EXPECT_EQ(i->value(0, 11).toDateTime(), kLocal);
  auto m =
      conn().exec(QStringLiteral("select mesa_anterior, mesa_nova, id_venda_anterior, id_venda_nova, observacao, "
                                 "       usuario, data from historico_transf_mesas"));
  ASSERT_EQ(m->rows(), 1);
  EXPECT_EQ(m->value(0, 3).toInt(), 601);
  EXPECT_EQ(m->value(0, 4).toString(), QStringLiteral("troca de mesa"));
  EXPECT_EQ(m->value(0, 5).toInt(), 3);
  EXPECT_EQ(m->value(0, 6).toDateTime(), kLocal);
}

}  // namespace
