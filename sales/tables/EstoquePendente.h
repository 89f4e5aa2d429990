#pragma once
// The stock a sale item takes before it is stored: the screens that hold
// pending items (the table order entry, the delivery item picker) take an
// item's stock when the item is added and must give back exactly that when the
// item is dropped, or hand it over to the stored item when it is confirmed.
//
//   RetiradaEstoque r = RetirarEstoque(c, {.idVenda = 700, .idMaterial = 12, .idSetor = 2, .quantidade = 3});
//   ...
//   DevolverEstoque(c, 700, r, "ESTORNO DE ITEM DA VENDA X-BURGUER");  // dropped: the same back
//   VincularRetiradas(c, 700, 14, {r});                                // stored as item 14
//
// A taking is the product, the stock sector and the quantity that left, with
// the id of the movement that took it (0 when a composition dialog took it:
// only what it took is known). Movements of a pending item name the sale but no
// item (the pending number is not the stored one); when the item is stored its
// own movements are given the stored item number, so that a later cancellation
// finds the sector the stock left from (shell/Cancelamento.h). A drop writes
// the return movement only: the stock-history line of a sold item is written
// once, when it is stored.
//
// Every movement goes through LancarMovimentoEstoque with the product's
// technical sheet, on the connection given; the caller's transaction holds it.
#include <QString>
#include <QVector>

#include "platform/db/Connection.h"

struct RetiradaEstoque {
  int idMaterial = 0;
  int idSetor = 0;
  double quantidade = 0;
  int idMovimento = 0;  // MOVIMENTOESTOQUE.id_movimento of the taking; 0 when a dialog took it
};

struct PedidoRetirada {
  int idVenda = 0;
  int idMaterial = 0;
  int idSetor = 0;
  double quantidade = 0;
  QString observacao{};
};

// Takes the quantity out of the sector (movement 'S', sale given, no item) and
// returns the taking. Raises on a database error, having taken nothing.
RetiradaEstoque RetirarEstoque(db::Connection& conexao, const PedidoRetirada& pedido);

// Puts one taking back: movement 'E' of the same product, sector and quantity
// for the sale, no item, with the note given. A taking of 0 moves nothing.
void DevolverEstoque(db::Connection& conexao, int idVenda, const RetiradaEstoque& retirada,
                     const QString& observacao);

// The item's own takings now belong to stored item `item` of the sale: their
// movements name it. Takings of a dialog (no movement known) stay as they are.
void VincularRetiradas(db::Connection& conexao, int idVenda, int item, const QVector<RetiradaEstoque>& retiradas);

// The total quantity of the takings of one product.
double QuantidadeRetirada(const QVector<RetiradaEstoque>& retiradas, int idMaterial);
