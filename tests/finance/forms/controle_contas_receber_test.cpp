// The receivables control: its initial filter, the searches, the customer
// filter, the payment refusals, the selection total, deletion, the two lists,
// the A4 report and the slip of the pending ones.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "../receber_apoio.h"
#include "PdfTexto.h"
#include "finance/forms/TfrmContasReceberFiadoPagamento.h"
#include "finance/forms/TfrmContasareceberinclusao.h"
#include "finance/forms/TfrmControleContasReceberFiado.h"
#include "QtApp.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "ScriptedDialogs.h"
#include "shell/forms/FormFactory.h"
#include "shell/LayoutTexto.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

using Controle = TfrmControleContasReceberFiado;

// Drives the receivables control against a test database and checks what its dataset, labels,
// dialogs and printed output hold. A test seeds rows with receber, opens the form through abrir,
// sets the filter controls and calls btFiltrarClick, which reloads cdsContas; changing a control
// without that call is not expected to alter the list. The button handlers then work on the
// current row of cdsContas or on the marked ones, so tests locate a row before acting on it. Forms
// opened modally are answered by the ModalScript handler in force at that moment, and messages and
// questions by ScriptedDialogs.
class ControleReceberTest : public recebertest::ReceberTest {
 protected:
  // Calls FormShow by hand, so no window has to be shown. The first search has run when this
  // returns: rows seeded before the call are already listed, later ones need btFiltrarClick.
  std::unique_ptr<Controle> abrir() {
    auto f = std::make_unique<Controle>(nullptr);
    f->FormShow();
    return f;
  }
  // Returns the ids in dataset order, so comparing the result checks the sorting as well as the
  // content. The cursor ends on the first row, whatever row was current before; locate again
  // before using a row.
  static QList<int> listados(Controle& f) {
    QList<int> ids;
    for (f.cdsContas->First(); !f.cdsContas->Eof(); f.cdsContas->Next())
      ids << f.cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger();
    f.cdsContas->First();
    return ids;
  }
  // MarcarSelecao works on the current row, hence the Locate. A failed ASSERT leaves this helper
  // but not the calling test, which goes on with the row unmarked.
  static void marcar(Controle& f, int id) {
    ASSERT_TRUE(f.cdsContas->Locate(QStringLiteral("id_creceber"), id));
    f.MarcarSelecao(true);
  }
};

TEST_F(ControleReceberTest, ARefusedRightShowsNoForm) {
  // The user must be changed before the form is created, because the right is checked on creation:
  // the abort arrives instead of a form.
  entrar(12, QStringLiteral("CAIO"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleContasReceberFiado"), nullptr), ui::AbortException);
}

// The printed slip below shows that the tests run at 10 March 2027. The default range therefore
// ends 30 days ahead, on 9 April, and starts at the earliest pending due date or, without one, on
// the first of the month.
TEST_F(ControleReceberTest, TheInitialFilterStartsAtTheEarliestPendingDueDate) {
  {
    auto f = abrir();  // none pending: the first of the month
    EXPECT_EQ(f->dtInicial->date(), QDate(2027, 3, 1));
    EXPECT_EQ(f->dtFinal->date(), QDate(2027, 4, 9));
    EXPECT_EQ(f->cbTipoData->currentText(), QStringLiteral("Vencimento"));
    EXPECT_EQ(f->cbSituacao->currentText(), QStringLiteral("Pendente"));
    // -1 stands for no customer chosen. A typed code that is not found gives 0 instead, and
    // neither value restricts the search.
    EXPECT_EQ(f->FIdCliente, -1);
    EXPECT_EQ(f->id_usuario_contas_pagar, 10);
  }
  const int atrasada = receber(50, 10, QDate(2026, 11, 20));
  // Due earlier than the pending one, so a start date taken without looking at the situation would
  // come out as 1 October.
  receber(50, 10, QDate(2026, 10, 1), 7);  // paid: not counted
  const int futura = receber(51, 10, QDate(2027, 4, 9));
  // The 11th and not the 10th, because the search also takes in the day after the end date; a row
  // due on 10 April could still be listed.
  receber(51, 10, QDate(2027, 4, 11));  // after the end
  auto f = abrir();
  EXPECT_EQ(f->dtInicial->date(), QDate(2026, 11, 20));
  EXPECT_EQ(listados(*f), (QList<int>{atrasada, futura}));
}

// One row per situation (4 pending, 7 paid, 2 cancelled, 9 deleted) plus a later pending one. The
// amounts differ, so a wrong total points at the row that caused it.
TEST_F(ControleReceberTest, EachSituationAndDateKind) {
  const int pendente = receber(50, 10, QDate(2027, 3, 15), 4, 0, "A", QDate(2027, 3, 1));
  const int pago = receber(50, 20, QDate(2027, 3, 16), 7, 0, "B", QDate(2027, 3, 2));
  const int cancelado = receber(51, 30, QDate(2027, 3, 17), 2, 0, "C", QDate(2027, 2, 1));
  const int excluido = receber(51, 40, QDate(2027, 3, 18), 9, 0, "D", QDate(2027, 3, 3));
  const int seguinte = receber(50, 50, QDate(2027, 3, 21), 4, 0, "E", QDate(2027, 3, 4));
  // A deleted receivable carries status 2 besides situation 9. The search over all situations
  // leaves it out even though its due date, 18 March, is in range.
  conn().exec(QStringLiteral("update creceber set status = 2 where id_creceber = $1"), {excluido});
  // Paid in the afternoon, so the case running from 20 March to 20 March fails if the end date is
  // compared as midnight.
  conn().exec(QStringLiteral("update creceber set data_pagamento = '2027-03-20 16:00' where id_creceber = $1"), {pago});
  struct Caso {
    // Both are combo indexes. situacao: 0 all but the deleted, 1 pending, 2 paid, 3 cancelled, 4
    // deleted. tipoData: 0 issue date, 1 due date, 2 payment date.
    int situacao, tipoData;
    QDate de, ate;
    QList<int> esperado;
  };
  // Order matters in the expected lists. In the first case the rows of customer 50 come before
  // those of 51, so the one due on 21 March stands ahead of the cancelled one due on 17 March.
  const Caso casos[] = {
      {0, 1, QDate(2027, 3, 1), QDate(2027, 3, 20), {pendente, pago, seguinte, cancelado}},  // the day after the end too
      {1, 1, QDate(2027, 3, 1), QDate(2027, 3, 31), {pendente, seguinte}},
      {2, 1, QDate(2027, 3, 1), QDate(2027, 3, 31), {pago}},
      {3, 1, QDate(2027, 3, 1), QDate(2027, 3, 31), {cancelado}},
      {4, 1, QDate(2027, 3, 1), QDate(2027, 3, 31), {excluido}},
      {0, 0, QDate(2027, 3, 1), QDate(2027, 3, 2), {pendente, pago}},
      {0, 2, QDate(2027, 3, 20), QDate(2027, 3, 20), {pago}},
  };
  // One form serves every case, so each search must fully replace the result and the conditions of
  // the one before it.
  auto f = abrir();
  for (const Caso& c : casos) {
    // Puts the case into one number for failure output: situation 4 with date kind 1 reads 41.
    SCOPED_TRACE(c.situacao * 10 + c.tipoData);
    f->cbSituacao->setCurrentIndex(c.situacao);
    f->cbTipoData->setCurrentIndex(c.tipoData);
    f->dtInicial->setDate(c.de);
    f->dtFinal->setDate(c.ate);
    f->btFiltrarClick();
    EXPECT_EQ(listados(*f), c.esperado);
  }
  f->cbSituacao->setCurrentIndex(0);
  f->cbTipoData->setCurrentIndex(1);
  f->dtInicial->setDate(QDate(2027, 3, 1));
  f->dtFinal->setDate(QDate(2027, 3, 31));
  f->btFiltrarClick();
  // 10 + 20 + 30 + 50 = 110. The cancelled 30 counts, the deleted 40 does not.
  EXPECT_EQ(f->lbTotalVenda->text(), QStringLiteral("Total Venda R$ 110,00"));
  // Stays at zero although a paid row of 20 is listed: the situation alone does not add to this
  // total.
  EXPECT_EQ(f->lbTotalPago->text(), QStringLiteral("Total Pago  R$ 0,00"));
}

TEST_F(ControleReceberTest, TheCustomerFilterBothWays) {
  const int maria = receber(50, 10, QDate(2027, 3, 15));
  const int jose = receber(51, 10, QDate(2027, 3, 16));
  auto f = abrir();
  // Typed code and Enter.
  f->edCliente->setText(QStringLiteral("51"));
  // The key goes in through a variable, which is set again before the second call so that the
  // handler gets Return whatever the first call left there.
  int enter = Qt::Key_Return;
  f->edClienteKeyDown(enter);
  EXPECT_EQ(f->FIdCliente, 51);
  EXPECT_EQ(f->edCliente->text(), QStringLiteral("51 - JOSE SOUZA"));
  f->btFiltrarClick();
  EXPECT_EQ(listados(*f), QList<int>{jose});
  f->edCliente->setText(QStringLiteral("999"));
  enter = Qt::Key_Return;
  f->edClienteKeyDown(enter);
  // The unknown code must also drop customer 51 from the previous search, which the full list
  // below confirms.
  EXPECT_EQ(f->FIdCliente, 0);  // no such customer: no filter
  f->btFiltrarClick();
  EXPECT_EQ(listados(*f), (QList<int>{maria, jose}));
  // The search, in its on-account mode.
  QVariant escolha = 50;
  bool fiado = false;
  // Captures escolha by reference: changing that variable later changes the answer without a new
  // handler. An invalid value, or a customer missing from the search, returns 0 and so cancels.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
    fiado = b.ClienteFiado;
    if (!escolha.isValid() || !b.qrBusca->Locate(QStringLiteral("cli_001"), escolha)) return 0;
    b.btConfirmaClick();
    return 1;
  });
  f->btClienteClick();
  EXPECT_TRUE(fiado);
  EXPECT_EQ(f->FIdCliente, 50);
  EXPECT_EQ(f->edCliente->text(), QStringLiteral("50 - MARIA DA SILVA"));
  f->btFiltrarClick();
  EXPECT_EQ(listados(*f), QList<int>{maria});
  escolha = QVariant();
  f->btClienteClick();  // cancelled: no customer filter
  // Cancelling does not keep the previous choice: customer 50 is cleared and the form is back to
  // its opening value.
  EXPECT_EQ(f->FIdCliente, -1);
}

// Checks the refusals in turn, with the payment form scripted from the start so that an unwanted
// opening would be recorded. A single paid or cancelled row is enough to refuse the whole
// selection, even with a pending one marked beside it.
TEST_F(ControleReceberTest, ThePaymentRefusalsOpenNothing) {
  const int pendente = receber(50, 10, QDate(2027, 3, 15));
  const int pago = receber(50, 20, QDate(2027, 3, 16), 7);
  const int cancelado = receber(50, 20, QDate(2027, 3, 17), 2);
  auto f = abrir();
  // The default filter lists pending rows only; the paid and the cancelled one could not be marked
  // without this.
  f->cbSituacao->setCurrentIndex(0);
  f->btFiltrarClick();
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
    f->btPagamentoClick();
  }
  marcar(*f, pendente);
  marcar(*f, pago);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não é possivel efetuar o recebimento pois uma conta já paga foi selecionada!"));
    f->btPagamentoClick();
  }
  // The paid row has to be unmarked first. Otherwise its message could come up again and the
  // cancelled case would not be tested.
  ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("id_creceber"), pago));
  f->MarcarSelecao(false);
  marcar(*f, cancelado);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não é possivel efetuar o recebimento pois uma conta cancelada foi selecionada!"));
    f->btPagamentoClick();
  }
  // Must stand before the next btPagamentoClick, which does open a form.
  EXPECT_TRUE(modal.shown().isEmpty());
  // Only the pending one: the payment form gets it and the user.
  ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("id_creceber"), cancelado));
  f->MarcarSelecao(false);
  QList<int> recebidos;
  int usuario = 0;
  // Replaces the handler that just cancels. The rows and the user are copied out here, while the
  // payment form is open, and checked after the click returns.
  modal.setHandler([&](QDialog& d) {
    auto& p = dynamic_cast<TfrmContasReceberFiadoPagamento&>(d);
    for (p.cdsContas->First(); !p.cdsContas->Eof(); p.cdsContas->Next())
      recebidos << p.cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger();
    usuario = p.id_usuario_contas_pagar;
    return 0;
  });
  f->btPagamentoClick();
  EXPECT_EQ(recebidos, QList<int>{pendente});
  EXPECT_EQ(usuario, 10);
}

// With nothing marked the label has no space after R$, while a computed total has one. Marking
// 10.00 and 25.50 gives 35,50, and the new search must clear both the marks and the label.
TEST_F(ControleReceberTest, TheSelectionTotalAndANewSearch) {
  const int a = receber(50, 10.00, QDate(2027, 3, 15));
  const int b = receber(51, 25.50, QDate(2027, 3, 16));
  auto f = abrir();
  EXPECT_EQ(f->lbTotalSelecionado->text(), QStringLiteral("Total selecionado: R$0,00"));
  marcar(*f, a);
  marcar(*f, b);
  EXPECT_EQ(f->lbTotalSelecionado->text(), QStringLiteral("Total selecionado: R$ 35,50"));
  // Adding up the marked rows means going through the dataset, so the cursor has to be put back on
  // the row the user was on.
  EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger(), b);  // stays current
  EXPECT_EQ(f->RegistrosSelecionados(), (QVector<int>{a, b}));
  f->btFiltrarClick();
  EXPECT_EQ(f->lbTotalSelecionado->text(), QStringLiteral("Total selecionado: R$0,00"));
  EXPECT_TRUE(f->RegistrosSelecionados().isEmpty());
}

TEST_F(ControleReceberTest, DeletingMarksTheReceivableAndKeepsItsPayments) {
  const int pago = receber(50, 20, QDate(2027, 3, 16), 7);
  // A payment of the full 20, there to show that deleting the receivable does not remove its
  // payment rows.
  conn().exec(QStringLiteral("insert into creceber_parcela (parcela, id_creceber, id_empresa, valor, data, id_situacao) "
                             "values (1, $1, 1, 20, now(), 4)"),
              {pago});
  auto f = abrir();
  // Index 2 lists the paid ones; under the default pending filter the row would not be there to
  // delete.
  f->cbSituacao->setCurrentIndex(2);
  f->btFiltrarClick();
  ASSERT_EQ(listados(*f), QList<int>{pago});
  {
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("Deseja excluir esta conta a receber?")).answer(ui::No);
    f->btExcluirClick();
  }
  // Answering No must leave the row as it was, still in situation 7.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from creceber")), QStringLiteral("7"));
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("Deseja excluir esta conta a receber?")).answer(ui::Yes);
  f->btExcluirClick();
  // Deletion is a mark: the row stays in the table with status 2 and situation 9.
  EXPECT_EQ(linhas(QStringLiteral("select status, id_situacao from creceber")), QStringLiteral("2|9"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber_parcela")), QStringLiteral("1"));
  // No search is run here, so btExcluirClick itself has to bring the list up to date.
  EXPECT_TRUE(listados(*f).isEmpty());
}

TEST_F(ControleReceberTest, TheItemsOfTheSaleAndThePayments) {
  // Items are removed before their sales, and sales before the products, so that no row is left
  // pointing at a deleted one. Item 2 of sale 700 has situation 2, cancelled.
  conn().execScript(QStringLiteral(
      "delete from vendaitem; delete from venda; delete from materiais where mat_001 in (1, 2);"
      "insert into materiais (mat_001, emp_001, mat_003, sit_001) values (1, 1, 'PIZZA', 4), (2, 1, 'SUCO', 4);"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004) values (700, 1, 'B', 1, '2027-03-01 12:00');"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values "
      "  (700, 1, 1, 1, 1, 40, 40, 4), (700, 1, 2, 2, 2, 5, 10, 2);"));
  // No sale number is passed, which makes this the receivable without a sale; the next one belongs
  // to sale 700.
  const int avulsa = receber(50, 30, QDate(2027, 3, 15));
  const int daVenda = receber(51, 40, QDate(2027, 3, 16), 4, 700);
  conn().exec(QStringLiteral("insert into creceber_parcela (parcela, id_creceber, id_empresa, valor, data, id_situacao, "
                             "id_usuario, id_caixa, id_forma) values (1, $1, 1, 15, '2027-03-05 10:00', 4, 10, 5, 1), "
                             "(2, $1, 1, 5.5, '2027-03-06 10:00', 4, 11, 5, 3)"),
              {daVenda});
  auto f = abrir();
  // The cursor is on the first row, the one without a sale, and its type reads Outro. Sale 700 has
  // ven_024 = 'B', which is shown as Balcão.
  EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("Outro"));
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  {
    ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("id_creceber"), avulsa));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe venda relacionado a esta conta, verifique..."));
    f->btProdVendidosClick();
  }
  QStringList itens;
  modal.setHandler([&](QDialog& d) {
    // Columns are read by position here and in the payments list, so reordering the fields of
    // either query breaks these checks.
    auto& l = dynamic_cast<TfrmListaProdutosReceber&>(d);
    for (l.qrItens->First(); !l.qrItens->Eof(); l.qrItens->Next())
      itens << l.qrItens->Fields(1).AsString() + QLatin1Char('|') + l.qrItens->Fields(4).DisplayText();
    return 0;
  });
  ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("id_creceber"), daVenda));
  EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("Balcão"));
  f->btProdVendidosClick();
  EXPECT_EQ(itens, QStringList{QStringLiteral("PIZZA|40,00")});  // the cancelled one left out
  QStringList pagamentos;
  QString total;
  modal.setHandler([&](QDialog& d) {
    auto& l = dynamic_cast<TfrmListaPgtoReceber&>(d);
    for (l.qrPagamentos->First(); !l.qrPagamentos->Eof(); l.qrPagamentos->Next())
      pagamentos << QStringLiteral("%1|%2|%3|%4")
                        .arg(l.qrPagamentos->Fields(0).AsInteger())
                        .arg(l.qrPagamentos->Fields(1).DisplayText(), l.qrPagamentos->Fields(3).AsString(),
                             l.qrPagamentos->Fields(4).AsString());
    total = l.lbTotal->text();
    return 0;
  });
  // Works on the current row, still the receivable of sale 700 located above.
  f->btVerPagamentosClick();
  EXPECT_EQ(pagamentos, (QStringList{QStringLiteral("1|15,00|DINHEIRO|ANA"), QStringLiteral("2|5,50|PIX|BETO")}));
  // 15 + 5.5 = 20,50, the sum of both payments and not the receivable's value of 40.
  EXPECT_EQ(total, QStringLiteral("Total Pagamentos: R$ 20,50"));
}

TEST_F(ControleReceberTest, TheA4Report) {
  auto f = abrir();
  {
    ScriptedDialogs d;
    // With an empty list the message comes instead of the preview, for which no script exists yet.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para exibir no relatório!"));
    f->btRelatorioA4Click();
  }
  receber(50, 30, QDate(2027, 3, 15));
  receber(51, 40.5, QDate(2027, 3, 16));
  f->btFiltrarClick();
  // Stays empty if the preview never opens, so the ASSERT stops the test before the report is
  // read.
  std::optional<rel::Relatorio> visto;
  auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio& v) {
    visto = v.relatorio();
    return 0;
  });
  f->btRelatorioA4Click();
  ASSERT_TRUE(visto.has_value());
  // Renders the report to PDF and reads the text back, so the checks cover what reaches the page.
  // 70,50 is the total of 30 and 40.5.
  const QString texto = kvtest::TextoPdf(rel::PdfDoRelatorio(*visto));
  for (const char* esperado : {"RELATÓRIO DE CONTAS A RECEBER", "Cliente", "Emissão", "Observação", "pagamento",
                               "Status", "MARIA DA SILVA", "JOSE SOUZA", "PENDENTE", "30,00", "40,50",
                               "70,50", "05/01/2027", "Página 1 / 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("Página 1 de 1"))) << texto.toStdString();
}

TEST_F(ControleReceberTest, ThePendingSlip) {
  const int a = receber(50, 30, QDate(2027, 3, 15));
  const int b = receber(50, 100, QDate(2027, 3, 16));
  receber(50, 20, QDate(2027, 3, 17), 7);
  // A part payment: 40 of 100, with the situation still pending, so the slip has to show 60
  // remaining.
  conn().exec(QStringLiteral("update creceber set valor_pago = 40 where id_creceber = $1"), {b});
  auto f = abrir();
  // Brings the paid receivable of 20 into the list, to show that the slip itself picks the pending
  // ones: its total is 130 and not 150.
  f->cbSituacao->setCurrentIndex(0);
  f->btFiltrarClick();
  const QString texto = f->TextoPendentes();
  const QStringList l = texto.split(QStringLiteral("\r\n"));
  // Guards the indexes below. The cut tag is the last of the 15 lines, so the text must not end in
  // a line break.
  ASSERT_EQ(l.size(), 15);
  // The tags come before the 48 columns of the line and do not count towards them; the title is
  // centred in what follows.
  EXPECT_EQ(l[0], QStringLiteral("</zera></ae>                PIZZARIA MODELO                 "));
  EXPECT_EQ(l[1], QStringLiteral("   Impressão: 10/03/2027 10:15 Operador: ANA    "));
  EXPECT_EQ(l[2], QStringLiteral("CLIENTE: MARIA DA SILVA"));
  EXPECT_EQ(l[3], QStringLiteral("              PAGAMENTO DE CONTAS               "));
  EXPECT_EQ(l[5], QStringLiteral("CONTA            TOTAL          PAGO    RESTANTE"));
  // The id comes from the database, so its column is built instead of written out. The columns are
  // 8 + 14 + 14 + 12 = 48 wide.
  EXPECT_EQ(l[7], AlinharTexto(QString::number(a), QStringLiteral("E"), 8) + QStringLiteral("      R$ 30,00       R$ 0,00    R$ 30,00"));
  EXPECT_EQ(l[8], AlinharTexto(QString::number(b), QStringLiteral("E"), 8) + QStringLiteral("     R$ 100,00      R$ 40,00    R$ 60,00"));
  EXPECT_EQ(l[10], QStringLiteral("TOTAL GERAL:                           R$ 130,00"));
  EXPECT_EQ(l[11], QStringLiteral("TOTAL PAGO:                             R$ 40,00"));
  // 130 - 40 = 90, the same as the 30 and the 60 remaining on the two lines.
  EXPECT_EQ(l[12], QStringLiteral("TOTAL RESTANTE:                         R$ 90,00"));
  EXPECT_EQ(l[14], QStringLiteral("</corte>"));
  f->btImpPendentesClick();
  ASSERT_EQ(captura->jobs.size(), 1);
  // The button builds the text again, so this holds because the printed time does not move between
  // the two calls. The job must equal the same text after the printer's translation of its tags.
  EXPECT_EQ(captura->jobs[0].toStdString(), impressora.TraduzirTexto(texto).toStdString());
}

}  // namespace
