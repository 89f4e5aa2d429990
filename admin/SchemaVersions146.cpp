// The stock history report reads one period of HISTORICO_ESTOQUE in date
// order, and every item sold writes a line there: an index on the date keeps
// a month's report off the whole history. A block of its own, so it takes
// another number freely when versions are put in order.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes146(std::vector<Versao>& l) {
  Bloco b(146);
  b.sql(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_historico_estoque_data ON public.historico_estoque (data)"));
  l.push_back(b.fim());
}

}  // namespace versoes
