/*
 * Holds an amount as a number beside its formatted text. Typed text becomes the value in commit,
 * on Enter or loss of focus, and setValue clamps it and rewrites the text.
 */
#include "sales/entry/CampoValor.h"

#include <QRegularExpressionValidator>
#include <algorithm>

#include "platform/text/Format.h"

TCampoValor::TCampoValor(QWidget* parent, double minimo, double maximo)
    : QLineEdit(parent), minimo_(minimo), maximo_(maximo) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]*)?")), this));
  setAlignment(Qt::AlignRight);
  connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
  mostrar();
}

// std::clamp needs minimo not above maximo. Redrawing clears the modified flag, so a set value is
// not read back from its text.
void TCampoValor::setValue(double valor) {
  valor_ = std::clamp(valor, minimo_, maximo_);
  mostrar();
}

void TCampoValor::commit() {
  // Untouched text is skipped: 3.14159 shown with two decimals would otherwise come back as 3.14.
  if (!isModified()) return;
  // "1.234,56": the points group thousands, the comma is the decimal mark;
  // without a comma a single point is the decimal mark.
  QString t = text().trimmed();
  if (t.contains(QLatin1Char(',')))
    t.remove(QLatin1Char('.'));
  else if (t.count(QLatin1Char('.')) > 1)
    t.remove(QLatin1Char('.'));
  setValue(txt::StrToFloatDef(t, 0.0));
  setModified(false);
}

void TCampoValor::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  commit();
  if (OnExit) OnExit();
}

void TCampoValor::mostrar() {
  setText(txt::FormatFloat(QStringLiteral("#,##0.00"), valor_));
  setModified(false);
}
