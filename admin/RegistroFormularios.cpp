#include "admin/RegistroFormularios.h"

#include "admin/dialogs/TfrmInfoPc.h"
#include "admin/dialogs/TfrmMensagem.h"
#include "admin/forms/TfrmCadastrarMesa.h"
#include "admin/forms/TfrmCadastroTerminal.h"
#include "admin/forms/TfrmConfiguracao.h"
#include "admin/forms/TfrmConfiguracaoEmpresa.h"
#include "admin/forms/TfrmLogAparelho.h"
#include "admin/forms/TfrmNFeSelecionarCertificado.h"
#include "admin/manutencao/TfrmExecutarScript.h"
#include "admin/manutencao/TfrmOpcaoAtualizacao.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosAdmin() {
  RegistrarFormulario(QStringLiteral("TfrmMensagem"), [](QWidget* owner, const QVariantList& args) {
    auto f = std::make_unique<TfrmMensagem>(owner);
    f->setMsg(args.value(0).toString());
    return std::unique_ptr<QDialog>(std::move(f));
  });
  RegistrarFormulario(QStringLiteral("TfrmConfiguracao"), [](QWidget* owner, const QVariantList& args) {
    return std::make_unique<TfrmConfiguracao>(owner, args.value(0, -1).toInt());
  });
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoEmpresa"), [](QWidget* owner, const QVariantList& args) {
    return std::make_unique<TfrmConfiguracaoEmpresa>(owner, args.value(0, -1).toInt());
  });
  RegistrarFormulario(QStringLiteral("TfrmCadastroTerminal"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmCadastroTerminal>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmCadastrarMesa"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmCadastrarMesa>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmExecutarScript"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmExecutarScript>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmLogAparelho"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmLogAparelho>(owner);
  });
  // Lists the certificate store of the settings.
  RegistrarFormulario(QStringLiteral("TfrmNFeSelecionarCertificado"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmNFeSelecionarCertificado>(owner);
  });
  // The main menu's "Meu IP" and the update question ("Forçar Atualização", the update icon).
  RegistrarFormulario(QStringLiteral("TfrmInfoPc"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmInfoPc>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmOpcaoAtualizacao"), [](QWidget* owner, const QVariantList&) {
    return std::make_unique<TfrmOpcaoAtualizacao>(owner);
  });
}
