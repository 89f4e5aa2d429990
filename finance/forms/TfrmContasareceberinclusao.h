#pragma once
// TfrmContasareceberinclusao ("Conta a Receber"): a receivable entered by
// hand, an amount a customer owes split into instalments, each one CRECEBER
// row (pending, no sale) with its due date and document "<Documento>-k".
//
//   auto f = CriarFormulario("TfrmContasareceberinclusao", owner);
//   ExibirModal(*f);   // Tag 1 after the rows were written
//
// The customer and the account are taken only from their searches. The
// confirmation checks the fields, generates the instalments (GerarParcelas)
// and writes them all in one transaction: a refusal or an error leaves none.
#include <QDate>
#include <memory>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModelo.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class TCampoValor;
class QLineEdit;
class QSpinBox;
namespace db {
class Connection;
}

class TfrmContasareceberinclusao : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmContasareceberinclusao(QWidget* owner);
  ~TfrmContasareceberinclusao() override;

  QDateEdit* edVencimento;
  QLineEdit* edCodCliente;
  TBotaoPainel* btBuscaCliente;
  QLabel* lbNomeCliente;
  QLineEdit* edNota;
  QLineEdit* edDescricao;
  TCampoValor* edValor;
  QSpinBox* edQtdParcelas;
  QLineEdit* edCodConta;
  TBotaoPainel* btBuscaConta;
  QLabel* lbNomeConta;
  QLineEdit* edDocumento;
  QLineEdit* edIntervalo;  // "Dias"
  QCheckBox* ckDiaFixo;
  QComboBox* cbTipo;       // "Boleto" .. "Promissória" (especie 0 to 7)
  QLineEdit* edParcelaInicial;
  QCheckBox* ckRepetir;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The generated instalments: nota, data_vencimento, documento, especie,
  // descricao, valor_nota, id_conta, nro_parcela.
  std::shared_ptr<db::MemTable> cdsParcelas;

  int cod_cliente = 0;
  int cod_conta = 0;

  void btBuscaClienteClick();
  void btBuscaContaClick();
  // The code in the field is looked up; unknown: message, field cleared, 0.
  void ChecarCliente();
  void ChecarConta();
  void btConfirmarClick();
  void btCancelarClick();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // Checks the fields (message, focus, false on the first fault) and fills
  // cdsParcelas.
  bool GerarParcelas();
  // Writes the instalments of cdsParcelas for the customer and account in
  // one transaction on the connection.
  void GravarParcelas(db::Connection& conexao);

 protected:
  bool eventFilter(QObject* alvo, QEvent* e) override;
};
