// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*Desempenho*'): adding the
// 50th item of a delivery order through the code line's insert (the item
// lock, the numbering, the row, its stock and the stored total) and reading
// the item list and its detail lines again, on orders that already hold 49
// items with add-ons and notes.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "itens_venda_apoio.h"

namespace kvtest {
namespace {

constexpr int kVezes = 60;

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DesempenhoItensTest : public ItensVendaFixture {};

TEST_F(DesempenhoItensTest, DISABLED_TheFiftiethItemOfAnOrder) {
  produto({.id = 9501, .nome = QStringLiteral("PIZZA"), .preco = 40, .categoria = 7});
  estoque(9501, 1, 1000000);
  ExecutaSQLTexto(QStringLiteral("insert into opcional (id_opcional, descricao, valor, id_empresa) values (31, 'BACON', 4, 1);"));
  std::vector<double> inserir, reler;
  const ItemCodigoDelivery item{.id_material = 9501, .quantidade = 1, .valor_unit = 40, .valor_total = 40,
                                .id_categoria = 7};
  for (int i = 0; i < kVezes; ++i) {
    auto f = novoPedido(1, 0);
    const int id = f->IdVenda();
    ExecutarSQLParametros(
        QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                       " ite_006) select :v, 1, n, 9501, 1, 40, 40, 4, case when n % 3 = 0 then 'SEM CEBOLA' end"
                       " from generate_series(1, 49) n"),
        ArrayDeVariant(id));
    ExecutarSQLParametros(
        QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
                       " select :v, 1, n, 31, 1, 4 from generate_series(1, 49, 2) n"),
        ArrayDeVariant(id));
    f->AbrirItens();
    QElapsedTimer t;
    t.start();
    f->Pedido().InserirItemCodigo(item);
    inserir.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    f->AbrirItens();
    reler.push_back(t.nsecsElapsed() / 1e6);
    ASSERT_EQ(f->qrItens->RecordCount(), 50);
  }
  std::printf("50.o item de um pedido delivery, medianas: inserção e total %.3f ms; releitura das listas %.3f ms;"
              " total %.3f ms\n",
              mediana(inserir), mediana(reler), mediana(inserir) + mediana(reler));
}

}  // namespace
}  // namespace kvtest
