#include "sales/entry/RegistroFormularios.h"

#include "sales/entry/TfrmGradeSelecao.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/TfrmPDV.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosLancamentoVenda() {
  // (sender, id_material)
  RegistrarFormulario(QStringLiteral("TfrmVendaSelecaoTamanho"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmVendaSelecaoTamanho>(owner, args.value(0).toInt());
                      });
  // (sender, observacao_item)
  RegistrarFormulario(QStringLiteral("TfrmObservacaoTouch"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmObservacaoTouch>(owner, args.value(0).toString());
                      });
  RegistrarFormulario(QStringLiteral("TfrmPDV"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmPDV>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmGradeSelecao"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmGradeSelecao>(owner);
                      });
}
