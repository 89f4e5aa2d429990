/*
 * Drives the item cancellation dialog without showing it, by filling its fields and calling its
 * handlers directly. The quantity present when FormShow runs becomes the maximum, so a test fills
 * it first and types the user's quantity afterwards. Confirming checks the quantity and then the
 * justification, and the outcome is read from the flag, the dialog result and the confirmed
 * quantity.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "sales/tables/TfrmCancelarItem.h"

namespace {

// Qt widgets cannot be created without a QApplication, so one is ensured before each test.
class CancelarItemDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ensureQApplication(); }
};

TEST_F(CancelarItemDialogTest, ConfirmsOnlyAValidQuantityWithAJustification) {
  const QString invalida = QStringLiteral("Quantidade inválida, verifique...");
  const QString maxima = QStringLiteral("Quantidade máxima permitida é 2,50, verifique...");
  const QString motivo = QStringLiteral("Motivo do cancelamento é obrigatório, verifique...");
  const QString naoQuantidade = QStringLiteral("'abc' não é um valor válido. Digite o valor como em 1.234,500.");
  struct Caso {
    const char* qtde;
    const char* justificativa;
    const QString* aviso;  // nullptr: confirmed
    double confirmada;
  } casos[] = {
      {"2,5", "cliente desistiu", nullptr, 2.5},  // the whole quantity
      {"1", "errado", nullptr, 1},
      {"abc", "errado", &naoQuantidade, 0},  // not a quantity: the box says so
      {"2,51", "errado", &maxima, 2.51},
      {"0", "errado", &invalida, 0},
      {"-1", "errado", &invalida, -1},
      {"1", "   ", &motivo, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.qtde);
    TfrmCancelarItem f;
    // Must come before FormShow, which reads 2,5 as the largest quantity that may be cancelled.
    f.edtQtde->setText(QStringLiteral("2,5"));
    f.FormShow();
    EXPECT_DOUBLE_EQ(f.FQtdeMax, 2.5);
    f.edtQtde->setText(QString::fromLatin1(c.qtde));
    f.edtJustificativa->setPlainText(QString::fromLatin1(c.justificativa));
    ScriptedDialogs d;
    if (c.aviso) d.expectMessage(QStringLiteral("Atenção"), *c.aviso);
    f.btConfirmarClick();
    // A refusal leaves the flag false and the dialog unaccepted, so the user can correct the
    // entry.
    EXPECT_EQ(f.FConfirmouProcedimento, c.aviso == nullptr);
    EXPECT_EQ(f.result(), c.aviso ? QDialog::Rejected : QDialog::Accepted);
    // The quantity is stored even when refused: 2,51 stays as 2.51. It means something only once
    // FConfirmouProcedimento is true.
    EXPECT_DOUBLE_EQ(f.FQtdeConfirmada, c.confirmada);
  }
}

TEST_F(CancelarItemDialogTest, CancelAndEscapeLeaveItUnconfirmed) {
  TfrmCancelarItem f;
  EXPECT_FALSE(f.FConfirmouProcedimento);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancelar Item"));
  f.edtQtde->setText(QStringLiteral("3"));
  f.FormShow();
  f.edtJustificativa->setPlainText(QStringLiteral("motivo"));
  // Key 27 is Escape; it leaves the flag false although the quantity and the reason are both
  // valid.
  f.edtQtdeKeyPress(27);
  EXPECT_FALSE(f.FConfirmouProcedimento);

  TfrmCancelarItem g;
  g.edtQtde->setText(QStringLiteral("3"));
  g.FormShow();
  g.edtJustificativa->setPlainText(QStringLiteral("motivo"));
  g.edtJustificativaKeyPress(13);  // Enter in the justification confirms
  EXPECT_TRUE(g.FConfirmouProcedimento);
  EXPECT_DOUBLE_EQ(g.FQtdeConfirmada, 3);
}

}  // namespace
