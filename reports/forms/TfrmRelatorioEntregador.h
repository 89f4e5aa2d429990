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

#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioEntregador : public TfrmRelatorioModelo {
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
  TBotaoPainel* btCupom;
  TBotaoPainel* btRelatorio;
  QLabel* lbNroVendas;
  QLabel* lbTotal;
  std::shared_ptr<db::Query> qrTotais;

  void FormShow() override;
  void FormKeyPress(int& Key) override;
  void btFiltrarClick() override;
  void btCupomClick();
  void btRelatorioClick();

  // The listed sales as a list report (title, period, columns, the total).
  rel::Relatorio RelatorioLista() const;
};
