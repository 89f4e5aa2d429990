#pragma once
// The companion's iFood order cycle: what each tick of the 30 s iFood timer
// does. It hands the three status jobs over (they run 5 s later, after the
// cycle, as jobs of their own), sends the confirmations imported orders still
// owe (common/IntegracaoPedido.h), polls iFood's event queue, handles each
// event in order and acknowledges it, and files away old order files.
//
// Per event: the order is fetched by id (an answer that is not 200 or cannot
// be read leaves the event unacknowledged for the next poll); a new order of
// "PLACED" or "CONFIRMED" is imported (a "PLACED" one gets a second try and,
// failing again, is refused at iFood with code "501" and the import's reason),
// its JSON kept under Pedidos/IFOOD/<dd-mm-yyyy>/; a known order is marked
// confirmed; "CANCELLED" and "CANCELLATION_REQUESTED" mark a known order's
// sale cancelled by iFood and stay in the queue for an unknown one; every
// other code is acknowledged and written to the general log.
//
// An import that raises (the order writer leaves nothing of a failed order
// behind) leaves its event unacknowledged and the cycle goes on with the next
// events; the order is tried again at the next poll. After
// TPedidosComFalha::kTentativas failed passes it is set aside (one line in
// the IFOOD log names it): its events are passed over until the operator asks
// for it again. A lost connection, or a database error outside the import (a
// mark), ends the cycle: the events not acknowledged come back at the next poll.
//
// Runs on the companion's GUI thread only; what it keeps between cycles is the
// record of failed orders it is given.
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

#include "common/FuncoesIFood.h"

class TIFoodConfig;
class TMerchantIfood;

// The iFood orders whose import failed, kept by the companion's window for as
// long as it runs (the orders stay in iFood's queue, so a restart only begins
// their count again).
class TPedidosComFalha {
 public:
  static constexpr int kTentativas = 3;
  struct Pedido {
    QString id, numero, erro;  // iFood's order id, its display number, the last error
    int tentativas = 0;
    bool deLado = false;
  };
  // One more failed import of the order; true when it is set aside now.
  bool Falhou(const QString& id, const QString& numero, const QString& erro);
  // The order was written (or is a sale already): forgotten.
  void Integrado(const QString& id);
  bool DeLado(const QString& id) const;
  // The orders set aside, in the order they were.
  QList<Pedido> PostosDeLado() const;
  // The operator asks for the order again: it is taken at the next cycle with
  // its tries begun anew. False when it was not set aside.
  bool TentarNovamente(const QString& id);
  // Called after every change of the orders set aside.
  std::function<void()> AoMudar;

 private:
  QMap<QString, Pedido> pedidos_;
  QList<QString> ordem_;  // ids in the order they were set aside
};

class TCicloIFood {
 public:
  // Posts `trabalho` as a job of its own after `esperaMs`; at most one pending
  // per source (the companion's job runner).
  using Entregador = std::function<void(const QString& fonte, int esperaMs, std::function<void()> trabalho)>;

  static constexpr int kEsperaStatusMs = 5000;
  static constexpr const char* kFonteDespacho = "BuscarDespacho";
  static constexpr const char* kFonteProntoRetirar = "BuscarProntoPraRetirar";
  static constexpr const char* kFonteCanceladas = "BuscarVendasCanceladas";
  // How long after its creation an order file left in the day folder is
  // filed as cancelled.
  static constexpr int kValidadeArquivoSegundos = 300;

  // config: the settings read at start (its Ativo is the switch); cliente: the
  // companion's merchant client; falhas: the failed orders (none: the cycle
  // object's own). None is owned.
  TCicloIFood(TIFoodConfig& config, TMerchantIfood& cliente, Entregador entregar, TPedidosComFalha* falhas = nullptr);
  TPedidosComFalha& Falhas() { return *falhas_; }

  // One cycle; nothing at all while iFood is switched off.
  void PedidoIFoodVersaoMerchant();

  // Order-file housekeeping of Pedidos/<dd-mm-yyyy>/ in the working folder:
  // each file read as an order whose createdAt (in local time) is 5 minutes
  // old or more moves <displayId>.txt into Cancelados. A file that cannot be
  // read is passed over. pAux true does nothing. Never raises.
  void VerificarPedido(bool pAux);

  // Cuts the values of createdAt and deliveryDateTime (their first
  // occurrence) to date and time to the second, everywhere that same value
  // occurs. A key that is missing, or a value already that short, is left.
  static QString TratarDataTime(const QString& texto);

  // The manual test: imports the order of the text through the client, with
  // the client's `confirmado` as it is. A bad date is repaired once; an order
  // that still cannot be read raises.
  void TesteMerchant(const QString& texto);

 private:
  // The event's order is fetched and handled; a fetch that fails or cannot
  // be read leaves the event as it is.
  void TratarEvento(const QString& codigo, const QString& codigoCurto, const QString& idEvento, const QString& idPedido);
  void EntregarStatus();
  // The new order of the event through the client's import (a "PLACED" one
  // tried twice, then refused); an import that raises counts as a failed pass.
  void ImportarPedido(const QString& codigo, const QString& idEvento, const QString& idPedido, const QString& texto);

  TIFoodConfig& config_;
  TMerchantIfood& cliente_;
  Entregador entregar_;
  TPedidosComFalha falhasProprias_;
  TPedidosComFalha* falhas_;
  TFuncoesIFood FFuncao;
};
