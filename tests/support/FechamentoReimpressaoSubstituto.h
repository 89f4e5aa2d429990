#pragma once
// A stand-in for the checkout closing as other screens reach it to print a
// sale's receipt again (by class name, hidden): it records its creation
// arguments and each ReimpressaoCupom call.
#include <QDialog>
#include <QStringList>
#include <QVariantList>

namespace kvtest {

class FechamentoReimpressaoSubstituto : public QDialog {
  Q_OBJECT
 public:
  FechamentoReimpressaoSubstituto(QStringList* registro, const QVariantList& argumentos);
  Q_INVOKABLE void ReimpressaoCupom();

 private:
  QStringList* registro_;
  int venda_ = 0;
};

}  // namespace kvtest
