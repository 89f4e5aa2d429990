/*
 * Holds the rows of an opened query in memory and lets callers walk, sort, filter, search and edit
 * them. rows_ keeps the records in storage order, view_ lists the storage numbers that are visible
 * in display order, and cur_ is a position in view_, so a record is reached as rows_[view_[cur_]].
 * Edit and Append work on buffer_; Post gives a copy to doInsert or doUpdate and changes rows_
 * only once that call has returned. A Field holds just its column index and reads and writes
 * through its data set. Changes reach the On/Before/After handlers and, through notify, the
 * registered listeners.
 */
#include "platform/db/DataSet.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "platform/text/Format.h"

namespace db {

// ================================================================ helpers

int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
  // Null sorts before any value: null against 5 gives -1, 5 against null gives 1. Two nulls are
  // equal, so Locate can find a null column with a null key.
  const bool an = a.isNull(), bn = b.isNull();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  // The type of a alone picks the comparison, and b is converted to it: the number 10 against the
  // text "9" gives 1, while as texts "10" would come first.
  switch (a.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool: {
      bool ok = false;
      const double y = b.toDouble(&ok);
      // A b that is no number (5 against "abc") leaves the switch and is compared as text below.
      if (!ok) break;
      const double x = a.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDateTime: {
      const QDateTime x = a.toDateTime(), y = b.toDateTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDate: {
      const QDate x = a.toDate(), y = b.toDate();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QTime: {
      const QTime x = a.toTime(), y = b.toTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
      break;
  }
  // Case matters only here. The result may be any negative or positive number, so callers test its
  // sign, not -1 or 1.
  return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

namespace {

bool isNumeric(FieldType t) {
  return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
         t == FieldType::Numeric;
}

// Brings a value into the field's own kind (texts typed into number fields and the like).
QVariant coerce(FieldType t, const QVariant& v) {
  // Clearing gives the same empty QVariant for every field type.
  if (v.isNull() || !v.isValid()) return QVariant();
  const bool isText = v.typeId() == QMetaType::QString;
  switch (t) {
    case FieldType::Smallint:
    case FieldType::Integer: {
      if (isText) {
        const QString s = v.toString().trimmed();
        // Blank text typed into a number, logical or date field means null, not zero or false. The
        // other branches follow the same rule.
        if (s.isEmpty()) return QVariant();
        int x = 0;
        if (!txt::TryStrToInt(s, x)) throw DataSetError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
        return QVariant(x);
      }
      // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. AsInteger rounds the same
      // way.
      if (v.typeId() == QMetaType::Double) return QVariant(static_cast<int>(std::lround(v.toDouble())));
      return QVariant(v.toInt());
    }
    case FieldType::LargeInt: {
      if (isText) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        bool ok = false;
        const qlonglong x = s.toLongLong(&ok);
        if (!ok) throw DataSetError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
        return QVariant(x);
      }
      if (v.typeId() == QMetaType::Double) return QVariant(static_cast<qlonglong>(std::llround(v.toDouble())));
      return QVariant(v.toLongLong());
    }
    case FieldType::Float:
    case FieldType::Numeric: {
      if (isText) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        double x = 0;
        if (!txt::TryStrToFloat(s, x))
          throw DataSetError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(s));
        return QVariant(x);
      }
      return QVariant(v.toDouble());
    }
    case FieldType::Boolean: {
      if (isText) {
        const QString s = v.toString().trimmed().toLower();
        if (s.isEmpty()) return QVariant();
        // The text is already trimmed and in lower case, so " Sim " and "T" both give true. A word
        // in neither list raises instead of counting as false.
        if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") || s == QLatin1String("s") ||
            s == QLatin1String("sim"))
          return QVariant(true);
        if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") ||
            s == QLatin1String("n") || s == QLatin1String("nao") || s == QLatin1String("não"))
          return QVariant(false);
        throw DataSetError(QStringLiteral("'%1' não é um valor lógico válido").arg(v.toString()));
      }
      return QVariant(v.toBool());
    }
    case FieldType::DateTime: {
      if (isText) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QDateTime dt;
        if (!txt::TryStrToDateTime(s, dt)) throw DataSetError(QStringLiteral("'%1' não é uma data válida").arg(s));
        return QVariant(dt);
      }
      // A date without a time becomes the first moment of that day, which is midnight unless a
      // clock change skips it.
      if (v.typeId() == QMetaType::QDate) return QVariant(v.toDate().startOfDay());
      return QVariant(v.toDateTime());
    }
    case FieldType::Date: {
      if (isText) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QDateTime dt;
        if (!txt::TryStrToDateTime(s, dt)) throw DataSetError(QStringLiteral("'%1' não é uma data válida").arg(s));
        // The time typed with the date is dropped, so the buffer holds a plain QDate.
        return QVariant(dt.date());
      }
      if (v.typeId() == QMetaType::QDateTime) return QVariant(v.toDateTime().date());
      return QVariant(v.toDate());
    }
    case FieldType::Time: {
      if (isText) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QTime tm = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        // Seconds are optional: "14:30" fails the first pattern and is read by this one.
        if (!tm.isValid()) tm = QTime::fromString(s, QStringLiteral("HH:mm"));
        if (!tm.isValid()) throw DataSetError(QStringLiteral("'%1' não é uma hora válida").arg(s));
        return QVariant(tm);
      }
      if (v.typeId() == QMetaType::QDateTime) return QVariant(v.toDateTime().time());
      return QVariant(v.toTime());
    }
    case FieldType::Blob:
      return QVariant(v.toByteArray());
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FixedChar:
      // Numbers and logical values become the same texts that AsString gives, so copying through a
      // text field or reading the source as text shows the same.
      if (v.typeId() == QMetaType::Double) return QVariant(txt::FloatToStr(v.toDouble()));
      if (v.typeId() == QMetaType::Bool) return QVariant(v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
      return QVariant(v.toString());
    case FieldType::Unknown:
      return v;
  }
  return v;
}

}  // namespace

// ================================================================ Field

const QString& Field::FieldName() const { return ds_->defs_[index_].name; }
FieldType Field::DataType() const { return ds_->defs_[index_].type; }
int Field::Size() const { return ds_->defs_[index_].size; }

QVariant Field::Value() const {
  const QVariant* v = ds_->currentValue(index_);
  // With the data set closed or no current record there is no value to point at, and the field
  // reads as null instead of raising.
  return v ? *v : QVariant();
}

QVariant Field::OldValue() const {
  // oldBuffer_ is the record as it was when Edit began. A new record has no earlier value, and
  // outside editing the old and the current value are the same.
  if (ds_->state_ == DataSetState::Edit) return ds_->oldBuffer_[index_];
  if (ds_->state_ == DataSetState::Insert) return QVariant();
  return Value();
}

bool Field::IsNull() const {
  // The null test looks at the value as it is stored, without converting it first.
  const QVariant* v = ds_->currentValue(index_, false);
  return !v || v->isNull() || !v->isValid();
}

int Field::AsInteger() const {
  const QVariant v = Value();
  // Null reads as 0 here, and as 0, false or an empty value in the other As methods. A caller that
  // must tell null from zero asks IsNull.
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::Double) return static_cast<int>(std::lround(v.toDouble()));
  if (v.typeId() == QMetaType::QString) {
    int x = 0;
    if (!txt::TryStrToInt(v.toString(), x))
      throw DataSetError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
    return x;
  }
  return v.toInt();
}

long long Field::AsLargeInt() const {
  const QVariant v = Value();
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    const long long x = v.toString().trimmed().toLongLong(&ok);
    // Unlike coerce, which turns blank text into null, a text field holding blank text raises
    // here.
    if (!ok) throw DataSetError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
    return x;
  }
  return v.toLongLong();
}

double Field::AsFloat() const {
  const QVariant v = Value();
  if (v.isNull()) return 0.0;
  if (v.typeId() == QMetaType::QString) {
    double x = 0;
    if (!txt::TryStrToFloat(v.toString(), x))
      throw DataSetError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(v.toString()));
    return x;
  }
  return v.toDouble();
}

QString Field::AsString() const {
  const QVariant v = Value();
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double:
      return txt::FloatToStr(v.toDouble());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
      return txt::DateTimeToStr(v.toDateTime());
    case QMetaType::QDate:
      return txt::DateToStr(v.toDate());
    case QMetaType::QTime:
      return txt::TimeToStr(v.toTime());
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    default:
      return v.toString();
  }
}

bool Field::AsBoolean() const {
  const QVariant v = Value();
  if (v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    // Texts outside this list read as false; nothing is raised.
    return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") || s == QLatin1String("s");
  }
  return v.toBool();
}

QDateTime Field::AsDateTime() const {
  const QVariant v = Value();
  if (v.isNull()) return QDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  // A time alone is put on the zero day of Delphi's TDateTime: 14:30 becomes 1899-12-30 14:30.
  // This lets DisplayText format a time field through AsDateTime.
  if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
  if (v.typeId() == QMetaType::QString) {
    QDateTime dt;
    if (!txt::TryStrToDateTime(v.toString(), dt))
      throw DataSetError(QStringLiteral("'%1' não é uma data válida").arg(v.toString()));
    return dt;
  }
  return v.toDateTime();
}

// A null field gives an invalid QDate, since the date is taken from AsDateTime's empty QDateTime.
QDate Field::AsDate() const { return AsDateTime().date(); }

QTime Field::AsTime() const {
  const QVariant v = Value();
  if (v.isNull()) return QTime();
  // A stored time is returned directly; other types go through AsDateTime and lose their date.
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  return AsDateTime().time();
}

QByteArray Field::AsBytes() const {
  const QVariant v = Value();
  if (v.isNull()) return QByteArray();
  // Text is encoded as UTF-8, matching AsString, which decodes bytes as UTF-8.
  if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
  return v.toByteArray();
}

QString Field::DisplayText() const {
  if (IsNull()) return QString();
  if (!DisplayFormat.isEmpty()) {
    const FieldType t = DataType();
    // The format applies only to numbers, dates and times. Fields of other types ignore it and
    // show AsString.
    if (isNumeric(t)) return txt::FormatFloat(DisplayFormat, AsFloat());
    if (t == FieldType::DateTime || t == FieldType::Date || t == FieldType::Time)
      return txt::FormatDateTime(DisplayFormat, AsDateTime());
  }
  return AsString();
}

void Field::setAsString(const QString& v) {
  const FieldType t = DataType();
  // An empty text clears a number, date, logical or blob field to null. In a text field it is kept
  // as an empty string, which is not null.
  if (v.isEmpty() && t != FieldType::String && t != FieldType::Memo && t != FieldType::FixedChar) {
    setValue(QVariant());
    return;
  }
  setValue(QVariant(v));
}

void Field::setValue(const QVariant& v) { ds_->setFieldValue(index_, v); }

// ================================================================ DataSet

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

void DataSet::notify(DataEvent e, int field) {
  // Events are not queued while controls are disabled: their kind and field are forgotten, and
  // only the fact that something happened is kept for EnableControls.
  if (controlsDisabled_ > 0) {
    pendingDataChanged_ = true;
    return;
  }
  // The loop runs over a copy, so a listener may add or remove listeners while it is called. One
  // removed during the round may still be called in that round.
  auto copy = listeners_;
  for (auto& [id, l] : copy) l(*this, e, field);
}

int DataSet::addListener(Listener l) {
  // Ids come from a counter that only grows, so removing a listener leaves the other ids valid.
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(l));
  return id;
}

void DataSet::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                   listeners_.end());
}

void DataSet::EnableControls() {
  // Disabling is counted, so only the call that brings the count back to 0 notifies, with one
  // DataChanged however many events were held back. A surplus call does nothing.
  if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingDataChanged_) {
    pendingDataChanged_ = false;
    notify(DataEvent::DataChanged);
  }
}

void DataSet::setState(DataSetState s) {
  // Setting the same state again is silent. Open, Close and Post assign state_ directly instead
  // and announce it later, once the rows and the cursor agree with it.
  if (state_ == s) return;
  state_ = s;
  if (OnStateChange) OnStateChange(*this);
  notify(DataEvent::StateChanged);
}

int DataSet::fieldIndex(const QString& name) const {
  // When two columns share a name, ignoring case, the first one is found. A result with "id" twice
  // reaches the second only by its index.
  for (int i = 0; i < defs_.size(); ++i)
    if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void DataSet::keepFieldSettings() {
  // Under the names the fields were made for: defs_ may already hold the
  // columns of the next opening.
  for (size_t i = 0; i < fields_.size() && i < boundNames_.size(); ++i) {
    const Field* f = fields_[i].get();
    FieldSettings s{f->DisplayLabel, f->DisplayFormat, f->EditFormat, f->Required, f->ReadOnly,
                    f->Visible,      f->DisplayWidth,  f->OnValidate,  f->OnChange};
    // The key is in lower case because field names are looked up without regard to case. Settings
    // saved earlier under the same name are replaced.
    const QString key = boundNames_[i].toLower();
    auto it = std::find_if(savedSettings_.begin(), savedSettings_.end(), [&](auto& p) { return p.first == key; });
    if (it != savedSettings_.end())
      it->second = s;
    else
      savedSettings_.emplace_back(key, s);
  }
}

void DataSet::bindFields() {
  // Opened again with the same columns (a query run once more): the fields
  // stay as they are, with what the form set on them.
  bool mesmas = boundNames_.size() == static_cast<size_t>(defs_.size());
  // Only the names and their order are compared. Types and sizes may differ, since a Field looks
  // them up in defs_ on each call.
  for (int i = 0; mesmas && i < defs_.size(); ++i) mesmas = boundNames_[static_cast<size_t>(i)] == defs_[i].name;
  if (mesmas) return;
  // Must come before the two clears, because it reads fields_ and boundNames_.
  keepFieldSettings();
  // Pointers and references to fields taken before this point end here. They outlive a reopening
  // only when the column names are unchanged.
  fields_.clear();
  boundNames_.clear();
  for (int i = 0; i < defs_.size(); ++i) {
    boundNames_.push_back(defs_[i].name);
    auto f = std::make_unique<Field>(this, i);
    // The definition gives the starting value; a setting saved for a field of this name overrides
    // it below.
    f->Required = defs_[i].required;
    const QString key = defs_[i].name.toLower();
    auto it = std::find_if(savedSettings_.begin(), savedSettings_.end(), [&](auto& p) { return p.first == key; });
    if (it != savedSettings_.end()) {
      const FieldSettings& s = it->second;
      f->DisplayLabel = s.label;
      f->DisplayFormat = s.format;
      f->EditFormat = s.editFormat;
      f->Required = s.required;
      f->ReadOnly = s.readOnly;
      f->Visible = s.visible;
      f->DisplayWidth = s.width;
      f->OnValidate = s.validate;
      f->OnChange = s.change;
    }
    fields_.push_back(std::move(f));
  }
}

Field& DataSet::Fields(int i) {
  if (i < 0 || i >= FieldCount()) throw DataSetError(QStringLiteral("Índice de campo fora do intervalo: %1").arg(i));
  return *fields_[i];
}

Field* DataSet::FindField(const QString& name) {
  const int i = fieldIndex(name);
  return i < 0 ? nullptr : fields_[i].get();
}

Field& DataSet::FieldByName(const QString& name) {
  Field* f = FindField(name);
  if (!f) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(name));
  return *f;
}

QStringList DataSet::FieldNames() const {
  QStringList out;
  for (const auto& d : defs_) out << d.name;
  return out;
}

const QVariant* DataSet::currentValue(int field, bool convert) const {
  // While a record is edited or inserted, reads come from the buffer, so handlers see values not
  // yet posted. Edit has converted the row before copying it, so the buffer needs no conversion.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return &buffer_[field];
  // A null pointer stands for no current record. Otherwise the pointer is good only until rows_ or
  // buffer_ next changes.
  if (state_ == DataSetState::Inactive || cur_ < 0 || cur_ >= view_.size()) return nullptr;
  return convert ? &stored(view_[cur_], field) : &rows_[view_[cur_]][field];
}

const QVariant& DataSet::stored(int storageRow, int field) const {
  QVariant& v = rows_[storageRow][field];
  // Values still of type pendingType_ are converted on first read and written back, which spares
  // later reads the work. So even this const read may change rows_; a pendingType_ of 0 means
  // nothing is waiting.
  if (pendingType_ && v.typeId() == pendingType_) v = convertPending(v);
  return v;
}

void DataSet::convertRow(int storageRow) const {
  // Converts a whole row before it is copied to the buffer or given to doDelete, so neither gets
  // values still waiting for conversion.
  if (!pendingType_) return;
  for (int f = 0; f < defs_.size(); ++f) stored(storageRow, f);
}

QVariant DataSet::valueAt(int visibleRow, int field) const {
  if (visibleRow < 0 || visibleRow >= view_.size() || field < 0 || field >= defs_.size()) return QVariant();
  // The row under edit shows its unposted values. A record being inserted is not in view_ yet, so
  // no visible row stands for it.
  if (visibleRow == cur_ && (state_ == DataSetState::Edit)) return buffer_[field];
  return stored(view_[visibleRow], field);
}

void DataSet::setFieldValue(int index, const QVariant& raw) {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DataSetError(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção"));
  Field& f = *fields_[index];
  // Conversion, cutting and OnValidate all come before the buffer is written, so an exception from
  // any of them leaves the field as it was.
  QVariant v = coerce(defs_[index].type, raw);
  if (v.isValid() && !v.isNull() && (defs_[index].type == FieldType::String || defs_[index].type == FieldType::FixedChar) &&
      defs_[index].size > 0) {
    const QString s = v.toString();
    // Text longer than the column is cut without an error: with size 5, "abcdefg" is stored as
    // "abcde". A size of 0 sets no limit, and Memo fields are not cut.
    if (s.size() > defs_[index].size) v = QVariant(s.left(defs_[index].size));
  }
  if (f.OnValidate) f.OnValidate(f, v);
  buffer_[index] = v;
  // Marks the column as assigned even when the new value equals the old one; doUpdate receives
  // these marks.
  changed_[index] = true;
  modified_ = true;
  // Runs after the value is stored, so the handler reads the new value.
  if (f.OnChange) f.OnChange(f);
  notify(DataEvent::FieldChanged, index);
}

void DataSet::readRows() {
  defs_.clear();
  rows_.clear();
  try {
    // Expected to fill defs_ and rows_, which were just emptied. bindFields needs the definitions
    // and so comes after it.
    doOpen();
  } catch (...) {
    // The fields point into the definitions: they go with them (their
    // settings kept by name), so a failed open leaves no field behind that
    // reads what is gone.
    keepFieldSettings();
    fields_.clear();
    boundNames_.clear();
    defs_.clear();
    rows_.clear();
    throw;
  }
  bindFields();
}

void DataSet::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(*this);
  readRows();
  modified_ = false;
  // Reached only when the rows were read, so a failed open leaves the data set inactive. The
  // handlers below run once the cursor stands on the first record.
  state_ = DataSetState::Browse;
  rebuildView();
  cur_ = view_.isEmpty() ? -1 : 0;
  bof_ = true;
  // An empty result has both Bof and Eof set, so a loop that runs until Eof does not start.
  eof_ = view_.isEmpty();
  if (OnStateChange) OnStateChange(*this);
  if (AfterOpen) AfterOpen(*this);
  notify(DataEvent::Opened);
}

void DataSet::Close() {
  if (!Active()) return;
  // Runs while a pending edit is still in place, so the handler can still read it.
  if (BeforeClose) BeforeClose(*this);
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    state_ = DataSetState::Browse;  // a pending edit is dropped, as Delphi does
  }
  doClose();  // the fields stay, with their settings, for the next opening (bindFields)
  state_ = DataSetState::Inactive;
  // The rows go but defs_ stays, so field names and types can still be asked after closing.
  rows_.clear();
  view_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
  if (OnStateChange) OnStateChange(*this);
  if (AfterClose) AfterClose(*this);
  notify(DataEvent::Closed);
}

void DataSet::Refresh() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  // A pending edit is posted first; if Post raises, nothing is read again.
  if (state_ != DataSetState::Browse) Post();
  const int pos = cur_;
  readRows();
  rebuildView();
  // The position is kept by number, not by record: from the fifth record, with only three rows
  // read back, the cursor lands on the third.
  cur_ = view_.isEmpty() ? -1 : std::clamp(pos, 0, static_cast<int>(view_.size()) - 1);
  bof_ = cur_ <= 0;
  eof_ = view_.isEmpty();
  if (AfterRefresh) AfterRefresh(*this);
  notify(DataEvent::DataChanged);
}

void DataSet::rebuildView() {
  view_.clear();
  const int n = rows_.size();
  view_.reserve(n);
  // Both are needed: without a handler, switching the filter on hides nothing.
  if (filtered_ && OnFilterRecord) {
    // evaluate the filter with the data set positioned on each candidate
    const DataSetState keep = state_;
    // Field reads in the handler must reach the stored rows; in an editing state they would all
    // return buffer_.
    state_ = DataSetState::Browse;
    QVector<int> all(n);
    for (int i = 0; i < n; ++i) all[i] = i;
    // view_ now lists every row in storage order, so cur_ = i stands on storage row i, while the
    // emptied list collects the rows that pass. cur_ is left on the last row tried, so callers
    // must place it after rebuildView.
    std::swap(view_, all);
    for (int i = 0; i < n; ++i) {
      cur_ = i;
      if (OnFilterRecord(*this)) all.push_back(i);
    }
    std::swap(view_, all);
    state_ = keep;
  } else {
    for (int i = 0; i < n; ++i) view_.push_back(i);
  }
  if (!indexFieldNames_.isEmpty()) {
    struct Key {
      int field;
      bool desc;
    };
    QVector<Key> keys;
    for (QString part : indexFieldNames_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      part = part.trimmed();
      bool desc = false;
      if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
        desc = true;
        // Cuts the five characters of " DESC": "total DESC" leaves "total".
        part.chop(5);
        part = part.trimmed();
      }
      const int fi = fieldIndex(part);
      if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(part));
      keys.push_back({fi, desc});
    }
    // The sort is stable, so rows with equal keys keep their storage order. With "state;total
    // DESC", total decides only between rows of the same state; nulls come first in a rising key
    // and last in a falling one.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
      for (const Key& k : keys) {
        const int c = compareValues(stored(a, k.field), stored(b, k.field));
        if (c != 0) return k.desc ? c > 0 : c < 0;
      }
      return false;
    });
  }
}

void DataSet::setIndexFieldNames(const QString& fields) {
  indexFieldNames_ = fields;
  if (Active()) {
    // The storage number identifies the record across the new order, since its position in view_
    // may change. The cursor can then stay on the same record.
    const int storage = (cur_ >= 0 && cur_ < view_.size()) ? view_[cur_] : -1;
    rebuildView();
    cur_ = storage < 0 ? (view_.isEmpty() ? -1 : 0) : std::max(0, static_cast<int>(view_.indexOf(storage)));
    notify(DataEvent::DataChanged);
  }
}

void DataSet::setFiltered(bool on) {
  filtered_ = on;
  if (Active()) {
    // Posted before the rebuild, since the view and the cursor are about to be replaced under the
    // record being edited.
    if (state_ != DataSetState::Browse) Post();
    rebuildView();
    // Unlike a change of order, switching the filter goes to the first visible record.
    cur_ = view_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.isEmpty();
    notify(DataEvent::DataChanged);
  }
}

// Counts the visible records only. One being inserted is not counted before Post.
int DataSet::RecordCount() const { return Active() ? static_cast<int>(view_.size()) : 0; }

int DataSet::RecNo() const {
  // Record numbers start at 1; 0 means an insert in progress or no record.
  if (state_ == DataSetState::Insert) return 0;
  return (cur_ >= 0 && cur_ < view_.size()) ? cur_ + 1 : 0;
}

void DataSet::scrolled() {
  if (AfterScroll) AfterScroll(*this);
  notify(DataEvent::Scrolled);
}

void DataSet::setRecNo(int n) {
  if (!Active() || view_.isEmpty()) return;
  if (state_ != DataSetState::Browse) Post();
  // Out-of-range numbers go to the nearest end: with three records, 10 goes to the third and 0 to
  // the first.
  cur_ = std::clamp(n - 1, 0, static_cast<int>(view_.size()) - 1);
  bof_ = eof_ = false;
  scrolled();
}

void DataSet::First() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  // Moving away posts a pending edit. If Post raises, the cursor stays on the record and the edit
  // remains open; the other moves behave the same.
  if (state_ != DataSetState::Browse) Post();
  cur_ = view_.isEmpty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.isEmpty();
  scrolled();
}

void DataSet::Last() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ != DataSetState::Browse) Post();
  // An empty view gives -1, the mark for no record.
  cur_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.isEmpty();
  scrolled();
}

void DataSet::Next() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ != DataSetState::Browse) Post();
  bof_ = false;
  if (cur_ + 1 < view_.size()) {
    ++cur_;
    eof_ = false;
    scrolled();
  } else {
    // Eof is set only by a step past the last record, and the cursor stays there without a scroll
    // event. With three records the third Next sets it, so a loop from First until Eof visits each
    // record once.
    eof_ = true;
  }
}

void DataSet::Prior() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ != DataSetState::Browse) Post();
  eof_ = false;
  if (cur_ > 0) {
    --cur_;
    bof_ = false;
    scrolled();
  } else {
    // Mirrors Next: Bof is set only when a step back from the first record is tried.
    bof_ = true;
  }
}

bool DataSet::recordMatches(int storageRow, const QList<int>& fields, const QVariantList& values, bool ci,
                            bool partial) const {
  for (int k = 0; k < fields.size(); ++k) {
    const QVariant& a = stored(storageRow, fields[k]);
    // A key field without a matching value is compared with null.
    const QVariant b = k < values.size() ? values[k] : QVariant();
    // Partial matching applies to text columns only: "Sil" finds "Silva". Numbers, dates and null
    // keys must still be equal.
    if (partial && a.typeId() == QMetaType::QString && !b.isNull()) {
      if (!a.toString().startsWith(b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive)) return false;
      continue;
    }
    if (compareValues(a, b, ci) != 0) return false;
  }
  return true;
}

bool DataSet::Locate(const QString& keyFields, const QVariantList& values, bool caseInsensitive, bool partialKey) {
  if (!Active()) return false;
  if (state_ != DataSetState::Browse) Post();
  QList<int> fields;
  for (const QString& part : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int fi = fieldIndex(part.trimmed());
    if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(part.trimmed()));
    fields << fi;
  }
  // The search starts at the first visible record, not at the current one, and rows hidden by the
  // filter are not found.
  for (int i = 0; i < view_.size(); ++i) {
    if (recordMatches(view_[i], fields, values, caseInsensitive, partialKey)) {
      cur_ = i;
      bof_ = eof_ = false;
      scrolled();
      return true;
    }
  }
  // Nothing found leaves the cursor and the Bof and Eof marks alone.
  return false;
}

QVariant DataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) {
  if (!Active()) return QVariant();
  // Unlike Locate, this neither posts a pending edit nor moves the cursor. It compares stored
  // rows, so unposted values are not seen.
  QList<int> fields;
  for (const QString& part : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int fi = fieldIndex(part.trimmed());
    if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(part.trimmed()));
    fields << fi;
  }
  const int rf = fieldIndex(resultField);
  if (rf < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(resultField));
  for (int i = 0; i < view_.size(); ++i)
    if (recordMatches(view_[i], fields, values, false, false)) return stored(view_[i], rf);
  return QVariant();
}

void DataSet::Append() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ != DataSetState::Browse) Post();
  if (BeforeInsert) BeforeInsert(*this);
  // A new record starts with all fields null and lives only in the buffer; rows_ does not grow
  // until Post.
  buffer_ = Row(defs_.size());
  oldBuffer_ = buffer_;
  changed_.assign(defs_.size(), false);
  // -1 makes Post add the record after the last stored row.
  insertAt_ = -1;
  setState(DataSetState::Insert);
  // Called once the state is Insert, because setFieldValue refuses values in other states.
  // modified_ is cleared afterwards, so default values set here do not count as a change.
  if (OnNewRecord) OnNewRecord(*this);
  modified_ = false;
  if (AfterInsert) AfterInsert(*this);
}

void DataSet::Insert() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ != DataSetState::Browse) Post();
  // Taken after Post, which can move the cursor. It is a storage number, so the new record goes
  // before the current one in rows_, whatever the display order.
  const int storage = (cur_ >= 0 && cur_ < view_.size()) ? view_[cur_] : -1;
  Append();
  // Must follow Append, which resets insertAt_ to -1.
  insertAt_ = storage;
}

void DataSet::Edit() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  // With no record to edit, editing starts a new one.
  if (view_.isEmpty() || cur_ < 0) {
    Append();
    return;
  }
  if (BeforeEdit) BeforeEdit(*this);
  // Must precede the copy: values read from the buffer are not converted any more.
  convertRow(view_[cur_]);
  buffer_ = rows_[view_[cur_]];
  oldBuffer_ = buffer_;
  changed_.assign(defs_.size(), false);
  modified_ = false;
  setState(DataSetState::Edit);
  if (AfterEdit) AfterEdit(*this);
}

void DataSet::CheckRequiredFields() {
  for (auto& f : fields_) {
    if (f->Required && !f->ReadOnly) {
      const QVariant& v = buffer_[f->Index()];
      const bool empty = v.isNull() || !v.isValid() ||
                         (v.typeId() == QMetaType::QString && v.toString().isEmpty() && f->DataType() != FieldType::String);
      if (empty) throw DataSetError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->displayLabel()));
    }
  }
}

void DataSet::Post() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
    if (state_ == DataSetState::Inactive)
      throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
    // With nothing being edited, posting does nothing, so callers may post without asking for the
    // state.
    return;
  }
  // Comes before the required check, so the handler can still fill in missing fields.
  if (BeforePost) BeforePost(*this);
  CheckRequiredFields();
  if (state_ == DataSetState::Insert) {
    // A copy is handed over, and what row holds after doInsert is what gets stored.
    Row row = buffer_;
    doInsert(row);  // may raise: the record stays in insert state
    int storage;
    if (insertAt_ >= 0 && insertAt_ <= rows_.size()) {
      // Rows from this place on move up by one, so the storage numbers in view_ are stale until
      // rebuildView runs.
      rows_.insert(insertAt_, row);
      storage = insertAt_;
    } else {
      rows_.push_back(row);
      storage = rows_.size() - 1;
    }
    state_ = DataSetState::Browse;
    rebuildView();
    const int pos = view_.indexOf(storage);
    // A new record that the filter hides has no position; the cursor then goes to the last visible
    // one.
    cur_ = pos >= 0 ? pos : (view_.isEmpty() ? -1 : static_cast<int>(view_.size()) - 1);
  } else {
    Row row = buffer_;
    // If this raises, the stored row is untouched and the edit stays open with its values.
    doUpdate(oldBuffer_, row, changed_);
    const int storage = view_[cur_];
    rows_[storage] = row;
    state_ = DataSetState::Browse;
    // Without a filter or an order the record keeps its place, so view_ is still right and need
    // not be rebuilt.
    if (filtered_ || !indexFieldNames_.isEmpty()) {
      rebuildView();
      const int pos = view_.indexOf(storage);
      cur_ = pos >= 0 ? pos : std::min(cur_, static_cast<int>(view_.size()) - 1);
    }
  }
  bof_ = false;
  eof_ = view_.isEmpty();
  modified_ = false;
  insertAt_ = -1;
  // Announced here because state_ was assigned directly above, before the cursor had its final
  // place.
  if (OnStateChange) OnStateChange(*this);
  notify(DataEvent::StateChanged);
  notify(DataEvent::RecordChanged);
  if (AfterPost) AfterPost(*this);
}

void DataSet::Cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (BeforeCancel) BeforeCancel(*this);
  // Dropping the buffer is enough to undo: rows_ was not touched, and cur_ still points at the
  // record that was current before an insert.
  buffer_.clear();
  modified_ = false;
  insertAt_ = -1;
  setState(DataSetState::Browse);
  notify(DataEvent::RecordChanged);
  if (AfterCancel) AfterCancel(*this);
}

void DataSet::Delete() {
  if (!Active()) throw DataSetError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  // A record not yet posted exists only in the buffer, so deleting it just cancels the insert.
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (view_.isEmpty() || cur_ < 0)
    throw DataSetError(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
  if (state_ == DataSetState::Edit) Cancel();
  if (BeforeDelete) BeforeDelete(*this);
  const int storage = view_[cur_];
  convertRow(storage);
  // Runs before the row is removed, so a failure here leaves the record in place.
  doDelete(rows_[storage]);
  rows_.removeAt(storage);
  // Saved first, because rebuildView moves cur_ while it filters.
  const int keep = cur_;
  // Needed even without a filter, since the storage numbers after the removed row drop by one.
  rebuildView();
  // The following record takes the place of the deleted one. Deleting the last of five (position
  // 4) puts the cursor at position 3, the new last.
  cur_ = view_.isEmpty() ? -1 : std::min(keep, static_cast<int>(view_.size()) - 1);
  bof_ = cur_ <= 0;
  eof_ = view_.isEmpty();
  notify(DataEvent::DataChanged);
  if (AfterDelete) AfterDelete(*this);
}

double DataSet::Sum(const QString& field) {
  const int fi = fieldIndex(field);
  if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(field));
  double s = 0;
  // Only visible rows are added up, nulls are skipped, and values of an edit not yet posted do not
  // count.
  for (int r : view_)
    if (!stored(r, fi).isNull()) s += stored(r, fi).toDouble();
  return s;
}

QVariant DataSet::extreme(const QString& field, int sign) {
  const int fi = fieldIndex(field);
  if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(field));
  QVariant best;
  for (int r : view_) {
    const QVariant& v = stored(r, fi);
    if (v.isNull()) continue;
    // sign is 1 for the greatest and -1 for the least: with best 5 and v 3 the comparison gives
    // -1, times -1 is above 0, so 3 becomes the least. With no non-null value the result stays
    // null.
    if (best.isNull() || compareValues(v, best) * sign > 0) best = v;
  }
  return best;
}

QVariant DataSet::Min(const QString& field) { return extreme(field, -1); }
QVariant DataSet::Max(const QString& field) { return extreme(field, 1); }

double DataSet::Avg(const QString& field) {
  const int fi = fieldIndex(field);
  if (fi < 0) throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(field));
  double s = 0;
  int n = 0;
  for (int r : view_)
    if (!stored(r, fi).isNull()) {
      s += stored(r, fi).toDouble();
      ++n;
    }
  // Nulls are left out of the divisor too: 10, null and 20 average 15. With no values the result
  // is 0, not null.
  return n ? s / n : 0.0;
}

}  // namespace db
