#pragma once
// "Relatório de Detalhamento Pagamentos de Recebimento à Prazo": the cash
// entries that paid receivables (sales on account) in a period, with the
// payment method and the customer, totalled per kind of payment. Filters:
// the days with their times, the payment method ("X" clears it) and the cash
// session. No printout; the menu opens it without a rights check.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioRecebimentosFiado : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioRecebimentosFiado(QWidget* owner = nullptr);
  ~TfrmRelatorioRecebimentosFiado() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edHoraInicio;
  QLineEdit* edHoraFim;
  rel::TLookupLista* lkFormaPgto;
  QPushButton* btLimparForma;
  QLineEdit* edIdMov;
  QLabel* lbTotal;
  QLabel* lbDinheiro;
  QLabel* lbDebito;
  QLabel* lbCredito;
  QLabel* lbTransferencia;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { Filtrar(); }
  void Filtrar();
  // The SQL text with its placeholders filled for the current filters.
  QString MontarSql() const;
};
