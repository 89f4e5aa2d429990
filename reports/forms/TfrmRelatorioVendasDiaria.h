#pragma once
// "Relatório de Vendas Diarias": the sales per day of a span of days (see
// RelatorioVendasPeriodo.h). The menu checks the right.
#include <QDateEdit>

#include "reports/forms/RelatorioVendasPeriodo.h"

class TfrmRelatorioVendasDiaria : public TfrmRelatorioVendasPeriodo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasDiaria(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasDiaria() override;

  QDateEdit* dtInicial;
  QDateEdit* dtFinal;

 protected:
  QPair<QDateTime, QDateTime> Periodo() const override;
  QString SqlVendas() const override;
  QPair<QString, QString> ParametrosPeriodo() const override;
  QString TituloRelatorio() const override;
  QPair<QString, QString> TextosPeriodo() const override;
};
