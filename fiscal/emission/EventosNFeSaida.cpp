#include "fiscal/emission/EventosNFeSaida.h"

#include <stdexcept>

// Until the events and follow-ups land, each action says it is not there.
namespace nfesaida {

namespace {
[[noreturn]] void Indisponivel(const char* acao) {
  throw std::runtime_error(std::string(acao) + " não disponível");
}
}  // namespace

void CancelarNFeSaida(const AcaoNFe&) { Indisponivel("Cancelamento de NF-e"); }
void CartaCorrecaoNFeSaida(const AcaoNFe&) { Indisponivel("Carta de correção"); }
void EnviarEmailNFeSaida(const AcaoNFe&) { Indisponivel("Envio de NF-e por e-mail"); }
int ImportarOrcamentoNFeSaida(QWidget*, db::Connection&) { Indisponivel("Importação de orçamento"); }
void LancarEstoqueNFeSaida(db::Connection&, int, const QString&) { Indisponivel("Lançamento de estoque da NF-e"); }

}  // namespace nfesaida
