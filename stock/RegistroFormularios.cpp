/*
 * Ties the class name of each stock form to a lambda that builds it, so a form can be opened by
 * name with a list of QVariant arguments. The lambdas unpack that list by position into the form's
 * constructor and return a unique_ptr, so the caller owns the dialog. QVariantList::value gives an
 * invalid QVariant past the end of the list, so a missing number arrives as 0 instead of failing.
 * RegistrarFormulariosEstoque has to run before one of these names is asked for.
 */
#include "stock/RegistroFormularios.h"

#include <stdexcept>

#include "shell/forms/FormFactory.h"
#include "stock/TfrmMovimentoEstoque.h"
#include "stock/forms/TfrmControleNotaFiscalEntrada.h"
#include "stock/forms/TfrmControleNotaFiscalEntradaImportacao.h"
#include "stock/forms/TfrmDetalheNotaEntradaItem.h"
#include "stock/forms/TfrmDetalheNotaFiscalEntrada.h"
#include "stock/forms/TfrmDetalheNotaEntradaLinhas.h"
#include "stock/forms/TfrmImportacaoDivergenciaNCM.h"
#include "stock/forms/TfrmImportacaoItensImportar.h"
#include "stock/forms/TfrmTransferenciaestoque.h"

namespace {
// The incoming invoice's editors: {first id, second id}.
template <typename F>
void registrarNotaEntrada(const char* classe) {
  // The form type is fixed by the template parameter, so the lambda captures nothing. With the
  // list {12, 3} the form gets 12 and 3; with {12} the second id is 0.
  RegistrarFormulario(QLatin1String(classe), [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
    return std::make_unique<F>(owner, a.value(0).toInt(), a.value(1).toInt());
  });
}
}  // namespace

void RegistrarFormulariosEstoque() {
  RegistrarFormulario(QStringLiteral("TfrmMovimentoEstoque"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The type of the first argument tells the two orders apart: {"C", 7} and
                        // {7, "C"} both give id 7 and kind "C". A lone {7} gives kind "M", and an
                        // empty list gives id 0 and "M", a form with nothing chosen.
                        const bool tipoPrimeiro = args.value(0).typeId() == QMetaType::QString;
                        const int id = args.value(tipoPrimeiro ? 1 : 0).toInt();
                        const QString tipo = args.value(tipoPrimeiro ? 0 : 1, QStringLiteral("M")).toString();
                        return std::make_unique<TfrmMovimentoEstoque>(owner, id, tipo);
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleNotaFiscalEntrada"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleNotaFiscalEntrada>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmTransferenciaestoque"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmTransferenciaestoque>(owner);
                      });
  // The XML import {id_usuario_nota} and its two dialogs: the item review
  // {the import form}, the NCM divergence list (filled by its caller).
  RegistrarFormulario(QStringLiteral("TfrmControleNotaFiscalEntradaImportacao"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleNotaFiscalEntradaImportacao>(owner, a.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmImportacaoItensImportar"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // An absent or foreign object gives null here, because qobject_cast
                        // accepts null; the owner is then tried as the import form.
                        auto* imp = qobject_cast<TfrmControleNotaFiscalEntradaImportacao*>(a.value(0).value<QObject*>());
                        if (!imp) imp = qobject_cast<TfrmControleNotaFiscalEntradaImportacao*>(owner);
                        // The dialog takes the import form by reference, so a null pointer must
                        // stop here and not be dereferenced below.
                        if (!imp) throw std::invalid_argument("TfrmImportacaoItensImportar: sem importação");
                        return std::make_unique<TfrmImportacaoItensImportar>(owner, *imp);
                      });
  RegistrarFormulario(QStringLiteral("TfrmImportacaoDivergenciaNCM"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmImportacaoDivergenciaNCM>(owner);
                      });
  registrarNotaEntrada<TfrmDetalheNotaFiscalEntrada>("TfrmDetalheNotaFiscalEntrada");
  registrarNotaEntrada<TfrmDetalheNotaEntradaItem>("TfrmDetalheNotaEntradaItem");
  registrarNotaEntrada<TfrmDetalheNotaEntradaDocReferenciado>("TfrmDetalheNotaEntradaDocReferenciado");
  registrarNotaEntrada<TfrmDetalheNotaEntradaDuplicata>("TfrmDetalheNotaEntradaDuplicata");
}
