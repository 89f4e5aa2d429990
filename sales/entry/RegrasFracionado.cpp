/*
 * Splits the price of a fractioned item over its parts and works out the 70 % minimum charge.
 * RecalcularFracionado drives the split: it resets the parts, then runs RateiaValores, which sets
 * the quantities that Valida70pc divides by. The last three functions stand apart and work on
 * plain numbers.
 */
#include "sales/entry/RegrasFracionado.h"

#include <algorithm>

#include "platform/text/Format.h"

double RateiaValores(QVector<ParteFracionada>& partes, bool H, bool S) {
  const int n = static_cast<int>(partes.size());
  if (n == 0) return 0;
  double m = 0;
  double soma = 0;
  for (const ParteFracionada& p : partes) {
    m = std::max(m, p.valor_unit);
    soma += p.valor_unit;
  }
  const double a = (H && !S) ? m : txt::ArredondarMoeda(soma / n);
  for (int i = 0; i < n; ++i) {
    ParteFracionada& p = partes[i];
    p.nro_item = i + 1;
    p.quantidade = 1.0 / n;
    // This case overwrites valor_unit, so a later pass no longer sees the parts' own prices; hence
    // the reset in RecalcularFracionado.
    if (H && !S) {
      p.valor_unit = a;
      p.valor_fracionado = a / n;
    } else if (H) {
      p.valor_fracionado = a / n;
    } else {
      p.valor_fracionado = p.valor_unit / n;
    }
  }
  return a;
}

bool CategoriasDiferentes(const QVector<ParteFracionada>& partes) {
  return std::any_of(partes.cbegin(), partes.cend(),
                     [&](const ParteFracionada& p) { return p.id_categoria != partes.front().id_categoria; });
}

bool Valida70pc(QVector<ParteFracionada>& partes, bool H) {
  if (partes.isEmpty() || !CategoriasDiferentes(partes)) return false;
  for (ParteFracionada& p : partes) {
    // quantidade must already hold 1/n from an earlier split. Two parts at 40 and 30 become 40 x
    // 0.7 / 0.5 = 56 and 42, average 49.
    p.valor_unit = p.valor_unit_ref * 0.7 / p.quantidade;
    p.b_70pc_valor_unit = true;
  }
  RateiaValores(partes, H, true);
  return true;
}

double RecalcularFracionado(QVector<ParteFracionada>& partes, bool H, bool S) {
  for (ParteFracionada& p : partes) {
    p.valor_unit = p.valor_unit_ref;
    p.b_70pc_valor_unit = false;
  }
  double a = RateiaValores(partes, H, S);
  if (S && Valida70pc(partes, H)) a = RateiaValores(partes, H, S);
  return a;
}

bool Aplica70pc(bool configuracao, bool produtoExige, double quantidade) {
  return configuracao && produtoExige && quantidade > 0 && quantidade < 0.7;
}

double ValorUnitario70pc(double valorUnit, double valorUnitRef, double quantidade) {
  if (!(quantidade > 0 && quantidade < 0.7)) return valorUnit;
  // 0.35 of a product costing 40 gets the unit value 80, and 80 x 0.35 = 28, its 70 %.
  return valorUnitRef * 0.7 / quantidade;
}

double ValorUnitarioMinimo(bool configuracao, bool produtoExige, double valorUnit, double valorUnitRef,
                           double quantidade) {
  return Aplica70pc(configuracao, produtoExige, quantidade) ? ValorUnitario70pc(valorUnit, valorUnitRef, quantidade)
                                                           : valorUnit;
}
