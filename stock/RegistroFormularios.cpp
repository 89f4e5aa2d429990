#include "stock/RegistroFormularios.h"

#include "shell/forms/FormFactory.h"
#include "stock/TfrmMovimentoEstoque.h"
#include "stock/forms/TfrmControleNotaFiscalEntrada.h"
#include "stock/forms/TfrmTransferenciaestoque.h"

void RegistrarFormulariosEstoque() {
  RegistrarFormulario(QStringLiteral("TfrmMovimentoEstoque"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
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
}
