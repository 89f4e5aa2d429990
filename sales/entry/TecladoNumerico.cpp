/*
 * Builds a grid of buttons whose clicks end in pressionar, which asks Destino for the target edit
 * at that moment and changes its text directly. Since the buttons never take the focus, the edit
 * keeps it from one press to the next.
 */
#include "sales/entry/TecladoNumerico.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>

TTecladoNumerico::TTecladoNumerico(QWidget* parent) : QWidget(parent) {
  auto* grade = new QGridLayout(this);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setSpacing(4);
  auto tecla = [&](const QString& legenda, int linha, int coluna, int colunas) {
    auto* b = new QPushButton(legenda, this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(48, 40);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(b, &QPushButton::clicked, this, [this, legenda] { pressionar(legenda); });
    grade->addWidget(b, linha, coluna, 1, colunas);
    teclas_.insert(legenda, b);
  };
  // i runs left to right from the top row: i = 0 gives 9 - 0 - 2 = 7, i = 5 gives 9 - 3 - 0 = 6.
  for (int i = 0; i < 9; ++i) tecla(QString::number(9 - i / 3 * 3 - (2 - i % 3)), i / 3, i % 3, 1);
  tecla(QStringLiteral("0"), 3, 0, 2);
  tecla(QStringLiteral("Del"), 3, 2, 1);
}

QLineEdit* TTecladoNumerico::Destino() const {
  QWidget* janela = window();
  QWidget* foco = QApplication::focusWidget();
  // With the application's focus nowhere or in another window, the focus widget this window
  // remembers is used instead.
  if (!foco || foco->window() != janela) foco = janela->focusWidget();
  auto* edit = qobject_cast<QLineEdit*>(foco);
  return edit && edit->isEnabled() && !edit->isReadOnly() ? edit : nullptr;
}

void TTecladoNumerico::pressionar(const QString& legenda) {
  QLineEdit* edit = Destino();
  if (!edit) return;
  if (legenda == QLatin1String("Del"))
    edit->backspace();
  else
    edit->insert(legenda);
}
