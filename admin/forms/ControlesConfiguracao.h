#pragma once
// Controls of the settings screens that Qt has no class for: the validating
// number edit, the labelled edit and the file or folder edit with its button.
// The radio group stored by item index is shell/forms/GrupoOpcoes.h.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "shell/forms/GrupoOpcoes.h"

// An edit that takes a number (decimal comma or point, no letters); Value is 0
// when the text is no number.
class TEditNumero : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditNumero(QWidget* parent = nullptr);
  double Value() const;
  void setValue(double valor);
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
