#pragma once
// Controls of the settings screens that Qt has no class for: the number edit, the labelled edit and the file or folder edit with its button.
// The radio group stored by item index is shell/forms/GrupoOpcoes.h.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "platform/ui/CampoValor.h"
#include "shell/forms/GrupoOpcoes.h"

// A decimal setting (an amount, a percentage): the money edit of every screen
// (TCampoValor, two decimals, any sign), so "1.234,56" is 1234.56 here too and
// a text that is no number is refused with its message.
class TEditNumero : public TCampoValor {
  Q_OBJECT
 public:
  explicit TEditNumero(QWidget* parent = nullptr);
};

// A labelled edit: the generic load and save of the settings screen pass over
// its class (its value reaches only the named keys).
class TEditRotulado : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
};

// The button beside a file-name or folder edit: it asks the dialog service for
// a path and puts it into the edit.
class TBotaoCaminho : public QToolButton {
  Q_OBJECT
 public:
  TBotaoCaminho(QLineEdit* edit, bool pasta, QWidget* parent = nullptr);
  void Escolher();

 private:
  QLineEdit* edit_;
  bool pasta_;
};
