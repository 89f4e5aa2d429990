#pragma once
// The client of iFood's merchant API (order v1.0, merchant v1.0). See
// common/ClienteIFood.h for what both iFood clients share.
//
// A token renewal that fails (no answer, a database error) is written to the
// daily log and the operation goes on with the token the settings hold.
#include "common/ClienteIFood.h"

class TMerchantIfood : public TClienteIFood {
 public:
  explicit TMerchantIfood(db::Connection& conexao);
  TMerchantIfood();

  // The order the operations work on (not owned).
  TMerchantPedido* Pedido = nullptr;

  void ACK(const QString& reference);
  QString Polling();
  QString BuscarPedido(const QString& reference);
  void ConfimarPedido(const QString& reference) override;
  QString ConfirmarDispacho(const QString& reference) override;
  int PedidoProntoParaRetirar(const QString& reference);
  int ProntoParaRetirar(const QString& reference) override;
  int CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao);
  void ConfirmarCancelamento(const QString& reference) override;
  void ConfirmarCancelamentoNegado(const QString& reference);
  // "<title>[, <subtitle>][, <description>]" of the store's first status item;
  // empty when there is no answer or it cannot be read.
  QString Statusloja();

  void Rejeitar(const QString& codigo, const QString& descricao) override;
  bool Integrar() override;

  // Today's take-away orders in transit: ready for pickup, on 202 the status
  // line kept in retorno_despachar.
  void BuscarProntoPraRetirar();
  // Today's orders cancelled in the program and not told: the cancellation is
  // requested with the operator's reason, on 202 IFOOD_STATUS becomes 1.
  void BuscarVendasCanceladas();

  // Stores the token answer (nothing changes when it cannot be read).
  void GravarToken(const QString& resposta);

 protected:
  void GerarToken() override;
  void DefinirPedidoPorId(const QString& idPedido) override;
  QString NomeArquivoCancelado(const QString& ShortReference) const override;

 private:
  QString Pedidos(const QString& reference, const char* acao) const;
  TMerchantPedido FPedidoProprio;
};
