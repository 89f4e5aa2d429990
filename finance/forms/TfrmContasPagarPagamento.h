#pragma once
// TfrmContasPagarPagamento ("Contas a Pagar - Pagamento"): pays the payables
// chosen, each in full, from a bank account or the cash register.
//
//   auto f = CriarFormulario("TfrmContasPagarPagamento", owner, {QVariantList{ids...}, id_usuario});
//   ExibirModal(*f);   // Tag 1 after a confirmation
//
// The confirmation is one transaction (GravarPagamento): the payables locked
// and read again (one paid or cancelled meanwhile refuses, nothing written),
// then per payable its movement and the payable marked paid and linked to the
// very movement its insert returned.
#include <QDateTime>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QComboBox;
class TCampoValor;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
namespace db {
class Connection;
}
namespace dbui {
class DBEdit;
class DBGrid;
class DBText;
}

class TfrmContasPagarPagamento : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmContasPagarPagamento(QWidget* sender, const QVector<int>& ItensSelecionados, int id_usuario_pagamento);
  ~TfrmContasPagarPagamento() override;

  dbui::DBGrid* grdContas;
  // "Dados da conta": the current payable.
  dbui::DBEdit* edDataPagamento;
  dbui::DBEdit* edHistorico;
  dbui::DBEdit* edConta;
  TBotaoPainel* btBuscaConta;
  dbui::DBText* lbConta;
  QRadioButton* rbContaBancaria;  // "Conta bancária"
  QRadioButton* rbCaixa;          // "Caixa"
  QLineEdit* edCodContaCorrente;
  TBotaoPainel* btBuscaContaCorrente;
  QLabel* lbContaCorrente;
  TCampoValor* edValorBanco;
  TCampoValor* edValorCaixa;
  QComboBox* cbFormaPagamento;
  QPlainTextEdit* mmObservacao;
  QLabel* lbTotais;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // One row per payable: id_cpagar, nota, documento, data_vencimento, valor,
  // descricao, valor_desconto, valor_acrescimo, valor_pago, id_conta,
  // conta_desc, data_pagamento, nome_fornecedor.
  std::shared_ptr<db::MemTable> cdsContas;
  dbui::DataSource* dsContas;

  bool b_calculando = false;
  int cod_conta_corrente = 0;
  int id_usuario_contas_pagar = 0;

  void rbOrigemClick();
  void btBuscaContaCorrenteClick();
  // The bank account code in the field looked up (active, the company).
  void ChecarContaCorrente();
  void btBuscaContaClick();
  void btConfirmarClick();
  void btCancelarClick();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  double TotalValorPago() const;

  struct Linha {
    int id_cpagar = 0;
    int id_conta = 0;
    QString descricao;
    double desconto = 0, acrescimo = 0, valorPago = 0;
    QDateTime dataPagamento;
  };
  struct Pagamento {
    QVector<Linha> linhas;
    bool caixa = false;
    int idCaixa = 0;
    int idFormaPgto = 0;
    int idContaCorrente = 0;
    int idUsuario = 0;  // recorded on the bank movements
    QString observacao;
  };
  // The confirmation's writes in one transaction on the connection; raises
  // (nothing written) when a payable is no longer pending.
  static void GravarPagamento(db::Connection& conexao, const Pagamento& p);

 private:
  void carregar(const QVector<int>& ids);
  void recalcular(const QString& campo);
  void mostrarTotais();
  Pagamento pagamentoDaTela();
};
