#pragma once
// "Relatórios de Entregas por Entregador": the closed delivery sales of a
// period totalled per courier (count, fees, average fee and delivery time),
// printed as a slip on the cashier's printer. Filters: courier (Delete
// clears it), cash session ("0": all) and the days. The menu checks the right.
#include <QDateEdit>
#include <QLineEdit>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioEntregasPorEntregador : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioEntregasPorEntregador(QWidget* owner = nullptr);
  ~TfrmRelatorioEntregasPorEntregador() override;

  rel::TLookupLista* lkEntregador;
  QLineEdit* edCaixa;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override;
  void btImprimirClick();
  void btCancelarClick();
  void FormClick() { btFiltrarClick(); }

  // The slip of the listed rows for a layout of 32 or 48 columns.
  QString MontarSlip(int colunas) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};
