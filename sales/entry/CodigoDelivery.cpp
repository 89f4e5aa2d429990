/*
 * Sorts a typed code into one of the delivery kinds and fills in what that kind carries. The star
 * is tested before the label layout, so text with a star is not read as a barcode.
 */
#include "sales/entry/CodigoDelivery.h"

#include "platform/text/Format.h"

CodigoDigitadoDelivery LerCodigoDelivery(const QString& texto, const LayoutCodigoBalanca& layout, bool mercado,
                                         const QString& campoQuantidade) {
  CodigoDigitadoDelivery r;
  const auto invalido = [] { return CodigoDigitadoDelivery{.tipo = TipoCodigoDelivery::Invalido, .quantidade = 0}; };
  const QString t = texto.trimmed();
  if (t.isEmpty()) return r;
  if (t.contains(QLatin1Char('*'))) {
    const PrefixoQuantidadePDV p = SepararPrefixoQuantidade(t);
    if (!p.valido || p.textoQuantidade.isEmpty() || p.codigo.isEmpty()) return invalido();
    r.tipo = TipoCodigoDelivery::Quantidade;
    r.codigo = p.codigo;
    r.quantidade = p.quantidade;
    r.quantidadeInformada = true;
    return r;
  }
  if (EhCodigoBalanca(t, layout)) {
    const CodigoBalancaPDV b = LerCodigoBalanca(t, layout);
    if (!b.produtoValido || !b.valorValido) return invalido();
    r.tipo = TipoCodigoDelivery::Balanca;
    r.codigo = b.codigoProduto;
    r.valorCentavos = b.valorCentavos;
    // The price part alone gives no quantity; 0 stands until the caller has the product's price
    // for QuantidadeBalancaDelivery.
    r.quantidade = 0;
    r.quantidadeInformada = true;
    return r;
  }
  r.tipo = TipoCodigoDelivery::Simples;
  r.codigo = t;
  r.quantidade = 1;
  if (mercado) {
    const double q = NumeroDigitado(campoQuantidade, 0);
    if (q > 0) r.quantidade = q;
  }
  return r;
}

// 1250 cents at a price of 25.00 give 1250 / 25 / 100 = 0.5.
double QuantidadeBalancaDelivery(double valorCentavos, double precoProduto) {
  // The negated test also catches a price that is not a number.
  if (!(precoProduto > 0)) return 0;
  return txt::Arredondar(QuantidadeCodigoBalanca(valorCentavos, precoProduto), 3);
}
