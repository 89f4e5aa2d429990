/*
 * Relays the events of one data set to the controls bound to it and carries their edits back. A
 * data set event enters through the listener registered in listen, reaches onEvent, and goes from
 * there to the attached links, then the form's callback, then the dataEvent signal. In the other
 * direction a control calls beginChange, which may put the data set into Edit, and UpdateRecord
 * collects text still pending in the controls. The value-text functions at the end keep no state.
 */
#include "platform/ui/db/DataSource.h"

#include <QDateTime>

#include "platform/text/Format.h"

namespace dbui {

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(std::shared_ptr<db::DataSet> dataSet, QObject* parent) : QObject(parent) {
  setDataSet(std::move(dataSet));
}

DataSource::~DataSource() {
  // The listener captures this, so it must be gone before the members are. Clearing source_ in the
  // links then keeps a link that outlives the source from detaching from it.
  unlisten();
  const auto links = links_;
  for (DataLink* l : links) l->source_ = nullptr;
}

// Works on the old binding, so both setDataSet forms call it before they overwrite shared_ and
// weak_. A shared data set that has already died is skipped; its listener id is just forgotten.
void DataSource::unlisten() {
  if (listener_ == 0) return;
  if (weak_) {
    if (auto p = shared_.lock()) p->removeListener(listener_);
  } else if (ds_) {
    ds_->removeListener(listener_);
  }
  listener_ = 0;
}

void DataSource::listen(db::DataSet* ds) {
  ds_ = ds;
  if (ds_) listener_ = ds_->addListener([this](db::DataSet&, db::DataEvent e, int f) { onEvent(e, f); });
  // Sent even for a null or closed data set, so the controls drop what they showed of the previous
  // one.
  onEvent(db::DataEvent::Opened, -1);
}

void DataSource::setDataSet(std::shared_ptr<db::DataSet> dataSet) {
  unlisten();
  shared_ = dataSet;
  weak_ = true;
  listen(dataSet.get());
}

void DataSource::setDataSet(db::DataSet* dataSet) {
  unlisten();
  shared_.reset();
  weak_ = false;
  listen(dataSet);
}

db::DataSet* DataSource::DataSet() const {
  // ds_ still holds the old address after a shared data set is destroyed; the expired weak
  // reference is what reveals it.
  if (weak_ && shared_.expired()) return nullptr;
  return ds_;
}

db::DataSetState DataSource::State() const {
  db::DataSet* ds = DataSet();
  return ds ? ds->State() : db::DataSetState::Inactive;
}

bool DataSource::Editing() const {
  const auto s = State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool DataSource::CanModify() const {
  if (Editing()) return true;
  db::DataSet* ds = DataSet();
  return autoEdit_ && ds && ds->State() == db::DataSetState::Browse;
}

void DataSource::setAutoEdit(bool on) {
  autoEdit_ = on;
  const auto links = links_;
  for (DataLink* l : links) l->stateToControl();
}

bool DataSource::Edit() {
  if (Editing()) return true;
  if (!CanModify()) return false;
  // The pointer cannot be null here: CanModify was true without Editing, which requires a data set
  // in Browse. The state is read again afterwards, so the result tells whether the edit really
  // began.
  DataSet()->Edit();
  return Editing();
}

void DataSource::UpdateRecord() {
  if (!Editing()) return;
  const auto links = links_;
  for (DataLink* l : links) l->controlToData();
}

void DataSource::attach(DataLink* link) {
  if (!links_.contains(link)) links_.append(link);
}

void DataSource::detach(DataLink* link) { links_.removeAll(link); }

void DataSource::onEvent(db::DataEvent e, int fieldIndex) {
  const auto links = links_;
  switch (e) {
    case db::DataEvent::StateChanged:
      for (DataLink* l : links) l->stateToControl();
      if (OnStateChange) OnStateChange(*this);
      break;
    case db::DataEvent::FieldChanged: {
      db::DataSet* ds = DataSet();
      // An index outside the field list gives a null field: no link is refreshed, yet OnDataChange
      // still runs, as for a whole record.
      db::Field* f = (ds && fieldIndex >= 0 && fieldIndex < ds->FieldCount()) ? &ds->Fields(fieldIndex) : nullptr;
      for (DataLink* l : links)
        if (f && l->dataField().compare(f->FieldName(), Qt::CaseInsensitive) == 0) l->dataToControl();
      if (OnDataChange) OnDataChange(*this, f);
      break;
    }
    case db::DataEvent::Opened:
    case db::DataEvent::Closed:
      // Open and close also change the state.
      for (DataLink* l : links) {
        l->stateToControl();
        l->dataToControl();
      }
      if (OnStateChange) OnStateChange(*this);
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
    default:
      for (DataLink* l : links) l->dataToControl();
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
  }
  emit dataEvent(e, fieldIndex);
}

// ---------------------------------------------------------------- DataLink

DataLink::~DataLink() {
  if (source_) source_->detach(this);
}

void DataLink::setDataSource(DataSource* source) {
  if (source_ == source) return;
  if (source_) source_->detach(this);
  source_ = source;
  if (source_) source_->attach(this);
  // Runs after source_ is switched, so the control reads its state and value from the new source,
  // or finds no field when it is null.
  stateToControl();
  dataToControl();
}

void DataLink::setDataField(const QString& name) {
  fieldName_ = name;
  stateToControl();
  dataToControl();
}

db::Field* DataLink::field() const {
  if (!source_ || fieldName_.isEmpty()) return nullptr;
  db::DataSet* ds = source_->DataSet();
  if (!ds || !ds->Active()) return nullptr;
  return ds->FindField(fieldName_);
}

bool DataLink::canModify() const {
  db::Field* f = field();
  // A non-null field implies a non-null source_, so the order of these tests matters.
  return f && !f->ReadOnly && source_->CanModify();
}

bool DataLink::beginChange() {
  if (!canModify()) return false;
  return source_->Edit();
}

// ---------------------------------------------------------------- value texts

bool campoNumerico(db::FieldType t) {
  using T = db::FieldType;
  return t == T::Smallint || t == T::Integer || t == T::LargeInt || t == T::Float || t == T::Numeric;
}

bool campoTexto(db::FieldType t) {
  using T = db::FieldType;
  return t == T::String || t == T::Memo || t == T::FixedChar;
}

// With a display format the field type picks the formatter; without one, or for a type that takes
// none, the variant's own type decides. A Boolean field with a format thus still gives True or
// False, and a null number gives empty text, not 0.
QString textoValor(db::FieldType type, const QVariant& v, const QString& displayFormat) {
  if (v.isNull() || !v.isValid()) return QString();
  if (!displayFormat.isEmpty()) {
    if (campoNumerico(type)) return txt::FormatFloat(displayFormat, v.toDouble());
    if (type == db::FieldType::DateTime || type == db::FieldType::Date)
      return txt::FormatDateTime(displayFormat, v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime());
    // The formatter takes a date and time, so a fixed date carries the time of day.
    if (type == db::FieldType::Time) return txt::FormatDateTime(displayFormat, QDateTime(QDate(1899, 12, 30), v.toTime()));
  }
  switch (v.typeId()) {
    case QMetaType::Double: return txt::FloatToStr(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return txt::DateTimeToStr(v.toDateTime());
    case QMetaType::QDate: return txt::DateToStr(v.toDate());
    case QMetaType::QTime: return txt::TimeToStr(v.toTime());
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
  }
}

}  // namespace dbui
