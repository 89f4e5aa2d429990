#pragma once
// The printed record of one registered NF-e event (correction letter,
// cancellation, manifestations, EPEC, extension requests, cancellation by
// substitution, delivery proofs, interested parties, failed deliveries) on
// an A4 page: the NF-e it refers to, the event and its registration, its own
// texts and, when the document is at hand, issuer and recipient.
//
// The report's hook (RLEventoBeforePrint) runs once per print: first the
// settings (margins, fonts, which bands the event type shows, where the
// watermark sits), then the texts. The class operations of the base form
// (TfrlDANFeEventoRL) create the form for one event and free it.
#include <QString>

#include "fiscal/layouts/NFeDANFeRL.h"

namespace vvnLayouts {

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
 public:
  TfrlDANFeEventoRLRetrato();
  ~TfrlDANFeEventoRLRetrato() override;

  // Bands in print order
  rpt::TRLBand* rlbCabecalho = nullptr;
  rpt::TRLBand* rlbNFe = nullptr;
  rpt::TRLBand* rlbEvento = nullptr;
  rpt::TRLBand* rlbJustificativa = nullptr;
  rpt::TRLBand* rlbEmitente = nullptr;
  rpt::TRLBand* rlbDestinatario = nullptr;
  rpt::TRLBand* rlbCondUso = nullptr;
  rpt::TRLBand* rlbCorrecao = nullptr;
  rpt::TRLBand* rlbUsuario = nullptr;

  // Header
  rpt::TRLImage* rliLogo = nullptr;
  rpt::TRLLabel* rllTitulo = nullptr;
  rpt::TRLLabel* rllLinha1 = nullptr;
  rpt::TRLLabel* rllLinha2 = nullptr;
  rpt::TRLImage* rliMarcaDagua1 = nullptr;

  // The NF-e
  rpt::TRLLabel* rllModelo = nullptr;
  rpt::TRLLabel* rllSerie = nullptr;
  rpt::TRLLabel* rllNumNF = nullptr;
  rpt::TRLLabel* rllEmissao = nullptr;
  rpt::TRLLabel* rllChave = nullptr;
  rpt::TRLBarcode* rlbCodigoBarras = nullptr;

  // The event
  rpt::TRLLabel* rllNomeEvento = nullptr;
  rpt::TRLLabel* rllOrgao = nullptr;
  rpt::TRLLabel* rllTipoAmbiente = nullptr;
  rpt::TRLLabel* rllEmissaoEvento = nullptr;
  rpt::TRLLabel* rllTipoEvento = nullptr;
  rpt::TRLLabel* rllDescricaoEvento = nullptr;
  rpt::TRLLabel* rllSequencia = nullptr;
  rpt::TRLLabel* rllVersaoEvento = nullptr;
  rpt::TRLLabel* rllStatus = nullptr;
  rpt::TRLLabel* rllProtocolo = nullptr;
  rpt::TRLLabel* rllDataHoraRegistro = nullptr;

  // Justification, conditions and correction
  rpt::TRLMemo* rlmJustificativa = nullptr;
  rpt::TRLLabel* RLLabel21 = nullptr;  // the conditions title
  rpt::TRLDraw* rlsCondUso = nullptr;   // the conditions frame
  rpt::TRLMemo* rlmCondUso = nullptr;
  rpt::TRLLabel* rllCorrecao = nullptr;  // the "CORREÇÃO" title
  rpt::TRLMemo* rlmCorrecao = nullptr;

  // Footer
  rpt::TRLLabel* rllUsuario = nullptr;
  rpt::TRLLabel* rllSistema = nullptr;

  // A named control of any band, or null.
  rpt::TRLCustomControl* Controle(const QString& ANome) const;

 protected:
  void RLEventoBeforePrint(bool& PrintIt);

 private:
  void AplicarConfiguracoes();
  void PreencherDados();
  void PreencherParticipante(const QString& APrefixo, const QString& xNome, const QString& CNPJCPF,
                             const QString& xLgr, const QString& nro, const QString& xCpl, const QString& xBairro,
                             int CEP, const QString& xMun, const QString& fone, const QString& UF,
                             const QString& IE);
  void PosicionarMarcaDagua(const rpt::TRLBand& ABanda);
  void AjustarCondicoes();
  // The band's top in the design (the bands one under the other).
  double TopoDesenho(const rpt::TRLBand& ABanda) const;
};

}  // namespace vvnLayouts
