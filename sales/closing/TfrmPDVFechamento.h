#pragma once
// The checkout closing form "Venda - Fechamento": subtotal, discount, the
// addition in R$ or %, three payment lines (method and amount), paid, pending
// and change, the customer and the customer's return credit ("SALDO
// DEVOLUCAO", line 1 only); "Confirmar" (or F4) closes the sale through the
// closing procedure's checkout variant (FechamentoVenda.h), always with a
// fiscal document, then prints the receipt and opens the drawer. Tag 1 when
// the sale was closed.
//
// Registered as "TfrmPDVFechamento" with (id_venda, modo_devolucao_pdv,
// valor_devolucao). The constructor refuses (message, then ui::Abort(), so no
// form exists) when the user has no open cash session or the sale has no
// active item.
//
// Created without being shown it is the receipt printer of other screens
// (VendaPDV.h has the contract and an example): insereParcela,
// ReimpressaoCupom, ImprimeCupom and ImprimePainelSenha are invokable, and
// numero_cupom, valor_troco and AutoCalcFields are properties, so a screen in
// a folder below uses it by class name alone.
#include <QPointer>
#include <memory>

#include "platform/ui/CampoValor.h"
#include "sales/closing/VendaPDV.h"
#include "shell/forms/TfrmModelo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;

class TfrmPDVFechamento : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)
  Q_PROPERTY(int numero_cupom READ numeroCupom WRITE setNumeroCupom)
  Q_PROPERTY(double valor_troco READ valorTroco WRITE setValorTroco)
  Q_PROPERTY(bool AutoCalcFields READ autoCalcFields WRITE setAutoCalcFields)
  Q_PROPERTY(bool utiliza_painel_senha READ utilizaPainelSenha WRITE setUtilizaPainelSenha)

 public:
  TfrmPDVFechamento(QWidget* owner, int id_venda, bool modo_devolucao_pdv, double valor_devolucao);
  ~TfrmPDVFechamento() override;

  // The sale, its payments and printing (the form's cdsVenda, cdsParcelasPagamentos ...).
  TVendaPDV& venda() { return *venda_; }
  db::MemTable& cdsVenda() { return venda_->cdsVenda; }

  QLineEdit* edSubtotal;
  QLineEdit* edDesconto;
  TCampoValor* edAcrescimo;
  QComboBox* cbTipoAcrescimo;  // "Acréscimo - %" / "Acréscimo - R$"
  QComboBox* cbFormaPag1;
  QComboBox* cbFormaPag2;
  QComboBox* cbFormaPag3;
  TCampoValor* edValorPag1;
  TCampoValor* edValorPag2;
  TCampoValor* edValorPag3;
  QLineEdit* edTotalPago;
  QLineEdit* edPendente;
  QLineEdit* edTroco;
  QLabel* lbSaldoDevolucao;
  QPushButton* btCancelar;
  QPushButton* btCliente;
  QPushButton* btConfirmar;
  QCheckBox* ckImprimirCupom;
  QMenu* pmCliente;
  QAction* Alterar1;
  QAction* Remover1;

  // The control that took the focus last (what the focus moves below chose).
  QWidget* FocoAtual = nullptr;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btCancelarClick();
  void btClienteClick();
  // The customer search; answers the customer now set (0: none).
  int Alterar1Click();
  void Remover1Click();
  // The addition field and its choice.
  void edAcrescimoChange();
  void cbTipoAcrescimoChange();
  // Payment line n (1 to 3): entering its method box, its method chosen,
  // entering its amount field, its amount changed.
  void cbFormaPagEnter(int linha);
  void cbFormaPagChange(int linha);
  void edValorPagEnter(int linha);
  void edValorPagChange(int linha);
  void btConfirmarClick();

  Q_INVOKABLE void CalculaValorPago();
  Q_INVOKABLE bool insereParcela(int id_formapgto, const QString& desc_formapgto, bool fiado, bool antecipado,
                                 bool dinheiro, const QString& nro_autorizacao, double valor);
  Q_INVOKABLE int AtualizaNumeroCupom(int id_venda);
  Q_INVOKABLE void ImprimeCupom(bool relatorio2, int numero_vias);
  Q_INVOKABLE void ReimpressaoCupom();
  Q_INVOKABLE void ImprimePainelSenha();

  QComboBox* cbFormaPag(int linha) const;
  TCampoValor* edValorPag(int linha) const;

  int numeroCupom() const;
  void setNumeroCupom(int n);
  double valorTroco() const;
  void setValorTroco(double v);
  bool autoCalcFields() const;
  void setAutoCalcFields(bool on);
  bool utilizaPainelSenha() const;
  void setUtilizaPainelSenha(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void montarTela();
  // Tells on show what the NFC-e set-up lacks (nothing on a SAT terminal).
  void avisarConfiguracaoFiscal();
  void preencherFormas(QComboBox* combo, const QVector<FormaPagamentoPDV>& formas);
  void mostrarValores();
  void focar(QWidget* w);
  void proximoCampo();
  double valorLinha(int linha) const;
  int formaLinha(int linha) const;
  bool verificarFormas(int formaFiadoDevolucao, bool devolucao);
  void prepararCupom();
  void confirmar();

  std::unique_ptr<TVendaPDV> venda_;
  bool carregando_ = false;
};
