#pragma once
// Data-aware controls, part 2: edits, combos, check boxes, memo and label.
//
// Each control is bound with setDataSource + setDataField (or the constructor
// taking both). It shows the field of the current record and follows the data
// set: read-only unless the record may change (editing, or browsing with the
// source's AutoEdit on). A value the user changed is written to the field when
// the control loses the focus, on Enter, on a choice (combos, check boxes) and
// when the source's UpdateRecord runs before a post; Esc in an edit restores
// the field's value.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QVariantList>

#include "platform/ui/db/DataSource.h"

namespace dbui {

// Text edit over one field. Max length comes from the field size; the text is
// the field's DisplayText while the edit has no focus and its edit text
// (EditFormat, or the plain value) while it is being typed into.
class DBEdit : public QLineEdit, public DataLink {
  Q_OBJECT
 public:
  explicit DBEdit(QWidget* parent = nullptr);
  DBEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

  // Display format of this edit; empty: the field's own DisplayFormat.
  void setDisplayFormat(const QString& format);
  const QString& displayFormat() const { return displayFormat_; }
  // True when the text was typed and not yet written to the field.
  bool pendingChange() const { return pending_; }

  // Types a text as the user would (tests and programmatic input): starts the
  // edit when allowed and marks the text pending; false when not allowed.
  bool typeText(const QString& text);
  // Writes the pending text to the field now (raises on a value the field refuses).
  void commit();

  void dataToControl() override;
  void controlToData() override;
  void stateToControl() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Writes the typed text into the field (raises on a text it refuses).
  virtual void writeTyped(db::Field& f, const QString& typed);

 private:
  void init();
  void onTextEdited(const QString& text);
  QString displayText() const;
  QString editText() const;
  void commitQuietly();

  QString displayFormat_;
  bool pending_ = false;
  bool updating_ = false;
};

// Money edit: two decimals with thousands separators, right aligned; what is
// typed is read as the money edit of the screens reads it (platform/ui/CampoValor.h):
// "100,00" is one hundred, "1.234,56" one thousand and more.
class DBCurrencyEdit : public DBEdit {
  Q_OBJECT
 public:
  explicit DBCurrencyEdit(QWidget* parent = nullptr);
  DBCurrencyEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

 protected:
  void writeTyped(db::Field& f, const QString& typed) override;
};

// Drop-down list of fixed items; the field receives the value of the chosen
// item (the item text when no values are given).
class DBComboBox : public QComboBox, public DataLink {
  Q_OBJECT
 public:
  explicit DBComboBox(QWidget* parent = nullptr);
  DBComboBox(DataSource* source, const QString& field, QWidget* parent = nullptr);

  void setItems(const QStringList& items, const QVariantList& values = QVariantList());
  QVariant valueAt(int index) const;
  // Chooses an item as the user would; false when the field may not change.
  bool choose(int index);

  void dataToControl() override;
  void stateToControl() override;

 private:
  void init();
  QVariantList values_;
  bool updating_ = false;
};

// Group of option buttons, one per item; the field receives the chosen item's value.
class DBRadioGroup : public QGroupBox, public DataLink {
  Q_OBJECT
 public:
  explicit DBRadioGroup(const QString& title = QString(), QWidget* parent = nullptr);

  void setItems(const QStringList& items, const QVariantList& values = QVariantList());
  int itemIndex() const;  // -1 when none is checked
  QRadioButton* button(int index) const { return buttons_.value(index); }
  bool choose(int index);

  void dataToControl() override;
  void stateToControl() override;

 private:
  QList<QRadioButton*> buttons_;
  QVariantList values_;
  bool updating_ = false;
};

// Drop-down list filled from another data set: the list shows ListField, the
// field receives KeyField of the chosen row.
class DBLookupComboBox : public QComboBox, public DataLink {
  Q_OBJECT
 public:
  explicit DBLookupComboBox(QWidget* parent = nullptr);

  void setListSource(DataSource* list, const QString& keyField, const QString& listField);
  bool choose(int index);
  QVariant keyAt(int index) const { return keys_.value(index); }

  void dataToControl() override;
  void stateToControl() override;

 private:
  void fillList();
  DataSource* list_ = nullptr;
  QMetaObject::Connection listConnection_;
  QString keyField_, listField_;
  QVariantList keys_;
  bool updating_ = false;
};

// Check box over a field: ticked when the value equals ValueChecked; a click
// writes ValueChecked or ValueUnchecked.
class DBCheckBox : public QCheckBox, public DataLink {
  Q_OBJECT
 public:
  explicit DBCheckBox(const QString& text = QString(), QWidget* parent = nullptr);

  QVariant ValueChecked = true;
  QVariant ValueUnchecked = false;
  void setValues(const QVariant& checked, const QVariant& unchecked);
  // Ticks or clears as the user would; false when the field may not change.
  bool choose(bool checked);

  void dataToControl() override;
  void stateToControl() override;

 private:
  bool updating_ = false;
};

// Multi-line text over a field.
class DBMemo : public QPlainTextEdit, public DataLink {
  Q_OBJECT
 public:
  explicit DBMemo(QWidget* parent = nullptr);
  bool typeText(const QString& text);
  void commit();

  void dataToControl() override;
  void controlToData() override;
  void stateToControl() override;

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool pending_ = false;
  bool updating_ = false;
};

// Read-only label showing a field's DisplayText.
class DBText : public QLabel, public DataLink {
  Q_OBJECT
 public:
  explicit DBText(QWidget* parent = nullptr);
  void dataToControl() override;
};

}  // namespace dbui
