#pragma once
// The CF-e sale receipt as the report layer sends it: one job on the queue of
// its printer, titled "CFe" + the key; with `falhar` the printer is missing.
#include <stdexcept>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/SATExtrato.h"
#include "platform/report/Saidas.h"

namespace kvtest {

class ExtratoRelatorioTeste : public vvnSAT::TVUVeSATExtratoClass {
 public:
  explicit ExtratoRelatorioTeste(bool falhar = false) : falhar_(falhar) {}
  void ImprimirExtrato(vvnCFe::TCFe* ACFe) override {
    TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
    if (falhar_) throw std::runtime_error("Impressora não encontrada: CAIXA-FRENTE");
    rpt::TRLDocumento doc;
    doc.titulo = QStringLiteral("CFe") + CFe->infCFe.ID;
    doc.paginas.emplace_back();
    rpt::TRLPrinterWrapper impressora;
    impressora.SelectPrinter(Impressora);
    rpt::ImprimirDocumento(doc, impressora);
  }

 private:
  bool falhar_;
};

}  // namespace kvtest
