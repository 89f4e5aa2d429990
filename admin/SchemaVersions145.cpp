// The audit of the NFC-e maintenance form: one line per column a supervisor
// changed in a sale's stored fiscal data (total, keys, XML, contingency
// flags), written in the same transaction as the change. A block of its own,
// so it takes another number freely when versions are put in order.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes145(std::vector<Versao>& l) {
  Bloco b(145);
  b.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.nfce_manutencao_auditoria ("
                       " id serial PRIMARY KEY,"
                       " id_venda integer NOT NULL,"
                       " id_empresa integer NOT NULL,"
                       " data_hora timestamp NOT NULL,"
                       " id_usuario integer NOT NULL,"
                       " usuario varchar(100),"
                       " id_usuario_sessao integer,"
                       " terminal varchar(100),"
                       " coluna varchar(50) NOT NULL,"
                       " valor_anterior text,"
                       " valor_novo text)"));
  b.sql(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_nfce_manutencao_auditoria_venda"
                       " ON public.nfce_manutencao_auditoria (id_empresa, id_venda, data_hora)"));
  l.push_back(b.fim());
}

}  // namespace versoes
