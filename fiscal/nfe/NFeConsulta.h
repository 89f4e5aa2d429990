#pragma once
// The protocol query of one access key (consSitNFe): what the authority
// holds for it — the authorisation protocol, a cancellation, the registered
// events — and, for a loaded document of that key, the document brought up
// to date (its protocol, its nfeProc text, its files). A document whose
// authorisation answer was lost on the way is recovered this way.
#include <QString>
#include <memory>

#include "fiscal/nfe/ConsSitNFe.h"
#include "fiscal/nfe/NFeWebServices.h"
#include "fiscal/nfe/ProcNFe.h"

namespace vvnNFe {

class TNotasFiscais;

class TNFeConsulta : public TNFeWebService {
 public:
  TNFeConsulta(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFeConsulta() override;
  QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }

  void Clear() override;

  const QString& NFeChave() const { return FNFeChave; }
  // The digits of a valid key ("Chave \"<text>\" inválida." otherwise; the
  // key before stays).
  void setNFeChave(const QString& AValue);
  bool ExtrairEventos = false;

  const QString& Protocolo() const { return FProtocolo; }
  dfe::DataHora DhRecbto() const { return FDhRecbto; }
  const QString& XMotivo() const { return FXMotivo; }
  const QString& versao() const { return Fversao; }
  TVUVeTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const QString& RetNFeDFe() const { return FRetNFeDFe; }
  const TProcNFe& protNFe() const { return *FprotNFe; }
  const TRetCancNFe& retCancNFe() const { return *FretCancNFe; }
  const TRetEventoNFeCollection& procEventoNFe() const { return *FprocEventoNFe; }
  // The event files the last query wrote (full names).
  const QStringList& ArquivosEventos() const { return FArquivosEventos; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarUFSoap() override;
  QString GerarPrefixoArquivo() override;
  QString GerarMsgLog() override;

 private:
  void SalvarEventos(QString eventos);
  TNotasFiscais& FNotasFiscais;
  QString FNFeChave, FProtocolo, FXMotivo, Fversao, FverAplic, FRetNFeDFe;
  dfe::DataHora FDhRecbto;
  TVUVeTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0;
  std::unique_ptr<TProcNFe> FprotNFe;
  std::unique_ptr<TRetCancNFe> FretCancNFe;
  std::unique_ptr<TRetEventoNFeCollection> FprocEventoNFe;
  QStringList FArquivosEventos;
};

// The name and folder CNPJ of one extracted event: the 52 digits of its
// identifier after "Id=\"ID" (else now as yyyyMMddHHmmss) and the digits of
// its first CNPJ element.
QString NomeArquivoEvento(const QString& bloco);
QString CNPJDoEvento(const QString& bloco);

}  // namespace vvnNFe
