#pragma once
// "Relatório de Detalhamento de Pagamentos das VENDAS" (title "Detalhe Caixa"):
// the sale payments and returns of one cash session, one row per movement,
// with the totals per kind of payment. Filters: user, payment method, sale
// and integration order number. The cash session report sets IdCaixa; opened
// without one (the main menu) it lists the current cash session of Projeto.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioCaixaItem : public TfrmRelatorioModelo, public rel::RotulosFormas {
  Q_OBJECT
  Q_PROPERTY(int IdCaixa MEMBER IdCaixa)
 public:
  explicit TfrmRelatorioCaixaItem(QWidget* owner = nullptr);
  ~TfrmRelatorioCaixaItem() override;

  int IdCaixa = 0;

  rel::TLookupLista* lkUsuario;
  rel::TLookupLista* lkPagamento;
  QLineEdit* edVenda;
  QLineEdit* edIdIntegracao;
  TBotaoPainel* btCancelar;
  QLabel* lbTotal;

  void FormShow() override;
  void btFiltrarClick() override { FiltrarPagamentos(); }
  void FiltrarPagamentos();
  // A heading click: the sortable columns go ascending, or descending when
  // they were ascending.
  void cxGridColumnHeaderClick(const QString& campo);

  // The SQL text with its placeholders filled (what FiltrarPagamentos opens).
  QString MontarSqlPagamentos() const;
};
