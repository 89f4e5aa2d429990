#pragma once
// What moves sales and items between tables: items into another table's sale
// (TfrmTransferenciaitem), a whole sale onto a free table
// (TfrmControleMesaJuntarTransferir), other tables' sales joined into one
// (TfrmControleMesaJuntar) and a guide linked to several tables
// (TfrmGuiaVariasMesas). The forms ask their questions first and call these.
//
// Each call is one transaction of the main connection. It takes the tables'
// locks (BloquearTabelaChave(c, "mesa", id), in ascending id order, then the
// rows), then the item locks of the sales it numbers items in
// (BloquearTabelaChave(c, "vendaitem", sale), ascending), the order the table
// opening and the order confirmation take them in. Under them it reads the
// sales and tables again: a destination that another terminal has meanwhile
// closed, moved or taken, or a source that is no longer open, is refused and
// nothing is written (`recusa` holds the message to show). A database error
// rolls everything back and reaches the caller.
//
// Logging, the upload marks and refreshing the screens are the caller's,
// after the call (ConcluirMovimentacao does the first two).
#include <QString>
#include <QVector>

// ----- items into another table's sale

struct ItemTransferido {
  int item = 0;           // ITE_001 of the source
  double quantidade = 0;  // what moves (the rest stays on the source)
};

struct TransferenciaItens {
  int idVendaOrigem = 0;
  int idMesaOrigem = 0;   // MES_001 of the source table; 0 for a sale without one
  int idMesaDestino = 0;  // MES_001 typed by the operator
  // The ticked rows, in list order. Every part of a fraction group one of them
  // belongs to moves too, whole.
  QVector<ItemTransferido> itens;
};

struct ResultadoMovimentacao {
  bool feito = false;
  QString recusa{};           // the refusal shown to the operator when not done
  int idVendaDestino = 0;     // the sale that received the items / the main sale
  bool origemCancelada = false;  // the source sale was left without rows and was cancelled
  QVector<int> vendasAlteradas;  // the sales to mark for upload afterwards
  QString log{};                 // the daily log line, when there is one
};

// The open sale of a destination table for item transfers (sale in state 4 or
// 8 that the table holds; tables of the session company other than
// `idMesaExcluida`), 0 when there is none. Read without a lock.
int VendaAbertaDaMesa(int idMesa, int idMesaExcluida);

// Moves the items: each ticked row (its quantity above 0 and not above what
// the source holds now) goes to the destination's open sale under the next
// item numbers, with its share of the discount and of the addition (by
// quantity, to the cent; the remainder stays on the source) and a copy of its
// add-ons; a row moved whole leaves the source with its add-ons, a row moved
// in part keeps the rest. Fraction groups get new group numbers of the
// destination. Refused when the prepayments in force on the source are more
// than what the source keeps. A source left without any item row is cancelled
// ("TRANSFERENCIA DE TODOS OS ITENS DA MESA") and its table freed. One history
// row per moved row; both sales' totals recomputed.
ResultadoMovimentacao TransferirItens(const TransferenciaItens& t);

// ----- a sale onto another table

// The free table with that number (MES_003) a sale may move to: of the session
// company, in state 4, holding no sale and with no open sale (8 or 21)
// pointing at it, and not numbered `nroMesaAtual`. Its MES_001, or 0.
int MesaLivreParaMover(int nroMesaDestino, int nroMesaAtual);

struct MovimentoVendaMesa {
  int idVenda = 0;
  int nroMesaAtual = 0;    // MES_003 of the table the sale is on
  int nroMesaDestino = 0;  // MES_003 typed
};

// Puts the sale (still open, 8 or 21) on the free destination table: the
// sale's table becomes the destination, the old table is freed, the
// destination holds the sale, one table-transfer history row.
// idVendaDestino is the sale; `idMesaDestino` receives the table's MES_001.
ResultadoMovimentacao MoverVendaMesa(const MovimentoVendaMesa& m, int* idMesaDestino = nullptr);

// ----- other tables' sales joined into one

struct JuncaoMesas {
  int idVendaPrincipal = 0;
  QString descricaoPrincipal{};  // as the map shows it (its number when it is a whole number)
  QVector<int> vendas;           // the sales joined into it, in list order
};

// Each sale joined (still an open table sale on its table) gives the main
// sale its active items, numbered after the main sale's and with new group
// numbers, with their add-ons; its prepayments, its advance cash movements,
// its discounts (DESCONTO_TOTAL, VEN_007 and its VENDADESCONTO rows). The
// copied items leave it with their add-ons (its cancelled items stay for the
// record); it is cancelled ("JUNCAO DE MESA") and its table freed. One item
// history row per sale joined; the main sale's total recomputed.
ResultadoMovimentacao JuntarVendas(const JuncaoMesas& j);

// ----- a guide on several tables

// Links the guide to each table's sale: a table without a sale gets a new one
// with the guide (AbrirVendaMesa), the sale a table holds gets the guide.
// vendasAlteradas: the sales linked.
ResultadoMovimentacao VincularGuiaMesas(int idGuia, const QVector<int>& mesas);

// After the commit: the log line and the upload marks of the sales changed.
void ConcluirMovimentacao(const ResultadoMovimentacao& r);
