/*
 * Upper-cases an edit's text through a validator that rewrites the input in place and accepts
 * everything; it takes the edit's single validator slot.
 */
#include "shell/forms/Maiusculas.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class ValidadorMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

void MaiusculasAoDigitar(QLineEdit* edit) { edit->setValidator(new ValidadorMaiusculas(edit)); }
