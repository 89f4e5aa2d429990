#include "shell/forms/Teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <QWidget>

#include "platform/ui/db/Acao.h"

namespace {

class Maiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

QValidator* ValidadorMaiusculas(QObject* pai) { return new Maiusculas(pai); }

QValidator* ValidadorDigitos(QObject* pai, int maximo) {
  const QString padrao = maximo > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maximo) : QStringLiteral("[0-9]*");
  return new QRegularExpressionValidator(QRegularExpression(padrao), pai);
}

QLineEdit* NovoCampoDigitos(QWidget* pai, int tamanho) {
  auto* e = new QLineEdit(pai);
  e->setMaxLength(tamanho);
  e->setValidator(ValidadorDigitos(e));
  return e;
}

PreVisualizacaoTeclas::PreVisualizacaoTeclas(QWidget* formulario, Tratador tratador)
    : QObject(formulario), form_(formulario), tratador_(std::move(tratador)) {
  instalar();
}

void PreVisualizacaoTeclas::instalar() {
  form_->installEventFilter(this);
  for (QWidget* w : form_->findChildren<QWidget*>()) w->installEventFilter(this);
}

bool PreVisualizacaoTeclas::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || w->window() != form_) return false;
  // A key the focused control ignores travels up to its parents: hand it over once.
  QWidget* primeiro = QApplication::focusWidget();
  if (!primeiro || primeiro->window() != form_) primeiro = form_;
  if (w != primeiro) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  int key = k->key();
  dbui::ExecutarAcao([&] { tratador_(o, key, k->modifiers(), e->type() == QEvent::KeyPress); });
  return key == 0;
}
