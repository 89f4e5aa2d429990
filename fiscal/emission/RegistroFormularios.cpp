#include "fiscal/emission/RegistroFormularios.h"

#include "fiscal/emission/forms/RegistroCadastrosFiscais.h"
#include "fiscal/emission/forms/RegistroNotaSaida.h"
#include "fiscal/emission/forms/TfrmPDVMenuFiscalECF.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosEmissaoFiscal() {
  // (owner): the checkout's fiscal menu
  RegistrarFormulario(QStringLiteral("TfrmPDVMenuFiscalECF"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmPDVMenuFiscalECF>(owner);
                      });
  RegistrarFormulariosCadastrosFiscais();
  RegistrarFormulariosNotaSaida();
}
