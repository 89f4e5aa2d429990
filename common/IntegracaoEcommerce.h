#pragma once
// Kestrova's client of the establishment's web store: tells the store about
// the status of its orders (web-store orders are delivery sales of channel 2).
// The store is a small HTTP API below one base address, one script per
// operation; the establishment is identified by the company e-mail and a token
// in the query string.
//
// Created for one call and freed after it, on the GUI thread. Nothing here
// raises: a request that fails or an answer that is not the expected one makes
// the operation answer false.
#include <QString>

// The web store's settings, read once when created.
//   URL    base address of the store's API (its path ends with /gerente1),
//          IntegracaoLoja.ini [INTEGRACAO] URL in the program folder; no
//          trailing slash is kept. Empty: no store is configured.
//   Email  EMPRESAS.emp_014 of company 1, as stored.
//   Token  MD5 (32 lower-case hex digits) of the token prefix followed by
//          Email without surrounding blanks. The prefix is a 10-character text
//          shared with the store service, IntegracaoLoja.ini [INTEGRACAO]
//          PREFIXO_TOKEN; it is never logged or shown.
//   Ativo  EMPRESAS.ecommerce_ativo of company 1.
class TConfigECommerce {
 public:
  TConfigECommerce();

  QString URL;
  QString Email;
  QString Token;
  bool Ativo = false;

  // The token for an e-mail and prefix (surrounding blanks of the e-mail do
  // not count).
  static QString CalcularToken(const QString& prefixo, const QString& email);
  // IntegracaoLoja.ini in the program folder.
  static QString ArquivoIntegracaoLoja();
};

class TIntegracaoEcommerce {
 public:
  TIntegracaoEcommerce();

  // GET <URL>/_mudancaStatus.php?email=<Email>&token=<Token>&idPedido=<id>&situacao=5:
  // the order is cancelled. True when the store answers exactly the number 5.
  bool StatusCancelado(int idPedido);

  // The last status answer read as an integer; -1 when it was not a number or
  // the request failed.
  int FResponse = -1;

  const TConfigECommerce& Config() const { return FConfig; }

  // Seconds a request may take before it counts as failed.
  static constexpr int kTempoLimiteSegundos = 15;

 private:
  bool MudarStatus(int idPedido, int situacao);
  // Sends a GET to the address; false when it could not be sent or answered
  // (HTTP error statuses count as answers: their text comes back).
  bool Consumir(const QString& endereco, QByteArray& resposta);

  TConfigECommerce FConfig;
};
