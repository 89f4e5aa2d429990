#pragma once
// The non-fiscal papers that tell a customer what a sale costs: the receipt of
// a closed sale, the bill (pre-bill) of a table or order slip, and the delivery
// slip. ImprimeVendaPOS is the one entry: it takes the data sets the calling
// screen already holds, finds the sale's type in the database and hands them to
// the layout of that type (counter "B", checkout "P", table and order slip "M"
// / "C", delivery "D"), then prints the text on the sector's printer through a
// print session (printing/ImpressoraPOS.h). Any other type prints nothing.
//
// Every layout is 48 characters wide whatever the printer's COLUNAS, composes
// on the connection of its options (a worker that prints bills passes its own;
// the main one by default) and reads the session's company and user (Projeto).
// Data texts join the layout through dev::EscaparTagsPos.
//
//   ImprimeVendaPOS({.dsVenda = &venda, .dsDadosCliente = &cliente, .dsVendaItem = &itens,
//                    .dsVendaItemOpcional = &opcionais, .dsParcelasPagamentos = &parcelas,
//                    .dsCreceberFiado = &creceber, .mensagem_final = mensagemTxServico,
//                    .impressora = "CAIXA", .numero_vias = vias});
//
//   // The pre-bill: the state changes only when the paper reached the printer.
//   QString erro;
//   if (ImprimeVendaPOSComRetorno({... .impressora = "CAIXA", .cabecalho_conta = true, .conta = true}, &erro))
//     MarcarVendaConta(idVenda);
#include <QString>

#include "printing/ColunasCupom.h"

namespace db {
class Connection;
class DataSet;
}  // namespace db

// The 21 arguments of ImprimeVendaPOS in their order, with the connection
// composing runs on. Each caller sets what it uses; the layouts leave the
// arguments marked "not read" alone (they are kept for the callers' sake).
struct OpcoesVendaPOS {
  // 1. The sale record: tipo_venda and id_venda (both required) and what the
  //    layout reads (table: descricao_mesa, optional observacoes and
  //    valor_troco; counter, checkout, delivery: nro_venda, data_abertura,
  //    valor_total_venda, valor_desconto_itens, total_itens, optional
  //    observacoes; checkout also numero_cupom, nome_vendedor, optional
  //    valor_troco; delivery also numero_cupom).
  db::DataSet* dsVenda = nullptr;
  // 2. The customer set of the calling screen, for the customer block; may be null.
  db::DataSet* dsDadosCliente = nullptr;
  // 3. The items: id_material, nro_item, qtdevenda, descricao_item, vlrvenda, valor_total.
  db::DataSet* dsVendaItem = nullptr;
  // 4. The add-ons (descricao) of the items, following them through vinculos.opcionaisItem; may be null.
  db::DataSet* dsVendaItemOpcional = nullptr;
  // 5, 6. Fraction-group items and their add-ons: not read.
  db::DataSet* dsVendaItemFracionadoRep = nullptr;
  db::DataSet* dsVendaItemFracionadoOpcional = nullptr;
  // 7. The payments: desc_formapag, id_formapgto, valor. A bill passes the
  //    advance payments and one row "PAGAMENTO PENDENTE" for what is still due.
  db::DataSet* dsParcelasPagamentos = nullptr;
  // 8. The receivables of a sale on account: documento, data_vencimento, valor; may be null.
  db::DataSet* dsCreceberFiado = nullptr;
  int variacao_relatorio = 0;  // 9. not read
  QString mensagem_couvert{};  // 10. not read
  QString mensagem_final{};    // 11. the closing message (the service-fee message)
  QString mensagem_comanda{};  // 12. not read
  // 13. No header and footer (the table layout: no footer). The delivery slip
  //     takes CKSUPRIMIRCABECALHORODAPEDELIVERY instead.
  bool suprimir_cabecalho_rodape_cupom = false;
  QString entregador_delivery{};  // 14. not read (the slip names the sale's own courier)
  // 15. The printer (impressoras.ini section). A table paper goes to CAIXA
  //     unless MOBILE is asked.
  QString impressora{};
  int numero_vias = 1;                    // 16. copies; 0 sets the printer up and prints nothing
  bool cabecalho_conta = false;           // 17. the bill's header (table layout)
  bool pre_visualizar_relatorio = false;  // 18. not read: a bill asked with preview prints on paper
  bool conta = false;                     // 19. the paper is a bill ("CONTA", 10 % fee, Pix code)
  double valor_comissao = 0;              // 20. not read: the layouts work out their own fee
  bool reimpressao = false;               // 21. a second copy ("** 2a. VIA")
  // How the add-ons follow the items: by default the add-on's id_vendaitem is
  // the item's nro_item.
  VinculosCupomPOS vinculos{.opcionaisItem = {QStringLiteral("nro_item"), QStringLiteral("id_vendaitem")}};
  // The connection the layout reads the sale on; null: the main connection.
  db::Connection* conexao = nullptr;
};

// A composed paper: the sale's stored type, the text and the printer it goes
// to. The text is empty for a type without a layout.
struct CupomVendaPOS {
  QString tipoVenda{};
  QString texto{};
  QString impressora{};
  bool vazio() const { return texto.isEmpty(); }
};

// Composes the sale's paper without printing it (the sale type as stored in
// the database). Database errors raise.
CupomVendaPOS MontarCupomVendaPOS(const OpcoesVendaPOS& opcoes);

// The layouts (called through MontarCupomVendaPOS; the same options), each the
// text alone.
QString MontaCupomBalcao(const OpcoesVendaPOS& opcoes);
QString MontaCupomPDV(const OpcoesVendaPOS& opcoes);
QString MontaCupomMesa(const OpcoesVendaPOS& opcoes);
QString MontaCupomDelivery(const OpcoesVendaPOS& opcoes);

// Composes and prints the sale's paper numero_vias times. A printer that cannot
// be set up prints nothing (the reason in the status bar); database and print
// errors (dev::PosPrinterErro) raise to the caller.
void ImprimeVendaPOS(const OpcoesVendaPOS& opcoes);

// The same, telling whether the paper reached the printer: true when the
// printer was set up and every copy (at least one) was sent. False, with the
// reason in `erro`, for a sale type without a layout, for 0 copies, for a
// printer that could not be set up (also in the status bar) and for a copy that
// failed to print. Database errors still raise.
bool ImprimeVendaPOSComRetorno(const OpcoesVendaPOS& opcoes, QString* erro = nullptr);

// The Pix amount: rounded to the cent and written with at most two decimals
// and a point ("110.5", "42", "0.3"); empty when it is not above 0.
QString ValorPixVenda(double valor);
