/*
 * Binds Qt widgets to one field of the current record in both directions. dataToControl copies the
 * field into the widget and stateToControl allows or blocks input from canModify, while user input
 * has to pass beginChange first. Combos, radio groups and check boxes write at once in choose;
 * edits and memos only mark their text pending and write it in commit. The signal and focus
 * handlers run these writes through ExecutarAcao, whereas choose and commit called directly let
 * exceptions reach the caller.
 */
#include "platform/ui/db/DBControls.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"

namespace dbui {

namespace {

// Index of the value among the item values; -1 when none matches.
int indexOfValue(const QVariantList& values, const QVariant& v) {
  // A null matches no item, so a null field leaves nothing selected. With duplicate values the
  // first item wins.
  if (v.isNull() || !v.isValid()) return -1;
  for (int i = 0; i < values.size(); ++i)
    if (!values[i].isNull() && db::compareValues(values[i], v) == 0) return i;
  return -1;
}

// Writes a typed text into a field: empty text clears it.
void writeText(db::Field& f, const QString& text) {
  if (text.isEmpty())
    f.Clear();
  else
    f.setAsString(text);
}

}  // namespace

// ================================================================ DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) { init(); }

DBEdit::DBEdit(DataSource* source, const QString& fieldName, QWidget* parent) : QLineEdit(parent) {
  init();
  setDataField(fieldName);
  setDataSource(source);
}

void DBEdit::init() {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { onTextEdited(t); });
  stateToControl();
}

// The redraw goes through dataToControl, which also drops any text still pending.
void DBEdit::setDisplayFormat(const QString& format) {
  displayFormat_ = format;
  dataToControl();
}

QString DBEdit::displayText() const {
  db::Field* f = field();
  if (!f) return QString();
  if (displayFormat_.isEmpty()) return f->DisplayText();
  return textoValor(f->DataType(), f->Value(), displayFormat_);
}

// A null field is edited as empty text. EditFormat counts for numeric fields only.
QString DBEdit::editText() const {
  db::Field* f = field();
  if (!f || f->IsNull()) return QString();
  if (!f->EditFormat.isEmpty() && campoNumerico(f->DataType())) return txt::FormatFloat(f->EditFormat, f->AsFloat());
  return f->AsString();
}

void DBEdit::onTextEdited(const QString&) {
  if (updating_) return;
  // Only the first keystroke asks beginChange; later ones find pending_ already set. A refusal
  // puts the field's text back over what was typed.
  if (!pending_ && !beginChange()) {
    dataToControl();
    return;
  }
  pending_ = true;
}

bool DBEdit::typeText(const QString& t) {
  if (!pending_ && !beginChange()) return false;
  updating_ = true;
  // setText does not emit textEdited, so the pending mark is set by hand below.
  setText(t);
  updating_ = false;
  pending_ = true;
  return true;
}

void DBEdit::commit() {
  if (!pending_) return;
  db::Field* f = field();
  // Without a field, or once the record has left the editing state, the typed text is dropped
  // unwritten.
  if (!f || !dataSource()->Editing()) {
    pending_ = false;
    return;
  }
  // The text is copied and the flag cleared before the write: a redraw during it cannot change
  // what is written, and a nested commit, say from a message box taking the focus, returns at
  // once.
  const QString typed = text();
  pending_ = false;
  try {
    writeTyped(*f, typed);
  } catch (const ui::AbortException&) {
    // The field's own rule refused the value after storing (and maybe clearing) it.
    dataToControl();
    throw;
  } catch (...) {
    pending_ = true;  // the value was not taken: the text stays for correction
    throw;
  }
}

// A refused value leaves pending_ true here, which is how focusOutEvent knows to keep the typed
// text on show.
void DBEdit::commitQuietly() {
  ExecutarAcao([this] { commit(); });
}

void DBEdit::writeTyped(db::Field& f, const QString& typed) { writeText(f, typed); }

// Errors pass through, unlike on focus loss, so the caller learns that the value was refused.
void DBEdit::controlToData() { commit(); }

void DBEdit::dataToControl() {
  db::Field* f = field();
  updating_ = true;
  pending_ = false;
  // The limit is set before the text because QLineEdit cuts text to it, and it is reset for other
  // fields so that one from an earlier binding does not linger.
  if (f && campoTexto(f->DataType()) && f->Size() > 0)
    setMaxLength(f->Size());
  else
    setMaxLength(32767);
  if (f && campoNumerico(f->DataType()) && !(alignment() & Qt::AlignRight)) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setText(hasFocus() && canModify() ? editText() : displayText());
  updating_ = false;
}

void DBEdit::stateToControl() { setReadOnly(!canModify()); }

void DBEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // Text still pending after a refused value is kept when the user comes back to correct it.
  if (!pending_ && canModify()) {
    updating_ = true;
    setText(editText());
    updating_ = false;
  }
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
  // Written before the base handler, which emits editingFinished, so that listeners find the field
  // already updated.
  commitQuietly();
  QLineEdit::focusOutEvent(e);
  if (!pending_) {
    updating_ = true;
    setText(displayText());
    updating_ = false;
  }
}

void DBEdit::keyPressEvent(QKeyEvent* e) {
  // Esc is taken only while text is pending; otherwise it follows its normal path and can close a
  // dialog.
  if (e->key() == Qt::Key_Escape && pending_) {
    dataToControl();
    selectAll();
    e->accept();
    return;
  }
  // Written before the base class emits returnPressed, so that listeners read the new value.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) commitQuietly();
  QLineEdit::keyPressEvent(e);
}

// ================================================================ DBCurrencyEdit

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : DBEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setDisplayFormat(QStringLiteral("#,##0.00"));
}

DBCurrencyEdit::DBCurrencyEdit(DataSource* source, const QString& fieldName, QWidget* parent)
    : DBCurrencyEdit(parent) {
  setDataField(fieldName);
  setDataSource(source);
}

// Blank input makes the field null, not zero. Text that cannot be read throws with the reason, so
// commit keeps it pending for correction.
void DBCurrencyEdit::writeTyped(db::Field& f, const QString& typed) {
  if (typed.trimmed().isEmpty()) {
    f.Clear();
    return;
  }
  double valor = 0;
  QString motivo;
  if (!ui::LerValorDigitado(typed, ui::FormatoValor{}, valor, motivo)) throw std::invalid_argument(motivo.toStdString());
  f.setAsFloat(valor);
}

// ================================================================ DBComboBox

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent) { init(); }

DBComboBox::DBComboBox(DataSource* source, const QString& fieldName, QWidget* parent) : QComboBox(parent) {
  init();
  setDataField(fieldName);
  setDataSource(source);
}

void DBComboBox::init() {
  // activated is emitted for the user's choices only, so the setCurrentIndex in dataToControl does
  // not write back to the field.
  connect(this, &QComboBox::activated, this, [this](int i) { ExecutarAcao([&] { choose(i); }); });
  stateToControl();
}

void DBComboBox::setItems(const QStringList& items, const QVariantList& values) {
  updating_ = true;
  clear();
  addItems(items);
  values_.clear();
  // values_ stays parallel to the items. Items "A" and "B" with the single value 1 give 1 and "B".
  for (int i = 0; i < items.size(); ++i) values_ << (i < values.size() ? values[i] : QVariant(items[i]));
  updating_ = false;
  dataToControl();
}

QVariant DBComboBox::valueAt(int index) const { return values_.value(index); }

bool DBComboBox::choose(int index) {
  // The combo already shows the user's choice at this point, so a refusal has to bring the field's
  // item back.
  if (!beginChange()) {
    dataToControl();
    return false;
  }
  field()->setValue(valueAt(index));
  return true;
}

void DBComboBox::dataToControl() {
  db::Field* f = field();
  updating_ = true;
  setCurrentIndex(f ? indexOfValue(values_, f->Value()) : -1);
  updating_ = false;
}

void DBComboBox::stateToControl() { setEnabled(canModify()); }

// ================================================================ DBRadioGroup

DBRadioGroup::DBRadioGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(6, 2, 6, 2);
  stateToControl();
}

void DBRadioGroup::setItems(const QStringList& items, const QVariantList& values) {
  // Deleting the buttons also takes them out of the layout and ends their click connections.
  qDeleteAll(buttons_);
  buttons_.clear();
  values_.clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    layout()->addWidget(b);
    buttons_ << b;
    values_ << (i < values.size() ? values[i] : QVariant(items[i]));
    connect(b, &QRadioButton::clicked, this, [this, i] { ExecutarAcao([&] { choose(i); }); });
  }
  // New buttons start enabled and unchecked, so both the state and the value are applied again.
  stateToControl();
  dataToControl();
}

int DBRadioGroup::itemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return i;
  return -1;
}

bool DBRadioGroup::choose(int index) {
  if (!beginChange()) {
    dataToControl();
    return false;
  }
  field()->setValue(values_.value(index));
  return true;
}

void DBRadioGroup::dataToControl() {
  db::Field* f = field();
  const int idx = f ? indexOfValue(values_, f->Value()) : -1;
  updating_ = true;
  for (int i = 0; i < buttons_.size(); ++i) {
    // Qt does not let the checked button of an exclusive group be unchecked. Lifting the rule for
    // a moment lets an index of -1 leave the group with no button checked.
    buttons_[i]->setAutoExclusive(false);
    buttons_[i]->setChecked(i == idx);
    buttons_[i]->setAutoExclusive(true);
  }
  updating_ = false;
}

void DBRadioGroup::stateToControl() {
  const bool on = canModify();
  for (auto* b : buttons_) b->setEnabled(on);
}

// ================================================================ DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int i) { ExecutarAcao([&] { choose(i); }); });
  stateToControl();
}

void DBLookupComboBox::setListSource(DataSource* list, const QString& keyField, const QString& listField) {
  // Without this the previous list source would go on refilling the combo.
  if (listConnection_) disconnect(listConnection_);
  list_ = list;
  keyField_ = keyField;
  listField_ = listField;
  if (list_)
    listConnection_ = connect(list_, &DataSource::dataEvent, this, [this](db::DataEvent e, int) {
      // Moving through the list's data set or changing its state does not alter its rows, so the
      // list is refilled on the other events only.
      if (e != db::DataEvent::Scrolled && e != db::DataEvent::StateChanged) {
        fillList();
        dataToControl();
      }
    });
  fillList();
  dataToControl();
}

void DBLookupComboBox::fillList() {
  updating_ = true;
  clear();
  keys_.clear();
  db::DataSet* ds = list_ ? list_->DataSet() : nullptr;
  if (ds && ds->Active()) {
    int key = -1, text = -1;
    const auto& defs = ds->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
      if (defs[i].name.compare(keyField_, Qt::CaseInsensitive) == 0) key = i;
      if (defs[i].name.compare(listField_, Qt::CaseInsensitive) == 0) text = i;
    }
    // When either column is not found the list stays empty. Otherwise keys_ and the items grow
    // together, so an item's index also finds its key.
    if (key >= 0 && text >= 0)
      for (int r = 0; r < ds->RecordCount(); ++r) {
        keys_ << ds->valueAt(r, key);
        addItem(textoValor(defs[text].type, ds->valueAt(r, text)));
      }
  }
  updating_ = false;
}

bool DBLookupComboBox::choose(int index) {
  if (!beginChange()) {
    dataToControl();
    return false;
  }
  field()->setValue(keys_.value(index));
  return true;
}

void DBLookupComboBox::dataToControl() {
  db::Field* f = field();
  updating_ = true;
  // A value with no row in the list shows as a blank combo; the field itself is not touched.
  setCurrentIndex(f ? indexOfValue(keys_, f->Value()) : -1);
  updating_ = false;
}

void DBLookupComboBox::stateToControl() { setEnabled(canModify()); }

// ================================================================ DBCheckBox

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  connect(this, &QCheckBox::clicked, this, [this](bool on) { ExecutarAcao([&] { choose(on); }); });
  stateToControl();
}

// ValueChecked and ValueUnchecked can also be assigned directly, but only this method redraws the
// tick afterwards.
void DBCheckBox::setValues(const QVariant& checked, const QVariant& unchecked) {
  ValueChecked = checked;
  ValueUnchecked = unchecked;
  dataToControl();
}

bool DBCheckBox::choose(bool on) {
  if (!beginChange()) {
    dataToControl();
    return false;
  }
  field()->setValue(on ? ValueChecked : ValueUnchecked);
  return true;
}

void DBCheckBox::dataToControl() {
  db::Field* f = field();
  updating_ = true;
  // Only equality with ValueChecked ticks the box. With "S" and "N" as the two values, a field
  // holding "X" or null shows as clear.
  setChecked(f && !f->IsNull() && db::compareValues(f->Value(), ValueChecked) == 0);
  updating_ = false;
}

void DBCheckBox::stateToControl() { setEnabled(canModify()); }

// ================================================================ DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged is emitted for changes made by code too. Without updating_, showing a record
    // would start an edit and mark the text pending.
    if (updating_ || pending_) return;
    if (!beginChange()) {
      dataToControl();
      return;
    }
    pending_ = true;
  });
  stateToControl();
}

bool DBMemo::typeText(const QString& t) {
  if (!pending_ && !beginChange()) return false;
  updating_ = true;
  setPlainText(t);
  updating_ = false;
  pending_ = true;
  return true;
}

void DBMemo::commit() {
  if (!pending_) return;
  db::Field* f = field();
  pending_ = false;
  if (f && dataSource()->Editing()) writeText(*f, toPlainText());
}

void DBMemo::controlToData() { commit(); }

void DBMemo::dataToControl() {
  db::Field* f = field();
  updating_ = true;
  pending_ = false;
  setPlainText(f ? f->AsString() : QString());
  updating_ = false;
}

void DBMemo::stateToControl() { setReadOnly(!canModify()); }

void DBMemo::focusOutEvent(QFocusEvent* e) {
  // Enter is ordinary text in a memo, so the text is written only here, through controlToData or
  // by a direct commit.
  ExecutarAcao([this] { commit(); });
  QPlainTextEdit::focusOutEvent(e);
}

// ================================================================ DBText

DBText::DBText(QWidget* parent) : QLabel(parent) {}

void DBText::dataToControl() {
  db::Field* f = field();
  setText(f ? f->DisplayText() : QString());
}

}  // namespace dbui
