#pragma once
// The client of iFood's older POS API (v1.0 to v3.0 paths), used when the
// company's iFood version is "pos-api". See common/ClienteIFood.h for what
// both iFood clients share.
//
// Unlike the merchant client, a token request that gets no answer raises to
// the caller (std::runtime_error): the operation is not sent.
//
// No loop of the companion drives this client: whoever does polls, saves the
// order file, sets Pedido and calls Integrar, the cancellations and the
// status calls.
#include "common/ClienteIFood.h"
#include "platform/money/Currency.h"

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

  // Writes Pedido as a delivery sale (key IFOOD:<reference>) through the
  // order writer in one transaction: products, customer, header, lines,
  // payments. After the commit iFood hears of the integration, the sale is
  // marked finished and, with automatic acceptance, confirmed at iFood and
  // flagged for printing; the order file goes to Integrados and the flag file
  // is raised. True when written, already a sale, or nothing to write (first
  // item "Sem itens selecionados"); false without an order or when the header
  // was refused (nothing is then told to iFood). An order without items
  // raises before anything is written; a database error of the lines or
  // payments rolls the order back and is passed on.
  bool Integrar() override;

  // ----- the import's steps (the companion's order writer runs them)
  bool ConsistirProdutos();
  // Fills the customer part (before the order's transaction, with the city's
  // lookup); BuscarCliente writes it.
  void PrepararCliente();
  long long GerarPedido(long long idCliente);
  void GerarPedidoItens(long long idVenda);
  void GerarPedidoPagamento(long long idVenda);
  // The order's discounts by sponsor: the store's total (the answer),
  // iFood's total and the mark "1" when iFood pays a part of any.
  dfe::Currency DescontoPedido();
  // iFood's couriers deliver (deliveryMethod.deliveredBy "IFOOD").
  bool IfoodEntrega() const;

  // Working values of the import (overwritten by the next order).
  dfe::Currency TotalDesconto, TotalDescontoIFood;
  QString DescontoIFOOD = QStringLiteral("0");

  // Stores the token answer: nothing changes when it is empty; one that cannot
  // be read is written to the general log ("GravarToken: ...").
  void GravarToken(const QString& resposta);

 protected:
  void GerarToken() override;
  void DefinirPedidoPorId(const QString& idPedido) override;
  QString NomeArquivoCancelado(const QString& ShortReference) const override;

 private:
  QString Pedidos(const char* versao, const QString& reference, const char* acao) const;
  TPosAPIPedido FPedidoProprio;
};

// The companion's writer of POS-API orders: runs the client's steps.
class TGravadorPedidoPosAPI : public TGravadorPedidoDoCliente<TPosAPIIFood> {};

// The companion's writer for both iFood APIs: each order goes to the steps of
// the client that imports it.
class TGravadorPedidoIFoodCompanheiro : public TGravadorPedidoIFood {
 public:
  void Preparar(const TPedidoImportacaoIFood& p) override { de(p).Preparar(p); }
  bool ConsistirProdutos(const TPedidoImportacaoIFood& p) override { return de(p).ConsistirProdutos(p); }
  int BuscarCliente(const TPedidoImportacaoIFood& p) override { return de(p).BuscarCliente(p); }
  int GerarPedido(const TPedidoImportacaoIFood& p, int idCliente) override { return de(p).GerarPedido(p, idCliente); }
  void GerarPedidoItens(const TPedidoImportacaoIFood& p, int idVenda) override { de(p).GerarPedidoItens(p, idVenda); }
  void GerarPedidoPagamento(const TPedidoImportacaoIFood& p, int idVenda) override {
    de(p).GerarPedidoPagamento(p, idVenda);
  }

 private:
  TGravadorPedidoIFood& de(const TPedidoImportacaoIFood& p);
  std::unique_ptr<TGravadorPedidoIFood> merchant_, pos_;
};
