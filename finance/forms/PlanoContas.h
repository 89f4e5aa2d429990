#pragma once
// The chart of accounts (CONTA) and the bank accounts (CONTACORRENTE): the
// list and record form of each.
//
// An account created from the list goes under the account at the cursor: its
// code is the parent's code, a dot (none when the parent's code already ends
// with one) and the parent's counter plus one. The insert takes the id from
// the table's serial; the code, level, parent, type and both counters are
// written in the same transaction, with the parent row locked and read again,
// so two terminals adding under one parent never share a code.
#include <QComboBox>

#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

namespace db {
class Connection;
}

class TfrmConsConta : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsConta(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;

 private:
  void colunasConta();
};

class TfrmDetalheConta : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new account.
  TfrmDetalheConta(QWidget* owner, int id);

  // Set by the list before a new account is shown.
  int Nivel = 0;     // level index of the new account
  int ContaPai = 0;  // parent id
  int Tipo = 0;      // 0 DESPESA, 1 RECEITA
  int UltimoCod = 0;
  QString CodMontado;
  bool NovaConta = false;

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  QComboBox* cbNivel;         // "Nível"
  QComboBox* cbTipo;          // "Tipo Financeiro"
  QComboBox* cbContaPai;      // "Conta Pai"

  void FormShow() override;
  void btSalvarClick() override;
  void qrCadastroNewRecord() override;
  // Payables, receivables and sub-accounts point to an account without a key
  // the server enforces.
  bool RegistroEmUso() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The code of a sub-account of a parent with that code and counter.
  static QString CodigoSubConta(const QString& codigoPai, int ultimoCodPai);
  // Places the account idConta under idPai (inside the caller's transaction):
  // the parent locked and read again, the account's level (one below the
  // parent, at most the fourth), parent, type and code written, its own
  // counter 0, the parent's counter raised. Returns the code given; raises
  // when the parent no longer exists.
  static QString GravarHierarquia(db::Connection& conexao, int idConta, int idPai);

 private:
  void carregarContasPai();
};

class TfrmConsContaCorrente : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsContaCorrente(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheContaCorrente : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new bank account.
  TfrmDetalheContaCorrente(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edAgencia;
  dbui::DBEdit* edConta;
  dbui::DBEdit* edBanco;
  dbui::DBCurrencyEdit* edSaldo;
  dbui::DBEdit* edObservacao;

  void qrCadastroNewRecord() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
