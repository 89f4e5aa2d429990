#pragma once
// Stock movements: every change of a stock quantity goes through
// LancarMovimentoEstoque (sales and their cancellations, returns, purchase
// invoices, manual movements, sector transfers, the stock adjustment screen and
// the product records). One call writes the movement row, changes the
// quantity of the item in one stock sector, keeps the product's price and
// cost, and on request moves the ingredients of the product's technical sheet.
// Products (kind "M") move in MOVIMENTOESTOQUE and SETOR_ESTOQUE_MATERIAL by
// their mat_001; ingredients (any other kind) in MOVIMENTO_ESTOQUE_COMPOSICAO
// and SETOR_ESTOQUE_COMPOSICAO by their id_composicao, an id space of their
// own. RegistrarHistoricoEstoque writes the line of the stock-history report;
// callers call it beside the movement.
//
// All routines work for the session company (Projeto.iEmp) and record the
// session user (Projeto.iUsuario). Each has a form that takes the connection it
// runs on and the form that runs on the main connection. They open no
// transaction of their own for the caller and let database errors through; a
// caller that needs all-or-nothing wraps the calls in a db::TransactionScope on
// that connection (see docs/database.md, "Transactions").
#include <QDateTime>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

// The date argument that stands for "now" (the value 1 of the older date type,
// 31/12/1899 00:00): the movement records the local date and time of the call.
QDateTime DataHoraAtualMovimento();

// One stock movement:
//   LancarMovimentoEstoque(conexao, {.idMaterial = 12, .sTipoMovimento = "S", .sObservacao = "VENDA",
//                                    .dQuantidade = 2, .idVenda = 700, .bMovimentarComposicao = true});
// Movement type "E" adds to the sector stock, any other text subtracts. Kind
// "M" is a product moved for itself (its price and cost columns are kept; a
// sale above 0 also keeps its margin as it is; a cost above 0 is also its new
// mat_012; the sale price is the new mat_008 when bAtualizarPrecoVenda and
// above 0). Any other kind is an ingredient: it never touches MATERIAIS, has no
// technical sheet to follow, and without a sector moves in its own
// (COMPOSICAO.id_setor). Supplier, sectors, sale and item of 0 or less are
// stored as NULL; a movement without a sector changes the sector-0 row; the
// destination sector is recorded only.
struct MovimentoEstoque {
  int idMaterial = 0;
  QString sTipoMovimento{};
  QString sObservacao{};
  double dQuantidade = 0.0;  // positive
  int idVenda = 0;
  int idVendaItem = 0;
  QString sTipo = QStringLiteral("M");
  bool bMovimentarComposicao = false;  // move the ingredients of the product's technical sheet
  int idFornecedor = 0;
  double dValorCusto = 0.0;
  double dValorVenda = 0.0;
  QDateTime dData = DataHoraAtualMovimento();  // now
  bool bAtualizarPrecoVenda = false;
  int idSetor = 0;
  int idSetorDestino = 0;
  int idNotaEntrada = 0;  // purchase invoice
  // Who moved the stock: 0 records the session user. A supervisor who signed
  // for the movement (a sector transfer) is recorded in his own name.
  int idUsuario = 0;
};
void LancarMovimentoEstoque(db::Connection& conexao, const MovimentoEstoque& movimento);
// The same on the main connection with the values in this order: item id,
// movement type, note, quantity, user (not used: the session user is
// recorded), sale id, sale item number, kind, move the technical sheet,
// supplier, cost, sale price, date and time (DataHoraAtualMovimento() for now),
// update the sale price, stock sector, destination sector and purchase invoice.
void LancarMovimentoEstoque(int idMaterial, const QString& sTipoMovimento, const QString& sObservacao, double dQuantidade,
                            int idUsuario, int idVenda, int idVendaItem, const QString& sTipo, bool bMovimentarComposicao,
                            int idFornecedor, double dValorCusto, double dValorVenda, const QDateTime& dData,
                            bool bAtualizarPrecoVenda, int idSetor, int idSetorDestino, int idNotaEntrada);

// One HISTORICO_ESTOQUE line: type "ENTRADA", "SAIDA" or "ZERAR", the module
// that moved the stock, product, quantity, total, cost, supplier, sale and item
// (-1 where there is none, stored as given) and the note (first 200
// characters). USUARIO is the session user, DATA the local date and time.
void RegistrarHistoricoEstoque(db::Connection& conexao, const QString& sTipo, const QString& sModulo, int idProduto,
                               double dQuantidade, double dTotal, double dCusto, int idFornecedor, int idVenda,
                               int idVendaItem, const QString& sObservacao);
void RegistrarHistoricoEstoque(const QString& sTipo, const QString& sModulo, int idProduto, double dQuantidade,
                               double dTotal, double dCusto, int idFornecedor, int idVenda, int idVendaItem,
                               const QString& sObservacao);

// The same lines for a caller that sends them inside a statement of its own
// (a WITH part beside the item they belong to, or several lines at once):
// the INSERT of `linhas` lines with the parameters :Hn_TIPO ... of line n,
// and their values.
struct LinhaHistoricoEstoque {
  QString sTipo, sModulo;
  int idProduto = 0;
  double dQuantidade = 0, dTotal = 0, dCusto = 0;
  int idFornecedor = -1, idVenda = 0, idVendaItem = 0;
  QString sObservacao{};
  int idUsuario = 0;   // 0: the session user
  QDateTime dData{};   // invalid: now
};
QString SqlHistoricoEstoque(int linhas);
void ValoresHistoricoEstoque(db::Query& q, int linha, const LinhaHistoricoEstoque& l);

// mat_018 = (mat_008 / (mat_012 + mat_006) - 1) x 100 when price and cost are
// both above 0; otherwise nothing is written.
void AtualizarMargemProduto(db::Connection& conexao, int idProduto);
void AtualizarMargemProduto(int idProduto);

// Cost of the technical sheet (mat_006) and margin of every product whose sheet
// holds the ingredient.
void RecalcularCustoComposicao(db::Connection& conexao, int idComposicao);
void RecalcularCustoComposicao(int idComposicao);

// Sum of the ingredients' cost (COMPOSICAO.valor_custo) times their quantity in
// the product's technical sheet; 0 when the sheet is empty.
double CustoComposicao(db::Connection& conexao, int idProduto);
double CustoComposicao(int idProduto);

// True when the session company forbids selling below zero: the settings
// screen's "Não permitir vender produto com estoque zerado"
// (EMPRESAS.config_vende_estoque_negativo true). A missing company row forbids
// nothing. The sale screens test it before they insert an item.
bool BloquearEstoqueNegativo(db::Connection& conexao);
bool BloquearEstoqueNegativo();
