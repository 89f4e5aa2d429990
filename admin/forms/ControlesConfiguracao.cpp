#include "admin/forms/ControlesConfiguracao.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

TEditNumero::TEditNumero(QWidget* parent) : TCampoValor(parent, -txt::kMaiorValor, txt::kMaiorValor) {}

TBotaoCaminho::TBotaoCaminho(QLineEdit* edit, bool pasta, QWidget* parent)
    : QToolButton(parent), edit_(edit), pasta_(pasta) {
  setText(QStringLiteral("..."));
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolButton::clicked, this, &TBotaoCaminho::Escolher);
}

void TBotaoCaminho::Escolher() {
  ui::FileRequest r;
  r.kind = pasta_ ? ui::FileRequest::Directory : ui::FileRequest::Open;
  r.fileName = edit_->text();
  const QString caminho = ui::dialogs().file(r);
  if (!caminho.isEmpty()) edit_->setText(caminho);
}
