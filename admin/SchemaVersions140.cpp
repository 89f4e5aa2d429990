// The ready-orders call panel lists the newest closed sales every five
// seconds on every open panel: a partial index on the closed sales keeps that
// read off the whole sales table.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes140(std::vector<Versao>& l) {
  Bloco b(140);
  b.sql(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_venda_fechada_data ON public.venda "
                       "(ven_004 DESC NULLS LAST, ven_001 DESC) WHERE sit_001 = 1"));
  l.push_back(b.fim());
}

}  // namespace versoes
