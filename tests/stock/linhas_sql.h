#pragma once
// The rows a query returns as text, one string per row with the columns
// joined by '|', for the stock tests that compare what was written.
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace kvtest {

inline QStringList LinhasSql(db::Connection& conexao, const QString& sql) {
  QStringList l;
  auto r = conexao.exec(sql);
  for (int i = 0; i < r->rows(); ++i) {
    QStringList c;
    for (int j = 0; j < r->columns(); ++j) c << QString::fromUtf8(r->text(i, j));
    l << c.join(QLatin1Char('|'));
  }
  return l;
}

}  // namespace kvtest
