#include <gtest/gtest.h>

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
        "insert into venda (ven_001, emp_001, sit_001) values (500, 1, 8), (501, 1, 8), (500, 2, 8);"
        "insert into mesa (mes_001, emp_001, sit_001, id_venda, nome_reserva, telefone_reserva, data_reserva, "
        "hora_reserva)"
        " values (1, 1, 4, 500, 'ANA', '1111', '2026-05-01', '20:00'), (2, 1, 4, 500, null, null, null, null),"
        "        (3, 1, 4, 501, 'BIA', null, null, null), (4, 1, 19, null, 'CAIO', '2222', '2026-05-02', '21:00'),"
        "        (1, 2, 4, 500, 'DANI', null, null, null);"));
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

TEST_F(MesaExecuteTest, FreesEveryTableOfTheCompanyThatHoldsTheSaleAndNothingElse) {
  TMesaExecute::LiberarMesaPeloIdVenda(1, 500);
  EXPECT_EQ(mesa(1, 1), QStringLiteral("-|4|-|-|-|-"));
  EXPECT_EQ(mesa(2, 1), QStringLiteral("-|4|-|-|-|-"));
  EXPECT_EQ(mesa(3, 1), QStringLiteral("501|4|BIA|-|-|-"));
  EXPECT_EQ(mesa(4, 1), QStringLiteral("-|19|CAIO|2222|2026-05-02|21:00:00"));
  EXPECT_EQ(mesa(1, 2), QStringLiteral("500|4|DANI|-|-|-"));  // another company
  // A sale no table holds is no error.
  EXPECT_NO_THROW(TMesaExecute::LiberarMesaPeloIdVenda(1, 999));
}

}  // namespace
