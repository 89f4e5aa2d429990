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
#include <QString>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/CampoValor.h"
#include "sales/closing/ConjuntosCupom.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/ListaPagamentos.h"
#include "shell/forms/TfrmModelo.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TAreaBotoesPagamento;

class TfrmControleMesaFechamento : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)
  Q_PROPERTY(bool b_imprimir_fechamento MEMBER b_imprimir_fechamento)
  Q_PROPERTY(bool controle MEMBER controle)
  Q_PROPERTY(double FSubTotal MEMBER FSubTotal)
  Q_PROPERTY(double FTotalMesa MEMBER FTotalMesa)

 public:
  TfrmControleMesaFechamento(QWidget* owner, int id_venda, bool modo_touch, bool modomesas);
  ~TfrmControleMesaFechamento() override;

  // Results for the caller.
  bool b_imprimir_fechamento = false;  // the "Imprimir" tick at confirm
  bool controle = false;               // F4 confirmed without fiscal document
  double FSubTotal = 0.0;              // VENDA.ven_009 less desconto_total when shown
  double FTotalMesa = 0.0;             // what the caller's screen showed (not read here)

  // The sale record (one row): id_mesa, id_venda, nro_venda, tipo_venda,
  // nro_mesa, descricao_mesa, valor_venda, cod_venda, desconto, total_pago,
  // total_pago_antecipado, valor_restante, valor_troco, valor_comissao,
  // cpf_cliente, id_caixa, nome_cliente, numero_cupom, cli_001.
  db::MemTable cdsVendaMesa;
  TListaPagamentos lista;  // cdsParcelasPagamentos
  ConjuntosCupom conjuntos;

  // Settings read when the form is created.
  bool utiliza_gaveta = false;
  bool nfce_contingencia = false;
  bool sugerir_nfce_contingencia = false;
  bool emite_fiscal = false;
  bool b_taxa_adicional = false;
  QString sMensagemTxServico;
  QString sMensagemCouvert;
  bool cede_troco_garcom = false;
  bool imprime_varias_vias_cupom = false;
  bool agrupa_itens_cupom = false;
  bool b_utiliza_controle_cliente = false;
  bool b_permite_troco_todas_formas = false;  // change given back by any method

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
  TAreaBotoesPagamento* ScrollBox1;
  QListWidget* cxGrid1;  // the payments: text and amount
  QPushButton* btConfirma;
  QPushButton* btCancelar;
  QPushButton* btCPF;
  QPushButton* btCliente;
  QPushButton* btComissao;
  QPushButton* cxButton1;  // "Voltar"
  QCheckBox* ckImprimirCupom;
  QCheckBox* ckFiscal;
  QCheckBox* CkbConsumo;
  QMenu* pmCliente;
  QAction* Alterar1;
  QAction* Remover1;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

  void btConfirmaClick();
  void btCancelarClick();
  void btClienteClick();
  // The customer search; answers the customer now set (0: none).
  int Alterar1Click();
  void Remover1Click();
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
  Q_INVOKABLE int AtualizaNumeroCupom(int id_venda);

  // The record's fields.
  double Valor(const QString& campo) const;
  int Inteiro(const QString& campo) const;
  QString Texto(const QString& campo) const;
  void Definir(const QString& campo, const QVariant& valor);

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

  int idVenda_ = 0;
  ConteudoVenda conteudo_;  // the sale as it was read, which the confirm pays for
  bool modoTouch_ = false;
  bool modoMesas_ = false;
  bool teclaUsada_ = false;
};
