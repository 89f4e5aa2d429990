#pragma once
// The consumer document prompt of the closing screens: CPF or CNPJ (digits
// only) and name for the receipt and the fiscal document. One instance is made
// at program start and kept. The caller presets both fields, shows the prompt
// and, however it was closed, takes both fields as they stand (no cancel).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCpfVenda : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCpfVenda(QWidget* parent = nullptr);

  QLabel* lblDocumento = nullptr;
  QLineEdit* edtDocumento = nullptr;
  QLabel* lblNome = nullptr;
  QLineEdit* edtNome = nullptr;
  QPushButton* btConfirmar = nullptr;
  QPushButton* imgFechar = nullptr;

  void FormShow();
  // Enter in the document moves to the name; Escape closes.
  void edtDocumentoKeyPress(int tecla);
  // Enter or Escape in the name closes.
  void edtNomeKeyPress(int tecla);
  void btConfirmarClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
