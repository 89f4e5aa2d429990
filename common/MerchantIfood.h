#pragma once
// The client of iFood's merchant API (order v1.0, merchant v1.0). See
// common/ClienteIFood.h for what both iFood clients share.
//
// A token renewal that fails (no answer, a database error) is written to the
// daily log and the operation goes on with the token the settings hold.
#include "common/ClienteIFood.h"
#include "platform/money/Currency.h"

class TIntegracaoPedido;

class TMerchantIfood : public TClienteIFood {
 public:
  explicit TMerchantIfood(db::Connection& conexao);
  TMerchantIfood();
  ~TMerchantIfood() override;

  // The order the operations work on (not owned).
  TMerchantPedido* Pedido = nullptr;

  // The events of this installation's stores: the poll names them in
  // x-polling-merchants (the setting's merchant ids, separated by commas,
  // semicolons or blanks); none set: the header is left out.
  QString Polling();
  static QString MerchantsPolling(const QString& merchantId);
  int CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao);
  // "<title>[, <subtitle>][, <description>]" of the store's first status item;
  // empty when there is no answer or it cannot be read.
  QString Statusloja();

  void Rejeitar(const QString& codigo, const QString& descricao) override;
  // Writes Pedido as a delivery sale (key IFOOD:<id>) through the order writer
  // in one transaction: products, customer, header, lines, payments. Then the
  // sale is marked finished and, with automatic acceptance, confirmed at
  // iFood and flagged for printing; the order file goes to Integrados and the
  // flag file is raised. True when written, already a sale, or nothing to
  // write ("Sem itens selecionados"); false without an order or when the
  // header was refused (Justificativa says why when it raised). A database
  // error of the lines or payments rolls the order back and is passed on.
  bool Integrar() override;

  // ----- the import's steps over the merchant order (the companion's order writer runs them)
  bool ConsistirProdutos() override;
  void PrepararCliente() override;
  long long GerarPedido(long long idCliente) override;
  void GerarPedidoItens(long long idVenda) override;
  void GerarPedidoPagamento(long long idVenda) override;
  dfe::Currency DescontoPedido() override;
  // By delivery.deliveredBy "IFOOD".
  bool IfoodEntrega() const override;
  dfe::Currency DescontoTaxaEntregaRestaurante() const;
  void AtualizarTrocoDaVenda(long long idVenda, dfe::Currency troco);

  // Working values of the import besides the discounts (overwritten by the next order).
  QString OBSBenefits;
  bool confirmado = false;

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
  QString EnderecoPedido(ChamadaPedido chamada, const QString& reference) const override;
  QString NomeArquivoCancelado(const QString& ShortReference) const override;

 private:
  QString Pedidos(const QString& reference, const char* acao) const;
  TMerchantPedido FPedidoProprio;
};

// UTC to this installation's local time: the offset in minutes of config.ini
// [INSTALACAO] FUSO_HORARIO_MINUTOS (default -180, Brasília). The answer is a
// local time without zone.
int FusoHorarioMinutos();
QDateTime HoraLocalDeUtc(const QDateTime& utc);

// The companion's writer of merchant-API orders: runs the client's steps.
class TGravadorPedidoMerchant : public TGravadorPedidoDoCliente<TMerchantIfood> {};
