#include "fiscal/nfe/WebServicesNFe.h"

#include "fiscal/nfe/NotasFiscais.h"

namespace vvnNFe {

TWebServices::TWebServices(TVUVeNFe& AOwner)
    : FVUVeNFe(AOwner),
      FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRecibo(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      FEnvioWebService(std::make_unique<TNFeEnvioWebService>(AOwner)),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe(), AOwner.NotasFiscais())) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado) {
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->setLote(ALote);
  FEnviar->setSincrono(ASincrono);
  FEnviar->setZipado(AZipado);
  if (!FEnviar->Executar()) FVUVeNFe.GerarException(FEnviar->Msg());
  // The send asked for a synchronous answer (an NFC-e always does).
  if (FEnviar->Sincrono() && (FEnviar->Recibo().isEmpty() || FEnviar->cStat() != 103)) return true;
  FRetorno->setRecibo(FEnviar->Recibo());
  if (!FRetorno->Executar()) FVUVeNFe.GerarException(FRetorno->Msg());
  return true;
}

}  // namespace vvnNFe
