#include "sales/closing/RegistroFormularios.h"

#include "sales/closing/TfrmControleMesaFechamento.h"
#include "sales/closing/TfrmJuncaoefechamentocomanda.h"
#include "sales/closing/TfrmPDVFechamento.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosFechamento() {
  // (owner, id_venda, modo_touch, modomesas)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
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
                        return std::make_unique<TfrmPDVFechamento>(owner, args.value(0).toInt(), args.value(1).toBool(),
                                                                   args.value(2).toDouble());
                      });
}
