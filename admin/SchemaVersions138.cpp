// Version 138: the iFood payment codes the installation comes with.
#include "admin/SchemaVersions.h"
#include "common/PagamentosIFood.h"
#include "shell/SqlHelpers.h"

namespace versoes {

namespace {

// The installed iFood payment codes at their fixed ids (common/PagamentosIFood.h).
void InserirCodigosIfood(db::Connection& c) {
  // A row is written only when neither its id nor its code is there yet: an
  // installation that already has a code keeps its row, its id and its mapping.
  for (const CodigoPagamentoIFood& k : CodigosPagamentoIFood())
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into pgtos_ifood (id, code, descricao, tipo) "
                                         "select cast(:id as integer), cast(:code as varchar(30)), cast(:descricao as varchar(50)),"
                                         " cast(:tipo as integer) where not exists (select 1 from pgtos_ifood"
                                         " where id = cast(:id as integer) or code = cast(:code as varchar(30)))"),
                          {k.id, QString::fromUtf8(k.code), QString::fromUtf8(k.descricao), k.tipo});
  // The ids were given: the serial goes past them, so the companion's own
  // inserts of new codes take free ids.
  ExecutarSQL(c, QStringLiteral("select setval(pg_get_serial_sequence('public.pgtos_ifood', 'id'), "
                                "greatest((select max(id) from pgtos_ifood), 1))"));
}

}  // namespace

void Versoes138(std::vector<Versao>& l) {
  Bloco b(138);
  b.rotina(InserirCodigosIfood);
  l.push_back(b.fim());
}

}  // namespace versoes
