/*
 * Ties the names of six fiscal dialogs to lambdas that build them, so other code can ask the form
 * factory for a dialog by name without including its header. The registration has to run before
 * the first request for one of these names.
 */
#include "fiscal/emission/forms/RegistroCadastrosFiscais.h"

#include "fiscal/emission/forms/Cidades.h"
#include "fiscal/emission/forms/TfrmAtualizarNCM_Produtos.h"
#include "fiscal/emission/forms/TfrmConfigNFCE.h"
#include "fiscal/emission/forms/TfrmEnvioCFe.h"
#include "fiscal/emission/forms/TfrmIBPT.h"
#include "shell/forms/FormFactory.h"

namespace {

// For dialogs built from an owner alone: any arguments the caller passes along are ignored.
template <typename F>
CriadorFormulario semArgumentos() {
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

}  // namespace

void RegistrarFormulariosCadastrosFiscais() {
  RegistrarFormulario(QStringLiteral("TfrmConsCidade"), semArgumentos<TfrmConsCidade>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheCidade"), [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
    // On an empty list value(0) gives an invalid QVariant and toInt() turns it into 0, so a call
    // without arguments builds the dialog with 0.
    return std::make_unique<TfrmDetalheCidade>(owner, args.value(0).toInt());
  });
  RegistrarFormulario(QStringLiteral("TfrmAtualizarNCM_Produtos"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    auto f = std::make_unique<TfrmAtualizarNCM_Produtos>(owner);
    f->setWindowState(f->windowState() | Qt::WindowMaximized);  // opened maximised
    return f;
  });
  RegistrarFormulario(QStringLiteral("TfrmIBPT"), semArgumentos<TfrmIBPT>());
  RegistrarFormulario(QStringLiteral("TfrmConfigNFCE"), semArgumentos<TfrmConfigNFCE>());
  RegistrarFormulario(QStringLiteral("TfrmEnvioCFe"), semArgumentos<TfrmEnvioCFe>());
}
