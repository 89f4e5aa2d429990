#pragma once
// What the tests of imported orders share: the rows an import writes, counted
// (sales, their lines and payments, products, customers), so a test can tell
// that a failed or repeated order left nothing behind.
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace kvtest {

inline QList<long long> LinhasPedidoImportado(db::Connection& c) {
  QList<long long> r;
  for (const char* tabela : {"venda", "vendaitem", "venda_pag_antecipado", "materiais", "clientes"})
    r << c.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)))->value(0, 0).toLongLong();
  return r;
}

}  // namespace kvtest
