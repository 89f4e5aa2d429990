#pragma once
// The portrait A4 DANFE: receipt stub, emitter and identification (on every
// page), recipient, pickup and delivery places, invoice, duplicates,
// payments, tax totals and carrier (first page), status and contingency
// marks, the item table over as many pages as it needs, the continuation of
// the additional data, and on the first page the ISSQN and additional-data
// blocks at the foot.
//
// The preparation (RLNFeBeforePrint) fills the model (texts, visibility,
// positions) in a fixed order; the band handlers apply the page rules; the
// engine lays the pages out. What a test reads is the engine's text dump
// (rpt::DespejoTexto) or the PDF's text.
#include <QString>
#include <vector>

#include "fiscal/layouts/NFeDANFeRL.h"

namespace vvnLayouts {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  TfrlDANFeRLRetrato();
  ~TfrlDANFeRLRetrato() override;

  // Bands
  rpt::TRLBand* rlbCanhoto = nullptr;
  rpt::TRLBand* rlbCanhotoBarra = nullptr;
  rpt::TRLBand* rlbDivisaoRecibo = nullptr;
  rpt::TRLBand* rlbEmitente = nullptr;
  rpt::TRLBand* rlbDestinatario = nullptr;
  rpt::TRLBand* rlbRetirada = nullptr;
  rpt::TRLBand* rlbEntrega = nullptr;
  rpt::TRLBand* rlbFatura = nullptr;
  rpt::TRLBand* rlbDuplicatas = nullptr;
  rpt::TRLBand* rlbPagamento = nullptr;
  rpt::TRLBand* rlbImposto = nullptr;
  rpt::TRLBand* rlbTransportadora = nullptr;
  rpt::TRLBand* rlbCancelada = nullptr;
  rpt::TRLBand* rlbAvisoContingencia = nullptr;
  rpt::TRLBand* rlbCabecalhoItens = nullptr;
  rpt::TRLSubDetail* subItens = nullptr;
  rpt::TRLBand* rlbItens = nullptr;
  rpt::TRLBand* rlbInformacoesAdicionais = nullptr;
  rpt::TRLBand* rlbContinuacaoInformacoesComplementares = nullptr;
  rpt::TRLBand* rlbISSQN = nullptr;
  rpt::TRLBand* rlbDadosAdicionais = nullptr;

  // Stub
  rpt::TRLLabel* rllRecebemosDe = nullptr;
  rpt::TRLLabel* rllResumo = nullptr;
  rpt::TRLLabel* rllDataRecebimento = nullptr;
  rpt::TRLLabel* rllIdentificacao = nullptr;
  rpt::TRLDraw* rliCanhoto1 = nullptr;   // the line over the lower boxes
  rpt::TRLDraw* rliCanhoto2 = nullptr;   // the divider between the lower boxes
  rpt::TRLLabel* rllNFe = nullptr;
  rpt::TRLLabel* rllNumNF0 = nullptr;
  rpt::TRLLabel* rllSERIE0 = nullptr;
  rpt::TRLLabel* rllRecebemosDeBarra = nullptr;
  rpt::TRLLabel* rllResumoBarra = nullptr;
  rpt::TRLBarcode* rlbCodigoBarrasCanhoto = nullptr;
  rpt::TRLLabel* rllNFeBarra = nullptr;

  // Emitter and identification
  rpt::TRLImage* rliLogo = nullptr;
  rpt::TRLMemo* rlmEmitente = nullptr;
  rpt::TRLMemo* rlmEndereco = nullptr;
  rpt::TRLLabel* rllTituloEmitente = nullptr;
  rpt::TRLLabel* rllDANFE = nullptr;
  rpt::TRLLabel* rllDocumento1 = nullptr;
  rpt::TRLLabel* rllDocumento2 = nullptr;
  rpt::TRLLabel* rllTipoEntrada = nullptr;
  rpt::TRLLabel* rllTipoSaida = nullptr;
  rpt::TRLDraw* rliTipoEntrada = nullptr;
  rpt::TRLLabel* rllEntradaSaida = nullptr;
  rpt::TRLLabel* rllNumNF1 = nullptr;
  rpt::TRLLabel* rllSERIE1 = nullptr;
  rpt::TRLSystemInfo* rliPagina = nullptr;
  rpt::TRLSystemInfo* rliUltimaPagina = nullptr;
  rpt::TRLBarcode* rlbCodigoBarras = nullptr;
  rpt::TRLLabel* rllStatus = nullptr;
  rpt::TRLLabel* rllChave = nullptr;
  rpt::TRLLabel* rllChaveAcesso = nullptr;
  rpt::TRLLabel* rllConsulta1 = nullptr;
  rpt::TRLLabel* rllConsulta2 = nullptr;
  rpt::TRLLabel* rllConsulta3 = nullptr;
  rpt::TRLBarcode* rlbCodigoBarrasFS_DA = nullptr;
  rpt::TRLLabel* rllDadosVariaveis3_Descricao = nullptr;
  rpt::TRLLabel* rllDadosVariaveis3 = nullptr;
  rpt::TRLLabel* rllNatOperacao = nullptr;
  rpt::TRLLabel* rllInscricaoEstadual = nullptr;
  rpt::TRLLabel* rllInscrEstSubst = nullptr;
  rpt::TRLLabel* rllCNPJ = nullptr;
  std::vector<rpt::TRLDraw*> fLinhasChave;  // the key box's lines (pre-printed on continuous forms)

  // Marks
  rpt::TRLLabel* rllCancelada = nullptr;
  rpt::TRLLabel* rllContingencia = nullptr;
  rpt::TRLLabel* rllDadosContingencia = nullptr;

  // Items
  rpt::TRLLabel* rllTituloItens = nullptr;
  rpt::TRLImage* rliMarcaDagua = nullptr;

  // Additional data
  rpt::TRLMemo* rlmDadosAdicionais = nullptr;
  rpt::TRLMemo* rlmDadosAdicionaisAuxiliar = nullptr;
  rpt::TRLMemo* rlmReservadoFisco = nullptr;
  rpt::TRLLabel* rllMsgTeste = nullptr;
  rpt::TRLLabel* rllUsuario = nullptr;
  rpt::TRLLabel* rllSistema = nullptr;
  rpt::TRLMemo* rlmContinuacaoDadosAdicionais = nullptr;

  // Routines of the preparation (public: the layouts that follow this one reuse them).
  void PrepararRelatorio();
  void DefinirMarcasStatus();
  void AjustarColunasItens();
  void AplicarFontes();
  void AjustarAlturaLinhas();
  void MontarDadosAdicionais();
  void DividirDadosAdicionais();
  void PreencherCabecalho();
  void PreencherEmitente();
  void PreencherDestinatario();
  void PreencherImpostos();
  void PreencherISSQN();
  void PreencherTransporte();
  void PreencherEntrega();
  void PreencherRetirada();
  void PreencherFatura();
  void PreencherDuplicatas();
  void PreencherPagamentos();
  void AjustarCabecalhoCST();
  void PosicionarCanhoto();
  void AjustarContinuacao();
  void ExpandirDadosAdicionais();
  static int CalcularAlturaQuadro(int AQuantidade);

  // A named control of any band ("rllCodigo" ...), or null.
  rpt::TRLCustomControl* Controle(const QString& ANome) const;

 protected:
  void RLNFeBeforePrint(bool& PrintIt) override;

 private:
  struct Celula;  // a caption and its value in a framed grid
  struct Grade;
  void Desenhar();
  void DesenharCanhoto();
  void DesenharEmitente();
  void DesenharItens();
  void DesenharRodape();
  Grade& NovaGrade(rpt::TRLBand& b, const QString& prefixo, double topo, int linhas);
  void PosicionarGrade(Grade& g);
  void PosicionarBandaCanhoto(rpt::TRLBand& ACanhoto);
  void PreencherItem();
  void PosicionarMarcaDagua();
  rpt::TRLLabel* Valor(const QString& ANome) const;

  std::vector<std::unique_ptr<Grade>> fGrades;
  std::vector<rpt::TRLLabel*> fVolumesExtras;
  int fNumItem = 0;
  int fPagina = 0;
  QString fRecebemoDe;
  double fLinha = 30;
};

}  // namespace vvnLayouts
