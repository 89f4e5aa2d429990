#pragma once
// The records of a map laid out as cells, row after row, `colunas` to a row:
// the table map and the touch map share this layout and differ only in what a
// cell shows (data) and how many records there are (total).
#include <QAbstractTableModel>

class ModeloCelulas : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int colunas = 10;

  // The records laid out.
  virtual int total() const = 0;
  int rowCount(const QModelIndex& pai = {}) const override {
    return pai.isValid() ? 0 : (total() + colunas - 1) / colunas;
  }
  int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : colunas; }
  // The record of a cell (1-based), 0 for an empty cell.
  int registro(const QModelIndex& i) const {
    if (!i.isValid()) return 0;
    const int n = i.row() * colunas + i.column();
    return n < total() ? n + 1 : 0;
  }
  QModelIndex celula(int registro) const {
    return registro < 1 ? QModelIndex() : index((registro - 1) / colunas, (registro - 1) % colunas);
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return registro(i) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
};
