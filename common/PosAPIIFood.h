#pragma once
// The client of iFood's older POS API (v1.0 to v3.0 paths), used when the
// company's iFood version is "pos-api". See common/ClienteIFood.h for what
// both iFood clients share.
//
// Unlike the merchant client, a token request that gets no answer raises to
// the caller (std::runtime_error): the operation is not sent.
#include "common/ClienteIFood.h"

class TPosAPIIFood : public TClienteIFood {
 public:
  explicit TPosAPIIFood(db::Connection& conexao);
  TPosAPIIFood();

  // The order the operations work on (not owned).
  TPosAPIPedido* Pedido = nullptr;

  void ACK(const QString& reference);
  QString Polling();
  QString BuscarPedido(const QString& reference);
  void ConfimarPedido(const QString& reference) override;
  void ConfirmarIntegracao(const QString& reference);
  QString ConfirmarDispacho(const QString& reference) override;
  int PedidoProntoParaRetirar(const QString& reference);
  int ProntoParaRetirar(const QString& reference) override;
  void CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao);
  void ConfirmarCancelamento(const QString& reference) override;
  void ConfirmarCancelamentoNegado(const QString& reference);

  // Tells iFood the order was integrated, then requests its cancellation.
  void Rejeitar(const QString& codigo, const QString& descricao) override;
  bool Integrar() override;

  // Stores the token answer (nothing changes when it cannot be read).
  void GravarToken(const QString& resposta);

 protected:
  void GerarToken() override;
  void DefinirPedidoPorId(const QString& idPedido) override;
  QString NomeArquivoCancelado(const QString& ShortReference) const override;

 private:
  QString Pedidos(const char* versao, const QString& reference, const char* acao) const;
  TPosAPIPedido FPedidoProprio;
};
