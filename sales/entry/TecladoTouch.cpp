/*
 * Lays out the letter block and the numeric pad in one grid and turns each click into the
 * Pressionada signal; the keyboard itself edits nothing. The free functions apply a key's value to
 * a control. None of them gives "enter" or "limpar" a meaning, so the receiver has to handle those
 * two first: DigitarNoControle would insert them as text.
 */
#include "sales/entry/TecladoTouch.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QString kLinhas[] = {QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOP"),
                           QStringLiteral("ASDFGHJKLÇ"), QStringLiteral("ZXCVBNM,.;")};

}  // namespace

TTecladoTouch::TTecladoTouch(QWidget* parent, bool letras, bool numeros) : QWidget(parent) {
  auto* grade = new QGridLayout(this);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setSpacing(3);
  // legenda is shown on the button, chave is the name Tecla finds it by, and valor is what the
  // signal carries. Pad keys need their own chave because "7" is also in the letter block and a
  // hash keeps one button per key.
  auto tecla = [&](const QString& legenda, const QString& chave, const QString& valor, int linha, int coluna,
                   int colunas) {
    auto* b = new QPushButton(legenda, this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(34, 34);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(b, &QPushButton::clicked, this, [this, valor] { emit Pressionada(valor); });
    grade->addWidget(b, linha, coluna, 1, colunas);
    teclas_.insert(chave, b);
  };
  if (letras) {
    for (int l = 0; l < 4; ++l)
      for (int i = 0; i < kLinhas[l].size(); ++i) {
        const QString c = kLinhas[l].mid(i, 1);
        tecla(c, c, c, l, i, 1);
      }
    tecla(QStringLiteral("⬅ BACKSPACE"), QStringLiteral("⬅ BACKSPACE"), QStringLiteral("back"), 4, 0, 3);
    tecla(QString(), QStringLiteral(" "), QStringLiteral(" "), 4, 3, 3);
    tecla(QStringLiteral("LIMPAR"), QStringLiteral("LIMPAR"), QStringLiteral("limpar"), 4, 6, 2);
    tecla(QStringLiteral("ENTER"), QStringLiteral("ENTER"), QStringLiteral("enter"), 4, 8, 2);
  }
  if (numeros) {
    // Letters fill columns 0 to 9, so beside them the pad starts at 11, after the gap in column
    // 10.
    const int base = letras ? 11 : 0;
    if (letras) grade->setColumnMinimumWidth(10, 8);  // a gap before the numeric pad
    for (int i = 0; i < 9; ++i) {
      // i = 0 gives 7 - 0 + 0 = 7, i = 5 gives 7 - 3 + 2 = 6.
      const QString d = QString::number(7 - i / 3 * 3 + i % 3);
      tecla(d, QStringLiteral("N") + d, d, i / 3, base + i % 3, 1);
    }
    tecla(QStringLiteral("0"), QStringLiteral("N0"), QStringLiteral("0"), 3, base, 2);
    tecla(QStringLiteral(","), QStringLiteral("N,"), QStringLiteral(","), 3, base + 2, 1);
  }
}

bool DigitarNoControle(QWidget* controle, const QString& tecla) {
  const bool apagar = tecla == QLatin1String("back");
  if (auto* e = qobject_cast<QLineEdit*>(controle)) {
    if (!e->isEnabled() || e->isReadOnly()) return false;
    // True means the control accepts keys, not that its text changed: a validator can reject the
    // insert, and backspace at the start removes nothing.
    apagar ? e->backspace() : e->insert(tecla);
    return true;
  }
  if (auto* m = qobject_cast<QPlainTextEdit*>(controle)) {
    if (!m->isEnabled() || m->isReadOnly()) return false;
    // textCursor() returns a copy. Editing through it changes the document, and setTextCursor then
    // makes it the widget's caret.
    QTextCursor c = m->textCursor();
    apagar ? c.deletePreviousChar() : c.insertText(tecla);
    m->setTextCursor(c);
    return true;
  }
  if (auto* m = qobject_cast<QTextEdit*>(controle)) {
    if (!m->isEnabled() || m->isReadOnly()) return false;
    QTextCursor c = m->textCursor();
    apagar ? c.deletePreviousChar() : c.insertText(tecla);
    m->setTextCursor(c);
    return true;
  }
  return false;
}

bool LimparControle(QWidget* controle) {
  if (auto* e = qobject_cast<QLineEdit*>(controle)) {
    e->clear();
    return true;
  }
  if (auto* m = qobject_cast<QPlainTextEdit*>(controle)) {
    m->clear();
    return true;
  }
  if (auto* m = qobject_cast<QTextEdit*>(controle)) {
    m->clear();
    return true;
  }
  return false;
}

bool DigitarQuantidade(QLineEdit& campo, const QString& tecla) {
  if (!campo.isEnabled() || campo.isReadOnly()) return false;
  // Longer values such as "back" fail this test and the comma test, so they return false.
  if (tecla.size() == 1 && tecla.at(0).isDigit()) {
    campo.insert(tecla);
    return true;
  }
  if (tecla != QLatin1String(",")) return false;
  // The whole text is searched, selection included, so a comma inside the selection still counts
  // as present.
  const int virgula = campo.text().indexOf(QLatin1Char(','));
  if (virgula < 0) {
    campo.insert(tecla);
    return true;
  }
  // A selection counts from its start. In "12,5" the comma is at index 2: a caret at 1 moves to 2,
  // while a caret at 2 or later changes nothing.
  const int cursor = campo.hasSelectedText() ? campo.selectionStart() : campo.cursorPosition();
  if (cursor >= virgula) return false;
  campo.deselect();
  campo.setCursorPosition(cursor + 1);
  return true;
}
