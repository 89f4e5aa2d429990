#pragma once
// Key preview: the form sees every key before the focused control, as the
// older forms with KeyPreview did. The filter is installed on the form and on
// all its child widgets; each key event is handed to the form once, for the
// widget that received it first (the focused one, or the form itself).
// The handler sets the key to 0 to consume it.
#include <QObject>
#include <functional>

class QLineEdit;
class QValidator;
class QWidget;

// A validator for edits whose typed letters become upper case (codes, names, searches).
QValidator* ValidadorMaiusculas(QObject* pai);
// A validator taking digits only, at most `maximo` of them (none: any number).
QValidator* ValidadorDigitos(QObject* pai, int maximo = 0);
// An edit that takes digits only, at most `tamanho` of them (NCM, CEST, series ...).
QLineEdit* NovoCampoDigitos(QWidget* pai, int tamanho);

class PreVisualizacaoTeclas : public QObject {
  Q_OBJECT
 public:
  // pressed: true for a key press, false for a release.
  using Tratador = std::function<void(QObject* alvo, int& Key, Qt::KeyboardModifiers Shift, bool pressed)>;
  PreVisualizacaoTeclas(QWidget* formulario, Tratador tratador);
  // Installs the filter on the children created since the last call.
  void instalar();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* form_;
  Tratador tratador_;
};
