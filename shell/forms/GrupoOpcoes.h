#pragma once
// Option buttons in a frame, side by side; ItemIndex is the checked one (-1:
// none). The settings screens and the report filters use it.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class TGrupoOpcoes : public QGroupBox {
  Q_OBJECT
 public:
  TGrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
  int ItemIndex() const;
  // An index outside the items checks none.
  void setItemIndex(int indice);
  int Quantidade() const { return static_cast<int>(grupo_->buttons().size()); }

 signals:
  // A click of the user (not setItemIndex).
  void clicado();

 private:
  QButtonGroup* grupo_;
};
