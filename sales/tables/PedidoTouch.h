#pragma once
// Writing one ordering round of the touch table and order-slip map: the rows
// the touch insertion dialog collected (cdsItensInseridos and its add-ons
// cdsOpcionaisInseridos) become the sale's items in one transaction of the
// main connection, so a failure stores nothing and the round can be confirmed
// again.
//
// Under the sale's item lock (BloquearTabelaChave(c, "vendaitem", sale)) and
// its row lock, with the sale still open (state 8), the round takes the next
// item number (highest ITE_001 plus 1) and one order number for all its rows
// (highest NUMERO_PEDIDO plus 1). A row is added to an equal item when
// grouping is on and both are plain (no add-ons, no fraction group, no
// observation, no discount; same product, unit value and size): the item grows
// and is marked again for the production cycle ('S', not printed), printing
// only what was not printed yet. Any other row is a new item ('S', 'N') with
// its add-ons; the parts of a fraction group get a group number of the sale's
// own. Each row takes its quantity (a fraction part its share) from the
// product's stock sector, with one "SAIDA" history line of module "MESAS";
// then fn_calcula_total_venda and the upload mark.
#include <QString>
#include <stdexcept>

namespace db {
class DataSet;
}

struct RodadaPedidoTouch {
  int idVenda = 0;
  int idGarcom = 0;       // GAR_001 of the new items (0: NULL)
  bool agrupar = false;   // CKAGRUPARITENSIGUAISMESA / ...COMANDA of the sale's kind
};

struct ResultadoPedidoTouch {
  int numeroPedido = 0;
  int inseridos = 0;  // new VENDAITEM rows
  int agrupados = 0;  // rows added to an existing item
};

// The sale is no longer open (closed, cancelled or deleted on another terminal).
class VendaNaoAbertaErro : public std::runtime_error {
 public:
  VendaNaoAbertaErro() : std::runtime_error("A venda não está mais aberta, verifique...") {}
};

// `itens` and `opcionais` have the fields of the insertion dialog's sets; their
// cursors move. Raises on any database error (nothing kept) and
// VendaNaoAbertaErro when the sale is not in state 8.
ResultadoPedidoTouch GravarPedidoTouch(const RodadaPedidoTouch& rodada, db::DataSet& itens, db::DataSet& opcionais);
