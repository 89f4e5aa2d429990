/*
 * Holds the rules behind the event model: the lookups of a type's printed description and
 * sendability in the tables of EventoNFe.h, and the fallbacks for empty conditions of use and a
 * zero body.
 */
#include "fiscal/nfe/EventoNFe.h"

namespace vvnNFe {

const char* const kCondicoesUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

QString DescricaoTipoEventoNFe(dfe::TvvnTpEvento t) {
  const QString texto = dfe::EnumeradoToStr(t, tabDescricaoTipoEvento);
  return texto.isEmpty() ? QStringLiteral("Não Definido") : texto;
}

bool TipoEventoEnviavelNFe(dfe::TvvnTpEvento t) {
  // Matches the type, not the code: teCancSubst and teEncerramento share "110112", yet only the
  // first is sendable.
  for (const TipoEventoNFe& linha : tabTiposEventoNFe)
    if (linha.tipo == t) return linha.enviavelNFe;
  return false;
}

void TDetEvento::setxCondUso(const QString& v) { xCondUso_ = v.isEmpty() ? QString::fromLatin1(kCondicoesUsoCCe) : v; }

int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  // The key starts with the issuer state's IBGE code.
  bool ok = false;
  // A key starting "3524" gives 35; an empty key fails the conversion and gives 0.
  const int uf = chNFe.left(2).toInt(&ok);
  return ok ? uf : 0;
}

}  // namespace vvnNFe
