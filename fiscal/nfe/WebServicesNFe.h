#pragma once
// The NF-e component's set of web services, one object per service for the
// component's life, and the batch send that joins the send and the receipt
// query (Envia).
#include <QString>
#include <cstdint>
#include <memory>

#include "fiscal/nfe/NFeConsulta.h"
#include "fiscal/nfe/NFeEnvEvento.h"
#include "fiscal/nfe/NFeRecepcao.h"
#include "fiscal/nfe/NFeWebServices.h"

namespace vvnNFe {

class TWebServices {
 public:
  explicit TWebServices(TVUVeNFe& AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TVUVeNFe& VUVeNFe() const { return FVUVeNFe; }
  TNFeStatusServico& StatusServico() const { return *FStatusServico; }
  TNFeRecepcao& Enviar() const { return *FEnviar; }
  TNFeRetRecepcao& Retorno() const { return *FRetorno; }
  TNFeRecibo& Recibo() const { return *FRecibo; }
  TNFeConsulta& Consulta() const { return *FConsulta; }
  TNFeEnvioWebService& EnvioWebService() const { return *FEnvioWebService; }
  TNFeEnvEvento& EnvEvento() const { return *FEnvEvento; }

  // Sends the loaded documents as one batch; for a batch received for later
  // processing, polls its receipt. Raises the service's message when the
  // batch is refused or no document came back authorised.
  bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(std::int64_t ALote, bool ASincrono = false, bool AZipado = false) {
    return Envia(QString::number(ALote), ASincrono, AZipado);
  }

 private:
  TVUVeNFe& FVUVeNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
};

}  // namespace vvnNFe
