#pragma once
// The money and quantity edit of every screen. It shows its value as Brazil
// writes it ("1.234,56"; a quantity with three decimals "1,500") and reads
// what is typed the same way ("100,00" is one hundred, "1.234,56" one
// thousand two hundred and thirty-four), whatever the machine's locale. It
// keeps the exact value it was given (prices read from a product and computed
// totals are never rounded by the edit); what the user types is what he typed.
// Values are held within [minimo, maximo].
//
//   auto* e = new TCampoValor(painel);          // money, 2 decimals, from 0
//   auto* q = new TCampoValor(painel, 0, 1e9, 3);  // a quantity
//   e->setValue(10.5);  ...  e->Value();
//
// A text that is not an amount is refused when it is read (Enter, leaving the
// edit, commit()): a message says so and the last value stays.
#include <QLineEdit>
#include <functional>

namespace ui {

// How an edit reads a typed amount: its decimals.
struct FormatoValor {
  int casas = 2;
};

// The one reading of a typed amount, for this edit and the data-aware money
// edit: true with the value, or false with the message that says why (not an
// amount, too many decimals, beyond the amounts the system takes,
// txt::ValorNaFaixa). An empty text is 0.
bool LerValorDigitado(const QString& texto, const FormatoValor& formato, double& valor, QString& motivo);

// The value as the edits show it ("#,##0.00" for two decimals).
QString MostrarValor(double valor, int casas);

}  // namespace ui

class TCampoValor : public QLineEdit {
  Q_OBJECT
 public:
  explicit TCampoValor(QWidget* parent = nullptr, double minimo = 0, double maximo = 9999999, int casas = 2);

  // The value: the last one set or read; a text typed (or set with setText)
  // and not read yet counts when it is an amount, so a confirm button that
  // takes no focus reads it too.
  double Value() const;
  double value() const { return Value(); }
  void setValue(double valor);
  void setRange(double minimo, double maximo);
  double minimum() const { return minimo_; }
  double maximum() const { return maximo_; }
  void setDecimals(int casas);
  int decimals() const { return formato_.casas; }

  // The text typed, read now: false, after the message, when it is not an
  // amount (the last value is shown again).
  bool commit();
  // The value read now (commit): NaN, after the message, when the text typed
  // is not an amount, so the action that asked for it stops. A refusal just
  // made (Enter, leaving the edit) counts too, once, until something is typed
  // or a value set: the Enter that was refused does not go on with the old
  // value.
  double ValorConfirmado();
  // Called after the edit lost the focus with its value read.
  std::function<void()> OnExit;

 signals:
  void valueChanged(double valor);

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool ler(const QString& texto, double& valor, QString& motivo) const;
  // The text is not the value shown: typed, or set by setText.
  bool pendente() const;
  void mostrar();
  double valor_ = 0;
  bool recusado_ = false;  // the last reading was refused and nothing changed since
  double minimo_, maximo_;
  ui::FormatoValor formato_;
};
