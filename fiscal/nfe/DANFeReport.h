#pragma once
// The printout base an NF-e component links (its DANFE): the link to the
// component, kept from both sides, and the print operations the layouts
// implement. The base prints nothing: every operation raises, naming itself
// and the class, so a component linked to a bare base fails loudly rather
// than printing nothing.
//
// The link is a weak one on both sides: a printout or a component destroyed
// leaves the other pointing at nothing.
#include <QIODevice>
#include <QPointer>
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DFeReport.h"

namespace vvnNFe {

class TVUVeNFe;
class NotaFiscal;

class TVUVeDFeDANFeReport : public dfe::TVUVeDFeReport {
 public:
  explicit TVUVeDFeDANFeReport(QObject* AOwner = nullptr);
  ~TVUVeDFeDANFeReport() override;

  // The class name the refusals name ("TVUVeDFeDANFeReport" or the layout's).
  virtual QString ClassName() const { return QStringLiteral("TVUVeDFeDANFeReport"); }

  TVUVeNFe* VUVeNFe() const;
  // Links a component (nullptr unlinks). Anything that is not a TVUVeNFe
  // raises "VUVeDANFE.NFE deve ser do tipo TVUVeNFe".
  void SetVUVeNFe(QObject* Value);

  // The layout a new document takes as its tpImp.
  dfe::TvvnTipoImpressao TipoDANFE = dfe::tiRetrato;

  // With ANFe null, every document of the linked component.
  virtual void ImprimirDANFE(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFECancelado(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFEResumido(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFEPDF(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFEPDF(QIODevice& AStream, NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFEResumidoPDF(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirDANFEResumidoPDF(QIODevice& AStream, NotaFiscal* ANFe = nullptr);
  // The component's loaded events or voiding.
  virtual void ImprimirEVENTO(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirEVENTOPDF(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAO(NotaFiscal* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(NotaFiscal* ANFe = nullptr);

 protected:
  [[noreturn]] void NaoImplementado(const char* operacao) const;

 private:
  QPointer<TVUVeNFe> FVUVeNFe;
};

}  // namespace vvnNFe
