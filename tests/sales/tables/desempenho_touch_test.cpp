// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*DesempenhoTouch*'): one
// refresh of the touch map of 200 tables (150 occupied by a sale of five
// items) and 100 order slips in use (three items each), as every action of
// the map ends (the map query, the kind's cells, the selection kept and its
// items), against the map query alone through the same connection. The rows
// come from kDados, which can be run in psql to time the bare query there
// (the test prints it).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "mapa_apoio.h"
#include "sales/tables/TfrmVendaTouch.h"

namespace kvtest {
namespace {

constexpr int kVezes = 200;

const char* const kDados =
    "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001)"
    "  select n, 1, 'MESA ' || n, n, 4 from generate_series(1, 200) n;"
    "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_025, ven_027)"
    "  select 10000 + n, 1, 'M', case when n % 10 = 0 then 21 else 8 end, localtimestamp - n * interval '1 minute',"
    "         50, n, case when n % 3 = 0 then 'CLIENTE ' || n end from generate_series(1, 150) n;"
    "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_026)"
    "  select 20000 + n, 1, 'C', 8, localtimestamp - n * interval '1 minute', 30, n from generate_series(1, 100) n;"
    "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
    "  select 10000 + n, 1, i, 9301, 1, 10, 10, 4, 'N' from generate_series(1, 150) n, generate_series(1, 5) i;"
    "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
    "  select 20000 + n, 1, i, 9301, 1, 10, 10, 4, 'N' from generate_series(1, 100) n, generate_series(1, 3) i;"
    "update mesa set id_venda = 10000 + mes_001 where mes_001 <= 150 and emp_001 = 1;"
    "analyze mesa; analyze venda; analyze vendaitem;";

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DesempenhoTouchTest : public MapaMesasFixture {};

TEST_F(DesempenhoTouchTest, DISABLED_RefreshOf200TablesAnd100Slips) {
  usuario(40, QStringLiteral("CAIXA"), {QStringLiteral("b_acesso_venda_touch")});
  entrarComo(40);
  produto(9301, QStringLiteral("CERVEJA"), 10);
  conn().execScript(QString::fromLatin1(kDados));
  auto mapa = std::make_unique<TfrmVendaTouch>();
  mapa->FormShow();
  ASSERT_EQ(mapa->qrVendaMesa->RecordCount(), 300);
  ASSERT_TRUE(mapa->SelecionarNumero(120));

  std::vector<double> refresh, consulta;
  const QString sql = TfrmVendaTouch::SqlVendaMesa().replace(QStringLiteral(":id_empresa"), QStringLiteral("1"));
  for (int i = 0; i < kVezes; ++i) {
    QElapsedTimer r;
    r.start();
    mapa->AtualizarMapa();
    refresh.push_back(r.nsecsElapsed() / 1e6);
    r.restart();
    auto resultado = conn().exec(sql);
    consulta.push_back(r.nsecsElapsed() / 1e6);
    ASSERT_EQ(resultado->rows(), 300);
  }
  EXPECT_EQ(mapa->nroMesaSelecionada, 120);
  EXPECT_EQ(mapa->qrVendaItem->RecordCount(), 5);
  std::printf("mapa touch de 200 mesas e 100 comandas, medianas: atualização (AtualizarMapa) %.3f ms;"
              " consulta do mapa só %.3f ms\n",
              mediana(refresh), mediana(consulta));
  std::printf("dados (psql):\n%s\nconsulta (psql):\n%s;\n", kDados, qPrintable(sql));
}

}  // namespace
}  // namespace kvtest
