// The price function and fraction share of a package step, as both package
// dialogs run it after every pick and deletion: each pass works from the
// rows' own prices, so a free option is a price like any other and a deleted
// row's price leaves no trace on the others.
#include <gtest/gtest.h>

#include "sales/entry/SelecaoPacote.h"

namespace {

struct Caso {
  const char* nome;
  int tipo;
  int funcao;
  QVector<LinhaPassoPacote> linhas;   // the rows left after the picks and deletions
  QVector<double> precos;             // valor_unit of each row
  QVector<double> quantidades;        // quantity of each row
  double fracionado;                  // valor_fracionado of the first row
};

TEST(PrecoPacote, EveryFunctionOverPicksAndDeletions) {
  const double t = 1.0 / 3;
  const Caso casos[] = {
      {"minimum of two", tpInteiro, fpMinimo, {{10, 1}, {14, 2}}, {10, 10}, {1, 2}, 10.0 / 3},
      {"minimum: a free option first", tpInteiro, fpMinimo, {{0, 1}, {12, 1}}, {0, 0}, {1, 1}, 0},
      {"minimum: a free option last", tpInteiro, fpMinimo, {{12, 1}, {0, 1}}, {0, 0}, {1, 1}, 0},
      {"minimum after the lowest was deleted", tpInteiro, fpMinimo, {{14, 1}, {12, 1}}, {12, 12}, {1, 1}, 4},
      {"mean of two", tpInteiro, fpMedia, {{10, 1}, {14, 1}}, {12, 12}, {1, 1}, 4},
      {"mean with a free option", tpInteiro, fpMedia, {{0, 1}, {14, 1}}, {7, 7}, {1, 1}, 7.0 / 3},
      {"mean after a deletion: the row's own price", tpInteiro, fpMedia, {{14, 1}}, {14}, {1}, 7},
      {"maximum of three", tpInteiro, fpMaximo, {{10, 1}, {14, 1}, {12, 1}}, {14, 14, 14}, {1, 1, 1}, 3.5},
      {"maximum after the highest was deleted", tpInteiro, fpMaximo, {{10, 1}, {12, 1}}, {12, 12}, {1, 1}, 4},
      {"sum keeps each price", tpInteiro, fpSoma, {{10, 3}, {14, 1}, {0, 1}}, {10, 14, 0}, {3, 1, 1}, 0},
      {"fraction: three share one unit", tpFracionado, fpMaximo, {{10, 1}, {14, 0.5}, {12, t}}, {14, 14, 14}, {t, t, t}, 3.5},
      {"fraction after a deletion: halves again", tpFracionado, fpMedia, {{10, t}, {14, t}}, {12, 12}, {0.5, 0.5}, 4},
      {"fraction with sum", tpFracionado, fpSoma, {{10, 1}, {14, 1}}, {10, 14}, {0.5, 0.5}, 0},
      {"fraction with the minimum, one row", tpFracionado, fpMinimo, {{8, 0.25}}, {8}, {1}, 4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QVector<PrecoLinhaPacote> r = CalcularPassoPacote(c.tipo, c.funcao, c.linhas);
    ASSERT_EQ(r.size(), c.linhas.size());
    for (int i = 0; i < r.size(); ++i) {
      EXPECT_DOUBLE_EQ(r[i].valorUnit, c.precos[i]) << "row " << i;
      EXPECT_DOUBLE_EQ(r[i].quantidade, c.quantidades[i]) << "row " << i;
    }
    EXPECT_NEAR(r[0].valorFracionado, c.fracionado, 1e-12);
  }
  EXPECT_TRUE(CalcularPassoPacote(tpFracionado, fpMedia, {}).isEmpty());
}

}  // namespace
