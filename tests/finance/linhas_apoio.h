#pragma once
// The rows of a query on the main connection as text: columns joined by "|",
// rows by ",", for comparing what a form wrote.
#include <QStringList>

#include "platform/db/Connection.h"
#include "shell/SqlHelpers.h"

namespace recebertest {

inline QString Linhas(const QString& sql) {
  auto r = ConexaoPrincipal().exec(sql);
  QStringList l;
  for (int i = 0; i < r->rows(); ++i) {
    QStringList c;
    for (int k = 0; k < r->columns(); ++k) c << r->value(i, k).toString();
    l << c.join(QLatin1Char('|'));
  }
  return l.join(QLatin1Char(','));
}

}  // namespace recebertest
