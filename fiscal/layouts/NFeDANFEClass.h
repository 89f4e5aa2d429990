#pragma once
// The settings of the two NF-e printouts and the texts they compose:
// - TVUVeNFeDANFEClass, the A4 DANFE: receipt stub, invoice and payment
//   blocks, tax percentages, which product details print, and the texts of
//   the item details (vehicle, medicine, batch, weapon, fuel), of the
//   referenced documents, of the contingency notice and of the whole
//   additional data;
// - TVUVeNFeDANFCEClass, the NFC-e receipt: roll width, item and QR-code
//   placement, payment descriptions.
// The layouts derive from these; the texts are pure functions of the
// document and the settings, as those of the base.
//
//   TVUVeNFeDANFEClass danfe;
//   danfe.DetVeiculos = {dv_chassi, dv_xCor};
//   QString dados = danfe.ManterInformacoesDadosAdicionais(documento);  // no ";" left
#include "fiscal/layouts/DANFeReport.h"

namespace vvnLayouts {

enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TvvnImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum TvvnPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TvvnInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };
enum TDetVeiculo : uint8_t {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB,
  dv_nSerie, dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint,
  dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum TDetMedicamento : uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento : uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel : uint8_t { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
enum TDetRastro : uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
enum TDescricaoPagamento : uint8_t { icaTipo, icaBandeira, icaAutorizacao };

using TDetVeiculos = TConjunto<TDetVeiculo>;
using TDetMedicamentos = TConjunto<TDetMedicamento>;
using TDetArmamentos = TConjunto<TDetArmamento>;
using TDetCombustiveis = TConjunto<TDetCombustivel>;
using TDetRastros = TConjunto<TDetRastro>;
using TDescricaoPagamentos = TConjunto<TDescricaoPagamento>;

class TVUVeNFeDANFEClass : public TVUVeDFeDANFeReport {
 public:
  explicit TVUVeNFeDANFEClass(QObject* AOwner = nullptr);

  QString ClassName() const override { return QStringLiteral("TVUVeNFeDANFEClass"); }

  TImprimirUnidQtdeValor ImprimeValor = iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  TvvnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
  TPosRecibo PosCanhoto = prCabecalho;
  TPosReciboLayout PosCanhotoLayout = prlPadrao;
  bool ExibeResumoCanhoto = true;
  QString TextoResumoCanhoto;  // empty: the built summary
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
  TDetMedicamentos DetMedicamentos = TDetMedicamentos::Ate(dm_vPMC);
  TDetArmamentos DetArmamentos = TDetArmamentos::Ate(da_descr);
  TDetCombustiveis DetCombustiveis = TDetCombustiveis::Ate(dc_vCIDE);
  TDetRastros DetRastros = TDetRastros::Ate(dr_cAgreg);
  // Any base but ptPersonalizado clears the custom percentage.
  TvvnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
  void SetTributosPercentual(TvvnPercentualTributos Value);
  // Kept only under ptPersonalizado; 0 otherwise.
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  void SetTributosPercentualPersonalizado(double Value);
  bool ExpandirDadosAdicionaisAuto = false;
  TvvnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
  using TVUVeDFeDANFeReport::FormularioContinuo;
  bool Etiqueta = false;
  bool FormatarNumeroDocumento = true;

  // The base's additional information, the approximate taxes and, with
  // ImprimeDetalhamentoEspecifico, the vehicle, medicine, batch, weapon and
  // fuel details.
  QString ManterinfAdProd(const vvnNFe::TNFe& aNFE, int inItem) const override;

  virtual QString ManterVeiculos(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterMedicamentos(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterArma(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterCombustivel(const vvnNFe::TNFe& aNFE, int inItem) const;
  virtual QString ManterRastro(const vvnNFe::TNFe& aNFE, int inItem) const;
  // The discount, or with ImprimeDescPorPercentual its percentage of the
  // item's value (0 when any of the three is not positive).
  virtual double ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const;
  virtual QString ManterDocreferenciados(const vvnNFe::TNFe& aNFE) const;
  virtual QString ManterContingencia(const vvnNFe::TNFe& aNFE) const;
  virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const;
  virtual QString ManterValAprox(const vvnNFe::TNFe& aNFE, int inItem) const;

  bool ManterColunaDesconto(double Value) const;
  QString ManterProtocolo(const vvnNFe::TNFe& aNFE) const;
  QString ManterSuframa(const vvnNFe::TNFe& aNFE) const;
  QString ManterPagamentos(const vvnNFe::TNFe& aNFE) const;
  // Protocol, SUFRAMA, payments, references, tax-office and taxpayer texts,
  // processes, complement and contingency, every ";" made a line break.
  QString ManterInformacoesDadosAdicionais(const vvnNFe::TNFe& aNFE) const;

 private:
  TvvnPercentualTributos FTributosPercentual = ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

class TVUVeNFeDANFCEClass : public TVUVeDFeDANFeReport {
 public:
  explicit TVUVeNFeDANFCEClass(QObject* AOwner = nullptr);

  QString ClassName() const override { return QStringLiteral("TVUVeNFeDANFCEClass"); }

  int LarguraBobina = 302;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  int EspacoFinal = 38;
  TDescricaoPagamentos DescricaoPagamentos{icaTipo, icaBandeira};
  // One-line and two-line items exclude each other: setting one clears the other.
  bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
  void SetImprimeEmUmaLinha(bool Value);
  bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
  void SetImprimeEmDuasLinhas(bool Value);
  using TVUVeDFeDANFeReport::FormularioContinuo;
  bool FormatarNumeroDocumento = true;

  Currency vTroco;             // change given
  bool ViaConsumidor = false;  // the consumer's copy

  // The payment's printed form, card brand and authorisation code, as
  // DescricaoPagamentos asks.
  virtual QString ManterDescricaoPagamentos(const vvnNFe::TpagCollectionItem& aPagto) const;

 private:
  bool FImprimeEmUmaLinha = false;
  bool FImprimeEmDuasLinhas = false;
};

}  // namespace vvnLayouts
