#pragma once
// Data-aware controls, part 3: the grid.
//
// DBGridModel is a table model over the data set of a DataSource: one row per
// visible record (filter and sort of the data set apply), one column per
// DBGridColumn. A column shows one field: its caption is the column's Caption
// or, when empty, the field's display label; its text uses the column's or the
// field's display format; a column is shown when both it and its field are
// visible. Without columns of its own the model shows every field.
//
// DBGrid is the table view: whole-row selection kept in step with the data
// set's current record, double click and Enter reported to the form,
// alternating row colours, optional sort by a header click, and the
// "columns fitted to the width" layout of the older grids.
//
// An editable grid (setEditable) edits its cells in place: a cell's editor
// follows its field (a date box, a number box with the display format's
// decimals, a list for an image-combo column, a line for text, up to the
// field's size) and each change is posted at once, so the data set's own
// checks (BeforePost, field guards) run per cell; a refused change is taken
// back and its message shown. Columns and fields marked ReadOnly stay as
// they are. A button column (addButtonColumn) draws a button in every row.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QTableView>
#include <QVector>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ui/db/DataSource.h"

namespace dbui {

struct DBGridColumn {
  QString FieldName;
  QString Caption;         // empty: the field's display label
  bool NoCaption = false;  // a column without header text (a tick box, a colour stripe)
  bool Visible = true;
  int Width = 0;           // 0: the grid decides (fitted)
  int MinWidth = 0;
  bool FitToContent = false;  // sized to its content instead of sharing the width
  QString DisplayFormat;   // empty: the field's display format
  Qt::Alignment Alignment; // empty: numbers right, everything else left
  // Image-combo column: a value is shown as the description of its item.
  struct ImageItem {
    QString Description;
    int ImageIndex = -1;
    QVariant Value;
  };
  QVector<ImageItem> ImageItems;
  bool ReadOnly = false;   // not edited in an editable grid
  // Button column (no field): each row shows a button with this caption; a
  // click makes its row the current record and runs OnButtonClick.
  QString ButtonCaption;
  std::function<void()> OnButtonClick;
  bool isButton() const { return static_cast<bool>(OnButtonClick); }
};

// Look of one row (or cell), for row styles and the zebra rows.
struct RowStyle {
  QColor Background;  // invalid: unchanged
  QColor Foreground;
  bool Bold = false;
};

class DBGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DBGridModel(QObject* parent = nullptr);

  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return source_; }
  db::DataSet* dataSet() const { return source_ ? source_->DataSet() : nullptr; }

  // ----- columns
  // One column per field of the open data set, in field order (replaces the columns).
  void CreateAllItems();
  DBGridColumn& addColumn(const QString& fieldName, const QString& caption = QString());
  // A button in every row (after the columns so far).
  DBGridColumn& addButtonColumn(const QString& buttonCaption, std::function<void()> onClick);
  // Runs the button of the row (as its click does); false when the column has none.
  bool clickButton(int row, int column);
  void clearColumns();
  int ColumnCount() const;
  DBGridColumn& Columns(int i);
  DBGridColumn* ColumnByFieldName(const QString& fieldName);
  // Call after changing columns in place (caption, width, visibility).
  void columnsChanged();
  // A column is shown when it and its field are visible.
  bool columnShown(int column) const;
  db::Field* columnField(int column) const;

  // ----- images of the image-combo columns
  // The grid's image list: an item whose ImageIndex names one of these shows
  // the picture (its description becomes the cell's tooltip) instead of the text.
  QVector<QIcon> Images;

  // ----- row styles
  // Alternating rows (the zebra styles); invalid colours switch them off.
  RowStyle EvenRowStyle, OddRowStyle;
  // Style of a row, over the zebra style; return nullopt to keep it.
  std::function<std::optional<RowStyle>(int row)> OnGetRowStyle;

  // ----- values of the visible rows
  QVariant value(int row, const QString& fieldName) const;
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes an edited cell into its record and posts it (EditRole only).
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Cells may be edited (see DBGrid::setEditable).
  bool Editable = false;

 signals:
  // The columns were rebuilt or changed: the view lays them out again.
  void columnsReset();
  // The data set moved to another record (or was reloaded).
  void currentRecordChanged();

 private:
  void onEvent(db::DataEvent e, int field);
  int fieldIndex(const QString& name) const;
  const std::deque<DBGridColumn>& effectiveColumns() const;
  void rebuildAutoColumns();

  DataSource* source_ = nullptr;
  QMetaObject::Connection connection_;
  std::deque<DBGridColumn> columns_;  // references stay valid while columns are added
  std::deque<DBGridColumn> autoColumns_;
  bool ownColumns_ = false;
};

class DBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DBGrid(QWidget* parent = nullptr);

  DBGridModel* gridModel() const { return model_; }
  void setDataSource(DataSource* source) { model_->setDataSource(source); }
  DataSource* dataSource() const { return model_->dataSource(); }

  // Clicking a header sorts the data set by that column (twice: descending).
  void setSortByColumn(bool on) { sortByColumn_ = on; }
  // Columns share the grid's width (the older "column auto width").
  void setColumnAutoWidth(bool on);
  bool columnAutoWidth() const { return autoWidth_; }
  // Text painted over an empty grid: the grids' own "<Sem dados para exibir>"
  // unless the form clears it (or gives its own).
  QString EmptyText = QStringLiteral("<Sem dados para exibir>");
  // Smallest width of any column.
  void setMinimumColumnWidth(int width);
  // Cells are edited in place (double click, F2 or typing over a cell).
  void setEditable(bool on);
  bool editable() const { return model_->Editable; }

  // Moves the selection to the data set's current record.
  void syncToRecord();
  // Fits a column to its content now.
  void fitColumn(int column);

  std::function<void()> OnDblClick;
  std::function<void()> OnEnter;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // An edited cell's editor closed: the selection follows the record again.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void applyColumns();
  void headerClicked(int section);

  DBGridModel* model_;
  bool sortByColumn_ = false;
  bool autoWidth_ = true;
  bool syncing_ = false;
  QString sortField_;
  bool sortDesc_ = false;
};

}  // namespace dbui
