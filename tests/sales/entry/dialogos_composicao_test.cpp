// The item composition dialogs every sale screen opens: the size picker
// against the real server (default size, captions, the refusal of a product
// of another company through the form factory) and the observation dialog
// (capitals, confirm and the ways of leaving it that change nothing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <functional>

#include "platform/ui/db/Acao.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Sends each character as the text of a key press with key code 0, straight to the widget and
// handled before the call returns. Unlike setting the text, this passes through the widget's key
// handling, where typed letters become capitals.
void digitar(QWidget* alvo, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(alvo, &e);
  }
}

// Enter or Esc as the key preview hands them to the form.
void tecla(TfrmDialogoVenda& f, int key) { f.FormKeyDown(key, Qt::NoModifier); }

// Each test starts from the same five products, numbered 9001 to 9005, and the captions of
// companies 1 and 2.
class SelecaoTamanhoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The factory finds a form by its class name, so the names must be registered before a test
    // calls CriarFormulario.
    RegistrarFormulariosLancamentoVenda();
    // The old rows go first, so the inserts cannot meet leftovers of an earlier run. Company 3 has
    // its captions deleted and none inserted, which the refusal of product 9005 depends on.
    // Product 9001 has no price for the extra size, which gives the list its row without a value.
    ExecutaSQLTexto(QStringLiteral(
        "delete from desc_tamanho_material where id_empresa in (1, 2, 3);"
        "delete from materiais where mat_001 between 9001 and 9010;"
        "insert into desc_tamanho_material (id_empresa, tamanho_p, tamanho_m, tamanho_g, tamanho_gg, tamanho_extra)"
        " values (1, 'Broto', 'Média', 'Grande', 'Gigante', 'Família'),"
        "        (2, 'P2', 'M2', 'G2', 'GG2', 'E2');"
        "insert into materiais (mat_001, emp_001, mat_003, id_setor, sit_001, b_venda_tamanho, tamanho_padrao,"
        "                       valor_tam_p, valor_tam_m, valor_tam_g, valor_tam_gg, valor_tam_extra) values"
        " (9001, 1, 'PIZZA', 1, 4, true, 'GG', 30, 40, 50, 60, null),"
        " (9002, 1, 'ACAI', 1, 4, true, null, 10, 12, 14, null, null),"
        " (9003, 1, 'SUCO', 1, 4, true, 'X', 5, 6, 7, 8, 9),"
        " (9004, 2, 'PIZZA DA OUTRA', 1, 4, true, 'M', 1, 2, 3, 4, 5),"
        " (9005, 3, 'SEM LEGENDAS', 1, 4, true, 'M', 1, 2, 3, 4, 5);"));
  }

  // The size code of the row the list stands on, the one a confirmation would return.
  static QString atual(TfrmVendaSelecaoTamanho& f) {
    return f.qrTamanhoMaterial->FieldByName(QStringLiteral("tamanho")).AsString();
  }
};

TEST_F(SelecaoTamanhoTest, ListsTheFiveSizesWithTheCompanysCaptions) {
  // Built directly, without FormShow: the list is already filled by the constructor.
  TfrmVendaSelecaoTamanho f(nullptr, 9001);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleção de Tamanho"));
  auto& q = *f.qrTamanhoMaterial;
  QStringList linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas << QStringLiteral("%1 %2 %3 %4")
                  .arg(q.FieldByName(QStringLiteral("tamanho")).AsString(),
                       q.FieldByName(QStringLiteral("desc_tamanho")).AsString(),
                       q.FieldByName(QStringLiteral("valor")).IsNull()
                           ? QStringLiteral("-")
                           : q.FieldByName(QStringLiteral("valor")).AsString(),
                       q.FieldByName(QStringLiteral("desc")).AsString());
  // A size without a price is listed too.
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("P Broto 30 PIZZA"), QStringLiteral("M Média 40 PIZZA"),
                                 QStringLiteral("G Grande 50 PIZZA"), QStringLiteral("GG Gigante 60 PIZZA"),
                                 QStringLiteral("E Família - PIZZA")}));
  // The grid shows the caption and the price; the code stays hidden.
  const dbui::DBGridModel* m = f.cxGrid1->gridModel();
  // Stops the test here if the count is wrong, since the headings below are read by column
  // position.
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tamanho"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Valor"));
}

TEST_F(SelecaoTamanhoTest, OpensOnTheDefaultSizeAndEnterOnTheGridConfirmsIt) {
  struct Caso {
    int produto;
    const char* inicial;
  } casos[] = {
      {9001, "GG"},  // the product's default
      {9002, "P"},   // no default: the first size
      {9003, "P"},   // an unknown default: the first size
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.produto);
    TfrmVendaSelecaoTamanho f(nullptr, c.produto);
    // The size stays empty until a row is confirmed, so an empty size always means no choice here.
    EXPECT_TRUE(f.tamanho.isEmpty());
    f.FormShow();
    // Reads the row after FormShow. A missing default and the unknown X, which is none of P, M, G,
    // GG and E, both end on P.
    EXPECT_EQ(atual(f), QString::fromLatin1(c.inicial));
    EXPECT_EQ(f.ControleAtivo(), f.cxGrid1);
    tecla(f, Qt::Key_Return);
    EXPECT_TRUE(f.Fechado());
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.tamanho, QString::fromLatin1(c.inicial));
    // What a caller below this folder reads.
    EXPECT_EQ(f.property("tamanho").toString(), QString::fromLatin1(c.inicial));
    // Size and Tag can also be read as Qt properties by name, so a caller needs only the base form
    // type and not this class.
    EXPECT_EQ(f.property("Tag").toInt(), 1);
  }
}

TEST_F(SelecaoTamanhoTest, ReturnsTheRowChosenAndNothingWhenCancelled) {
  TfrmVendaSelecaoTamanho f(nullptr, 9001);
  f.FormShow();
  f.qrTamanhoMaterial->First();
  // The product's default is GG, so moving to M proves that the current row is returned and not
  // the default.
  f.qrTamanhoMaterial->Next();
  f.cxGrid1->OnDblClick();  // a double click on the M row
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.tamanho, QStringLiteral("M"));

  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc);
    // A new form for each way out, because leaving closes the form and would spoil the second
    // check.
    TfrmVendaSelecaoTamanho g(nullptr, 9001);
    g.FormShow();
    if (esc)
      tecla(g, Qt::Key_Escape);
    else
      g.btCancelaClick();
    EXPECT_TRUE(g.Fechado());
    EXPECT_EQ(g.Tag, 0);
    EXPECT_TRUE(g.tamanho.isEmpty());
  }
}

TEST_F(SelecaoTamanhoTest, AProductOutsideTheCompanyIsRefusedBeforeAnyFormExists) {
  struct Caso {
    int empresa, produto;
  } casos[] = {
      {1, 9004},  // a product of another company
      {1, 9999},  // no such product
      {3, 9005},  // the company has no size captions
  };
  // Installed for the whole test to record any form that gets shown; the last line expects that
  // list to be empty.
  kvtest::ModalScript modal([](QDialog&) { return 1; });
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.produto);
    // The company comes from this global and not from an argument, so the same product can be
    // found or refused depending on it.
    Projeto.iEmp = c.empresa;
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Produto não encontrado!"));
    // The refusal first tells the user and then leaves by exception, so the caller never receives
    // a form.
    EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"), nullptr, {c.produto}), ui::AbortException);
    // Stops the test unless exactly one dialog was shown, which makes reading element 0 below
    // valid.
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].icon, ui::Icon::Information);
  }
  // A caller's handler ends quietly: no error box, nothing shown.
  Projeto.iEmp = 1;
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Produto não encontrado!"));
  bool continuou = false;
  // ExecutarAcao ends the action at the AbortException without letting it out. The exception comes
  // from CriarFormulario, so neither ExibirModal nor the line after it runs and the flag stays
  // false.
  dbui::ExecutarAcao([&] {
    auto f = CriarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"), nullptr, {9004});
    ExibirModal(*f);
    continuou = true;
  });
  EXPECT_FALSE(continuou);
  EXPECT_TRUE(modal.shown().isEmpty());
}

// ---------------------------------------------------------------- observation

class ObservacaoTest : public ::testing::Test {
 protected:
  // The observation dialog works on plain text, so this fixture needs the application object and
  // the registered forms but no database.
  void SetUp() override {
    kvtest::ensureQApplication();
    RegistrarFormulariosLancamentoVenda();
  }
};

TEST_F(ObservacaoTest, TypedLettersBecomeCapitalsAndEnterInTheMemoConfirms) {
  TfrmObservacaoTouch f(nullptr, QStringLiteral("Sem gelo"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Observação no Item."));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("Observação do Item"));
  EXPECT_EQ(f.Tag, 0);
  f.FormShow();
  EXPECT_EQ(f.ControleAtivo(), f.edObservacaoItem);
  // The text lands behind "Sem gelo", so the dialog opens with the cursor at the end. The accented
  // ã must become a capital too.
  digitar(f.edObservacaoItem, QStringLiteral(" e limão, 2x"));
  // The text given stays as it was; what is typed is in capitals.
  EXPECT_EQ(f.edObservacaoItem->toPlainText(), QStringLiteral("Sem gelo E LIMÃO, 2X"));
  // The key goes to the form's key handler, which confirms instead of letting the memo take it as
  // a new line.
  tecla(f, Qt::Key_Return);
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.edObservacaoItem->toPlainText(), QStringLiteral("Sem gelo E LIMÃO, 2X"));  // no line break added
}

TEST_F(ObservacaoTest, TheCallersNoteChangesOnlyWhenConfirmed) {
  using Saida = std::function<void(TfrmObservacaoTouch&)>;
  // Named because two of the cases leave through it, one with text added and one with the memo
  // emptied.
  const Saida confirmar = [](TfrmObservacaoTouch& f) { f.btConfirmaClick(); };
  struct Caso {
    const char* nome;
    bool limpar;  // the memo is emptied before leaving
    Saida sair;
    // The value EditarObservacaoItem must return. It tells whether the note was confirmed, so
    // confirming an emptied memo gives true with an empty note, while emptying it and leaving by
    // the image gives false and keeps the old one.
    bool trocou;
    const char* resultado;
  } casos[] = {
      {"confirmar", false, confirmar, true, "SEM CEBOLA BEM PASSADO"},
      {"enter", false, [](TfrmObservacaoTouch& f) { tecla(f, Qt::Key_Enter); }, true, "SEM CEBOLA BEM PASSADO"},
      {"vazio", true, confirmar, true, ""},
      {"cancelar", false, [](TfrmObservacaoTouch& f) { f.btCancelaClick(); }, false, "SEM CEBOLA"},
      {"esc", false, [](TfrmObservacaoTouch& f) { tecla(f, Qt::Key_Escape); }, false, "SEM CEBOLA"},
      {"imagem", true, [](TfrmObservacaoTouch& f) { f.cxImage1Click(); }, false, "SEM CEBOLA"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::ModalScript modal([&](QDialog& d) {
      // A cast to a reference throws if some other dialog opens, so the script cannot go on with
      // the wrong form.
      auto& f = dynamic_cast<TfrmObservacaoTouch&>(d);
      EXPECT_EQ(f.edObservacaoItem->toPlainText(), QStringLiteral("SEM CEBOLA"));
      f.edObservacaoItem->setFocus();
      // Puts the cursor behind the existing note, so the typed words follow it: SEM CEBOLA plus
      // BEM PASSADO.
      f.edObservacaoItem->moveCursor(QTextCursor::End);
      if (c.limpar)
        f.edObservacaoItem->clear();
      else
        digitar(f.edObservacaoItem, QStringLiteral(" bem passado"));
      c.sair(f);
      EXPECT_TRUE(f.Fechado());
      // Passes on the result the form set when it closed, so the outcome is the form's own and not
      // one chosen by the script.
      return f.result();
    });
    // Passed by reference to the call below, which overwrites it only on a confirmation.
    QString observacao = QStringLiteral("SEM CEBOLA");
    EXPECT_EQ(EditarObservacaoItem(nullptr, observacao), c.trocou);
    EXPECT_EQ(observacao, QString::fromUtf8(c.resultado));
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmObservacaoTouch")});
  }
}

}  // namespace
