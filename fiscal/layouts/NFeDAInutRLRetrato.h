#pragma once
// The voiding printout on one portrait page: the title, the grid of the
// voided range (authority, environment, year, model, series, numbers,
// status, protocol, justification) and the footer with the print time and
// the credit line. Its hook (RLInutBeforePrint) applies the margins and the
// font face, then fills the texts from the voiding's answer.
#include "fiscal/layouts/NFeDAInutRL.h"

namespace vvnLayouts {

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
 public:
  TfrmNFeDAInutRLRetrato();
  ~TfrmNFeDAInutRLRetrato() override;

  rpt::TRLBand* rlb_01_Titulo = nullptr;
  rpt::TRLBand* rlb_03_Inutilizacao = nullptr;
  rpt::TRLBand* rlb_07_Rodape = nullptr;

  rpt::TRLLabel* rllOrgao = nullptr;
  rpt::TRLLabel* rllTipoAmbiente = nullptr;
  rpt::TRLLabel* rllAno = nullptr;
  rpt::TRLLabel* rllModelo = nullptr;
  rpt::TRLLabel* rllSerie = nullptr;
  rpt::TRLLabel* rllNumeracao = nullptr;
  rpt::TRLLabel* rllStatus = nullptr;
  rpt::TRLLabel* rllProtocolo = nullptr;
  rpt::TRLMemo* rlmJustificativa = nullptr;
  rpt::TRLDraw* rlsJustificativa = nullptr;
  rpt::TRLLabel* rllDataHoraImpressao = nullptr;
  rpt::TRLLabel* rllSistema = nullptr;

  // The credit line of the footer for the settings' Sistema and Usuario.
  static QString Credito(const QString& ASistema, const QString& AUsuario);

 protected:
  void RLInutBeforePrint(bool& PrintIt);

 private:
  void AjustarJustificativa();
};

}  // namespace vvnLayouts
