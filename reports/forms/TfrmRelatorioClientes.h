#pragma once
// Two customer reports printed as A4 lists, without a grid:
// - TfrmRelatorioMovimentoContaCliente: the manual credits and debits of the
//   customers' current accounts in a period, a group per customer (balance and
//   credit limit) and inside it per credit or debit with its total;
// - TfrmRelatorioAniversariantes: the company's customers born in a month,
//   by day, with their contacts and last purchase.
// The menu checks their rights.
#include <QComboBox>
#include <QDateEdit>
#include <memory>

#include "platform/db/Query.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

class TfrmRelatorioMovimentoContaCliente : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioMovimentoContaCliente(QWidget* owner = nullptr);
  ~TfrmRelatorioMovimentoContaCliente() override;

  rel::TLookupCodigo* lkCliente;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btSair;
  std::shared_ptr<db::Query> qrMovimento;  // dataset dbRelMovContaCliente

  void FormKeyPress(int& Key) override;
  // Opens the movements of the filters (true when there is any).
  bool AbrirMovimentos();
  // The open movements as the printed report.
  rel::Relatorio RelatorioMovimento() const;
  void btImprimirClick();
};

class TfrmRelatorioAniversariantes : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioAniversariantes(QWidget* owner = nullptr);
  ~TfrmRelatorioAniversariantes() override;

  QComboBox* cbMes;  // "Janeiro" to "Dezembro"
  TBotaoPainel* btImprimir;
  TBotaoPainel* btSair;
  std::shared_ptr<db::Query> qrAniversariantes;  // dataset dbAniversariantes

  bool AbrirAniversariantes();
  rel::Relatorio RelatorioAniversariantes() const;
  void btImprimirClick();
};
