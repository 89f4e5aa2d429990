// What one refresh of the table map costs in statements (the map query with
// the sales and totals of every table, the counters): the same for 20 tables
// as for 200, so a change that reads a table at a time fails.
#include <gtest/gtest.h>

#include "ContagemInstrucoes.h"
#include "mapa_apoio.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace kvtest {
namespace {

class MapaInstrucoesTest : public MapaMesasFixture {};

TEST_F(MapaInstrucoesTest, ARefreshCostsThreeStatementsWhateverTheTables) {
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
  produto(9301, QStringLiteral("CERVEJA"), 10);
  long long porMapa[2] = {0, 0};
  int k = 0;
  for (int mesas : {20, 200}) {
    conn().execScript(QStringLiteral(
                          "update mesa set id_venda = null; delete from mesa; delete from vendaitem; delete from venda;"
                          "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001)"
                          "  select n, 1, 'MESA ' || n, n, 4 from generate_series(1, %1) n;"
                          "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, desconto_total,"
                          "  ven_025, ven_027) select 10000 + n, 1, 'M', 8, localtimestamp, 50, 0, n, 'CLIENTE ' || n"
                          "  from generate_series(1, %1 * 3 / 10) n;"
                          "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                          "  ite_012) select ven_001, 1, i, 9301, 1, 10, 10, 4, 'N' from venda, generate_series(1, 5) i;"
                          "update mesa set id_venda = 10000 + mes_001 where mes_001 <= %1 * 3 / 10;")
                          .arg(mesas));
    auto mapa = abrirMapa();
    ASSERT_EQ(mapa->qrVendaMesa->RecordCount(), mesas);
    ContagemInstrucoes contagem(frmmenu().Conexao());
    mapa->Timer1Timer();
    SCOPED_TRACE(mesas);
    EXPECT_LE(contagem.instrucoes(), 3) << contagem.lista();
    porMapa[k++] = contagem.instrucoes();
    EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), mesas);
  }
  EXPECT_EQ(porMapa[0], porMapa[1]);
}

}  // namespace
}  // namespace kvtest
