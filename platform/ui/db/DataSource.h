#pragma once
// Data-aware controls, part 1: the data source and the link every control has.
//
// A DataSource connects one db::DataSet to any number of controls (edits,
// combos, check boxes, grids). It listens to the data set and tells its
// controls when to show the field values again (open, scroll, refresh, post,
// cancel, a field set in code) and when their read-only state may have
// changed (browse/edit/insert). Controls write to their field when the user
// has changed the value; a browsing data set is put into Edit first when the
// source allows it (AutoEdit), as the older data-aware controls did.
//
// Lifetime: the source keeps a weak reference to a data set given as a
// shared_ptr, so a form may destroy its queries before its child widgets.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/db/DataSet.h"

namespace dbui {

class DataLink;

class DataSource : public QObject {
  Q_OBJECT
 public:
  explicit DataSource(QObject* parent = nullptr);
  DataSource(std::shared_ptr<db::DataSet> dataSet, QObject* parent = nullptr);
  ~DataSource() override;

  // The data set shown. The raw-pointer form is for data sets that outlive the source.
  void setDataSet(std::shared_ptr<db::DataSet> dataSet);
  void setDataSet(db::DataSet* dataSet);
  db::DataSet* DataSet() const;

  // Typing into a control of a browsing data set puts it into Edit (on by default).
  bool AutoEdit() const { return autoEdit_; }
  void setAutoEdit(bool on);

  db::DataSetState State() const;
  bool Editing() const;  // Edit or Insert
  // True when a control may change values now: editing, or browsing a non-empty
  // data set with AutoEdit on.
  bool CanModify() const;
  // Puts a browsing data set into Edit when AutoEdit allows it. True when the
  // current record can be changed afterwards.
  bool Edit();
  // Writes every control's pending text into its field (call before Post; the
  // base record form does).
  void UpdateRecord();

  // Raised after the data set changed state (the older OnStateChange) and after
  // its data changed (field: the changed field, null for the whole record).
  std::function<void(DataSource&)> OnStateChange;
  std::function<void(DataSource&, db::Field* field)> OnDataChange;

 signals:
  // Every event of the data set, as it came (grids listen to this).
  void dataEvent(db::DataEvent event, int fieldIndex);

 private:
  friend class DataLink;
  void attach(DataLink* link);
  void detach(DataLink* link);
  void listen(db::DataSet* ds);
  void unlisten();
  void onEvent(db::DataEvent event, int fieldIndex);

  std::weak_ptr<db::DataSet> shared_;
  db::DataSet* ds_ = nullptr;
  bool weak_ = false;
  bool autoEdit_ = true;
  int listener_ = 0;
  QList<DataLink*> links_;
};

// The part every data-aware control shares: its source and field name, and the
// two directions of the value.
class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return source_; }
  void setDataField(const QString& name);
  const QString& dataField() const { return fieldName_; }
  // The bound field of the open data set; null when closed or not found.
  db::Field* field() const;
  // True when the control may change its field now.
  bool canModify() const;
  // Called before a change typed by the user: starts the edit when needed.
  // False when the value must not change (the control shows the field again).
  bool beginChange();

  // Shows the field's current value.
  virtual void dataToControl() = 0;
  // Writes a value typed but not yet written (UpdateRecord); raises on a bad value.
  virtual void controlToData() {}
  // Read-only or enabled state after a change of the data set's state.
  virtual void stateToControl() {}

 private:
  friend class DataSource;
  DataSource* source_ = nullptr;
  QString fieldName_;
};

// Text of a value the way a field shows it: numbers and dates through the
// display format when one is given, otherwise as Field::AsString gives them.
QString textoValor(db::FieldType type, const QVariant& value, const QString& displayFormat = QString());
bool campoNumerico(db::FieldType type);
bool campoTexto(db::FieldType type);

}  // namespace dbui
