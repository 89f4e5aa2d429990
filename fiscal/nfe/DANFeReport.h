#pragma once
// The printout an NF-e component links (its DANFE), as the component sees
// it: the link to the component, kept from both sides, and the print and PDF
// operations the component calls. The printouts themselves (their settings,
// texts and layouts) are in fiscal/layouts and implement this interface.
//
// The link is a weak one on both sides: a printout or a component destroyed
// leaves the other pointing at nothing, whichever goes first.
//
//   nfe->setDANFE(&danfe);          // or danfe.SetVUVeNFe(nfe.get())
//   nfe->ImprimirEvento();          // danfe.ImprimirEVENTO(nullptr)
#include <QIODevice>
#include <QPointer>
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DFeReport.h"

namespace vvnNFe {

class TVUVeNFe;
struct TNFe;

class TImpressaoDANFe : public dfe::TVUVeDFeReport {
 public:
  ~TImpressaoDANFe() override;

  // The class name the refusals and the PDF folder rule name.
  virtual QString ClassName() const = 0;
  // The printout kind a new document of the linked component takes (ide.tpImp).
  virtual dfe::TvvnTipoImpressao TipoDANFE() const { return dfe::tiRetrato; }

  TVUVeNFe* VUVeNFe() const;
  // Links a component (nullptr unlinks): the previous component lets go of
  // this printout, the new one links back. Anything that is not a TVUVeNFe
  // raises "VUVeDANFE.NFE deve ser do tipo TVUVeNFe" and keeps the link.
  void SetVUVeNFe(QObject* Value);

  // With ANFe null, every document loaded in the linked component.
  virtual void ImprimirDANFE(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
  // The component's loaded events or voiding.
  virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) = 0;
  virtual void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;

 protected:
  explicit TImpressaoDANFe(QObject* AOwner = nullptr);

 private:
  QPointer<TVUVeNFe> FVUVeNFe;
};

}  // namespace vvnNFe
