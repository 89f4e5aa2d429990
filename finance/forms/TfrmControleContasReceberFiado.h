#pragma once
// TfrmControleContasReceberFiado ("Contas a Receber - À PRAZO"): the working
// list of receivables (sales on account and manual ones), filtered by
// situation, a date range of one date kind and a customer, with their totals.
// Ticked receivables are received (TfrmContasReceberFiadoPagamento); new ones
// are entered (TfrmContasareceberinclusao); one is deleted (kept, marked);
// the items of its sale and its payments are listed (TfrmListaProdutosReceber,
// TfrmListaPgtoReceber); the list's pending ones print on CAIXA and the list
// shows as an A4 report.
//
//   auto f = CriarFormulario("TfrmControleContasReceberFiado", owner);  // right refused: no form
//   ExibirModal(*f);
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
namespace rel {
struct Relatorio;
}

class TfrmControleContasReceberFiado : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmControleContasReceberFiado(QWidget* sender);
  ~TfrmControleContasReceberFiado() override;

  QComboBox* cbSituacao;  // "Todos", "Pendente", "Pago", "Cancelado", "Excluido"
  QComboBox* cbTipoData;  // "Lançamento", "Vencimento", "Pagamento"
  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  QLineEdit* edCliente;
  TBotaoPainel* btCliente;
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* cxGrid;
  QLabel* lbTotalVenda;
  QLabel* lbTotalPago;
  QLabel* lbTotalSelecionado;
  TBotaoPainel* btPagamento;
  TBotaoPainel* btIncluir;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btProdVendidos;
  TBotaoPainel* btRelatorioA4;
  TBotaoPainel* btImpPendentes;
  TBotaoPainel* btVerPagamentos;

  // The list (the search's rows) with the tick `selecionado`.
  std::shared_ptr<db::MemTable> cdsContas;
  dbui::DataSource* dsContas;

  int FIdCliente = -1;
  int id_usuario_contas_pagar = 0;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btFiltrarClick();
  void edClienteKeyDown(int& Key);
  void btClienteClick();
  // Ticks or clears the current row and shows the selection total.
  void MarcarSelecao(bool marcado);
  void btPagamentoClick();
  void btIncluirClick();
  void btExcluirClick();
  void btProdVendidosClick();
  void btVerPagamentosClick();
  void btRelatorioA4Click();
  void btImpPendentesClick();

  QVector<int> RegistrosSelecionados() const;
  bool ContemStatus(const QVector<int>& Registros, int id_status) const;
  bool ContemPago(const QVector<int>& Registros) const { return ContemStatus(Registros, 7); }
  bool ContemCancelado(const QVector<int>& Registros) const { return ContemStatus(Registros, 2); }
  // The A4 report of the list.
  rel::Relatorio RelatorioLista() const;
  // The slip of the list's pending receivables.
  QString TextoPendentes() const;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};

// The items of a sale, not cancelled ("Produtos Contas Receber").
class TfrmListaProdutosReceber : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmListaProdutosReceber(QWidget* owner, int id_venda);
  std::shared_ptr<db::DataSet> qrItens;
  dbui::DBGrid* cxGrid;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

// The payments of one receivable ("Lista de Pagamentos Contas a Receber").
class TfrmListaPgtoReceber : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmListaPgtoReceber(QWidget* owner, int id_receber);
  int FIdReceber = 0;
  std::shared_ptr<db::DataSet> qrPagamentos;
  dbui::DBGrid* cxGrid;
  QLabel* lbTotal;  // "Total Pagamentos: R$ %.2f"
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
