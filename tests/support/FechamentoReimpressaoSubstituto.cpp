/*
 * Appends a line to the caller's list on creation and on each reprint; arguments {12, true, 5.5}
 * give "criado 12 1 5.5", then "ReimpressaoCupom 12".
 */
#include "FechamentoReimpressaoSubstituto.h"

namespace kvtest {

FechamentoReimpressaoSubstituto::FechamentoReimpressaoSubstituto(QStringList* registro, const QVariantList& a)
    : registro_(registro), venda_(a.value(0).toInt()) {
  *registro_ << QStringLiteral("criado %1 %2 %3").arg(venda_).arg(a.value(1).toBool()).arg(a.value(2).toDouble());
}

void FechamentoReimpressaoSubstituto::ReimpressaoCupom() {
  *registro_ << QStringLiteral("ReimpressaoCupom %1").arg(venda_);
}

}  // namespace kvtest
