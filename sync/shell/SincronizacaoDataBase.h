#pragma once
// The catalogue exchange between two establishments with separate databases:
// each side writes the categories and products changed in its database as one
// JSON file per row into an out folder and imports the files found in an in
// folder. The folder pairs are rows of empresa_sincronizacao; the switch is
// EMPRESAS.SICRONIZACAO_DADOS of company 1. Nothing here replicates a
// database: terminals of one establishment share its server.
//
// A pass runs on the caller's thread on a connection of its own (a new TDM)
// and logs to the area SINCRONIZACAO and, when given, to a log view.
#include <QString>
#include <memory>

#include "common/TAPI.h"

class TDM;
namespace db {
class DataSet;
}

// Hands the log view (when there is one) "dd/mm/yyyy hh:mm:ss : text", which
// it shows on top, then lets the window process its pending events.
void ExibirLogSincronizacao(const TLogView& visao, const QString& texto);

// Exports and imports one table (categories or products).
class TSincronizacaoTabela {
 public:
  TSincronizacaoTabela(TDM* dm, const QString& pastaSaida, TLogView log);
  virtual ~TSincronizacaoTabela();

  // Writes every row whose sincronizado is 0 into the out folder; with
  // pAtualizarRegistro each written row is marked exported.
  void Exportar(bool pAtualizarRegistro);
  // Imports <pDir>/<pFile> and moves it into Importados, or into Erro when it
  // could not be read.
  void Importar(const QString& pDir, const QString& pFile);
  // The file name of a row written now.
  virtual QString NomeJson(int id) const = 0;
  void AtualizarRegistro(int id);

 protected:
  struct Textos {
    QString selecao;      // rows to export
    QString marcar;       // marks one row (:ID)
    QString exportando;   // "Exportando categoria "
    QString importando;   // "Importando categoria: "
    QString erroImportar; // "TSincronizacaoCategoria.Importar: "
    QString chave;        // key column of the row read for export
    bool linhaAntes = false;  // an empty line in the area before exporting
    bool sucesso = false;     // "Sucesso" after each exported row
  };
  virtual Textos textos() const = 0;
  // The row of the query as the model's JSON text.
  virtual QString JsonDaLinha(db::DataSet& linha) const = 0;
  // Reads the JSON text into a model and saves it; answers the log part and
  // the name written.
  virtual QString ImportarTexto(const QString& texto) = 0;
  void ExibirLog(const QString& texto) const;

  TDM* dm_;
  QString pastaSaida_;
  TLogView log_;
};

class TSincronizacaoCategoria : public TSincronizacaoTabela {
 public:
  using TSincronizacaoTabela::TSincronizacaoTabela;
  QString NomeJson(int id) const override;

 protected:
  Textos textos() const override;
  QString JsonDaLinha(db::DataSet& linha) const override;
  QString ImportarTexto(const QString& texto) override;
};

class TSincronizacaoMateriais : public TSincronizacaoTabela {
 public:
  using TSincronizacaoTabela::TSincronizacaoTabela;
  QString NomeJson(int id) const override;

 protected:
  Textos textos() const override;
  QString JsonDaLinha(db::DataSet& linha) const override;
  QString ImportarTexto(const QString& texto) override;
};

// One pass over every pair: export, then import.
class TSincronizacaoDataBaseThead {
 public:
  explicit TSincronizacaoDataBaseThead(TLogView log);
  ~TSincronizacaoDataBaseThead();
  void Execute();
  bool Concluido() const { return concluido_; }
  void AtualizarUltimaIntegracao(int id);

 private:
  void Exportar();
  void Importar();
  void ExibirLog(const QString& texto) const;
  void ExibirLogEArea(const QString& texto) const;

  std::unique_ptr<TDM> dm_;
  QString pastaSaida_;
  QString pastaEntrada_;
  TLogView log_;
  bool concluido_ = false;
};

class TSincronizacaoDataBase {
 public:
  TLogView Log;  // none: only the area log
  // Runs one pass to its end on this thread.
  void Sincronizar();
  const TSincronizacaoDataBaseThead* UltimaPassagem() const { return ultima_.get(); }

 private:
  std::unique_ptr<TSincronizacaoDataBaseThead> ultima_;
};
