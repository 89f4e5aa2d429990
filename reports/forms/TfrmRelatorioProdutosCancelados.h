#pragma once
// "Relatório de Produtos Cancelados": the item cancellations with their sale,
// table, waiter, user and justification; a cash session number lists that
// session's whatever the days. Totals: the cancelled amount and the count.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioProdutosCancelados : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioProdutosCancelados(QWidget* owner = nullptr);
  ~TfrmRelatorioProdutosCancelados() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edCaixa;
  rel::TLookupLista* lkProduto;
  QPushButton* btPesquisaProduto;
  rel::TLookupLista* lkGarcom;
  QLineEdit* edJustificativa;
  QLineEdit* edVenda;
  QLineEdit* edMesa;
  QLabel* lbTotal;
  QLabel* lbRegistros;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { Filtrar(); }
  void Filtrar();
  void btPesquisaProdutoClick();
};
