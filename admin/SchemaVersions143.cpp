// Who cancelled a withdrawal or a supply, and when: the withdrawals and
// supplies report records them with the cancellation.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes143(std::vector<Versao>& l) {
  Bloco b(143);
  b.colunas("SANGRIA", {{"id_usuario_cancelamento", "integer"}, {"data_cancelamento", "timestamp"}})
      .colunas("SUPRIMENTO", {{"id_usuario_cancelamento", "integer"}, {"data_cancelamento", "timestamp"}});
  l.push_back(b.fim());
}

}  // namespace versoes
