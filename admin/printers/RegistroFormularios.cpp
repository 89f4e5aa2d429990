#include "admin/printers/RegistroFormularios.h"

#include "admin/printers/TFrmPosPrinterConfig.h"
#include "admin/printers/TfrmConfiguracaoImpressora.h"
#include "admin/printers/TfrmConfiguracaoImpressoras.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosImpressoras() {
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoImpressoras"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConfiguracaoImpressoras>(owner, args.value(0, -1).toInt());
                      });
  // A blank section aborts the creation (ui::Abort) without a message.
  RegistrarFormulario(QStringLiteral("TFrmPosPrinterConfig"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TFrmPosPrinterConfig>(owner, args.value(0).toString());
                      });
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoImpressora"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConfiguracaoImpressora>(owner);
                      });
}
