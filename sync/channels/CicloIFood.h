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
// A database error (the order writer raises after its header, a mark) ends
// the cycle: the events not acknowledged come back at the next poll, and the
// order writer leaves nothing of a failed order behind.
//
// Runs on the companion's GUI thread only; it holds no state between cycles.
#include <QString>
#include <functional>

#include "common/FuncoesIFood.h"

class TIFoodConfig;
class TMerchantIfood;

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
  // companion's merchant client. Neither is owned.
  TCicloIFood(TIFoodConfig& config, TMerchantIfood& cliente, Entregador entregar);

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

  TIFoodConfig& config_;
  TMerchantIfood& cliente_;
  Entregador entregar_;
  TFuncoesIFood FFuncao;
};
