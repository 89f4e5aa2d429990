#include "admin/dialogs/TfrmMensagem.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* faixa(QWidget* dono, const char* nome, int altura, const QString& cor) {
  auto* f = new QFrame(dono);
  f->setObjectName(QLatin1String(nome));
  f->setFixedHeight(altura);
  f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }").arg(QLatin1String(nome), cor));
  return f;
}

}  // namespace

TfrmMensagem::TfrmMensagem(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMensagem"));
  setWindowTitle(QStringLiteral("Tremolin Food - INFORMA"));
  setModal(true);
  setFixedSize(442, 378);
  setStyleSheet(QStringLiteral("QDialog#frmMensagem { background-color: white; }"));
  QFont tahoma(QStringLiteral("Tahoma"));
  setFont(tahoma);

  PnlTopo = faixa(this, "PnlTopo", 17, QStringLiteral("rgb(25, 75, 79)"));

  LblMensagem = new QLabel(this);
  LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
  LblMensagem->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  LblMensagem->setWordWrap(false);
  LblMensagem->setTextFormat(Qt::PlainText);
  QFont negrito(QStringLiteral("Tahoma"));
  negrito.setPixelSize(13);
  negrito.setBold(true);
  LblMensagem->setFont(negrito);

  Panel2 = faixa(this, "Panel2", 17, QStringLiteral("rgb(25, 75, 79)"));
  Panel1 = faixa(this, "Panel1", 54, QStringLiteral("white"));

  btConfirma = new QPushButton(QStringLiteral("Confirmar"), Panel1);
  btConfirma->setObjectName(QStringLiteral("btConfirma"));
  btConfirma->setFixedSize(133, 48);
  btConfirma->setFlat(true);
  btConfirma->setFocusPolicy(Qt::NoFocus);
  btConfirma->setAutoDefault(false);
  btConfirma->setStyleSheet(QStringLiteral("QPushButton { background-color: white; border: none; }"));
  btConfirma->installEventFilter(this);
  auto* botoes = new QHBoxLayout(Panel1);
  botoes->setContentsMargins(0, 3, 0, 3);
  botoes->addStretch(1);
  botoes->addWidget(btConfirma);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PnlTopo);
  auto* meio = new QVBoxLayout;
  meio->setContentsMargins(10, 10, 10, 10);
  meio->addWidget(LblMensagem, 1);
  layout->addLayout(meio, 1);
  layout->addWidget(Panel2);
  layout->addWidget(Panel1);

  connect(btConfirma, &QPushButton::clicked, this, [this] { btConfirmaClick(); });
}

QString TfrmMensagem::Msg() const { return LblMensagem->text(); }

void TfrmMensagem::setMsg(const QString& texto) { LblMensagem->setText(texto); }

void TfrmMensagem::btConfirmaClick() { accept(); }

void TfrmMensagem::FormKeyPress(int tecla) {
  if (tecla == 13 || tecla == 27) btConfirmaClick();
}

void TfrmMensagem::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FormKeyPress(13);
      return;
    case Qt::Key_Escape:
      FormKeyPress(27);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool TfrmMensagem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btConfirma && event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
