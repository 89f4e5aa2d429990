#pragma once
// "Relatórios de Entregas por Entregador": the closed delivery sales of a
// period totalled per courier (count, fees, average fee and delivery time),
// printed as a slip on the cashier's printer. Filters: courier (Delete
// clears it), cash session ("0": all) and the days. The menu checks the right.
#include <QDateEdit>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "reports/FormularioRelatorio.h"
#include "shell/forms/TfrmModelo.h"

class TfrmRelatorioEntregasPorEntregador : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioEntregasPorEntregador(QWidget* owner = nullptr);
  ~TfrmRelatorioEntregasPorEntregador() override;

  rel::TLookupLista* lkEntregador;
  QLineEdit* edCaixa;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  TBotaoPainel* btFiltrar;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;
  std::shared_ptr<db::Query> qrRelatorio;
  dbui::DataSource* dsRelatorio;
  dbui::DBGrid* cxGrid;

  void btFiltrarClick();
  void btImprimirClick();
  void btCancelarClick();
  void FormClick() { btFiltrarClick(); }
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The slip of the listed rows for a layout of 32 or 48 columns.
  QString MontarSlip(int colunas) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};
