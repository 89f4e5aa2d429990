/*
 * Ties the admin dialogs to the form factory, so callers open them by a class-name string and a
 * list of positional arguments. Each registered lambda builds its dialog under the given owner and
 * returns it as a unique_ptr. The certificate picker takes a second path: registration also
 * installs SelecionarCertificadoDaLoja, which wraps a ready-made list in LojaDaLista so that the
 * dialog reads it through the ordinary store interface. RegistrarFormulariosAdmin has to run
 * before the first of these names is requested.
 */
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
#include "fiscal/dfe/DFeWinCrypt.h"
#include "fiscal/dfe/Excecoes.h"
#include "shell/forms/FormFactory.h"

namespace {

// The certificates the store provider hands to its picker.
class LojaDaLista : public dfe::TLojaCertificados {
 public:
  explicit LojaDaLista(const dfe::TListaCertificados& lista) : lista_(lista) {}
  dfe::TListaCertificados Listar() override { return lista_; }
  // This store can only list: it holds no keys to load, so each request for a serial ends in the
  // exception.
  std::unique_ptr<dfe::TDFeSSL> Carregar(const QString& numeroSerie) override {
    throw dfe::EVUVeDFeException(QStringLiteral("Certificado Série: \"%1\", não encontrado!").arg(numeroSerie));
  }

 private:
  // A copy of the caller's list, so the store does not depend on how long the original lives.
  dfe::TListaCertificados lista_;
};

}  // namespace

// The certificate-store provider's choice dialog: the picker over the
// store's list, with the provider's title and prompt.
QString SelecionarCertificadoDaLoja(const dfe::TListaCertificados& lista, const QString& titulo, const QString& prompt) {
  TfrmNFeSelecionarCertificado f(nullptr, std::make_unique<LojaDaLista>(lista));
  f.setCaption(titulo);
  f.setTitulo(prompt);
  ExibirModal(f);
  // The serial counts only when the dialog left its "Tag" property at 1. An unset property
  // converts to 0 and gives the empty string, the same as a cancel.
  return f.property("Tag").toInt() == 1 ? f.NumeroSerie() : QString();
}

void RegistrarFormulariosAdmin() {
  dfe::SubstituirSeletorCertificado(&SelecionarCertificadoDaLoja);
  RegistrarFormulario(QStringLiteral("TfrmMensagem"), [](QWidget* owner, const QVariantList& args) {
    auto f = std::make_unique<TfrmMensagem>(owner);
    f->setMsg(args.value(0).toString());
    return std::unique_ptr<QDialog>(std::move(f));
  });
  RegistrarFormulario(QStringLiteral("TfrmConfiguracao"), [](QWidget* owner, const QVariantList& args) {
    // With no argument the page is -1, with {2} it is 2. An argument that is not a number converts
    // to 0, not to -1.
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
