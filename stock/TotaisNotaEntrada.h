#pragma once
// The stored side of an incoming invoice's totals: reads the header's freight,
// insurance and products value and the items, spreads freight and insurance
// over the active items and writes the shares and the header totals back
// (stock/CalculoNotaEntrada.h does the arithmetic). Runs inside the caller's
// transaction, so the totals move with the item change that moved them.
#include <QString>

#include "platform/db/Connection.h"
#include "stock/CalculoNotaEntrada.h"

namespace nfentrada {

// Locks the header row (select ... for update) and returns its state; -1 when
// there is no such invoice of the company. Writers of the items call it first
// inside their transaction.
int TravarNotaEntrada(db::Connection& c, int id_nota, int id_empresa);

// The items of the invoice and company, in item order.
std::vector<ItemNota> LerItensNotaEntrada(db::Connection& c, int id_nota, int id_empresa);

// Spreads freight and insurance over the items and writes the shares and the
// header totals. Returns the totals written.
TotaisNota GravarTotaisNotaEntrada(db::Connection& c, int id_nota, int id_empresa);

// Numbers the rows of one child table of the invoice 1..n again, in item
// order, after a removal. Only the three child tables are accepted.
void ReordenaItensNf(db::Connection& c, const QString& tabela, int id_nota, int id_empresa);

}  // namespace nfentrada
