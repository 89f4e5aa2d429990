// The small sale dialogs of the table service against the real server: the
// weight entry (its three refusals, the rounded total, the touch keypad), the
// price and seller choices (refusals at construction through the form
// factory, preselection), the discount kind and the shortcut help.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "dialogos_apoio.h"
#include "sales/tables/TfrmAtalhos.h"
#include "sales/tables/TfrmSelecionaDesconto.h"
#include "sales/tables/TfrmVendaSelecaoPreco.h"
#include "sales/tables/TfrmVendaSelecaoVendedor.h"
#include "sales/tables/TfrmVendabalcaotouchbalanca.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

namespace {

// Calls the form's key handler directly, so no Qt key event is sent and no widget sees the key.
// What Enter or Esc does in these tests is therefore decided by the form alone, by the control it
// holds as active.
void tecla(TfrmDialogoVenda& f, int key) { f.FormKeyDown(key, Qt::NoModifier); }

// Counts the key events a widget receives.
class ContadorTeclas : public QObject {
 public:
  // A press and its release add one each, so a full keystroke would count 2.
  int teclas = 0;

 protected:
  // Returning false passes the event on to the watched widget, so counting does not change what
  // the field does with it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ++teclas;
    return false;
  }
};

class DialogosVendaTest : public kvtest::DialogoVendaTest {
 protected:
  // The base SetUp has to come first: it prepares the database that the script below writes to,
  // and registers the forms that the factory tests create by class name.
  void SetUp() override {
    DialogoVendaTest::SetUp();
    // Products 9103 to 9105 each break one condition of a sellable product: sit_001 3 instead of
    // 4, company 2 instead of 1, no mat_008. The update takes the seller flag from users that
    // already exist, so ZECA and ANA are the only active sellers. BETO has the flag but is
    // inactive, and CARLA is active without the flag. The row counts in the seller tests depend on
    // this.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais where mat_001 between 9101 and 9120;"
        "insert into materiais (mat_001, emp_001, mat_003, id_setor, sit_001, mat_008, valor_tabela2, b_peso_balanca,"
        "                       tara_balanca) values"
        " (9101, 1, 'QUEIJO', 1, 4, 10.00, 12.50, true, 0.5),"
        " (9102, 1, 'PAO', 1, 4, 1.00, null, true, null),"
        " (9103, 1, 'INATIVO', 1, 3, 10.00, null, true, null),"
        " (9104, 2, 'OUTRA EMPRESA', 1, 4, 10.00, null, true, null),"
        " (9105, 1, 'SEM PRECO', 1, 4, null, null, true, null);"
        "delete from usuarios where usu_001 between 50 and 59;"
        "update usuarios set b_funcao_vendedor = false;"
        "insert into usuarios (usu_001, usu_002, sit_001, b_funcao_vendedor) values"
        " (50, 'ZECA', 4, true), (51, 'ANA', 4, true), (52, 'BETO', 3, true), (53, 'CARLA', 4, false);"));
  }
};

// ---------------------------------------------------------------- weight

TEST_F(DialogosVendaTest, WeightIsCheckedAgainstThePriceOfTheProduct) {
  // The case table keeps pointers to these three strings, so they must stay alive as long as the
  // loop runs.
  const QString peso = QStringLiteral("VALOR DO PESO NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO PESO!");
  const QString produto =
      QStringLiteral("VALOR DO PRODUTO NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO PRODUTO!");
  const QString total = QStringLiteral(
      "VALOR DO TOTAL NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO TOTAL, VERIFIQUE SE O VALOR DO PESO É "
      "MAIOR QUE O DA TARA!");
  struct Caso {
    int material;
    const char* digitado;
    const QString* recusa;  // nullptr: confirmed
    const char* resta;      // the weight field after a refusal
    // Read only for confirmed cases; the zeros in the refused rows are fillers. The result is
    // weight times mat_008, not valor_tabela2: for 9101, 0.333 x 10.00 = 3.33, where 12.50 would
    // give 4.16.
    double quantidade, resultado;
  } casos[] = {
      {9101, "0,333", nullptr, "", 0.333, 3.33}, {9101, "99,99", nullptr, "", 99.99, 999.9},
      {9101, "0,005", nullptr, "", 0.005, 0.05},  // the tare is not subtracted
      {9102, "0,125", nullptr, "", 0.125, 0.12},  // a half cent goes to the even cent
      {9102, "0,000", &peso, "", 0, 0},          {9102, "", &peso, "", 0, 0},
      {9102, "0,004", &total, "0,004", 0, 0},  // rounds to 0,00
      {9103, "1", &produto, "1", 0, 0},        // inactive
      {9104, "1", &produto, "1", 0, 0},        // of another company
      {9105, "1", &produto, "1", 0, 0},        // no price
      {9999, "1", &produto, "1", 0, 0},        // no such product
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.digitado) + " / " + std::to_string(c.material));
    // A new dialog for each case, so a Tag or closed state from the case before cannot satisfy the
    // checks.
    TfrmVendabalcaotouchbalanca f(nullptr, c.material);
    f.FormShow();
    EXPECT_EQ(f.ControleAtivo(), f.edPeso);
    f.edPeso->setText(QString::fromLatin1(c.digitado));
    ScriptedDialogs d;
    // Announced before the key, because the message comes up inside the FormKeyDown call.
    if (c.recusa) d.expectMessage(QStringLiteral("Alerta"), *c.recusa);
    tecla(f, Qt::Key_Return);  // Enter in the weight confirms
    if (c.recusa) {
      ASSERT_EQ(d.shown().size(), 1u);
      EXPECT_EQ(d.shown()[0].icon, ui::Icon::Question);
      EXPECT_FALSE(f.Fechado());
      EXPECT_EQ(f.Tag, 0);
      // Only the refusal of a zero weight empties the field: "0,000" leaves nothing, while
      // "0,004", refused for its total, stays as typed.
      EXPECT_EQ(f.edPeso->text(), QString::fromLatin1(c.resta));
      EXPECT_EQ(f.ControleAtivo(), f.edPeso);
    } else {
      EXPECT_TRUE(f.Fechado());
      EXPECT_EQ(f.Tag, 1);
      // Read by property name, so renaming the property breaks this even if the member keeps its
      // value. The keypad test reads the member itself.
      EXPECT_DOUBLE_EQ(f.property("quantidade").toDouble(), c.quantidade);
      EXPECT_DOUBLE_EQ(f.property("resultado").toDouble(), c.resultado);
    }
  }
}

TEST_F(DialogosVendaTest, TheKeypadTypesIntoTheWeightWithoutKeyEvents) {
  TfrmVendabalcaotouchbalanca f(nullptr, 9101);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("SISTEMA PARA RESURARANTE PESO BALANÇA"));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("Leitura de Peso"));
  f.FormShow();
  ContadorTeclas contador;
  // Installed after FormShow, so only events from here on count. The counter is declared after the
  // dialog and destroyed before it; Qt then drops the filter by itself.
  f.edPeso->installEventFilter(&contador);
  // Each piece between spaces is the name of one key of the keypad, so "Del Del 9 9" is four
  // clicks.
  auto teclar = [&](const char* teclas) {
    for (const QString& t : QString::fromLatin1(teclas).split(QLatin1Char(' '))) {
      QPushButton* b = f.TouchKeyboard->Tecla(t);
      // A failed ASSERT leaves only this lambda; the test body goes on with its next check.
      ASSERT_NE(b, nullptr) << t.toStdString();
      // A button that took the focus on a click would pull it away from the weight field in the
      // middle of typing.
      EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
      b->click();
    }
  };
  teclar("1 0 0");  // 100 cannot be typed
  EXPECT_EQ(f.edPeso->text(), QStringLiteral("10"));
  // The two Del clicks empty the "10" left by the step before.
  teclar("Del Del 9 9");
  EXPECT_EQ(f.edPeso->text(), QStringLiteral("99"));
  // insert() puts the text in at the cursor without a key event, so the counter stays at 0.
  f.edPeso->insert(QStringLiteral(","));  // the keyboard's comma
  teclar("9 9 9");                        // 99,999 is above 99,99
  EXPECT_EQ(f.edPeso->text(), QStringLiteral("99,99"));
  // The first 0 is accepted because 99,990 is still 99,99 and not above the limit; the second
  // would be the fourth decimal.
  teclar("0 0");  // a fourth decimal is refused
  EXPECT_EQ(f.edPeso->text(), QStringLiteral("99,990"));
  EXPECT_EQ(contador.teclas, 0);
  f.btConfirmaClick();
  EXPECT_EQ(f.Tag, 1);
  EXPECT_DOUBLE_EQ(f.quantidade, 99.99);

  // Esc in the weight and "Cancelar" leave it unconfirmed.
  TfrmVendabalcaotouchbalanca g(nullptr, 9101);
  g.FormShow();
  // A weight that could be confirmed, so the Tag of 0 comes from Esc and not from a refusal.
  g.edPeso->setText(QStringLiteral("1"));
  tecla(g, Qt::Key_Escape);
  EXPECT_TRUE(g.Fechado());
  EXPECT_EQ(g.Tag, 0);
}

// ---------------------------------------------------------------- price and seller

TEST_F(DialogosVendaTest, PriceChoiceOffersCashAndTermAndRefusesAMissingPrice) {
  TfrmVendaSelecaoPreco f(nullptr, 9102);  // no term price
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleção de preço de venda"));
  auto& q = *f.qrTamanhoMaterial;
  // The term row is there even though 9102 has no term price; the null shows up as a price of 0
  // below.
  ASSERT_EQ(q.RecordCount(), 2);
  f.FormShow();
  EXPECT_EQ(f.ControleAtivo(), f.cxGrid1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("A vista"));
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("A prazo"));
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("valor")).AsFloat(), 0.0);
  {
    // The script lives only in this block, so the confirmation of the cash price further down runs
    // without an expected message.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido!"));
    tecla(f, Qt::Key_Return);
    EXPECT_FALSE(f.Fechado());
    EXPECT_EQ(f.Tag, 0);
  }
  // The refusal left the form open, so the same dialog can go back to the cash row and be
  // confirmed.
  q.First();
  tecla(f, Qt::Key_Return);
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.property("Tag").toInt(), 1);
  EXPECT_DOUBLE_EQ(f.property("valor").toDouble(), 1.0);

  TfrmVendaSelecaoPreco g(nullptr, 9101);
  g.FormShow();
  // The last row is the term price, here 12.50 from valor_tabela2; a double click takes the
  // current row just as Enter does.
  g.qrTamanhoMaterial->Last();
  g.cxGrid1->OnDblClick();
  EXPECT_DOUBLE_EQ(g.valor, 12.5);
}

TEST_F(DialogosVendaTest, DialogsWithoutTheirRowsAreRefusedThroughTheFactory) {
  struct Caso {
    const char* classe;
    QVariantList args;
    const char* mensagem;
    // SQL run before the form is created, empty when the case needs none.
    const char* preparo;
  } casos[] = {
      {"TfrmVendaSelecaoPreco", {9104}, "Produto não encontrado!", ""},  // another company's product
      {"TfrmVendaSelecaoPreco", {9999}, "Produto não encontrado!", ""},
      {"TfrmVendaSelecaoVendedor",
       {},
       "Não foi encontrado nenhum usuário com a função de vendedor!",
       "update usuarios set b_funcao_vendedor = false where sit_001 = 4"},  // only an inactive seller is left
  };
  kvtest::ModalScript modal;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classe);
    // Runs before the form is created, since the refusal comes from its construction. It spares
    // BETO, who keeps the seller flag but is inactive, so the refusal also proves that inactive
    // sellers do not count.
    if (*c.preparo) ExecutaSQLTexto(QString::fromUtf8(c.preparo));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    // The message is shown first and the exception then leaves the factory, so the caller never
    // receives a form it could show.
    EXPECT_THROW(CriarFormulario(QString::fromLatin1(c.classe), nullptr, c.args), ui::AbortException);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].icon, ui::Icon::Information);
  }
  // The refusals are message boxes, which the other script records; no form was shown modally on
  // the way.
  EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(DialogosVendaTest, SellerChoicePreselectsTheUserWhenHeIsASeller) {
  struct Caso {
    int usuario;
    int escolhido;
    const char* nome;
  } casos[] = {
      {50, 50, "ZECA"},  // a seller: preselected
      {53, 51, "ANA"},   // not a seller: the first row (by name)
      {52, 51, "ANA"},   // an inactive seller is not listed
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    // The dialog takes the user to preselect from this global, so it is set before the form is
    // created.
    Projeto.iUsuario = c.usuario;
    auto d = CriarFormulario(QStringLiteral("TfrmVendaSelecaoVendedor"), nullptr);
    auto& f = dynamic_cast<TfrmVendaSelecaoVendedor&>(*d);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleção de Vendedor"));
    EXPECT_EQ(f.qrVendedor->RecordCount(), 2);
    f.FormShow();
    // The grid is not moved between FormShow and Enter, so the confirmed row is the preselected
    // one.
    tecla(f, Qt::Key_Return);  // confirms at once
    EXPECT_EQ(f.property("Tag").toInt(), 1);
    EXPECT_EQ(f.property("id_usuario").toInt(), c.escolhido);
    EXPECT_EQ(f.property("nome_usuario").toString(), QString::fromLatin1(c.nome));
  }
  // The global still holds 52 from the last case, for whom ANA was chosen on Enter. After
  // cancelling, id_usuario is still 0: a preselected row alone is not an answer.
  TfrmVendaSelecaoVendedor g(nullptr);
  g.FormShow();
  g.btCancelaClick();
  EXPECT_EQ(g.Tag, 0);
  EXPECT_EQ(g.id_usuario, 0);
}

// ---------------------------------------------------------------- discount kind and shortcuts

TEST_F(DialogosVendaTest, DiscountChoiceAnswersItemUnlessTotalWasPressed) {
  struct Caso {
    const char* nome;
    // One way of leaving the dialog; each has to close it by itself, as the handler checks right
    // after the call.
    std::function<void(TfrmSelecionaDesconto&)> sair;
    int tipo;
  } casos[] = {
      {"item", [](TfrmSelecionaDesconto& f) { f.BtnDescontoItem->click(); }, tdItem},
      {"total", [](TfrmSelecionaDesconto& f) { f.BtnDescontoTotal->click(); }, tdTotal},
      {"enter no item", [](TfrmSelecionaDesconto& f) { tecla(f, Qt::Key_Return); }, tdItem},
      {"esc", [](TfrmSelecionaDesconto& f) { tecla(f, Qt::Key_Escape); }, tdItem},
      {"imagem", [](TfrmSelecionaDesconto& f) { f.cxImage1Click(); }, tdItem},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Runs inside ExibirModal below, while the dialog is on show.
    kvtest::ModalScript modal([&](QDialog& d) {
      // A cast to a reference throws if another dialog is shown, so a wrong form cannot pass
      // unnoticed.
      auto& f = dynamic_cast<TfrmSelecionaDesconto&>(d);  // shown: FormShow has run
      EXPECT_EQ(f.ControleAtivo(), f.BtnDescontoItem);
      c.sair(f);
      EXPECT_TRUE(f.Fechado());
      return f.result();
    });
    auto f = CriarFormulario(QStringLiteral("TfrmSelecionaDesconto"), nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleção de tipo de desconto"));
    ExibirModal(*f);
    // Read after the dialog has closed, so the answer must outlive the modal run. Esc and the
    // image also give tdItem: there is no answer that means cancelled.
    EXPECT_EQ(f->property("FTipoDescontoSelecionado").toInt(), c.tipo);
  }
}

TEST_F(DialogosVendaTest, ShortcutHelpShowsItsFiveLines) {
  auto d = CriarFormulario(QStringLiteral("TfrmAtalhos"), nullptr);
  auto& f = dynamic_cast<TfrmAtalhos&>(*d);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Atalhos"));
  QStringList linhas;
  for (QLabel* l : f.Linhas) linhas << l->text();
  // Compares the order of the lines and their spacing too, so the leading blanks are part of the
  // expected text.
  EXPECT_EQ(linhas,
            (QStringList{QStringLiteral("     F3   - Transferência de mesa"),
                         QStringLiteral("     F7   - Imprimir conta"), QStringLiteral("     F10  - Detalhes"),
                         QStringLiteral("     F11 - Juntar mesas"), QStringLiteral("     F6 - Vincular Guias")}));
  f.btConfirmaClick();
  EXPECT_TRUE(f.Fechado());
  TfrmAtalhos g;
  tecla(g, Qt::Key_Escape);
  EXPECT_TRUE(g.Fechado());
}

}  // namespace
