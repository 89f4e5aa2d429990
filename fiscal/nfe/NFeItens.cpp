/*
 * Turns a vehicle's fuel code into printed text through a table.
 */
#include "fiscal/nfe/NFeItens.h"

namespace vvnNFe {

QString TveicProd::CombDescricao() const {
  const char* texto = TextoDoCodigo(CodigoDoTexto(tpComb), tabCombDescricao);
  return texto ? QString::fromUtf8(texto) : tpComb;
}

}  // namespace vvnNFe
