#pragma once
// The delivery fee of an order, by the rules the entry form applies, without
// the database: the lookups come in as functions, so the rules are tested on
// their own and the form gives them the database's.
//
// The keys of the delivery address (VENDA.cliente_endereco): -1 pickup at the
// counter, 0 the customer's main address, above 0 a clientes_enderecos.ID,
// -99 an order without customer.
//
// - TaxaInicialPedido: the fee a new order is inserted with.
// - RecalcularTaxaPedido: the fee after the address or the pickup changed
//   (nothing while an existing order is being changed, or the record is not
//   being edited).
// - TaxaEnderecoEscolhido: the fee of an address picked in the chooser.
// - TaxaOriginalPedido: the fee the fee box charges again when ticked.
// Every result is 0 or more: a negative fee counts as none.
#include <functional>
#include <optional>

namespace db {
class Connection;
}

struct ConsultasTaxaEntrega {
  // The fee of the district of that clientes_enderecos row (a district
  // without fee: 0); nullopt when the row is missing.
  std::function<std::optional<double>(int idEndereco)> taxaBairroEndereco;
  // The fee of the district of the customer's main address (0 when the
  // district has none); nullopt when the customer row is missing.
  std::function<std::optional<double>()> taxaBairroCliente;
  // The customer record's fee: its district's fee, else the company's
  // default, else 0; 0 without a customer row.
  std::function<double()> taxaDeliveryCliente;
};

// The lookups for that customer, in the session company, on the connection.
ConsultasTaxaEntrega ConsultasTaxaEntregaBanco(db::Connection& conexao, int idCliente);

// Rule A: name mode gives the customer's fee; -1 gives 0; above 0 the
// district fee of that address (0 when it is missing); 0, -99 and any other
// key the customer's fee.
double TaxaInicialPedido(const ConsultasTaxaEntrega& c, bool modoNome, int clienteEndereco);

struct SituacaoTaxaPedido {
  bool modoAlterar = false;   // an existing order being changed
  bool editando = true;       // the record is being edited
  bool retiradaBalcao = false;
  bool modoNome = false;
  int clienteEndereco = -1;
  double taxaCalculada = 0;   // the last fee computed in the form
};
struct TaxaRecalculada {
  double taxa = 0;
  double taxaCalculada = 0;   // the form's last computed fee afterwards
};
// Rule B: nullopt when nothing changes (change mode, not editing).
std::optional<TaxaRecalculada> RecalcularTaxaPedido(const ConsultasTaxaEntrega& c, const SituacaoTaxaPedido& s);

// Rule C: -1 gives 0; 0 the customer's fee; above 0 the district fee of that
// address (0 when it is missing); any other key the customer's fee.
double TaxaEnderecoEscolhido(const ConsultasTaxaEntrega& c, int clienteEndereco);

// The fee the box puts back: with a customer, the district fee of the address
// (above 0) or of the customer (0 or less), the customer's fee when that row is
// missing; without a customer 0.
double TaxaOriginalPedido(const ConsultasTaxaEntrega& c, bool temCliente, int clienteEndereco);
