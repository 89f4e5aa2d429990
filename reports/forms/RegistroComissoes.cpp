/*
 * Ties the class names of the commission and sales report forms to functions that build them, so
 * the form factory can create each one by name. RegistrarFormulariosComissoes has to run before
 * any of these names is requested.
 */
#include "reports/forms/RegistroComissoes.h"

#include "reports/forms/TfrmGuiaConsumo.h"
#include "reports/forms/TfrmRelatorioComissoes.h"
#include "reports/forms/TfrmRelatorioVendasGarcons.h"
#include "reports/forms/TfrmRelatorioVendasGuia.h"
#include "reports/forms/TfrmRelatorioVendasVendedores.h"
#include "shell/forms/FormFactory.h"

namespace {

template <class T>
void Registrar(const char* classe) {
  // The creator ignores the argument list, so T needs a constructor taking just the owner, and
  // must derive from QDialog.
  RegistrarFormulario(QLatin1String(classe), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<T>(owner);
  });
}

}  // namespace

void RegistrarFormulariosComissoes() {
  Registrar<TfrmRelatorioVendasGarcons>("TfrmRelatorioVendasGarcons");
  Registrar<TfrmRelatorioVendasGarconsPersonalizada>("TfrmRelatorioVendasGarconsPersonalizada");
  Registrar<TfrmRelatorioVendasVendedores>("TfrmRelatorioVendasVendedores");
  Registrar<TfrmRelatorioVendasGuia>("TfrmRelatorioVendasGuia");
  Registrar<TfrmRelatorioVendasGuiaPersonalizado>("TfrmRelatorioVendasGuiaPersonalizado");
  Registrar<TfrmGuiaConsumo>("TfrmGuiaConsumo");
  Registrar<TfrmRelatorioComissoes>("TfrmRelatorioComissoes");
}
