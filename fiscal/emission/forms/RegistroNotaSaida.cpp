/*
 * Registers the outgoing-invoice dialogs with the form factory under their class names. The editor
 * and its line dialogs share one template, since each is built from an owner and two integers,
 * while the list takes the owner alone.
 */
#include "fiscal/emission/forms/RegistroNotaSaida.h"

#include "fiscal/emission/forms/TfrmDetalheNotaSaida.h"
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaItem.h"
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaLinhas.h"
#include "fiscal/emission/forms/TfrmNFe.h"
#include "shell/forms/FormFactory.h"

namespace {
template <typename F>
void registrar(const char* classe) {
  // A missing argument becomes 0: a list holding just 12 builds F(owner, 12, 0).
  RegistrarFormulario(QLatin1String(classe), [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
    return std::make_unique<F>(owner, a.value(0).toInt(), a.value(1).toInt());
  });
}
}  // namespace

void RegistrarFormulariosNotaSaida() {
  registrar<TfrmDetalheNotaSaida>("TfrmDetalheNotaSaida");
  registrar<TfrmDetalheNotaSaidaItem>("TfrmDetalheNotaSaidaItem");
  registrar<TfrmDetalheNotaSaidaDocReferenciado>("TfrmDetalheNotaSaidaDocReferenciado");
  registrar<TfrmDetalheNotaSaidaDuplicata>("TfrmDetalheNotaSaidaDuplicata");
  // (no owner): the main menu's "NFe"
  RegistrarFormulario(QStringLiteral("TfrmNFe"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmNFe>(owner);
  });
}
