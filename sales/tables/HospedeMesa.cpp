/*
 * Keeps the map's services in one function-local static, created on first use. Installing moves
 * the old set out before overwriting it, so the caller can put it back.
 */
#include "sales/tables/HospedeMesa.h"

namespace {

ServicosMapaMesas& servicos() {
  static ServicosMapaMesas s;
  return s;
}

}  // namespace

ServicosMapaMesas DefinirServicosMapaMesas(ServicosMapaMesas novos) {
  ServicosMapaMesas anteriores = std::move(servicos());
  servicos() = std::move(novos);
  return anteriores;
}

const ServicosMapaMesas& ServicosMapa() { return servicos(); }
