#pragma once
// The event reception service (envEvento): one SOAP call per batch of up to
// twenty events. The authoriser is chosen by the first event (its type, its
// key's state and model, the contingency emission); the request is rebuilt
// from the caller's events (only each type's own details travel), every
// event is signed on its own and the signed texts are joined as they came
// back; the message and each event's details are validated against the
// schema files before anything is sent. Each result of the answer goes to
// one event, and a registered event (135, 136, 155) gets its distribution
// text procEventoNFe, saved in the event folder when the settings say so.
//
//   TNFeEnvEvento& env = nfe.WebServices().EnvEvento();
//   env.idLote = 1;
//   if (env.Executar()) ... nfe.EventoNFe().Evento().Items(0).RetInfEvento.cStat ...
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/NFeWebServices.h"
#include "fiscal/nfe/RetEnvEvento.h"

namespace vvnNFe {

class TNotasFiscais;

class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(TVUVeNFe& AOwner, TEventoNFe& AEvento, TNotasFiscais& ANotasFiscais);
  ~TNFeEnvEvento() override;
  QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }

  // The service's own results; the caller's events and their earlier
  // results stay.
  void Clear() override;

  std::int64_t idLote = 0;
  TEventoNFe& Evento() const { return FEvento; }
  int cStat() const { return FcStat; }
  const QString& xMotivo() const { return FxMotivo; }
  TVUVeTipoAmbiente TpAmb() const { return FTpAmb; }
  const TRetEventoNFe& EventoRetorno() const { return *FEventoRetorno; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

 private:
  // The distribution text of the n-th event of the request with the m-th
  // result of the answer (both from 1).
  QString TextoProcEvento(int n, int m);
  TEventoNFe& FEvento;
  TNotasFiscais& FNotasFiscais;
  int FcStat = 0;
  QString FxMotivo, FCNPJ, FIE;
  TVUVeTipoAmbiente FTpAmb = dfe::taHomologacao;
  std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};

// The schema of a type's details and whether the type has one; copies the
// details that travel with that type from one event to another.
bool CopiarDetalhesEvento(dfe::TvvnTpEvento tipo, const TDetEvento& de, TDetEvento& para, TSchemaNFe& schema);

// The indexes (from 0) of the answer's results each event takes, -1 for an
// event without one: a result goes to one event only, by key and, when the
// result carries them, by type and sequence.
std::vector<int> ResultadosDosEventos(const TInfEventoCollection& eventos, const TRetInfEventoCollection& resultados);

}  // namespace vvnNFe
