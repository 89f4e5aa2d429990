/*
 * Checks the payment list of a sale closing and the button area drawn from it, on the database and
 * doubles set up by the closing fixture. Each test enters payments with pagar() and antecipar() or
 * clicks the list's buttons, then compares two text pictures, botoes() for the buttons and
 * linhas() for the rows, along with the running totals. The due amount comes from venda.total
 * where a test sets it; the service fee cases ask DefineRestante() directly. The last two tests
 * cover the widget side: where buttons are placed, and how clicks and keys travel from the area
 * back to the list and to its key hook.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

#include "FechamentoFixture.h"
#include "sales/closing/AreaBotoesPagamento.h"

namespace kvtest {
namespace {

// Besides the fixture's methods: a hidden debit method, two online methods, the
// return credit (no button) and an inactive method.
class ListaPagamentosTest : public FechamentoTest {
 protected:
  // The base SetUp goes first, since the connection and the list used here are the fixture's. The
  // methods are counted and the buttons loaded only after the insert, so that both reflect the
  // added rows.
  void SetUp() override {
    FechamentoTest::SetUp();
    conn().execScript(QStringLiteral(
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, b_devolucao, sit_001, invisivel) values"
        "  (8, 1, 'DEBITO ELO', 4, false, false, 4, true), (9, 1, 'IFOOD ONLINE', 12, false, false, 4, false),"
        "  (10, 1, 'SITE ONLINE', 12, false, false, 4, false), (5, 1, 'SALDO DEVOLUCAO', 10, true, true, 4, false),"
        "  (6, 1, 'VALE', 19, false, false, 1, false)"));
    lista->ContarFormasPagamento();
    lista->carregaPagamentosBotoes();
  }

  QString botoes() {
    QStringList s;
    for (const BotaoPagamento& b : lista->Botoes())
      s << QStringLiteral("%1:%2%3").arg(b.caption).arg(b.tag).arg(b.visivel && b.habilitado ? QString()
                                                                                             : QStringLiteral("-"));
    return s.join(QLatin1Char(' '));
  }
  // Renders the rows in list order. The amount is printed without forced decimals, so an unrounded
  // 40.004 would show up as such and fail a comparison with 40.
  QString linhas() {
    QStringList s;
    for (const ParcelaPagamento& p : lista->Parcelas())
      s << QStringLiteral("%1:%2%3%4")
               .arg(p.desc_formapag)
               .arg(p.valor)
               .arg(p.antecipado ? QStringLiteral(":A") : QString())
               .arg(p.fiado ? QStringLiteral(":conta%1").arg(p.id_conta) : QString());
    return s.join(QStringLiteral(" | "));
  }
};

// The two online methods, 9 and 10, share one button that carries the tag of the first. The order
// is not that of the tags: Online:9 stands before Transferencia:4.
TEST_F(ListaPagamentosTest, OneButtonPerKindInCodeOrderAndHiddenStandInsForMissingKinds) {
  EXPECT_EQ(botoes(), QStringLiteral("Dinheiro:1 Crédito:2 Débito:3 Prazo:7 Online:9 Transferencia:4 "
                                     "Cheque:0- Outras:0- Cortesia:0-"));
  EXPECT_EQ(lista->FQteFormasCredito, 1);
  EXPECT_EQ(lista->FQteFormasDebito, 1);  // the hidden method is not counted
  EXPECT_EQ(lista->FQteFormasOnline, 2);
  EXPECT_EQ(lista->FQteFormasTransferencia, 1);
  EXPECT_EQ(lista->FQteFormasOutras, 0);  // the on-account method is no "other"
  EXPECT_EQ(lista->FQteFormasCortesia, 0);
}

TEST_F(ListaPagamentosTest, AKindWithOneMethodAddsAtOnceAndOneWithSeveralOpensItsMethods) {
  ScriptedDialogs d;
  pagar(kCredito, 10);
  pagar(kDebito, 10);
  EXPECT_EQ(linhas(), QStringLiteral("CARTAO CREDITO:10 | CARTAO DEBITO:10"));
  // Tag 9 stands for two methods, so this click adds no row and swaps the kind buttons for one
  // button per method.
  lista->btonclick(9);
  EXPECT_TRUE(lista->MostrandoFormasDoTipo());
  EXPECT_EQ(botoes(), QStringLiteral("IFOOD ONLINE:9 SITE ONLINE:10"));
  EXPECT_TRUE(lista->Botoes().front().formaDoTipo);
  // Picks the method itself. No new amount is given here, and the row comes out at 10 like the two
  // before it.
  lista->btonclickNew(10);
  EXPECT_EQ(linhas(), QStringLiteral("CARTAO CREDITO:10 | CARTAO DEBITO:10 | SITE ONLINE:10"));
  // Something is still due: back to the kind buttons.
  EXPECT_FALSE(lista->MostrandoFormasDoTipo());
  EXPECT_EQ(lista->Botoes().size(), 9);
  // A button whose method has gone adds nothing.
  lista->btonclick(99);
  EXPECT_EQ(lista->Parcelas().size(), 3);
}

TEST_F(ListaPagamentosTest, CashAndOnAccountPaymentsAddUpButAdvancePaymentsStayRowsOfTheirOwn) {
  ScriptedDialogs d;
  // The advances are entered before the ordinary payments: antecipar() makes the list start over
  // from the stored advances, as the deletion part of the next test shows.
  antecipar(kDinheiro, 10);
  antecipar(kFiado, 15);
  pagar(kDinheiro, 20);
  pagar(kDinheiro, 30);
  pagar(kFiado, 20);
  // Rounded to cents before it is added: 20 + 20.004 gives the row Fiado:40, not 40.004.
  pagar(kFiado, 20.004);
  pagar(kCredito, 5);
  // Card payments are not merged: two equal amounts stay two rows.
  pagar(kCredito, 5);
  EXPECT_EQ(linhas(), QStringLiteral("DINHEIRO (ANTECIPADO):10:A | FIADO (ANTECIPADO):15:A:conta9 | Dinheiro:50 | "
                                     "Fiado:40:conta9 | CARTAO CREDITO:5 | CARTAO CREDITO:5"));
  // 10 + 15 + 50 + 40 + 5 + 5 = 125, of which the advances are 10 + 15 = 25.
  EXPECT_DOUBLE_EQ(lista->total_pago, 125);
  EXPECT_DOUBLE_EQ(lista->ValorPagoAntecipado(), 25);
  EXPECT_DOUBLE_EQ(lista->total_pago_antecipado, 25);
}

TEST_F(ListaPagamentosTest, RemainingAndChangeFollowEveryChangeOfTheList) {
  ScriptedDialogs d;
  venda.total = 55.5;
  std::vector<std::pair<double, bool>> mostrados;
  // Records each call of the display hook, so the test can check how often it ran as well as what
  // it was given.
  lista->MostrarRestante = [&](double v, bool f) { mostrados.emplace_back(v, f); };
  pagar(kCredito, 20);
  EXPECT_DOUBLE_EQ(lista->valor_restante, 35.5);
  EXPECT_DOUBLE_EQ(lista->valor_troco, 0);
  // 35.50 is still due, so 40 in cash leaves nothing to pay and 4.50 of change. total_pago keeps
  // the full 60 received, change included.
  pagar(kDinheiro, 40);
  EXPECT_DOUBLE_EQ(lista->valor_restante, 0);
  EXPECT_DOUBLE_EQ(lista->valor_troco, 4.5);
  EXPECT_DOUBLE_EQ(lista->total_pago, 60);
  // One call per payment and no more; a repeated or skipped refresh changes the length of this
  // vector.
  EXPECT_EQ(mostrados, (std::vector<std::pair<double, bool>>{{35.5, false}, {0, false}}));

  // Deleting: an advance payment is refused; another one after the question.
  antecipar(kDinheiro, 10);
  pagar(kCredito, 50);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não é possível excluir um pagamento antecipado!"));
  // ExcluirParcela() works on the current row of the data set, so the cursor is placed first: the
  // advance is the first row, the card payment of 50 the last.
  lista->cdsParcelasPagamentos.First();
  EXPECT_FALSE(lista->ExcluirParcela());
  lista->cdsParcelasPagamentos.Last();
  // A "No" returns false and keeps the row, so that the same row can be asked about again below.
  d.expectQuestion(QStringLiteral("Deseja exluir o registro?")).answer(ui::No);
  EXPECT_FALSE(lista->ExcluirParcela());
  d.expectQuestion(QStringLiteral("Deseja exluir o registro?")).answer(ui::Yes);
  EXPECT_TRUE(lista->ExcluirParcela());
  EXPECT_EQ(linhas(), QStringLiteral("DINHEIRO (ANTECIPADO):10:A"));
  // 55.50 less the advance of 10. The earlier card 20 and cash 40 no longer count, as the list was
  // reloaded when the advance was stored.
  EXPECT_DOUBLE_EQ(lista->valor_restante, 45.5);
}

TEST_F(ListaPagamentosTest, AnAmountNotAboveZeroAddsNothing) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido!")).times(3);
  pagar(kDinheiro, 0);
  pagar(kCredito, -5);
  pagar(kPix, 0.004);  // nothing once rounded to cents
  EXPECT_TRUE(lista->Parcelas().isEmpty());
}

// An amount past what the system takes, or far beyond what remains due (a
// mistyped 90.000,00 for 90,00), adds nothing, with its message; a field that
// refused its text (NaN) adds nothing and says nothing more.
TEST_F(ListaPagamentosTest, AnAbsurdAmountAddsNothing) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor 1e+20 está fora da faixa aceita (até "
                                                            "9.999.999.999.999,99)."));
  pagar(kDinheiro, 1e20);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor de R$ 90.000,00 é muito maior que o valor a pagar "
                                                            "(R$ 90,00). Confira o valor digitado."));
  pagar(kDinheiro, 90000);
  // No message is scripted for this call: the list has to drop NaN in silence.
  pagar(kCredito, std::nan(""));
  EXPECT_TRUE(lista->Parcelas().isEmpty());
  // A 100 note for what remains is a payment; once 50 are paid, 9.000 for the 40 left is not.
  pagar(kDinheiro, 50);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor de R$ 9.000,00 é muito maior que o valor a pagar "
                                                            "(R$ 40,00). Confira o valor digitado."));
  pagar(kCredito, 9000);
  // More than the 40 left, yet accepted, since cash may call for change. It joins the first 50 in
  // one row that holds the money received: 50 + 100 = 150.
  pagar(kDinheiro, 100);
  EXPECT_EQ(linhas(), QStringLiteral("Dinheiro:150"));
}

// Items of 40, 30 and 20 less a discount of 10 leave 80. The fee is 10 % of the items that bear
// it, before the discount: 10 % of 40 + 30 is 7, hence 87.
TEST_F(ListaPagamentosTest, TheTablesDueAmountCarriesTheServiceFeeUnlessItIsOffOrRevoked) {
  conn().execScript(QStringLiteral(
      "update venda set desconto_total = 10 where ven_001 = 700;"
      "insert into materiais (mat_001, emp_001, mat_003, calcula_comissao, b_peso_balanca, b_exporta_peso_balanca,"
      "  b_exige_alterar_preco_venda) values (101, 1, 'PRATO', true, false, false, false),"
      "  (102, 1, 'VINHO', true, false, false, false), (103, 1, 'AGUA', false, false, false, false)"
      "  on conflict do nothing;"));
  struct Caso {
    const char* nome;
    const char* sql;
    double devido;
    double comissao;
  };
  // The cases build on each other and their order matters: the fee switched on in the second stays
  // on for the third and fourth, and the fourth has to undo the revocation of the third.
  const Caso casos[] = {
      {"taxa desligada", "update empresas set taxa_comissao = false", 80, 0},
      {"taxa de 10 por cento dos itens que a levam", "update empresas set taxa_comissao = true", 87, 7},
      {"taxa revogada", "update venda set revogou_comissao = true", 80, 0},
      {"taxa alterada a mao", "update venda set revogou_comissao = false, alterou_comissao = true, valor_comissao = 5",
       85, 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(QString::fromUtf8(c.sql));
    // A value no case expects, so a call that leaves the output untouched fails even where the fee
    // is 0.
    double comissao = -1;
    EXPECT_DOUBLE_EQ(DefineRestante(700, comissao), c.devido);
    EXPECT_DOUBLE_EQ(comissao, c.comissao);
  }
}

// Button numbers start at 1. Six fit in a row and rows are 71 apart (7, 78, 149), so number 13
// opens a third row at the left edge.
TEST_F(ListaPagamentosTest, TheButtonAreaPlacesTwelveButtonsInTwoRowsAndTheRestBelow) {
  const QRect esperados[] = {{10, 7, 110, 60},   {660, 7, 110, 60},  {10, 78, 110, 60},
                             {660, 78, 110, 60}, {10, 149, 110, 60}, {141, 149, 110, 60}};
  // Runs parallel to esperados; a new sample needs an entry in both and a higher loop bound.
  const int numeros[] = {1, 6, 7, 12, 13, 14};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(TAreaBotoesPagamento::PosicaoBotao(numeros[i], 110), esperados[i]) << numeros[i];
  // The width changes the button only, not its place: x stays 141 for 106 as for 110.
  EXPECT_EQ(TAreaBotoesPagamento::PosicaoBotao(2, 106), QRect(141, 7, 106, 60));
}

TEST_F(ListaPagamentosTest, TheButtonAreaShowsTheListsButtonsAndHandsClicksAndKeysBack) {
  ScriptedDialogs d;
  TAreaBotoesPagamento area(*lista, 106);
  ASSERT_EQ(area.Botoes().size(), 9);
  EXPECT_EQ(area.Botoes()[0]->text(), QStringLiteral("Dinheiro"));
  EXPECT_EQ(area.Botoes()[0]->geometry(), QRect(10, 7, 106, 60));
  EXPECT_FALSE(area.Botoes()[6]->isEnabled());  // the hidden stand-in of cheques
  EXPECT_TRUE(area.Botoes()[6]->isHidden());

  venda.total = 30;
  // Stands in for the amount field. 12.50 of the 30 due leaves 17.50, which is why the kind
  // buttons come back after the payment.
  lista->ValorCampo = [] { return 12.5; };
  area.Botoes()[4]->click();  // "Online": two methods, its second row
  // The click replaced the area's buttons, so they are fetched anew through Botoes() after each
  // click; a pointer kept from before should not be used.
  ASSERT_EQ(area.Botoes().size(), 2);
  // The caption may be broken over lines on the button; the line feed is turned into a space
  // before comparing.
  EXPECT_EQ(area.Botoes()[1]->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), QStringLiteral("SITE ONLINE"));
  area.Botoes()[1]->click();
  EXPECT_EQ(lista->Parcelas().size(), 1);
  EXPECT_EQ(lista->Parcelas().front().desc_formapag, QStringLiteral("SITE ONLINE"));
  EXPECT_EQ(area.Botoes().size(), 9);  // something is due: the kind buttons again

  int teclas = 0;
  // Counts every key handed over and reports only F6 as handled.
  area.OnTecla = [&](QKeyEvent* e) { return ++teclas, e->key() == Qt::Key_F6; };
  QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
  // Delivered synchronously to a button, not to the area: the hook must be reached from a key
  // pressed while a button has the focus, and just once.
  QApplication::sendEvent(area.Botoes()[0], &f6);
  EXPECT_EQ(teclas, 1);
}

}  // namespace
}  // namespace kvtest
