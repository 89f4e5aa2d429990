/*
 * Builds and shows a small window that keeps painting while a task occupies the GUI thread.
 */
#include "catalog/TfrmAguarde.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmAguarde::TfrmAguarde(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmAguarde"));
  // Input to the other windows of the application is blocked, yet show() returns at once, so the
  // caller goes on with its task.
  setWindowModality(Qt::ApplicationModal);
  setStyleSheet(QStringLiteral("TfrmAguarde { background: white; border: 1px solid #40003F; }"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(24, 20, 24, 20);
  v->setSpacing(12);
  // A bar without a range moves by itself: the animated picture of the window.
  imgAnimacao = new QProgressBar(this);
  imgAnimacao->setRange(0, 0);
  imgAnimacao->setTextVisible(false);
  imgAnimacao->setFixedHeight(14);
  lbAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
  lbAguarde->setAlignment(Qt::AlignCenter);
  QFont f = lbAguarde->font();
  f.setPointSize(14);
  f.setBold(true);
  lbAguarde->setFont(f);
  v->addWidget(imgAnimacao);
  v->addWidget(lbAguarde);
  resize(260, 110);
}

void TfrmAguarde::Exibir() {
  show();
  raise();
  // show() only schedules a paint; repaint() draws now, before the task takes the thread.
  repaint();
  Atualizar();
}

// Timers and queued signals still run inside this call, so their slots can execute in the middle
// of the task.
void TfrmAguarde::Atualizar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
