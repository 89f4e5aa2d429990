#include "admin/RegistroFormularios.h"

#include "admin/dialogs/TfrmMensagem.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosAdmin() {
  RegistrarFormulario(QStringLiteral("TfrmMensagem"), [](QWidget* owner, const QVariantList& args) {
    auto f = std::make_unique<TfrmMensagem>(owner);
    f->setMsg(args.value(0).toString());
    return std::unique_ptr<QDialog>(std::move(f));
  });
}
