/*
 * Parses, range-checks and displays typed amounts, and keeps the edit's number apart from its
 * text. The number in valor_ is the reference: text that differs from its formatted form counts as
 * typed but not yet read. Enter, loss of focus and ValorConfirmado all go through commit(), which
 * either stores the new number or shows the old one again with a message.
 */
#include "platform/ui/CampoValor.h"

#include <QFocusEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

namespace ui {

// On refusal valor is left untouched and motivo is filled; on success motivo is not written.
bool LerValorDigitado(const QString& texto, const FormatoValor& formato, double& valor, QString& motivo) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) {
    valor = 0;
    return true;
  }
  double v = 0;
  int casas = 0;
  if (!txt::TryLerValorDigitado(t, v, casas)) {
    motivo = QStringLiteral("'%1' não é um valor válido. Digite o valor como em %2.")
                 .arg(t, MostrarValor(1234.5, formato.casas));
    return false;
  }
  if (!txt::ValorNaFaixa(v)) {
    motivo = QStringLiteral("'%1' não é um valor válido: o maior valor aceito é %2.")
                 .arg(t, MostrarValor(txt::kMaiorValor, 2));
    return false;
  }
  // The digits typed are counted, not the value: "1,234" has three and is refused by an edit of
  // two, never rounded.
  if (casas > formato.casas) {
    motivo = formato.casas == 0 ? QStringLiteral("'%1' não é um valor válido: informe um número sem casas decimais.").arg(t)
                                : QStringLiteral("'%1' não é um valor válido: informe no máximo %2 casas decimais.")
                                      .arg(t)
                                      .arg(formato.casas);
    return false;
  }
  valor = v;
  return true;
}

QString MostrarValor(double valor, int casas) {
  return txt::FormatFloat(casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("#,##0"),
                          valor);
}

}  // namespace ui

TCampoValor::TCampoValor(QWidget* parent, double minimo, double maximo, int casas)
    : QLineEdit(parent), minimo_(minimo), maximo_(maximo), formato_{casas} {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
  // textEdited comes from the user's typing and not from setText, so mostrar() does not clear a
  // refusal.
  connect(this, &QLineEdit::textEdited, this, [this] { recusado_ = false; });
  mostrar();
}

bool TCampoValor::ler(const QString& texto, double& valor, QString& motivo) const {
  if (!ui::LerValorDigitado(texto, formato_, valor, motivo)) return false;
  // A valid amount outside the limits is pulled to the nearest one without a message: with the
  // default range, 12000000 becomes 9999999.
  valor = std::clamp(valor, minimo_, maximo_);
  return true;
}

// Comparing texts protects hidden decimals: 1.239 shows as "1,24", which is not pending, so
// Value() still gives 1.239.
bool TCampoValor::pendente() const { return text() != ui::MostrarValor(valor_, formato_.casas); }

double TCampoValor::Value() const {
  if (!pendente()) return valor_;
  double v = 0;
  QString motivo;
  return ler(text(), v, motivo) ? v : valor_;
}

void TCampoValor::setValue(double valor) {
  if (std::isnan(valor)) return;  // no amount: the last value stays
  recusado_ = false;
  const double anterior = valor_;
  valor_ = std::clamp(valor, minimo_, maximo_);
  mostrar();
  // Emitted after the text is redrawn, so a slot sees number and text agree; setting the same
  // value again emits nothing.
  if (valor_ != anterior) emit valueChanged(valor_);
}

void TCampoValor::setRange(double minimo, double maximo) {
  minimo_ = minimo;
  // std::clamp needs its lower bound not above the upper one, so an inverted range collapses to
  // minimo.
  maximo_ = std::max(minimo, maximo);
  setValue(valor_);
}

void TCampoValor::setDecimals(int casas) {
  formato_.casas = std::max(0, casas);
  mostrar();
}

bool TCampoValor::commit() {
  if (!pendente()) return true;
  double v = 0;
  QString motivo;
  if (!ler(text(), v, motivo)) {
    // The old text returns before the message opens: the box takes the focus, and the commit() run
    // by focusOutEvent then finds nothing pending and does not warn twice.
    mostrar();
    recusado_ = true;
    ui::Aviso(motivo);
    return false;
  }
  setValue(v);
  return true;
}

double TCampoValor::ValorConfirmado() {
  // exchange clears the flag as it reads it, so an Enter already refused stops one call and not
  // the next.
  if (!commit() || std::exchange(recusado_, false)) return std::nan("");
  return valor_;
}

void TCampoValor::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Runs before OnExit so the callback finds the value read; OnExit is called even when the text
  // was refused.
  commit();
  if (OnExit) OnExit();
}

void TCampoValor::mostrar() {
  setText(ui::MostrarValor(valor_, formato_.casas));
  setModified(false);
}
