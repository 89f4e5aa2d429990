/*
 * Asks for a quantity and a reason, and accepts only a quantity within the limit together with a
 * reason that is not blank. The caller must fill edtQtde before showing the dialog, because
 * FormShow takes the value found there as the limit. Keys pressed in the two fields pass through
 * eventFilter to the key handlers, which lead to the same confirm and cancel methods as the
 * buttons.
 */
#include "sales/tables/TfrmCancelarItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

namespace {
// Character codes expected by the key handlers. Qt::Key values are different numbers, so
// eventFilter translates them first.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
}  // namespace

TfrmCancelarItem::TfrmCancelarItem(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCancelarItem"));
  setWindowTitle(QStringLiteral("Cancelar Item"));
  setModal(true);

  lblCabecalho = new QLabel(QStringLiteral("Cancelamento"), this);
  lblCabecalho->setAlignment(Qt::AlignCenter);
  lblCabecalho->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
  lblQtde = new QLabel(QStringLiteral("Quantidade"), this);
  // The field's own range admits zero and negative numbers; btConfirmarClick is what demands a
  // quantity above zero.
  edtQtde = new TCampoValor(this, -txt::kMaiorValor, txt::kMaiorValor, 3);
  edtQtde->setObjectName(QStringLiteral("edtQtde"));
  lblJustificativa = new QLabel(QStringLiteral("Justificativa"), this);
  edtJustificativa = new QPlainTextEdit(this);
  edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  // Buttons in a QDialog are auto-default, so Enter could press one of them; here the key handlers
  // decide what Enter does.
  for (QPushButton* b : {btConfirmar, btCancelar}) b->setAutoDefault(false);

  auto* campos = new QGridLayout;
  campos->addWidget(lblQtde, 0, 0);
  campos->addWidget(edtQtde, 0, 1);
  campos->addWidget(lblJustificativa, 1, 0, 1, 2);
  campos->addWidget(edtJustificativa, 2, 0, 1, 2);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblCabecalho);
  layout->addLayout(campos, 1);
  layout->addLayout(botoes);
  resize(420, 300);

  edtQtde->installEventFilter(this);
  edtJustificativa->installEventFilter(this);
  connect(btConfirmar, &QPushButton::clicked, this, [this] { btConfirmarClick(); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
}

void TfrmCancelarItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, for instance when a minimized window is
  // restored. Running FormShow then would take a half-edited quantity as the new limit: with 5
  // stored and 2 typed, the limit would drop to 2.
  if (!event->spontaneous()) FormShow();
}

void TfrmCancelarItem::FormShow() {
  FQtdeMax = edtQtde->Value();
  edtQtde->setFocus();
  edtQtde->selectAll();
}

void TfrmCancelarItem::edtQtdeKeyPress(int tecla) {
  if (tecla == kEnter) edtJustificativa->setFocus();
  if (tecla == kEscape) btCancelarClick();
}

void TfrmCancelarItem::edtJustificativaKeyPress(int tecla) {
  if (tecla == kEnter) btConfirmarClick();
  if (tecla == kEscape) btCancelarClick();
}

void TfrmCancelarItem::btConfirmarClick() {
  const double quantidade = edtQtde->ValorConfirmado();
  // This test must come first: comparisons with NaN are false, so NaN would pass both range checks
  // below and be confirmed.
  if (std::isnan(quantidade)) {
    edtQtde->setFocus();
    return;
  }
  // Stored before the range checks, so a refused quantity remains here; it counts only when
  // FConfirmouProcedimento is true.
  FQtdeConfirmada = quantidade;
  if (FQtdeConfirmada <= 0) {
    ui::Aviso(QStringLiteral("Quantidade inválida, verifique..."));
    edtQtde->setFocus();
    return;
  }
  // The limit itself is allowed: with 2.5 stored, 2.5 passes and 2.501 is refused.
  if (FQtdeConfirmada > FQtdeMax) {
    ui::Aviso(txt::Format(QStringLiteral("Quantidade máxima permitida é %.2f, verifique..."), {FQtdeMax}));
    edtQtde->setFocus();
    return;
  }
  // Spaces and line breaks alone count as no reason. The text is trimmed only for this test and
  // the field keeps what was typed.
  if (edtJustificativa->toPlainText().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("Motivo do cancelamento é obrigatório, verifique..."));
    edtJustificativa->setFocus();
    return;
  }
  FConfirmouProcedimento = true;
  done(QDialog::Accepted);
}

void TfrmCancelarItem::btCancelarClick() {
  FConfirmouProcedimento = false;
  done(QDialog::Rejected);
}

bool TfrmCancelarItem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == edtQtde || watched == edtJustificativa)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and the keypad's Enter are treated alike; 0 stands for a key that the field handles
    // itself.
    const int tecla = (key == Qt::Key_Return || key == Qt::Key_Enter) ? kEnter : key == Qt::Key_Escape ? kEscape : 0;
    if (tecla != 0) {
      if (watched == edtQtde)
        edtQtdeKeyPress(tecla);
      else
        edtJustificativaKeyPress(tecla);
      // Consuming the event keeps Enter from adding a line to the justification.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmCancelarItem::keyPressEvent(QKeyEvent* event) {
  // Covers Esc while another control, such as a button, has the focus, so that it too clears the
  // flag through btCancelarClick.
  if (event->key() == Qt::Key_Escape) {
    btCancelarClick();
    return;
  }
  QDialog::keyPressEvent(event);
}
