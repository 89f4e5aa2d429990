/*
 * Reads the touch code field, testing for a scale label first, then for a star, and taking what is
 * left as a plain code.
 */
#include "sales/entry/CodigoInsercaoTouch.h"

CodigoInsercaoTouch LerCodigoInsercao(const QString& texto, const LayoutCodigoBalanca& layout) {
  CodigoInsercaoTouch r;
  const QString t = texto.trimmed();
  if (t.isEmpty()) return r;
  if (EhCodigoBalanca(t, layout)) {
    const CodigoBalancaPDV b = LerCodigoBalanca(t, layout);
    if (!b.produtoValido || !b.valorValido) return {.tipo = TipoCodigoInsercao::Invalido, .quantidade = 0};
    // Here the label's value part is grams, despite the field's name: 1250 gives 1.25.
    return {.tipo = TipoCodigoInsercao::Etiqueta, .codigo = b.codigoProduto, .quantidade = b.valorCentavos / 1000.0};
  }
  const PrefixoQuantidadePDV p = SepararPrefixoQuantidade(t);
  if (p.temPrefixo) {
    if (!p.valido) return {.tipo = TipoCodigoInsercao::Invalido, .quantidade = 0};
    return {.tipo = TipoCodigoInsercao::Quantidade, .codigo = p.codigo, .quantidade = p.quantidade};
  }
  return {.tipo = TipoCodigoInsercao::Simples, .codigo = t, .quantidade = 1};
}

// A "UN" label reading 0.005 means 5 units; 1.25 stays 1.25.
double QuantidadeEtiqueta(double quantidade, const QString& unidade) {
  const QString u = unidade.trimmed().toUpper();
  if (quantidade < 1 && (u == QLatin1String("UN") || u == QLatin1String("PC"))) return quantidade * 1000;
  return quantidade;
}
