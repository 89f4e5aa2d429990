#pragma once
// The checkout closing's sale without widgets: the sale record cdsVenda, its
// totals, the payment list and the three printing operations other screens
// use through the checkout closing form (TfrmPDVFechamento), which wraps it.
//
// Printing a sale's receipt from another screen (the hidden-form contract;
// the form forwards each step here):
//
//   auto f = CriarFormulario("TfrmPDVFechamento", this, {id_venda, false, 0.0});  // a refusal ends here
//   // a fresh closing: its payments, the receipt number and the change
//   QMetaObject::invokeMethod(f.get(), "insereParcela", Q_ARG(int, forma), Q_ARG(QString, descricao),
//                             Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(QString, QString()),
//                             Q_ARG(double, valor));
//   f->setProperty("AutoCalcFields", false);
//   f->setProperty("numero_cupom", numero);
//   f->setProperty("valor_troco", troco);
//   QMetaObject::invokeMethod(f.get(), "ImprimePainelSenha");
//   QMetaObject::invokeMethod(f.get(), "ImprimeCupom", Q_ARG(bool, false), Q_ARG(int, vias));
//   // or a reprint of a closed sale
//   QMetaObject::invokeMethod(f.get(), "ReimpressaoCupom");
//
// A caller in sales/closing or above may use TVendaPDV (or the form's
// methods) directly.
//
// Everything runs on the GUI thread on the main connection, for the session
// company (Projeto.iEmp). Database errors raise; print errors
// (dev::PosPrinterErro) raise to the caller; a printer that cannot be set up
// prints nothing (its reason goes to the status bar).
#include <QString>
#include <QVector>
#include <functional>

#include "platform/db/MemTable.h"
#include "printing/CupomVenda.h"
#include "sales/closing/ConjuntosCupom.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/ListaPagamentos.h"

// The sale of the open keyboard checkout screen (its ven_001; 0 when none is
// open). The checkout screen's percentage addition is worked out on that
// sale's items. The program installs the reader (app/Instalacao.cpp) once the
// checkout screen exists; empty, no screen is open.
using VendaTelaPDV = std::function<int()>;
VendaTelaPDV DefinirVendaTelaPDV(VendaTelaPDV leitor);
int VendaAbertaTelaPDV();

// A payment method of the three payment lines.
struct FormaPagamentoPDV {
  int for_001 = 0;
  QString for_002;
  bool b_fiado = false;
  bool b_devolucao = false;
  int sfi_codigo = 0;
  int id_conta = 0;
  bool saldoDevolucao() const { return for_002 == QLatin1String("SALDO DEVOLUCAO"); }
};

class TVendaPDV {
 public:
  // Loads the sale for the current cash session. Refuses — message (caption
  // "Atenção"), then ui::Abort() — when the user has no open cash session or
  // the sale has no item in state 4.
  TVendaPDV(int id_venda, bool modo_devolucao_pdv = false, double valor_devolucao = 0.0);
  TVendaPDV(const TVendaPDV&) = delete;
  TVendaPDV& operator=(const TVendaPDV&) = delete;

  // One row, always in browse state: id_venda, nro_venda, cod_venda,
  // tipo_venda, valor_venda, desconto, desconto_venda, acrescimo,
  // valor_desconto_itens, total_itens, nro_itens, cli_001, nome_cliente,
  // endereco, endereco_numero, cpf_cliente, nome_vendedor,
  // PERC_COMISSAO_VENDEDOR, valor_comissao, id_orcamento,
  // id_formapgto_orcamento, numero_cupom, data_abertura, obs_mesa,
  // b_taxa_entrega, nro_pessoas, nro_couvert_m, nro_couvert_f, id_mesa,
  // nro_mesa, descricao_mesa, nro_nome_mesa, id_caixa, valor_tx, couvert_m,
  // couvert_f, valor_pag1..3, cod_pag1..3, total_pago, valor_restante,
  // valor_troco, valor_total_venda, data_atual.
  db::MemTable cdsVenda;
  // The sale's contents as they were read, before the record: the closing
  // refuses the sale when another terminal changed them since.
  ConteudoVenda conteudo;
  // The payment list the receipt prints (cdsParcelasPagamentos).
  TListaPagamentos lista;
  db::MemTable& cdsParcelasPagamentos() { return lista.cdsParcelasPagamentos; }
  // The receipt's data sets, reopened by each print.
  ConjuntosCupom conjuntos;

  // Method lists: line 1 every active method, lines 2 and 3 without the
  // return-credit ones; ordered by for_001.
  QVector<FormaPagamentoPDV> formasLinha1;
  QVector<FormaPagamentoPDV> formasOutrasLinhas;
  const FormaPagamentoPDV* Forma(int for_001) const;

  // Switches read when the sale is loaded (by sale type, see the form).
  bool permite_desconto = false;
  bool utiliza_painel_senha = false;
  QString mensagem_txservico;
  bool utiliza_gaveta = false;
  bool modo_devolucao_pdv = false;
  double valor_devolucao = 0.0;
  bool b_utiliza_controle_cliente = false;
  bool imprime_varias_vias_cupom = false;
  bool imprime_duas_vias_cupom = false;
  bool b_permite_troco_todas_formas = false;
  bool nfce_contingencia = false;
  bool sugerir_nfce_contingencia = false;
  bool imprimir_cupom = true;  // the "Imprimir cupom" tick's stored value
  bool bTaxaAdicional = false;  // the 10 % columns of the item sets stay 0
  double FSaldoDevolucao = 0.0;

  // The discount field: what desconto takes when the calculated fields run.
  double descontoCampo = 0.0;
  // Off: the calculated fields (desconto, valor_total_venda, data_atual) are
  // not worked out, so a printing caller's numero_cupom and valor_troco stay.
  bool AutoCalcFields = true;

  // Field access of the record.
  double Valor(const QString& campo) const;
  int Inteiro(const QString& campo) const;
  QString Texto(const QString& campo) const;
  void Definir(const QString& campo, const QVariant& valor);

  // The calculated fields (when AutoCalcFields), then total_pago,
  // valor_restante and valor_troco from the three lines.
  void CalcularCampos();
  void CalculaValorPago();
  // The addition field: R$ (percentual false) or % of the checkout screen's
  // items total less the discount field; 0 or less clears it.
  void DefinirAcrescimo(double valor, bool percentual);
  // The customer changes: nome_cliente follows (empty when cleared).
  void DefinirCliente(int cli_001);
  // The customer's return balance (0 without a customer or row).
  double SaldoDevolucaoCliente(int cli_001) const;

  // The list writer: refuses an amount of 0 or less with "Valor inválido!".
  bool insereParcela(int id_formapgto, const QString& desc_formapgto, bool fiado, bool antecipado, bool dinheiro,
                     const QString& nro_autorizacao, double valor);
  // The sale's next receipt number, written to the sale and the record.
  int AtualizaNumeroCupom(int id_venda);

  // What ImprimeCupom hands to ImprimeVendaPOS (the sets reopened).
  OpcoesVendaPOS OpcoesCupom(bool relatorio2, int numero_vias);
  void ImprimeCupom(bool relatorio2, int numero_vias);
  // Refills the list from the stored closing (amount handed over = payment
  // plus its change), sets the total change and prints one reprint copy.
  void ReimpressaoCupom();
  QString TextoPainelSenha() const;
  void ImprimePainelSenha();

 private:
  void carregarVenda(int id_venda);
  void carregarFormas();
  void lerOpcoes();
};
