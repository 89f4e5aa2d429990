#pragma once
// The attribute-driven mapper of the printer registry: a model names its table
// (`static QString Tabela()`) and its key member (`static QString Pk()`) and
// describes its members in column order (CamposObjeto). TORMSQL<T> writes the
// statements by the value rules of the table mapper (sync/shell/Tabela.h),
// TORMRTTI<T> copies a row into a model and TDAO<T> runs them on a connection;
// values are always bound, the texts are kept for the log.
#include <QString>
#include <QVariant>
#include <memory>

#include "common/FuncoesIFood.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "sync/shell/Tabela.h"

template <class T>
class TORMSQL {
 public:
  explicit TORMSQL(db::Connection& pConexao) : conexao_(pConexao) {}

  static QString TableName() { return T::Tabela(); }
  qint64 GetNewID(const QString& table, const QString& column) { return ProximoIdTabela(conexao_, column, table); }
  // Gives the key member its new id.
  T& GetNewID(T& model) {
    const qint64 id = GetNewID(TableName(), T::Pk());
    for (const CampoObjeto& c : model.Campos())
      if (c.nome.compare(T::Pk(), Qt::CaseInsensitive) == 0) {
        if (auto* p = std::get_if<int*>(&c.valor)) **p = static_cast<int>(id);
        if (auto* p = std::get_if<qint64*>(&c.valor)) **p = id;
      }
    return model;
  }
  // The INSERT of the model under a new id.
  InstrucaoMapeada Insert(T& model) {
    GetNewID(model);
    return MontarInsertSql(TableName(), model);
  }
  // The UPDATE of every column, the key included, keyed on it.
  InstrucaoMapeada UpDate(T& model) { return MontarUpdateSql(TableName(), model, T::Pk(), true); }
  static QString Find() { return QStringLiteral("SELECT * FROM ") + TableName(); }
  // The row of an id: the text and its bound value.
  static QString FindPorId() { return Find() + QStringLiteral(" WHERE ID = :ID"); }

 private:
  db::Connection& conexao_;
};

template <class T>
class TORMRTTI {
 public:
  static T& SerializarObjeto(db::DataSet& dataset, T& model) {
    TFuncoesIFood::SerializarObjeto(dataset, model);
    return model;
  }
};

template <class T>
class TDAO {
 public:
  explicit TDAO(db::Connection& pConexao) : conexao_(pConexao), query_(NovaQuery(pConexao)) {}

  // Runs one statement; a database error passes to the caller.
  bool ExecutarQuery(const InstrucaoMapeada& sql) {
    ExecutarSQLParametros(conexao_, sql.sql, sql.valores);
    return true;
  }
  db::Query& Consultar(const QString& sql, const QVariantList& valores = {}) {
    query_->Close();
    AbrirSQL(*query_, sql, valores);
    return *query_;
  }
  db::Query& Query() { return *query_; }
  TDAO& Find() {
    Consultar(TORMSQL<T>::Find() + QStringLiteral(" ORDER BY ") + T::Pk());
    return *this;
  }
  // The row of the id copied into the model; the model as it was when there
  // is none.
  T& Find(int id, T& model) {
    Consultar(TORMSQL<T>::FindPorId(), {id});
    if (!query_->Eof()) TORMRTTI<T>::SerializarObjeto(*query_, model);
    return model;
  }
  // Inserts under a new id, taken under the table's lock in the insert's
  // transaction, so two registries never take the same id.
  void Insert(T& model) {
    ultimo_ = &model;
    db::TransactionScope tx(conexao_);
    BloquearTabelaChave(conexao_, T::Tabela(), 0);
    ExecutarQuery(TORMSQL<T>(conexao_).Insert(model));
    tx.commit();
  }
  void Update(T& model) {
    ultimo_ = &model;
    ExecutarQuery(TORMSQL<T>(conexao_).UpDate(model));
  }

 private:
  db::Connection& conexao_;
  T* ultimo_ = nullptr;  // not owned
  std::unique_ptr<db::Query> query_;
};
