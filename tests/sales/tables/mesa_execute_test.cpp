// The occupancy of the tables against the real server: each operation writes
// only the rows it addresses (table and company, or the sale and company),
// ends any reservation and binds its values by name (the arguments come in
// another order than the statement's parameters).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "sales/tables/TMesaExecute.h"

namespace {

class MesaExecuteTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(QStringLiteral(
        "update mesa set id_venda = null; delete from mesa; delete from vendaitem; delete from venda;"
        "insert into venda (ven_001, emp_001, sit_001) values (500, 1, 8), (501, 1, 8), (502, 1, 8), (500, 2, 8),"
        "  (7, 1, 8);"
        "insert into mesa (mes_001, emp_001, sit_001, id_venda, nome_reserva, telefone_reserva, data_reserva, "
        "hora_reserva)"
        " values (1, 1, 4, 500, 'ANA', '1111', '2026-05-01', '20:00'), (2, 1, 4, 500, null, null, null, null),"
        "        (3, 1, 4, 501, 'BIA', null, null, null), (4, 1, 19, null, 'CAIO', '2222', '2026-05-02', '21:00'),"
        "        (1, 2, 4, 500, 'DANI', null, null, null), (500, 1, 4, null, null, null, null, null);"));
  }
  QString mesa(int id, int empresa) {
    return conn()
        .exec(
            QStringLiteral("select concat_ws('|', coalesce(id_venda::text, '-'), sit_001, coalesce(nome_reserva, '-'), "
                           "coalesce(telefone_reserva, '-'), coalesce(data_reserva::text, '-'), "
                           "coalesce(hora_reserva::text, '-')) from mesa where mes_001 = %1 and emp_001 = %2")
                .arg(id)
                .arg(empresa))
        ->value(0, 0)
        .toString();
  }
};

TEST_F(MesaExecuteTest, EachOperationWritesOnlyTheRowsItAddresses) {
  const QString livre = QStringLiteral("-|4|-|-|-|-");
  struct Caso {
    const char* nome;
    std::function<void()> operacao;
    // Tables (id, company) and their rows afterwards; the others stay as they were.
    std::vector<std::tuple<int, int, QString>> esperado;
  };
  const std::vector<Caso> casos = {
      {"freeing by sale frees every table of the company that holds it",
       [] { TMesaExecute::LiberarMesaPeloIdVenda(1, 500); },
       {{1, 1, livre}, {2, 1, livre}}},
      {"freeing by sale when no table holds it changes nothing", [] { TMesaExecute::LiberarMesaPeloIdVenda(1, 999); },
       {}},
      // A positional binding would free table 1 of company 2.
      {"freeing by table frees that table of the company only",
       [] { TMesaExecute::LiberarMesaPeloIdMesa(1, 2); },
       {{2, 1, livre}}},
      {"occupying a reserved table ends its reservation",
       [] { TMesaExecute::OcuparMesa(1, 4, 502); },
       {{4, 1, QStringLiteral("502|4|-|-|-|-")}}},
      // Company 1, table 3 and sale 7: a positional binding would put the sale
      // into MES_001 and the table into ID_VENDA.
      {"occupying an occupied table replaces its sale",
       [] { TMesaExecute::OcuparMesa(1, 3, 7); },
       {{3, 1, QStringLiteral("7|4|-|-|-|-")}}},
      {"another company's table is left alone", [] { TMesaExecute::OcuparMesa(2, 4, 500); }, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    std::map<std::pair<int, int>, QString> antes;
    for (const std::pair<int, int>& m : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {500, 1}, {1, 2}})
      antes[m] = mesa(m.first, m.second);
    EXPECT_NO_THROW(c.operacao());
    for (const auto& [chave, valor] : antes) {
      QString esperado = valor;
      for (const auto& [id, empresa, depois] : c.esperado)
        if (chave == std::pair{id, empresa}) esperado = depois;
      EXPECT_EQ(mesa(chave.first, chave.second), esperado) << "mesa " << chave.first << " empresa " << chave.second;
    }
  }
}

// Inside the caller's transaction on another connection: rolled back with it.
TEST_F(MesaExecuteTest, JoinsTheTransactionOfTheConnectionGiven) {
  auto outra = database().connect();
  {
    db::TransactionScope tx(*outra);
    TMesaExecute::OcuparMesa(*outra, 1, 4, 502);
    EXPECT_EQ(mesa(4, 1), QStringLiteral("-|19|CAIO|2222|2026-05-02|21:00:00"));  // not yet visible here
  }
  EXPECT_EQ(mesa(4, 1), QStringLiteral("-|19|CAIO|2222|2026-05-02|21:00:00"));
}

}  // namespace
