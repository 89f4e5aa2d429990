#pragma once
// What the tests of imported orders share: the rows an import writes, counted
// (sales, their lines and payments, products, customers), so a test can tell
// that a failed or repeated order left nothing behind.
#include <gtest/gtest.h>

#include <QList>
#include <QVariant>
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

// The sale of an imported order (by its key) as the kill-point tests compare
// it: print flag and CONFIRMOU_IFOOD (1/0), the acceptance (P owed, A taken, R
// refused, - none), its lines and payments; "nada" when there is no sale.
inline QString EstadoPedidoImportado(db::Connection& c, const QString& chave) {
  auto q = c.exec(QStringLiteral("SELECT COALESCE(v.imprimir_automatico, false), COALESCE(v.confirmou_ifood, false), "
                                 "COALESCE(v.aceite_integracao, '-'), "
                                 "(SELECT count(*) FROM vendaitem i WHERE i.ven_001 = v.ven_001), "
                                 "(SELECT count(*) FROM venda_pag_antecipado p WHERE p.id_venda = v.ven_001) "
                                 "FROM venda v WHERE v.chave_integracao = $1"),
                  {QVariant(chave)});
  if (q->rows() == 0) return QStringLiteral("nada");
  if (q->rows() > 1) return QStringLiteral("%1 vendas").arg(q->rows());
  return QStringLiteral("impressao:%1 confirmado:%2 aceite:%3 itens:%4 pagamentos:%5")
      .arg(q->value(0, 0).toBool() ? 1 : 0)
      .arg(q->value(0, 1).toBool() ? 1 : 0)
      .arg(q->value(0, 2).toString())
      .arg(q->value(0, 3).toLongLong())
      .arg(q->value(0, 4).toLongLong());
}

// Where the kill-point tests of the imported-order writers cut a connection
// (MorteNaInstrucao.h): the sale's insert, a line, a payment and the flags,
// all inside the order's transaction; then the read of the owed acceptance
// just before it is sent, and its record just after the channel took it.
struct PontoMortePedido {
  const char* id;           // the case's name in the test list
  const char* nome;
  const char* padrao;       // the statement's text (case ignored)
  bool gravado;             // the order had committed when the connection died
  bool aceiteOuvido;        // the channel had taken the acceptance by then
};
inline void PrintTo(const PontoMortePedido& p, std::ostream* os) { *os << p.nome; }
inline std::string NomePontoMorte(const ::testing::TestParamInfo<PontoMortePedido>& i) { return i.param.id; }
inline constexpr PontoMortePedido kPontosMortePedido[] = {
    {"Venda", "a venda", R"(^INSERT INTO VENDA \()", false, false},
    {"Item", "um item", R"(^INSERT INTO VENDAITEM \()", false, false},
    {"Pagamento", "um pagamento", R"(^INSERT INTO venda_pag_antecipado \()", false, false},
    {"Marcas", "as marcas", R"(^UPDATE VENDA SET .*IMPRIMIR_AUTOMATICO = TRUE)", false, false},
    {"AceiteAntesDeEnviado", "o aceite, antes de enviado", R"(^SELECT 1 FROM VENDA WHERE VEN_001 = \$1 AND aceite_integracao = 'P')", true,
     false},
    {"AceiteAoSerRegistrado", "o aceite, ao ser registrado", R"(SET aceite_integracao = \$1, data_aceite_integracao = LOCALTIMESTAMP)", true,
     true},
};

}  // namespace kvtest
