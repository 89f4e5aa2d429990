#pragma once
// The declared widths of the text columns the order writers fill, read from
// the database's catalogue: a channel's text longer than its column is cut to
// it before it is written, so one long name or note never fails an order (an
// identifier, which must stay whole, is never passed through here).
//
// The widths of a table are read once and kept per connection until
// Esquecer(), which the writer calls at the start of each order (a schema
// change meanwhile is then seen). Safe from any thread.
#include <QString>

namespace db {
class Connection;
}

class LargurasColunas {
 public:
  // The text cut to the declared width of tabela.coluna; as it is for a
  // column without a width or not found.
  static QString Cortar(db::Connection& conexao, const QString& tabela, const QString& coluna, const QString& texto);
  // 0 for a column without a declared width or not found.
  static int Largura(db::Connection& conexao, const QString& tabela, const QString& coluna);
  static void Esquecer();
};
