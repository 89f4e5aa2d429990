#pragma once
// The on-screen numeric keypad of the touch dialogs: 7 8 9, 4 5 6, 1 2 3, a
// double-width 0 and "Del". A key types straight into the line edit that has
// the focus in the keypad's window (no key events are made up): a digit is
// inserted at the cursor, as if typed, so the edit's validator still decides;
// "Del" deletes the character before the cursor. The keys take no focus.
#include <QHash>
#include <QPushButton>
#include <QWidget>

class QLineEdit;

class TTecladoNumerico : public QWidget {
  Q_OBJECT
 public:
  explicit TTecladoNumerico(QWidget* parent = nullptr);

  // The key with this caption ("0" .. "9", "Del"); nullptr when there is none.
  QPushButton* Tecla(const QString& legenda) const { return teclas_.value(legenda); }
  // The edit the keys type into now (nullptr: the focus is not on a line edit).
  QLineEdit* Destino() const;

 private:
  void pressionar(const QString& legenda);
  QHash<QString, QPushButton*> teclas_;
};
