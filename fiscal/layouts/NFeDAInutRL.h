#pragma once
// The printed record of a voided NF-e number range: the base form
// (TfrmNFeDAInutRL: its report, its PDF filter and the references of the
// run) and its class operations, which create a form of the layout given,
// print it or write its PDF, and free it also when that fails.
//
//   TfrmNFeDAInutRL::SalvarPDF(FormularioInutilizacao(), danfe, nfe.InutNFe(), nullptr, "pdf/inut.pdf");
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/InutNFe.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnLayouts {

class TfrmNFeDAInutRL {
 public:
  TfrmNFeDAInutRL();
  virtual ~TfrmNFeDAInutRL();
  TfrmNFeDAInutRL(const TfrmNFeDAInutRL&) = delete;
  TfrmNFeDAInutRL& operator=(const TfrmNFeDAInutRL&) = delete;

  rpt::TRLReport RLNFeInut{QStringLiteral("RLNFeInut")};
  rpt::TRLPDFFilter RLPDFFilter1;

  const vvnNFe::TinutNFe* fpInutNFe = nullptr;
  const vvnNFe::TNFe* fpNFe = nullptr;
  TVUVeNFeDANFeRL* fpDANFe = nullptr;
  // Whether the form follows the screen's scale, and by how much otherwise.
  bool Escalado = true;
  double Escala = 1.0;

  using TFabrica = std::function<std::unique_ptr<TfrmNFeDAInutRL>()>;

  // Prints, or previews with MostraPreview.
  static void Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const vvnNFe::TinutNFe& AInutNFe,
                       const vvnNFe::TNFe* ANFe);
  // The PDF into the file (a blank name or a folder that cannot be made
  // raise the report routines' errors) or into the stream.
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const vvnNFe::TinutNFe& AInutNFe,
                        const vvnNFe::TNFe* ANFe, const QString& AFile);
  static void SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe, const vvnNFe::TinutNFe& AInutNFe,
                        const vvnNFe::TNFe* ANFe, QIODevice& AStream);
  // The pages the PDF (APDF) or the printer gets, without output.
  static rpt::TRLDocumento Preparar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe,
                                    const vvnNFe::TinutNFe& AInutNFe, const vvnNFe::TNFe* ANFe, bool APDF);

 private:
  static std::unique_ptr<TfrmNFeDAInutRL> Criar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& aDANFe,
                                                const vvnNFe::TinutNFe& AInutNFe);
  // The NF-e as the run's document, with its number in the PDF's title and keywords.
  void PrepararPDF(const vvnNFe::TNFe* ANFe);
  rpt::TRLDocumento PaginasPDF();
};

}  // namespace vvnLayouts
