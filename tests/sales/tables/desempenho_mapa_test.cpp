// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*Desempenho*'): one refresh
// of a map of 200 tables (150 of them occupied by a sale of five items, the
// service fee on) as Timer1 does it (the map query, the selection kept, the
// counters), against the map query alone through the same connection. The
// rows come from kDados, which can be run in psql to time the bare query
// there (the test prints it).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "mapa_apoio.h"
#include "shell/Settings.h"

namespace kvtest {
namespace {

constexpr int kVezes = 200;

const char* const kDados =
    "update empresas set taxa_comissao = true where emp_001 = 1;"
    "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001)"
    "  select n, 1, 'MESA ' || n, n, 4 from generate_series(1, 200) n;"
    "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, desconto_total, ven_025, ven_027)"
    "  select 10000 + n, 1, 'M', case when n % 10 = 0 then 21 else 8 end, localtimestamp - n * interval '1 minute',"
    "         50, 0, n, 'CLIENTE ' || n from generate_series(1, 150) n;"
    "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
    "  select 10000 + n, 1, i, 9301, 1, 10, 10, 4, 'N' from generate_series(1, 150) n, generate_series(1, 5) i;"
    "update mesa set id_venda = 10000 + mes_001 where mes_001 <= 150 and emp_001 = 1;"
    "analyze mesa; analyze venda; analyze vendaitem;";

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DesempenhoMapaTest : public MapaMesasFixture {};

TEST_F(DesempenhoMapaTest, DISABLED_RefreshOf200Tables) {
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
  produto(9301, QStringLiteral("CERVEJA"), 10);
  conn().execScript(QString::fromLatin1(kDados));
  auto mapa = abrirMapa();
  ASSERT_EQ(mapa->qrVendaMesa->RecordCount(), 200);
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(120));

  std::vector<double> refresh, consulta;
  const QString sql = TfrmMesa::SqlVendaMesa(false).replace(QStringLiteral(":id_empresa"), QStringLiteral("1"));
  for (int i = 0; i < kVezes; ++i) {
    QElapsedTimer r;
    r.start();
    mapa->Timer1Timer();
    refresh.push_back(r.nsecsElapsed() / 1e6);
    r.restart();
    auto resultado = conn().exec(sql);
    consulta.push_back(r.nsecsElapsed() / 1e6);
    ASSERT_EQ(resultado->rows(), 200);
  }
  EXPECT_EQ(mapa->numeroAtual(), 120);
  std::printf("mapa de 200 mesas, medianas: atualização (Timer1Timer) %.3f ms; consulta do mapa só %.3f ms\n",
              mediana(refresh), mediana(consulta));
  std::printf("dados (psql):\n%s\nconsulta (psql):\n%s;\n", kDados, qPrintable(sql));
}

}  // namespace
}  // namespace kvtest
