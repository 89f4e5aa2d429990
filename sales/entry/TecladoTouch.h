#pragma once
// The on-screen keyboard of the touch item screens: letters (A to Z, "Ç", ",",
// ".", ";", the space bar, "⬅ BACKSPACE", "ENTER", "LIMPAR") and, beside it, a
// numeric pad (0 to 9 and ","). A key sends no key event: the screen receives
// the key's character (Pressionada) and types it straight into its focused
// edit or memo, so the same character arrives whatever the keyboard layout of
// the computer. The keys take no focus.
//
// Key values: the character itself, " " for the space bar, "back" for
// backspace, "enter" and "limpar".
#include <QHash>
#include <QPushButton>
#include <QWidget>

class QLineEdit;

class TTecladoTouch : public QWidget {
  Q_OBJECT
 public:
  TTecladoTouch(QWidget* parent, bool letras, bool numeros);
  // The key with this caption ("A", "Ç", "⬅ BACKSPACE", "ENTER", "LIMPAR",
  // "0" ...; the space bar is " "); the numeric pad's keys are "N0" .. "N9" and
  // "N,". nullptr when there is none.
  QPushButton* Tecla(const QString& legenda) const { return teclas_.value(legenda); }

 signals:
  void Pressionada(const QString& tecla);

 private:
  QHash<QString, QPushButton*> teclas_;
};

// Types the key into an enabled, writable line edit or memo at its caret (a
// selection is replaced, as typing would); "back" removes the character before
// the caret. False when the control is neither.
bool DigitarNoControle(QWidget* controle, const QString& tecla);
// Empties the line edit or memo; false when it is neither.
bool LimparControle(QWidget* controle);
// The quantity field's keys: a digit replaces the selection at the caret; a
// comma is taken only when the text has none yet; with one, a comma before it
// just moves the caret one place right and one at or after it is ignored.
// True when the text or the caret moved (the caller reads the quantity again).
bool DigitarQuantidade(QLineEdit& campo, const QString& tecla);
