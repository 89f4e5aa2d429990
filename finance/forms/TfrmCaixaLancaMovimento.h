#pragma once
// "Sangria / Suprimento": money taken out of the drawer of the current cash
// session (a withdrawal, "S") or put into it (a supply, any other letter).
//
//   auto f = CriarFormulario("TfrmCaixaLancaMovimento", owner, {"S"});  // no session: message, no form
//   ExibirModal(*f);                                                    // Tag 1 after a movement
//
// A confirmation writes in one transaction, under the lock of the cash
// session that numbers its movements (InserirItemCaixa): the movement, the
// SANGRIA or SUPRIMENTO row and the session's running total. A withdrawal is
// checked against the balance inside that lock, so two terminals drawing the
// same money cannot both pass. The slip is printed on the cashier printer
// (CAIXA) after the commit; a print failure is shown and the movement stays
// written and reported.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class TCampoValor;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
namespace db {
class Connection;
}

class TfrmCaixaLancaMovimento : public QDialog {
 public:
  TfrmCaixaLancaMovimento(QWidget* sender, const QString& tipomovimento);

  int Tag = 0;               // 1 when a movement was written
  int id_usuario_caixa = 0;  // the user recorded on the cash movement (Projeto.iUsuario)
  QString tipomovimento;     // as the form was opened: "S" withdrawal, otherwise supply

  // ----- controls
  TCampoValor* edValor = nullptr;       // two decimals, from 0
  QLineEdit* edObservacao = nullptr;
  QRadioButton* rbSangria = nullptr;       // kind, index 0
  QRadioButton* rbSuprimento = nullptr;    // kind, index 1
  QComboBox* cbCategoria = nullptr;        // hidden, of the opening kind, index 0
  QComboBox* lcbFormaPgto = nullptr;       // hidden: the company's active payment methods (cash only for a withdrawal)
  QLabel* lbUsuario = nullptr;
  QLabel* lbDataHora = nullptr;            // "dd/mm/yyyy hh:nn"
  QPushButton* btConfirmar = nullptr;
  QPushButton* btCancelar = nullptr;
  QPushButton* btGaveta = nullptr;         // visible with CKUTILIZAGAVETA
  int idFormaPgto = 0;                     // the payment method's key (1 once shown)

  // ----- handlers
  void FormShow();
  void btConfirmarClick();
  void btCancelarClick();
  void btGavetaClick();
  void FormKeyDown(int key);

  // The kind selected now (the radio group): true for a withdrawal.
  bool Sangria() const;
  // The category names of a kind, by index ("Retirada/Sangria", "Outro débito"
  // or "Suprimento", "Outro crédito").
  static QStringList Categorias(bool sangria);

  // What a confirmation writes, for the current session of Projeto (its cash
  // session, company and user).
  struct Lancamento {
    bool sangria = true;
    int categoria = 0;            // 0 withdrawal / supply, 1 other debit / other credit
    double valor = 0;
    QString observacao{};         // whole on the movement, its first 100 characters on SANGRIA / SUPRIMENTO
    int idUsuarioCaixa = 0;       // on the movement
    QDateTime dataLocal{};        // this computer's clock, on SANGRIA / SUPRIMENTO
  };
  // Writes it in one transaction on the connection (joining one the caller has
  // open) and returns the movement's number; 0, with nothing written, when a
  // withdrawal is above the session's balance.
  static int GravarLancamento(db::Connection& conexao, const Lancamento& lancamento);

  void ShowModal();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void fechar(int tag);
  void imprimirComprovante(const Lancamento& l);
};
