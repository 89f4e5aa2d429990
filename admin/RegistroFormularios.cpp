#include "admin/RegistroFormularios.h"

#include "admin/forms/TfrmConfiguracao.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosAdmin() {
  RegistrarFormulario(QStringLiteral("TfrmConfiguracao"), [](QWidget* owner, const QVariantList& args) {
    return std::make_unique<TfrmConfiguracao>(owner, args.value(0, -1).toInt());
  });
}
