// The touch package composer against the real server: each step's limits
// (MIN and MAX, moving on by itself when both are 1), an option's maximum
// with the quantity dialog asked again, one product in two steps, the steps
// short of their minimum named at confirmation, no steps, more than a
// screen of options, the search, and the refusal of an option without stock.
#include <gtest/gtest.h>

#include "pacote_apoio.h"
#include "sales/entry/TfrmFracionadoTouch.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "support/ScriptedDialogs.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The tests build a package with produto, passo and opcao before a form is opened. The last two
// numbers of passo are the step's minimum and maximum. The first number of opcao is the step it
// belongs to, and its optional fifth argument is the option's maximum quantity.
class CompositorPacoteTest : public kvtest::PacoteFixture {
 public:
  // The product is set before FormShow, which brings up the first step's title and buttons, so
  // packages, steps and options must already be in the database when this is called.
  std::unique_ptr<TfrmFracionadoTouch> abrir(int produto = 9400) {
    auto f = std::make_unique<TfrmFracionadoTouch>();
    f->ProdutoSelecionado = produto;
    f->FormShow();
    return f;
  }
  // Counts the picks of the whole package, not just those of the step on screen.
  static int linhas(TfrmFracionadoTouch& f) { return f.cdsItens->RecordCount(); }
};

TEST_F(CompositorPacoteTest, AStepOfOneMovesOnAndAFullStepRefuses) {
  produto({.id = 9400, .nome = QStringLiteral("COMBO"), .preco = 30, .pacote = true});
  passo(1, 9400, 1, QStringLiteral("LANCHE"), tpInteiro, fpSoma, 1, 1);
  passo(2, 9400, 2, QStringLiteral("BEBIDA"), tpInteiro, fpSoma, 0, 2);
  opcao(1, 9401, QStringLiteral("X-BURGUER"), 20);
  opcao(1, 9402, QStringLiteral("X-SALADA"), 22);
  opcao(2, 9403, QStringLiteral("SUCO"), 6);
  auto f = abrir();
  EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("LANCHE"));
  EXPECT_FALSE(f->btVoltar->isVisibleTo(f.get()));
  EXPECT_TRUE(f->btAvancar->isVisibleTo(f.get()));
  ASSERT_NE(f->Botao(9402), nullptr);
  EXPECT_EQ(f->Botao(9402)->text(), QStringLiteral("X-SALADA R$22,00"));
  // The step has minimum 1 and maximum 1, so this one pick completes it and step 2 opens without
  // btAvancarClick.
  f->BotaoClick(9401);
  EXPECT_EQ(f->FIdPacote, 2);  // moved on by itself
  EXPECT_TRUE(f->btVoltar->isVisibleTo(f.get()));
  EXPECT_FALSE(f->btAvancar->isVisibleTo(f.get()));
  f->btVoltarClick();
  EXPECT_EQ(f->FIdPacote, 1);
  // Going back keeps the pick: the step reopens with its count at 1 of 1.
  EXPECT_EQ(f->FQtdeSelecao, 1);
  {
    ScriptedDialogs d;
    // The full step refuses X-SALADA, yet the form still advances afterwards, and the row count
    // stays at 1.
    d.expectMessage(kAtencao, QStringLiteral("Já foi selecionadas todas as opções deste pacote, verifique..."));
    f->BotaoClick(9402);
  }
  EXPECT_EQ(f->FIdPacote, 2);  // and on to the next step
  EXPECT_EQ(linhas(*f), 1);
  {
    ScriptedDialogs d;
    // Step 1 is full here too, but picking the option it already holds gives the duplicate message
    // instead of the full-step one, so the duplicate check has to come first.
    d.expectMessage(kAtencao, QStringLiteral("Item já inserido, caso seja necessário exclua o mesmo e insira novamente."));
    f->btVoltarClick();
    f->BotaoClick(9401);
  }
  EXPECT_EQ(linhas(*f), 1);
}

// Advancing checks the minimum of the current step only, while confirming checks every step and
// lists those that fall short.
TEST_F(CompositorPacoteTest, TheMinimumHoldsAtAdvanceAndConfirmationNamesTheStepsShort) {
  produto({.id = 9400, .nome = QStringLiteral("COMBO"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("ACOMPANHAMENTO"), tpInteiro, fpSoma, 2, 3);
  passo(2, 9400, 2, QStringLiteral("BEBIDA"), tpInteiro, fpSoma, 1, 1);
  passo(3, 9400, 3, QStringLiteral("SOBREMESA"), tpInteiro, fpSoma, 0, 1);
  opcao(1, 9401, QStringLiteral("ARROZ"), 0);
  opcao(1, 9402, QStringLiteral("FEIJAO"), 0);
  opcao(2, 9403, QStringLiteral("SUCO"), 6);
  auto f = abrir();
  f->BotaoClick(9401);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Por favor, deve ser selecionado o mínimo de itens [2]"));
    f->btAvancarClick();
  }
  EXPECT_EQ(f->FIdPacote, 1);
  {
    ScriptedDialogs d;
    // ACOMPANHAMENTO has 1 of 2 and BEBIDA 0 of 1, so both are named in step order, joined by " |
    // ". SOBREMESA is empty too, but its minimum is 0 and it stays out of the list.
    d.expectMessage(kAtencao, QStringLiteral("Existe pacote(s) (ACOMPANHAMENTO | BEBIDA) sem seleção de item, verifique..."));
    f->btConfirmarClick();
  }
  EXPECT_FALSE(f->Fechado());
  EXPECT_FALSE(f->SelecionouFracionados);
  f->BotaoClick(9402);
  // With 2 picks the minimum is met but the maximum of 3 is not 1, so the form waits for this
  // click.
  f->btAvancarClick();
  f->BotaoClick(9403);
  f->edtQuantidade->setText(QStringLiteral("2"));
  f->btConfirmarClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_TRUE(f->SelecionouFracionados);
  EXPECT_DOUBLE_EQ(f->Quantidade, 2);
  EXPECT_EQ(f->property("Quantidade").toDouble(), 2);
  // Two packages still leave three rows: the package quantity does not duplicate the picks.
  EXPECT_EQ(linhas(*f), 3);
}

TEST_F(CompositorPacoteTest, AnOptionsMaximumIsAskedAgainUntilTheAnswerFits) {
  produto({.id = 9400, .nome = QStringLiteral("PORCOES"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("PORCAO"), tpInteiro, fpSoma, 0, 4);
  opcao(1, 9401, QStringLiteral("BATATA"), 10, 5);
  opcao(1, 9402, QStringLiteral("MANDIOCA"), 12, 5);
  opcao(1, 9403, QStringLiteral("POLENTA"), 9, 3);
  opcao(1, 9404, QStringLiteral("MOLHO"), 2, 1);
  auto f = abrir();
  // The answers are used up in order: 3 goes to BATATA, while 4 and then 0 go to MANDIOCA.
  responderQuantidades({3, 4, 0});
  f->BotaoClick(9401);  // 3 of 5
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Quantidade inválida, refaça o processo."));
    f->BotaoClick(9402);  // 4 where 2 are left, then 0: counts as 1
  }
  // The maximum offered is the option's own maximum less the units already in the step: 5 - 0 = 5
  // for BATATA, then 5 - 3 = 2 for MANDIOCA. The refused 4 brings the same question, with [2],
  // once more.
  EXPECT_EQ(cabecalhos, (QStringList{QStringLiteral("Informe a quantidade de venda. Máximo [5]"),
                                     QStringLiteral("Informe a quantidade de venda. Máximo [2]"),
                                     QStringLiteral("Informe a quantidade de venda. Máximo [2]")}));
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Quantidade Máxima atingida!"));
    f->BotaoClick(9403);  // 4 units in the step, its maximum 3
  }
  // It is accepted although the step already holds 3 + 1 = 4 units. The step's maximum of 4 is
  // therefore not compared with units; only two options had been picked so far.
  f->BotaoClick(9404);  // a maximum of 1: no question
  EXPECT_EQ(cabecalhos.size(), 3);
  db::MemTable& t = *f->cdsItens;
  QVector<double> q;
  for (t.First(); !t.Eof(); t.Next()) q << t.FieldByName(QStringLiteral("quantidade")).AsFloat();
  EXPECT_EQ(q, (QVector<double>{3, 1, 1}));
  // Stock leaves at the moment of the pick, before any confirmation, and the refused POLENTA took
  // none.
  EXPECT_DOUBLE_EQ(saida(9401), 3);
  EXPECT_DOUBLE_EQ(saida(9402), 1);
  EXPECT_DOUBLE_EQ(saida(9403), 0);
}

TEST_F(CompositorPacoteTest, OneProductInTwoStepsAndNoSteps) {
  produto({.id = 9400, .nome = QStringLiteral("MEIO A MEIO"), .pacote = true});
  produto({.id = 9409, .nome = QStringLiteral("VAZIO"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("PRIMEIRO"), tpInteiro, fpSoma, 1, 2);
  passo(2, 9400, 2, QStringLiteral("SEGUNDO"), tpInteiro, fpSoma, 1, 2);
  opcao(1, 9401, QStringLiteral("CALABRESA"), 30);
  opcao(2, 9401, QStringLiteral("CALABRESA"), 32);
  auto f = abrir();
  f->BotaoClick(9401);
  f->btAvancarClick();
  // The duplicate check covers one step at a time, so the same product gets a second row here and
  // a second unit leaves stock.
  f->BotaoClick(9401);
  EXPECT_EQ(linhas(*f), 2);
  EXPECT_DOUBLE_EQ(saida(9401), 2);
  f->btCancelarClick();
  // Cancelling returns the units of both rows, 2 - 2 = 0.
  EXPECT_DOUBLE_EQ(saida(9401), 0);
  EXPECT_FALSE(f->SelecionouFracionados);

  auto v = abrir(9409);
  EXPECT_TRUE(v->Botoes.isEmpty());
  EXPECT_TRUE(v->lblTitulo->text().isEmpty());
  {
    ScriptedDialogs d;
    // A package without steps cannot be confirmed either: the same message appears with an empty
    // list between the parentheses, and the form stays open.
    d.expectMessage(kAtencao, QStringLiteral("Existe pacote(s) () sem seleção de item, verifique..."));
    v->btConfirmarClick();
  }
  EXPECT_FALSE(v->Fechado());
}

TEST_F(CompositorPacoteTest, AnOptionWithoutStockIsRefusedWhenTheCompanyForbidsIt) {
  produto({.id = 9400, .nome = QStringLiteral("COMBO"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("BEBIDA"), tpInteiro, fpSoma, 0, 3);
  opcao(1, 9401, QStringLiteral("SUCO"), 6);
  opcao(1, 9402, QStringLiteral("AGUA"), 3);
  estoque(9401, 1, 0);
  estoque(9402, 1, 2);
  // Whatever the column name suggests, true is the value under which a pick without stock is
  // refused.
  ExecutarSQL(QStringLiteral("update empresas set config_vende_estoque_negativo = true"));
  auto f = abrir();
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Produto com estoque negativo, verifique..."));
    f->BotaoClick(9401);
  }
  EXPECT_EQ(linhas(*f), 0);
  // The refusal comes before anything is written, so there is neither a row nor a stock movement.
  EXPECT_EQ(movimentos(), 0);
  f->BotaoClick(9402);
  EXPECT_EQ(linhas(*f), 1);
  EXPECT_DOUBLE_EQ(setor(9402, 1), 1);
  // three packages need two more: refused, nothing taken, still open
  f->edtQuantidade->setText(QStringLiteral("3"));
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Produto com estoque negativo, verifique..."));
    f->btConfirmarClick();
  }
  EXPECT_FALSE(f->Fechado());
  // One AGUA left at the pick, so three packages need 3 - 1 = 2 more while only 1 remains. The
  // refusal does not take that remaining unit.
  EXPECT_DOUBLE_EQ(setor(9402, 1), 1);
  f->edtQuantidade->setText(QStringLiteral("2"));
  f->btConfirmarClick();
  EXPECT_TRUE(f->SelecionouFracionados);
  // Two packages need just 1 more, and a balance that lands exactly on 0 is accepted.
  EXPECT_DOUBLE_EQ(setor(9402, 1), 0);
}

TEST_F(CompositorPacoteTest, EveryOptionOfALargeStepHasAButtonAndTheSearchBindsItsText) {
  produto({.id = 9400, .nome = QStringLiteral("BUFFET"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("ITENS"), tpInteiro, fpSoma, 0, 200);
  // The names are padded to three digits, ITEM 000 to ITEM 119, so the text "10007" used below
  // occurs in no name and can match only by product id.
  for (int i = 0; i < 120; ++i) opcao(1, 10000 + i, QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), 1);
  opcao(1, 9401, QStringLiteral("50% OFF"), 1);
  opcao(1, 9402, QStringLiteral("O'HARA"), 1);
  auto f = abrir();
  // A fixed size makes the geometry checks below meaningful: the last button must lie under the
  // visible area yet inside the scrolled content.
  f->resize(1000, 680);
  EXPECT_EQ(f->Botoes.size(), 122);
  QPushButton* ultimo = f->Botao(10119);
  ASSERT_NE(ultimo, nullptr);
  EXPECT_GT(ultimo->geometry().bottom(), f->sbOpcoes->viewport()->height());  // below: scrolled to
  EXPECT_LE(ultimo->geometry().bottom(), f->sbOpcoes->widget()->height());
  // The percent sign is searched as a plain character. As a wildcard it would match all 122
  // options instead of just "50% OFF".
  f->edtPesquisa->setText(QStringLiteral("%"));
  ASSERT_EQ(f->Botoes.size(), 1);
  EXPECT_EQ(f->Botoes[0]->property("id").toInt(), 9401);
  // The apostrophe must not break the query, and lower case finds the upper-case name.
  f->edtPesquisa->setText(QStringLiteral("o'h"));
  ASSERT_EQ(f->Botoes.size(), 1);
  EXPECT_EQ(f->Botoes[0]->property("id").toInt(), 9402);
  f->edtPesquisa->setText(QStringLiteral("10007"));
  ASSERT_EQ(f->Botoes.size(), 1);
  EXPECT_EQ(f->Botoes[0]->property("id").toInt(), 10007);
  // a pick clears the search
  f->BotaoClick(10007);
  EXPECT_TRUE(f->edtPesquisa->text().isEmpty());
  EXPECT_EQ(f->Botoes.size(), 122);
}

// The quantity dialogs on their own.
TEST_F(CompositorPacoteTest, TheQuantityDialogs) {
  TfrmQuantidadePacote p;
  EXPECT_EQ(p.Quantidade, 1);
  // The quantity does not go below 1.
  p.imgMenosClick();
  EXPECT_EQ(p.Quantidade, 1);
  int mais = Qt::Key_Plus;
  p.FormKeyDown(mais, Qt::KeypadModifier);
  p.imgMaisClick();
  // The keypad plus and the button add one each: 1 + 1 + 1 = 3.
  EXPECT_EQ(p.Quantidade, 3);
  EXPECT_EQ(p.lblQuantidade->text(), QStringLiteral("3"));
  int esc = Qt::Key_Escape;
  p.FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(p.Fechado());
  EXPECT_EQ(p.Quantidade, 3);  // read however it was closed

  TfrmQuantidadeAlterar a;
  a.Propor(3);
  EXPECT_EQ(a.edtQtde->text(), QStringLiteral("3,000"));
  // The limit is checked on confirmation: 4 is over 3, so the dialog stays open with Confirmou
  // still false and can be corrected.
  a.QtdeMaxima = 3;
  a.edtQtde->setText(QStringLiteral("4"));
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Quantidade máxima atingida, verifique..."));
    a.btConfirmaClick();
  }
  EXPECT_FALSE(a.Confirmou);
  EXPECT_FALSE(a.Fechado());
  a.edtQtde->setText(QStringLiteral("2,5"));
  int enter = Qt::Key_Return;
  // Enter confirms like the button, and the decimal comma of "2,5" is read as 2.5.
  a.FormKeyDown(enter, Qt::NoModifier);
  EXPECT_TRUE(a.Confirmou);
  EXPECT_DOUBLE_EQ(a.Valor(), 2.5);
}

}  // namespace

namespace {

// In this fractional step two picks share one unit, and the price rule charges both at the dearer
// one.
TEST_F(CompositorPacoteTest, ARowsObservationAndEscGivingEverythingBack) {
  produto({.id = 9400, .nome = QStringLiteral("COMBO"), .pacote = true});
  passo(1, 9400, 1, QStringLiteral("LANCHE"), tpFracionado, fpMaximo, 0, 3);
  opcao(1, 9401, QStringLiteral("X-BURGUER"), 20);
  opcao(1, 9402, QStringLiteral("X-SALADA"), 22);
  auto f = abrir();
  f->BotaoClick(9401);
  f->BotaoClick(9402);
  // The observation goes to the current row of cdsItens, so the cursor is placed on X-BURGUER
  // first.
  ASSERT_TRUE(f->cdsItens->Locate(QStringLiteral("id_material"), 9401));
  // The script has to exist before btObservacaoClick opens the modal form, because it is what
  // fills in and confirms that form while the click is still running.
  auto obs = kvtest::ModalScript::of<TfrmObservacaoTouch>([](TfrmObservacaoTouch& o) {
    o.edObservacaoItem->setPlainText(QStringLiteral("SEM CEBOLA"));
    o.btConfirmaClick();
    return 1;
  });
  f->btObservacaoClick();
  obs.reset();
  EXPECT_EQ(f->cdsItens->FieldByName(QStringLiteral("observacao")).AsString(), QStringLiteral("SEM CEBOLA"));
  // X-BURGUER costs 20 on its own but carries 22, the higher price of the pair, and its quantity
  // is 1 / 2 = 0.5.
  EXPECT_DOUBLE_EQ(f->cdsItens->FieldByName(QStringLiteral("valor_unit")).AsFloat(), 22);
  EXPECT_DOUBLE_EQ(f->cdsItens->FieldByName(QStringLiteral("quantidade")).AsFloat(), 0.5);
  int esc = Qt::Key_Escape;
  f->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f->Fechado());
  EXPECT_FALSE(f->SelecionouFracionados);
  EXPECT_DOUBLE_EQ(saida(9401), 0);
  EXPECT_DOUBLE_EQ(saida(9402), 0);
  // Esc gives stock back through an entry movement rather than by deleting the exit. The product
  // name follows the fixed text with no space between them, and X-SALADA must have exactly one
  // such entry.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where tipo_movimento = 'E'"
                                   " and observacao = 'EXCLUSAO DE ITEM DA VENDAX-SALADA'")),
            1);
}

}  // namespace
