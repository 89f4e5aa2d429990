#pragma once
// "Observação no Item.": the kitchen note of one sale item. It opens with the
// item's current note; every letter typed becomes a capital. Enter in the memo
// or "Confirmar" sets Tag 1; "Cancelar", Esc and the close image leave Tag 0.
// The caller reads the text of edObservacaoItem when Tag is 1 and otherwise
// changes nothing.
#include <QPlainTextEdit>

#include "sales/entry/DialogoVenda.h"

// A memo whose typed and pasted letters become capitals (the text put in by
// the program stays as it is).
class TMemoMaiusculas : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
};

class TfrmObservacaoTouch : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmObservacaoTouch(QWidget* sender, const QString& observacao_item);

  TMemoMaiusculas* edObservacaoItem;
  TBotaoPainel* btConfirma;  // "Confirmar"
  TBotaoPainel* btCancela;   // "Cancelar"

  void FormShow() override;
  void btConfirmaClick() override;

 protected:
  bool EnterConfirma(QWidget* foco) const override;
};

// The callers' step: opens the dialog (through the form factory) with the note
// and, when it was confirmed, replaces the note with the text typed. True when
// the note was replaced.
bool EditarObservacaoItem(QWidget* owner, QString& observacao);
