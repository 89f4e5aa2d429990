#pragma once
// A transfer of stock between two sectors of the company, without a window:
// the ticket the supervisor signs, its line width, and the writing of the
// transfer (every item's exit from its origin and entry into its destination,
// each with its stock-history line, all or nothing).
#include <QDateTime>
#include <QString>
#include <QVector>
#include <stdexcept>

#include "platform/db/Connection.h"

// One item of a transfer: a product (kind "M") or an ingredient (kind "C").
struct ItemTransferencia {
  int idProduto = 0;
  QString tipoMaterial = QStringLiteral("M");
  QString descricao{};
  int idSetorOrigem = 0;
  int idSetorDestino = 0;
  double quantidade = 0.0;
};

// The ticket's line width with the cashier printer's older settings file
// (CONF/IMP_CAIXA.xml) next to the program: the terminal setting COLUNAS;
// without that file 48. A missing key, or a width too narrow for the ticket's
// columns (below LARGURA_MINIMA_TICKET_TRANSFERENCIA), also gives 48.
constexpr int LARGURA_MINIMA_TICKET_TRANSFERENCIA = 15;
int LarguraTicketTransferencia();
// The same rule for a width already read (0 for a missing key).
int LarguraTicketTransferencia(int colunasLidas);

// The transfer ticket in the printer tag language, lines separated by CR LF,
// `colunas` characters wide: the heading with origin, destination, the
// responsible user and the date and time, one line per item (its description
// cut or padded to colunas - 11, the quantity with three decimals right-aligned
// in 11), room for the signature, and the cut.
QString MontarTicketTransferencia(const QString& origem, const QString& destino, const QString& responsavel,
                                  const QDateTime& data, const QVector<ItemTransferencia>& itens, int colunas);

// Raised when the origin sector no longer holds the quantity of an item (another
// terminal moved it since the item was listed). Nothing was written.
class EstoqueInsuficienteTransferencia : public std::runtime_error {
 public:
  explicit EstoqueInsuficienteTransferencia(const ItemTransferencia& item);
  ItemTransferencia item;
};

// Writes the transfer in one transaction on the connection: for each item, in
// order, its exit from the origin (recording the destination) and its entry
// into the destination, both dated `data` and recorded for `idUsuario`, and the
// stock-history lines "SAIDA" and "ENTRADA" of module "TRANSFERENCIA" (one
// moment of writing for all of them). Each origin's stock row is held while the
// transaction lasts and must still hold the item's quantity.
void GravarTransferenciaEstoque(db::Connection& conexao, const QVector<ItemTransferencia>& itens, const QDateTime& data,
                                int idUsuario);
