#pragma once
// The writes of one insertion of the touch counter sale, without widgets: the
// item row, its add-on rows, the stock exits and history lines of the item and
// of its add-ons that are stock products, the terminal mark, and the parts of
// a package or kit. Everything goes to the connection given, inside the
// caller's transaction:
//
//   db::TransactionScope tx(c);
//   const int item = GravarItemBalcao(c, {.idVenda = 700, .idMaterial = 12, .qtde = 2, ...}, opcionais);
//   GravarPartesBalcao(c, 700, partes, 2);   // a package's parts, numbered after it
//   tx.commit();
//
// Numbers: each row takes the sale's highest ite_001 plus one, read under the
// sale's item lock (BloquearTabelaChave "vendaitem"), so two screens adding to
// one sale never share a number. Under that lock the sale must still be open
// on a counter screen (state 8, or 0 after a take-up); otherwise nothing is
// written and VendaBalcaoFechada is raised.
//
// Parts get no promotion, no add-ons, no stock exit and no history line: the
// package dialogs took their stock when the options were picked.
#include <QString>
#include <QVector>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "sales/entry/DialogosComposicao.h"

struct ItemBalcao {
  int idVenda = 0;
  int idMaterial = 0;
  double qtde = 0;
  double valorUnit = 0;
  double valorTotal = 0;
  QString tamanho{};
  bool vendaPorTamanho = false;
  QString observacao{};
  int codImpressora = 0;
  int itemFracionado = 0;  // 0: no fraction group (stored as null)
  double desconto = 0;     // the promotion's discount, already out of valorTotal
};

// The sale is no longer open for items (held, closed or cancelled elsewhere).
class VendaBalcaoFechada : public std::runtime_error {
 public:
  VendaBalcaoFechada() : std::runtime_error("Esta venda não está mais em aberto, verifique!") {}
};

// Writes the item with its add-ons and stock; returns its item number.
int GravarItemBalcao(db::Connection& c, const ItemBalcao& item, const QVector<OpcionalPendente>& opcionais);

// Writes the parts of a package or kit (each quantity times the multiplier, 1
// when not above 0), in order, each numbered after the last; touch_pai -1.
void GravarPartesBalcao(db::Connection& c, int idVenda, const QVector<PartePendente>& partes, double multiplicador);

// Gives back what a package dialog took for its parts (when its insertion failed).
void DevolverPartesBalcao(db::Connection& c, int idVenda, const QVector<PartePendente>& partes);
