#include "reports/RegistroFormularios.h"

#include "reports/forms/TfrmRelatorioEntregador.h"
#include "reports/forms/TfrmRelatorioEntregasPorEntregador.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosRelatorios() {
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEntregasPorEntregador"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEntregasPorEntregador>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEntregador"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEntregador>(owner);
                      });
}
