#pragma once
// Data sets: the rows of a query or of an in-memory table, a current record,
// the browse/edit/insert states and the fields of the current record.
//
// A data set keeps its rows in memory. Query (Query.h) fills them from the
// server and writes edits back with its update statements; MemTable
// (MemTable.h) keeps them only in memory.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Errors.h"

namespace db {

enum class FieldType { Unknown, String, Memo, FixedChar, Smallint, Integer, LargeInt, Float, Numeric, Boolean, Date, Time, DateTime, Blob };

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Kind of change reported to listeners (grids, data-aware controls).
enum class DataEvent { Opened, Closed, Scrolled, RecordChanged, DataChanged, StateChanged, FieldChanged };

struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  int size = 0;        // characters of a text field (0: unlimited)
  int precision = 0;   // digits of a numeric field
  int scale = 0;       // decimals of a numeric field
  bool required = false;
  // Origin of a query column (for generated update statements).
  unsigned tableOid = 0;
  int tableColumn = 0;
  unsigned pgType = 0;
};

class DataSet;

class Field {
 public:
  Field(DataSet* owner, int index) : ds_(owner), index_(index) {}
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const QString& FieldName() const;
  FieldType DataType() const;
  int Size() const;
  int Index() const { return index_; }
  DataSet& dataSet() const { return *ds_; }

  // Presentation and rules, set by the form that owns the data set.
  QString DisplayLabel;   // empty: the field name
  QString DisplayFormat;  // number or date pattern (FormatFloat / FormatDateTime)
  QString EditFormat;
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  int DisplayWidth = 0;

  QString displayLabel() const { return DisplayLabel.isEmpty() ? FieldName() : DisplayLabel; }

  // Value of the current record.
  QVariant Value() const;
  QVariant OldValue() const;  // as it was before the current edit
  bool IsNull() const;
  int AsInteger() const;
  long long AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const { return AsFloat(); }
  // Text the way the older program showed it: decimal comma, dd/mm/yyyy dates,
  // "True"/"False" for booleans.
  QString AsString() const;
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  QDate AsDate() const;
  QTime AsTime() const;
  QByteArray AsBytes() const;
  // AsString with the field's DisplayFormat applied.
  QString DisplayText() const;

  // Setting a value needs the data set in edit or insert state.
  void setValue(const QVariant& v);
  void Clear() { setValue(QVariant()); }
  void setAsInteger(long long v) { setValue(QVariant(static_cast<qlonglong>(v))); }
  void setAsFloat(double v) { setValue(QVariant(v)); }
  void setAsCurrency(double v) { setValue(QVariant(v)); }
  void setAsBoolean(bool v) { setValue(QVariant(v)); }
  void setAsString(const QString& v);
  void setAsDateTime(const QDateTime& v) { setValue(QVariant(v)); }
  void setAsDate(const QDate& v) { setValue(QVariant(v)); }
  void setAsBytes(const QByteArray& v) { setValue(QVariant(v)); }
  Field& operator=(const QVariant& v) {
    setValue(v);
    return *this;
  }

  // Raised before a new value is stored; throw to refuse it.
  std::function<void(Field&, const QVariant& newValue)> OnValidate;
  // Raised after a new value was stored.
  std::function<void(Field&)> OnChange;

 private:
  DataSet* ds_;
  int index_;
};

class DataSet {
 public:
  DataSet();
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  // ----- life cycle
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void setActive(bool on) { on ? Open() : Close(); }
  DataSetState State() const { return state_; }
  // Re-reads the rows (Query) keeping the position on the same record number.
  void Refresh();

  // ----- navigation (over the rows the filter lets through, in sort order)
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecNo() const;  // 1-based, 0 when empty
  void setRecNo(int n);
  // Moves to the first record whose fields (";"-separated) equal the values.
  // Options: case-insensitive text, partial (prefix) text.
  bool Locate(const QString& keyFields, const QVariantList& values, bool caseInsensitive = false,
              bool partialKey = false);
  bool Locate(const QString& keyField, const QVariant& value, bool caseInsensitive = false, bool partialKey = false) {
    return Locate(keyField, QVariantList{value}, caseInsensitive, partialKey);
  }
  // Value of a field in the record found, without moving (Delphi Lookup); invalid when none.
  QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

  // ----- fields
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field& Fields(int i);
  Field& FieldByName(const QString& name);
  Field* FindField(const QString& name);
  QStringList FieldNames() const;
  const QVector<FieldDef>& fieldDefs() const { return defs_; }

  // ----- editing
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return modified_; }
  // Checks the Required fields of the edited record; raises with the field's label.
  void CheckRequiredFields();

  // ----- sort and filter
  // Sorts by the ";"-separated fields (ascending; a field followed by " DESC" descends).
  void setIndexFieldNames(const QString& fields);
  const QString& IndexFieldNames() const { return indexFieldNames_; }
  // Record filter: called with the data set positioned on the candidate record.
  std::function<bool(DataSet&)> OnFilterRecord;
  void setFiltered(bool on);
  bool Filtered() const { return filtered_; }

  // ----- aggregates over the visible rows
  double Sum(const QString& field);
  QVariant Min(const QString& field);
  QVariant Max(const QString& field);
  double Avg(const QString& field);

  // ----- events
  std::function<void(DataSet&)> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  std::function<void(DataSet&)> BeforeInsert, AfterInsert, OnNewRecord;
  std::function<void(DataSet&)> BeforeEdit, AfterEdit;
  std::function<void(DataSet&)> BeforePost, AfterPost;
  std::function<void(DataSet&)> BeforeCancel, AfterCancel;
  std::function<void(DataSet&)> BeforeDelete, AfterDelete;
  std::function<void(DataSet&)> AfterScroll, AfterRefresh;
  std::function<void(DataSet&)> OnStateChange;

  // Listeners (grids, data-aware controls). Returns an id for removeListener.
  using Listener = std::function<void(DataSet&, DataEvent, int fieldIndex)>;
  int addListener(Listener l);
  void removeListener(int id);
  void DisableControls() { ++controlsDisabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }
  // Controls off for a routine's walk over the rows, back on when it ends
  // (however it ends): one DataChanged then instead of one Scrolled a row.
  class ControlsOff {
   public:
    explicit ControlsOff(DataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~ControlsOff() { ds_.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

   private:
    DataSet& ds_;
  };

  // Direct row access for views (row i of the visible rows).
  QVariant valueAt(int visibleRow, int field) const;

 protected:
  using Row = QVector<QVariant>;

  // Subclasses fill defs_ and rows_ (the whole result) when opened.
  virtual void doOpen() = 0;
  virtual void doClose() {}
  // Persist a posted record; may change `row` (generated values). Raise to refuse.
  virtual void doInsert(Row& row) { (void)row; }
  virtual void doUpdate(const Row& oldRow, Row& row, const std::vector<bool>& changed) {
    (void)oldRow, (void)row, (void)changed;
  }
  virtual void doDelete(const Row& row) { (void)row; }

  // Rebuilds the Field objects from defs_.
  void bindFields();
  // A subclass may store a value in a cheaper form of its own, of the
  // metatype pendingType_, and convert it only when the value is first handed
  // out: convertPending gives the value in its final form, which then replaces
  // the stored one. Everything that reads a stored value (fields, grids, sort,
  // Locate, aggregates, edits) goes through stored().
  virtual QVariant convertPending(const QVariant& pending) const { return pending; }
  const QVariant& stored(int storageRow, int field) const;
  void convertRow(int storageRow) const;
  int pendingType_ = 0;
  void notify(DataEvent e, int field = -1);
  void setState(DataSetState s);
  void rebuildView();

  QVector<FieldDef> defs_;
  mutable QVector<Row> rows_;  // storage (values left for later are converted in place)
  QVector<int> view_;          // visible rows (indexes into rows_), in order
  int cur_ = -1;               // position in view_
  bool bof_ = true, eof_ = true;

 private:
  friend class Field;
  int fieldIndex(const QString& name) const;
  // The value of a field of the current record (nullptr: none); convert
  // false leaves a value stored for later as it is.
  const QVariant* currentValue(int field, bool convert = true) const;
  void setFieldValue(int index, const QVariant& v);
  void scrolled();
  bool recordMatches(int storageRow, const QList<int>& fields, const QVariantList& values, bool ci, bool partial) const;
  void keepFieldSettings();
  // doOpen into fresh definitions and rows, then the fields (Open, Refresh).
  void readRows();
  QVariant extreme(const QString& field, int sign);

  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<QString> boundNames_;  // the column each of fields_ was made for
  DataSetState state_ = DataSetState::Inactive;
  Row buffer_;                 // record being edited or inserted
  Row oldBuffer_;
  std::vector<bool> changed_;
  int insertAt_ = -1;          // storage position of an inserted record (-1: at the end)
  bool modified_ = false;
  bool filtered_ = false;
  QString indexFieldNames_;
  int controlsDisabled_ = 0;
  bool pendingDataChanged_ = false;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
  // Presentation settings survive closing and reopening, as the form set them.
  struct FieldSettings {
    QString label, format, editFormat;
    bool required, readOnly, visible;
    int width;
    std::function<void(Field&, const QVariant&)> validate;
    std::function<void(Field&)> change;
  };
  std::vector<std::pair<QString, FieldSettings>> savedSettings_;
};

// Compares two field values for sorting and Locate (NULL first, texts case-sensitive).
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false);

}  // namespace db
