// iFood's order ids have 36 characters: the sale's channel order id column is
// widened so that a Kestrova-only database holds them too (the companion
// widens it at its own start as well). A column already as wide or wider, or
// one declared without a length, is left as it is.
#include "admin/SchemaVersions.h"
#include "shell/SqlHelpers.h"

namespace versoes {

void Versoes141(std::vector<Versao>& l) {
  Bloco b(141);
  b.rotina([](db::Connection& c) {
    int largura = 0;
    BuscarInteiro(c, largura,
                  QStringLiteral("select coalesce(character_maximum_length, 0) from information_schema.columns"
                                 " where table_schema = 'public' and table_name = 'venda'"
                                 " and column_name = 'pedido_ifood'"));
    if (largura > 0 && largura < 60)
      ExecutarSQL(c, QStringLiteral("ALTER TABLE public.venda ALTER COLUMN pedido_ifood TYPE varchar(60)"));
  });
  l.push_back(b.fim());
}

}  // namespace versoes
