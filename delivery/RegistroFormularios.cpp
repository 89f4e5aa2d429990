#include "delivery/RegistroFormularios.h"

#include "delivery/EnderecosDelivery.h"
#include "delivery/TfrmAlterarCliente.h"
#include "delivery/TfrmControleDelivery.h"
#include "shell/forms/FormFactory.h"

namespace {

// A form made with its owner only.
template <typename F>
CriadorFormulario soDono() {
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

}  // namespace

void RegistrarFormulariosDelivery() {
  RegistrarFormulario(QStringLiteral("TfrmControleDelivery"), soDono<TfrmControleDelivery>());
  RegistrarFormulario(QStringLiteral("TfrmAlterarCliente"), soDono<TfrmAlterarCliente>());
  RegistrarFormulario(QStringLiteral("TfrmSelecionaEndereco"), soDono<TfrmSelecionaEndereco>());
  RegistrarFormulario(QStringLiteral("TfrmConsBairro"), soDono<TfrmConsBairro>());
  RegistrarFormulario(QStringLiteral("TfrmClienteEnderecos"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmClienteEnderecos>(owner, args.value(0).toInt(),
                                                                      args.value(1).toString());
                      });
}
