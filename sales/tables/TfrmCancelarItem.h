#pragma once
// "Cancelar Item": how much of a stored item to cancel, and why. The caller
// puts the item's quantity into edtQtde, shows the dialog and reads
// FConfirmouProcedimento, FQtdeConfirmada and the text of edtJustificativa.
#include <QDialog>

#include "platform/ui/CampoValor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmCancelarItem : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCancelarItem(QWidget* parent = nullptr);

  QLabel* lblCabecalho = nullptr;  // "Cancelamento"
  QLabel* lblQtde = nullptr;
  TCampoValor* edtQtde = nullptr;  // three decimals
  QLabel* lblJustificativa = nullptr;
  QPlainTextEdit* edtJustificativa = nullptr;
  QPushButton* btConfirmar = nullptr;
  QPushButton* btCancelar = nullptr;

  double FQtdeMax = 0.0;         // the quantity found in edtQtde when shown: the most that may be cancelled
  double FQtdeConfirmada = 0.0;  // the quantity entered, read when confirming
  bool FConfirmouProcedimento = false;

  void FormShow();
  // Enter in the quantity moves to the justification; Escape closes.
  void edtQtdeKeyPress(int tecla);
  // Enter in the justification confirms; Escape closes.
  void edtJustificativaKeyPress(int tecla);
  // Checks the quantity (0 < n <= FQtdeMax; a text that is not a quantity is
  // refused with the field's message) and the justification; on success confirms and closes, else warns
  // and stays open.
  void btConfirmarClick();
  void btCancelarClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
