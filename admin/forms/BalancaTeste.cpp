#include "admin/forms/BalancaTeste.h"

#include <stdexcept>
#include <utility>

namespace {

// No scale driver installed: nothing to read from.
class BalancaIndisponivel : public TBalancaTeste {
 public:
  void Configurar(const ConfiguracaoBalancaTeste&) override {}
  bool Ativo() const override { return false; }
  void Ativar() override { throw std::runtime_error("Balança serial não disponível nesta versão."); }
  void Desativar() override {}
  void LePeso(int) override {}
  double UltimoPesoLido() const override { return 0; }
};

FabricaBalancaTeste& fabrica() {
  static FabricaBalancaTeste f;
  return f;
}

}  // namespace

void DefinirFabricaBalancaTeste(FabricaBalancaTeste f) { fabrica() = std::move(f); }

std::unique_ptr<TBalancaTeste> CriarBalancaTeste() {
  if (fabrica()) return fabrica()();
  return std::make_unique<BalancaIndisponivel>();
}
