#pragma once
// The older program's client-data-set XML packet:
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="NOME" fieldtype="string" WIDTH="50"/>...
//   </FIELDS><PARAMS/></METADATA><ROWDATA><ROW NOME="..." .../></ROWDATA></DATAPACKET>
#include <QString>
#include <QVariant>
#include <QVector>

#include "platform/db/DataSet.h"

namespace db {

struct CdsPacket {
  QVector<FieldDef> fields;
  QVector<QVector<QVariant>> rows;  // one value per field, NULL where the ROW has no attribute
};

// Reads a packet file; raises DataSetError when the file is missing or is not a packet.
CdsPacket readCdsPacket(const QString& path);
CdsPacket parseCdsPacket(const QByteArray& xml);

// Writes a packet file (raises DataSetError when it cannot be written).
void writeCdsPacket(const QString& path, const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows);
QByteArray formatCdsPacket(const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows);

}  // namespace db
