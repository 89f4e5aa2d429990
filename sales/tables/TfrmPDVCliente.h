#pragma once
// "Venda - Cliente": attaches a customer, or only a CPF/CNPJ and a name, to a
// sale. The code field looks a customer of the session's company up (F2 or its
// button: the customer search; "Cadastrar": the customer record form, both
// through the form factory); the dialog shows the address, warns about open
// receivables and refuses blocked customers.
//
// Created with the sale's customer, CPF and name (a blocked customer given
// here is refused at construction: the block message and the quiet
// cancellation). The caller may set Obrigatorio before showing; when Tag is 1
// it reads id_cliente (0: none), cpf and nome_cliente.
//
// A CPF and a name given by the caller or typed are kept when a customer is
// looked up: the customer's own fill them only when the CPF field is empty, or
// when both still hold what the dialog filled in from the customer before.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/db/DBControls.h"
#include "sales/entry/DialogoVenda.h"

class TfrmPDVCliente : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int id_cliente MEMBER id_cliente)
  Q_PROPERTY(QString cpf MEMBER cpf)
  Q_PROPERTY(QString nome_cliente MEMBER nome_cliente)
  Q_PROPERTY(bool Obrigatorio MEMBER Obrigatorio)
 public:
  TfrmPDVCliente(QWidget* sender, int idcliente, const QString& cpfcliente, const QString& nomecliente);
  ~TfrmPDVCliente() override;

  int id_cliente = 0;
  QString cpf;
  QString nome_cliente;
  bool Obrigatorio = false;  // a customer (or a CPF, or a real name) is required

  QLineEdit* edIDCliente;
  QPushButton* btPesquisarCliente;  // the search button of the code field
  QLineEdit* edNomeCliente;
  QLineEdit* edCPF;
  dbui::DBEdit* edEndereco;
  dbui::DBEdit* edEnderecoNumero;
  dbui::DBEdit* edBairro;
  dbui::DBEdit* edCEP;
  dbui::DBEdit* edCidade;
  dbui::DBEdit* edEnderecoReferencia;
  dbui::DBEdit* edEnderecoComplemento;
  QLabel* LblClienteReceber;  // "Existem %d contas pendentes."
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancela;
  TBotaoPainel* btCadastrar;

  std::shared_ptr<db::Query> qrCliente;  // the customer row (address, counts, delivery fee)
  dbui::DataSource* dsCliente;

  enum class Busca { Vazio, Encontrado, NaoEncontrado, Bloqueado };
  // Looks up the code of edIDCliente (the constructor, the search, the record
  // form and a code typed call it).
  Busca PesquisarCliente();

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btPesquisarClienteClick();  // F2
  void btCadastrarClick();
  void btConfirmaClick() override;
  // Leaving the code field after typing another code looks it up (so does
  // confirming with such a code).
  void edIDClienteExit();
  bool CodigoPendente() const;

  // Open receivables of the customer in the session's company.
  static int ContasPendentes(int idCliente);
  // True (after the block message) when the customer of the session's company is blocked.
  static bool ClienteBloqueado(int idCliente);

 private:
  // Opens the customer row; fills the CPF and the name from it as described
  // above; id_cliente takes the row's id (0 when none). True when found.
  bool abrirCliente(int idCliente);
  bool preenchidoPeloCliente() const;

  QString codigoPesquisado_;                // the code of the last lookup
  bool preenchido_ = false;                 // the CPF and name fields were filled from a customer ...
  QString cpfPreenchido_, nomePreenchido_;  // ... with these texts
};
