#pragma once
// The delivery closing's sale without widgets: the sale record cdsVenda, its
// totals, the payment list, the discount shares on the items, the advance
// payments of the payments-only mode and the delivery slip. The closing form
// TfrmControleDeliveryFechamento wraps it; a screen that only prints the slip
// (the panel's reprints, the courier dispatch, the main form's printing of
// imported orders) may use it directly:
//
//   TVendaDelivery venda(idVenda);                  // the order as it is stored
//   venda.ImprimirRelatorio({.com_entregador = true, .pFlagReimpressao = true});
//
//   TVendaDelivery lote(0);                          // no sale of its own
//   lote.ImprimirRelatorio({.com_entregador = true, .pListaIds = QStringList{"12", "15"}, .pDespachar = true});
//
// Everything runs on the GUI thread on the main connection, for the company of
// the session when it was made (id_empresa). Database errors raise; print
// errors (dev::PosPrinterErro) raise to the caller and stop a list at the
// failing sale; a printer that cannot be set up prints nothing (its reason goes
// to the status bar).
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/MemTable.h"
#include "sales/closing/ConjuntosCupom.h"
#include "sales/closing/FechamentoVenda.h"
#include "sales/closing/ListaPagamentos.h"

// ImprimirRelatorio's arguments by name.
struct OpcoesReciboDelivery {
  bool com_entregador = false;  // the courier's name goes to the receipt layout
  int numero_vias = 1;
  // None: the engine's own sale as it holds it (payments included). A list:
  // each entry that reads as a whole number above 0, in list order, reloaded
  // from the database with its advance payments; other entries are skipped.
  std::optional<QStringList> pListaIds{};
  bool pFlagReimpressao = false;  // a second copy
  // List mode at dispatch: every advance payment is listed as linked, with the
  // code "SITE_".
  bool pDespachar = false;
};

// What the payments-only confirm stores (one transaction) and does after it.
struct PagamentosAntecipados {
  bool ModoEncomenda = false;
  // The unprinted items: sent to production (true) or counted printed (false);
  // none: left alone (the company prints no kitchen tickets for deliveries).
  std::optional<bool> producao{};
};

class TVendaDelivery {
 public:
  // Loads the sale of the session company (0: none, for a list of sales), its
  // advance payments (from its cash movements once an NFC-e was issued in
  // advance) and the settings. A sale that is not there is refused: message,
  // then ui::Abort().
  explicit TVendaDelivery(int id_venda);
  TVendaDelivery(const TVendaDelivery&) = delete;
  TVendaDelivery& operator=(const TVendaDelivery&) = delete;

  int FIdVenda = 0;
  int id_empresa = 0;
  // The sale's contents as they were read, before its amounts: the closing
  // refuses the sale when another terminal changed them since.
  ConteudoVenda conteudo;

  // One row: id_venda, nro_venda, tipo_venda, valor_venda, valor_tx, desconto,
  // desconto_percent, total_pago, valor_restante, valor_troco,
  // valor_total_venda, data_atual, cpf_cliente, id_caixa, observacoes,
  // nome_cliente, telefone1, telefone2, celular1, endereco, endereco_numero,
  // endereco_complemento, bairro, cidade, endereco_referencia, id_cliente,
  // nome_entregador, id_entregador, canal, sit_001, b_taxa_entrega,
  // numero_cupom, data_abertura, valor_desconto_itens, nro_itens, total_itens,
  // and base_itens (the items with the iFood fee, less the iFood discount).
  db::MemTable cdsVenda;
  TListaPagamentos lista;
  db::MemTable& cdsParcelasPagamentos() { return lista.cdsParcelasPagamentos; }
  // The slip's data sets, reopened by each print.
  ConjuntosCupom conjuntos;

  // Settings read when it was made.
  QString sMensagemTxServico;  // EDMENSAGEMCUPOMDELIVERY
  QString sCamImpDelivery;     // CAMIMPDELIVERY
  bool bTaxaAdicional = false;
  bool bImprimeCupomFechamento = false;
  bool bUtilizaGaveta = false;
  bool cede_troco_enregador = false;
  bool suprimir_cabecalho_rodape_cupom = false;
  bool imprimir_cozinha = true;
  bool nfce_contingencia = false;
  bool sugerir_nfce_contingencia = false;

  double Valor(const QString& campo) const;
  int Inteiro(const QString& campo) const;
  QString Texto(const QString& campo) const;
  void Definir(const QString& campo, const QVariant& valor);

  // valor_total_venda and data_atual.
  void CalcularCampos();
  // Paid, remaining and change after a change of the list.
  void CalculaValorPago(bool flag_outros);
  // The list's paid total, remaining amount and change into the record.
  void CopiarTotais();

  // The discount of the dialog: tipo 1 a percentage, any other an amount, on
  // the items and the fee; 0 keeps what the other value gives.
  void aplicaDesconto(int tipo, double VlrDesc);
  // The confirmed percentage as shares on the items' discounts, over the
  // discounts they had when the sale was loaded (a second confirm replaces the
  // first), in one transaction.
  void GravarDescontoItens();
  // The items get back the discounts they had when the sale was loaded.
  void DevolverDescontoItens();
  bool AlterouDescontoItens() const { return descontoGravado_; }

  // Empties the list and loads the advance payments in force, as at loading.
  void CarregaPagamentosAntecipados();

  // The payments-only confirm, in one transaction under the sale's row lock:
  // the sale's discount, total, consumer document and change, the list as its
  // advance payments (link and channel code kept), the items' production marks.
  // False, after the message, when the sale is no longer open.
  bool GravarPagamentosAntecipados(const PagamentosAntecipados& p);
  // The sale's NFC-e was issued in advance: NFCE_ANTECIPADO.
  void MarcarNfceAntecipado();

  // The delivery slip on the DELIVERY printer, through the sale receipt.
  void ImprimirRelatorio(const OpcoesReciboDelivery& opcoes);

 private:
  void abrirVenda(int id_venda, bool descontarDesconto);
  void lerConfiguracoes();
  void carregarAntecipados(bool lista, bool despachar);
  void imprimirVenda(const OpcoesReciboDelivery& opcoes);

  QMap<int, double> descontosOriginais_;  // item -> its discount at loading
  bool descontoGravado_ = false;
};
