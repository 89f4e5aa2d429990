#pragma once
// Incoming (purchase) invoices: the rules of their four tables without a form.
//
// NOTA_ENTRADA is the header, NOTA_ENTRADA_ITEM the items, NOTA_ENTRADA_DOC_REFERENCIADO
// the documents it refers to and NOTA_ENTRADA_DUPLICATA its instalments. An
// invoice is typed or imported in state 0 ("EM DIGITAÇÃO") and posted once
// (state 1, "LANÇADA"): its active items enter stock sector 1 and each
// instalment becomes a payable (CPAGAR), all in one transaction. Posting and
// deletion are here so that the invoice list and the XML import share them.
//
// Every routine works for the session company (Projeto.iEmp).
#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "platform/db/Connection.h"

inline constexpr int SITUACAO_NOTA_EM_DIGITACAO = 0;
inline constexpr int SITUACAO_NOTA_LANCADA = 1;
// The stock sector purchases enter.
inline constexpr int SETOR_ESTOQUE_NOTA_ENTRADA = 1;

// "EM DIGITAÇÃO" for 0, "LANÇADA" for 1, empty for anything else.
QString TextoSituacaoNotaEntrada(int situacao);

// The state of a vehicle plate: empty, "EX" (abroad) or one of the 27
// Brazilian state codes.
bool UfPlacaValida(const QString& uf);

// ----- child rows (items, referenced documents, instalments)
// The three child tables; any other name raises std::invalid_argument.
bool TabelaFilhaNotaEntrada(const QString& tabela);
// Inserts a child row with the next number of its invoice (1 for the first),
// taken under the lock of the table and the invoice so two terminals never
// share one; `inserir` writes the row with that number. Returns the number.
int InserirItemNotaEntrada(db::Connection& conexao, const QString& tabela, int idNota,
                           const std::function<void(int item)>& inserir);
// After a child row was removed: the invoice's rows of that table numbered
// 1..n again in their order, all at once or not at all.
void RenumerarItensNotaEntrada(db::Connection& conexao, const QString& tabela, int idNota);

// ----- the list's filter
enum class TipoDataNotaEntrada { Entrada, Emissao };
struct FiltroNotaEntrada {
  TipoDataNotaEntrada tipoData = TipoDataNotaEntrada::Entrada;
  QDate inicio, fim;        // the end day is included whole
  int idFornecedor = 0;     // 0: every supplier
  int situacao = -1;        // -1 "Todas", 0 "Em digitação", 1 "Lançada"
  QString cfop;             // empty: every CFOP
};
// The list query with the reserved line the filter replaces.
QString SqlListaNotaEntrada();
// The text that takes the reserved line and the values of its parameters
// (data_inicio, data_fim and, with a CFOP, cfop).
struct CondicaoNotaEntrada {
  QString where;
  QVariantMap parametros;
};
CondicaoNotaEntrada MontarFiltroNotaEntrada(const FiltroNotaEntrada& filtro);

// ----- posting
// One item row as posting enters it into stock.
struct ItemLancamentoNota {
  int idNota = 0;
  int idProduto = 0;  // the product (kind 'M') or the ingredient (any other kind)
  double quantidade = 0.0;
  int idFornecedor = 0;
  QString tipoItem = QStringLiteral("M");
  double valorUnitario = 0.0;
  double valorVenda = 0.0;
  int idSetor = 0;  // the sector it moves in; 0: the one given to LancarEstoque
};
// Moves each row in the sector: the movement (its note "Nota: ", for an exit
// "Exclusão da nota: ", and the invoice id) and its stock-history line
// ("ENTRADA" for the kind "E", "SAIDA" for "S"), recorded in the user's name. An exit changes no product's cost.
// Runs on the caller's transaction.
void LancarEstoque(db::Connection& conexao, const QVector<ItemLancamentoNota>& itens, const QString& tipoMovimento,
                   int idUsuario, int idNota, int idSetor = SETOR_ESTOQUE_NOTA_ENTRADA);

// The settings screen posting opens when no payables account is set (the
// access code, then the screen). Tests and the program may replace it; an
// empty function restores the default.
using AbridorConfiguracoes = std::function<void()>;
AbridorConfiguracoes DefinirAbridorConfiguracoes(AbridorConfiguracoes abridor);

// The payables account of purchases: the first 'COMPRAS' account that pays,
// else the default account of the settings (0 when none).
int ContaPagarNotaEntrada(db::Connection& conexao);

// Posts the invoice: its active items into stock, one payable per instalment,
// state 1. Everything is checked and the account found before the transaction
// starts; inside it the invoice row is locked and its state tested again, so
// two terminals posting at once give one posting. Shows the refusals itself
// ("Esta nota não possui itens!", "Esta nota já foi lançada!", the account
// messages). True when posted; a failed write raises with nothing written.
bool LancarNotaEntrada(db::Connection& conexao, int idNota, int idUsuario,
                       int idSetor = SETOR_ESTOQUE_NOTA_ENTRADA);

// ----- deletion
// Removes the invoice, its child rows and its open payables in one
// transaction; a posted invoice first takes back every entry its posting made
// (products and ingredients) with an exit movement of the invoice and its
// "SAIDA" history line, so the stock trail keeps both. Refused with a message,
// nothing written, while one of its payables is paid. True when deleted.
bool ExcluirNotaEntrada(db::Connection& conexao, int idNota, int idSetor = SETOR_ESTOQUE_NOTA_ENTRADA);
