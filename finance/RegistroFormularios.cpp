/*
 * Ties form class names to small functions that build the dialogs, so code that holds just a name
 * and a QVariantList can open one. Each function takes the owner widget, converts the positional
 * arguments to the constructor's types and hands the dialog back in a unique_ptr, which makes the
 * receiver its owner. The compiler can't check the names or the argument order against the code
 * that asks for a form, so a change here has to be matched there.
 */
#include "finance/RegistroFormularios.h"

#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "finance/forms/TfrmCaixaLancaMovimento.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "finance/forms/CondicaoPagamento.h"
#include "finance/forms/PlanoContas.h"
#include "finance/forms/TfrmContasPagarInclusao.h"
#include "finance/forms/TfrmContasPagarPagamento.h"
#include "finance/forms/TfrmControleContasPagar.h"
#include "finance/forms/TfrmContasReceberFiadoPagamento.h"
#include "finance/forms/TfrmControleContasReceberFiado.h"
#include "finance/forms/TfrmContasareceberinclusao.h"
#include "shell/forms/FormFactory.h"

// Has to run before one of these names is asked for. The lambdas capture nothing and run later, so
// registering builds no dialog.
void RegistrarFormulariosFinanceiro() {
  // QList::value gives an invalid QVariant past the end of the list, where at() would be out of
  // range. A missing mode therefore arrives as an empty string and a missing session id as 0.
  RegistrarFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmCaixaAberturaFechamento>(owner, args.value(0).toString(),
                                                                            args.value(1).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmCaixaLancaMovimento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmCaixaLancaMovimento>(owner, args.value(0).toString());
                      });
  // The defaults apply when the argument is absent. A list holding just false gives false, false;
  // an invalid QVariant passed on purpose converts to false and does not bring back the default
  // true.
  RegistrarFormulario(QStringLiteral("TfrmCaixaStatus"), [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmCaixaStatus>(owner, args.value(0, true).toBool(), args.value(1, false).toBool());
  });
  RegistrarFormulario(QStringLiteral("TfrmConsCondicaoPagamento"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConsCondicaoPagamento>(owner);
                      });
  // Opened with no arguments, the id falls to 0, the value for a new term.
  RegistrarFormulario(QStringLiteral("TfrmDetalheCondicaoPagamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmDetalheCondicaoPagamento>(owner, args.value(0).toInt());
                      });
  // The key follows the class name's own spelling, with a small "a" and "r" unlike the other
  // receivable forms.
  RegistrarFormulario(QStringLiteral("TfrmContasareceberinclusao"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmContasareceberinclusao>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmContasReceberFiadoPagamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        QVector<int> ids;
                        // The ids keep their order and duplicates, and an entry that is not a
                        // number becomes 0 instead of being skipped. A lone id not wrapped in a
                        // list converts to an empty list, so the form would get no ids.
                        for (const QVariant& id : args.value(0).toList()) ids << id.toInt();
                        return std::make_unique<TfrmContasReceberFiadoPagamento>(owner, ids, args.value(1).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleContasReceberFiado"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleContasReceberFiado>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmListaProdutosReceber"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmListaProdutosReceber>(owner, args.value(0).toInt());
                      });
  // Takes a receivable id where TfrmListaProdutosReceber takes a sale id. Both travel as a plain
  // int, so a mix-up compiles and runs.
  RegistrarFormulario(QStringLiteral("TfrmListaPgtoReceber"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmListaPgtoReceber>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmConsConta"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmConsConta>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmDetalheConta"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmDetalheConta>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmConsContaCorrente"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmConsContaCorrente>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmDetalheContaCorrente"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmDetalheContaCorrente>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmContasPagarInclusao"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmContasPagarInclusao>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmContasPagarPagamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        QVector<int> ids;
                        // Same layout as the receivables payment: the id list comes first and the
                        // single int second. Swapped, the list would be empty and the int 0.
                        for (const QVariant& id : args.value(0).toList()) ids << id.toInt();
                        return std::make_unique<TfrmContasPagarPagamento>(owner, ids, args.value(1).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleContasPagar"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleContasPagar>(owner);
                      });
  // Unlike TfrmControleContasPagar, whose arguments are ignored, this form reads an id from the
  // first one.
  RegistrarFormulario(QStringLiteral("TfrmControleContasPagarEditar"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleContasPagarEditar>(owner, args.value(0).toInt());
                      });
}
