#pragma once
// The uploads to the maker's management dashboard, a web service below the
// base address TConfigECommerce::URLDashboard (IntegracaoLoja.ini
// [INTEGRACAO] URL_DASHBOARD):
//
// - the sales upload TVendas: the finished sales of a date range and their
//   active items, one POST per sale and one per sale's item list, each sale
//   and its items marked sent (STATUS_INTEGRACAO 1) only when the dashboard
//   answered 200, else 0, so they go again at the next run;
// - the product upload TProdutosIntegrar: every product (one element per
//   stock sector holding it) and every category, marked INTEGRADO after an
//   answer of 200 or 201.
//
// Both identify the establishment by the web-store account's e-mail and
// token and the installation's serial (TFuncoesIFood::NumeroSerieHD). The
// bodies are JSON objects whose members keep the order the dashboard reads,
// with every character outside 32..127 written as \u and four hex digits.
// Log lines go to the areas VENDAS\ and PRODUTOS\ (and the sales upload's
// to its log view) through the credential mask: the token never reaches a
// log. No timer of the program starts either upload.
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/IntegracaoEcommerce.h"
#include "common/TAPI.h"

namespace db {
class Connection;
}

// The text of a request object: compact, members in their order, and every
// character below 32 or above 127 escaped as \u plus four lower-case hex
// digits (UTF-16 units, so a character beyond the BMP is a pair).
QString JsonDashboard(const nlohmann::ordered_json& objeto);

class TVendas {
 public:
  // conexao: the connection the upload reads and marks on (a thread's own);
  // memo: optional log view, called on the uploading thread.
  explicit TVendas(db::Connection& conexao, TLogView memo = {});
  ~TVendas();

  // "yyyy-mm-dd"; with FdataIni empty both ends are the server's current date.
  QString FdataIni, FdataFim;
  // Every sale of the range, not only those not sent yet.
  bool FManual = false;
  long long FIdVenda = 0;
  TLogView Fmemo;

  // "Iniciando buscas de vendas", the sales, the items, "Fim".
  void Executar();
  // JSON request headers on the helper (the upload itself sends none).
  void Cabecalho();

 private:
  void GetVendas();
  void GetItens();
  void GetVendasItens(long long idVenda);
  int EnviarVenda(const QString& request);
  int EnviarVEndasItens(const QString& request);
  void AtualizarVenda(int status);
  void AtualizarVendaItens(int status);
  // Runs the marking statement for FIdVenda; a database error is logged as
  // `passo` and the message.
  void marcar(const QString& sql, int status, const char* passo);
  void ExibirLog(const QString& texto);
  // The range bound to :DATA_INICIAL and :DATA_FINAL.
  QVariantList Intervalo();
  int enviar(const char* caminho, const QString& corpo);

  db::Connection& conexao_;
  std::unique_ptr<TConfigECommerce> FConfig;
  TAPI FAPI;
};

// Runs a sales upload of the last ten days on a thread of its own, with a
// database connection of its own; it frees itself when done (start() it).
// The log view is called on the GUI thread (the lines are queued to it), so
// the thread never touches a widget.
class TVendasThread : public QThread {
 public:
  using FabricaConexao = std::function<std::unique_ptr<db::Connection>()>;
  // fabrica: makes the thread's connection (default: the data module's
  // settings, TDM::ConfiguracaoConexao).
  TVendasThread(TLogView memo, bool manual, FabricaConexao fabrica = {});

  TLogView Fmemo;
  QString FdataIni, FdataFim;
  bool FManual = false;

  // The upload (what the thread runs): today minus 10 days to today.
  void Execute();

 protected:
  void run() override { Execute(); }

 private:
  FabricaConexao fabrica_;
};

class TProdutosIntegrar {
 public:
  explicit TProdutosIntegrar(db::Connection& conexao);
  ~TProdutosIntegrar();

  // The products, then the categories.
  void Executar();

  QString FidsProduto, FIdsCategoria;
  int FtotalProdutos = 0, FTotalCategorias = 0;

 private:
  nlohmann::ordered_json GerarProdutos();
  nlohmann::ordered_json GerarCategorias();
  // POSTs {email, token, list}; the HTTP status (-1 without an answer).
  int enviar(const QString& endereco, const nlohmann::ordered_json& lista);
  void marcar(const QString& sql);

  db::Connection& conexao_;
  std::unique_ptr<TConfigECommerce> FConfig;
  TAPI FAPI;
};
