/*
 * Builds a modal dialog with two text fields and routes Enter and Escape so that they move between
 * the fields or close it. Keys pressed in a field reach eventFilter first, which turns them into
 * the codes 13 and 27 for that field's handler; Escape pressed elsewhere is taken by
 * keyPressEvent. These paths, the X and the confirm button all end in btConfirmarClick, so they
 * give the same Accepted result and leave the texts in place.
 */
#include "sales/closing/TfrmCpfVenda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmCpfVenda::TfrmCpfVenda(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCpfVenda"));
  setWindowTitle(QStringLiteral("Cpf / Cnpj"));
  setModal(true);

  lblDocumento = new QLabel(QStringLiteral("Cpf / Cnpj"), this);
  edtDocumento = new QLineEdit(this);
  edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
  edtDocumento->setMaxLength(14);
  // Restricts typing and pasting to bare digits, while an empty text still passes. A text set from
  // code with setText is not held to the validator.
  edtDocumento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDocumento));
  lblNome = new QLabel(QStringLiteral("Nome"), this);
  edtNome = new QLineEdit(this);
  edtNome->setObjectName(QStringLiteral("edtNome"));
  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
  // An auto-default button would be pressed by Enter in a QDialog, closing it before the name is
  // filled in.
  btConfirmar->setAutoDefault(false);
  imgFechar = new QPushButton(QStringLiteral("X"), this);
  imgFechar->setObjectName(QStringLiteral("imgFechar"));
  imgFechar->setFlat(true);
  imgFechar->setAutoDefault(false);
  imgFechar->setFocusPolicy(Qt::NoFocus);

  auto* topo = new QHBoxLayout;
  topo->addStretch(1);
  topo->addWidget(imgFechar);
  auto* campos = new QGridLayout;
  campos->addWidget(lblDocumento, 0, 0);
  campos->addWidget(edtDocumento, 0, 1);
  campos->addWidget(lblNome, 1, 0);
  campos->addWidget(edtNome, 1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btConfirmar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addLayout(campos);
  layout->addLayout(botoes);
  resize(420, 160);

  edtDocumento->installEventFilter(this);
  edtNome->installEventFilter(this);
  connect(btConfirmar, &QPushButton::clicked, this, [this] { btConfirmarClick(); });
  connect(imgFechar, &QPushButton::clicked, this, [this] { btConfirmarClick(); });
}

void TfrmCpfVenda::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window; the focus then stays where the user left it.
  if (!event->spontaneous()) FormShow();
}

void TfrmCpfVenda::FormShow() { edtDocumento->setFocus(); }

void TfrmCpfVenda::edtDocumentoKeyPress(int tecla) {
  if (tecla == 13) edtNome->setFocus();
  if (tecla == 27) btConfirmarClick();
}

void TfrmCpfVenda::edtNomeKeyPress(int tecla) {
  if (tecla == 13 || tecla == 27) btConfirmarClick();
}

void TfrmCpfVenda::btConfirmarClick() { done(QDialog::Accepted); }

bool TfrmCpfVenda::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == edtDocumento || watched == edtNome)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int tecla = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : key == Qt::Key_Escape ? 27 : 0;
    if (tecla != 0) {
      if (watched == edtDocumento)
        edtDocumentoKeyPress(tecla);
      else
        edtNomeKeyPress(tecla);
      // Consuming the key keeps the field and the dialog from handling it a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmCpfVenda::keyPressEvent(QKeyEvent* event) {
  // Escape closes like the fields do (the typed values stay for the caller).
  if (event->key() == Qt::Key_Escape) {
    // QDialog's own Escape handling would reject the dialog and so return a different result.
    btConfirmarClick();
    return;
  }
  QDialog::keyPressEvent(event);
}
