/*
 * Appends the creation arguments to the caller's list at each reprint; that list must outlive the
 * form.
 */
#include "FechamentoSubstituto.h"

namespace kvtest {

FechamentoSubstituto::FechamentoSubstituto(QWidget* owner, QVariantList args, QList<QVariantList>& reimpressoes)
    : QDialog(owner), args_(std::move(args)), reimpressoes_(reimpressoes) {}

void FechamentoSubstituto::ReimpressaoCupom() { reimpressoes_ << args_; }

}  // namespace kvtest
