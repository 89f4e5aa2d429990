#pragma once
// The production tickets of the kitchen timer: every item still waiting for
// the timer (VENDAITEM.ite_011 'S', ite_008 'N', a sector above 0) of the
// session company's sales (ven_023 'N', type M, D, B or C) goes to the
// printer of its sector, one ticket per sale and sector, and an item whose
// product names a second printer (MATERIAIS.impressao2) also goes, alone, to
// that printer.
//
//   ImprimirTicketsProducao({.conexao = *c, .impressora = *p, .idEmpresa = sessao.iEmp}, true);
//
// A run reads everything on the connection it is given and prints on the
// printer object it is given, under the process-wide print lock of each
// ticket's session (ImpressoraPOS.h), so it belongs to a worker thread as well
// as to the GUI thread; it shows nothing and touches no widget.
//
// Printers: PIZZA, COZINHA, BAR, ESPETOS, OUTROS for sectors 1 to 5
// (MOBILE_PIZZA ... while IMPMOBILE_ATIVO is on), the extra printers from 6 on,
// the second printer's name in capitals. Widths come from the printer's
// COLUNAS, 42 laid out as 32 (LinhasProducao.h); ckImpressaoProducaoExpandido
// prints the header and item lines expanded in 24 characters. With
// CKREPLICAIMPRESSAOCOZINHA every printer of a sale gets the waiting items of
// all the sale's sectors. Sectors 1 to 3 print the production report
// (RelatorioProducao.h) where their CXMODOIMPBALCAO, CXMODOIMPCOZINHA or
// CXMODOIMPBAR setting is not 1; the settings reader always gives 1 for these
// keys, so they print the text ticket. edQtdeViasProducao copies of each.
//
// Marks: after the last ticket, an item is marked printed (ite_008 'S',
// ite_011 'N', quantidade_impressao 0) when the ticket of its own sale and
// sector printed. A ticket that could not be composed or printed, or whose
// printer the set-up refused, leaves its items waiting ('S'): the next run
// prints them. A printer that failed is not tried again in the same run. A
// second-printer ticket changes no mark: its item belongs to its own sector's
// ticket, and holding it back would print that ticket again at every run.
#include <QString>
#include <QVector>

#include "printing/RelatorioProducao.h"

namespace db {
class Connection;
}
namespace dev {
class PosPrinter;
}

// One composed ticket.
struct TicketProducaoTimer {
  int idVenda = 0;
  int setor = 0;
  QString impressora{};          // impressoras.ini section
  bool segundaImpressora = false;
  bool relatorio = false;        // the production report instead of the text
  QString texto{};               // the text ticket, footer and "</corte>" included
  RelatorioProducao dadosRelatorio{};
  QVector<int> itens{};          // the items it delivers to their own sector's printer
  QString erro{};                // composing it failed: why
};

struct LoteProducaoTimer {
  int copias = 1;  // edQtdeViasProducao, at least 1
  QVector<TicketProducaoTimer> tickets{};
};

// Reads the waiting items and composes every ticket of one run, in print
// order (each sale and sector, sectors of a sale ascending, then the
// second-printer tickets); prints and marks nothing. With obsAntiga the note
// and add-on lines come from the older add-on table (the timer's choice).
LoteProducaoTimer MontarTicketsProducaoTimer(db::Connection& conexao, int idEmpresa, bool obsAntiga);

// What one run prints with: its own connection and printer object, and the
// session company as the run copied it when it started.
struct ExecucaoProducao {
  db::Connection& conexao;
  dev::PosPrinter& impressora;
  int idEmpresa = 1;
};

// How one ticket went.
struct ResultadoTicketProducao {
  int idVenda = 0;
  QString impressora{};
  bool segundaImpressora = false;
  bool impresso = false;
  bool recusada = false;  // the printer set-up refused the printer: nothing was sent
  QString erro{};         // why it did not print
  // "Não foi possível imprimir os pedidos na impressora <name>" CR LF "Detalhes do erro: <erro>".
  QString mensagem() const;
};

// One run: composes, prints each ticket, marks what printed. Returns how each
// ticket went, in print order. Database errors of the reading or the marks
// reach the caller (nothing is marked then).
QVector<ResultadoTicketProducao> ImprimirTicketsProducao(const ExecucaoProducao& execucao, bool obsAntiga);

// An imported online order's items, released for the direct production print:
// for every item of the sale in the company, ite_013 = the product's mat_021,
// ite_011 'D', ite_008 'N' and quantidade_impressao = ite_002.
void MarcarItensParaProducao(db::Connection& conexao, int idEmpresa, int idVenda);
// The same on the main connection, for the session company.
void MarcarItensParaProducao(int idVenda);
// Production skipped: the sale's items of the session company not yet printed
// (ite_008 'N') count as printed (ite_011 'N', ite_008 'S'); nothing prints.
void MarcarProducaoDispensada(int idVenda);
