#pragma once
// Kestrova's client of the establishment's web store: tells the store about
// the status of its orders (web-store orders are delivery sales of channel 2),
// opens and closes the store, asks whether it is open and reads the new
// orders with their customer and items. The store is a small HTTP API below
// one base address, one script per operation; the establishment is
// identified by the company e-mail and a token in the query string.
//
// Created for one call and freed after it, on the GUI thread. HTTP error
// statuses raise nothing: a request that fails or an answer that is not the
// expected one makes the operation answer false. Integrar raises when the
// list of orders or an order's lines cannot be read; AbrirLoja and FecharLoja
// raise ini::IniError when the store answered but IntegracaoLoja.ini cannot be
// written.
#include <QString>
#include <functional>

#include "common/ECommercePedidos.h"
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
class TConfigECommerce {
 public:
  TConfigECommerce();

  QString URL;
  QString Email;
  QString Token;
  bool Ativo = false;
  QString _1, _2, _3, _4, _5, _6, _7, _8, _9, _10;

  // The store id of position 1 to 10 (empty outside that range).
  QString IdLoja(int posicao) const;

  // The settings are edited elsewhere: saving writes nothing.
  void Gravar() const {}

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
  bool StatusEmPreparo(int idPedido);
  bool StatusEntrega(int idPedido);
  bool StatusEntregue(int idPedido);
  bool StatusCancelado(int idPedido);

  // POST /_integracaoPedido.php?email=..&token=..&idPedido=<id>&integrado=1,
  // empty body: the order was taken in.
  void StatusIntegrado(int idPedido);

  // Reads the new orders into Pedidos(): the list, then the customer and the
  // lines of each order not yet integrated, then GravarPedidos. Raises
  // ErroRegistroECommerce when the list or an order's lines cannot be read;
  // a customer answer that cannot be read leaves that order without one.
  void Integrar();

  // The last status answer read as an integer; -1 when it was not a number or
  // the request failed.
  int FResponse = -1;
  // Whether the last Integrar found orders.
  bool FtemPedido = false;
  // Receives the log lines ("dd/mm/yyyy hh:mm:ss : text"); Kestrova sets none.
  TLogView Fmemo;

  const TConfigECommerce& Config() const { return FConfig; }
  const TECommercePedidos& Pedidos() const { return FPedidos; }

  // The answer to "any new orders?" when there are none.
  static constexpr const char* kSemPedidosNovos = "sem pedidos novos";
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
  // the store, so it writes nothing.
  virtual void GravarPedidos() {}

 private:
  bool MudarStatus(int idPedido, int situacao);
  bool AbrirFecharLoja(const char* script, int status);
  void BuscarPedidos();
  void BuscarCliente(UECommerce_Pedidos::TItems& pedido);
  void BuscarItensPedido(UECommerce_Pedidos::TItems& pedido);
  void ExibirLog(const QString& texto);
  // The JSON headers without authorisation, and no request timeout longer than
  // kTempoLimiteSegundos.
  void Cabecalho();
  // <URL>/_<script>.php?email=<Email>&token=<Token> followed by the extra pairs.
  QString Endereco(const char* script, const QList<QPair<QString, QString>>& extras = {}) const;
  // Sends the request as prepared; false when no store is configured or the
  // request got no HTTP answer (the answer text is then empty).
  bool Consumir(const QByteArray& metodo, const QString& endereco, QString& resposta);

  TAPI FAPI;
  TConfigECommerce FConfig;
  TECommercePedidos FPedidos;
};
