#pragma once
// The companion's schema additions: what its connectors need of the shared
// database, brought in at every start without waiting for Kestrova's numbered
// upgrade. There is no version table; each step first reads the catalogue and
// runs its statement only when the database lacks it, so an up-to-date
// database gets no DDL at all (and no lock on its busy tables). The additions
// only add and widen; nothing is dropped or narrowed.
//
// The column and index of the imported-order key and the iFood payment codes
// are the very definitions of Kestrova's upgrade (common/ChaveIntegracao.h,
// common/PagamentosIFood.h), so either program may add them first.
//
// A failing statement raises and stops the list there (what ran stays); only
// the id column of empresa_sincronizacao is logged and passed over.
// PGTOS_IFOOD comes from Kestrova's upgrade: without it the list stops.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/FuncoesIFood.h"

namespace db {
class Connection;
}

class TDataBase {
 public:
  explicit TDataBase(db::Connection& conexao);

  void ExecutarQuerys();

  // The eight codes the companion keeps, in its order.
  static QStringList CodigosCompanheiro();
  // Statements that changed the schema in the last run (tests, the log).
  const QStringList& ComandosDDL() const { return ddl_; }

 private:
  struct Coluna {
    const char* nome;
    const char* tipo;
    const char* padrao;  // null: no default
  };

  void CriarTabela();
  void CriarCamposFormasPgto();
  void InserirFormasPagamentoIFood();
  void CriarCamposTabelaEmpresas();
  void CriarCamposTabelaCaixa();
  void CriarCamposTabelaVenda();
  void CriarCampoTavelaVendaPagAntecipado();
  void CriarCamposTabelaCliente();
  void CriarCamposMateriais();
  void CriarCamposCategorias();
  void CriarTabelaEventosComandaWeb();

  void RodaExec(const QString& texto);
  void LerCatalogo();
  bool ExisteTabela(const QString& tabela) const;
  bool ExisteColuna(const QString& tabela, const QString& coluna) const;
  // The declared length; 0 for a column without one or a missing column.
  int TamanhoCampo(const QString& tabela, const QString& coluna) const;
  void AdicionarColunas(const char* tabela, std::initializer_list<Coluna> colunas);
  // Widens a text column declared shorter than `tamanho` to varchar(tamanho).
  void AlargarCampo(const char* tabela, const char* coluna, int tamanho);

  db::Connection& conexao_;
  TFuncoesIFood FFuncao;
  QSet<QString> tabelas_;              // lower case
  QMap<QString, int> colunas_;         // "tabela.coluna" lower case -> declared length (-1: none)
  QSet<QString> indices_;              // lower case
  QStringList ddl_;
};
