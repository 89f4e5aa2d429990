#pragma once
// TfrmOrcamentofechaorcamento ("FECHAMENTO - ATENDIMENTO"): closes a quote as a
// quote ('O', state 4) or for sale ('V', state 11) with its discount or
// surcharge (percentage or value), instalments, payment method and finishing
// kind. The view of the quote is held in editing while the dialog is open;
// only "Confirma" writes. Tag 1 when confirmed.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "shell/forms/TfrmModelo.h"

class TfrmOrcamentofechaorcamento : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmOrcamentofechaorcamento(QWidget* sender, int id_orcamento, const QString& tipo_fechamento);

  QString tipo_fechamento;
  std::shared_ptr<db::Query> qrOrcamento;
  std::shared_ptr<db::Query> qrFormaPgto;

  TCampoValor* edValorTotal;       // "Valor Total: R$", read-only
  TCampoValor* edPercDesconto;     // 0 to 100
  TCampoValor* edValorDesconto;    // valor_desconto
  TCampoValor* edPercAcrescimo;
  TCampoValor* edValorAcrescimo;   // valor_acrescimo
  QSpinBox* edParcelas;            // "Parcelas:" 1 to 99
  QLabel* lbValorParcelas;         // "Valor das parcelas é R$"
  QLabel* lbFormaPgto;             // "Formas de pagamento:"
  QComboBox* cbFormaPgto;
  QLabel* lbFinalizar;             // "Finalizar como:"
  QGroupBox* rgFinalizar;
  QRadioButton* rbVendaPdv;        // 'Venda (PDV)', 'P'
  QRadioButton* rbNotaFiscal;      // 'Nota Fiscal', 'N'
  QLabel* lbVenda;                 // the quote number
  QLabel* lbCliente;               // nome_cliente
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancela;

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edPercDescontoExit();
  void edValorDescontoExit();
  void edPercAcrescimoExit();
  void edValorAcrescimoExit();
  void edParcelasChange();
  void btConfirmaClick();
  void btCancelaClick();

  // The payment method chosen (0: none listed).
  int FormaPagamento() const;

  // The view of the quote, as edited (nothing is written before "Confirma").
  bool encontrado = false;  // the quote has lines and its customer exists
  int id_orcamento = 0;
  double total_itens = 0;
  double valor_desconto = 0;
  double valor_acrescimo = 0;
  double valor_total = 0;

 private:
  // valor_total and the instalment label after a change of discount or surcharge.
  void AtualizarValores();
  void CalcularParcelas();
  // value / total_itens x 100; a quote whose lines sum to 0 takes no percentage.
  double Percentual(double valor) const;
  // The discount and the surcharge alike: a percentage typed gives the value
  // (of the lines' sum), a value typed gives the percentage.
  void PercentualDigitado(TCampoValor* percentual, TCampoValor* campoValor, double& valor);
  void ValorDigitado(TCampoValor* campoValor, TCampoValor* percentual, double& valor);
};
