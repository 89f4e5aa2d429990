/*
 * Keeps a table's rows in memory and, when FileName is set, reads them from that file on opening
 * and writes them back on closing if dirty_ is set. Definitions and rows wait in pendingDefs_ and
 * pendingRows_ until doOpen moves them into the base class's storage. loading_ tells doOpen to use
 * that pending content instead of the file.
 */
#include "platform/db/MemTable.h"

#include <QFileInfo>

#include "platform/db/CdsXml.h"

namespace db {

MemTable::MemTable() = default;
MemTable::~MemTable() = default;

void MemTable::addField(const QString& name, FieldType type, int size, bool required) {
  FieldDef d;
  d.name = name;
  d.type = type;
  d.size = size;
  d.required = required;
  pendingDefs_.push_back(d);
}

// Takes the fields but no rows; the server origin is zeroed because these columns belong to no
// server table.
void MemTable::copyStructure(const DataSet& source) {
  pendingDefs_.clear();
  for (FieldDef d : source.fieldDefs()) {
    d.tableOid = 0;
    d.tableColumn = 0;
    pendingDefs_.push_back(d);
  }
}

void MemTable::CreateDataSet() {
  if (Active()) Close();
  if (pendingDefs_.isEmpty()) throw DataSetError(QStringLiteral("Nenhuma definição de campo"));
  loading_ = true;
  pendingRows_.clear();
  try {
    Open();
    // Marked dirty so that even a table left empty is written to FileName on close.
    dirty_ = true;
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
}

void MemTable::loadRows(const QVector<FieldDef>& defs, const QVector<QVector<QVariant>>& rows) {
  if (Active()) {
    const QString keep = FileName;
    FileName.clear();  // don't write the old content back over the file being read
    Close();
    FileName = keep;
  }
  pendingDefs_ = defs;
  pendingRows_ = rows;
  loading_ = true;
  try {
    Open();
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  dirty_ = true;
  pendingRows_.clear();
}

void MemTable::doOpen() {
  if (!loading_ && !FileName.isEmpty()) {
    if (!QFileInfo::exists(FileName))
      throw DataSetError(QStringLiteral("Não foi possível abrir o arquivo '%1'").arg(FileName));
    const CdsPacket p = readCdsPacket(FileName);
    pendingDefs_ = p.fields;
    pendingRows_ = p.rows;
    dirty_ = false;
  }
  if (pendingDefs_.isEmpty()) throw DataSetError(QStringLiteral("Nenhuma definição de campo"));
  defs_ = pendingDefs_;
  for (auto& r : pendingRows_) {
    // Fits each row to the definitions: with 3 fields, a row of 2 values gains a null and one of 5
    // loses its last two.
    r.resize(defs_.size());
    rows_.push_back(r);
  }
  pendingRows_.clear();
}

void MemTable::doClose() {
  if (!FileName.isEmpty() && dirty_) writeCdsPacket(FileName, defs_, rows_);
  dirty_ = false;
  // Keeps the structure for reopening; without a FileName the rows are not kept.
  pendingDefs_ = defs_;
}

void MemTable::doInsert(Row&) { dirty_ = true; }
void MemTable::doUpdate(const Row&, Row&, const std::vector<bool>&) { dirty_ = true; }
void MemTable::doDelete(const Row&) { dirty_ = true; }

void MemTable::EmptyDataSet() {
  if (!Active()) return;
  if (State() != DataSetState::Browse) Cancel();
  rows_.clear();
  dirty_ = true;
  rebuildView();
  cur_ = -1;
  bof_ = eof_ = true;
  notify(DataEvent::DataChanged);
}

void MemTable::LoadFromFile(const QString& path) {
  // Read before loadRows closes the table, so a failed read leaves the current rows untouched.
  const CdsPacket p = readCdsPacket(path);
  loadRows(p.fields, p.rows);
}

void MemTable::SaveToFile(const QString& path) {
  // Posts a pending edit first, so that the file includes it.
  if (State() == DataSetState::Edit || State() == DataSetState::Insert) Post();
  writeCdsPacket(path, defs_, rows_);
}

}  // namespace db
