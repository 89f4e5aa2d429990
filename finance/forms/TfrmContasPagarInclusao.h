#pragma once
// TfrmContasPagarInclusao ("Contas a Pagar - Inclusão"): a supplier's bill
// entered as one payable or split into instalments (divided or repeated),
// generated into an editable list first ("F5 - Gerar") and written on
// "Confirmar", every CPAGAR row in one transaction.
//
//   auto f = CriarFormulario("TfrmContasPagarInclusao", owner, {id_usuario});
//   ExibirModal(*f);   // Tag 1 after the rows were written
//
// The supplier and the account are taken only from their searches. The
// instalments are edited in place in their grid (no rows added or removed
// there). Closing with instalments not yet written asks first, from
// "Cancelar", Esc and the close image alike.
#include <QDate>
#include <memory>

#include "finance/CalculosPagar.h"
#include "platform/db/MemTable.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QComboBox;
class QDateEdit;
class TCampoValor;
class QLineEdit;
class QSpinBox;
namespace db {
class Connection;
}
namespace dbui {
class DBGrid;
}

class TfrmContasPagarInclusao : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmContasPagarInclusao(QWidget* sender, int id_usuario);
  ~TfrmContasPagarInclusao() override;

  QDateEdit* edEmissao;
  QLineEdit* edCodFornecedor;
  TBotaoPainel* btBuscaFornecedor;
  QLabel* lbNomeFornecedor;
  TBotaoPainel* btNovoFornecedor;  // "+"
  QLineEdit* edCodConta;
  TBotaoPainel* btBuscaConta;
  QLabel* lbNomeConta;
  QLineEdit* edNota;  // "N° Doc"
  QLineEdit* edDescricao;
  TCampoValor* edValor;
  QComboBox* cbTipo;
  QDateEdit* edVencimento;
  QComboBox* cbDividir;  // "", "Dividir", "Repetir"
  QSpinBox* edQtdParcelas;
  TBotaoPainel* btGerar;  // "F5 - Gerar"
  dbui::DBGrid* grdParcelas;
  QLabel* lbTotal;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The instalments: data_vencimento, documento, especie, descricao, valor, nro_parcela.
  std::shared_ptr<db::MemTable> cdsParcelas;
  dbui::DataSource* dsParcelas;

  int id_usuario_contas_pagar = 0;
  int cod_fornecedor = 0;
  int cod_conta = 0;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btBuscaFornecedorClick();
  void btNovoFornecedorClick();
  void btBuscaContaClick();
  void ChecarFornecedor();
  void ChecarConta();
  void cbDividirChange();
  void btGerarClick();
  void btConfirmarClick();
  void btCancelarClick();
  // The title bar's close image asks as "Cancelar" does.
  void cxImage1Click() override { btCancelarClick(); }
  // The question before closing with instalments not written: true to close.
  bool FormCloseQuery();
  // The total of the instalments' values.
  double TotalParcelas() const;
  // Writes the instalments as CPAGAR rows in one transaction on the connection.
  void GravarParcelas(db::Connection& conexao);

 private:
  pagar::ModoParcelas modo() const;
  void mostrarTotal();
};
