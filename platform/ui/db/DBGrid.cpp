#include "platform/ui/db/DBGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/db/Acao.h"

namespace dbui {

// ================================================================ DBGridModel

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DBGridModel::setDataSource(DataSource* source) {
  if (connection_) disconnect(connection_);
  beginResetModel();
  source_ = source;
  if (source_)
    connection_ = connect(source_, &DataSource::dataEvent, this, [this](db::DataEvent e, int f) { onEvent(e, f); });
  rebuildAutoColumns();
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
}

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
      const int row = ds ? ds->RecNo() - 1 : -1;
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

const std::deque<DBGridColumn>& DBGridModel::effectiveColumns() const { return ownColumns_ ? columns_ : autoColumns_; }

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

DBGridColumn& DBGridModel::addColumn(const QString& fieldName, const QString& caption) {
  beginResetModel();
  ownColumns_ = true;
  DBGridColumn c;
  c.FieldName = fieldName;
  c.Caption = caption;
  columns_.push_back(c);
  endResetModel();
  emit columnsReset();
  emit currentRecordChanged();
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

DBGridColumn& DBGridModel::Columns(int i) {
  auto& cols = ownColumns_ ? columns_ : autoColumns_;
  return cols.at(static_cast<size_t>(i));
}

DBGridColumn* DBGridModel::ColumnByFieldName(const QString& fieldName) {
  auto& cols = ownColumns_ ? columns_ : autoColumns_;
  for (auto& c : cols)
    if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

void DBGridModel::columnsChanged() {
  if (ColumnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
  if (rowCount() > 0 && ColumnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount() - 1));
  emit columnsReset();
}

db::Field* DBGridModel::columnField(int column) const {
  db::DataSet* ds = dataSet();
  if (!ds || !ds->Active() || column < 0 || column >= ColumnCount()) return nullptr;
  return ds->FindField(effectiveColumns()[static_cast<size_t>(column)].FieldName);
}

bool DBGridModel::columnShown(int column) const {
  if (column < 0 || column >= ColumnCount()) return false;
  if (!effectiveColumns()[static_cast<size_t>(column)].Visible) return false;
  db::Field* f = columnField(column);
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
  const bool isBool = f && f->DataType() == db::FieldType::Boolean && c.ImageItems.isEmpty();
  switch (role) {
    case Qt::DisplayRole:
      return isBool ? QVariant() : QVariant(cellText(idx.row(), idx.column()));
    case Qt::CheckStateRole:
      if (!isBool) return QVariant();
      return dataSet()->valueAt(idx.row(), f->Index()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      if (c.Alignment) return static_cast<int>(c.Alignment);
      if (f && campoNumerico(f->DataType())) return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
      return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
      RowStyle s = (idx.row() % 2 == 0) ? EvenRowStyle : OddRowStyle;
      if (OnGetRowStyle) {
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

QVariant DBGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount()) return QVariant();
  const DBGridColumn& c = effectiveColumns()[static_cast<size_t>(section)];
  if (!c.Caption.isEmpty()) return c.Caption;
  if (db::Field* f = columnField(section)) return f->displayLabel();
  return c.FieldName;
}

// ================================================================ DBGrid

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this)) {
  setModel(model_);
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

void DBGrid::applyColumns() {
  QHeaderView* h = horizontalHeader();
  bool ultimaEstica = false;  // the last shown column stretches by its own mode
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const DBGridColumn& col = model_->Columns(c);
    setColumnHidden(c, !model_->columnShown(c));
    if (col.FitToContent) {
      h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    } else if (col.Width > 0) {
      h->setSectionResizeMode(c, QHeaderView::Interactive);
      h->resizeSection(c, std::max(col.Width, col.MinWidth));
    } else {
      h->setSectionResizeMode(c, autoWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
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
  db::DataSet* ds = model_->dataSet();
  syncing_ = true;
  if (ds && ds->Active() && ds->RecNo() > 0 && ds->RecNo() <= model_->rowCount()) {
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

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  db::DataSet* ds = model_->dataSet();
  if (ds && ds->Active() && ds->RecNo() != current.row() + 1) {
    syncing_ = true;
    ExecutarAcao([&] { ds->setRecNo(current.row() + 1); });
    syncing_ = false;
  }
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnEnter) {
    ExecutarAcao(OnEnter);
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  if (indexAt(e->position().toPoint()).isValid() && OnDblClick) ExecutarAcao(OnDblClick);
}

void DBGrid::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  if (model_->rowCount() == 0 && !EmptyText.isEmpty()) {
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
  sortDesc_ = (name == sortField_) ? !sortDesc_ : false;
  sortField_ = name;
  ExecutarAcao([&] { ds->setIndexFieldNames(sortDesc_ ? name + QStringLiteral(" DESC") : name); });
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(section, sortDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace dbui
