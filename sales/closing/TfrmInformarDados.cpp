/*
 * Asks for one line of text and reports the answer through Confirmou and Tag, which the confirm
 * and cancel handlers set before closing. Enter confirms from the text field, and Escape cancels
 * from there or from the form.
 */
#include "sales/closing/TfrmInformarDados.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmInformarDados::TfrmInformarDados(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmInformarDados"));
  setCaption(QStringLiteral("Informar Dados"));
  resize(420, 160);
  auto* layout = new QVBoxLayout(PnlDados);
  lblTitulo = new QLabel(QStringLiteral("Informar Dados"), PnlDados);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  edtMemo = new QLineEdit(PnlDados);
  edtMemo->setObjectName(QStringLiteral("edtMemo"));
  layout->addWidget(lblTitulo);
  layout->addWidget(edtMemo);
  adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
}

void TfrmInformarDados::FormShow() {
  TfrmModelo::FormShow();
  // Clears the answer of an earlier showing, so a dialog closed by other means does not look
  // confirmed.
  Confirmou = false;
  edtMemo->setFocus();
  edtMemo->selectAll();
}

void TfrmInformarDados::btConfirmarClick() {
  Confirmou = true;
  Tag = 1;
  Close();
}

void TfrmInformarDados::btCancelarClick() {
  Confirmou = false;
  Tag = 0;
  Close();
}

void TfrmInformarDados::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}

void TfrmInformarDados::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (control != edtMemo) return;
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    btConfirmarClick();
  } else if (Key == Qt::Key_Escape) {
    // A zero Key no longer matches Escape in FormKeyDown, so one press does not run the cancel
    // twice.
    Key = 0;
    btCancelarClick();
  }
}
