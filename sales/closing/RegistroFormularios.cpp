/*
 * Registers a creator function for each closing dialog under a class name, so that other code can
 * open it by name without including its header. Arguments arrive as a list of variants read by
 * position, so an opener has to keep to the order noted above each entry.
 */
#include "sales/closing/RegistroFormularios.h"

#include "sales/closing/TfrmControleBalcaoFechamento.h"
#include "sales/closing/TfrmControleMesaFechamento.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/closing/TfrmDescontoTotalPdv.h"
#include "sales/closing/TfrmInformarDados.h"
#include "sales/closing/TfrmJuncaoefechamentocomanda.h"
#include "sales/closing/TfrmPDVFechamento.h"
#include "sales/closing/TfrmVendaFiadoCrediarioPlano.h"
#include "shell/forms/FormFactory.h"

// Has to run before the first attempt to open one of these dialogs by name.
void RegistrarFormulariosFechamento() {
  // (owner, id_venda, modo_touch, modomesas)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // value(i) gives an empty variant for a missing argument, so a short list
                        // means id 0 and false instead of an access out of range.
                        return std::make_unique<TfrmControleMesaFechamento>(owner, args.value(0).toInt(),
                                                                            args.value(1).toBool(), args.value(2).toBool());
                      });
  // (owner)
  RegistrarFormulario(QStringLiteral("TfrmJuncaoefechamentocomanda"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmJuncaoefechamentocomanda>(owner);
                      });
  // (owner, id_venda, modo_devolucao_pdv, valor_devolucao)
  RegistrarFormulario(QStringLiteral("TfrmPDVFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // An opener that only wants the sale can leave out the last two: no return
                        // mode and a return value of 0.
                        return std::make_unique<TfrmPDVFechamento>(owner, args.value(0).toInt(), args.value(1).toBool(),
                                                                   args.value(2).toDouble());
                      });
  // The counter closing, the discount dialogs and the free-text prompt: owner only.
  RegistrarFormulario(QStringLiteral("TfrmControleBalcaoFechamento"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        // The sale id is not among the arguments. The form reads FIdVenda when it
                        // is shown, so the id has to be set between creating and showing it.
                        return std::make_unique<TfrmControleBalcaoFechamento>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmDescontoSeparado"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmDescontoSeparado>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmDescontoTotalPdv"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmDescontoTotalPdv>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmInformarDados"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        // Callers that know this dialog only by name find its fields by object
                        // name, such as lblTitulo and edtMemo, and read its "Confirmou" property;
                        // those names are part of the contract.
                        return std::make_unique<TfrmInformarDados>(owner);
                      });
  // (owner, id_venda, id_cliente, valor_fiado): the credit dialog the closings open by its name
  RegistrarFormulario(QStringLiteral("TfrmVendaFiadoCrediario"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The registered name differs from the class created here, so openers must
                        // use the registered one.
                        return std::make_unique<TfrmVendaFiadoCrediarioPlano>(owner, args.value(0).toInt(),
                                                                              args.value(1).toInt(),
                                                                              args.value(2).toDouble());
                      });
}
