#pragma once
// The reader of the NF-e event texts into the event model (EventoNFe.h):
// the authority's answer retEnvEvento (batch status and one result per
// event), the distribution file procEventoNFe (an event with its result),
// the request envEvento and a single evento. The event sending service reads
// its answers with it, the loading of saved events and the protocol query
// read saved and returned events with it.
//
//   TRetEventoNFe r;
//   r.XmlRetorno = resposta;
//   if (r.LerXml()) for (const auto& e : r.retEvento) ... e.RetInfEvento.cStat ...
//
// LerXml never empties what it fills first: reading two texts into one
// reader appends the results of both.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/EventoNFe.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

struct TRetInfEventoCollectionItem : TGrupo<TRetInfEventoCollectionItem> {
  TRetInfEvento RetInfEvento;

  bool operator==(const TRetInfEventoCollectionItem&) const = default;
};
using TRetInfEventoCollection = TListaObjetos<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
 public:
  std::int64_t idLote = 0;
  QString versao;  // the root's versao attribute
  TVUVeTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cStat = 0;
  int cOrgao = 0;
  QString xMotivo;
  TRetInfEventoCollection retEvento;  // one entry per event result, in document order
  TInfEvento InfEvento;               // the event of an evento, envEvento or procEventoNFe text
  dfe::TSignature signature;          // the root's own Signature (none in a procEventoNFe)
  QByteArray XML;                     // the event's text as its holder keeps it (UTF-8); not read here
  QString XmlRetorno;                 // the text to read

  // Reads XmlRetorno. False for an empty text, one that does not parse, or
  // any failure while reading (a procEventoNFe or envEvento without evento,
  // a date that is no date): what was read up to there stays. True for
  // every text read through, also one whose root is none of the four (then
  // nothing is filled).
  bool LerXml();

 private:
  void lerEvento(const TVUVeXmlNode* infEvento);
  void lerDetalhes(const TVUVeXmlNode* detEvento);
  void lerRetorno(const TVUVeXmlNode* raiz);
  void lerResultado(const TVUVeXmlNode* infEvento);
};

}  // namespace vvnNFe
