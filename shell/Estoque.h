#pragma once
// Stock movements: every change of a stock quantity goes through
// LancarMovimentoEstoque (sales and their cancellations, returns, purchase
// invoices, manual movements, sector transfers, the stock adjustment screen and
// the product records). One call writes the MOVIMENTOESTOQUE row, changes the
// quantity of the item in one stock sector (SETOR_ESTOQUE_MATERIAL), keeps the
// product's price and cost, and on request moves the ingredients of the
// product's technical sheet. RegistrarHistoricoEstoque writes the line of the
// stock-history report; callers call it beside the movement.
//
// All routines work on the main connection for the session company
// (Projeto.iEmp) and record the session user (Projeto.iUsuario). They open no
// transaction of their own for the caller and let database errors through; a
// caller that needs all-or-nothing wraps the calls in a db::TransactionScope on
// the main connection (see docs/architecture.md, "Transactions").
#include <QDateTime>
#include <QString>

// The date argument that stands for "now" (the value 1 of the older date type,
// 31/12/1899 00:00): the movement records the local date and time of the call.
QDateTime DataHoraAtualMovimento();

// Movement type "E" adds to the sector stock, any other text subtracts. Kind
// "M" is a product moved for itself (its price and cost columns are kept);
// any other kind is an ingredient. Arguments, in this order: item id, movement
// type, note, quantity (positive), user (not used: the session user is
// recorded), sale id (a sale above 0 also keeps the product's margin as it
// is), sale item number, kind, move the technical sheet, supplier, cost (above
// 0 also the product's new mat_012), sale price (the new mat_008 when
// bAtualizarPrecoVenda and above 0), date and time (DataHoraAtualMovimento()
// for now), update the sale price, stock sector, destination sector (recorded
// only) and purchase invoice. Supplier, sectors, sale and item of 0 or less are
// stored as NULL; a movement without a sector changes the sector-0 row.
void LancarMovimentoEstoque(int idMaterial, const QString& sTipoMovimento, const QString& sObservacao, double dQuantidade,
                            int idUsuario, int idVenda, int idVendaItem, const QString& sTipo, bool bMovimentarComposicao,
                            int idFornecedor, double dValorCusto, double dValorVenda, const QDateTime& dData,
                            bool bAtualizarPrecoVenda, int idSetor, int idSetorDestino, int idNotaEntrada);

// One HISTORICO_ESTOQUE line: type "ENTRADA", "SAIDA" or "ZERAR", the module
// that moved the stock, product, quantity, total, cost, supplier, sale and item
// (-1 where there is none, stored as given) and the note (first 200
// characters). USUARIO is the session user, DATA the local date and time.
void RegistrarHistoricoEstoque(const QString& sTipo, const QString& sModulo, int idProduto, double dQuantidade,
                               double dTotal, double dCusto, int idFornecedor, int idVenda, int idVendaItem,
                               const QString& sObservacao);

// mat_018 = (mat_008 / (mat_012 + mat_006) - 1) x 100 when price and cost are
// both above 0; otherwise nothing is written.
void AtualizarMargemProduto(int idProduto);

// Cost of the technical sheet (mat_006) and margin of every product whose sheet
// holds the ingredient.
void RecalcularCustoComposicao(int idComposicao);

// Sum of the ingredients' sale price (mat_008) times their quantity in the
// product's technical sheet; 0 when the sheet is empty.
double CustoComposicao(int idProduto);

// True when the session company forbids selling below zero: the settings
// screen's "Não permitir vender produto com estoque zerado"
// (EMPRESAS.config_vende_estoque_negativo true). A missing company row forbids
// nothing. The sale screens test it before they insert an item.
bool BloquearEstoqueNegativo();
