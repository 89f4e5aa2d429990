#pragma once
// The stored side of an incoming invoice's totals: reads the header's freight,
// insurance and products value and the items, spreads freight and insurance
// over the active items and writes the shares and the header totals back
// (fiscal/emission/CalculoNota.h does the arithmetic). Runs inside the caller's
// transaction, so the totals move with the item change that moved them.
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "fiscal/emission/CalculoNota.h"

namespace notafiscal {

// Locks the header row (select ... for update) and returns its state; -1 when
// there is no such invoice of the company. Writers of the items call it first
// inside their transaction.
int TravarNotaEntrada(db::Connection& c, int id_nota, int id_empresa);

// The items of an invoice of the company, in item order. `nota` names the
// header table, "nota_entrada" or "nota_saida" (its items are <nota>_item,
// keyed by id_<nota>); any other name is refused.
std::vector<ItemNota> LerItensNota(db::Connection& c, const QString& nota, int id_nota, int id_empresa);
inline std::vector<ItemNota> LerItensNotaEntrada(db::Connection& c, int id_nota, int id_empresa) {
  return LerItensNota(c, QStringLiteral("nota_entrada"), id_nota, id_empresa);
}

// Writes the freight and insurance shares of the items of the list.
void GravarRateioItens(db::Connection& c, const QString& nota, int id_nota, int id_empresa,
                       const std::vector<ItemNota>& itens);

// Puts the totals into the header fields of the same names.
void AplicarTotais(db::DataSet& cabecalho, const TotaisNota& t);

// Spreads freight and insurance over the items and writes the shares and the
// header totals of the invoice in `nota` ("nota_entrada" or "nota_saida").
// Returns the totals written.
TotaisNota GravarTotaisNota(db::Connection& c, const QString& nota, int id_nota, int id_empresa);
inline TotaisNota GravarTotaisNotaEntrada(db::Connection& c, int id_nota, int id_empresa) {
  return GravarTotaisNota(c, QStringLiteral("nota_entrada"), id_nota, id_empresa);
}

// Numbers the rows of one child table of the invoice 1..n again, in item
// order, after a removal: every item is raised by 10000 first, so no number
// is held twice on the way. Only the child tables of the two invoice kinds
// (<nota>_item, _doc_referenciado, _duplicata) are accepted.
void ReordenaItensNf(db::Connection& c, const QString& nota, const QString& tabela, int id_nota, int id_empresa);
inline void ReordenaItensNf(db::Connection& c, const QString& tabela, int id_nota, int id_empresa) {
  ReordenaItensNf(c, QStringLiteral("nota_entrada"), tabela, id_nota, id_empresa);
}

}  // namespace notafiscal
