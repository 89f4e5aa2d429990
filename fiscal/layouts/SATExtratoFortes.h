#pragma once
// The CF-e receipt on the band report engine: the settings every
// report-layer CF-e receipt shares (TVUVeSATExtratoReportClass), the receipt
// itself (TVUVeSATExtratoFortes) and the report form built for one print run
// with its two layouts, the receipt of a sale (rlVenda, full or summary) and
// the receipt of a cancellation (rlCancelamento), which shows both documents.
//
//   vvnSAT::TVUVeSATExtratoFortes extrato;
//   extrato.Impressora = CaminhoImpressora("CAIXA");  // a queue or a receipt-printer sector
//   extrato.ImprimirExtrato(&cfe);                     // printer, or the preview with MostraPreview
//   extrato.Filtro = vvnSAT::fiPDF;
//   extrato.ImprimirExtratoCancelamento(&cfe, &canc);  // PathPDF + "CFeCan-<key>.pdf"
//   if (extrato.ArquivoPDF().isEmpty()) ...;           // nothing written (preparation failed)
//
// Everything printed comes from the documents and the settings.
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "fiscal/sat/SATExtrato.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnSAT {

class TVUVeSATExtratoReportClass : public TVUVeSATExtratoClass {
 public:
  explicit TVUVeSATExtratoReportClass(QObject* AOwner = nullptr);
  ~TVUVeSATExtratoReportClass() override;

  int LarguraBobina = 302;  // report width, pixels
  int EspacoFinal = 0;      // blank after the receipt, pixels
  int LogoWidth = 77;
  int LogoHeigth = 50;
  bool LogoStretch = false;
  bool LogoAutoSize = true;
  bool LogoCenter = true;
  bool LogoVisible = true;

 protected:
  void DefinirArquivoPDF(const QString& AArquivo) { setArquivoPDF(AArquivo); }
};

class TVUVeSATExtratoFortes;

// The report form of one print run.
class TVUVeSATExtratoFortesFr : public QObject {
 public:
  explicit TVUVeSATExtratoFortesFr(TVUVeSATExtratoFortes* AOwner);
  ~TVUVeSATExtratoFortesFr() override;

  rpt::TRLReport rlVenda{QStringLiteral("rlVenda")};
  rpt::TRLReport rlCancelamento{QStringLiteral("rlCancelamento")};
  rpt::TRLPDFFilter RLPDFFilter1;
  rpt::TRLHTMLFilter RLHTMLFilter1;

  // The controls of one document's key block: serial and time, key, the two
  // barcodes and the QR panel (with its lateral texts).
  struct BlocoChave {
    rpt::TRLLabel* lTitSAT = nullptr;
    rpt::TRLLabel* lNumSAT = nullptr;
    rpt::TRLMemo* lDataHora = nullptr;
    rpt::TRLMemo* lChaveAcesso = nullptr;
    rpt::TRLBarcode* bcChaveAcesso1 = nullptr;
    rpt::TRLBarcode* bcChaveAcesso2 = nullptr;
    rpt::TRLLabel* pGapQR = nullptr;
    rpt::TRLQRCode* imgQRCode = nullptr;
    rpt::TRLMemo* lConsumidorLat = nullptr;
    rpt::TRLMemo* lSerieLat = nullptr;
    rpt::TRLMemo* lDataHoraLat = nullptr;
    rpt::TRLMemo* lMsgAppLat = nullptr;
    rpt::TRLMemo* lTributosLat = nullptr;
  };

  // rlVenda
  rpt::TRLImage* imgLogo = nullptr;
  rpt::TRLMemo* lNomeFantasia = nullptr;
  rpt::TRLMemo* lRazaoSocial = nullptr;
  rpt::TRLMemo* lEndereco = nullptr;
  rpt::TRLMemo* lEmitCNPJ_IE_IM = nullptr;
  rpt::TRLMemo* lNumeroExtrato = nullptr;
  rpt::TRLMemo* lCPF_CNPJ = nullptr;
  rpt::TRLMemo* lRazaoSocialNome = nullptr;
  rpt::TRLLabel* lLegenda = nullptr;
  rpt::TRLLabel* lSequencia = nullptr;
  rpt::TRLMemo* mLinhaItem = nullptr;
  rpt::TRLLabel* lTotalItem = nullptr;
  rpt::TRLLabel* lDescItem = nullptr;
  rpt::TRLLabel* lAcresItem = nullptr;
  rpt::TRLLabel* lRatDesc = nullptr;
  rpt::TRLLabel* lRatAcr = nullptr;
  rpt::TRLLabel* lDeducISSQN = nullptr;
  rpt::TRLLabel* lBaseCalcISSQN = nullptr;
  rpt::TRLLabel* lTotalBruto = nullptr;
  rpt::TRLLabel* lDescAcresItens = nullptr;
  rpt::TRLLabel* lDescSubtot = nullptr;
  rpt::TRLLabel* lAcresSubtot = nullptr;
  rpt::TRLLabel* lTotal = nullptr;
  rpt::TRLLabel* lMeioPagamento = nullptr;
  rpt::TRLLabel* lValorPagamento = nullptr;
  rpt::TRLLabel* lTroco = nullptr;
  rpt::TRLMemo* mObsFisco = nullptr;
  rpt::TRLMemo* mEntrega = nullptr;
  rpt::TRLMemo* mObsContrib = nullptr;
  rpt::TRLLabel* lValLei12741 = nullptr;
  rpt::TRLMemo* lAsterisco = nullptr;
  BlocoChave bVenda;
  rpt::TRLMemo* mMsgAppQRCode = nullptr;
  rpt::TRLMemo* mSistema = nullptr;
  rpt::TRLDraw* pEspacoFinal = nullptr;

  // rlCancelamento
  rpt::TRLImage* imgLogoCan = nullptr;
  rpt::TRLMemo* lNomeFantasiaCan = nullptr;
  rpt::TRLMemo* lRazaoSocialCan = nullptr;
  rpt::TRLMemo* lEnderecoCan = nullptr;
  rpt::TRLMemo* lEmitCNPJ_IE_IMCan = nullptr;
  rpt::TRLMemo* lNumeroExtratoCan = nullptr;
  rpt::TRLMemo* lCPF_CNPJCan = nullptr;
  rpt::TRLLabel* lTotalCan = nullptr;
  BlocoChave bCancelado;
  BlocoChave bCancelamento;
  rpt::TRLMemo* mMsgAppQRCodeCan = nullptr;
  rpt::TRLMemo* mSistemaCan = nullptr;
  rpt::TRLDraw* pEspacoFinalCan = nullptr;

  bool Resumido = false;
  // The tax authority's lines of the sale layout (built when it starts).
  QStringList FObsFisco;

  // One run of the layout the component's LayOut names.
  void Executar();
  // The laid-out pages of that layout (no output).
  rpt::TRLDocumento Preparar();

 private:
  void MontarVenda();
  void MontarCancelamento();
  void MontarBlocoChave(rpt::TRLBand& b, const QString& sufixo, BlocoChave& bloco);
  rpt::TRLReport& Relatorio();
  void AjustarRelatorio(rpt::TRLReport& r);
  bool CarregarLogo();
  double MontarEmitente(rpt::TRLImage& img, rpt::TRLMemo& fant, rpt::TRLMemo& nome, rpt::TRLMemo& end,
                        rpt::TRLMemo& cnpj);
  const TVUVeSATExtratoFortes& Config() const { return *FVUVeSATExtratoFortes; }
  // What one key block shows.
  struct DadosBloco {
    QString ID, serie, dataHora, qr;
    bool consumidor = false, msgApp = false, tributos = false;  // lateral texts beside the QR code
  };
  // Fills and places a key block from y; returns the y below it.
  double PreencherBloco(BlocoChave& k, const DadosBloco& d, double y, double gapSerie, double gapQR);
  double PreencherRodape(rpt::TRLBand& b, rpt::TRLDraw& divisao, bool);
  double PreencherRodapeCancelamento(rpt::TRLBand& b);
  double Fechamento(rpt::TRLMemo& msgApp, rpt::TRLMemo& sistema, rpt::TRLDraw& espaco, double y);
  QString TextoConsumidorLateral() const;

  TVUVeSATExtratoFortes* FVUVeSATExtratoFortes;
  double FLargura = 302;
  bool FLogo = false;
  int FNumItem = 0;
  int FNumPagto = 0;
  int FNumObs = 0;
};

class TVUVeSATExtratoFortes : public TVUVeSATExtratoReportClass {
 public:
  using TVUVeSATExtratoReportClass::TVUVeSATExtratoReportClass;

  using TVUVeSATExtratoClass::ImprimirExtrato;
  using TVUVeSATExtratoClass::ImprimirExtratoCancelamento;
  using TVUVeSATExtratoClass::ImprimirExtratoResumido;
  void ImprimirExtrato(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoResumido(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe = nullptr, vvnCFe::TCFeCanc* ACFeCanc = nullptr) override;
  // The PDF into the stream whatever Filtro says (Filtro as it was afterwards).
  void ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) override;

  // The pages the layout of the last selection gives, without output (tests).
  rpt::TRLDocumento PrepararDocumento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc, TVUVeSATExtratoLayOut ALayOut);

  // The QR-code texts of the two documents.
  static QString TextoQRCode(const vvnCFe::TCFe& ACFe);
  static QString TextoQRCode(const vvnCFe::TCFeCanc& ACFeCanc);

 private:
  friend class TVUVeSATExtratoFortesFr;
  void Imprimir();
  void ImprimirFluxo(const std::function<void()>& selecionar);
};

}  // namespace vvnSAT
