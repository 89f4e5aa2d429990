#pragma once
// The closings reach the fiscal generators through this header: GerarNFCe,
// GerarCFe and TextoRetornoSAT live in the fiscal emission below the closings.
#include "fiscal/emission/GeradoresFiscais.h"

// bFinalizacaoDelivery for one closing: set on construction, cleared when the
// closing ends whatever way (a refusal before the generator included).
class FinalizacaoDeliveryAtiva {
 public:
  FinalizacaoDeliveryAtiva() { bFinalizacaoDelivery = true; }
  ~FinalizacaoDeliveryAtiva() { bFinalizacaoDelivery = false; }
  FinalizacaoDeliveryAtiva(const FinalizacaoDeliveryAtiva&) = delete;
  FinalizacaoDeliveryAtiva& operator=(const FinalizacaoDeliveryAtiva&) = delete;
};
