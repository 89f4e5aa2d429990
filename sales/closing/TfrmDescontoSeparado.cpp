/*
 * Lets the user type a discount as a percentage or an amount and passes it to the form chosen by
 * dono(), which does the calculation. Each apply step sends one field through aplicaDesconto, and
 * mostrar then refills both fields from the owner. The aplicando_ flag keeps the focus changes
 * made by the code from applying a field again. Confirming needs a reason, applies the fields a
 * last time and reports through FConfirmouOperacao and Tag.
 */
#include "sales/closing/TfrmDescontoSeparado.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

TfrmDescontoSeparado::TfrmDescontoSeparado(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmDescontoSeparado"));
  setCaption(QStringLiteral("Desconto"));
  resize(420, 220);
  auto* grade = new QGridLayout(PnlDados);
  edDescontoPercent = new TCampoValor(PnlDados, 0, 100);
  edDescontoPercent->setObjectName(QStringLiteral("edDescontoPercent"));
  edDescontoValor = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edDescontoValor->setObjectName(QStringLiteral("edDescontoValor"));
  edtMotivo = new QLineEdit(PnlDados);
  edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo->setMaxLength(100);
  grade->addWidget(new QLabel(QStringLiteral("Desconto (%)"), PnlDados), 0, 0);
  grade->addWidget(edDescontoPercent, 0, 1);
  grade->addWidget(new QLabel(QStringLiteral("Desconto (R$)"), PnlDados), 1, 0);
  grade->addWidget(edDescontoValor, 1, 1);
  grade->addWidget(new QLabel(QStringLiteral("Motivo"), PnlDados), 2, 0);
  grade->addWidget(edtMotivo, 2, 1);
  adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  // Leaving an amount field applies it.
  connect(edDescontoPercent, &QLineEdit::editingFinished, this, [this] {
    // The visibility test keeps a field that loses focus while the dialog is hidden from changing
    // the owner's discount.
    if (!aplicando_ && isVisible()) executar([this] { AplicarPercentual(); });
  });
  connect(edDescontoValor, &QLineEdit::editingFinished, this, [this] {
    if (!aplicando_ && isVisible()) executar([this] { AplicarValor(); });
  });
  edDescontoPercent->installEventFilter(this);
  edDescontoValor->installEventFilter(this);
}

DonoDescontoSeparado* TfrmDescontoSeparado::dono() const {
  // The delivery flag alone decides: with it set, a null FormDelivery throws even when FormBalcao
  // is assigned.
  DonoDescontoSeparado* d = delivery ? FormDelivery : FormBalcao;
  if (!d) throw std::logic_error("TfrmDescontoSeparado sem formulário de origem");
  return d;
}

// Leaves aplicando_ false on return, whatever it was before, so a caller that needs the guard must
// raise it again afterwards.
void TfrmDescontoSeparado::mostrar(int casas) {
  aplicando_ = true;
  for (TCampoValor* e : {edDescontoPercent, edDescontoValor}) e->setDecimals(casas);
  edDescontoPercent->setValue(dono()->desconto_percent());
  edDescontoValor->setValue(dono()->desconto());
  aplicando_ = false;
}

void TfrmDescontoSeparado::FormShow() {
  TfrmModelo::FormShow();
  FConfirmouOperacao = false;
  // The percentage already in the field goes to the owner on opening, before anything is typed,
  // and both fields are then loaded from the owner's answer.
  AplicarPercentual();
  edDescontoPercent->setFocus();
}

void TfrmDescontoSeparado::AplicarPercentual() {
  const double percentual = edDescontoPercent->ValorConfirmado();
  // NaN means the field gave no usable number; the owner and both fields then stay as they are.
  if (std::isnan(percentual)) return;
  dono()->aplicaDesconto(1, percentual);
  mostrar(2);
}

void TfrmDescontoSeparado::AplicarValor() {
  const double valor = edDescontoValor->ValorConfirmado();
  if (std::isnan(valor)) return;
  dono()->aplicaDesconto(2, valor);
  // Three decimals, because an amount seldom makes a round percentage: 10.00 off 300.00 is 3.333
  // %.
  mostrar(3);
}

void TfrmDescontoSeparado::btConfirmarClick() {
  if (edtMotivo->text().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("MOTIVO é obrigatório, verifique..."));
    edtMotivo->setFocus();
    return;
  }
  const double valor = edDescontoValor->ValorConfirmado();
  // Both fields must hold a number before either is applied, and the dialog stays open otherwise.
  if (std::isnan(valor) || std::isnan(edDescontoPercent->ValorConfirmado())) return;
  // A positive amount wins over the percentage: with 15.00 in the amount field the owner gets tipo
  // 2 and 15.00. The percentage is sent when the amount is zero.
  if (valor <= 0) {
    AplicarPercentual();
  } else {
    AplicarValor();
    if (delivery) {
      AplicarValor();
      mostrar(2);
    }
  }
  FConfirmouOperacao = true;
  Tag = 1;
  Close();
}

void TfrmDescontoSeparado::btCancelarClick() {
  // Discounts already sent to the owner are not taken back here; the flag is what tells the caller
  // of the cancel.
  FConfirmouOperacao = false;
  Tag = 0;
  Close();
}

void TfrmDescontoSeparado::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (control == edDescontoPercent || control == edDescontoValor) {
    if (Key == Qt::Key_Escape) {
      Key = 0;
      btCancelarClick();
    } else if (enter) {
      Key = 0;
      aplicando_ = true;  // the focus move below must not apply the field twice
      if (control == edDescontoPercent) {
        aplicando_ = false;
        AplicarPercentual();
        // AplicarPercentual ends in mostrar, which lowered the flag, so it is raised again before
        // setFocus makes this field emit editingFinished.
        aplicando_ = true;
        edDescontoValor->setFocus();
      } else {
        aplicando_ = false;
        AplicarValor();
        aplicando_ = true;
        edtMotivo->setFocus();
      }
      aplicando_ = false;
    }
  } else if (control == edtMotivo && enter) {
    Key = 0;
    btConfirmarClick();
  }
}

bool TfrmDescontoSeparado::eventFilter(QObject* watched, QEvent* event) {
  // In touch mode a tap in an amount field selects its whole text.
  if (modo_touch && event->type() == QEvent::MouseButtonRelease &&
      (watched == edDescontoPercent || watched == edDescontoValor)) {
    auto* e = static_cast<TCampoValor*>(watched);
    // The filter runs before the field handles the release, so the selection waits for the next
    // event loop pass, where the field's own handling can no longer undo it.
    QTimer::singleShot(0, e, [e] { e->selectAll(); });
  }
  return TfrmModelo::eventFilter(watched, event);
}
