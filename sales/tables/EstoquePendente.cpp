/*
 * Moves stock out for an item that is not stored yet and records enough to reverse it or to attach
 * it later. RetirarEstoque produces the record, and DevolverEstoque or VincularRetiradas consumes
 * it.
 */
#include "sales/tables/EstoquePendente.h"


#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

RetiradaEstoque RetirarEstoque(db::Connection& conexao, const PedidoRetirada& p) {
  RetiradaEstoque r{.idMaterial = p.idMaterial, .idSetor = p.idSetor, .quantidade = p.quantidade};
  // A zero or negative quantity moves nothing, yet the record still comes back with idMovimento 0,
  // so callers that rely on a taking's position in their list keep it.
  if (p.quantidade <= 0) return r;
  // The movement and the id lookup share this connection and transaction. currval is kept per
  // database session, so other terminals' inserts do not affect it, but it has to run before
  // anything else here inserts into the table.
  db::TransactionScope tx(conexao);
  LancarMovimentoEstoque(conexao, {.idMaterial = p.idMaterial,
                                   .sTipoMovimento = QStringLiteral("S"),
                                   .sObservacao = p.observacao,
                                   .dQuantidade = p.quantidade,
                                   .idVenda = p.idVenda,
                                   .bMovimentarComposicao = true,
                                   .idSetor = p.idSetor});
  // The product's own movement is the last row this session put into
  // MOVIMENTOESTOQUE (its ingredients move in a table of their own).
  BuscarInteiro(conexao, r.idMovimento,
                QStringLiteral("select currval(pg_get_serial_sequence('movimentoestoque', 'id_movimento'))"));
  tx.commit();
  return r;
}

// Opens no transaction of its own: to return several takings as a unit, the caller wraps the calls
// in one scope.
void DevolverEstoque(db::Connection& conexao, int idVenda, const RetiradaEstoque& r, const QString& observacao) {
  if (r.quantidade <= 0) return;
  LancarMovimentoEstoque(conexao, {.idMaterial = r.idMaterial,
                                   .sTipoMovimento = QStringLiteral("E"),
                                   .sObservacao = observacao,
                                   .dQuantidade = r.quantidade,
                                   .idVenda = idVenda,
                                   .bMovimentarComposicao = true,
                                   .idSetor = r.idSetor});
}

void VincularRetiradas(db::Connection& conexao, int idVenda, int item, const QVector<RetiradaEstoque>& retiradas) {
  for (const RetiradaEstoque& r : retiradas) {
    if (r.idMovimento <= 0) continue;
    // The sale and company in the condition keep a wrong movement id from relabelling another
    // sale's movement.
    ExecutarSQLParametros(conexao,
                          QStringLiteral("update movimentoestoque set id_vendaitem = :ITE where id_movimento = :MOV "
                                         "and id_venda = :VEN and id_empresa = :EMP"),
                          ArrayDeVariant(item, r.idMovimento, idVenda, Projeto.iEmp));
  }
}

// Adds up repeated takings: 2 and 1.5 of the same product give 3.5, and a product not in the list
// gives 0.
double QuantidadeRetirada(const QVector<RetiradaEstoque>& retiradas, int idMaterial) {
  double total = 0;
  for (const RetiradaEstoque& r : retiradas)
    if (r.idMaterial == idMaterial) total += r.quantidade;
  return total;
}
