#include "admin/forms/ControlesConfiguracao.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

TGrupoOpcoes::TGrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
  auto* l = new QHBoxLayout(this);
  for (int i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i], this);
    grupo_->addButton(b, i);
    l->addWidget(b);
  }
  l->addStretch();
  connect(grupo_, &QButtonGroup::idClicked, this, [this](int) { emit clicado(); });
}

int TGrupoOpcoes::ItemIndex() const { return grupo_->checkedId(); }

void TGrupoOpcoes::setItemIndex(int indice) {
  if (QAbstractButton* b = grupo_->button(indice)) {
    b->setChecked(true);
    return;
  }
  // No button checked: the group must allow it for a moment.
  grupo_->setExclusive(false);
  for (QAbstractButton* b : grupo_->buttons()) b->setChecked(false);
  grupo_->setExclusive(true);
}

TEditNumero::TEditNumero(QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]*)?")), this));
  setAlignment(Qt::AlignRight);
}

double TEditNumero::Value() const { return txt::StrToFloatDef(text().trimmed(), 0.0); }

void TEditNumero::setValue(double valor) { setText(txt::FloatToStr(valor)); }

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
