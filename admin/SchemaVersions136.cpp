// Version 136: the key that names an imported order once, whichever program
// imports it. The companion's schema additions define the same column and index.
#include "admin/SchemaVersions.h"
#include "common/ChaveIntegracao.h"

namespace versoes {

void Versoes136(std::vector<Versao>& l) {
  // "<origin>:<channel order id>" (common/ChaveIntegracao.h). Sales written by
  // hand have none; two imports of one order cannot both commit.
  l.push_back(Bloco(136)
                  .colunas("VENDA", {{kColunaChaveIntegracao, kTipoChaveIntegracao}})
                  .sql(SqlIndiceChaveIntegracao())
                  // The writer keeps 200 characters of an order's note; the column held 50,
                  // so a longer note failed the whole order.
                  .sql(QStringLiteral("ALTER TABLE public.venda ALTER COLUMN observacao_ifood TYPE varchar(200)"))
                  .fim());
}

}  // namespace versoes
