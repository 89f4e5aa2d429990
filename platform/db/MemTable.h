#pragma once
// An in-memory table (the platform's client data set): fields defined in code
// or taken from another data set, rows appended, edited and deleted in memory,
// sort, filter and aggregates from DataSet. With FileName set, opening loads the
// file (client-data-set XML packet) and closing saves it.
#include "platform/db/DataSet.h"

namespace db {

class MemTable : public DataSet {
 public:
  MemTable();
  ~MemTable() override;

  // Field definitions (before CreateDataSet / Open).
  QVector<FieldDef>& FieldDefs() { return pendingDefs_; }
  void addField(const QString& name, FieldType type, int size = 0, bool required = false);
  void clearFields() { pendingDefs_.clear(); }
  // Takes the field definitions of another data set.
  void copyStructure(const DataSet& source);

  // Opens the table empty with the defined fields.
  void CreateDataSet();
  // Drops every row (stays open).
  void EmptyDataSet();

  // The packet file: Open reads it (missing file: error), Close writes it when
  // the table was created or changed since it was read.
  QString FileName;
  void LoadFromFile(const QString& path);
  void SaveToFile(const QString& path);

  // Used by the packet reader: replaces structure and rows and opens.
  void loadRows(const QVector<FieldDef>& defs, const QVector<QVector<QVariant>>& rows);
  // Storage rows in insertion order (the packet writer uses them).
  const QVector<QVector<QVariant>>& storageRows() const { return rows_; }

 protected:
  void doOpen() override;
  void doClose() override;
  void doInsert(Row& row) override;
  void doUpdate(const Row& oldRow, Row& row, const std::vector<bool>& changed) override;
  void doDelete(const Row& row) override;

 private:
  bool dirty_ = false;
  QVector<FieldDef> pendingDefs_;
  QVector<Row> pendingRows_;
  bool loading_ = false;
};

}  // namespace db
