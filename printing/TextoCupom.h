#pragma once
// The blocks shared by every printed text (receipts, bills, delivery slips,
// production tickets): texts in the POS printer's tag language ("</zera>",
// "<n>", "<e>", "</ce>" ...), lines ended by CR LF, laid out with the column
// helpers of shell/LayoutTexto.h.
#include <QString>

#include "shell/LayoutTexto.h"

namespace db {
class Connection;
class DataSet;
}

// ----- receipt blocks (database)
// The data in them (names, addresses, phones, order numbers) goes through
// dev::EscaparTagsPos: its tags print as text. MontarEnderecoCupom leaves that to its caller.
// Each block that reads the database runs on the connection given (a worker's
// own) or, without one, on the main connection.

// The customer block of a receipt. tipoCupom: "P" checkout, "D" delivery,
// empty for counter and table receipts. qrVenda is the caller's sale query and
// must have a text field "bairro" (the sale's district); without it only the
// closing "</n>" is written. Empty for a sale without customer.
QString MontarDadosClienteCupom(db::Connection& conexao, int idVenda, db::DataSet* qrVenda, const QString& tipoCupom);
QString MontarDadosClienteCupom(int idVenda, db::DataSet* qrVenda, const QString& tipoCupom);
// "ENDEREÇO: " street "," number " - " district " " complement " " city " "
// reference, in lines of at most 24 characters broken at blanks.
QString MontarEnderecoCupom(const QString& rua, const QString& complemento, const QString& numero,
                            const QString& referencia, const QString& cidade, const QString& bairro);
// With garcons: appends CR LF "Garçom: " + the waiters' names joined by "," +
// CR LF (nothing when the sale has none). Without: replaces the text with the
// attendant line of the user who opened the sale, after a dashed line when
// comSeparador is set.
void MontarGarconsAtendenteCupom(db::Connection& conexao, int idVenda, bool garcons, bool comSeparador, QString& texto);
void MontarGarconsAtendenteCupom(int idVenda, bool garcons, bool comSeparador, QString& texto);
// The order channel line: "Pedido IFOOD - <id>" (channel 1) or "Pedido SITE - <id>"
// (channel 2) with CR LF, when the sale carries an online order number; the
// flags tell the channel.
void MontarLinhaOrigemPedido(db::Connection& conexao, int idVenda, bool& bIfood, bool& bSite, QString& texto);
void MontarLinhaOrigemPedido(int idVenda, bool& bIfood, bool& bSite, QString& texto);
// "** 2a. VIA" centred to the width and CR LF for a reprint; empty otherwise.
QString MontarLinhaSegundaVia(bool reimpressao, int largura);
// Walks the payments (field ID_FORMAPGTO) from the first row and stops on the
// first paid in cash (kind 1); false when none. The data set stays where the walk stopped.
bool PossuiPagamentoDinheiro(db::Connection& conexao, db::DataSet& pagamentos);
bool PossuiPagamentoDinheiro(db::DataSet& pagamentos);
// The same walk, stopping on the first payment method whose receipt carries the
// card-machine part (IMPRIMIR_MAQUINETA).
bool ImprimeMaquinetaPagamento(db::Connection& conexao, db::DataSet& pagamentos);
bool ImprimeMaquinetaPagamento(db::DataSet& pagamentos);
bool VendaComTaxaEntrega(db::Connection& conexao, int idVenda);
bool VendaComTaxaEntrega(int idVenda);
// CLIENTES.QTDE_COMPRA of the customer; 0 for an id of 0 or less.
int BuscarQuantidadeComprasCliente(db::Connection& conexao, int idCliente);
int BuscarQuantidadeComprasCliente(int idCliente);
