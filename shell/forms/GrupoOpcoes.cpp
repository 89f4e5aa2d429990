/*
 * Keeps radio buttons in a button group whose ids are the item positions, so an index and its
 * button translate directly both ways.
 */
#include "shell/forms/GrupoOpcoes.h"

#include <QHBoxLayout>
#include <QRadioButton>

TGrupoOpcoes::TGrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
  auto* l = new QHBoxLayout(this);
  for (int i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i], this);
    // The id is given explicitly because the group's automatic ids are negative and could not
    // serve as ItemIndex.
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
