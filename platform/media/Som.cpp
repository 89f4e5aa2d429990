/*
 * Holds the installed player in one plain global pointer and falls back to a function-local static
 * object, so servicoSom() can return a reference.
 */
#include "platform/media/Som.h"

namespace media {

namespace {

class SemSom : public ServicoSom {
 public:
  bool Tocar(const QString&) override { return false; }
};

ServicoSom* g_instalado = nullptr;

}  // namespace

ServicoSom& servicoSom() {
  static SemSom nenhum;
  return g_instalado ? *g_instalado : nenhum;
}

ServicoSom* setServicoSom(ServicoSom* servico) {
  ServicoSom* anterior = g_instalado;
  g_instalado = servico;
  return anterior;
}

}  // namespace media
