/*
 * Registers the dialogs that work on open tables, each under its class name with a lambda that
 * turns the positional argument list into constructor parameters. The list excludes the sender,
 * which arrives as the owner. Missing values fall back to 0, false or empty text, except where a
 * creator supplies its own default.
 */
#include "sales/tables/RegistroMovimentacao.h"

#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/TfrmControleMesaImpressaoCozinha.h"
#include "sales/tables/TfrmControleMesaJuntar.h"
#include "sales/tables/TfrmControleMesaJuntarTransferir.h"
#include "sales/tables/TfrmGuiaVariasMesas.h"
#include "sales/tables/TfrmItensMesas.h"
#include "sales/tables/TfrmTransferenciaitem.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosMovimentacao() {
  // (sender, id_venda, id_mesa)
  RegistrarFormulario(QStringLiteral("TfrmTransferenciaitem"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmTransferenciaitem>(owner, a.value(0).toInt(), a.value(1).toInt());
                      });
  // (sender, id_venda, temporario, ArgumentoConjunto(DataSetItensTemp))
  RegistrarFormulario(QStringLiteral("TfrmControleMesaImpressaoCozinha"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // An absent third value, or one that is not a data set pointer, gives
                        // nullptr, so the dialog is still created. The variant carries the address
                        // and not the rows: the data set must stay alive for as long as the dialog
                        // uses it.
                        db::DataSet* itens = a.value(2).canConvert<db::DataSet*>() ? a.value(2).value<db::DataSet*>()
                                                                                   : nullptr;
                        return std::make_unique<TfrmControleMesaImpressaoCozinha>(owner, a.value(0).toInt(),
                                                                                  a.value(1).toBool(), itens);
                      });
  // (sender, id_venda, nro_mesa, modo_tela, id_usuario_tranferencia)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaJuntarTransferir"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // The mode falls back to 1, not 0, when the list has fewer than three
                        // values: {40, 7} gives sale 40, table 7, mode 1 and user 0. The default
                        // covers only a missing position; a value that is present but not numeric
                        // still becomes 0.
                        return std::make_unique<TfrmControleMesaJuntarTransferir>(
                            owner, a.value(0).toInt(), a.value(1).toInt(), a.value(2, 1).toInt(), a.value(3).toInt());
                      });
  // (sender, id_venda, tipo_venda, descricao_mesa_comanda, valor)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaJuntar"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleMesaJuntar>(owner, a.value(0).toInt(), a.value(1).toString(),
                                                                        a.value(2).toString(), a.value(3).toDouble());
                      });
  // (sender[, ArgumentoHospede(map)]); the caller sets FPkVenda, Mesa, NomeCliente, CpfCliente
  RegistrarFormulario(QStringLiteral("TfrmItensMesas"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // With an empty list HospedeDoArgumento receives an invalid QVariant. The
                        // properties the caller sets come after construction, so the constructor
                        // cannot rely on them.
                        return std::make_unique<TfrmItensMesas>(owner, HospedeDoArgumento(a.value(0)));
                      });
  // (sender)
  RegistrarFormulario(QStringLiteral("TfrmGuiaVariasMesas"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmGuiaVariasMesas>(owner);
                      });
}
