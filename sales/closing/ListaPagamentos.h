#pragma once
// The payment entry the closing forms share, without widgets: the payment
// list cdsParcelasPagamentos (one row per payment, advance payments first),
// the paid total, remaining amount and change, and the model of the payment
// buttons (one button per kind of payment method; a kind with several methods
// opens a second row with one button per method). The form owns the amount
// field and the grid; the button area (AreaBotoesPagamento.h) shows the
// buttons and hands their clicks back here.
//
// The form connects the hooks below: ValorCampo reads its amount field,
// ValorDevido answers what the sale comes to (the table form's DefineRestante,
// the counter form's calculated total), MostrarRestante puts the remaining
// amount into the amount field (and focuses it unless flag_outros is set), and
// BotoesAlterados tells the button area to rebuild.
//
// Everything runs on the main connection for the session company
// (Projeto.iEmp); amounts are money rounded to cents, halves to even.
#include <QString>
#include <QVector>
#include <functional>

#include "platform/db/MemTable.h"

// Kinds of payment method, in the order the button rules test them.
enum class TipoPagamento { Dinheiro, Cheque, Fiado, Credito, Debito, Outras, Transferencia, Online, Cortesia, Nenhum };

// The kind of a method: sfi_codigo 1 cash, 2 cheque, then on account (b_fiado),
// 3 credit, 4 debit, 10 other, 17 transfer, 12 online, 19 courtesy.
TipoPagamento TipoFormaPagamento(int sfi_codigo, bool b_fiado);

// One button of the payment area, numbered by its place in Botoes() (1, 2, ...).
struct BotaoPagamento {
  QString caption;
  int tag = 0;  // the method's for_001
  bool visivel = true;
  bool habilitado = true;
  bool formaDoTipo = false;  // a method button of the second row (btonclickNew)
};

// One payment as the closing procedure reads it.
struct ParcelaPagamento {
  int id_formapgto = 0;
  QString desc_formapag;
  double valor = 0.0;
  QString nro_autorizacao;
  bool dinheiro = false;
  bool antecipado = false;
  bool fiado = false;
  int id_conta = 0;
  // An online payment whose channel code (code_ifood) maps to no method of
  // ours is not linked; every payment taken at a closing is.
  bool forma_vinculada = true;
  QString code_ifood;
};

class TListaPagamentos {
 public:
  TListaPagamentos();
  TListaPagamentos(const TListaPagamentos&) = delete;
  TListaPagamentos& operator=(const TListaPagamentos&) = delete;

  // id_formapgto, desc_formapag, valor, nro_autorizacao, dinheiro, antecipado,
  // fiado, id_conta, data, forma_vinculada, code_ifood; created empty.
  db::MemTable cdsParcelasPagamentos;

  // The delivery closing's merge rule: a cash payment joins the advance row of
  // its method (the whole list becomes the order's advance payments anyway),
  // an on-account payment any row of its method.
  bool modoDelivery = false;

  // Active, visible methods of the company per kind of the second rows.
  int FQteFormasCredito = 0;
  int FQteFormasDebito = 0;
  int FQteFormasOutras = 0;
  int FQteFormasTransferencia = 0;
  int FQteFormasOnline = 0;
  int FQteFormasCortesia = 0;

  // The amounts of the sale record, kept by CalculaValorPago.
  double total_pago = 0.0;
  double total_pago_antecipado = 0.0;
  double valor_restante = 0.0;
  double valor_troco = 0.0;

  // NaN: the field refused what was typed (and said why); nothing is added.
  std::function<double()> ValorCampo;
  std::function<double()> ValorDevido;
  std::function<void(double valor_restante, bool flag_outros)> MostrarRestante;
  std::function<void()> BotoesAlterados;

  // The buttons the area shows now.
  const QVector<BotaoPagamento>& Botoes() const { return botoes_; }
  // The area shows the methods of one kind (the second row).
  bool MostrandoFormasDoTipo() const { return segundaLinha_; }

  // Counts the methods of each kind of the second rows.
  void ContarFormasPagamento();
  // (Re)builds the kind buttons; also "Voltar" and Esc of the amount field.
  void carregaPagamentosBotoes();
  // A kind button and a method button of the second row (by the button's tag).
  void btonclick(int tag);
  void btonclickNew(int tag);
  // Adds a payment (merging cash and on-account payments into the open row of
  // their method); false, and nothing added, for an amount not above 0 or, but
  // for an advance payment, not acceptable for what remains due
  // (txt::PagamentoAceitavel), after its message.
  bool insereParcela(int id_formapgto, const QString& desc_formapgto, bool flag_fiado, bool flag_antecipado,
                     bool flag_dinheiro, const QString& autorizacao, double valor);
  // The delivery closing's writer, in its argument order, with the link and the
  // channel code: a row not linked is described as its code followed by
  // " - NÃO VINCULADA".
  bool insereParcela(int id_formapgto, const QString& desc_formapgto, double valor, const QString& nro_autorizacao,
                     bool flag_dinheiro, bool flag_antecipado, bool flag_fiado, bool forma_vinculada,
                     const QString& code_ifood);
  void CalculaValorPago(bool flag_outros);
  double ValorPagoAntecipado();
  // The advance payments of the sale (VENDA_PAG_ANTECIPADO in force), as rows
  // that cannot be removed.
  void CarregarPagamentosAntecipados(int idVenda);
  // The grid's delete button on the current row: an advance payment is
  // refused, any other is removed after the question. True when removed.
  bool ExcluirParcela();

  QVector<ParcelaPagamento> Parcelas();

 private:
  void adicionar(const QString& caption, int tag, bool formaDoTipo);
  void mostrarFormasDoTipo(TipoPagamento tipo);

  QVector<BotaoPagamento> botoes_;
  bool segundaLinha_ = false;
};

// The amount the table form's sale comes to (DefineRestante): its total less
// the total discount, plus the service fee (the fee set by hand, else 10 % of
// the items that bear it) unless the fee is off for the company or was revoked
// for the sale. valor_comissao receives the fee (0 without one).
double DefineRestante(int idVenda, double& valor_comissao);
