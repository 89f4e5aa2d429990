/*
 * Runs one voiding printout from start to end: each static operation gets a form from the caller's
 * factory, binds it to the settings and the voiding, lets the report routines adjust it, and then
 * prints, previews, writes a PDF or returns the pages. The form lives only inside the call; the
 * settings, the voiding and the optional NF-e are borrowed by pointer and must outlive it. On the
 * PDF routes the filter's document information is filled before the pages are prepared, because
 * their title is copied from it.
 */
#include "fiscal/layouts/NFeDAInutRL.h"

#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "fiscal/nfe/NFe.h"

namespace vvnLayouts {

using vvnNFe::TinutNFe;
using vvnNFe::TNFe;

TfrmNFeDAInutRL::TfrmNFeDAInutRL() {
  RLNFeInut.PageWidth = 794;
  RLNFeInut.PageHeight = 1123;
  RLNFeInut.ShowProgress = false;
  RLPDFFilter1.DisplayName = QStringLiteral("Documento PDF");
  RLPDFFilter1.DocumentInfo.Creator = QStringLiteral("Projeto VUVe (Componente NF-e)");
  RLPDFFilter1.DocumentInfo.Author = QStringLiteral("Kestrova band report engine 1.0");
}

TfrmNFeDAInutRL::~TfrmNFeDAInutRL() = default;

std::unique_ptr<TfrmNFeDAInutRL> TfrmNFeDAInutRL::Criar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe,
                                                        const TinutNFe& AInutNFe) {
  // The factory must hold a target and return a form: calling an empty std::function throws
  // std::bad_function_call, and the result is used without a null test.
  auto f = AFormulario();
  f->fpDANFe = &aDANFe;
  f->fpInutNFe = &AInutNFe;
  f->Escalado = desenho::EscalaDaTela(aDANFe, f->Escala);
  return f;
}

void TfrmNFeDAInutRL::PrepararPDF(const TNFe* ANFe) {
  // A voiding can be printed without an NF-e; this step then leaves the filter's title and
  // keywords alone and fpNFe stays null.
  if (!ANFe) return;
  fpNFe = ANFe;
  // Nine digits in groups of three, whatever the locale.
  const QString numero = TextoNumeroDocumentoPDF(ANFe->Ide.nNF, true);
  RLPDFFilter1.DocumentInfo.Title = QStringLiteral("Inutilização - Nota fiscal nº ") + numero;
  RLPDFFilter1.DocumentInfo.Keywords = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
                                       FormatarData(ANFe->Ide.dEmi) + QStringLiteral("; Destinatário: ") +
                                       ANFe->Dest.xNome + QStringLiteral("; CNPJ: ") + ANFe->Dest.CNPJCPF;
}

rpt::TRLDocumento TfrmNFeDAInutRL::PaginasPDF() {
  // The pen width has to be set before Prepare, which draws the pages from the controls as they
  // are then.
  desenho::EspessuraRetangulos(RLNFeInut, 1);
  rpt::TRLDocumento doc = RLNFeInut.Prepare();
  // The PDF carries the filter's own information only: without a document
  // it has no title, not the report's.
  doc.titulo = RLPDFFilter1.DocumentInfo.Title;
  return doc;
}

void TfrmNFeDAInutRL::Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe,
                               const TNFe* ANFe) {
  auto f = Criar(AFormulario, aDANFe, AInutNFe);
  TDFeReportFortes::AjustarReport(f->RLNFeInut, aDANFe);
  // This route skips PrepararPDF, so the NF-e, which may be null, is handed to the form directly.
  f->fpNFe = ANFe;
  if (aDANFe.MostraPreview)
    f->RLNFeInut.Preview();
  else
    f->RLNFeInut.Print();
}

void TfrmNFeDAInutRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe,
                                const TNFe* ANFe, const QString& AFile) {
  auto f = Criar(AFormulario, aDANFe, AInutNFe);
  TDFeReportFortes::AjustarReport(f->RLNFeInut, aDANFe);
  TDFeReportFortes::AjustarFiltroPDF(f->RLPDFFilter1, aDANFe, AFile);
  f->PrepararPDF(ANFe);
  f->RLPDFFilter1.FilterPages(f->PaginasPDF());
}

void TfrmNFeDAInutRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe,
                                const TNFe* ANFe, QIODevice& AStream) {
  auto f = Criar(AFormulario, aDANFe, AInutNFe);
  TDFeReportFortes::AjustarReport(f->RLNFeInut, aDANFe);
  TDFeReportFortes::AjustarFiltroStream(f->RLPDFFilter1, aDANFe);
  f->PrepararPDF(ANFe);
  f->RLPDFFilter1.FilterPages(f->PaginasPDF(), AStream);
}

rpt::TRLDocumento TfrmNFeDAInutRL::Preparar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe,
                                            const TinutNFe& AInutNFe, const TNFe* ANFe, bool APDF) {
  auto f = Criar(AFormulario, aDANFe, AInutNFe);
  TDFeReportFortes::AjustarReport(f->RLNFeInut, aDANFe);
  if (APDF) {
    f->PrepararPDF(ANFe);
    return f->PaginasPDF();
  }
  f->fpNFe = ANFe;
  return f->RLNFeInut.Prepare();
}

}  // namespace vvnLayouts
