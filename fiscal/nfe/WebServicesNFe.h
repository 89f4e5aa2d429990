#pragma once
// The NF-e component's set of web services, one object per service for the
// component's life, and the batch send that joins the send and the receipt
// query (Envia).
#include <QString>
#include <cstdint>
#include <memory>

#include "fiscal/nfe/AdministrarCSCNFCe.h"
#include "fiscal/nfe/NFeConsulta.h"
#include "fiscal/nfe/NFeDistribuicaoDFe.h"
#include "fiscal/nfe/NFeEnvEvento.h"
#include "fiscal/nfe/NFeConsultaCadastro.h"
#include "fiscal/nfe/NFeInutilizacao.h"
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
  TNFeInutilizacao& Inutilizacao() const { return *FInutilizacao; }
  TNFeConsultaCadastro& ConsultaCadastro() const { return *FConsultaCadastro; }
  TAdministrarCSCNFCe& AdministrarCSCNFCe() const { return *FAdministrarCSCNFCe; }
  TDistribuicaoDFe& DistribuicaoDFe() const { return *FDistribuicaoDFe; }

  // Sends the loaded documents as one batch; for a batch received for later
  // processing, polls its receipt. Raises the service's message when the
  // batch is refused or no document came back authorised.
  bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(std::int64_t ALote, bool ASincrono = false, bool AZipado = false) {
    return Envia(QString::number(ALote), ASincrono, AZipado);
  }

  // Voids a range of numbers: the digits of ACNPJ must be a valid CNPJ (or
  // CPF) — "CNPJ: <digits>, inválido." otherwise, before anything is sent —
  // and a refusal of the authority is raised with its reason (also 563,
  // whose ProcInutNFe is kept all the same).
  bool Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int AAno, int AModelo, int ASerie,
                 int ANumInicial, int ANumFinal);

 private:
  TVUVeNFe& FVUVeNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
  std::unique_ptr<TNFeInutilizacao> FInutilizacao;
  std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
};

}  // namespace vvnNFe
