/*
 * Runs SQL text through queries made on a given connection, or on the main one when the caller
 * names none. Most statements go through DefinirSQL, then positional binding, then open or
 * execute; the one-value lookups share one template that hands over the first field before its
 * query is freed. New codes are read as a maximum plus one, which is only exclusive while the
 * advisory lock of the same table and key is held in an open transaction. The only state kept here
 * is the server clock: an optional replacement function and an optional difference in
 * milliseconds, both guarded by one mutex.
 */
#include "shell/SqlHelpers.h"

#include <QMutex>
#include <optional>

#include "platform/app/Clock.h"

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"

namespace {

// The main connection is looked up only when the pointer is null, so a caller with its own
// connection never goes through MenuServices here.
db::Connection& conexaoOu(db::Connection* connection) { return connection ? *connection : ConexaoPrincipal(); }

// With bMensagem false a miss is silent and the caller learns of it only from the false result.
void naoEncontrado(const QString& descricao, bool bMensagem) {
  if (bMensagem) ui::Aviso(descricao + QStringLiteral(" não encontrada(o)!"));
}

// Runs the lookup and hands the first field of the first row to `ler`.
template <typename F>
bool buscar(db::Connection& conexao, const QString& sql, const QVariantList& parametros, const QString& descricao,
            bool bMensagem, F ler) {
  // The query owns the field passed to `ler`, so `ler` has to copy the value out before this
  // function returns.
  auto q = NovaQuery(conexao);
  if (AbrirSQL(*q, sql, parametros)) {
    ler(q->Fields(0));
    return true;
  }
  naoEncontrado(descricao, bMensagem);
  return false;
}

// Guards both variables below. It is held only to copy or replace them, not while a statement
// runs.
QMutex g_relogioLock;
RelogioServidor g_relogio;
// Empty means the difference is not known, which is not the same as a difference of 0.
std::optional<qint64> g_diferencaServidorMs;  // server minus this computer

}  // namespace

db::Connection& ConexaoPrincipal() { return MenuServices::instance().Conexao(); }

std::unique_ptr<db::Query> NovaQuery(db::Connection& conexao) { return std::make_unique<db::Query>(&conexao); }
std::unique_ptr<db::Query> NovaQuery(db::Connection* connection) { return NovaQuery(conexaoOu(connection)); }

// Closes the query before its text changes. Parameter values are set after this call, since they
// belong to the new text.
void DefinirSQL(db::Query& query, const QString& sql) {
  query.Close();
  query.SQL.Clear();
  query.SQL.Add(sql);
}

bool AbrirSQL(db::Query& query, const QString& sql) { return AbrirSQL(query, sql, QVariantList()); }

// The result tells whether there are rows, not whether the statement worked: false means it opened
// and came back empty.
bool AbrirSQL(db::Query& query, const QString& sql, const QVariantList& valores) {
  DefinirSQL(query, sql);
  query.setParams(valores);
  query.Open();
  return !query.IsEmpty();
}

// The line is replaced, not inserted, so the same query can be filtered again and again with the
// same `linha`. That holds while `filtro` is a single line, because a line break in it would shift
// the numbers of the lines after it. `linha` must be an existing index, counted from 0.
void AbrirComFiltro(db::Query& query, int linha, const QString& filtro, const QVariantMap& parametros) {
  query.Close();
  QStringList linhas = query.SQL.lines();
  linhas[linha] = filtro;
  query.SQL.setText(linhas.join(QLatin1Char('\n')));
  // Named parameters are filled only after the new text is in place, as the filter may bring names
  // the old text did not have.
  for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) query.ParamByName(it.key()).setValue(it.value());
  query.Open();
}

// The query is returned even when it has no rows, so the caller tests IsEmpty itself. The caller
// owns it.
std::unique_ptr<db::Query> AbrirConsulta(db::Connection& conexao, const QString& sql, const QVariantList& valores) {
  auto q = NovaQuery(conexao);
  AbrirSQL(*q, sql, valores);
  return q;
}
std::unique_ptr<db::Query> AbrirConsulta(const QString& sql, const QVariantList& valores) {
  return AbrirConsulta(ConexaoPrincipal(), sql, valores);
}

// The explicit empty QVariantList selects the list overload rather than the single-value one.
int ExecutarSQL(db::Connection& conexao, const QString& sql) { return ExecutarSQLParametros(conexao, sql, QVariantList()); }
int ExecutarSQL(const QString& sql) { return ExecutarSQL(ConexaoPrincipal(), sql); }

int ExecutarSQLParametros(db::Connection& conexao, const QString& sql, const QVariantList& valores) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, sql);
  q->setParams(valores);  // more values than parameters raises
  q->ExecSQL();
  return static_cast<int>(q->RowsAffected());
}

// Binds only the first parameter. A statement without parameters runs as it is and the value is
// ignored.
int ExecutarSQLParametros(db::Connection& conexao, const QString& sql, const QVariant& valor) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, sql);
  if (q->ParamCount() > 0) q->Params(0).setValue(valor);
  q->ExecSQL();
  return static_cast<int>(q->RowsAffected());
}

int ExecutarSQLParametros(const QString& sql, const QVariantList& valores) {
  return ExecutarSQLParametros(ConexaoPrincipal(), sql, valores);
}
int ExecutarSQLParametros(const QString& sql, const QVariant& valor) {
  return ExecutarSQLParametros(ConexaoPrincipal(), sql, valor);
}

// Binds nothing and drops the affected row count. Use ExecutarSQL when the count matters.
void ExecutaSQLTexto(db::Connection& conexao, const QString& sql) {
  auto q = NovaQuery(conexao);
  q->SQL.setText(sql);
  q->ExecSQL();
}
void ExecutaSQLTexto(const QString& sql) { ExecutaSQLTexto(ConexaoPrincipal(), sql); }

// ---------------------------------------------------------------- one-value lookups

bool BuscarTexto(db::Connection& c, QString& valor, const QString& sql, const QVariantList& parametros,
                 const QString& descricao, bool bMensagem) {
  // Cleared first, so a miss leaves an empty text. The integer, decimal, date and boolean forms
  // leave the caller's value untouched on a miss, which lets the caller preset a default.
  valor.clear();
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.AsString(); });
}
bool BuscarInteiro(db::Connection& c, int& valor, const QString& sql, const QVariantList& parametros,
                   const QString& descricao, bool bMensagem) {
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.AsInteger(); });
}
bool BuscarDecimal(db::Connection& c, double& valor, const QString& sql, const QVariantList& parametros,
                   const QString& descricao, bool bMensagem) {
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.AsFloat(); });
}
bool BuscarDataHora(db::Connection& c, QDateTime& valor, const QString& sql, const QVariantList& parametros,
                    const QString& descricao, bool bMensagem) {
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.AsDateTime(); });
}
bool BuscarVariant(db::Connection& c, QVariant& valor, const QString& sql, const QVariantList& parametros,
                   const QString& descricao, bool bMensagem) {
  valor = QVariant();
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.Value(); });
}
bool BuscarPermissao(db::Connection& c, bool& valor, const QString& sql, const QVariantList& parametros,
                     const QString& descricao, bool bMensagem) {
  return buscar(c, sql, parametros, descricao, bMensagem, [&](db::Field& f) { valor = f.AsBoolean(); });
}

// The forms of the main connection, with and without parameters.
#define KV_BUSCA_PRINCIPAL(NOME, TIPO)                                                                               \
  bool NOME(TIPO& valor, const QString& sql, const QString& descricao, bool bMensagem) {                            \
    return NOME(ConexaoPrincipal(), valor, sql, QVariantList(), descricao, bMensagem);                              \
  }                                                                                                                  \
  bool NOME(TIPO& valor, const QString& sql, const QVariantList& parametros, const QString& descricao, bool bMensagem) { \
    return NOME(ConexaoPrincipal(), valor, sql, parametros, descricao, bMensagem);                                  \
  }
// Each use defines two overloads that forward to the form taking a connection. The one without a
// parameter list passes an empty list.
KV_BUSCA_PRINCIPAL(BuscarTexto, QString)
KV_BUSCA_PRINCIPAL(BuscarInteiro, int)
KV_BUSCA_PRINCIPAL(BuscarDecimal, double)
KV_BUSCA_PRINCIPAL(BuscarDataHora, QDateTime)
KV_BUSCA_PRINCIPAL(BuscarVariant, QVariant)
KV_BUSCA_PRINCIPAL(BuscarPermissao, bool)
#undef KV_BUSCA_PRINCIPAL

// ---------------------------------------------------------------- identifiers

int ProximoCodigo(db::Connection& conexao, const QString& tabela, const QString& campoId, int valorChave,
                  const QString& campoChave, const QString& condicao) {
  // A blank condition becomes the literal true so that the "and" before it still has an operand.
  // With campoId ID, tabela T and campoChave EMP the statement ends in "from T where EMP=:CHAVE
  // and true".
  const QString extra = condicao.trimmed().isEmpty() ? QStringLiteral(" true ") : condicao;
  // Table and column names are the caller's own texts; the key value is bound.
  const QString sql = QStringLiteral("select coalesce(max(%1) ,0)+1 from %2 where %3=:CHAVE and %4")
                          .arg(campoId, tabela, campoChave, extra);
  // With no matching row max is NULL and coalesce makes it 0, so the first code is 1; with a
  // highest code of 41 the result is 42. Nothing is reserved by this read: two callers without the
  // lock can get the same number.
  auto q = NovaQuery(conexao);
  if (!AbrirSQL(*q, sql, ArrayDeVariant(valorChave))) return 0;
  return q->Fields(0).AsInteger();
}

int ProximoCodigo(const QString& tabela, const QString& campoId, int valorChave, const QString& campoChave,
                  const QString& condicao) {
  return ProximoCodigo(ConexaoPrincipal(), tabela, campoId, valorChave, campoChave, condicao);
}

int InserirComProximoCodigo(db::Connection& c, const QString& tabela, const QString& campoId, int valorChave,
                            const QString& campoChave, const QString& condicao,
                            const std::function<void(int codigo)>& inserir) {
  // The order matters. The lock lasts as long as the transaction, so the transaction comes first,
  // and the maximum is read only once the lock is held. Read earlier, it could miss a row that
  // another terminal commits while this one waits. If `inserir` raises, the commit is not reached.
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, tabela, valorChave);
  const int codigo = ProximoCodigo(c, tabela, campoId, valorChave, campoChave, condicao);
  inserir(codigo);
  tx.commit();
  return codigo;
}

int InserirComProximoCodigo(const QString& tabela, const QString& campoId, int valorChave, const QString& campoChave,
                            const QString& condicao, const std::function<void(int codigo)>& inserir) {
  return InserirComProximoCodigo(ConexaoPrincipal(), tabela, campoId, valorChave, campoChave, condicao, inserir);
}

// Trimming here and lower() in the statement make " Venda" and "VENDA" the same lock. Two names
// with an equal hash would share a lock too, which only costs a wait. Outside a transaction the
// lock would end with its own statement and protect nothing.
void BloquearTabelaChave(db::Connection& conexao, const QString& tabela, int chave) {
  conexao.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(lower($1)), $2)"),
               {QVariant(tabela.trimmed()), QVariant(chave)});
}

// Two holders that take the same pair in opposite orders can deadlock, so callers must agree on
// the order of `chaves`.
void BloquearTabelasChaves(db::Connection& conexao, const QVector<QPair<QString, int>>& chaves) {
  QStringList locks;
  QVector<QVariant> valores;
  for (const auto& [tabela, chave] : chaves) {
    valores << QVariant(tabela.trimmed()) << QVariant(chave);
    // The size is read after both values were added: the first pair gives $1 and $2, the second $3
    // and $4.
    locks << QStringLiteral("pg_advisory_xact_lock(hashtext(lower($%1)), $%2)").arg(valores.size() - 1).arg(valores.size());
  }
  // An empty list sends no statement.
  if (!locks.isEmpty()) conexao.exec(QStringLiteral("select ") + locks.join(QStringLiteral(", ")), valores);
}

// ---------------------------------------------------------------- server clock

QDateTime DataHoraServidor(db::Connection& conexao) {
  // In PostgreSQL NOW() is the start of the current transaction, so repeated calls inside one
  // transaction return the same time.
  db::Query q(&conexao);
  AbrirSQL(q, QStringLiteral(" SELECT NOW()::TIMESTAMP(0) AS DATA"));
  return q.FieldByName(QStringLiteral("DATA")).AsDateTime();
}

QDateTime DataHoraServidor(db::Connection* connection) { return DataHoraServidor(conexaoOu(connection)); }

void setRelogioServidor(RelogioServidor relogio) {
  QMutexLocker lock(&g_relogioLock);
  g_relogio = std::move(relogio);
}

QDateTime AgoraServidor(db::Connection& conexao) {
  // Both values are copied under the lock and used after it is released, so neither a slow
  // statement nor a replacement that calls back into these routines runs with the mutex held.
  RelogioServidor relogio;
  std::optional<qint64> diferenca;
  {
    QMutexLocker lock(&g_relogioLock);
    relogio = g_relogio;
    diferenca = g_diferencaServidorMs;
  }
  // The replacement wins over the stored difference, and the difference over a read from the
  // server.
  if (relogio) return relogio(conexao);
  if (!diferenca) return DataHoraServidor(conexao);
  // Whole seconds, rounded as the server's timestamp(0) rounds.
  const QDateTime t = app::agora().addMSecs(*diferenca + 500);
  // Half a second was added above, so cutting the milliseconds rounds to the nearest second:
  // 10:00:00.600 becomes 10:00:01.100 and then 10:00:01.
  return t.addMSecs(-t.time().msec());
}

void SincronizarRelogioServidor(db::Connection& conexao) {
  const QDateTime antes = app::agora();
  // clock_timestamp() is used because NOW() would stand still at the start of an open transaction
  // and give a false difference.
  auto r = conexao.exec(QStringLiteral("select clock_timestamp()::timestamp(3)"));
  const QDateTime depois = app::agora();
  const QDateTime servidor = r->value(0, 0).toDateTime();
  // An unreadable answer keeps the difference taken before.
  if (!servidor.isValid()) return;
  // The server read its clock about halfway through the round trip.
  const QDateTime meio = antes.addMSecs(antes.msecsTo(depois) / 2);
  QMutexLocker lock(&g_relogioLock);
  // Sent at 10:00:00.000 and answered at 10:00:00.200, the midpoint is 10:00:00.100; a server time
  // of 10:00:05.100 then stores 5000.
  g_diferencaServidorMs = meio.msecsTo(servidor);
}

// Forgets only the difference; an installed replacement stays in force.
void EsquecerRelogioServidor() {
  QMutexLocker lock(&g_relogioLock);
  g_diferencaServidorMs.reset();
}

QDateTime AgoraServidor() { return AgoraServidor(ConexaoPrincipal()); }

// ---------------------------------------------------------------- stock values

double EstoqueSetorMaterial(db::Connection* connection, int idMaterial) {
  db::Query q(&conexaoOu(connection));
  // A material without a row counts as zero stock.
  if (!AbrirSQL(q, QStringLiteral("select * from setor_estoque_material where id_material = :MAT"), ArrayDeVariant(idMaterial)))
    return 0.0;
  return q.FieldByName(QStringLiteral("Quantidade")).AsFloat();
}

bool EmpresaVendeEstoqueNegativo(db::Connection* connection, int idEmpresa) {
  db::Query q(&conexaoOu(connection));
  // An unknown company counts as one that may not sell below zero.
  if (!AbrirSQL(q, QStringLiteral("select * from empresas where emp_001 = :EMP"), ArrayDeVariant(idEmpresa))) return false;
  return q.FieldByName(QStringLiteral("config_vende_estoque_negativo")).AsBoolean();
}

// ---------------------------------------------------------------- data set copies

bool CopiarDataSetParaTabela(db::DataSet& origem, const QString& tabela) {
  return CopiarDataSetParaTabela(ConexaoPrincipal(), origem, tabela);
}

bool CopiarDataSetParaTabela(db::Connection& conexao, db::DataSet& origem, const QString& tabela) {
  // Every field of the source goes into the insert under its own name, so the table must have a
  // column for each.
  const int n = origem.FieldCount();
  QStringList nomes, pars;
  for (int i = 0; i < n; ++i) {
    nomes << origem.Fields(i).FieldName();
    pars << QStringLiteral(":par%1").arg(i);
  }
  const QString sql = QStringLiteral(" insert into ") + tabela + QStringLiteral(" ( ") + nomes.join(QLatin1Char(',')) +
                      QStringLiteral(") values (") + pars.join(QLatin1Char(',')) + QStringLiteral(")");
  // An empty source inserts nothing and returns false.
  bool resultado = false;
  origem.First();
  while (!origem.Eof()) {
    QVariantList valores;
    // Values are bound by position, so they follow the same field order as the :par0, :par1 names
    // built above.
    for (int i = 0; i < n; ++i) valores << origem.Fields(i).Value();
    resultado = ExecutarSQLParametros(conexao, sql, valores) > 0;
    origem.Next();
  }
  return resultado;
}

void CopiarDataSet(db::DataSet& origem, db::MemTable& destino) {
  // Existing rows of the target are discarded, even when the source turns out empty.
  destino.EmptyDataSet();
  origem.First();
  while (!origem.Eof()) {
    destino.Append();
    for (int i = 0; i < origem.FieldCount(); ++i) {
      db::Field& f = origem.Fields(i);
      // Fields are matched by name. One that the target lacks is skipped, and a target field
      // without a source is not set here.
      if (db::Field* alvo = destino.FindField(f.FieldName())) alvo->setValue(f.Value());
    }
    destino.Post();
    origem.Next();
  }
}

double SomarCampoValor(db::DataSet& dataSet) {
  double total = 0;
  dataSet.First();
  while (!dataSet.Eof()) {
    total += dataSet.FieldByName(QStringLiteral("valor")).AsFloat();
    dataSet.Next();
  }
  // The cursor goes back to the first row, so the caller's earlier position is lost.
  dataSet.First();
  return total;
}

QStringList ArrayDeTexto(std::initializer_list<QString> valores) { return QStringList(valores); }
QVector<int> ArrayDeInteiros(std::initializer_list<int> valores) { return QVector<int>(valores); }

QString JuntarInteiros(const QVector<int>& valores, const QString& separador) {
  QStringList partes;
  for (int v : valores) partes << QString::number(v);
  return partes.join(separador).trimmed();
}

// `separador` is ignored when `quebraLinha` is set. The trim also removes blank lines at both ends
// of the result, but not those in the middle.
QString JuntarLinhas(const QStringList& linhas, bool quebraLinha, const QString& separador) {
  return linhas.join(quebraLinha ? QStringLiteral("\r\n") : separador).trimmed();
}

bool InteiroNaLista(int valor, std::initializer_list<int> lista) {
  for (int v : lista)
    if (v == valor) return true;
  return false;
}

bool InteiroNoArray(int valor, const QVector<int>& lista) { return lista.contains(valor); }
// Building from iterators gives the copy its own storage at once, instead of sharing it with
// `lista` as a plain Qt copy would.
QVector<int> CopiarArrayInteiros(const QVector<int>& lista) { return QVector<int>(lista.begin(), lista.end()); }
QStringList CopiarArrayTexto(const QStringList& lista) { return QStringList(lista.begin(), lista.end()); }
