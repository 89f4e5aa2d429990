/*
 * Keeps one process-wide emitter in a function-local static, empty until one is installed, so that
 * installing, replacing and calling all reach the same object.
 */
#include "reports/EmissaoNFCe.h"

#include <stdexcept>
#include <utility>

namespace {
EmissorNFCeVenda& emissor() {
  static EmissorNFCeVenda e;
  return e;
}
}  // namespace

EmissorNFCeVenda DefinirEmissorNFCeVenda(EmissorNFCeVenda novo) { return std::exchange(emissor(), std::move(novo)); }

bool EmitirNFCeVenda(const PedidoNFCeVenda& pedido) {
  if (!emissor()) throw std::runtime_error("Emissão de NFC-e indisponível nesta instalação.");
  return emissor()(pedido);
}
