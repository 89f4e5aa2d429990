// The price rules of a fractioned item over plain parts: every combination of
// the dearest-part (H) and 70 %-across-categories (S) switches with two to
// four parts of one or of mixed categories, rounding to the even cent,
// deletions (the parts going back to their own prices), and the minimum
// charge of a fractional quantity at and around 0.7.
#include <gtest/gtest.h>

#include <QVector>
#include <initializer_list>

#include "sales/entry/RegrasFracionado.h"

namespace {

struct Parte {
  int categoria;
  double preco;
};

struct Caso {
  const char* nome;
  bool H, S;
  QVector<Parte> partes;
  QVector<int> excluir;           // positions (0-based, in the order given) deleted afterwards, one by one
  QVector<double> valorUnit;      // after the last recalculation
  QVector<double> valorFracionado;
  double item;                    // the item value shown
  bool setenta;                   // every part flagged by the 70 % rule
};

TEST(RegrasFracionado, EverySwitchCombinationPartCountAndDeletion) {
  const double t = 1.0 / 3.0;
  const Caso casos[] = {
      // two parts, one category
      {"H off S off", false, false, {{1, 40}, {1, 50}}, {}, {40, 50}, {20, 25}, 45, false},
      {"H on S off", true, false, {{1, 40}, {1, 50}}, {}, {50, 50}, {25, 25}, 50, false},
      {"H off S on, one category", false, true, {{1, 40}, {1, 50}}, {}, {40, 50}, {20, 25}, 45, false},
      {"H on S on, one category", true, true, {{1, 40}, {1, 50}}, {}, {40, 50}, {22.5, 22.5}, 45, false},
      // two parts, mixed categories
      {"H off S off, mixed", false, false, {{1, 40}, {2, 50}}, {}, {40, 50}, {20, 25}, 45, false},
      {"H on S off, mixed", true, false, {{1, 40}, {2, 50}}, {}, {50, 50}, {25, 25}, 50, false},
      {"H off S on, mixed", false, true, {{1, 40}, {2, 50}}, {}, {56, 70}, {28, 35}, 63, true},
      {"H on S on, mixed", true, true, {{1, 40}, {2, 50}}, {}, {56, 70}, {31.5, 31.5}, 63, true},
      // three parts
      {"three, H off", false, false, {{1, 30}, {1, 40}, {1, 50}}, {}, {30, 40, 50}, {10, 40 * t, 50 * t}, 40, false},
      {"three, H on S on, one category", true, true, {{1, 30}, {1, 40}, {1, 50}}, {}, {30, 40, 50},
       {40 * t, 40 * t, 40 * t}, 40, false},
      {"three, H on S off", true, false, {{1, 30}, {2, 40}, {1, 50}}, {}, {50, 50, 50}, {50 * t, 50 * t, 50 * t}, 50,
       false},
      {"three, H off S on, mixed", false, true, {{1, 30}, {2, 40}, {1, 50}}, {}, {63, 84, 105}, {21, 28, 35}, 84,
       true},
      // four parts
      {"four, H off S on, mixed", false, true, {{1, 20}, {1, 30}, {2, 40}, {2, 50}}, {}, {56, 84, 112, 140},
       {14, 21, 28, 35}, 98, true},
      {"four, H on S on, mixed", true, true, {{1, 20}, {1, 30}, {2, 40}, {2, 50}}, {}, {56, 84, 112, 140},
       {24.5, 24.5, 24.5, 24.5}, 98, true},
      {"four, H on S off", true, false, {{1, 20}, {1, 30}, {2, 40}, {2, 50}}, {}, {50, 50, 50, 50},
       {12.5, 12.5, 12.5, 12.5}, 50, false},
      {"four, H off S off", false, false, {{1, 20}, {1, 30}, {2, 40}, {2, 50}}, {}, {20, 30, 40, 50},
       {5, 7.5, 10, 12.5}, 35, false},
      // the average to the even cent (H on, S on)
      {"half cent down to even", true, true, {{1, 10.00}, {1, 10.01}}, {}, {10.00, 10.01}, {5.00, 5.00}, 10.00, false},
      {"half cent up to even", true, true, {{1, 10.01}, {1, 10.02}}, {}, {10.01, 10.02}, {5.01, 5.01}, 10.02, false},
      // deletions start again from each part's own price
      {"the dearest part deleted", true, false, {{1, 40}, {1, 50}, {1, 30}}, {1}, {40, 40}, {20, 20}, 40, false},
      {"the last part of another category deleted", false, true, {{1, 40}, {2, 50}, {1, 45}}, {1}, {40, 45},
       {20, 22.5}, 42.5, false},
      {"down to one part", false, false, {{1, 40}, {1, 50}}, {0}, {50}, {50}, 50, false},
      {"every part deleted", true, true, {{1, 40}, {2, 50}}, {0, 0}, {}, {}, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QVector<ParteFracionada> partes;
    double item = 0;
    for (const Parte& p : c.partes) {
      partes.push_back({.id_categoria = p.categoria, .valor_unit_ref = p.preco});
      item = RecalcularFracionado(partes, c.H, c.S);
    }
    for (int i : c.excluir) {
      partes.remove(i);
      item = RecalcularFracionado(partes, c.H, c.S);
    }
    ASSERT_EQ(partes.size(), c.valorUnit.size());
    EXPECT_NEAR(item, c.item, 1e-9);
    for (int i = 0; i < partes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(partes[i].nro_item, i + 1);
      EXPECT_NEAR(partes[i].quantidade, 1.0 / partes.size(), 1e-12);
      EXPECT_NEAR(partes[i].valor_unit, c.valorUnit[i], 1e-9);
      EXPECT_NEAR(partes[i].valor_fracionado, c.valorFracionado[i], 1e-9);
      EXPECT_EQ(partes[i].b_70pc_valor_unit, c.setenta);
      EXPECT_DOUBLE_EQ(partes[i].valor_unit_ref, c.partes[i + (c.excluir.isEmpty() || i < c.excluir[0] ? 0 : 1)].preco);
    }
  }
}

TEST(RegrasFracionado, TheSeventyPercentRuleAloneAndTheCategoryTest) {
  QVector<ParteFracionada> partes{{.id_categoria = 1, .valor_unit_ref = 40, .valor_unit = 40},
                                  {.id_categoria = 1, .valor_unit_ref = 50, .valor_unit = 50}};
  EXPECT_FALSE(CategoriasDiferentes(partes));
  RateiaValores(partes, false, true);
  EXPECT_FALSE(Valida70pc(partes, false));  // one category: left as it is
  EXPECT_DOUBLE_EQ(partes[1].valor_unit, 50);
  EXPECT_FALSE(partes[1].b_70pc_valor_unit);
  partes[1].id_categoria = 2;
  EXPECT_TRUE(CategoriasDiferentes(partes));
  EXPECT_TRUE(Valida70pc(partes, false));
  EXPECT_DOUBLE_EQ(partes[0].valor_unit, 56);
  EXPECT_DOUBLE_EQ(partes[1].valor_fracionado, 35);
  QVector<ParteFracionada> nenhuma;
  EXPECT_FALSE(Valida70pc(nenhuma, true));
  EXPECT_DOUBLE_EQ(RateiaValores(nenhuma, true, true), 0);
}

TEST(RegrasFracionado, TheMinimumChargeOfAFractionalQuantity) {
  struct Minimo {
    bool configuracao, produto;
    double quantidade;
    double valorUnit;  // of a product whose full price is 30.00
  };
  const Minimo casos[] = {
      {true, true, 0.5, 42},           {true, true, 0.25, 84},  {true, true, 0.69, 30 * 0.7 / 0.69},
      {true, true, 0.7, 30},           {true, true, 0.75, 30},  {true, true, 1, 30},
      {true, true, 0, 30},             {true, true, -0.5, 30},  {false, true, 0.5, 30},
      {true, false, 0.5, 30},
  };
  for (const Minimo& c : casos) {
    SCOPED_TRACE(testing::Message() << c.configuracao << c.produto << " q=" << c.quantidade);
    const double v = ValorUnitarioMinimo(c.configuracao, c.produto, 30, 30, c.quantidade);
    EXPECT_NEAR(v, c.valorUnit, 1e-9);
    EXPECT_EQ(Aplica70pc(c.configuracao, c.produto, c.quantidade), v != 30);
  }
  // Half a portion costs 70 % of one.
  EXPECT_NEAR(ValorUnitarioMinimo(true, true, 30, 30, 0.5) * 0.5, 21, 1e-9);
  // A raised value is replaced, not raised again.
  EXPECT_NEAR(ValorUnitario70pc(42, 30, 0.5), 42, 1e-9);
}

}  // namespace
