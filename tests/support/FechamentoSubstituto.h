#pragma once
// A stand-in for the sale closing form where a screen creates it hidden, by
// class name, only to reprint a receipt: it keeps the arguments it was
// created with each time its ReimpressaoCupom is invoked.
#include <QDialog>
#include <QVariantList>

namespace kvtest {

class FechamentoSubstituto : public QDialog {
  Q_OBJECT
 public:
  FechamentoSubstituto(QWidget* owner, QVariantList args, QList<QVariantList>& reimpressoes);
  Q_INVOKABLE void ReimpressaoCupom();

 private:
  QVariantList args_;
  QList<QVariantList>& reimpressoes_;
};

}  // namespace kvtest
