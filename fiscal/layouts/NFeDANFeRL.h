#pragma once
// The A4 DANFE of an NF-e on the band report engine: the component the NF-e
// component links as its printout (TVUVeNFeDANFeRL), its font settings
// (TFonte) and the base forms every DANFE layout derives from (TfrlDANFeRL,
// and TfrlDANFeEventoRL for the event printout). A form lives for one print
// or PDF run; the class operations create it, run it and free it.
//
//   vvnLayouts::TVUVeNFeDANFeRL danfe;
//   nfe.setDANFE(&danfe);
//   danfe.ImprimirDANFE();          // every loaded document, one job, pages numbered per document
//   danfe.ImprimirDANFEPDF();       // one file per document; ArquivoPDF lists them
//
// Which form prints is one table (FormularioDANFe): the portrait layout is
// there from the start; the landscape and simplified layouts, the event and
// the voiding printouts register their forms when they are built.
#include <QIODevice>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/layouts/NFeDANFEClass.h"
#include "fiscal/nfe/EventoNFe.h"
#include "fiscal/nfe/InutNFe.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnLayouts {

enum TNomeFonte : uint8_t { nfTimesNewRoman, nfCourierNew, nfArial };

// The font settings of the DANFE forms (sizes in points).
class TFonte : public QObject {
 public:
  explicit TFonte(QObject* AOwner = nullptr);
  TNomeFonte Nome = nfTimesNewRoman;
  bool Negrito = false;
  int TamanhoFonteRazaoSocial = 8;
  int TamanhoFonteEndereco = 0;  // 0 or less: 7
  int TamanhoFonteInformacoesComplementares = 8;
  int TamanhoFonteDemaisCampos = 8;
};

class TVUVeNFeDANFeRL;

// The base form of the DANFE layouts: one report, its PDF filter and the
// document and settings of the run.
class TfrlDANFeRL : public QObject {
 public:
  TfrlDANFeRL();
  ~TfrlDANFeRL() override;

  rpt::TRLReport RLNFe{QStringLiteral("RLNFe")};
  rpt::TRLPDFFilter RLPDFFilter1;

  const vvnNFe::TNFe* fpNFe = nullptr;
  TVUVeNFeDANFeRL* fpDANFe = nullptr;
  QColor fpCorDestaqueProdutos;
  int fpLinhasUtilizadas = 0;
  int fpAuxDiferencaPDF = 0;  // 0 printing, 10 writing a PDF
  int fpQuantItens = 0;
  int fpItemAtual = 0;
  // Whether the form follows the screen's scale (AplicarEscala).
  bool Escalado = true;
  double Escala = 1.0;

  using TFabrica = std::function<std::unique_ptr<TfrlDANFeRL>()>;

  // The documents as one job: each form's report chained to the previous
  // one, page numbers restarting for each; preview or printer by the settings.
  static void Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                       const std::vector<const vvnNFe::TNFe*>& ANotas);
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const vvnNFe::TNFe& ANFe,
                        const QString& AFile);
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const vvnNFe::TNFe& ANFe,
                        QIODevice& AStream);
  // The laid-out pages of one document (no output): what the PDF or the
  // printer gets, `APDF` choosing the narrower values of a PDF.
  static rpt::TRLDocumento Preparar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                    const vvnNFe::TNFe& ANFe, bool APDF);

  // The PDF title and keywords of the document.
  void PreencherPropriedadesPDF();
  // A named control of any band of the report ("rllCodigo" ...), or null.
  rpt::TRLCustomControl* Controle(const QString& ANome) const;

 protected:
  void AplicarEscala();
  // A form of the factory for the document and the settings, scaled and titled.
  static std::unique_ptr<TfrlDANFeRL> Criar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                            const vvnNFe::TNFe& ANFe);
  // What the layout does before its report prints (the report's hook).
  virtual void RLNFeBeforePrint(bool& PrintIt) = 0;
  // The job's title for the document and the settings (the key's digits).
  virtual QString TituloRelatorio() const;
  void LigarRelatorio();
};

// An event as its printout reads it: the request and the authority's answer.
struct TEventoImpresso {
  const vvnNFe::TInfEvento* InfEvento = nullptr;
  const vvnNFe::TRetInfEvento* RetInfEvento = nullptr;
};

// The base form of the event printout.
class TfrlDANFeEventoRL : public QObject {
 public:
  TfrlDANFeEventoRL();
  ~TfrlDANFeEventoRL() override;

  rpt::TRLReport RLEvento{QStringLiteral("RLEvento")};
  rpt::TRLPDFFilter RLPDFFilter1;
  const vvnNFe::TNFe* fpNFe = nullptr;
  TVUVeNFeDANFeRL* fpDANFe = nullptr;
  const TEventoImpresso* fpEventoNFe = nullptr;
  // The form keeps its designed size whatever the screen, unless the
  // settings give their own scale (Escala).
  bool Escalado = false;
  double Escala = 1.0;

  using TFabrica = std::function<std::unique_ptr<TfrlDANFeEventoRL>()>;
  static void Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TEventoImpresso& AEventoNFe,
                       const vvnNFe::TNFe* ANFe);
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TEventoImpresso& AEventoNFe,
                        const vvnNFe::TNFe* ANFe, const QString& AFile);
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TEventoImpresso& AEventoNFe,
                        const vvnNFe::TNFe* ANFe, QIODevice& AStream);
};

// The table of DANFE forms by printout type. tiPaisagem and tiSimplificado
// have their own entry; every other type prints the portrait form.
TfrlDANFeRL::TFabrica FormularioDANFe(dfe::TvvnTipoImpressao ATipo);
// Installs (or, with an empty factory, removes) the form of a type; returns the previous one.
TfrlDANFeRL::TFabrica RegistrarFormularioDANFe(dfe::TvvnTipoImpressao ATipo, TfrlDANFeRL::TFabrica AFormulario);

// The event printout's and the voiding printout's forms (NFeDANFeEventoRLRetrato.h, NFeDAInutRL.h).
TfrlDANFeEventoRL::TFabrica FormularioEvento();
class TfrmNFeDAInutRL;
std::function<std::unique_ptr<TfrmNFeDAInutRL>()> FormularioInutilizacao();

// The number of the document as the PDF properties print it: nine digits
// grouped by "." ("000.001.234") with FormatarNumeroDocumento, else plain.
QString TextoNumeroDocumentoPDF(int nNF, bool AFormatar);
// PDF file names.
QString NomeArquivoPDFNFe(const vvnNFe::TNFe& ANFe);
QString NomeArquivoPDFEvento(const vvnNFe::TInfEvento& AEvento);
QString NomeArquivoPDFInutilizacao(const vvnNFe::TinutNFe& AInutNFe);

class TVUVeNFeDANFeRL : public TVUVeNFeDANFEClass {
 public:
  explicit TVUVeNFeDANFeRL(QObject* AOwner = nullptr);
  ~TVUVeNFeDANFeRL() override;

  QString ClassName() const override { return QStringLiteral("TVUVeNFeDANFeRL"); }

  QString MarcadAgua;
  int LarguraCodProd = 54;
  TFonte* Fonte() const { return FFonte; }
  bool ExibeEAN() const { return FExibeEAN; }
  virtual void SetExibeEAN(bool Value);
  void SetTipoDANFE(dfe::TvvnTipoImpressao Value) override;
  int AltLinhaComun = 30;
  int EspacoEntreProdutos = 7;
  bool AlternaCoresProdutos = false;
  bool LogoemCima = false;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

  void ImprimirDANFE(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFECancelado(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  // The linked component's events, each with its document (NFeDANFeRLEventos.cpp).
  void ImprimirEVENTO(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;
  // The linked component's voiding (its InutNFe()).
  void ImprimirINUTILIZACAO(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const vvnNFe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const vvnNFe::TNFe* ANFe = nullptr) override;

  // The full name of a document's PDF: PathPDF and "<key>-nfe.pdf", or
  // NomeDocumento (its own folder in place of PathPDF; ".pdf" added).
  QString CaminhoArquivoPDF(const QString& ANomePadrao) const;
  // The documents an operation prints: the one given, else every loaded one;
  // none raises "Componente VUVeNFe não atribuído".
  std::vector<const vvnNFe::TNFe*> Documentos(const vvnNFe::TNFe* ANFe) const;
  // The pages the chosen layout gives for one document (no output).
  rpt::TRLDocumento PrepararDocumento(const vvnNFe::TNFe& ANFe, bool APDF = true);

 private:
  friend class TfrlDANFeRL;
  TFonte* FFonte;
  bool FExibeEAN = false;
};

}  // namespace vvnLayouts
