#pragma once
// The small routines nearly every form and shared routine uses to talk to the
// database: make a query, open or run a SQL text, read one value, take the next
// code of a table, read the server clock, copy rows between data sets and build
// value lists. They keep no state: each call that needs a query makes its own on
// the connection given (or the main one) and frees it.
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/ParamValue.h"
#include "platform/db/Query.h"

// Each routine has a form that takes the connection it runs on (worker
// threads, the companion program and the schema upgrade have their own) and the
// form the rest of the program calls, which runs on the main connection. A
// transaction the caller has open on that connection holds the statements.

// The main connection (Tfrmmenu.Conexao); raises when none is installed.
db::Connection& ConexaoPrincipal();

// ----- queries and statements
std::unique_ptr<db::Query> NovaQuery(db::Connection& conexao);
std::unique_ptr<db::Query> NovaQuery(db::Connection* connection = nullptr);  // null: the main connection
void DefinirSQL(db::Query& query, const QString& sql);
bool AbrirSQL(db::Query& query, const QString& sql);
// The same with the statement's parameters given their values by position.
bool AbrirSQL(db::Query& query, const QString& sql, const QVariantList& valores);
// A list query whose one line is reserved for its filter: closes it, puts
// the filter text in that line (its number in SQL.lines()), gives the
// filter's named parameters their values and opens it again.
void AbrirComFiltro(db::Query& query, int linha, const QString& filtro, const QVariantMap& parametros);
// A new query, opened with the SQL text and the values of its parameters (possibly empty).
std::unique_ptr<db::Query> AbrirConsulta(db::Connection& conexao, const QString& sql, const QVariantList& valores);
std::unique_ptr<db::Query> AbrirConsulta(const QString& sql, const QVariantList& valores);
int ExecutarSQL(db::Connection& conexao, const QString& sql);
int ExecutarSQL(const QString& sql);
int ExecutarSQLParametros(db::Connection& conexao, const QString& sql, const QVariantList& valores);
int ExecutarSQLParametros(db::Connection& conexao, const QString& sql, const QVariant& valor);
int ExecutarSQLParametros(const QString& sql, const QVariantList& valores);
int ExecutarSQLParametros(const QString& sql, const QVariant& valor);
void ExecutaSQLTexto(db::Connection& conexao, const QString& sql);
void ExecutaSQLTexto(const QString& sql);

// ----- one-value lookups: the first column of the first row; true when a row came back.
// With bMensagem set and no row, a warning "<descricao> não encontrada(o)!" is shown.
// The statement's parameters are bound by position (ArrayDeVariant): values
// never go into the SQL text.
bool BuscarTexto(db::Connection& conexao, QString& valor, const QString& sql, const QVariantList& parametros = {},
                 const QString& descricao = QString(), bool bMensagem = false);
bool BuscarInteiro(db::Connection& conexao, int& valor, const QString& sql, const QVariantList& parametros = {},
                   const QString& descricao = QString(), bool bMensagem = false);
bool BuscarDecimal(db::Connection& conexao, double& valor, const QString& sql, const QVariantList& parametros = {},
                   const QString& descricao = QString(), bool bMensagem = false);
bool BuscarDataHora(db::Connection& conexao, QDateTime& valor, const QString& sql, const QVariantList& parametros = {},
                    const QString& descricao = QString(), bool bMensagem = false);
bool BuscarVariant(db::Connection& conexao, QVariant& valor, const QString& sql, const QVariantList& parametros = {},
                   const QString& descricao = QString(), bool bMensagem = false);
bool BuscarPermissao(db::Connection& conexao, bool& valor, const QString& sql, const QVariantList& parametros = {},
                     const QString& descricao = QString(), bool bMensagem = false);
// On the main connection.
bool BuscarTexto(QString& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarInteiro(int& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarDecimal(double& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarDataHora(QDateTime& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarVariant(QVariant& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarPermissao(bool& valor, const QString& sql, const QString& descricao = QString(), bool bMensagem = false);
bool BuscarTexto(QString& valor, const QString& sql, const QVariantList& parametros,
                 const QString& descricao = QString(), bool bMensagem = false);
bool BuscarInteiro(int& valor, const QString& sql, const QVariantList& parametros, const QString& descricao = QString(),
                   bool bMensagem = false);
bool BuscarDecimal(double& valor, const QString& sql, const QVariantList& parametros,
                   const QString& descricao = QString(), bool bMensagem = false);
bool BuscarDataHora(QDateTime& valor, const QString& sql, const QVariantList& parametros,
                    const QString& descricao = QString(), bool bMensagem = false);
bool BuscarVariant(QVariant& valor, const QString& sql, const QVariantList& parametros,
                   const QString& descricao = QString(), bool bMensagem = false);
bool BuscarPermissao(bool& valor, const QString& sql, const QVariantList& parametros,
                     const QString& descricao = QString(), bool bMensagem = false);

// The value of an optional reference column: an id of 0 or less is NULL.
inline QVariant idOuNulo(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// ----- identifiers
// Highest id plus one for the key value (usually the company). An empty or blank
// extra condition means no condition.
int ProximoCodigo(db::Connection& conexao, const QString& tabela, const QString& campoId, int valorChave,
                  const QString& campoChave, const QString& condicao = QString());
int ProximoCodigo(const QString& tabela, const QString& campoId, int valorChave, const QString& campoChave,
                  const QString& condicao = QString());
// Takes the next code and inserts with it while holding a lock on the table and
// key, so two terminals never take the same code. Runs in a transaction of the
// connection (joining the caller's when one is open); returns the code used.
int InserirComProximoCodigo(db::Connection& conexao, const QString& tabela, const QString& campoId, int valorChave,
                            const QString& campoChave, const QString& condicao,
                            const std::function<void(int codigo)>& inserir);
int InserirComProximoCodigo(const QString& tabela, const QString& campoId, int valorChave, const QString& campoChave,
                            const QString& condicao, const std::function<void(int codigo)>& inserir);
// Takes the lock of a table and key value (a transaction-scoped advisory lock on
// the lower-cased table name and the key), held until the caller's transaction ends.
// Every take-and-insert of a new number for that table and key takes this same lock.
void BloquearTabelaChave(db::Connection& conexao, const QString& tabela, int chave);
// Several of them in one statement, in the order given (the order every
// holder of two of them takes them in).
void BloquearTabelasChaves(db::Connection& conexao, const QVector<QPair<QString, int>>& chaves);

// ----- the database server's clock
// DataHoraServidor reads it (whole seconds). The shared routines take the
// server's "now" from AgoraServidor: DataHoraServidor on the connection of the
// statement, unless a replacement is installed (tests fix "now" with it); an
// empty function restores the server's clock.
QDateTime DataHoraServidor(db::Connection& conexao);
QDateTime DataHoraServidor(db::Connection* connection = nullptr);  // null: the main connection
using RelogioServidor = std::function<QDateTime(db::Connection& conexao)>;
void setRelogioServidor(RelogioServidor relogio);
QDateTime AgoraServidor(db::Connection& conexao);
QDateTime AgoraServidor();  // on the main connection
// The server's clock kept as its difference from this computer's: taken at
// sign-in and refreshed by the main form's cash-session timer, so that
// AgoraServidor costs no statement while it is known (this computer's clock
// plus the difference, in whole seconds). Until it is taken, and after it is
// forgotten, AgoraServidor reads the server each time.
void SincronizarRelogioServidor(db::Connection& conexao);
void EsquecerRelogioServidor();

// ----- stock values (null: the main connection)
double EstoqueSetorMaterial(db::Connection* connection, int idMaterial);
bool EmpresaVendeEstoqueNegativo(db::Connection* connection, int idEmpresa);

// ----- data set copies
bool CopiarDataSetParaTabela(db::DataSet& origem, const QString& tabela);
// The same on the given connection (and so inside its transaction).
bool CopiarDataSetParaTabela(db::Connection& conexao, db::DataSet& origem, const QString& tabela);
void CopiarDataSet(db::DataSet& origem, db::MemTable& destino);
double SomarCampoValor(db::DataSet& dataSet);

// ----- value lists
QStringList ArrayDeTexto(std::initializer_list<QString> valores);
QVector<int> ArrayDeInteiros(std::initializer_list<int> valores);
// Integers, booleans, reals, texts, single characters, dates, times and
// variants become variants of their kind (db::toParam); any other kind of value
// does not compile.
template <db::Bindable... T>
QVariantList ArrayDeVariant(const T&... valores) {
  return db::toParams(valores...);
}
QString JuntarInteiros(const QVector<int>& valores, const QString& separador);
QString JuntarLinhas(const QStringList& linhas, bool quebraLinha, const QString& separador);
bool InteiroNaLista(int valor, std::initializer_list<int> lista);
bool InteiroNoArray(int valor, const QVector<int>& lista);
QVector<int> CopiarArrayInteiros(const QVector<int>& lista);
QStringList CopiarArrayTexto(const QStringList& lista);
