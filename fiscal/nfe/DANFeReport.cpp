#include "fiscal/nfe/DANFeReport.h"

#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnNFe {

TVUVeDFeDANFeReport::TVUVeDFeDANFeReport(QObject* AOwner) : dfe::TVUVeDFeReport(AOwner) {}

TVUVeDFeDANFeReport::~TVUVeDFeDANFeReport() {
  // The component must not keep pointing at a printout half destroyed.
  if (TVUVeNFe* nfe = FVUVeNFe.data(); nfe && nfe->DANFE() == this) {
    FVUVeNFe.clear();
    nfe->setDANFE(nullptr);
  }
}

TVUVeNFe* TVUVeDFeDANFeReport::VUVeNFe() const { return FVUVeNFe.data(); }

void TVUVeDFeDANFeReport::SetVUVeNFe(QObject* Value) {
  TVUVeNFe* nova = nullptr;
  if (Value) {
    nova = dynamic_cast<TVUVeNFe*>(Value);
    if (!nova) throw EVUVeNFeException(QStringLiteral("VUVeDANFE.NFE deve ser do tipo TVUVeNFe"));
  }
  if (nova == FVUVeNFe.data()) return;
  TVUVeNFe* antiga = FVUVeNFe.data();
  FVUVeNFe = nova;
  if (antiga && antiga->DANFE() == this) antiga->setDANFE(nullptr);
  if (nova) nova->setDANFE(this);
}

void TVUVeDFeDANFeReport::NaoImplementado(const char* operacao) const {
  throw EVUVeNFeException(QString::fromLatin1(operacao) + QStringLiteral(" não implementado em: ") + ClassName());
}

void TVUVeDFeDANFeReport::ImprimirDANFE(NotaFiscal*) { NaoImplementado("ImprimirDANFE"); }
void TVUVeDFeDANFeReport::ImprimirDANFECancelado(NotaFiscal*) { NaoImplementado("ImprimirDANFECancelado"); }
void TVUVeDFeDANFeReport::ImprimirDANFEResumido(NotaFiscal*) { NaoImplementado("ImprimirDANFEResumido"); }
void TVUVeDFeDANFeReport::ImprimirDANFEPDF(NotaFiscal*) { NaoImplementado("ImprimirDANFEPDF"); }
void TVUVeDFeDANFeReport::ImprimirDANFEPDF(QIODevice&, NotaFiscal*) { NaoImplementado("ImprimirDANFEPDF"); }
void TVUVeDFeDANFeReport::ImprimirDANFEResumidoPDF(NotaFiscal*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TVUVeDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice&, NotaFiscal*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TVUVeDFeDANFeReport::ImprimirEVENTO(NotaFiscal*) { NaoImplementado("ImprimirEVENTO"); }
void TVUVeDFeDANFeReport::ImprimirEVENTOPDF(NotaFiscal*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TVUVeDFeDANFeReport::ImprimirINUTILIZACAO(NotaFiscal*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TVUVeDFeDANFeReport::ImprimirINUTILIZACAOPDF(NotaFiscal*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }

}  // namespace vvnNFe
