#pragma once
// Prices of a sale item and the service charge ("comissão", 10 %) of table
// sales: the timed promotion price of a product, the discount of a category
// promotion, the split of a percentage discount into money, the company switch,
// the sale's service-charge columns, the total of the items that bear it and
// the data fix of the schema upgrade.
//
// Each routine has a form that takes the connection it runs on and the form
// that runs on the main connection; they work for the session company and let
// database errors through. The timed product promotions follow this computer's
// clock (app::agora()); the category promotions the server's (AgoraServidor(),
// shell/SqlHelpers.h).
#include <QString>

#include "platform/db/Connection.h"

// The price of the product's timed promotion that applies now; 0 when none
// applies, when the product's promotions are switched off (PROMO_ATIVA) or when
// the session company runs happy hour (b_happy_hour). A promotion row applies
// with a price above 0, today's weekday from its start day to its end day
// ("SEGUNDA" 1 ... "SABADO" 6, any other text Sunday 7) and the time from its
// start time (hh:nn:00) to its end time (hh:nn:59); of several, the last one
// read wins. A time text that is not a time ends the search with what was found
// so far.
double PrecoPromocional(db::Connection& conexao, int idProduto);
double PrecoPromocional(int idProduto);

// The discount (percent) of the first active category promotion (by
// id_promocao) of the session company for the server's weekday and the sale
// type ("M" table, "C" order slip, "D" delivery, "B" counter, any other the
// checkout). False, and dDesconto untouched, when none applies.
bool DescontoPromocaoCategoria(db::Connection& conexao, const QString& sTipoVenda, int idCategoria, double& dDesconto);
// Its query, for a caller that reads the promotion inside a statement of its
// own: `categoria` is the category's expression (a parameter or a column),
// :EMP the company; the first row is the promotion.
QString SqlDescontoPromocaoCategoria(db::Connection& conexao, const QString& sTipoVenda, const QString& categoria);
bool DescontoPromocaoCategoria(const QString& sTipoVenda, int idCategoria, double& dDesconto);

// Splits (addition + unit price x quantity) by the percentage into the discount
// and the item total after it, both in cents (halves to even); a difference of
// half a cent or more between the total and quantity x the unit price it gives
// is moved from the discount to the total, so the total divides into a unit
// price with two decimals.
void CalcularDescontoPercentualItem(double& dDesconto, double& dTotal, double dPercentual, double dQuantidade,
                                    double dValorUnitario, double dAcrescimo);

// 10 when the session company charges the service fee (EMPRESAS.TAXA_COMISSAO),
// else 0 (also when the company row is missing).
double PercentualTaxaServico(db::Connection& conexao);
double PercentualTaxaServico();

// fn_total_itens_comissao(sale, session company): the items that bear the charge.
double TotalItensComissao(db::Connection& conexao, int idVenda);
// The same for the company given (a worker passes the company of its copy of the session).
double TotalItensComissao(db::Connection& conexao, int idVenda, int idEmpresa);
double TotalItensComissao(int idVenda);
// VENDA.VALOR_COMISSAO of the sale (0 when NULL or no sale).
double BuscarValorComissaoVenda(db::Connection& conexao, int idVenda);
double BuscarValorComissaoVenda(int idVenda);
// VENDA.REVOGOU_COMISSAO / ALTEROU_COMISSAO of the sale (false when NULL or no sale).
bool VendaRevogouComissao(db::Connection& conexao, int idVenda);
bool VendaAlterouComissao(db::Connection& conexao, int idVenda);
bool VendaRevogouComissao(int idVenda);
bool VendaAlterouComissao(int idVenda);
// True when the user's commission scheme (USUARIOS.TIPO_COMISSIONAMENTO) is 1.
bool ComissionamentoTipo1(db::Connection& conexao, int idUsuario);
bool ComissionamentoTipo1(int idUsuario);

// Data fix of the schema upgrade: when the company adds the service charge
// (TAXAADICIONAL), every item of a closed or cancelled table sale that carries a
// charge (and had it not revoked) but whose own share is 0 or NULL gets
// PERC_COMISSAO 10 and VALOR_COMISSAO = 10 % of its total, rounded to cents
// (halves to even). The schema upgrade passes its own connection.
void RecalcularComissaoItens(db::Connection& conexao);
void RecalcularComissaoItens();
