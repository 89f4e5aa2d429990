/*
 * Makes the sale entry forms available by class name, so other code can open them without
 * including their headers. Each registration pairs a name with a function that builds the form
 * from an owner and a list of variants. Forms that need no arguments share one template, and the
 * others unpack the list by position. Registration has to run before a form is asked for:
 * EscolherTamanhoProduto, for example, treats an unregistered picker as cancelled.
 */
#include "sales/entry/RegistroFormularios.h"

#include "sales/entry/TfrmConsultaorcamento.h"
#include "sales/entry/TfrmFracionadoTouch.h"
#include "sales/entry/TfrmGradeSelecao.h"
#include "sales/entry/TfrmListaOpcionais.h"
#include "sales/entry/TfrmMontaKIT.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/TfrmOrcamento.h"
#include "sales/entry/TfrmOrcamentofechaorcamento.h"
#include "sales/entry/TfrmPDV.h"
#include "sales/entry/TfrmPainelChamada.h"
#include "sales/entry/TfrmPesquisavendabalcao1.h"
#include "sales/entry/TfrmQuantidadePacote.h"
#include "sales/entry/TfrmVendaBalcaoTouch.h"
#include "sales/entry/TfrmVendaItemFracionado.h"
#include "sales/entry/TfrmVendaItemFracionadoTouch.h"
#include "sales/entry/TfrmVendaTouchInsercao.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "shell/forms/FormFactory.h"

namespace {

// Builds a creator for a form whose constructor needs only the owner; arguments passed by the
// opener are ignored. Each call makes a new form, owned by whoever receives the pointer.
template <typename F>
CriadorFormulario semArgumentos() {
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

}  // namespace

void RegistrarFormulariosLancamentoVenda() {
  // The composers and their quantity dialogs: inputs and answers as properties.
  RegistrarFormulario(QStringLiteral("TfrmFracionadoTouch"), semArgumentos<TfrmFracionadoTouch>());
  // The names are plain text that callers repeat, so renaming a class here without changing its
  // callers breaks the lookup at run time, not at compile time.
  RegistrarFormulario(QStringLiteral("TfrmMontaKIT"), semArgumentos<TfrmMontaKIT>());
  RegistrarFormulario(QStringLiteral("TfrmListaOpcionais"), semArgumentos<TfrmListaOpcionais>());
  RegistrarFormulario(QStringLiteral("TfrmQuantidadePacote"), semArgumentos<TfrmQuantidadePacote>());
  RegistrarFormulario(QStringLiteral("TfrmQuantidadeAlterar"), semArgumentos<TfrmQuantidadeAlterar>());
  // (sender, id_material)
  RegistrarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // Reading a position beyond the end of the list gives an invalid variant,
                        // which converts to 0, so an opener that passes no product gets a picker
                        // for product 0 and no error. The other creators that take arguments rely
                        // on the same rule.
                        return std::make_unique<TfrmVendaSelecaoTamanho>(owner, args.value(0).toInt());
                      });
  // (sender, observacao_item)
  RegistrarFormulario(QStringLiteral("TfrmObservacaoTouch"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // A missing argument becomes an empty text, so the form starts without an
                        // observation.
                        return std::make_unique<TfrmObservacaoTouch>(owner, args.value(0).toString());
                      });
  RegistrarFormulario(QStringLiteral("TfrmPDV"), semArgumentos<TfrmPDV>());
  RegistrarFormulario(QStringLiteral("TfrmGradeSelecao"), semArgumentos<TfrmGradeSelecao>());
  // The held counter sales (owner: the counter screen) and the order-call panel.
  RegistrarFormulario(QStringLiteral("TfrmPesquisavendabalcao1"), semArgumentos<TfrmPesquisavendabalcao1>());
  RegistrarFormulario(QStringLiteral("TfrmPainelChamada"), semArgumentos<TfrmPainelChamada>());
  RegistrarFormulario(QStringLiteral("TfrmVendaBalcaoTouch"), semArgumentos<TfrmVendaBalcaoTouch>());
  // The quotes: (sender, id_orcamento), (sender, id_orcamento, tipo_fechamento), (sender, situacao, tipo_finalizacao).
  RegistrarFormulario(QStringLiteral("TfrmOrcamento"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    // Opening with no argument passes quote number 0.
    return std::make_unique<TfrmOrcamento>(o, a.value(0).toInt());
  });
  RegistrarFormulario(QStringLiteral("TfrmOrcamentofechaorcamento"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    // The order matters, because a swapped pair would still convert: a text that is no number
    // becomes 0 and the number becomes text, without any error.
    return std::make_unique<TfrmOrcamentofechaorcamento>(o, a.value(0).toInt(), a.value(1).toString());
  });
  RegistrarFormulario(QStringLiteral("TfrmConsultaorcamento"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    // Same argument types as the closing form above, but the first number is a situation and not a
    // quote.
    return std::make_unique<TfrmConsultaorcamento>(o, a.value(0).toInt(), a.value(1).toString());
  });
  // The fraction composers and the touch item insertion (their answers as properties).
  RegistrarFormulario(QStringLiteral("TfrmVendaItemFracionado"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    // Three switches here against two for the touch composer below, so an argument list cannot
    // simply be passed from one to the other. Missing switches read as false.
    return std::make_unique<TfrmVendaItemFracionado>(o, a.value(0).toBool(), a.value(1).toBool(), a.value(2).toBool());
  });
  RegistrarFormulario(QStringLiteral("TfrmVendaItemFracionadoTouch"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmVendaItemFracionadoTouch>(o, a.value(0).toBool(), a.value(1).toBool());
  });
  RegistrarFormulario(QStringLiteral("TfrmVendaTouchInsercao"), [](QWidget* o, const QVariantList& a) -> std::unique_ptr<QDialog> {
    // Both arguments are integers, so the compiler cannot notice when an opener passes them in the
    // wrong order.
    return std::make_unique<TfrmVendaTouchInsercao>(o, a.value(0).toInt(), a.value(1).toInt());
  });
}
