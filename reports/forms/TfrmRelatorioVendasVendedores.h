#pragma once
// "Relatório de Vendas por Vendedor": per seller, the item rows of the sales
// the seller made, their sales less discounts and the sale commissions. No
// slips. Filters: the days, the cash session and the seller ("X" clears it).
// The menu checks the right.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioVendasVendedores : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasVendedores(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasVendedores() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edMovimento;
  rel::TLookupLista* lkVendedor;
  QPushButton* btLimparVendedor;
  QLabel* lbTotal;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { FiltrarVendedores(); }
  void FiltrarVendedores();
};
