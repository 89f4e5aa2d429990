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

// Every insert into the table fails ("falha injetada") from now on, through
// the trigger t_falha (dropped with "drop trigger t_falha on <table>").
inline void FalharAoInserirEm(db::Connection& c, const QString& tabela) {
  c.execScript(QStringLiteral("create or replace function falhar_teste() returns trigger language plpgsql as $$"
                              " begin raise exception 'falha injetada'; end $$;"
                              "create trigger t_falha before insert on %1 for each row execute function "
                              "falhar_teste();")
                   .arg(tabela));
}

}  // namespace kvtest
