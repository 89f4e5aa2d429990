/*
 * Keeps a printout and its NF-e component linked from both sides, on relinking and on destruction.
 */
#include "fiscal/nfe/DANFeReport.h"

#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnNFe {

TImpressaoDANFe::TImpressaoDANFe(QObject* AOwner) : dfe::TVUVeDFeReport(AOwner) {}

TImpressaoDANFe::~TImpressaoDANFe() {
  // The component must not keep pointing at a printout half destroyed.
  if (TVUVeNFe* nfe = FVUVeNFe.data(); nfe && nfe->DANFE() == this) {
    // Cleared before the component is told, so the printout no longer refers to it during that
    // call.
    FVUVeNFe.clear();
    nfe->setDANFE(nullptr);
  }
}

TVUVeNFe* TImpressaoDANFe::VUVeNFe() const { return FVUVeNFe.data(); }

void TImpressaoDANFe::SetVUVeNFe(QObject* Value) {
  TVUVeNFe* nova = nullptr;
  if (Value) {
    nova = dynamic_cast<TVUVeNFe*>(Value);
    if (!nova) throw EVUVeNFeException(QStringLiteral("VUVeDANFE.NFE deve ser do tipo TVUVeNFe"));
  }
  if (nova == FVUVeNFe.data()) return;
  TVUVeNFe* antiga = FVUVeNFe.data();
  // Stored before either component is notified, so a nested call with the same component stops at
  // the equality test above.
  FVUVeNFe = nova;
  if (antiga && antiga->DANFE() == this) antiga->setDANFE(nullptr);
  if (nova) nova->setDANFE(this);
}

}  // namespace vvnNFe
