/*
 * Works out an order's delivery fee in two layers: small SQL lookups bound to one company and
 * customer, and rule functions that choose among them by the address key. The rules keep no state
 * and call a lookup only when their branch needs it. The form's last computed fee is passed into
 * RecalcularTaxaPedido and comes back in its result.
 */
#include "delivery/TaxaEntrega.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

double naoNegativa(double v) { return std::max(0.0, v); }

// Nullopt means no row; a row without a fee comes back as 0 because the queries coalesce, and some
// rules treat the two differently.
std::optional<double> decimalOuNada(db::Connection& c, const QString& sql, const QVariantList& p) {
  auto q = AbrirConsulta(c, sql, p);
  if (q->Eof()) return std::nullopt;
  return q->Fields(0).AsFloat();
}

}  // namespace

ConsultasTaxaEntrega ConsultasTaxaEntregaBanco(db::Connection& conexao, int idCliente) {
  // The lambdas keep a pointer to the connection, so it must outlive them; company and customer
  // are copied, so a later change of session company does not reach them.
  db::Connection* c = &conexao;
  const int empresa = Projeto.iEmp;
  ConsultasTaxaEntrega r;
  // District ids repeat per company: the address's district is the session company's.
  r.taxaBairroEndereco = [c, empresa](int idEndereco) {
    return decimalOuNada(*c,
                         QStringLiteral("select coalesce((select b.bai_003 from bairro b where b.bai_001 = e.bairro"
                                        " and b.emp_001 = :empresa), 0) from clientes_enderecos e where e.id = :id"),
                         ArrayDeVariant(empresa, idEndereco));
  };
  r.taxaBairroCliente = [c, empresa, idCliente]() {
    return decimalOuNada(*c,
                         QStringLiteral("select coalesce((select b.bai_003 from bairro b where b.bai_001 = cl.bai_001"
                                        " and b.emp_001 = :empresa), 0) from clientes cl"
                                        " where cl.cli_001 = :cliente and cl.emp_001 = :empresa"),
                         ArrayDeVariant(empresa, idCliente));
  };
  r.taxaDeliveryCliente = [c, empresa, idCliente]() {
    // A stored district fee of 0 wins over the company default, since coalesce moves on only from
    // NULL.
    return decimalOuNada(*c,
                         QStringLiteral("select coalesce((select b.bai_003 from bairro b where b.bai_001 = cl.bai_001"
                                        " and b.emp_001 = :empresa),"
                                        " (select e.taxadeliverypadrao from empresas e where e.emp_001 = :empresa), 0)"
                                        " from clientes cl where cl.cli_001 = :cliente and cl.emp_001 = :empresa"),
                         ArrayDeVariant(empresa, idCliente))
        .value_or(0.0);
  };
  return r;
}

double TaxaInicialPedido(const ConsultasTaxaEntrega& c, bool modoNome, int clienteEndereco) {
  if (modoNome) return naoNegativa(c.taxaDeliveryCliente());
  if (clienteEndereco == -1) return 0;
  if (clienteEndereco > 0) return naoNegativa(c.taxaBairroEndereco(clienteEndereco).value_or(0.0));
  return naoNegativa(c.taxaDeliveryCliente());
}

std::optional<TaxaRecalculada> RecalcularTaxaPedido(const ConsultasTaxaEntrega& c, const SituacaoTaxaPedido& s) {
  if (s.modoAlterar || !s.editando) return std::nullopt;
  // Starting from the old computed fee lets pickup and key -1 charge 0 without losing it.
  TaxaRecalculada r{0, s.taxaCalculada};
  if (s.retiradaBalcao) return r;
  if (s.modoNome || s.clienteEndereco == 0) {
    const auto bairro = c.taxaBairroCliente();
    // A row that is found decides even with 0, so a main address in a district without fee costs
    // 0.
    r.taxa = bairro ? *bairro : c.taxaDeliveryCliente();
    r.taxaCalculada = r.taxa;
  } else if (s.clienteEndereco == -1) {
    r.taxa = 0;
  } else if (s.clienteEndereco > 0) {
    const double bairro = c.taxaBairroEndereco(s.clienteEndereco).value_or(0.0);
    // Here 0 does not stand: a district at 0 or a missing row falls back to the customer's fee,
    // say 6.00, where TaxaInicialPedido gives 0 for the same address.
    r.taxa = bairro > 0 ? bairro : c.taxaDeliveryCliente();
    r.taxaCalculada = r.taxa;
  } else {
    // Keys below -1, such as -99: a last fee of 7.50 is kept, while 0 asks for the customer's fee.
    r.taxa = s.taxaCalculada > 0 ? s.taxaCalculada : c.taxaDeliveryCliente();
  }
  r.taxa = naoNegativa(r.taxa);
  return r;
}

double TaxaEnderecoEscolhido(const ConsultasTaxaEntrega& c, int clienteEndereco) {
  if (clienteEndereco == -1) return 0;
  if (clienteEndereco > 0) return naoNegativa(c.taxaBairroEndereco(clienteEndereco).value_or(0.0));
  return naoNegativa(c.taxaDeliveryCliente());
}

double TaxaOriginalPedido(const ConsultasTaxaEntrega& c, bool temCliente, int clienteEndereco) {
  if (!temCliente) return 0;
  const auto achada = clienteEndereco > 0 ? c.taxaBairroEndereco(clienteEndereco) : c.taxaBairroCliente();
  return naoNegativa(achada ? *achada : c.taxaDeliveryCliente());
}
