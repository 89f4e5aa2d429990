#pragma once
// "Relatório de Inventário": the active products with the stock of their own
// stock sector valued at cost and at price, with the three totals, and the
// landscape list. Filters: product and category ("X" clears the category).
#include <QLabel>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioInventario : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioInventario(QWidget* owner = nullptr);
  ~TfrmRelatorioInventario() override;

  rel::TLookupLista* lkProduto;
  QPushButton* btProduto;
  rel::TLookupLista* lkCategoria;
  QPushButton* btLimparCategoria;
  QLabel* lbTotalCusto;
  QLabel* lbTotalVenda;
  QLabel* lbTotalLucro;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btFiltrarClick() override { CarregarInventario(); }
  void CarregarInventario();
  void btImprimirClick();
  QString MontarSql() const;
  rel::Relatorio MontarRelatorio();
};
