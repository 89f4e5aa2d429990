#pragma once
// TVUVeSATExtratoClass: the base of every printed CF-e receipt (the
// "extrato"): the report-engine, ESC/POS and template receipts derive from it.
// It carries the receipt options, chooses the document to print (the one given,
// or the linked SAT component's), fixes the layout kind, gives the QR-code text
// and the state-app hint printed under the code, and puts PDF receipts in a
// "SAT" sub-folder. It prints nothing itself: each printing subclass calls the
// base operation first and then renders CFe / CFeCanc in LayOut.
//
//   class TExtratoEscPos : public vvnSAT::TVUVeSATExtratoClass {
//     void ImprimirExtrato(vvnCFe::TCFe* ACFe) override {
//       TVUVeSATExtratoClass::ImprimirExtrato(ACFe);   // selects CFe, LayOut = lCompleto
//       ... render *CFe
//     }
//   };
//
// The receipt and its SAT component are linked both ways (the component's
// Extrato()); either one's destruction clears the link of the other.
#include <QImage>
#include <QString>

#include "platform/money/Currency.h"
#include "fiscal/dfe/DFeReport.h"
#include "fiscal/dfe/DataHora.h"

class QIODevice;

namespace vvnCFe {
class TCFe;
class TCFeCanc;  // the cancellation document
}  // namespace vvnCFe

namespace vvnSAT {

class TSATDono;
class TVUVeSAT;

enum TVUVeSATExtratoFiltro { fiNenhum, fiPDF, fiHTML, fiSVG, fiPNG };
enum TVUVeSATExtratoLayOut { lCompleto, lResumido, lCancelamento };

class TVUVeSATExtratoClass : public dfe::TVUVeDFeReport {
 public:
  explicit TVUVeSATExtratoClass(QObject* AOwner = nullptr);
  ~TVUVeSATExtratoClass() override;
  TVUVeSATExtratoClass(const TVUVeSATExtratoClass&) = delete;
  TVUVeSATExtratoClass& operator=(const TVUVeSATExtratoClass&) = delete;

  // ----- the linked SAT component
  TVUVeSAT* VUVeSAT() const { return FVUVeSAT; }
  // Nothing when unchanged; a component that is not a TVUVeSAT raises
  // "VUVeSATExtrato.SAT deve ser do tipo TVUVeSAT". The previous component
  // loses its receipt; the new one gets this one as its Extrato.
  void setVUVeSAT(TSATDono* AValue);

  // ----- options (how each changes the layout is the subclasses' business)
  bool ImprimeQRCode = true;
  bool ImprimeMsgOlhoNoImposto = true;
  bool ImprimeCPFNaoInformado = true;  // the buyer line also without a CPF / CNPJ
  bool ImprimeQRCodeLateral = true;
  bool ImprimeLogoLateral = true;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeCodigoEan = false;
  TVUVeSATExtratoFiltro Filtro = fiNenhum;
  // The hint printed with the QR code; when empty the first document printed
  // fixes it by its state (DefinirCFe).
  QString MsgAppQRCode;
  const QImage& PictureLogo() const { return FPictureLogo; }
  void setPictureLogo(const QImage& AValue) { FPictureLogo = AValue.copy(); }

  // ----- the last print request (overwritten by the next)
  vvnCFe::TCFe* CFe = nullptr;          // not owned
  vvnCFe::TCFeCanc* CFeCanc = nullptr;  // not owned
  QIODevice* Stream = nullptr;          // not owned; output of the stream forms
  TVUVeSATExtratoLayOut LayOut() const { return FLayOut; }

  // ----- printing: the base selects the documents and the layout kind
  virtual void ImprimirExtrato(vvnCFe::TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoResumido(vvnCFe::TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe = nullptr, vvnCFe::TCFeCanc* ACFeCanc = nullptr);
  virtual void ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe);
  virtual void ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe);
  virtual void ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc);

  // The document to print: the given one, else the linked component's; no
  // component raises "Componente VUVeSAT não atribuído". Fixes an empty
  // MsgAppQRCode by the document's state.
  void DefinirCFe(vvnCFe::TCFe* ACFe);
  // The same for the cancellation.
  void DefinirCFeCanc(vvnCFe::TCFeCanc* ACFeCanc);

  // ID|yyyymmddhhnnss|value with two decimals and a point|CNPJ/CPF trimmed|signature.
  static QString CalcularConteudoQRCode(const QString& ID, const dfe::DataHora& dEmi_hEmi, dfe::Currency Valor,
                                        const QString& CNPJCPF, const QString& assinaturaQRCODE);
  // The same from a CF-e: its key, issue date and time, total, buyer and signature.
  static QString CalcularConteudoQRCode(const vvnCFe::TCFe& ACFe);

  // The base folder with a separator and "SAT": with UsaSeparadorPathPDF the
  // receipts' PDF files go to their own sub-folder.
  QString CompletarPathPDF(const QString& APathBase) const override;
  QString DefinirSubpastaPDF(const QString& APath) const { return CompletarPathPDF(APath); }

 private:
  friend class TVUVeSAT;
  // The component's side of the link (no call back to it).
  void ligarSAT(TVUVeSAT* ASAT) { FVUVeSAT = ASAT; }
  TVUVeSAT* exigirSAT() const;

  TVUVeSAT* FVUVeSAT = nullptr;
  QImage FPictureLogo;
  TVUVeSATExtratoLayOut FLayOut = lCompleto;
};

// The hint under the QR code for a document of this state (IBGE code).
QString MsgAppQRCodePorUF(int cUF);

}  // namespace vvnSAT
