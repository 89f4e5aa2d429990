#pragma once
// The payment share report: the payments of the period's closed sales summed
// per payment method, with each method's share of the total. The whole end
// day counts, and the first instant of the day after it. The menu checks the
// right.
#include <QDate>
#include <QDateEdit>

#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioABCPagamentos : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioABCPagamentos(QWidget* owner = nullptr);
  ~TfrmRelatorioABCPagamentos() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btSair;

  void btFiltrarClick() override;
  void btImprimirClick();
  void btSairClick() { Close(); }

  // The last filter's rows under the payment template.
  rel::Relatorio MontarRelatorio();

 private:
  QDate inicioFiltrado_;
  QDate fimFiltrado_;
};
