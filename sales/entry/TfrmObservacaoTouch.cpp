/*
 * Edits one note in a memo that turns typed, pasted and composed text into capitals before the
 * base editor sees it. TMemoMaiusculas covers the three input routes separately, since each
 * arrives as a different event. EditarObservacaoItem runs the dialog modally and copies the text
 * back only when Tag is 1.
 */
#include "sales/entry/TfrmObservacaoTouch.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include "shell/forms/FormFactory.h"

// ---------------------------------------------------------------- TMemoMaiusculas

void TMemoMaiusculas::keyPressEvent(QKeyEvent* e) {
  const QString maiusculas = e->text().toUpper();
  // Digits, control keys and letters already in capitals need no change, so the original event
  // goes through.
  if (maiusculas == e->text()) {
    QPlainTextEdit::keyPressEvent(e);
    return;
  }
  // The replacement keeps key, modifiers and repeat data, so only the inserted text differs.
  QKeyEvent tecla(e->type(), e->key(), e->modifiers(), maiusculas, e->isAutoRepeat(), e->count());
  QPlainTextEdit::keyPressEvent(&tecla);
  // Qt looks at the original event to decide whether the key was handled, so the result is copied
  // back.
  e->setAccepted(tecla.isAccepted());
}

void TMemoMaiusculas::insertFromMimeData(const QMimeData* source) {
  if (source && source->hasText()) {
    insertPlainText(source->text().toUpper());
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void TMemoMaiusculas::inputMethodEvent(QInputMethodEvent* e) {
  // Only the committed text matters here; text still being composed is shown as the input method
  // sends it.
  if (e->commitString() == e->commitString().toUpper()) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent entrada(e->preeditString(), e->attributes());
  // The replacement range refers to text already in the memo and is passed on unchanged.
  entrada.setCommitString(e->commitString().toUpper(), e->replacementStart(), e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&entrada);
  e->setAccepted(entrada.isAccepted());
}

// ---------------------------------------------------------------- TfrmObservacaoTouch

TfrmObservacaoTouch::TfrmObservacaoTouch(QWidget* sender, const QString& observacao_item) : TfrmDialogoVenda(sender) {
  setCaption(QStringLiteral("Observação no Item."));
  setTitulo(QStringLiteral("Observação do Item"));
  resize(520, 260);
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  edObservacaoItem = new TMemoMaiusculas(PnlDados);
  edObservacaoItem->setObjectName(QStringLiteral("edObservacaoItem"));
  edObservacaoItem->setTabChangesFocus(true);
  edObservacaoItem->setPlainText(observacao_item);
  dados->addWidget(edObservacaoItem);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

void TfrmObservacaoTouch::FormShow() {
  TfrmDialogoVenda::FormShow();
  // A disabled memo cannot take focus; otherwise the cursor goes behind the existing note, ready
  // to append.
  if (edObservacaoItem->isEnabled()) {
    edObservacaoItem->setFocus();
    edObservacaoItem->moveCursor(QTextCursor::End);
  }
}

void TfrmObservacaoTouch::btConfirmaClick() {
  Tag = 1;
  Close();
}

bool TfrmObservacaoTouch::EnterConfirma(QWidget* foco) const { return foco == edObservacaoItem; }

// ---------------------------------------------------------------- the callers' step

bool EditarObservacaoItem(QWidget* owner, QString& observacao) {
  auto f = CriarFormulario(QStringLiteral("TfrmObservacaoTouch"), owner, {observacao});
  ExibirModal(*f);
  // observacao is still untouched at this point, so a cancelled dialog leaves the caller's note as
  // it was.
  if (f->property("Tag").toInt() != 1) return false;
  auto* memo = f->findChild<QPlainTextEdit*>(QStringLiteral("edObservacaoItem"));
  if (!memo) return false;
  observacao = memo->toPlainText();
  return true;
}
