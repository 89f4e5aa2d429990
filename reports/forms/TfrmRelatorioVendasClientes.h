#pragma once
// "Relatório de Vendas por Clientes": every customer who bought in a period,
// the number of purchases, the amount bought and the contact data, with the
// grand total. Filters: days, customer, cash session. No printout; Esc
// closes; the menu checks the right.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioVendasClientes : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasClientes(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasClientes() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  rel::TLookupLista* lkCliente;
  QPushButton* btLimparCliente;  // "X"
  QLineEdit* edIdMovimento;
  QLabel* lbTotal;

  void btFiltrarClick() override;
  void btLimparClienteClick() { lkCliente->Limpar(); }

 private:
  void filtrar();
};
