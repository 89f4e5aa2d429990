#include "admin/printers/RegistroFormularios.h"

#include "admin/printers/TfrmConfiguracaoImpressoras.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosImpressoras() {
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoImpressoras"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConfiguracaoImpressoras>(owner, args.value(0, -1).toInt());
                      });
}
