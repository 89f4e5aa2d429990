#pragma once
// What the tests of imported orders share: the rows an import writes, counted
// (sales, their lines and payments, products, customers), so a test can tell
// that a failed or repeated order left nothing behind.
#include <QList>
#include <QString>
#include <ostream>
#include <string>

#include "platform/db/Connection.h"

namespace kvtest {

inline QList<long long> LinhasPedidoImportado(db::Connection& c) {
  QList<long long> r;
  for (const char* tabela : {"venda", "vendaitem", "venda_pag_antecipado", "materiais", "clientes"})
    r << c.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)))->value(0, 0).toLongLong();
  return r;
}

// One advance payment of an imported iFood order as written.
struct PagamentoImportado {
  int forma;
  double valor, adicional;
  std::string code;
  bool operator==(const PagamentoImportado&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const PagamentoImportado& p) {
  return o << "{" << p.forma << ", " << p.valor << ", " << p.adicional << ", " << p.code << "}";
}

// The payments of the sale of one iFood order (PEDIDO_IFOOD), in order.
inline QList<PagamentoImportado> PagamentosPedidoImportado(db::Connection& c, const QString& pedido) {
  QList<PagamentoImportado> r;
  auto q = c.exec(QStringLiteral("SELECT p.id_formapgto, p.valor, p.valor_adicional, p.code_ifood FROM "
                                 "venda_pag_antecipado p JOIN venda v ON v.ven_001 = p.id_venda "
                                 "WHERE v.pedido_ifood = $1 ORDER BY p.id_venda_pag_antecipado"),
                  {QVariant(pedido)});
  for (int i = 0; i < q->rows(); ++i)
    r << PagamentoImportado{q->value(i, 0).toInt(), q->value(i, 1).toDouble(), q->value(i, 2).toDouble(),
                            q->value(i, 3).toString().toStdString()};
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
