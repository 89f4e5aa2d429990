/*
 * Shows one centred edit under a heading and closes on a key or the button, leaving the text in
 * edtTexto for the caller.
 */
#include "reports/forms/TfrmTextoLivre.h"

#include <QVBoxLayout>

TfrmTextoLivre::TfrmTextoLivre(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmTextoLivre"));
  setCaption(QStringLiteral("Texto"));
  resize(420, 200);
  LblTexto = new QLabel(PnlDados);
  LblTexto->setAlignment(Qt::AlignCenter);
  edtTexto = new QLineEdit(PnlDados);
  edtTexto->setAlignment(Qt::AlignCenter);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(LblTexto);
  v->addWidget(edtTexto);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
}

TfrmTextoLivre::~TfrmTextoLivre() = default;

void TfrmTextoLivre::FormShow() {
  TfrmModelo::FormShow();
  // Focus is set after the base has shown the form, so typing can start at once.
  edtTexto->setFocus();
}

void TfrmTextoLivre::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != Qt::Key_Escape) return;
  // Zeroed so that the key is not handled again after this; Tag stays unchanged on this path.
  Key = 0;
  Close();
}

void TfrmTextoLivre::btConfirmarClick() {
  Tag = 1;
  Close();
}
