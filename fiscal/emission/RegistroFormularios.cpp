#include "fiscal/emission/RegistroFormularios.h"

#include "fiscal/emission/forms/RegistroCadastrosFiscais.h"
#include "fiscal/emission/forms/RegistroNotaSaida.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "fiscal/emission/forms/TfrmPDVMenuFiscalECF.h"
#include "fiscal/emission/forms/TfrmReimpressaoCupom.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosEmissaoFiscal() {
  // (owner): the checkout's fiscal menu
  RegistrarFormulario(QStringLiteral("TfrmPDVMenuFiscalECF"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmPDVMenuFiscalECF>(owner);
                      });
  // (owner): the fiscal-document browser of the main menu and the checkout
  RegistrarFormulario(QStringLiteral("TfrmConsVendaSAT"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConsVendaSAT>(owner);
                      });
  // (owner, mode): the reprint and sale cancellation list
  RegistrarFormulario(QStringLiteral("TfrmReimpressaoCupom"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmReimpressaoCupom>(owner, args.value(0).toString());
                      });
  RegistrarFormulariosCadastrosFiscais();
  RegistrarFormulariosNotaSaida();
}
