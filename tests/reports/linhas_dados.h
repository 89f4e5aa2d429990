#pragma once
// The listed rows of a report's data set as text, one string per row with the
// chosen fields joined by the separator, and the cursor back on the first row.
#include <QStringList>
#include <initializer_list>

#include "platform/db/DataSet.h"

namespace kvtest {

inline QStringList LinhasDados(db::DataSet& q, const QStringList& campos, QChar separador = QLatin1Char(' ')) {
  QStringList r;
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList l;
    for (const QString& c : campos) l << q.FieldByName(c).AsString();
    r << l.join(separador);
  }
  q.First();
  return r;
}

}  // namespace kvtest
