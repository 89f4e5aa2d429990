#include "shell/forms/Teclas.h"

#include <QAbstractItemView>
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

namespace {
// The control is the in-place editor of a grid cell (it sits on the grid's viewport).
bool EditorDeCelula(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* v = qobject_cast<const QAbstractItemView*>(p->parentWidget()); v && v->viewport() == p) return true;
  return false;
}
}  // namespace

bool PreVisualizacaoTeclas::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || w->window() != form_) return false;
  // A key the focused control ignores travels up to its parents: hand it over once.
  QWidget* primeiro = QApplication::focusWidget();
  if (!primeiro || primeiro->window() != form_) primeiro = form_;
  if (w != primeiro) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // A cell being edited in a grid keeps Enter and Esc: they end its edit.
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
    if (EditorDeCelula(w)) return false;
  int key = k->key();
  dbui::ExecutarAcao([&] { tratador_(o, key, k->modifiers(), e->type() == QEvent::KeyPress); });
  return key == 0;
}
