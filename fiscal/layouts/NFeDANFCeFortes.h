#pragma once
// The NFC-e consumer receipt (DANFC-e) on the band report engine: the
// component the NFC-e set-up links as the NF-e component's printout, and the
// report form built for one print run with its two layouts, the receipt of a
// sale (rlVenda, full or summary) and the receipt of a cancelled NFC-e
// (rlCancelamento).
//
//   vvnLayouts::TVUVeNFeDANFCeFortes danfce;
//   danfce.Impressora = CaminhoImpressora("CAIXA");   // a queue or a receipt-printer sector
//   danfce.ImprimirDANFE(&nfe);                        // printer, or preview with MostraPreview
//   danfce.ImprimirDANFEPDF(&nfe);                     // file in PathPDF; ArquivoPDF names it
//   if (danfce.ArquivoPDF().isEmpty()) ...;            // nothing written (preparation failed)
//
// Everything printed comes from the document and the printout settings;
// nothing is read from the database.
#include <QIODevice>
#include <QObject>
#include <QString>

#include "fiscal/layouts/NFeDANFEClass.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnLayouts {

enum TVUVeNFeDANFCeFiltro : int { fiNenhum = 0, fiPDF = 1, fiHTML = 2 };

class TVUVeNFeDANFCeFortes;

// The report form of one print run: both layouts with their named bands and
// controls, the record loops and the band handlers.
class TVUVeNFeDANFCeFortesFr : public QObject {
 public:
  explicit TVUVeNFeDANFCeFortesFr(TVUVeNFeDANFCeFortes* AOwner);
  ~TVUVeNFeDANFCeFortesFr() override;

  TVUVeNFeDANFCeFortes* VUVeNFeDANFCeFortes() const { return FVUVeNFeDANFCeFortes; }
  bool Resumido = false;
  TVUVeNFeDANFCeFiltro Filtro = fiNenhum;

  rpt::TRLReport rlVenda{QStringLiteral("rlVenda")};
  rpt::TRLReport rlCancelamento{QStringLiteral("rlCancelamento")};
  rpt::TRLPDFFilter RLPDFFilter1;
  rpt::TRLHTMLFilter RLHTMLFilter1;

  // rlVenda
  rpt::TRLImage* imgLogo = nullptr;
  rpt::TRLMemo* lNomeFantasia = nullptr;
  rpt::TRLMemo* lRazaoSocial = nullptr;
  rpt::TRLMemo* lEndereco = nullptr;
  rpt::TRLLabel* lMsgDANFCe = nullptr;
  rpt::TRLMemo* mMsgContingencia = nullptr;
  rpt::TRLLabel* lCabItem = nullptr;
  rpt::TRLMemo* mLinhaItem = nullptr;
  rpt::TRLMemo* mLinhaTotalItem = nullptr;
  rpt::TRLLabel* lTotalItem = nullptr;
  rpt::TRLLabel* lTitDesconto = nullptr;
  rpt::TRLLabel* lDesconto = nullptr;
  rpt::TRLLabel* lTitDescValLiq = nullptr;
  rpt::TRLLabel* lDescValLiq = nullptr;
  rpt::TRLLabel* lTitFrete = nullptr;
  rpt::TRLLabel* lFrete = nullptr;
  rpt::TRLLabel* lTitFreteValLiq = nullptr;
  rpt::TRLLabel* lFreteValLiq = nullptr;
  rpt::TRLLabel* lTitAcrescimo = nullptr;
  rpt::TRLLabel* lAcrescimo = nullptr;
  rpt::TRLLabel* lTitAcrescValLiq = nullptr;
  rpt::TRLLabel* lAcrescValLiq = nullptr;
  rpt::TRLLabel* lQtdItens = nullptr;
  rpt::TRLLabel* lTotal = nullptr;
  rpt::TRLLabel* lDescontos = nullptr;
  rpt::TRLLabel* lFreteTotal = nullptr;
  rpt::TRLLabel* lAcrescimos = nullptr;
  rpt::TRLLabel* lTotalAPagar = nullptr;
  rpt::TRLLabel* lPagamento = nullptr;
  rpt::TRLLabel* lPagamentoValor = nullptr;
  rpt::TRLLabel* lTroco = nullptr;
  rpt::TRLLabel* lTitConsulteChave = nullptr;
  rpt::TRLMemo* lURLConsulta = nullptr;
  rpt::TRLLabel* lChaveDeAcesso = nullptr;
  rpt::TRLMemo* lConsumidor = nullptr;
  rpt::TRLMemo* lNomeConsumidor = nullptr;
  rpt::TRLMemo* lEnderecoConsumidor = nullptr;
  rpt::TRLMemo* lNumeroSerie = nullptr;
  rpt::TRLMemo* lProtocolo = nullptr;
  rpt::TRLMemo* lDataAutorizacao = nullptr;
  rpt::TRLMemo* mMsgContingenciaConsumidor = nullptr;
  rpt::TRLLabel* lCancelada = nullptr;
  rpt::TRLMemo* mMsgFiscal = nullptr;
  rpt::TRLQRCode* imgQRCode = nullptr;
  rpt::TRLQRCode* imgQRCodeLateral = nullptr;
  rpt::TRLMemo* lConsumidor1 = nullptr;
  rpt::TRLMemo* lNomeConsumidor1 = nullptr;
  rpt::TRLMemo* lEnderecoConsumidor1 = nullptr;
  rpt::TRLMemo* lNumeroSerie1 = nullptr;
  rpt::TRLMemo* lProtocolo1 = nullptr;
  rpt::TRLMemo* lDataAutorizacao1 = nullptr;
  rpt::TRLMemo* mMsgContingencia1 = nullptr;
  rpt::TRLMemo* mMsgFiscal1 = nullptr;
  rpt::TRLMemo* lObservacoes = nullptr;
  rpt::TRLMemo* lTributos = nullptr;
  rpt::TRLLabel* lSistema = nullptr;

  // rlCancelamento
  rpt::TRLMemo* lNomeFantasiaCanc = nullptr;
  rpt::TRLMemo* lRazaoSocialCanc = nullptr;
  rpt::TRLMemo* lEmitCNPJ_IE_IM = nullptr;
  rpt::TRLMemo* lEnderecoCanc = nullptr;
  rpt::TRLMemo* lMensagemContribuinte = nullptr;
  rpt::TRLMemo* lConsumidorCanc = nullptr;
  rpt::TRLMemo* lEnderecoConsumidorCanc = nullptr;
  rpt::TRLMemo* lMensagemFiscalCanc = nullptr;
  rpt::TRLMemo* lNumeroSerieCanc = nullptr;
  rpt::TRLMemo* lEmissaoViaCanc = nullptr;
  rpt::TRLMemo* lURLConsultaCanc = nullptr;
  rpt::TRLLabel* lChaveDeAcessoCanc = nullptr;
  rpt::TRLLabel* lCanceladaCanc = nullptr;
  rpt::TRLMemo* lMsgProtocoloCanc = nullptr;
  rpt::TRLQRCode* imgQRCodeCanc = nullptr;
  rpt::TRLMemo* lProtocoloCanc = nullptr;
  rpt::TRLLabel* lSistemaCanc = nullptr;

  // One run: layout, summary flag, output filter and stream (or none).
  void Executar(rpt::TRLReport& ARLReport, bool AResumido, TVUVeNFeDANFCeFiltro AFiltro, QIODevice* AStream);
  // The laid-out pages of a layout as the run would print them (no output).
  rpt::TRLDocumento Preparar(rpt::TRLReport& ARLReport, bool AResumido);

  // The band handlers.
  void rlbDadosEmitenteBeforePrint(bool& PrintIt);
  void rlbMsgContingenciaBeforePrint(bool& PrintIt);
  void rlbLegendaBeforePrint(bool& PrintIt);
  void rlbItemBeforePrint(bool& PrintIt);
  void rlbDescItemBeforePrint(bool& PrintIt);
  void rlbFreteItemBeforePrint(bool& PrintIt);
  void rlbOutroItemBeforePrint(bool& PrintIt);
  void rlbTotalBeforePrint(bool& PrintIt);
  void rlbDescontosBeforePrint(bool& PrintIt);
  void rlbFreteBeforePrint(bool& PrintIt);
  void rlbAcrescimosBeforePrint(bool& PrintIt);
  void rlbTotalAPagarBeforePrint(bool& PrintIt);
  void rlbPagamentoBeforePrint(bool& PrintIt);
  void rlbTrocoBeforePrint(bool& PrintIt);
  void rlbChaveDeAcessoBeforePrint(bool& PrintIt);
  void rlbConsumidorBeforePrint(bool& PrintIt);
  void rlbMensagemFiscalBeforePrint(bool& PrintIt);
  void rlbQRCodeBeforePrint(bool& PrintIt);
  void rlbQRLateralBeforePrint(bool& PrintIt);
  void rlbRodapeBeforePrint(bool& PrintIt);
  void rlbCabecalhoCancBeforePrint(bool& PrintIt);
  void rlbMensagemContribuinteBeforePrint(bool& PrintIt);
  void rlbConsumidorCancBeforePrint(bool& PrintIt);
  void rlbMensagemFiscalCancBeforePrint(bool& PrintIt);
  void rlbRodapeCancBeforePrint(bool& PrintIt);

 private:
  void MontarVenda();
  void MontarCancelamento();
  void DimensionarLayouts(double largura);
  const vvnNFe::TNFe& NFe() const;
  const TVUVeNFeDANFCeFortes& Config() const { return *FVUVeNFeDANFCeFortes; }
  // The consumer and document lines of the sale layout (normal or lateral copies).
  void PreencherConsumidor(rpt::TRLMemo& AConsumidor, rpt::TRLMemo& ANome, rpt::TRLMemo& AEndereco);
  void PreencherMensagens(rpt::TRLMemo& AContingencia, rpt::TRLMemo& AFiscal);
  QString TextoNumero() const;
  QString TextoSerie() const;
  QString TextoViaConsumidor() const;

  TVUVeNFeDANFCeFortes* FVUVeNFeDANFCeFortes;
  int FNumItem = 0;
  int FNumPagto = 0;
  double FLargura = 302;
};

class TVUVeNFeDANFCeFortes : public TVUVeNFeDANFCEClass {
 public:
  explicit TVUVeNFeDANFCeFortes(QObject* AOwner = nullptr);
  ~TVUVeNFeDANFCeFortes() override;

  QString ClassName() const override { return QStringLiteral("TVUVeNFeDANFCeFortes"); }

  int TamanhoLogoWidth = 77;
  int TamanhoLogoHeight = 50;
  // The font of the item lines and of their discount and addition lines.
  rpt::TRLFont FonteLinhaItem{QStringLiteral("DejaVu Sans Mono"), 7};

  void ImprimirDANFE(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirDANFECancelado(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumido(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumidoPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTO(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirEVENTOPDF(const vvnNFe::TNFe* NFE = nullptr) override;
  void ImprimirEVENTOPDF(QIODevice& AStream, const vvnNFe::TNFe* NFE = nullptr) override;

  // The pages one operation would print, without output: the sale layout
  // (full or summary) or the cancellation layout.
  rpt::TRLDocumento PrepararDocumento(const vvnNFe::TNFe* NFE, bool ACancelamento, bool AResumido);
  // The HTML page of the sale layout into a file (no print operation asks for it).
  void ImprimirDANFEHTML(const vvnNFe::TNFe* NFE = nullptr);

  // The document printed now (set by the document selection).
  const vvnNFe::TNFe* NFeAtual() const { return FpNFe; }
  // The QR-code text of the document: its own, else built by the component.
  QString TextoQRCode(const vvnNFe::TNFe& ANFe) const;
  // The consultation address: the document's, else the component's table.
  QString URLConsulta(const vvnNFe::TNFe& ANFe) const;

 protected:
  const vvnNFe::TNFe* FpNFe = nullptr;

 private:
  friend class TVUVeNFeDANFCeFortesFr;
  void SelecionarDocumento(const vvnNFe::TNFe* NFE);
  void Imprimir(bool ACancelamento, bool AResumido, TVUVeNFeDANFCeFiltro AFiltro, QIODevice* AStream);
  void DefinirArquivoPDF(const QString& AArquivo) { setArquivoPDF(AArquivo); }
};

}  // namespace vvnLayouts
