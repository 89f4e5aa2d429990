#pragma once
// A number edit that keeps the exact value it was given or that was typed,
// shown with two decimals (Brazilian comma) while it has no focus. Prices read
// from a product and computed totals are therefore never rounded by the edit;
// only what the user types is what he typed. Values are held within
// [minimo, maximo].
#include <QLineEdit>
#include <functional>

class TCampoValor : public QLineEdit {
 public:
  explicit TCampoValor(QWidget* parent = nullptr, double minimo = 0, double maximo = 9999999);
  double Value() const { return valor_; }
  void setValue(double valor);
  // The text typed, read now (also before the edit loses the focus).
  void commit();
  // Called after the edit lost the focus with its value read.
  std::function<void()> OnExit;

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void mostrar();
  double valor_ = 0;
  double minimo_, maximo_;
};
