#pragma once
// "Mesa - Fechamento": the closing of a table ("M") or order-slip ("C") sale.
// It shows the sale's number, table, customer, total, total discount, service
// fee, paid, remaining and change, takes the payments through the shared
// payment list and its button area (ListaPagamentos.h, AreaBotoesPagamento.h)
// and confirms through the closing procedure's table variant
// (FechamentoVenda.h). Tag 1 when the sale was closed.
//
// Registered as "TfrmControleMesaFechamento" with (id_venda, modo_touch,
// modomesas). The constructor refuses (message, then ui::Abort(), so no form
// exists) when the user has no open cash session.
//
// The customer pick sets the customer of the closing only; the purchase count
// of the customer the sale is closed with is raised once, in the closing's
// success transaction. F6 (print), F7 (no print) and F4 (no fiscal document)
// confirm once per opening, also when that confirm was refused. Closing the
// form in any way stores the "Imprimir" tick ([IMPRIMIR] MESA_BALCAO).
//
// The dialogs of other layers open by class name: the fee dialog
// "TfrmComissao" (properties FIdVenda, FVlrComissaoMaxima, FComissao, FTotal,
// FTotalSemComissao; the amounts are read back from the sale after it), the
// instalment dialog through the closing procedure.
//
// The sale record, the payment list, the settings, the customer menu and the
// amount field's keys are the shared closing base's (TfrmFechamentoVendaMesa.h).
#include <QString>

#include "platform/ui/CampoValor.h"
#include "sales/closing/ConjuntosCupom.h"
#include "sales/closing/TfrmFechamentoVendaMesa.h"

class QLabel;
class QListWidget;

class TfrmControleMesaFechamento : public TfrmFechamentoVendaMesa {
  Q_OBJECT
  Q_PROPERTY(double FSubTotal MEMBER FSubTotal)
  Q_PROPERTY(double FTotalMesa MEMBER FTotalMesa)

 public:
  TfrmControleMesaFechamento(QWidget* owner, int id_venda, bool modo_touch, bool modomesas);
  ~TfrmControleMesaFechamento() override;

  // Results for the caller (with b_imprimir_fechamento and controle).
  double FSubTotal = 0.0;              // VENDA.ven_009 less desconto_total when shown
  double FTotalMesa = 0.0;             // what the caller's screen showed (not read here)

  // The sale record cdsVendaMesa (one row): id_mesa, id_venda, nro_venda,
  // tipo_venda, nro_mesa, descricao_mesa, valor_venda, cod_venda, desconto,
  // total_pago, total_pago_antecipado, valor_restante, valor_troco,
  // valor_comissao, cpf_cliente, id_caixa, nome_cliente, numero_cupom, cli_001.
  // Its settings are read when the form is created.
  ConjuntosCupom conjuntos;

  QLabel* lbNumeroVenda;
  QLabel* lbMesa;  // "Mesa:"
  QLabel* lbNroMesa;
  QLabel* lbCliente;
  QLabel* lbTotal;
  QLabel* lbDesconto;
  QLabel* lbComissao;
  QLabel* lbTotalPago;
  QLabel* lbRestante;
  QLabel* lbTroco;
  TCampoValor* edValorPagamento;
  QListWidget* cxGrid1;  // the payments: text and amount
  QPushButton* btConfirma;
  QPushButton* btComissao;
  QPushButton* cxButton1;  // "Voltar"
  QCheckBox* ckImprimirCupom;
  QCheckBox* CkbConsumo;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  void btConfirmaClick();
  void btCancelarClick();
  void btClienteClick();
  int Alterar1Click() override;
  void Remover1Click() override;
  void btCPFClick();
  void btComissaoClick();
  // "Voltar": back to the kind buttons.
  void AdvGlowButton4Click();
  // The grid's delete button on payment row `linha` (0-based).
  void cxGrid1DBTableView1Column1PropertiesButtonClick(int linha);

  // The amount due (service fee into valor_comissao) and the amounts shown.
  double DefineRestante();
  void CalculaValorPago(bool flag_outros);

  Q_INVOKABLE void ImprimeCupom(int numero_vias);

  // The customer of the closing (0 or less: none), with its name.
  void DefinirCliente(int cli_001);

 protected:
  void done(int r) override;

 private:
  void lerOpcoes();
  void carregarVenda();
  void montarTela();
  void mostrarValores();
  void confirmarPorTecla(int tecla);
  void confirmar();

  int idVenda_ = 0;
  ConteudoVenda conteudo_;  // the sale as it was read, which the confirm pays for
  bool modoTouch_ = false;
  bool modoMesas_ = false;
};
