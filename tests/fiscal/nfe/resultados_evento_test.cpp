// Which result of an event answer each event of the batch takes.
#include <gtest/gtest.h>

#include "fiscal/nfe/NFeEnvEvento.h"

using namespace vvnNFe;

namespace {

const QString kA = QStringLiteral("35241211222333000181550010000012341000012346");
const QString kB = QStringLiteral("35241211222333000181550010000012351000012351");

// One event of the batch or one result of the answer. Both sides carry the same three values, so a
// case can be read as two short lists.
struct Ev {
  QString chave;
  dfe::TvvnTpEvento tipo;
  int seq;
};

TEST(ResultadosDosEventos, CadaResultadoAUmEventoPelaChaveTipoESequencia) {
  const auto cce = dfe::teCCe;
  const auto canc = dfe::teCancelamento;
  // With sequence 0 such a result is matched by the key alone, in answer order, and is taken once:
  // two events and one result give {0, -1}.
  const auto sem = dfe::teNaoMapeado;  // a result that does not name its type
  const struct {
    const char* nome;
    std::vector<Ev> eventos;
    std::vector<Ev> resultados;
    // One entry per event, in batch order: the index of its result, or -1 for none. Events 1 and 2
    // against results 2 and 1 give {1, 0}.
    std::vector<int> esperado;
  } casos[] = {
      {"mesma ordem", {{kA, cce, 1}, {kB, canc, 1}}, {{kA, cce, 1}, {kB, canc, 1}}, {0, 1}},
      {"ordem inversa na mesma chave", {{kA, cce, 1}, {kA, cce, 2}}, {{kA, cce, 2}, {kA, cce, 1}}, {1, 0}},
      {"só pela chave, na ordem da resposta", {{kA, cce, 1}, {kA, cce, 2}}, {{kA, sem, 0}, {kA, sem, 0}}, {0, 1}},
      {"resultado de outra chave não muda nada", {{kA, cce, 1}}, {{kB, cce, 1}, {kA, cce, 1}}, {1}},
      {"menos resultados que eventos", {{kA, cce, 1}, {kA, cce, 2}}, {{kA, sem, 0}}, {0, -1}},
      {"tipo diferente na mesma chave", {{kA, cce, 1}}, {{kA, canc, 1}}, {-1}},
      {"sequência diferente", {{kA, cce, 3}}, {{kA, cce, 1}}, {-1}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TInfEventoCollection eventos;
    for (const Ev& e : c.eventos) {
      // The reference fills the item inside the collection; a copy would leave that item blank.
      TInfEvento& inf = eventos.New().InfEvento;
      inf.chNFe = e.chave;
      inf.tpEvento = e.tipo;
      inf.nSeqEvento = e.seq;
    }
    TRetInfEventoCollection resultados;
    for (const Ev& r : c.resultados) {
      TRetInfEvento& ret = resultados.New().RetInfEvento;
      ret.chNFe = r.chave;
      ret.tpEvento = r.tipo;
      ret.nSeqEvento = r.seq;
    }
    EXPECT_EQ(ResultadosDosEventos(eventos, resultados), c.esperado);
  }
}

}  // namespace
