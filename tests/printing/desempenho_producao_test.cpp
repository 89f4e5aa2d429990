// Benchmarks, not timed tests (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*DesempenhoProducao*'): one
// call of the production print over a sale of 100 items in five sectors
// (notes, add-ons and ingredients on some), on printers that take the text at
// once, and how long composing, printing and marking take; and one run of the
// kitchen timer over 200 waiting items in 20 sales.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "printing/TicketProducao.h"
#include "printing/TicketProducaoTimer.h"
#include "printing/impressoras_teste.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

// Both benchmarks build on this fixture: SetUp lays down the products, ingredients and printer
// sections once per test, and the sales are inserted afterwards, inside each test's rounds.
class DesempenhoProducaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The deletes leave known ids: 40 products whose mat_021 cycles through 1 to 5 (g = 7 gives
    // 3), each linked to ingredients 1 to 3, so 120 links.
    conn().execScript(QStringLiteral(R"SQL(
      delete from vendaitemopcional; delete from vendaitem; delete from venda; delete from materiais;
      delete from composicao; delete from materiais_composicao;
      insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, mat_021, tipo_produto)
        select g, 1, 'PRODUTO ' || g, 1, 1, 1 + g % 5, 0 from generate_series(1, 40) g;
      insert into composicao (id_composicao, id_empresa, descricao, id_unidade)
        select g, 1, 'INGREDIENTE ' || g, 1 from generate_series(1, 5) g;
      insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade)
        select m, 1, c, 1 from generate_series(1, 40) m, generate_series(1, 3) c;
    )SQL"));
    for (const char* s : {"PIZZA", "COZINHA", "BAR", "ESPETOS", "OUTROS"})
      imptest::SecaoImpressora(QString::fromLatin1(s), 48);
    GravarGeralBoolean(QStringLiteral("CKIMPRIMIRINGREDIENTESCOZINHAMESA"), true);
  }
  void criarVenda(int id) {
    // One sale of 100 items, with ite_013 = 1 + g % 5 putting 20 in each sector. Every fourth item
    // has a note, items 1, 4, ... 100 (34 of them) get an add-on, and g % 10 in (1, 2) makes ten
    // pairs sharing an item_fracionado number: 11 and 12 both get 2. arg(id) fills all three %1
    // markers; the modulo signs are followed by a space, so they are not taken as markers.
    conn().execScript(QStringLiteral(R"SQL(
      insert into venda (ven_001, emp_001, ven_023, ven_024, ven_027, sit_001) values (%1, 1, 'N', 'M', 'mesa', 8);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_006, ite_008,
                             ite_011, ite_013, sit_001, item_fracionado, tipo_produto)
        select %1, 1, g, 1 + g % 40, 1 + g % 3, 1 + g % 3, case when g % 4 = 0 then 'SEM CEBOLA' end, 'N', 'D',
               1 + g % 5, 4, case when g % 10 in (1, 2) then g / 10 + 1 else 0 end, 0
          from generate_series(1, 100) g;
      insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde)
        select %1, 1, g, 1 + (g + 7) % 40, 1 from generate_series(1, 100, 3) g;
    )SQL").arg(id));
  }
};

TEST_F(DesempenhoProducaoTest, DISABLED_DesempenhoProducaoDeUmaVendaDeCemItensEmCincoSetores) {
  constexpr int kRodadas = 20;
  std::vector<double> montar, total;
  for (int r = 0; r < kRodadas; ++r) {
    // A new id each round keeps earlier sales in the table, which the final count relies on.
    const int id = 5000 + r;
    criarVenda(id);
    QElapsedTimer relogio;
    relogio.start();
    const PlanoProducao plano = MontarTicketsProducao(id, false);
    montar.push_back(relogio.nsecsElapsed() / 1e6);
    ASSERT_EQ(plano.tickets.size(), 5);

    // Puts this sale's items back to the flags they were inserted with, so the full call starts
    // from the same state as the composing one. The filter on ven_001 matters: without it the
    // marks of earlier rounds would be wiped and the last check would fail.
    conn().execScript(QStringLiteral("update vendaitem set ite_008 = 'N', ite_011 = 'D' where ven_001 = %1").arg(id));
    imptest::Impressoras imp;
    // Restarted after the update and the printer set-up, so neither is counted. The full call
    // composes again, so its time includes that work too.
    relogio.restart();
    ImprimePedidoProducaoDiretaNovo(id, false);
    total.push_back(relogio.nsecsElapsed() / 1e6);
    ASSERT_EQ(imp.jobs.size(), 5);
  }
  // Takes the vector by value, so sorting leaves the caller's order alone. With 20 rounds it
  // returns index 10, the upper of the two middle values.
  const auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("Uma chamada, 100 itens em 5 setores (%d rodadas): compor %7.3f ms, chamada inteira %7.3f ms (medianas)\n",
              kRodadas, mediana(montar), mediana(total));
  // All rounds together: 20 sales of 100 items, so 2000 rows must be marked.
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from vendaitem where ite_008 = 'S'"))->value(0, 0).toInt(),
            100 * kRodadas);
}

}  // namespace

// The kitchen timer's run: 20 sales of 10 waiting items each (200 items, five
// sectors), composed, printed on a worker's own printer object and marked in one call.
TEST_F(DesempenhoProducaoTest, DISABLED_DesempenhoDeUmaRodadaDoTimerDeDuzentosItensEmVinteVendas) {
  constexpr int kRodadas = 10;
  std::vector<double> total;
  for (int r = 0; r < kRodadas; ++r) {
    // Sales are wiped and reinserted under the same ids each round, so every run meets exactly 200
    // waiting items. Within a sale, g = 1 to 10 gives two items per sector.
    conn().execScript(QStringLiteral(R"SQL(
      delete from vendaitemopcional; delete from vendaitem; delete from venda;
      insert into venda (ven_001, emp_001, ven_023, ven_024, ven_027, sit_001)
        select v, 1, 'N', 'M', 'mesa', 8 from generate_series(6001, 6020) v;
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_006, ite_008,
                             ite_011, ite_013, sit_001, item_fracionado, tipo_produto)
        select v, 1, g, 1 + (v + g) % 40, 1 + g % 3, 1 + g % 3, case when g % 4 = 0 then 'SEM CEBOLA' end, 'N', 'S',
               1 + g % 5, 4, 0, 0
          from generate_series(6001, 6020) v, generate_series(1, 10) g;
    )SQL"));
    imptest::Impressoras imp;
    // Declared after imp, so it is destroyed first; the call below only borrows it by reference.
    std::unique_ptr<dev::PosPrinter> propria = imp.nova();
    QElapsedTimer relogio;
    relogio.start();
    const QVector<ResultadoTicketProducao> r1 = ImprimirTicketsProducao({.conexao = conn(), .impressora = *propria, .idEmpresa = 1}, true);
    total.push_back(relogio.nsecsElapsed() / 1e6);
    ASSERT_EQ(r1.size(), 100);  // 20 sales x 5 sectors
    ASSERT_EQ(imp.jobs.size(), 100);
  }
  // Sorting in place serves both figures: the middle element and, at the front, the minimum.
  std::sort(total.begin(), total.end());
  std::printf("Uma rodada do timer de produção, 200 itens em 20 vendas (%d rodadas): mediana %7.3f ms, mínimo %7.3f ms\n",
              kRodadas, total[total.size() / 2], total.front());
  // Counts 200, not 2000, because only the last round's rows remain. They went in with ite_008 'N'
  // and ite_011 'S', so both flags must have flipped.
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from vendaitem where ite_008 = 'S' and ite_011 = 'N'"))->value(0, 0).toInt(),
            200);
}
