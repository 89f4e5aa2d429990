#pragma once
// TfrmContasReceberFiadoPagamento ("Contas a Receber - À PRAZO - Pagamento"):
// receives payment for the receivables ticked in the control, in whole or in
// part, with late interest by the company's rule and per-row discount,
// surcharge, rate and amount.
//
//   auto f = CriarFormulario("TfrmContasReceberFiadoPagamento", owner, {QVariant::fromValue(ids), idUsuario});
//   ExibirModal(*f);   // Tag 1 after a confirmation
//
// An empty id list: "Nenhum item selecionado!" and no form. The form opens
// with every row paid in full. The confirmation (after the cash session check
// and the amount checks) writes in one transaction: the receivables are locked
// and read again (a payment made meanwhile refuses the whole confirmation),
// then per paid row the partial payment numbered under that lock, the
// receivable's state, the cash movement and the customer-account movement,
// and once the session's receipt counter. The receipt prints after the commit.
// A single receivable's payment is capped at what it still owes ("Total"); the
// receipt and the counter show the amount recorded. With "Caixa" unticked the
// money goes to the chosen bank account instead: one bank-account entry per
// paid receivable, no cash movement, no cash session needed or counted.
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QCheckBox;
class QLineEdit;
class QComboBox;
class TCampoValor;
class QPlainTextEdit;
namespace db {
class Connection;
}

class TfrmContasReceberFiadoPagamento : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmContasReceberFiadoPagamento(QWidget* sender, const QVector<int>& ItensSelecionados, int id_usuario_pagamento);
  ~TfrmContasReceberFiadoPagamento() override;

  // One row per receivable (see the columns in the constructor).
  std::shared_ptr<db::MemTable> cdsContas;
  dbui::DataSource* dsContas;
  dbui::DBGrid* grdContas;
  dbui::DBEdit* edDesconto;
  dbui::DBEdit* edAcrescimo;
  dbui::DBEdit* edTaxaJuros;
  dbui::DBEdit* edPagamento;
  QLabel* lbTotais;  // the sums of the columns
  TCampoValor* edValorPagamento;
  QCheckBox* ckCaixa;
  QLineEdit* edCodContaCorrente;  // the bank account, with "Caixa" unticked
  TBotaoPainel* btBuscaContaCorrente;
  QLabel* lbContaCorrente;
  QComboBox* cbFormaPagamento;  // for_002, data for_001
  QPlainTextEdit* mmObservacao;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  int qtd_contas = 0;
  int id_usuario_contas_pagar = 0;
  bool flag_calculando = false;
  bool impressora_modo_pos = true;
  int tipo_calculo_juros = 0;
  int cod_conta_corrente = 0;  // chosen bank account, 0 = none

  // Recalculates the current row (it must be in Edit): interest, "Total" and
  // a "Pagamento" that still followed the "Total".
  void RecalcularLinha();
  void btConfirmarClick();
  void btCancelarClick();
  // "Caixa" ticked: the cash register; unticked: the bank account.
  void ckCaixaClick();
  void btBuscaContaCorrenteClick();
  void ChecarContaCorrente();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The sums of the rows.
  double TotalPagamentos() const;

  // One row as the confirmation writes it.
  struct LinhaPagamento {
    int id_creceber = 0;
    int id_cliente = 0;
    QString descricao;
    double valor = 0, desconto = 0, acrescimo = 0, juros = 0;
    double jaPago = 0;     // what the form read as already paid
    double total = 0;      // "Total"
    double pagamento = 0;  // "Pagamento"
  };
  struct Pagamento {
    QVector<LinhaPagamento> linhas;
    double valorPagamento = 0;  // the payment value
    int idForma = 0;
    QString observacao;
    bool caixa = true;         // false: into the bank account
    int idContaCorrente = 0;
  };
  // What the confirmation writes, on the connection in one transaction, for
  // the session of Projeto (company, user, cash session). False, with
  // nothing written and the reason in `recusa`, when a receivable changed
  // since it was read. `gravados`: the amount recorded per row (0 for a row
  // not paid).
  static bool GravarPagamento(db::Connection& conexao, const Pagamento& p, QVector<double>& gravados, QString& recusa);
  Pagamento PagamentoDaTela() const;

 private:
  void carregar(const QVector<int>& ids);
  void atualizarTotais();
  void postarLinha();
  void imprimirRecibo(const Pagamento& p, const QVector<double>& gravados);
  QVector<int> ids_;
};
