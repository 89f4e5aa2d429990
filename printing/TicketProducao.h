#pragma once
// The production tickets of one sale: every item released for production and
// not yet printed goes, once, to the printer of its sector (VENDAITEM.ite_013),
// and an item whose product names a second printer (MATERIAIS.impressao2)
// also goes, alone, to that printer.
//
//   ImprimePedidoProducaoDiretaNovo(idVenda, false);   // after confirming items
//   ImprimePedidoProducaoDiretaNovo(idVenda, true);    // a reprint the caller marked
//
// The caller marks the items to print: ite_011 = 'D', ite_008 = 'N' (for a
// reprint also quantidade_impressao and ite_013). Only sales with
// ven_023 = 'N' of type M, D, B or C are printed.
//
// Layouts: the standard ticket, one per printer and call; and, with the
// setting PRODUCAO_TICKET, the ticket layout of counter sales (and of every
// second-printer ticket): one ticket per unit of each item. Widths come from
// the printer's COLUNAS (42 laid out as 32); ckImpressaoProducaoExpandido
// prints the header and item lines expanded in 24 characters.
//
// Choice and marks: the tickets are composed from the items read once, before
// anything prints. With CKREPLICAIMPRESSAOCOZINHA every printer of the sale
// gets one ticket with the pending items of all the sale's sectors. After the
// last ticket an item is marked printed (ite_008 'S', ite_011 'N',
// quantidade_impressao 0) when the printer of its own sector printed every
// ticket that carried it there; the items of a printer that could not be set
// up or failed stay pending for the next call or a reprint (a repeated ticket
// is better than a lost one). A printer that failed is not tried again in the
// same call; the failure goes to the daily log, a set-up failure to the status
// bar, and a print error to one message per printer after the last ticket.
// An item without a sector that has a second printer is marked once that
// ticket printed (it would print there at every call otherwise).
//
// Runs on the GUI thread on the main connection, through the print session of
// ImpressoraPOS.h (each ticket under the process-wide print lock).
#include <QString>
#include <QVector>

// One ticket as it goes to its printer.
struct TicketProducao {
  QString impressora{};       // impressoras.ini section
  QString texto{};            // the whole text, ending with "</corte>"
  QVector<int> itens{};       // items this ticket delivers to the printer of their own sector
  bool padrao = true;         // the standard layout (its text goes to the daily log)
  bool segundaImpressora = false;
};

// Every ticket of one call, in print order, and what the call needs to print them.
struct PlanoProducao {
  int idVenda = 0;
  int copias = 1;                   // edQtdeViasProducao, at least 1
  QVector<TicketProducao> tickets{};
};

// Composes the tickets of the session company's sale without printing or
// marking anything.
PlanoProducao MontarTicketsProducao(int idVenda, bool reimpressao, bool obsAntiga = false);

// Prints the tickets, each `copias` times on its printer (and once on each
// fixed production printer with IMPRESSORA_REPLICAR_PRODUCAO), marks the items
// whose tickets printed, and tells of the printers that failed. Returns the
// items marked.
QVector<int> ImprimirPlanoProducao(const PlanoProducao& plano);

// Prints the production tickets of the sale and marks what printed. With
// obsAntiga the note and add-on lines come from the older add-on table
// (DefineObsAntigo). Errors of reading the sale reach the caller before
// anything prints.
void ImprimePedidoProducaoDiretaNovo(int id_venda, bool reimpressao, bool obsAntiga = false);
