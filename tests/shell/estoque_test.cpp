#include "shell/Estoque.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/Projeto.h"

namespace {

const QDateTime kAgora(QDate(2026, 3, 12), QTime(19, 45, 10));
const QDateTime kData(QDate(2026, 3, 1), QTime(8, 0, 0));

// A pizza (9001, own sector 2) whose technical sheet holds cheese (ingredient
// 9002, sector 3), sauce (9003, no sector) and yeast (9004, sector 4, no cost).
// Ingredients have an id space of their own: product 9002 is a soft drink.
class EstoqueTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    app::setClock([] { return kAgora; });
    conn().execScript(QStringLiteral(
        "delete from movimentoestoque; delete from setor_estoque_material; delete from historico_estoque;"
        "delete from movimento_estoque_composicao; delete from setor_estoque_composicao;"
        "delete from materiais_composicao; delete from composicao; delete from materiais;"
        "update empresas set b_atualiza_custo_material_composicao = false, config_vende_estoque_negativo = false;"
        "insert into materiais (mat_001, emp_001, mat_002, mat_008, mat_012, mat_006, mat_018, id_setor, sit_001) values"
        "  (9001, 1, 'PIZZA', 40, 10, 6, 0, 2, 4),"
        "  (9002, 1, 'REFRIGERANTE', 20, 0, 0, 0, 3, 4),"
        "  (9005, 1, 'SUCO', 8, 2, null, 0, 2, 4);"
        "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_setor, rendimento) values"
        "  (9002, 1, 'QUEIJO', 20, 3, 100), (9003, 1, 'MOLHO', 10, null, 100), (9004, 1, 'FERMENTO', null, 4, 100);"
        "insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) values"
        "  (9001, 1, 9002, 0.3), (9001, 1, 9003, 0.1), (9001, 1, 9004, 2);"
        "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values"
        "  (9002, 3, 1, 10), (9001, 2, 1, 5);"
        "insert into setor_estoque_composicao (id_composicao, id_setor, id_empresa, quantidade) values (9002, 3, 1, 10);"));
  }

  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  double estoque(int material, int setor) {
    return valor(QStringLiteral("select sum(quantidade) from setor_estoque_material where id_material = %1 "
                                "and id_setor = %2 and id_empresa = 1").arg(material).arg(setor))
        .toDouble();
  }
  double estoqueIngrediente(int composicao, int setor) {
    return valor(QStringLiteral("select sum(quantidade) from setor_estoque_composicao where id_composicao = %1 "
                                "and id_setor = %2 and id_empresa = 1").arg(composicao).arg(setor))
        .toDouble();
  }
  int linhasSetor(int material) {
    return valor(QStringLiteral("select count(*) from setor_estoque_material where id_material = %1").arg(material)).toInt();
  }
  int linhasSetorIngrediente(int composicao) {
    return valor(QStringLiteral("select count(*) from setor_estoque_composicao where id_composicao = %1").arg(composicao))
        .toInt();
  }
  int movimentos() { return valor(QStringLiteral("select count(*) from movimentoestoque")).toInt(); }
  int movimentosIngredientes() { return valor(QStringLiteral("select count(*) from movimento_estoque_composicao")).toInt(); }
  // One stock movement of the product with the arguments that matter here.
  void movimentar(int material, const char* tipo, double qtde, int setor, const char* kind = "M", int venda = 0,
                  double custo = 0, double preco = 0, bool atualizaPreco = false, QDateTime data = kData) {
    LancarMovimentoEstoque(material, QString::fromLatin1(tipo), QString(), qtde, 1, venda, 0, QString::fromLatin1(kind),
                           false, 0, custo, preco, data, atualizaPreco, setor, 0, 0);
  }
};

TEST_F(EstoqueTest, ExitOfAProductWithATechnicalSheetMovesItsIngredientsInTheirOwnSectors) {
  Projeto.iUsuario = 4;
  // A table order: the pizza leaves sector 5 (not its own sector 2); the caller
  // writes the history line beside the movement, as the sale screens do.
  LancarMovimentoEstoque(9001, QStringLiteral("s"), QStringLiteral("MESA 3"), 2, 77, 500, 3, QStringLiteral("M"), true,
                         0, 0, 0, kData, false, 5, 0, 0);
  RegistrarHistoricoEstoque(QStringLiteral("SAIDA"), QStringLiteral("MESAS"), 9001, 2, 80, 0, -1, 500, 3, QString());

  // The product's movement, then the ingredients' in their own table.
  auto r = conn().exec(QStringLiteral(
      "select id_material, quantidade, tipo_movimento, id_setor, id_venda, id_vendaitem, id_usuario, observacao, data, "
      "       id_fornecedor, valor_custo, valor_venda, id_setor_destino, id_nota_entrada "
      "  from movimentoestoque "
      "union all "
      "select id_composicao, quantidade, tipo_movimento, id_setor, id_venda, id_vendaitem, id_usuario, observacao, data, "
      "       id_fornecedor, valor_custo, valor_venda, id_setor_destino, id_nota_entrada "
      "  from movimento_estoque_composicao order by 1"));
  ASSERT_EQ(r->rows(), 4);
  EXPECT_EQ(movimentos(), 1);
  struct Linha {
    int material;
    double quantidade;
    QVariant setor;
  } esperadas[] = {
      {9001, 2, 5},
      {9002, 0.6, 3},           // 2 x 0.3 from the cheese's own sector
      {9003, 0.2, QVariant()},  // no sector: NULL in the movement ...
      {9004, 4, 4},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r->value(i, 0).toInt(), esperadas[i].material);
    EXPECT_DOUBLE_EQ(r->value(i, 1).toDouble(), esperadas[i].quantidade);
    EXPECT_EQ(r->value(i, 2).toString(), QStringLiteral("S"));
    EXPECT_EQ(r->isNull(i, 3), esperadas[i].setor.isNull());
    if (!esperadas[i].setor.isNull()) {
      EXPECT_EQ(r->value(i, 3).toInt(), esperadas[i].setor.toInt());
    }
    EXPECT_EQ(r->value(i, 4).toInt(), 500);
    EXPECT_EQ(r->value(i, 5).toInt(), 3);
    EXPECT_EQ(r->value(i, 6).toInt(), 4);  // the session user, not the 77 passed
    EXPECT_EQ(r->value(i, 7).toString(), QStringLiteral("MESA 3"));
    EXPECT_EQ(r->value(i, 8).toDateTime(), kData);
    EXPECT_TRUE(r->isNull(i, 9));
    EXPECT_DOUBLE_EQ(r->value(i, 10).toDouble(), 0);
    EXPECT_DOUBLE_EQ(r->value(i, 11).toDouble(), 0);
    EXPECT_TRUE(r->isNull(i, 12));
    EXPECT_EQ(r->value(i, 13).toInt(), 0);
  }
  EXPECT_DOUBLE_EQ(estoque(9001, 5), -2);  // created, negative
  EXPECT_DOUBLE_EQ(estoque(9001, 2), 5);   // its own sector untouched
  EXPECT_DOUBLE_EQ(estoqueIngrediente(9002, 3), 9.4);
  EXPECT_DOUBLE_EQ(estoqueIngrediente(9003, 0), -0.2);  // ... and the sector-0 row
  EXPECT_DOUBLE_EQ(estoqueIngrediente(9004, 4), -4);
  // Product 9002 shares the cheese's id, not its stock, and keeps its price.
  EXPECT_DOUBLE_EQ(estoque(9002, 3), 10);
  EXPECT_EQ(linhasSetor(9002), 1);
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select mat_008 from materiais where mat_001 = 9002")).toDouble(), 20);

  auto h = conn().exec(QStringLiteral("select tipo, modulo, qtde, id_produto, total, fornecedor, id_venda, id_vendaitem, "
                                      "usuario, data from historico_estoque"));
  ASSERT_EQ(h->rows(), 1);
  EXPECT_EQ(h->value(0, 0).toString(), QStringLiteral("SAIDA"));
  EXPECT_EQ(h->value(0, 1).toString(), QStringLiteral("MESAS"));
  EXPECT_DOUBLE_EQ(h->value(0, 2).toDouble(), 2);
  EXPECT_EQ(h->value(0, 3).toInt(), 9001);
  EXPECT_DOUBLE_EQ(h->value(0, 4).toDouble(), 80);
  EXPECT_EQ(h->value(0, 5).toInt(), -1);
  EXPECT_EQ(h->value(0, 6).toInt(), 500);
  EXPECT_EQ(h->value(0, 7).toInt(), 3);
  EXPECT_EQ(h->value(0, 8).toInt(), 4);
  EXPECT_EQ(h->value(0, 9).toDateTime(), kAgora);
}

// An ingredient entered by the ingredient screens, a purchase invoice or a
// transfer: its movement and stock in the ingredient tables, in its own sector
// unless the caller names one, and no technical sheet followed (not even the
// sheet of the product that has the same id).
TEST_F(EstoqueTest, AnIngredientMovesInTheIngredientTablesOnly) {
  conn().exec(QStringLiteral("insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) "
                             "values (9002, 1, 9003, 0.5)"));
  LancarMovimentoEstoque(conn(), {.idMaterial = 9002, .sTipoMovimento = QStringLiteral("E"),
                                  .sObservacao = QStringLiteral("Nota: 12"), .dQuantidade = 3,
                                  .sTipo = QStringLiteral("c"), .bMovimentarComposicao = true, .idFornecedor = 8,
                                  .dValorCusto = 2.5, .dValorVenda = 4, .dData = kData, .idNotaEntrada = 12});
  LancarMovimentoEstoque(conn(), {.idMaterial = 9002, .sTipoMovimento = QStringLiteral("S"), .dQuantidade = 1,
                                  .sTipo = QStringLiteral("C"), .dData = kData, .idSetor = 3, .idSetorDestino = 7});
  LancarMovimentoEstoque(conn(), {.idMaterial = 9002, .sTipoMovimento = QStringLiteral("E"), .dQuantidade = 1,
                                  .sTipo = QStringLiteral("C"), .dData = kData, .idSetor = 7});

  EXPECT_DOUBLE_EQ(estoqueIngrediente(9002, 3), 12);  // 10 + 3 in its own sector - 1 transferred
  EXPECT_DOUBLE_EQ(estoqueIngrediente(9002, 7), 1);
  EXPECT_EQ(linhasSetorIngrediente(9003), 0);  // no sheet followed
  EXPECT_EQ(movimentos(), 0);
  EXPECT_DOUBLE_EQ(estoque(9002, 3), 10);
  EXPECT_EQ(linhasSetor(9002), 1);
  auto r = conn().exec(QStringLiteral(
      "select id_composicao, id_setor, id_setor_destino, id_fornecedor, valor_custo, valor_venda, id_nota_entrada, "
      "       observacao from movimento_estoque_composicao order by id_movimento"));
  ASSERT_EQ(r->rows(), 3);
  EXPECT_EQ(r->value(0, 0).toInt(), 9002);
  EXPECT_EQ(r->value(0, 1).toInt(), 3);
  EXPECT_TRUE(r->isNull(0, 2));
  EXPECT_EQ(r->value(0, 3).toInt(), 8);
  EXPECT_DOUBLE_EQ(r->value(0, 4).toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(r->value(0, 5).toDouble(), 4);
  EXPECT_EQ(r->value(0, 6).toInt(), 12);
  EXPECT_EQ(r->value(0, 7).toString(), QStringLiteral("Nota: 12"));
  EXPECT_EQ(r->value(1, 2).toInt(), 7);  // the transfer's destination, recorded
  // The ingredient's cost is its own; the movement does not change it.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select valor_custo from composicao where id_composicao = 9002")).toDouble(), 20);
}

TEST_F(EstoqueTest, SectorRowsAddUpAndAreCreatedWhenMissing) {
  movimentar(9005, "E", 3, 7);  // no row for sector 7 yet
  EXPECT_DOUBLE_EQ(estoque(9005, 7), 3);
  movimentar(9005, "S", 1.5, 7);
  movimentar(9005, "X", 0.5, 7);  // any type but "E" takes out
  EXPECT_DOUBLE_EQ(estoque(9005, 7), 1);
  EXPECT_EQ(linhasSetor(9005), 1);
  movimentar(9005, "S", 2, 0);  // no sector: the sector-0 row
  movimentar(9005, "S", 1, -1);
  EXPECT_DOUBLE_EQ(estoque(9005, 0), -3);
  EXPECT_EQ(linhasSetor(9005), 2);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentoestoque where id_material = 9005 and id_setor is null")).toInt(), 2);
  // A NULL stored quantity counts as 0.
  conn().exec(QStringLiteral("update setor_estoque_material set quantidade = null where id_material = 9005 and id_setor = 7"));
  movimentar(9005, "E", 2, 7);
  EXPECT_DOUBLE_EQ(estoque(9005, 7), 2);
}

TEST_F(EstoqueTest, PricesCostsAndMarginOfTheProduct) {
  auto produto = [this] {
    auto r = conn().exec(QStringLiteral("select mat_008, mat_012, mat_018 from materiais where mat_001 = 9005"));
    return QStringLiteral("%1/%2/%3").arg(r->value(0, 0).toDouble()).arg(r->value(0, 1).toDouble()).arg(r->value(0, 2).toDouble(), 0, 'f', 4);
  };
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* kind;
    int venda;
    double custo, preco;
    bool atualizaPreco;
    const char* esperado;  // mat_008/mat_012/mat_018
  } casos[] = {
      // A purchase entry without a sale: new cost, new price, margin (12 / 3 - 1) x 100.
      {"entrada de compra", "E", "M", 0, 3, 12, true, "12/3/300.0000"},
      {"preco sem a flag", "E", "M", 0, 4, 15, false, "12/4/200.0000"},
      {"preco e custo zero", "E", "M", 0, 0, 0, true, "12/4/200.0000"},
      // A return to stock of a cancelled item (a sale): the margin stays.
      {"devolucao de venda", "E", "M", 55, 6, 0, false, "12/6/200.0000"},
      {"saida", "S", "M", 0, 8, 0, false, "12/8/200.0000"},
      // An ingredient movement never touches the prices, even for a product id.
      {"como ingrediente", "E", "C", 0, 1, 99, true, "12/8/200.0000"},
      {"manual", "E", "m", 0, 0, 0, false, "12/8/50.0000"},
  };
  for (const Caso& c : casos) {
    movimentar(9005, c.tipo, 1, 2, c.kind, c.venda, c.custo, c.preco, c.atualizaPreco);
    EXPECT_EQ(produto(), QString::fromLatin1(c.esperado)) << c.nome;
  }
  // Sale price and cost are recorded in the movement whatever happens to the product.
  EXPECT_DOUBLE_EQ(
      valor(QStringLiteral("select valor_venda from movimento_estoque_composicao where valor_custo = 1")).toDouble(), 99);
  EXPECT_EQ(movimentos(), 6);  // the ingredient's row is not among the product's
}

TEST_F(EstoqueTest, DateOneStandsForTheLocalNow) {
  movimentar(9005, "E", 1, 2, "M", 0, 0, 0, false, DataHoraAtualMovimento());
  movimentar(9005, "E", 1, 2, "M", 0, 0, 0, false, QDateTime(QDate(1899, 12, 31), QTime(0, 0, 1)));
  auto r = conn().exec(QStringLiteral("select data from movimentoestoque order by id_movimento"));
  EXPECT_EQ(r->value(0, 0).toDateTime(), kAgora);
  EXPECT_EQ(r->value(1, 0).toDateTime(), QDateTime(QDate(1899, 12, 31), QTime(0, 0, 1)));
  // The ingredients of a sheet get the same replaced date.
  LancarMovimentoEstoque(9001, QStringLiteral("S"), QString(), 1, 1, 0, 0, QStringLiteral("M"), true, 0, 0, 0,
                         DataHoraAtualMovimento(), false, 2, 0, 0);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentoestoque where data = '2026-03-12 19:45:10'")).toInt(), 2);
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimento_estoque_composicao where data = '2026-03-12 19:45:10'"))
                .toInt(),
            3);
}

TEST_F(EstoqueTest, IngredientEntryKeepsTheCostOfTheProductsThatUseIt) {
  // Sheet cost from the ingredients' own cost: 0.3 x 20 + 0.1 x 10 (the yeast
  // has no cost); product 9002's price has nothing to do with the cheese.
  conn().exec(QStringLiteral("update materiais set mat_008 = 999 where mat_001 = 9002"));
  EXPECT_DOUBLE_EQ(CustoComposicao(9001), 7);
  EXPECT_DOUBLE_EQ(CustoComposicao(9005), 0);  // no sheet

  // With the company switch off an ingredient entry changes no product.
  movimentar(9002, "E", 1, 3, "C");
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select mat_006 from materiais where mat_001 = 9001")).toDouble(), 6);

  conn().exec(QStringLiteral("update empresas set b_atualiza_custo_material_composicao = true"));
  conn().exec(QStringLiteral("update composicao set valor_custo = 30 where id_composicao = 9002"));
  movimentar(9002, "S", 1, 3, "C");  // an exit does not recompute
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select mat_006 from materiais where mat_001 = 9001")).toDouble(), 6);
  movimentar(9002, "E", 1, 3, "C");
  // New sheet cost 0.3 x 30 + 0.1 x 10 = 10; margin 40 / (10 + 10) - 1 = 100 %.
  auto r = conn().exec(QStringLiteral("select mat_006, mat_018 from materiais where mat_001 = 9001"));
  EXPECT_DOUBLE_EQ(r->value(0, 0).toDouble(), 10);
  EXPECT_NEAR(r->value(0, 1).toDouble(), 100, 1e-9);

  // A product without a positive price keeps its old sheet cost.
  conn().exec(QStringLiteral("update materiais set mat_008 = 0 where mat_001 = 9001"));
  conn().exec(QStringLiteral("update composicao set valor_custo = 50 where id_composicao = 9002"));
  RecalcularCustoComposicao(9002);
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select mat_006 from materiais where mat_001 = 9001")).toDouble(), 10);
}

TEST_F(EstoqueTest, HistoryLineCutsTheNoteAndKeepsMinusOne) {
  Projeto.iUsuario = 3;
  RegistrarHistoricoEstoque(QStringLiteral("ENTRADA"), QStringLiteral("DEVOLUCAO"), 9005, 1.5, 12, 2, -1, -1, -1,
                            QString(250, QLatin1Char('x')));
  auto r = conn().exec(QStringLiteral("select length(obs), fornecedor, id_venda, id_vendaitem, usuario, custo from historico_estoque"));
  EXPECT_EQ(r->value(0, 0).toInt(), 200);
  EXPECT_EQ(r->value(0, 1).toInt(), -1);
  EXPECT_EQ(r->value(0, 2).toInt(), -1);
  EXPECT_EQ(r->value(0, 3).toInt(), -1);
  EXPECT_EQ(r->value(0, 4).toInt(), 3);
  EXPECT_DOUBLE_EQ(r->value(0, 5).toDouble(), 2);
}

// The company switch is the settings screen's "Não permitir vender produto com
// estoque zerado": true forbids selling below zero.
TEST_F(EstoqueTest, NegativeStockIsBlockedWhenTheCompanyForbidsIt) {
  EXPECT_FALSE(BloquearEstoqueNegativo());
  conn().exec(QStringLiteral("update empresas set config_vende_estoque_negativo = true"));
  EXPECT_TRUE(BloquearEstoqueNegativo());
  Projeto.iEmp = 99;  // no company row: nothing forbidden
  EXPECT_FALSE(BloquearEstoqueNegativo());
}

TEST_F(EstoqueTest, ACallersTransactionTakesTheWholeMovementBack) {
  {
    db::TransactionScope tx(conn());
    LancarMovimentoEstoque(9001, QStringLiteral("S"), QString(), 1, 1, 0, 0, QStringLiteral("M"), true, 0, 0, 0, kData,
                           false, 8, 0, 0);
    EXPECT_TRUE(conn().InTransaction());  // the routine joined it, and left it open
    EXPECT_EQ(movimentos() + movimentosIngredientes(), 4);
  }  // no commit: rolled back
  EXPECT_EQ(movimentos() + movimentosIngredientes(), 0);
  EXPECT_EQ(linhasSetor(9001), 1);
  EXPECT_EQ(linhasSetorIngrediente(9003), 0);
}

// Another terminal is creating the same sector row (it holds the creation lock
// and has inserted, not yet committed). Our movement finds no row, waits for
// the lock, and then adds to the row the other one created instead of creating
// a second one.
TEST_F(EstoqueTest, TwoTerminalsCreatingTheSameSectorRowMakeOneRow) {
  auto outra = database().connect();
  outra->StartTransaction();
  outra->exec(QStringLiteral("select pg_advisory_xact_lock(hashtext('setor_estoque_material'), 9005)"));
  outra->exec(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) "
                             "values (9005, 7, 1, 10)"));
  const int pid = conn().backendPid();
  std::thread terminal([this] { movimentar(9005, "E", 3, 7); });
  bool esperando = false;
  for (int i = 0; i < 60000 && !esperando; ++i) {
    esperando = outra->exec(QStringLiteral("select count(*) from pg_locks where pid = $1 and not granted"), {pid})
                    ->value(0, 0)
                    .toInt() > 0;
    if (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  outra->Commit();
  terminal.join();
  EXPECT_TRUE(esperando);
  EXPECT_EQ(linhasSetor(9005), 1);
  EXPECT_DOUBLE_EQ(estoque(9005, 7), 13);
}

}  // namespace
