// The event reader with any text, as an authority's answer or a saved event
// file reaches it. It never raises: whatever it cannot read ends in false.
// A reading is repeatable (a new reader reads the same fields), and a second
// reading of the same text into the same reader appends the same results
// again after the first ones.
#include "fiscal/nfe/RetEnvEvento.h"
#include "fuzz_apoio.h"

using vvnNFe::TRetEventoNFe;

namespace {

bool mesmosCampos(const TRetEventoNFe& a, const TRetEventoNFe& b) {
  return a.idLote == b.idLote && a.versao == b.versao && a.tpAmb == b.tpAmb && a.verAplic == b.verAplic &&
         a.cStat == b.cStat && a.cOrgao == b.cOrgao && a.xMotivo == b.xMotivo && a.retEvento == b.retEvento &&
         a.InfEvento == b.InfEvento && a.signature == b.signature;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));

  TRetEventoNFe r;
  r.XmlRetorno = texto;
  const bool ok = r.LerXml();
  FUZZ_EXIGE(!ok || !texto.isEmpty(), "texto vazio lido");

  TRetEventoNFe outro;
  outro.XmlRetorno = texto;
  FUZZ_EXIGE(outro.LerXml() == ok, "a mesma leitura deu outro resultado");
  FUZZ_EXIGE(mesmosCampos(r, outro), "a mesma leitura deu outros campos");

  const int n = r.retEvento.Count();
  FUZZ_EXIGE(r.LerXml() == ok, "a segunda leitura deu outro resultado");
  FUZZ_EXIGE(r.retEvento.Count() == 2 * n, "a segunda leitura não somou os resultados");
  for (int k = 0; k < n; ++k)
    FUZZ_EXIGE(r.retEvento.Items(n + k) == r.retEvento.Items(k), "a segunda leitura deu outro resultado na lista");
  for (const auto& e : r.retEvento) (void)e.RetInfEvento.XML.size();
  (void)r.InfEvento.cOrgao();
  (void)r.InfEvento.TipoEvento();
  (void)r.InfEvento.DescricaoTipoEvento(r.InfEvento.tpEvento);
  return 0;
}
