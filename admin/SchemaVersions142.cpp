// Version 142: the acceptance an imported order owes its channel, written with
// the order and recorded when the channel answers. The companion's schema
// additions define the same columns and index.
#include "admin/SchemaVersions.h"
#include "common/ChaveIntegracao.h"

namespace versoes {

void Versoes142(std::vector<Versao>& l) {
  l.push_back(Bloco(142)
                  .colunas("VENDA", {{kColunaAceiteIntegracao, kTipoAceiteIntegracao},
                                     {kColunaDataAceiteIntegracao, kTipoDataAceiteIntegracao}})
                  .sql(SqlIndiceAceiteIntegracao())
                  .fim());
}

}  // namespace versoes
