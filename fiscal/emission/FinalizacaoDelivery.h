#pragma once
// The delivery finalisation's switch for the next NFC-e.
//
// The delivery desk's finalise dialog sets it for its one closing (through
// FinalizacaoDeliveryAtiva) just before it asks for the sale's document; the
// NFC-e request of the closing takes it, and the payment steps of the NFC-e
// balancing (BalanceamentoNFCe.h) read it and clear it, so it never reaches
// another sale's document. One process-wide value, used on the GUI thread.
extern bool bFinalizacaoDelivery;

// bFinalizacaoDelivery for one closing: set on construction, cleared when the
// closing ends whatever way (a refusal before the generator included).
class FinalizacaoDeliveryAtiva {
 public:
  FinalizacaoDeliveryAtiva() { bFinalizacaoDelivery = true; }
  ~FinalizacaoDeliveryAtiva() { bFinalizacaoDelivery = false; }
  FinalizacaoDeliveryAtiva(const FinalizacaoDeliveryAtiva&) = delete;
  FinalizacaoDeliveryAtiva& operator=(const FinalizacaoDeliveryAtiva&) = delete;
};
