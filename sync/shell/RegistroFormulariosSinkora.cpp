#include "sync/shell/RegistroFormulariosSinkora.h"

#include "shell/forms/FormFactory.h"
#include "sync/shell/FormulariosImpressora.h"
#include "sync/shell/TfrmConfiguracaoBackup.h"
#include "sync/shell/TfrmConfiguracaoSincronizacao.h"

void RegistrarFormulariosSinkora() {
  RegistrarFormulario(QStringLiteral("TfrmListagemImpressora"), [](QWidget* owner, const QVariantList&) {
    return std::unique_ptr<QDialog>(new TfrmListagemImpressora(owner));
  });
  RegistrarFormulario(QStringLiteral("TfrmCadastrarImpressora"), [](QWidget* owner, const QVariantList& args) {
    const int id = args.isEmpty() ? -1 : args.first().toInt();
    return std::unique_ptr<QDialog>(new TfrmCadastrarImpressora(owner, id));
  });
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoSincronizacao"), [](QWidget* owner, const QVariantList&) {
    return std::unique_ptr<QDialog>(new TfrmConfiguracaoSincronizacao(owner));
  });
  // The backup accounts (the window opens it with its iFood linking).
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoBackup"), [](QWidget* owner, const QVariantList&) {
    return std::unique_ptr<QDialog>(new TfrmConfiguracaoBackup(owner));
  });
}
