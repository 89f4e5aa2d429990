#pragma once
// "Fechamento - Balcão": the closing of the touch counter screen's sale — a
// counter sale ("B"), an order slip ("C") or a table ("M"). Its settings come
// by sale type; the total carries the cover charge and the service fee; the
// cashier may give a discount with a reason (TfrmDescontoSeparado, through
// this form's aplicaDesconto) and a name for the call panel. Payments through
// the payment list and its button area, the closing through the procedure's
// counter variant (FechamentoVenda.h). The receipt and call-panel slip of a
// counter sale go through the hidden checkout closing form after the commit;
// order slips and tables print the counter receipt from this sale record.
//
// Registered as "TfrmControleBalcaoFechamento" (owner only). The caller sets
// FIdVenda, shows the form and reads Tag (1: closed), b_imprimir_fechamento
// and controle (all properties).
//
// A confirmed discount is written at once: its share on each item on top of
// the item's discount as it stood when the form opened, and one log row in
// VENDADESCONTO; a second confirm replaces both. When the form closes without
// closing the sale the items get their discounts back and the log row goes.
//
// The sale record and its accessors, the payment list, the settings it shares
// with the table closing, the customer menu and the amount field's keys are
// the shared closing base's (TfrmFechamentoVendaMesa.h).
#include <QMap>
#include <memory>

#include "platform/ui/CampoValor.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/closing/TfrmFechamentoVendaMesa.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TfrmControleBalcaoFechamento : public TfrmFechamentoVendaMesa, public DonoDescontoSeparado {
  Q_OBJECT
  Q_PROPERTY(int FIdVenda MEMBER FIdVenda)

 public:
  explicit TfrmControleBalcaoFechamento(QWidget* owner = nullptr);
  ~TfrmControleBalcaoFechamento() override;

  int FIdVenda = 0;

  // Settings by sale type, read when the form is shown (with the shared ones).
  bool b_couvert = false;
  double valor_couvert_masc = 0.0;
  double valor_couvert_fem = 0.0;
  bool b_aguarda_liberacao = false;
  bool utiliza_painel_senha = false;

  // The sale record cdsVendaMesa, one row, has calculated fields here.
  TCampoValor* edtValor;  // the amount field
  QLabel* lblValorDesconto;  // the discount given in this closing
  QLabel* lblValorTotal;
  QLabel* lblRestante;
  QLabel* lblNomePainel;
  QLineEdit* edtNomeCliente;
  QListWidget* lstPagamentos;  // the payments taken: text and amount
  QCheckBox* ckImprimir;
  QPushButton* btConfirmar;
  QPushButton* btDescontos;
  QPushButton* btVoltar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

  // Recomputes the calculated fields and the amounts (paid, remaining, change).
  void CalcularCampos();
  void CalculaValorPago();
  void aplicaDesconto(int tipo, double VlrDesc) override;
  double desconto() const override;
  double desconto_percent() const override;

  void btDescontosClick();
  void btCPFClick();
  void btClienteClick();
  int Alterar1Click() override;
  void Remover1Click() override;
  void btVoltarClick();
  // A double click on payment row `linha` (0-based) removes it.
  void ExcluirPagamento(int linha);
  void btConfirmarClick();
  void btCancelarClick();

  Q_INVOKABLE void ImprimeCupom(int numero_vias);
  Q_INVOKABLE void ImprimePainelSenha();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  bool abrir();
  void lerConfiguracoes(const QString& tipo);
  void abrirVenda();
  void gravarNomeCliente(const QString& nome);
  void mostrarValores();
  void confirmar();
  void gravarDesconto(double valor, const QString& motivo);
  void devolverDescontos();
  // The hidden checkout closing form with this closing's payments, number and change.
  std::unique_ptr<QDialog> formularioCupom();

  bool aberto_ = false;
  ConteudoVenda conteudo_;  // the sale as it was read, which the confirm pays for
  // The items' discounts when the form opened, and the log row of this form's discount.
  QMap<int, double> descontosOriginais_;
  int idLogDesconto_ = 0;
};
