#pragma once
// The table mapper of the companion program: turns a described record into
// the text of an INSERT or UPDATE (for the log and the tests) and into the
// same statement with every value bound, which is what runs. Values read from
// shared folders and forms thus never enter SQL text.
//
// Value rules of the texts, by the member's kind: a flag is True or False (in
// the UPDATE text followed by ", "); integers as decimal; a date as
// 'dd.mm.yyyy' and a date-time as 'dd.mm.yyyy hh:mm:ss' (null when unset or at
// 30.12.1899); money and other numbers as their shortest decimal text with a
// point, unquoted; texts in single quotes with every quote doubled.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "common/CamposObjeto.h"

class TDM;
namespace db {
class Connection;
class DataSet;
class Query;
}  // namespace db

// One statement of a mapper: its text for the log, and what runs.
struct InstrucaoMapeada {
  QString texto;          // values written in, as the log shows it
  QString sql;            // the same statement with :NAME parameters
  QVariantList valores;   // by position of the parameters
};

// The value of a member in a statement text (rules above); `update` selects
// the UPDATE form of a flag.
QString TextoValorSql(const CampoObjeto& campo, bool update);
// The value of a member as a bound parameter (null for an unset date).
QVariant ValorParametroSql(const CampoObjeto& campo);
// The highest value of the column plus one (1 for an empty table). Table and
// column are names of the program, never outside text.
qint64 ProximoIdTabela(db::Connection& conexao, const QString& coluna, const QString& tabela);

// The statement of a row: every member, in order. The UPDATE keys on `chave`
// (compared in upper case); with chaveNoSet the key is set too, otherwise it
// and a member named ID stay out of the SET list (ID then keys the row).
InstrucaoMapeada MontarInsertSql(const QString& tabela, CamposObjeto& modelo);
InstrucaoMapeada MontarUpdateSql(const QString& tabela, CamposObjeto& modelo, const QString& chave, bool chaveNoSet);

class TTabela {
 public:
  TTabela();
  ~TTabela();

  CamposObjeto* Classe = nullptr;  // not owned
  QString NomeTabela;
  QString PrimaryKey;
  TDM* DM = nullptr;  // not owned

  // Logs "SQL: " and the text in the general log and runs it; false (two log
  // lines: the message and the statement) when it fails.
  bool ExecutarSQL(const QString& sql);
  bool ExecutarSQL(const InstrucaoMapeada& instrucao);
  // Logs the text and opens it (values bound) on a new query; raises on a
  // database error.
  std::unique_ptr<db::Query> Open(const QString& sql, const QVariantList& valores = {});
  // Highest value plus one of the column (1 for an empty table).
  qint64 GetLastID(const QString& pCampoID, const QString& pTabela);
  // The next value of a named PostgreSQL sequence (its name bound).
  qint64 GetNewID(const QString& generator);

  void PrepararInsert(QString& texto) const;
  void PrepararUpdate(QString& texto) const;
  InstrucaoMapeada MontarInsert() const;
  InstrucaoMapeada MontarUpdate() const;

  // Copies the query's current row into the model (a missing column raises).
  CamposObjeto& SerializarObjeto(db::DataSet& query, CamposObjeto& model);

 private:
  db::Connection& conexao() const;
};

// Saves a model (the key member named `chave`, an integer): with a key above 0
// the row is updated; otherwise, in one transaction under the table-and-key
// lock of `chaveBloqueio` (the company), the key takes the next id and the row
// is inserted. A statement that fails is logged by the mapper and not raised.
// Answers whether the statement ran.
bool GravarModelo(TDM* dm, CamposObjeto& modelo, const QString& tabela, const QString& chave, int& valorChave,
                  int chaveBloqueio);
