// The NFC-e numbers that were taken and never became a document the
// authority holds: each waits here to be voided (or is taken again by the
// next document of the same sale when its attempt never reached the
// authority), so a number is never lost nor issued twice.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes144(std::vector<Versao>& l) {
  Bloco b(144);
  b.sql(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS public.nfce_numero_pendente ("
      "id serial PRIMARY KEY, id_empresa integer NOT NULL, terminal varchar(100), modelo integer NOT NULL DEFAULT 65, "
      "serie integer NOT NULL, numero integer NOT NULL, id_venda integer, motivo varchar(300), "
      "data timestamp NOT NULL, reaproveitavel boolean NOT NULL DEFAULT false, situacao integer NOT NULL DEFAULT 0, "
      "data_inutilizacao timestamp, "
      "CONSTRAINT nfce_numero_pendente_numero UNIQUE (id_empresa, modelo, serie, numero))"));
  l.push_back(b.fim());
}

}  // namespace versoes
