#pragma once
// Kestrova's client of the establishment's web store: tells the store about
// the status of its orders (web-store orders are delivery sales of channel 2),
// opens and closes the store, asks whether it is open and reads the new
// orders with their customer and items. The store is a small HTTP API below
// one base address, one script per operation; the establishment is
// identified by the company e-mail and a token in the query string.
//
// Kestrova makes one for a call and frees it; Sinkora's window keeps one for
// its whole life. Everything runs on the caller's thread. HTTP error statuses
// raise nothing: a request that fails or an answer that is not the expected
// one makes the operation answer false. AbrirLoja and FecharLoja raise
// ini::IniError when the store answered but IntegracaoLoja.ini cannot be
// written.
//
// Log lines go to the log view (Fmemo) and, in Sinkora, to the log area
// SITE\ (the HTTP calls too); the token never reaches either.
#include <QString>
#include <functional>

#include "common/ECommercePedidos.h"

namespace db {
class Connection;
}
#include "common/TAPI.h"

// The web store's settings, read once when created.
//   URL       base address of the store's API (its path ends with /gerente1),
//             IntegracaoLoja.ini [INTEGRACAO] URL in the program folder; no
//             trailing slash is kept. Empty: no store is configured.
//   _1.._10   EMPRESAS.ecommerce_id1 .. ecommerce_id10 of company 1 (the
//             store ids), as text; empty when null.
//   Email     EMPRESAS.emp_014 of company 1, as stored.
//   Token     MD5 (32 lower-case hex digits) of the token prefix followed by
//             Email without surrounding blanks. The prefix is a 10-character
//             text shared with the store service, IntegracaoLoja.ini
//             [INTEGRACAO] PREFIXO_TOKEN, kept as a secret of the
//             installation (a clear value written before still reads); it is
//             never logged or shown.
//   Ativo     EMPRESAS.ecommerce_ativo of company 1.
//   CNPJ, IfoodAtivo, VendasAtivo, quantidadeNaDescricao
//             EMPRESAS.emp_004, ifood_ativo, integracao_ativo and
//             quantidadeNaDescricao of company 1 (the last: complements of the
//             store's lines are written with their quantity in the
//             description).
//   URLDashboard  base address of the maker's management dashboard (the
//             sales and product uploads, the courier report),
//             IntegracaoLoja.ini [INTEGRACAO] URL_DASHBOARD; no trailing slash.
class TConfigECommerce {
 public:
  // Reads company row 1 on the connection given (null: the main
  // connection; a worker thread gives its own).
  explicit TConfigECommerce(db::Connection* conexao = nullptr);

  QString URL;
  QString Email;
  QString Token;
  bool Ativo = false;
  QString CNPJ;
  bool IfoodAtivo = false;
  bool VendasAtivo = false;
  bool quantidadeNaDescricao = false;
  QString _1, _2, _3, _4, _5, _6, _7, _8, _9, _10;
  QString URLDashboard;

  // The store id of position 1 to 10 (empty outside that range).
  QString IdLoja(int posicao) const;

  // Empties Email and Token, then writes the settings as keys of section
  // [CONF] of ECOMMERCE_CONFIG.INI in the working folder (URL, Email, Token,
  // Ativo, CNPJ, IfoodAtivo, VendasAtivo, quantidadeNaDescricao, _1.._10):
  // neither the e-mail nor the token ever reaches that file. Nothing reads it
  // back. Raises ini::IniError when it cannot be written.
  void Gravar();
  // ECOMMERCE_CONFIG.INI in the working folder.
  static QString ArquivoConfig();

  // Stores the store's access in IntegracaoLoja.ini [INTEGRACAO]: the base
  // addresses of the store and of the dashboard (an empty one is left as it
  // is) and the token prefix in the secret form (seg::GuardarSegredo). Raises
  // std::invalid_argument for a prefix that is not 10 characters, and like
  // the secret module or ini::IniError when it cannot be stored.
  static void GravarAcessoLoja(const QString& url, const QString& urlDashboard, const QString& prefixo);
  // The length of the token prefix the store shares.
  static constexpr int kTamanhoPrefixoToken = 10;

  // The token for an e-mail and prefix (surrounding blanks of the e-mail do
  // not count).
  static QString CalcularToken(const QString& prefixo, const QString& email);
  // IntegracaoLoja.ini in the program folder.
  static QString ArquivoIntegracaoLoja();
};

class TIntegracaoEcommerce {
 public:
  TIntegracaoEcommerce();
  virtual ~TIntegracaoEcommerce();

  // GET /_abreLoja.php and /_fechaLoja.php?email=<Email>&token=<Token>. Only
  // an HTTP 200 answer counts: then IntegracaoLoja.ini [INTEGRACAO] Status is
  // written (1 open, 0 closed) and the answer is true; otherwise nothing is
  // written and the answer is false.
  bool AbrirLoja();
  bool FecharLoja();
  // GET /_testaLoja.php: true when the store answers exactly "aberto".
  bool StatusLojaAberto();

  // GET /_mudancaStatus.php?email=..&token=..&idPedido=<id>&situacao=<n>, n
  // being 2 in preparation, 3 out for delivery, 4 delivered, 5 cancelled. True
  // when the store answers exactly that number (FResponse holds the answer).
  bool StatusEmPreparo(qint64 idPedido);
  bool StatusEntrega(qint64 idPedido);
  bool StatusEntregue(qint64 idPedido);
  bool StatusCancelado(qint64 idPedido);

  // POST /_integracaoPedido.php?email=..&token=..&idPedido=<id>&integrado=1,
  // empty body: the order was taken in. True when the store answers 1.
  bool StatusIntegrado(qint64 idPedido);
  // GET /_clienteIntegrado.php?email=..&token=..&idPedido=<id>&canal=Site: the
  // order's customer was taken in (the answer is not read).
  void StatusClienteIntegrado(qint64 idPedido);

  // Tells the store "out for delivery" (StatusEntrega) for each of today's
  // web-store sales in transit whose dispatch was not recorded
  // (TSQL::BuscarDespachoSite), in row order. Nothing is written: each call
  // reports them all again.
  void BuscarDespacho();
  // The courier-tracking report: "[TOKEN]" and "[EMAIL]" (any letter case) of
  // the caller's JSON text become Token and Email, and the text is POSTed to
  // <URLDashboard>/dashboard/_capturaRastreamento.php. The log gets the
  // address and the text with its placeholders still unfilled, then the
  // answer. FResposta keeps the answer in upper case; true when it holds
  // "INSERIDO COM SUCESSO".
  bool MotoboyAppDespachar(const QString& pJson);

  // configuracao.ini [GERAL] INTEGRACAO_ACEITA_AUTOMATICO (default false).
  static bool ConfigAceitaAutomaticamenteIntegracao();

  // One import pass: what earlier passes still owe the store
  // (EnviarPendentes), the new orders into Pedidos(), then the customer and the
  // lines of each order not yet integrated, then GravarPedidos when the pass
  // may write. "sem pedidos novos", "nao autorizado" and a list that cannot be
  // read are logged and end the pass without writing; lines that cannot be
  // read stop all writing of the pass too. A customer or lines answer "nao
  // autorizado" (or no customer at all) only leaves that order out. Raises
  // nothing of the store's answers.
  void Integrar();

  // The last status answer read as an integer; -1 when it was not a number or
  // the request failed.
  int FResponse = -1;
  // The last courier-report answer, in upper case.
  QString FResposta;
  // Whether the last Integrar found orders.
  bool FtemPedido = false;
  // Whether the running pass may write its orders.
  bool FPodeGravar = false;
  // Receives the log lines ("dd/mm/yyyy hh:mm:ss : text"); Kestrova sets none.
  TLogView Fmemo;

  const TConfigECommerce& Config() const { return FConfig; }
  const TECommercePedidos& Pedidos() const { return FPedidos; }

  // The answer to "any new orders?" when there are none.
  static constexpr const char* kSemPedidosNovos = "sem pedidos novos";
  // The store's answer to a request it refused.
  static constexpr const char* kNaoAutorizado = "nao autorizado";
  // The log area of the client and its HTTP calls.
  static constexpr const char* kAreaLog = "SITE\\";
  // Seconds a request may take before it counts as failed.
  static constexpr int kTempoLimiteSegundos = 15;

  // A value as it goes into the store's query: '+', '&', '=', '#', '%', the
  // space, control characters and every byte of a non-ASCII character are
  // percent-encoded (UTF-8), everything else ('@' included) goes as it is.
  static QString CodificarValorConsulta(const QString& valor);
  // Takes out of the order-lines answer the bare false values the store puts
  // among the lines (with the comma that separates each), leaving texts and
  // members that hold false as they are.
  static QString RetirarMarcasFalse(const QString& resposta);

 protected:
  // Writes the orders read into the database; Kestrova takes no orders from
  // the store, so it writes nothing (Sinkora's client does).
  virtual void GravarPedidos() {}
  // Sends what the orders written by earlier passes still owe the store
  // (Sinkora's client: their acceptance); nothing here.
  virtual void EnviarPendentes() {}
  // The orders of the running pass, for the writer.
  TECommercePedidos& PedidosDoPasse() { return FPedidos; }

  // A line in the log view ("dd/mm/yyyy hh:mm:ss : text"); nothing without one.
  void ExibirLog(const QString& texto);
  // The line in the log view and in the log area SITE\.
  void LogSite(const QString& texto);

 private:
  bool MudarStatus(qint64 idPedido, int situacao);
  bool AbrirFecharLoja(const char* script, int status);
  void BuscarPedidos();
  void BuscarCliente(UECommerce_Pedidos::TItems& pedido);
  void BuscarItensPedido(UECommerce_Pedidos::TItems& pedido);
  // The JSON headers without authorisation, and no request timeout longer than
  // kTempoLimiteSegundos.
  void Cabecalho();
  // <URL>/_<script>.php?email=<Email>&token=<Token> followed by the extra pairs.
  QString Endereco(const char* script, const QList<QPair<QString, QString>>& extras = {}) const;
  // <URL>/_<script>.php?serialHD=<serial>&email=..&token=.. and the extra
  // pairs: the fetches of orders, customers and lines.
  QString EnderecoBusca(const char* script, const QList<QPair<QString, QString>>& extras = {}) const;
  // Sends the request as prepared; false when no store is configured or the
  // request got no HTTP answer (the answer text is then empty).
  bool Consumir(const QByteArray& metodo, const QString& endereco, QString& resposta);

  TAPI FAPI;
  TConfigECommerce FConfig;
  TECommercePedidos FPedidos;
};
