// The main road's four operations against a bare libpq replay of their own
// statements (Reproducao.h), on the test fixtures' data: 50 codes typed into
// the checkout, a table order of 20 items confirmed, a table sale of 20 items
// closed with three payments, one refresh of a map of 200 tables (60 of them
// occupied). Run by hand (bash bench/run.sh --operacoes); no test runs it.
#include <gtest/gtest.h>

#include "FechamentoFixture.h"
#include "Reproducao.h"
#include "mapa_apoio.h"
#include "montar_apoio.h"
#include "pdv_apoio.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

// KV_PARES sets the number of pairs. With the default of 15, pairs 0, 2 up to 14 start with the
// program, so it goes first 8 times and the replay 7 times.
int pares() { return qEnvironmentVariableIsSet("KV_PARES") ? qEnvironmentVariableIntValue("KV_PARES") : 15; }

// ------------------------------------------------------------------ checkout

class CheckoutBench : public PdvFixture {};

// Types fifty different codes, one call of entrar each, into a checkout opened again for every
// run. The products get ids 9400 to 9449 and codes 7891000 to 7891049, the index padded to three
// digits. The 300 statements given as the minimum come to 6 per code.
TEST_F(CheckoutBench, CinquentaCodigos) {
  for (int i = 0; i < 50; ++i)
    produtoPdv({.id = 9400 + i, .nome = QStringLiteral("PRODUTO %1").arg(i), .preco = 2.5 + i,
                .codigo = QStringLiteral("7891%1").arg(i, 3, 10, QLatin1Char('0'))});
  SincronizarRelogioServidor(conn());  // signed in
  std::unique_ptr<TfrmPDV> f;
  auto preparar = [&] {
    // The previous form is destroyed before the rows it worked on are deleted, and a new one is
    // opened only when the tables are ready. The stock goes back to 1000 of each product, so no
    // run starts with the stock an earlier one left.
    f.reset();
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda; delete from movimentoestoque;"
                                     " delete from historico_estoque; delete from setor_estoque_material;"
                                     " insert into setor_estoque_material (id_material, id_setor, id_empresa,"
                                     " quantidade) select mat_001, 1, 1, 1000 from materiais where mat_001 between"
                                     " 9400 and 9449; analyze vendaitem;"));
    f = abrir();
  };
  kvbench::Medir("caixa: 50 códigos digitados um a um", 300, pares(), conn(), preparar, [&] {
    for (int i = 0; i < 50; ++i) entrar(*f, QStringLiteral("7891%1").arg(i, 3, 10, QLatin1Char('0')));
  });
  // Counts what the last run left, since each preparation empties vendaitem. With 15 pairs the
  // last run is a replay, so this also shows that the replay inserted its 50 rows.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem")), 50);
}

// ------------------------------------------------------------------ table confirm

class ConfirmacaoBench : public MontarItensFixture {};

// Times only the confirmation of an order of 20 items; opening the form and adding the items
// belong to the preparation. The products are spread over sectors 1 to 3 and printers 0 to 3, so
// product 9405 gets sector 3 and printer 1.
TEST_F(ConfirmacaoBench, VinteItens) {
  for (int i = 0; i < 20; ++i)
    produto({.id = 9400 + i, .nome = QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')), .preco = 10.0 + i,
             .setor = 1 + i % 3, .impressora = i % 4});
  SincronizarRelogioServidor(conn());
  std::unique_ptr<TfrmMontarItensMesa> f;
  auto preparar = [&] {
    // Sale 700 is reused by every run, so its items go before the order is built again; otherwise
    // the count at the end would grow by 20 with each run. The form is dropped first and opened on
    // the emptied sale.
    f.reset();
    conn().execScript(QStringLiteral("delete from vendaitem where ven_001 = 700; delete from historico_estoque;"
                                     " delete from movimentoestoque; delete from vendaitemopcional;"
                                     " analyze vendaitem;"));
    f = abrir();
    // Quantities cycle through 1, 2 and 3.
    for (int i = 0; i < 20; ++i) adicionar(*f, 9400 + i, QString::number(1 + i % 3));
  };
  // The lambda holds f by reference and so clicks on the form the latest preparation opened, not
  // on one already destroyed.
  kvbench::Medir("mesa: confirmar 20 itens", 8, pares(), conn(), preparar, [&] { f->btConfirmarClick(); });
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")), 20);
}

// ------------------------------------------------------------------ closing

class FechamentoBench : public FechamentoTest {};

// Closes the same sale 700 again and again, so the preparation has to undo a whole closing: its
// records, the cash totals, the state of the table and of the sale, and the payments held by the
// form.
TEST_F(FechamentoBench, VinteItensTresPagamentos) {
  ScriptedDialogs d;
  QStringList linhas;
  // Twenty lines of 4.5 come to 90, the value the preparation puts in ven_009. The products
  // alternate among 100, 101 and 102.
  for (int i = 1; i <= 20; ++i) linhas << QStringLiteral("(700, 1, %1, %2, 1, 4.5, 4.5, 4, 'N')").arg(i).arg(100 + i % 3);
  const QString itens = QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003,"
                                       " ite_005, sit_001, ite_012) values ") +
                        linhas.join(QStringLiteral(", ")) + QLatin1Char(';');
  auto preparar = [&] {
    conn().execScript(QStringLiteral("delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
                                     " delete from vendaitem; update mesa set id_venda = 700, sit_001 = 4;"
                                     " update venda set sit_001 = 8, numero_cupom = null, ven_009 = 90"
                                     " where ven_001 = 700;"
                                     " update caixa set qtde_vendas = 0, qtde_vendas_mesas = 0, total_mesas = 0;") +
                      itens);
    // The payments live in a data set of the form, which the script does not reach. Without
    // emptying it, the second run would start with six payments instead of three.
    lista->cdsParcelasPagamentos.EmptyDataSet();
    pagar(kDinheiro, 50);
    pagar(kCredito, 30);
    pagar(kPix, 20);
  };
  kvbench::Medir("fechamento: 20 itens, 3 pagamentos", 9, pares(), conn(), preparar,
                 [&] { ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada); });
}

// ------------------------------------------------------------------ table map

class MapaBench : public MapaMesasFixture {};

// Times one tick of the map's timer on a map opened once and kept for all the runs. Tables 1 to 60
// point to sales 10001 to 10060, each with 5 items of 10, which matches the 50 in ven_009; the
// other 140 tables get no sale.
TEST_F(MapaBench, DuzentasMesasSessentaOcupadas) {
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
  produto(9301, QStringLiteral("CERVEJA"), 10);
  // The sales are dated 1 to 60 minutes back, so the occupied tables differ in age. The closing
  // analyze gives the planner statistics of the new rows before anything is timed.
  conn().execScript(QStringLiteral(
      "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001)"
      "  select n, 1, 'MESA ' || n, n, 4 from generate_series(1, 200) n;"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, desconto_total, ven_025, ven_027)"
      "  select 10000 + n, 1, 'M', 8, localtimestamp - n * interval '1 minute', 50, 0, n, 'CLIENTE ' || n"
      "  from generate_series(1, 60) n;"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
      "  select 10000 + n, 1, i, 9301, 1, 10, 10, 4, 'N' from generate_series(1, 60) n, generate_series(1, 5) i;"
      "update mesa set id_venda = 10000 + mes_001 where mes_001 <= 60 and emp_001 = 1;"
      "analyze mesa; analyze venda; analyze vendaitem;"));
  auto mapa = abrirMapa();
  // Stops here if the map does not show exactly the 200 tables, since times taken on another load
  // would mean nothing.
  ASSERT_EQ(mapa->qrVendaMesa->RecordCount(), 200);
  // The preparation is empty: every run and every replay works on the rows inserted above.
  kvbench::Medir("mapa: 200 mesas, 60 ocupadas (uma atualização)", 2, pares(), conn(), [] {},
                 [&] { mapa->Timer1Timer(); });
}

}  // namespace
}  // namespace kvtest
