// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*Desempenho*'): one timed
// refresh of the delivery panel (Timer1Timer: the list query, the in-memory
// table, the three counts, the details of the first order and the move of new
// orders) over 500 orders in the range, each with a customer, three items and
// an advance payment, against the list query alone through the same connection.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "delivery_apoio.h"

namespace kvtest {
namespace {

constexpr int kVezes = 100;

const char* const kDados =
    "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) select n, 1, 'BAIRRO ' || n, 5, 4"
    "  from generate_series(1, 50) n;"
    "insert into clientes (cli_001, emp_001, cli_002, cli_012, cep_004, cli_008, cep_003, sit_001)"
    "  select n, 1, 'CLIENTE ' || n, '1199' || lpad(n::text, 7, '0'), 'RUA ' || n, n::text, 'BAIRRO ' || (n % 50 + 1), 4"
    "  from generate_series(1, 400) n;"
    "insert into clientes_enderecos (id, cliente, endereco, numero, bairro)"
    "  select n, n, 'AV ' || n, '1', n % 50 + 1 from generate_series(1, 400) n;"
    "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, b_taxa_entrega, cli_001,"
    "                   cliente_endereco, canal, confirmou_ifood, troco_novo, id_entregador, data_saida)"
    "  select 1000 + n, 1, 'D', case when n % 5 = 0 then 6 else 8 end, localtimestamp - n * interval '1 minute',"
    "         50, n % 7 <> 0, n % 400 + 1, case when n % 3 = 0 then n % 400 + 1 else 0 end, n % 3, true, 0,"
    "         case when n % 5 = 0 then 1 end, case when n % 5 = 0 then localtimestamp end"
    "  from generate_series(1, 500) n;"
    "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
    "  select 1000 + n, 1, i, 1, 1, 10, 10, 4 from generate_series(1, 500) n, generate_series(1, 3) i;"
    "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_situacao)"
    "  select 1000 + n, 1, 1, 20, 4 from generate_series(1, 500) n;"
    "analyze venda; analyze clientes; analyze clientes_enderecos; analyze bairro; analyze vendaitem;"
    "analyze venda_pag_antecipado;";

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DesempenhoPainelTest : public DeliveryFixture {};

TEST_F(DesempenhoPainelTest, DISABLED_TimedRefreshOf500Orders) {
  ExecutaSQLTexto(QString::fromLatin1(kDados));
  ScriptedDialogs d;
  auto f = abrirPainel();
  ASSERT_EQ(f->FCdsDelivery->RecordCount(), 343);  // the "Produção" tab of the 500 loaded

  std::vector<double> refresh, consulta;
  QString sql = TfrmControleDelivery::SqlPedidosDelivery(false, false);
  sql.replace(QStringLiteral(":empresa"), QStringLiteral("1"))
      .replace(QStringLiteral(":inicio"), QStringLiteral("current_date - 1"))
      .replace(QStringLiteral(":fim"), QStringLiteral("current_date + 2"));
  for (int i = 0; i < kVezes; ++i) {
    QElapsedTimer r;
    r.start();
    f->Timer1Timer();
    refresh.push_back(r.nsecsElapsed() / 1e6);
    r.restart();
    auto resultado = conn().exec(sql);
    consulta.push_back(r.nsecsElapsed() / 1e6);
    ASSERT_EQ(resultado->rows(), 500);
  }
  ASSERT_EQ(f->qrVendaDelivery->RecordCount(), 500);
  std::printf("painel de 500 pedidos, medianas: atualização (Timer1Timer) %.3f ms; consulta da lista só %.3f ms\n",
              mediana(refresh), mediana(consulta));
}

}  // namespace
}  // namespace kvtest
