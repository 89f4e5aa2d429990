#pragma once
// The NFC-e security-code administration service: consults the taxpayer's
// active codes, asks for a new one or revokes one (indOP), always with the
// SOAP header, on the fixed "CscNFCe" service. 150 to 153 are success; the
// codes received are in retAdmCSCNFCe for the caller, and nothing here puts
// them into the settings.
//
// Every line this service logs, and every refusal it raises, has the codes
// masked ("***"). The saved request and answer files ("ped-csc", "csc" and
// their SOAP companions) keep them and are readable by their owner only.
#include <QString>
#include <QStringList>
#include <memory>

#include "fiscal/nfe/AdmCSCNFCe.h"
#include "fiscal/nfe/NFeWebServices.h"

namespace vvnNFe {

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TVUVeNFe& AOwner);
  ~TAdministrarCSCNFCe() override;
  QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }

  // The answer is made anew; the inputs stay.
  void Clear() override;

  // The CNPJ root (first eight digits), sent as given.
  QString RaizCNPJ;
  TvvnIndOperacao indOP = ioConsultaCSC;
  // The code to revoke and its identifier.
  int idCsc = 0;
  QString codigoCsc;

  TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *FretAdmCSCNFCe; }

  // The text with the codes of this exchange (the one revoked, the ones
  // received) masked.
  QString Mascarar(const QString& texto) const;

 protected:
  void InicializarServico() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception& E) override;
  void FazerLog(const QString& Msg, bool Exibir) override;
  void GerarException(const QString& Msg, const std::exception* E = nullptr) override;
  bool ArquivosSomenteDono() const override { return true; }

 private:
  std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};

}  // namespace vvnNFe
