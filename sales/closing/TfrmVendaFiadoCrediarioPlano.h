#pragma once
// The credit dialog of a sale on account: the plan starts with the part the
// customer's balance covers ("Saldo do cliente") and splits the rest by the
// first active payment term (its instalments' days, or a due day of the month:
// the term's, or the customer's own when the company controls its customers).
// The operator may change the instalments in the grid, build the plan again
// from another term ("Gerar Parcelas") or, with "Lançamento Avulso?", enter
// the instalments by hand (added and removed one by one, the term put aside);
// the confirmation checks the customer, the credit limit and the plan's sum. Registered under the name of
// the dialog the closings open, TfrmVendaFiadoCrediario; works shown and
// unshown (FormShow, then btConfirmaClick).
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/closing/TfrmVendaFiadoCrediario.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

class TfrmVendaFiadoCrediarioPlano : public TfrmVendaFiadoCrediario {
  Q_OBJECT
 public:
  TfrmVendaFiadoCrediarioPlano(QWidget* sender, int id_venda, int id_cliente, double valor_fiado);
  ~TfrmVendaFiadoCrediarioPlano() override;

  TBotaoPainel* btBuscaCliente;
  QLabel* lbNomeCliente;
  QDateEdit* edLancamento;
  QLineEdit* edVenda;      // the sale's ven_029
  QLineEdit* edDocumento;  // starts as the sale's ven_029
  QLabel* lbValorCrediario;
  QComboBox* cbCondicao;   // "Condição de Pagamento"
  QLineEdit* edDiaVencimento;
  TBotaoPainel* btGerarParcelas;  // "Gerar Parcelas"
  QCheckBox* ckLancamentoAvulso;  // "Lançamento Avulso?"
  TBotaoPainel* btIncluirParcela;  // by hand only
  TBotaoPainel* btExcluirParcela;
  dbui::DBGrid* grdParcelas;
  dbui::DBEdit* edParcelaVencimento;
  dbui::DBEdit* edParcelaValor;
  QLabel* lbTotalParcelas;  // "Valor das parcelas"
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancela;
  dbui::DataSource* dsParcelas;

  // The active terms: id_condicaopagamento, descricao, periodicidade_inicio.
  db::MemTable cdsCondicaoPagamento;
  QString nome_cliente;

  void FormShow() override;
  void btConfirmaClick() override;
  void btCancelaClick();
  void btBuscaClienteClick();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The plan from the customer's balance and the selected term (by hand: the
  // balance line and one instalment of the rest, due in a month).
  void GerarParcelas();
  void ckLancamentoAvulsoClick();
  // By hand: a new instalment of what is still missing, due a month after the
  // last one; the current instalment removed (never the balance line).
  void btIncluirParcelaClick();
  void btExcluirParcelaClick();
  // The due day of the selected term (0: by the instalments' days).
  int DiaVencimento() const;

 private:
  void carregarCliente();
  void mostrarTotal();
  // The balance line; returns the amount left to split.
  double linhaSaldo();
  void linha(const QString& documento, const QDate& vencimento, double valor, bool saldoCliente);
  int dia_cliente_ = -1;  // the customer's due day when the company controls customers
};
