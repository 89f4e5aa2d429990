/*
 * Cuts texts to the width their column declares, reading a table's widths from the catalogue on
 * first use. Cortar asks Largura, which fills a map shared by all connections and guarded by one
 * mutex. Esquecer empties that map for every connection, not just the caller's.
 */
#include "common/LargurasColunas.h"

#include <QHash>
#include <QPair>
#include <mutex>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

std::mutex& trava() {
  static std::mutex m;
  return m;
}

// (connection, table) -> column -> width.
using Larguras = QHash<QString, int>;
QHash<QPair<const void*, QString>, Larguras>& guardadas() {
  static QHash<QPair<const void*, QString>, Larguras> g;
  return g;
}

}  // namespace

int LargurasColunas::Largura(db::Connection& conexao, const QString& tabela, const QString& coluna) {
  const auto chave = qMakePair(static_cast<const void*>(&conexao), tabela.toLower());
  {
    // The lock is dropped before the query, so a slow catalogue does not block other threads; two
    // may read the same table, and the later insert replaces an equal entry.
    std::lock_guard<std::mutex> l(trava());
    const auto achada = guardadas().constFind(chave);
    if (achada != guardadas().constEnd()) return achada->value(coluna.toLower(), 0);
  }
  Larguras lidas;
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select lower(column_name::text), character_maximum_length"
                                        " from information_schema.columns where table_schema = 'public'"
                                        " and table_name = :TABELA and character_maximum_length is not null"),
                         ArrayDeVariant(tabela.toLower()));
  for (; !q->Eof(); q->Next()) lidas.insert(q->Fields(0).AsString(), q->Fields(1).AsInteger());
  std::lock_guard<std::mutex> l(trava());
  guardadas().insert(chave, lidas);
  return lidas.value(coluna.toLower(), 0);
}

QString LargurasColunas::Cortar(db::Connection& conexao, const QString& tabela, const QString& coluna,
                                const QString& texto) {
  if (texto.isEmpty()) return texto;
  const int largura = Largura(conexao, tabela, coluna);
  // size() counts UTF-16 units, never fewer than the characters, so a text that passes here fits.
  if (largura <= 0 || texto.size() <= largura) return texto;
  // The database counts characters: a pair of surrogates is one and is never split.
  qsizetype fim = 0;
  for (int n = 0; n < largura && fim < texto.size(); ++n)
    fim += texto[fim].isHighSurrogate() && fim + 1 < texto.size() ? 2 : 1;
  // With width 2, a letter followed by an emoji and another letter (four units) keeps three units:
  // the letter and the whole emoji.
  return texto.left(fim);
}

void LargurasColunas::Esquecer() {
  std::lock_guard<std::mutex> l(trava());
  guardadas().clear();
}
