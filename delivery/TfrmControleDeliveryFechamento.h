#pragma once
// "Delivery - Fechamento": the payments of a delivery order, in two modes.
//
// - Payments-only (venda_concluida false): the order entry's "Confirmar" and
//   the finalise dialog's payment change show it; its confirm stores the list
//   as the order's advance payments with the sale's discount, consumer document
//   and change, in one transaction, then sends the new items to production,
//   optionally issues the NFC-e (or CF-e) in advance and prints the slip.
// - Closing (venda_concluida true): the finalise dialog keeps it hidden and runs
//   btConfirmaClick: the closing procedure's delivery variant
//   (sales/closing/FechamentoVenda.h) over the same list.
//
// Created by class name with (id_venda, concluir_venda); the caller may set the
// Qt properties ModoEncomenda, FModoFinalizacao, FCarregaFormas,
// id_empresa_emissao, id_entregador, nome_entregador, venda_concluida (and
// tick ckFiscal / ckImprimirCupom), show it modally or leave it hidden, then
// read FTag: 1 after a confirm that ran to its end, 0 after "Cancelar", a
// refusal or a failed fiscal document (the closing undone, the sale open).
//
// The slip (ImprimirRelatorio) and everything without widgets is the wrapped
// TVendaDelivery (VendaDelivery.h), which a caller that only prints may use
// alone. The discount dialog TfrmDescontoSeparado calls aplicaDesconto; a
// confirmed discount is written on the items at once (over their discounts as
// they were at opening) and put back when the form closes without a confirm.
//
// The button area with the amount field's keys, the fiscal tick and the CPF
// and cancel buttons are the closing forms' shared base's
// (sales/closing/TfrmFechamentoPagamentos.h).
#include <memory>

#include "delivery/VendaDelivery.h"
#include "platform/ui/CampoValor.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/closing/TfrmFechamentoPagamentos.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class TfrmControleDeliveryFechamento : public TfrmFechamentoPagamentos, public DonoDescontoSeparado {
  Q_OBJECT
  Q_PROPERTY(int FTag MEMBER FTag)
  Q_PROPERTY(bool venda_concluida MEMBER venda_concluida)
  Q_PROPERTY(int id_entregador MEMBER id_entregador)
  Q_PROPERTY(QString nome_entregador MEMBER nome_entregador)
  Q_PROPERTY(bool FCarregaFormas MEMBER FCarregaFormas)
  Q_PROPERTY(bool ModoEncomenda MEMBER ModoEncomenda)
  Q_PROPERTY(bool FModoFinalizacao MEMBER FModoFinalizacao)
  Q_PROPERTY(int id_empresa MEMBER id_empresa)
  Q_PROPERTY(int id_empresa_emissao MEMBER id_empresa_emissao)

 public:
  TfrmControleDeliveryFechamento(QWidget* owner, int id_venda, bool concluir_venda);
  ~TfrmControleDeliveryFechamento() override;

  bool venda_concluida = false;
  int id_entregador = 0;
  QString nome_entregador;
  bool FCarregaFormas = false;
  bool ModoEncomenda = false;
  bool FModoFinalizacao = false;
  int id_empresa = 0;
  int id_empresa_emissao = -1;
  int FTag = 0;

  TVendaDelivery& Venda() { return *venda_; }
  db::MemTable& cdsVenda() { return venda_->cdsVenda; }
  db::MemTable& cdsParcelasPagamentos() { return venda_->lista.cdsParcelasPagamentos; }

  TCampoValor* edValorPagamento;  // "Valor Restante": the amount of the next payment
  QLabel* lblTotal;
  QLabel* lblDesconto;
  QLabel* lblRestante;
  QLabel* lblTroco;
  QListWidget* cxGrid1;  // the payments
  QCheckBox* ckImprimirCupom;  // ckFiscal is hidden and ticked by default
  QPushButton* btConfirma;
  QPushButton* BtnDescontos;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

  void btConfirmaClick();
  void btCancelarClick();
  void BtnDescontosClick();
  void btCPFClick();
  // The grid's delete button on payment row `linha` (0-based).
  void cxGrid1ExcluirClick(int linha);

  void aplicaDesconto(int tipo, double VlrDesc) override;
  double desconto() const override;
  double desconto_percent() const override;

  bool insereParcela(int id_formapgto, const QString& desc_formapgto, double valor, const QString& nro_autorizacao,
                     bool flag_dinheiro, bool flag_antecipado, bool flag_fiado, bool forma_vinculada,
                     const QString& code_ifood);
  void CalculaValorPago(bool flag_outros);
  void ImprimirRelatorio(const OpcoesReciboDelivery& opcoes) { venda_->ImprimirRelatorio(opcoes); }

 protected:
  void done(int r) override;

 private:
  void confirmar();
  bool pagamentosAntecipados(bool antecipar, bool sat);
  void mostrarValores();

  std::unique_ptr<TVendaDelivery> venda_;
  bool aberto_ = true;
};
