#include "admin/dialogs/TfrmCarregandoSistema.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

const QString kCorFundo = QStringLiteral("rgb(64, 0, 128)");

QFrame* moldura(QWidget* dono, const char* nome, const QRect& area) {
  auto* f = new QFrame(dono);
  f->setObjectName(QLatin1String(nome));
  f->setGeometry(area);
  f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }").arg(QLatin1String(nome), kCorFundo));
  return f;
}

}  // namespace

TfrmCarregandoSistema::TfrmCarregandoSistema(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmCarregandoSistema"));
  setFixedSize(505, 285);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("QWidget#frmCarregandoSistema { background-color: %1; }").arg(kCorFundo));

  PnlTopo = moldura(this, "PnlTopo", QRect(0, 0, 505, 17));
  PnlRodape = moldura(this, "PnlRodape", QRect(0, 285 - 17, 505, 17));
  PnlEsquerda = moldura(this, "PnlEsquerda", QRect(0, 17, 17, 285 - 34));
  PnlDireita = moldura(this, "PnlDireita", QRect(505 - 17, 17, 17, 285 - 34));

  Label1 = new QLabel(QStringLiteral("Carregando Sistema, aguarde ... "), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont fonte(QStringLiteral("Tahoma"));
  fonte.setPixelSize(15);
  fonte.setBold(true);
  Label1->setFont(fonte);
  Label1->setStyleSheet(QStringLiteral("color: white;"));
  Label1->move(129, 132);
  Label1->adjustSize();

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(146, 169, 199, 22);
  ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(25, 75, 79); }"));
  ProgressBar1->hide();
}

void TfrmCarregandoSistema::Exibir() {
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    move(area.center() - rect().center());
  }
  show();
  raise();
  repaint();
  QCoreApplication::processEvents();
}
