/*
 * Looks up the printed texts that need more than a plain table read. The vehicle functions share
 * DescricaoOu, which falls back to the given code plus a suffix; the freight text depends on the
 * layout version and the payment text on xPag.
 */
#include "fiscal/nfe/ConversaoNFeItens.h"

namespace vvnNFe {

namespace {

// The two genders agree with the noun described: kNaoDefinido for restrição, tipo and combustível,
// kNaoDefinida for espécie, cor and VIN.
constexpr const char* kNaoDefinido = "NÃO DEFINIDO";
constexpr const char* kNaoDefinida = "NÃO DEFINIDA";

// The table's text of the code, or `outro` followed by the suffix of undefined codes.
template <std::size_t N>
QString DescricaoOu(int codigo, const TextoCodigo (&tabela)[N], const QString& outro, const char* sufixo) {
  const char* texto = TextoDoCodigo(codigo, tabela);
  // No separator is added: restriction 7 is not listed and gives "7NÃO DEFINIDO".
  return texto ? QString::fromUtf8(texto) : outro + QString::fromUtf8(sufixo);
}

}  // namespace

int CodigoDoTexto(const QString& texto) {
  bool ok = false;
  const int n = texto.toInt(&ok);
  return ok ? n : 0;
}

QString ModalidadeFreteToDescricao(TvvnModalidadeFrete v, TvvnVersaoDF versao) {
  switch (versao) {
    case ve200:
    case ve300:
    case ve310:
      return dfe::EnumeradoToStr(v, tabModalidadeFreteAntes400);
    case ve400:
      return dfe::EnumeradoToStr(v, tabModalidadeFreteDesde400);
  }
  // Reached only by a version outside the cases above.
  return QString();
}

QString FormaPagamentoToDescricao(TvvnFormaPagamento v, const QString& xPag) {
  // xPag is ignored for every other means of payment, and an empty one leaves the table's "Outro".
  if (v == fpOutro && !xPag.isEmpty()) return xPag;
  return dfe::EnumeradoToStr(v, tabFormaPagamentoDescricao);
}

QString RestricaoVeiculoToDescricao(int tpRest) {
  return DescricaoOu(tpRest, tabRestricaoVeiculo, QString::number(tpRest), kNaoDefinido);
}

QString EspecieVeiculoToDescricao(int espVeic) {
  return DescricaoOu(espVeic, tabEspecieVeiculo, QString::number(espVeic), kNaoDefinida);
}

QString TipoVeiculoToDescricao(int tpVeic) {
  return DescricaoOu(tpVeic, tabTipoVeiculo, QString::number(tpVeic), kNaoDefinido);
}

QString CorDENATRANToDescricao(const QString& cCorDENATRAN) {
  // The number serves the lookup and the original text the fallback: "7" gives "07-GRENÁ", "99"
  // gives "99NÃO DEFINIDA".
  return DescricaoOu(CodigoDoTexto(cCorDENATRAN), tabCorDENATRAN, cCorDENATRAN, kNaoDefinida);
}

QString TipoCombustivelToDescricao(const QString& tpComb) {
  return DescricaoOu(CodigoDoTexto(tpComb), tabTipoCombustivel, tpComb, kNaoDefinido);
}

QString VINToDescricao(const QString& VIN) {
  for (const auto& [codigo, texto] : tabVIN)
    if (VIN == QLatin1StringView(codigo)) return QString::fromUtf8(texto);
  // Unlike the other vehicle codes, the unknown VIN text is not put in front.
  return QString::fromUtf8(kNaoDefinida);
}

}  // namespace vvnNFe
