#pragma once
// "Histórico  de Vendas" (title "Vendas por Entregador"): the closed delivery
// sales of the company in a period with their courier, dispatch and closing
// times, the number of sales and their total; "Cupom" reprints the receipt of
// the chosen sale through the closing form (TfrmPDVFechamento by class name,
// its ReimpressaoCupom); "Relatório A4" previews the list as a report (print,
// PDF, spreadsheet). Filters: customer code, days, courier, cash session and
// sale number. The menu checks the right.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

class TfrmRelatorioEntregador : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioEntregador(QWidget* owner = nullptr);
  ~TfrmRelatorioEntregador() override;

  rel::TLookupCodigo* lkCliente;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  rel::TLookupLista* lkEntregador;
  QLineEdit* edIdMovimento;
  QLineEdit* edNroVenda;
  TBotaoPainel* btFiltrar;
  TBotaoPainel* btCupom;
  TBotaoPainel* btRelatorio;
  QLabel* lbNroVendas;
  QLabel* lbTotal;
  std::shared_ptr<db::Query> qrRelatorio;
  std::shared_ptr<db::Query> qrTotais;
  dbui::DataSource* dsRelatorio;
  dbui::DBGrid* cxGrid;

  void FormShow() override;
  void FormKeyPress(int& Key) override;
  void btFiltrarClick();
  void btCupomClick();
  void btRelatorioClick();

  // The listed sales as a list report (title, period, columns, the total).
  rel::Relatorio RelatorioLista() const;

 private:
  QString sqlLista_;
  QVariantList valores_;
};
