// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*DesempenhoDevolucao*'): the
// return search over a month of 20,000 closed sales of three items each (one
// sale in ten with an earlier return, one in fifty returned in full), by the
// whole month, by a customer's name and by one sale number.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "sales/tables/TfrmControleDevolucao.h"
#include "shell/Projeto.h"
#include "support/TestDatabase.h"

namespace {

// Repetitions per search case. Being odd, it gives the median a true middle sample.
constexpr int kVezes = 15;

// Sale n has id 100000 + n and falls 2n minutes after 1 March, so the last, n = 20000, is on 28
// March at 18:40 and the whole set lies inside the searched month. One sale in three has a
// customer from 5001 to 5500: n = 3 gets 5004. Where n divides by 50, both units of all three
// items are returned, which leaves nothing to offer. The final analyze gives the planner fresh
// statistics after the bulk load.
const char* const kDados =
    "delete from devolucaoitem; delete from vendaitem; delete from venda;"
    "insert into clientes (cli_001, emp_001, cli_002, sit_001) select 5000 + n, 1, 'CLIENTE ' || n, 4 "
    "  from generate_series(1, 500) n on conflict do nothing;"
    "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_029, numero_cupom, cli_001, usu_001_1)"
    "  select 100000 + n, 1, 'B', 1, timestamp '2027-03-01' + n * interval '2 minutes', 30, 100000 + n, n,"
    "         case when n % 3 = 0 then 5000 + n % 500 + 1 end, 1 from generate_series(1, 20000) n;"
    "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
    "  select 100000 + n, 1, i, 1, 2, 5, 10, 4 from generate_series(1, 20000) n, generate_series(1, 3) i;"
    "insert into devolucaoitem (id_venda, id_empresa, id_vendaitem, data, quantidade, id_usuario, id_caixa)"
    "  select 100000 + n, 1, 1, timestamp '2027-03-28', 1, 1, 1 from generate_series(1, 20000) n where n % 10 = 0;"
    "insert into devolucaoitem (id_venda, id_empresa, id_vendaitem, data, quantidade, id_usuario, id_caixa)"
    "  select 100000 + n, 1, i, timestamp '2027-03-28', 2, 1, 1 from generate_series(1, 20000) n,"
    "         generate_series(1, 3) i where n % 50 = 0;"
    "analyze venda; analyze vendaitem; analyze devolucaoitem; analyze clientes;";

// Works on a copy, so the minimum and maximum are still taken from the caller's samples. Needs at
// least one sample.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DesempenhoDevolucaoTest : public kvtest::DbTest {};

TEST_F(DesempenhoDevolucaoTest, DISABLED_SearchOverAMonthOf20000Sales) {
  conn().execScript(QString::fromLatin1(kDados));
  Projeto.iEmp = 1;
  // tipo 0 searches by customer name and 1 by sale number. An empty term leaves just the period as
  // filter. Sale 110001 is n = 10001, which divides by neither 10 nor 50, so it has no returns at
  // all.
  struct Caso {
    const char* nome;
    int tipo;
    const char* termo;
  } casos[] = {{"mes inteiro", 0, ""}, {"nome de cliente", 0, "CLIENTE 42"}, {"numero da venda", 1, "110001"}};
  for (const Caso& c : casos) {
    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kVezes; ++i) {
      QElapsedTimer t;
      t.start();
      auto q = TfrmControleDevolucaoConsultaVenda::ConsultarVendas(conn(), c.tipo, QString::fromLatin1(c.termo),
                                                                    QDate(2027, 3, 1), QDate(2027, 3, 31));
      // The time is taken before RecordCount() is called, so it covers the search call alone.
      tempos.push_back(t.nsecsElapsed() / 1e6);
      linhas = q->RecordCount();
    }
    std::printf("busca de devolução, %s: %d vendas listadas, mediana %.1f ms (min %.1f, max %.1f) em %d execuções\n",
                c.nome, linhas, mediana(tempos), *std::min_element(tempos.begin(), tempos.end()),
                *std::max_element(tempos.begin(), tempos.end()), kVezes);
  }
  auto todas = TfrmControleDevolucaoConsultaVenda::ConsultarVendas(conn(), 0, QString(), QDate(2027, 3, 1),
                                                                   QDate(2027, 3, 31));
  // 20000 / 50 = 400 sales have nothing left, so 19600 must be listed. The other sales with an
  // earlier return gave back one unit of six and stay in the list, which confirms that the timed
  // query filtered the data as intended.
  EXPECT_EQ(todas->RecordCount(), 20000 - 20000 / 50);
}

}  // namespace
