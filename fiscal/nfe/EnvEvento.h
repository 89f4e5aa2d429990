#pragma once
// The envEvento request of the NF-e event standard: a batch of events
// (EventoNFe.h), each written as its evento element with its infEvento, its
// detEvento and, when the entry holds one, its signature. Every field goes
// through the typed writer (VUVeXmlWriter.h), so a value that breaks the
// layout is an alert line and the message is written all the same; the
// sender validates against the schemas before it sends.
//
//   TEventoNFe env;
//   env.idLote = 1;
//   env.Versao = "1.00";
//   env.TimeZoneConf = configuracoes.WebServices().TimeZoneConf();
//   TInfEventoCollectionItem& e = env.Evento().New();
//   e.InfEvento.chNFe = chave; ...
//   env.GerarXml();             // env.XmlEnvio, env.ListaDeAlertas
//
// The writer needs no web service: the sending service builds one per send.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/EventoNFe.h"
#include "fiscal/nfe/VUVeXmlWriter.h"

namespace vvnNFe {

// One event of a batch with its signature (when it was read signed), its
// result and the XML it was read from.
struct TInfEventoCollectionItem : TGrupo<TInfEventoCollectionItem> {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  QByteArray XML;  // UTF-8

  bool operator==(const TInfEventoCollectionItem&) const = default;
};
using TInfEventoCollection = TListaObjetos<TInfEventoCollectionItem>;

// The NF-e namespace every request and answer is in.
inline const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

class TEventoNFe : public TVUVeXmlWriter {
 public:
  std::int64_t idLote = 0;
  // The layout version of the message: every versao attribute and verEvento.
  QString Versao;
  // The text of the last message built: no declaration, no line breaks.
  QString XmlEnvio;
  // How the offsets of the date-times are chosen, for the state of each
  // event's body or of the detail.
  dfe::TTimeZoneConf TimeZoneConf;

  TInfEventoCollection& Evento() { return FEvento; }
  const TInfEventoCollection& Evento() const { return FEvento; }
  // The list's entries become copies of the given list's.
  void setEvento(const TInfEventoCollection& eventos) { FEvento = eventos; }

  // Builds the message into Document and XmlEnvio; writes each event's
  // InfEvento.id and leaves Opcoes().RetirarAcentos as the last event's type
  // set it. Always true: what breaks the layout is in ListaDeAlertas.
  bool GerarXml() override;

  using TVUVeXmlWriter::ObterNomeArquivo;
  // ---- other ways to fill the batch (EnvEventoIni.cpp)
  // Replaces the events by those of an INI text or file: sections EVENTO001,
  // EVENTO002 ... up to the first whose chNFe is missing, empty or "FIM";
  // with CCe every event is a correction letter. The loader's refusals raise
  // (FormularioIni.h); every other key takes its default. Always true.
  bool LerFromIni(const QString& AIniString, bool CCe = false);
  // Appends the event of a saved file (a signed evento, an envEvento or a
  // procEventoNFe); false when it could not be read whole (the event is
  // appended all the same with what was read).
  bool LerXML(const QString& CaminhoArquivo);
  bool LerXMLFromString(const QString& AXML);

  // The file name a saved request of that type gets; EventoException
  // "Obter nome do arquivo de Evento não Implementado!" for a type without
  // one, and for a name from the key when the batch is empty.
  QString ObterNomeArquivo(dfe::TvvnTpEvento tpEvento) const;

  // The date-time with the UTC offset of the state, "2024-12-10T14:30:00-03:00";
  // empty for the zero date (no date given).
  QString DataHoraComFuso(const dfe::DataHora& d, const QString& uf) const;

 protected:
  std::unique_ptr<TVUVeXmlWriterOptions> CriarOpcoes() const override {
    return std::make_unique<TVUVeXmlWriterOptions>();
  }

 private:
  std::unique_ptr<TVUVeXmlNode> GerarEvento(TInfEventoCollectionItem& item);
  TInfEventoCollection FEvento;
};

// The state abbreviation of a body's code; the national bodies 90 and 91 are DF.
QString SiglaUFOrgao(int cOrgao);

}  // namespace vvnNFe
