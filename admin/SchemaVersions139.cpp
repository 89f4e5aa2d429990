// The returned quantities looked up by sale item: the return search and the
// return confirmation read DEVOLUCAOITEM per item of every sale they list.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes139(std::vector<Versao>& l) {
  Bloco b(139);
  b.sql(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_devolucaoitem_venda_item ON public.DEVOLUCAOITEM "
                       "(ID_VENDA, ID_EMPRESA, ID_VENDAITEM)"));
  l.push_back(b.fim());
}

}  // namespace versoes
