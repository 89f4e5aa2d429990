/*
 * Adds one entry to the form factory: a function that builds the text preview when asked.
 */
#include "printing/RegistroFormularios.h"

#include "printing/VisualizaRelatorioTexto.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosImpressao() {
  RegistrarFormulario(QStringLiteral("TfrmVisualizaRelatorioTexto"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // value() past the end gives an empty QVariant, so missing arguments
                        // become empty strings.
                        return std::make_unique<TfrmVisualizaRelatorioTexto>(owner, args.value(0).toString(),
                                                                             args.value(1).toString());
                      });
}
