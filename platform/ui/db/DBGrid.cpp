/*
 * Shows a data set as a Qt table, one row per record, and keeps the grid's current row and the
 * current record in step. DBGridModel answers cell requests straight from the data set, where row
 * r is record r + 1, and turns data events into model signals; DBGrid answers those signals by
 * laying out the columns and following the record. A cell edit goes from the delegate's editor to
 * setData, which moves to the row, edits, posts, and cancels on failure. Columns come from the
 * field list until the program defines its own.
 */
#include "platform/ui/db/DBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/text/Format.h"
#include "platform/ui/db/Acao.h"

namespace dbui {

namespace {

bool campoData(db::FieldType t) { return t == db::FieldType::Date || t == db::FieldType::DateTime; }

// The editors of an editable grid: a date box, a list for an image-combo
// column, a line for everything else (numbers typed with the decimal comma).
class DelegadoEdicao : public QStyledItemDelegate {
 public:
  DelegadoEdicao(DBGridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& idx) const override {
    if (!botao(idx)) return QStyledItemDelegate::paint(p, option, idx);
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(2, 1, -2, -1);
    b.text = model_->Columns(idx.column()).ButtonCaption;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The option may carry no widget; the application's style then draws the button.
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
  }

  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& idx) override {
    if (!botao(idx)) return QStyledItemDelegate::editorEvent(e, model, option, idx);
    // The action runs on the release of the left button inside the cell, not on the press.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && option.rect.contains(
            static_cast<QMouseEvent*>(e)->position().toPoint()))
      model_->clickButton(idx.row(), idx.column());
    // The button takes its presses: they neither edit nor start a drag.
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
           e->type() == QEvent::MouseButtonDblClick;
  }

  bool botao(const QModelIndex& idx) const {
    // The range is tested first because Columns throws on an index outside it.
    return idx.isValid() && idx.column() < model_->ColumnCount() && model_->Columns(idx.column()).isButton();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override {
    const DBGridColumn& c = model_->Columns(idx.column());
    db::Field* f = model_->columnField(idx.column());
    // With no editor returned, Qt leaves the cell as it is.
    if (!f) return nullptr;
    // Tested before the field type, so a date or numeric field with image items gets the list too.
    if (!c.ImageItems.isEmpty()) {
      auto* cb = new QComboBox(parent);
      // The raw value travels as the item's user data: setEditorData searches for it and
      // setModelData hands it back.
      for (const auto& item : c.ImageItems) cb->addItem(item.Description, item.Value);
      return cb;
    }
    if (campoData(f->DataType())) {
      auto* de = new QDateEdit(parent);
      de->setDisplayFormat(f->DataType() == db::FieldType::Date ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM/yyyy HH:mm"));
      de->setCalendarPopup(true);
      return de;
    }
    auto* le = new QLineEdit(parent);
    if (campoNumerico(f->DataType())) le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!campoNumerico(f->DataType()) && f->Size() > 0) le->setMaxLength(f->Size());
    return le;
  }

  void setEditorData(QWidget* editor, const QModelIndex& idx) const override {
    const QVariant v = idx.data(Qt::EditRole);
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
      // findData answers -1 for a value without an item; the list then starts on its first item.
      cb->setCurrentIndex(std::max(0, cb->findData(v)));
    } else if (auto* de = qobject_cast<QDateEdit*>(editor)) {
      // A plain date has no time, so it is taken at the start of its day.
      de->setDateTime(v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime());
      // An empty field opens on today's date.
      if (!v.isValid() || v.isNull()) de->setDate(QDate::currentDate());
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
      le->setText(v.toString());
      le->selectAll();
    }
  }

  // A refused value needs no handling here: setData shows the error and cancels the record's edit
  // itself. Lines hand over a string, which setData converts by the field's type.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override {
    db::Field* f = model_->columnField(idx.column());
    if (auto* cb = qobject_cast<QComboBox*>(editor))
      model->setData(idx, cb->currentData(), Qt::EditRole);
    else if (auto* de = qobject_cast<QDateEdit*>(editor))
      model->setData(idx, f && f->DataType() == db::FieldType::Date ? QVariant(de->date()) : QVariant(de->dateTime()),
                     Qt::EditRole);
    else if (auto* le = qobject_cast<QLineEdit*>(editor))
      model->setData(idx, le->text(), Qt::EditRole);
  }

 private:
  // Not owned: the model and this delegate are both children of the grid.
  DBGridModel* model_;
};

}  // namespace

// ================================================================ DBGridModel

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DBGridModel::setDataSource(DataSource* source) {
  if (connection_) disconnect(connection_);
  beginResetModel();
  source_ = source;
  if (source_)
    connection_ = connect(source_, &DataSource::dataEvent, this, [this](db::DataEvent e, int f) { onEvent(e, f); });
  // The automatic columns change inside the reset because columnCount depends on them.
  rebuildAutoColumns();
  endResetModel();
  // Both signals come after the reset, since the grid reads the finished model when it answers
  // them. The columns go first: finding the cell to select depends on which columns are hidden by
  // then.
  emit columnsReset();
  emit currentRecordChanged();
}

// Scrolls, state changes and single field changes are answered without a model reset, because a
// reset closes an open cell editor and clears the selection. Every other event may have changed
// rows or fields and rebuilds everything.
void DBGridModel::onEvent(db::DataEvent e, int field) {
  db::DataSet* ds = dataSet();
  switch (e) {
    case db::DataEvent::Scrolled:
      emit currentRecordChanged();
      return;
    case db::DataEvent::StateChanged:
      return;
    case db::DataEvent::FieldChanged: {
      (void)field;
      // RecNo counts from 1: record 3 is row 2, and 0 gives row -1, which is skipped.
      const int row = ds ? ds->RecNo() - 1 : -1;
      // The whole row is repainted, as its style or other cells may depend on the changed field.
      if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
      return;
    }
    default:
      break;
  }
  beginResetModel();
  rebuildAutoColumns();
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
}

// Call this only between beginResetModel and endResetModel, as it can change the number of
// columns. A closed data set leaves none.
void DBGridModel::rebuildAutoColumns() {
  autoColumns_.clear();
  db::DataSet* ds = dataSet();
  if (!ds || !ds->Active()) return;
  for (const auto& d : ds->fieldDefs()) {
    DBGridColumn c;
    c.FieldName = d.name;
    autoColumns_.push_back(c);
  }
}

// The flag decides, not whether a list is empty: after CreateAllItems on a closed data set the
// grid has its own columns, and there are none of them.
const std::deque<DBGridColumn>& DBGridModel::effectiveColumns() const { return ownColumns_ ? columns_ : autoColumns_; }

// Replaces the current columns with one for each field of the open data set. From then on they no
// longer follow changes in the field list, until clearColumns goes back to the automatic ones.
void DBGridModel::CreateAllItems() {
  beginResetModel();
  columns_.clear();
  ownColumns_ = true;
  if (db::DataSet* ds = dataSet(); ds && ds->Active())
    for (const auto& d : ds->fieldDefs()) {
      DBGridColumn c;
      c.FieldName = d.name;
      columns_.push_back(c);
    }
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
}

DBGridColumn& DBGridModel::addButtonColumn(const QString& buttonCaption, std::function<void()> onClick) {
  DBGridColumn& c = addColumn(QString());
  c.ButtonCaption = buttonCaption;
  c.OnButtonClick = std::move(onClick);
  c.FitToContent = true;
  // addColumn sent its signals before the caption and the fit were set, so the finished column is
  // announced again.
  columnsChanged();
  return c;
}

bool DBGridModel::clickButton(int row, int column) {
  if (column < 0 || column >= ColumnCount() || row < 0 || row >= rowCount()) return false;
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(column)];
  if (!c.isButton()) return false;
  // Copied because the action may rebuild the columns and so destroy the one it was started from.
  const std::function<void()> acao = c.OnButtonClick;
  ExecutarAcao([&] {
    db::DataSet* ds = dataSet();
    // The clicked row becomes the current record before the action runs. If the move throws, the
    // action is not run.
    if (ds->RecNo() != row + 1) ds->setRecNo(row + 1);
    acao();
  });
  // True says that the cell held a button, even when its action failed or was cancelled.
  return true;
}

DBGridColumn& DBGridModel::addColumn(const QString& fieldName, const QString& caption) {
  beginResetModel();
  // The first column added this way makes all the automatic ones disappear from the grid.
  ownColumns_ = true;
  DBGridColumn c;
  c.FieldName = fieldName;
  c.Caption = caption;
  columns_.push_back(c);
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
  // push_back on a deque keeps references to its elements valid, so a caller may hold this one
  // while adding more columns. It ends with clearColumns or CreateAllItems.
  return columns_.back();
}

void DBGridModel::clearColumns() {
  beginResetModel();
  columns_.clear();
  ownColumns_ = false;
  rebuildAutoColumns();
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
}

int DBGridModel::ColumnCount() const { return static_cast<int>(effectiveColumns().size()); }

// Throws std::out_of_range on a bad index. Changes made through the reference are not announced,
// so call columnsChanged after them; on an automatic column they last only until the next rebuild.
DBGridColumn& DBGridModel::Columns(int i) {
  auto& cols = ownColumns_ ? columns_ : autoColumns_;
  return cols.at(static_cast<size_t>(i));
}

// Returns the first match when a field has several columns. A pointer to an automatic column is
// valid only until the next rebuild.
DBGridColumn* DBGridModel::ColumnByFieldName(const QString& fieldName) {
  auto& cols = ownColumns_ ? columns_ : autoColumns_;
  for (auto& c : cols)
    if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// For changed properties of existing columns, not for a changed number of them: no reset is made,
// so the selection stays.
void DBGridModel::columnsChanged() {
  if (ColumnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
  if (rowCount() > 0 && ColumnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount() - 1));
  emit columnsReset();
}

// Null stands for a closed data set, a column out of range or a name with no field. Callers treat
// such a cell as having no data.
db::Field* DBGridModel::columnField(int column) const {
  db::DataSet* ds = dataSet();
  if (!ds || !ds->Active() || column < 0 || column >= ColumnCount()) return nullptr;
  return ds->FindField(effectiveColumns()[static_cast<size_t>(column)].FieldName);
}

bool DBGridModel::columnShown(int column) const {
  if (column < 0 || column >= ColumnCount()) return false;
  if (!effectiveColumns()[static_cast<size_t>(column)].Visible) return false;
  db::Field* f = columnField(column);
  // A column without a field is governed by its own Visible alone; otherwise both have to be true.
  return !f || f->Visible;
}

int DBGridModel::fieldIndex(const QString& name) const {
  db::DataSet* ds = dataSet();
  if (!ds || !ds->Active()) return -1;
  const auto& defs = ds->fieldDefs();
  for (int i = 0; i < defs.size(); ++i)
    if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Rows count from 0 here. An unknown field or a closed data set gives an invalid QVariant.
QVariant DBGridModel::value(int row, const QString& fieldName) const {
  db::DataSet* ds = dataSet();
  const int fi = fieldIndex(fieldName);
  return (ds && fi >= 0) ? ds->valueAt(row, fi) : QVariant();
}

QString DBGridModel::cellText(int row, int column) const {
  if (column < 0 || column >= ColumnCount()) return QString();
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(column)];
  db::Field* f = columnField(column);
  if (!f) return QString();
  const QVariant v = dataSet()->valueAt(row, f->Index());
  if (!c.ImageItems.isEmpty()) {
    for (const auto& item : c.ImageItems)
      if (!v.isNull() && db::compareValues(item.Value, v) == 0) return item.Description;
    return QString();
  }
  // The column's format takes precedence over the field's.
  return textoValor(f->DataType(), v, c.DisplayFormat.isEmpty() ? f->DisplayFormat : c.DisplayFormat);
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  db::DataSet* ds = dataSet();
  return (ds && ds->Active()) ? ds->RecordCount() : 0;
}

int DBGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant DBGridModel::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid() || idx.row() >= rowCount() || idx.column() >= ColumnCount()) return QVariant();
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(idx.column())];
  db::Field* f = columnField(idx.column());
  // A Boolean column with image items is shown through its items, without a tick box.
  const bool isBool = f && f->DataType() == db::FieldType::Boolean && c.ImageItems.isEmpty();
  // A button cell answers nothing but its caption, so row colours and fonts do not apply to it.
  if (c.isButton()) return role == Qt::DisplayRole ? QVariant(c.ButtonCaption) : QVariant();
  if (!c.ImageItems.isEmpty() && f &&
      (role == Qt::DisplayRole || role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
    // An item with a picture of the image list shows the picture, its description as the tooltip.
    const QVariant v = dataSet()->valueAt(idx.row(), f->Index());
    for (const auto& item : c.ImageItems) {
      if (v.isNull() || db::compareValues(item.Value, v) != 0) continue;
      // An item without a usable picture leaves the loop and goes on to the switch below, where
      // the cell shows its description as text.
      if (item.ImageIndex < 0 || item.ImageIndex >= Images.size()) break;
      if (role == Qt::DecorationRole) return Images[item.ImageIndex];
      if (role == Qt::ToolTipRole) return item.Description;
      // The text is suppressed so that the picture stands alone in the cell.
      return QVariant();
    }
  }
  switch (role) {
    case Qt::DisplayRole:
      return isBool ? QVariant() : QVariant(cellText(idx.row(), idx.column()));
    case Qt::EditRole: {
      if (!f || isBool) return QVariant();
      const QVariant v = dataSet()->valueAt(idx.row(), f->Index());
      // Lists and date boxes work on the raw value; the line editor needs the text built below.
      if (!c.ImageItems.isEmpty() || campoData(f->DataType())) return v;
      if (campoNumerico(f->DataType()) && !v.isNull()) {
        if (!f->EditFormat.isEmpty()) return txt::FormatFloat(f->EditFormat, v.toDouble());
        // The decimals the column shows, without the thousands separators.
        QString formato = c.DisplayFormat.isEmpty() ? f->DisplayFormat : c.DisplayFormat;
        // "#,##0.00" becomes "###0.00", so 1234.5 opens with two decimals and no grouping.
        formato.remove(QLatin1Char(','));
        if (!formato.isEmpty()) return txt::FormatFloat(formato, v.toDouble());
      }
      return textoValor(f->DataType(), v);
    }
    case Qt::CheckStateRole:
      // No answer for this role means that the view draws no tick box.
      if (!isBool) return QVariant();
      return dataSet()->valueAt(idx.row(), f->Index()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      if (c.Alignment) return static_cast<int>(c.Alignment);
      if (f && campoNumerico(f->DataType())) return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
      return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
      // Rows count from 0, so the first row on screen takes the even style.
      RowStyle s = (idx.row() % 2 == 0) ? EvenRowStyle : OddRowStyle;
      if (OnGetRowStyle) {
        // The row's own style is laid over the alternating one: only valid colours replace those
        // below, and bold can be added but not taken away.
        if (auto own = OnGetRowStyle(idx.row())) {
          if (own->Background.isValid()) s.Background = own->Background;
          if (own->Foreground.isValid()) s.Foreground = own->Foreground;
          s.Bold = s.Bold || own->Bold;
        }
      }
      if (role == Qt::BackgroundRole) return s.Background.isValid() ? QVariant(s.Background) : QVariant();
      if (role == Qt::ForegroundRole) return s.Foreground.isValid() ? QVariant(s.Foreground) : QVariant();
      if (!s.Bold) return QVariant();
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default:
      return QVariant();
  }
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& idx) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(idx);
  if (!Editable || !idx.isValid() || idx.column() >= ColumnCount()) return fl;
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(idx.column())];
  db::Field* f = columnField(idx.column());
  // Button columns end here as well when they have no field, so they do not become editable.
  if (c.ReadOnly || !f || f->ReadOnly) return fl;
  // A tick box changes directly on a click, so the cell is checkable and opens no editor.
  if (f->DataType() == db::FieldType::Boolean && c.ImageItems.isEmpty()) return fl | Qt::ItemIsUserCheckable;
  return fl | Qt::ItemIsEditable;
}

bool DBGridModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
  const Qt::ItemFlags fl = flags(idx);
  const bool marca = role == Qt::CheckStateRole && (fl & Qt::ItemIsUserCheckable);
  // The role has to match what the cell's flags allow; anything else returns before the data set
  // is touched.
  if (!(marca || (role == Qt::EditRole && (fl & Qt::ItemIsEditable)))) return false;
  db::DataSet* ds = dataSet();
  db::Field* f = columnField(idx.column());
  bool gravou = false;
  ExecutarAcao([&] {
    try {
      // The move comes before Edit, because the field writes to whichever record is current.
      if (ds->RecNo() != idx.row() + 1) ds->setRecNo(idx.row() + 1);
      // A record already being edited or inserted is used as it is, and the Post below also stores
      // its other changes.
      if (ds->State() == db::DataSetState::Browse) ds->Edit();
      if (marca)
        f->setAsBoolean(value.toInt() == Qt::Checked);
      else if (value.typeId() == QMetaType::QString && campoNumerico(f->DataType())) {
        // "1.234,56": the dots group thousands when a comma marks the decimals
        QString t = value.toString().trimmed();
        // "1.234,56" becomes "1234,56", while "12.5" has no comma and keeps its dot.
        if (t.contains(QLatin1Char(','))) t.remove(QLatin1Char('.'));
        f->setAsString(t);
      }
      else if (value.typeId() == QMetaType::QString)
        f->setAsString(value.toString());
      else
        f->setValue(value);
      ds->Post();
      // Reached only when the Post went through, so a true result means that the record was
      // stored.
      gravou = true;
    } catch (...) {
      // A refused change is taken back, the record as it was.
      if (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert) ds->Cancel();
      // Passed on so that ExecutarAcao shows the error; the method then returns false.
      throw;
    }
  });
  return gravou;
}

QVariant DBGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount()) return QVariant();
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(section)];
  if (c.NoCaption) return QString();
  if (!c.Caption.isEmpty()) return c.Caption;
  // The field's label is available only while the data set is open. With it closed, columns
  // defined by the program fall back to their field names.
  if (db::Field* f = columnField(section)) return f->displayLabel();
  return c.FieldName;
}

// ================================================================ DBGrid

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this)) {
  setModel(model_);
  // The view does not take ownership of a delegate, so the grid is given as its parent.
  setItemDelegate(new DelegadoEdicao(model_, this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(22);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(model_, &DBGridModel::columnsReset, this, [this] { applyColumns(); });
  connect(model_, &DBGridModel::currentRecordChanged, this, [this] { syncToRecord(); });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { headerClicked(s); });
}

void DBGrid::setColumnAutoWidth(bool on) {
  autoWidth_ = on;
  applyColumns();
}

void DBGrid::setMinimumColumnWidth(int width) { horizontalHeader()->setMinimumSectionSize(width); }

void DBGrid::setEditable(bool on) {
  // Both settings are needed: Editable lets flags mark cells as editable, and the triggers let the
  // view open an editor on them.
  model_->Editable = on;
  setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed)
                     : QAbstractItemView::NoEditTriggers);
}

void DBGrid::applyColumns() {
  QHeaderView* h = horizontalHeader();
  bool ultimaEstica = false;  // the last shown column stretches by its own mode
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const DBGridColumn& col = model_->Columns(c);
    setColumnHidden(c, !model_->columnShown(c));
    // Fitting to the content takes precedence over a fixed width, and a fixed width over
    // stretching.
    if (col.FitToContent) {
      h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    } else if (col.Width > 0) {
      h->setSectionResizeMode(c, QHeaderView::Interactive);
      // MinWidth is a floor for the fixed width: 50 with a minimum of 80 gives 80.
      h->resizeSection(c, std::max(col.Width, col.MinWidth));
    } else {
      h->setSectionResizeMode(c, autoWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    // Set again for each shown column, so after the loop it holds the answer of the last one.
    if (model_->columnShown(c)) ultimaEstica = autoWidth_ && !col.FitToContent && col.Width <= 0;
  }
  // Fitted to the width: the last shown column takes what the others leave.
  // When it stretches by its own mode the header's stretch-last rule is left
  // off (both at once make the columns a scroll bar's width wider than the grid).
  h->setStretchLastSection(autoWidth_ && !ultimaEstica);
}

void DBGrid::fitColumn(int column) {
  if (column < 0 || column >= model_->ColumnCount()) return;
  model_->Columns(column).FitToContent = true;
  applyColumns();
}

void DBGrid::syncToRecord() {
  // While a cell is edited the record may move under it (a total summed in
  // AfterPost): the editor stays where it is until it closes.
  if (state() == QAbstractItemView::EditingState) return;
  db::DataSet* ds = model_->dataSet();
  // setCurrentIndex leads to currentChanged, which would otherwise take the new row for a user's
  // move and act on the data set again.
  syncing_ = true;
  // A record number of 0 or one beyond the model's rows clears the selection instead.
  if (ds && ds->Active() && ds->RecNo() > 0 && ds->RecNo() <= model_->rowCount()) {
    // The current cell goes to the first column that is not hidden. If all three of three columns
    // are hidden, the search ends at 3 and is cut back to 2.
    int col = 0;
    while (col < model_->ColumnCount() && isColumnHidden(col)) ++col;
    const QModelIndex idx = model_->index(ds->RecNo() - 1, std::min(col, std::max(0, model_->ColumnCount() - 1)));
    setCurrentIndex(idx);
    selectRow(idx.row());
  } else {
    clearSelection();
  }
  syncing_ = false;
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // Makes up for the moves that syncToRecord skipped while the editor was open.
  syncToRecord();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  db::DataSet* ds = model_->dataSet();
  if (ds && ds->Active() && ds->RecNo() != current.row() + 1) {
    // The flag keeps a currentChanged caused by the data set's own scroll event from moving it
    // again. ExecutarAcao reports a failed move, so the flag is still cleared below.
    syncing_ = true;
    ExecutarAcao([&] { ds->setRecNo(current.row() + 1); });
    syncing_ = false;
  }
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
  // With OnEnter set the key ends here and the table's own handling does not run.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnEnter) {
    ExecutarAcao(OnEnter);
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  // A double click on the empty area below the rows has no valid index and runs nothing.
  if (indexAt(e->position().toPoint()).isValid() && OnDblClick) ExecutarAcao(OnDblClick);
}

void DBGrid::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  if (model_->rowCount() == 0 && !EmptyText.isEmpty()) {
    // A table view paints on its viewport, not on itself. The text is drawn after the base class
    // so that it lies on top.
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, EmptyText);
  }
}

void DBGrid::headerClicked(int section) {
  if (!sortByColumn_) return;
  db::DataSet* ds = model_->dataSet();
  if (!ds || !ds->Active() || section < 0 || section >= model_->ColumnCount()) return;
  const QString name = model_->Columns(section).FieldName;
  // A new column starts ascending, and each further click on the same one reverses it: for a field
  // NOME the index goes "NOME", "NOME DESC", "NOME".
  sortDesc_ = (name == sortField_) ? !sortDesc_ : false;
  sortField_ = name;
  ExecutarAcao([&] { ds->setIndexFieldNames(sortDesc_ ? name + QStringLiteral(" DESC") : name); });
  // The data set does the sorting, not the view, so the arrow in the header has to be set by hand.
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(section, sortDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace dbui
