#pragma once
// TfrmControleContasPagar ("Contas a Pagar"): the working list of payables,
// filtered by a date range of one date kind, a document field, the situation,
// supplier and account, with a status per payable (computed by the list query
// on the server's date) and the total. From the ticked payables it enters new
// ones (TfrmContasPagarInclusao), pays them (TfrmContasPagarPagamento), edits
// one (TfrmControleContasPagarEditar), cancels them, reverses their payments
// and shows the list as an A4 report.
//
//   auto f = CriarFormulario("TfrmControleContasPagar", owner);  // nobody identified: no form
//   ExibirModal(*f);
//
// The cancellation and the reversal are each one transaction over every ticked
// payable (Cancelar / Estornar): the rows locked and read again, so a payable
// paid, cancelled or reversed meanwhile on another terminal refuses the whole
// operation with nothing written.
#include <QDateTime>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
namespace db {
class Connection;
}
namespace rel {
class Relatorio;
}

class TfrmControleContasPagar : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmControleContasPagar(QWidget* sender);
  ~TfrmControleContasPagar() override;

  QRadioButton* rbTodasDatas;      // "Todas as datas"
  QRadioButton* rbIntervaloDatas;  // "No intervalo de datas"
  QComboBox* cbTipoData;           // "Lançamento", "Vencimento", "Pagamento", "Cancelamento"
  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  QComboBox* cbCampo;              // "Nota", "Documento", "Histórico"
  QLineEdit* edTexto;
  QComboBox* cbSituacao;           // "Todos", "Pendentes", "Vencidas", "Pagas", "Canceladas"
  QLineEdit* edCodFornecedor;
  TBotaoPainel* btBuscaFornecedor;
  QLabel* lbFornecedor;
  QLineEdit* edCodConta;
  TBotaoPainel* btBuscaConta;
  QLabel* lbConta;
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* cxGrid;
  QLabel* lbDataPagamento;
  QLabel* lbValorPago;
  QLabel* lbResponsavelPagamento;
  QLabel* lbDataCancelamento;
  QLabel* lbResponsavelCancelamento;
  QLabel* lbTotalGeral;
  TBotaoPainel* btSair;
  TBotaoPainel* btIncluir;
  TBotaoPainel* btAlterar;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btPagamento;
  TBotaoPainel* btEstorno;
  TBotaoPainel* btRelatorio;

  // The list (the search's rows) with the tick `selecionado`.
  std::shared_ptr<db::MemTable> cdsContas;
  dbui::DataSource* dsContas;

  int i_where = 0;
  int cod_fornecedor = 0;
  int cod_conta = 0;
  int id_usuario_contas_pagar = 0;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void rbDatasClick();
  void btFiltrarClick();
  void btBuscaFornecedorClick();
  void btBuscaContaClick();
  void ChecarFornecedor();
  void ChecarConta();
  // Ticks or clears the current row.
  void MarcarSelecao(bool marcado);
  void btIncluirClick();
  void btAlterarClick();
  void btCancelarClick();
  void btPagamentoClick();
  void btEstornoClick();
  void btRelatorioClick();
  void btSairClick();

  QVector<int> RegistrosSelecionados() const;
  bool ContemStatus(const QVector<int>& Registros, int id_status) const;
  bool ContemPago(const QVector<int>& Registros) const { return ContemStatus(Registros, 7); }
  bool ContemNaoPago(const QVector<int>& Registros) const { return ContemStatus(Registros, 4); }
  bool ContemCancelado(const QVector<int>& Registros) const { return ContemStatus(Registros, 2); }
  // The filter line and the A4 report of the list.
  QString LinhaFiltro() const;
  rel::Relatorio RelatorioLista() const;

  // The cancellation's writes in one transaction: every payable locked and read
  // again (one no longer pending raises, nothing written), each return credit
  // lowering its customer's return balance by its own value, then the
  // payables cancelled by the user at the server's time.
  static void Cancelar(db::Connection& conexao, const QVector<int>& ids, int idUsuario);
  // The reversal's writes in one transaction: every payable locked and read
  // again (one no longer paid raises, nothing written); a bank payment gets an
  // entry into its bank account, a cash payment of the current session
  // (idCaixaAtual) its movement reversed, one of another session an entry
  // into the current one; then the payable is pending again with no payment.
  static void Estornar(db::Connection& conexao, const QVector<int>& ids, int idUsuario, int idCaixaAtual);

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void mostrarDetalhe();
};

// TfrmControleContasPagarEditar ("Editar Conta a Pagar"): one pending payable's
// entry date, invoice, history, due date, document, value, supplier, account
// and kind; opened in edit mode, with no new, edit or delete.
class TfrmControleContasPagarEditar : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmControleContasPagarEditar(QWidget* owner, int id_cpagar);

  dbui::DBEdit* edData;
  dbui::DBEdit* edNota;
  dbui::DBEdit* edHistorico;
  dbui::DBEdit* edDataVencimento;
  dbui::DBEdit* edDocumento;
  dbui::DBEdit* edValor;
  dbui::DBEdit* edFornecedor;
  TBotaoPainel* btBuscaFornecedor;
  QLabel* lbFornecedor;
  dbui::DBEdit* edConta;
  TBotaoPainel* btBuscaConta;
  QLabel* lbConta;
  dbui::DBComboBox* cbEspecie;

  void qrCadastroBeforePost() override;
  // A code typed or chosen shows its name at once.
  void qrCadastroAfterOpen() override;
  void btSalvarClick() override;
  void btCancelarClick() override;
  void btBuscaFornecedorClick();
  void btBuscaContaClick();
  // The names of the codes in the record (false, with its message, when one is
  // missing or unknown).
  bool ChecarFornecedor(bool mensagem);
  bool ChecarConta(bool mensagem);
};
