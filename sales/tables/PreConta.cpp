/*
 * Holds one replaceable creator of pre-bill printers and falls back to a printer that only reports
 * that printing is unavailable.
 */
#include "sales/tables/PreConta.h"

namespace {

CriadorPreConta& criador() {
  static CriadorPreConta c;
  return c;
}

class PreContaIndisponivel : public TImpressoraPreConta {
 public:
  bool ImprimeVenda(const PedidoPreConta&, QString& erro) override {
    erro = QStringLiteral("A impressão da pré-conta ainda não está disponível neste sistema.");
    return false;
  }
};

}  // namespace

CriadorPreConta DefinirCriadorPreConta(CriadorPreConta novo) {
  CriadorPreConta anterior = std::move(criador());
  criador() = std::move(novo);
  return anterior;
}

std::unique_ptr<TImpressoraPreConta> CriarPreConta(const QString& classe) {
  std::unique_ptr<TImpressoraPreConta> p;
  if (criador()) p = criador()(classe);
  // Covers both no creator set and a creator returning null, so callers get an object either way.
  if (!p) p = std::make_unique<PreContaIndisponivel>();
  return p;
}
