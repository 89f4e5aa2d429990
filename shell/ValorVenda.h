#pragma once
// What a day's or a cash session's sales add up to, as every report reads it.
//
// A sale is worth its active items, plus what was added to it (the service
// fee, the delivery fee and the cover charges, all in ven_008) and the fee
// iFood adds, less its discount (desconto_total, or ven_007 where that is 0).
// Read from the items and those columns, the value is the same whichever
// closing form wrote the sale: the table closing keeps the service fee out of
// ven_009, the counter and delivery closings put their fees into it, so a sum
// of ven_009 leaves table fees out and ven_009 + ven_008 counts a delivery's
// fee twice.
//
// The sales that were made: closed (1) and active (4) sales, and scheduled
// orders marked finished (19 with finalizou_encomenda). Open, pre-billed,
// in-transit and cancelled sales are not sales yet.
#include <QString>

// SQL expression of a sale's value (double precision) for the sale alias `v`.
QString SqlValorVenda(const QString& v = QStringLiteral("v"));
// The fees of the sale inside that value: ven_008 less the cover charges.
QString SqlTaxasVenda(const QString& v = QStringLiteral("v"));
// SQL condition: the sale of alias `v` was made.
QString SqlVendaRealizada(const QString& v = QStringLiteral("v"));
// The courtesy payments (payment kind 19) of the sale of alias `v`: its sale
// receipts in the cash register.
QString SqlCortesiaVenda(const QString& v = QStringLiteral("v"));

// The average ticket: what the counted sales were worth less their courtesy,
// per sale, to the cent with halves to the even cent; 0.00 without sales.
double TicketMedio(double totalLiquido, long long quantidade);
