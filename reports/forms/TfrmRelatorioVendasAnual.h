#pragma once
// "Relatório de Vendas Mensal": the sales per month of a span of months typed
// as "MM/YYYY" (see RelatorioVendasPeriodo.h). The months come in the order
// of their "MM/YYYY" text, month first. The menu checks the right.
#include <QDate>
#include <QLineEdit>

#include "reports/forms/RelatorioVendasPeriodo.h"

class TfrmRelatorioVendasAnual : public TfrmRelatorioVendasPeriodo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasAnual(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasAnual() override;

  QLineEdit* edMesInicial;
  QLineEdit* edMesFinal;

  // The first day of a month typed "MM/YYYY"; raises "'01/<text>' não é uma
  // data válida" when it is not a month.
  static QDate PrimeiroDiaMes(const QString& mes);

 protected:
  QPair<QDateTime, QDateTime> Periodo() const override;
  QString SqlVendas() const override;
  QPair<QString, QString> ParametrosPeriodo() const override;
  QString TituloRelatorio() const override;
  QPair<QString, QString> TextosPeriodo() const override;
};
