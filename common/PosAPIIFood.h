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

  QString Polling();
  void ConfirmarIntegracao(const QString& reference);
  void CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao);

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

  // ----- the import's steps over the POS-API order (the companion's order writer
  // runs them); DescontoIFOOD starts at "0".
  bool ConsistirProdutos() override;
  void PrepararCliente() override;
  long long GerarPedido(long long idCliente) override;
  void GerarPedidoItens(long long idVenda) override;
  void GerarPedidoPagamento(long long idVenda) override;
  dfe::Currency DescontoPedido() override;
  // By deliveryMethod.deliveredBy "IFOOD".
  bool IfoodEntrega() const override;

  // Stores the token answer: nothing changes when it is empty; one that cannot
  // be read is written to the general log ("GravarToken: ...").
  void GravarToken(const QString& resposta);

 protected:
  void GerarToken() override;
  void DefinirPedidoPorId(const QString& idPedido) override;
  QString EnderecoPedido(ChamadaPedido chamada, const QString& reference) const override;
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
