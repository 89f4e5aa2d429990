/*
 * Turns a comma-joined list of sale ids into numbers, moves a group of sales to state 6 under one
 * courier, and sends the ready-for-pickup command of a single sale. The dispatch is all or
 * nothing: it locks the rows, compares those found open with the ids asked for, and writes only
 * when every id is among them. A caller therefore gets despachado, or a filled naoAbertas, or
 * neither when the list was empty. The pickup path works without a transaction: it asks the web
 * client first and writes to the sale only after an accepted status.
 */
#include "delivery/DespachoDelivery.h"

#include <QSet>

#include "common/ClienteIFood.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

QVector<int> IdsVendasDaLista(const QString& lista) {
  QVector<int> ids;
  QSet<int> vistos;
  for (const QString& parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = parte.trimmed().toInt(&ok);
    // "7, x,7,0,12" gives 7 and 12: x fails the conversion, the second 7 is already in vistos and
    // 0 is not above zero. Spaces around a number were trimmed before.
    if (!ok || id <= 0 || vistos.contains(id)) continue;
    vistos.insert(id);
    ids << id;
  }
  return ids;
}

namespace {

// The ids travel as one text parameter such as "7,12", which the SQL splits and casts back to
// int[]; the statement text stays the same for lists of any length.
QString textoIds(const QVector<int>& ids) {
  QStringList partes;
  for (int id : ids) partes << QString::number(id);
  return partes.join(QLatin1Char(','));
}

}  // namespace

ResultadoDespacho DespacharPedidos(db::Connection& conexao, int idEmpresa, int idEntregador, const QVector<int>& ids) {
  ResultadoDespacho r;
  if (ids.isEmpty()) return r;
  db::TransactionScope tx(conexao);
  // The rows locked in id order (two terminals dispatching overlapping lists
  // wait for each other instead of crossing), with what the writes rely on.
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select ven_001, coalesce(sit_001, 0), coalesce(canal, 0), "
                                        "coalesce(trim(pedido_ifood), '') from venda "
                                        "where ven_001 = any(string_to_array(:ids, ',')::int[]) and emp_001 = :emp "
                                        "order by ven_001 for update"),
                         ArrayDeVariant(textoIds(ids), idEmpresa));
  QSet<int> abertas;
  QStringList pedidosSite;
  for (; !q->Eof(); q->Next()) {
    const int situacao = q->Fields(1).AsInteger();
    // A sale in one of these states stays out of abertas and so ends up in naoAbertas. A null
    // state was read as 0 and counts as open.
    if (situacao == 1 || situacao == 2 || situacao == 3) continue;
    abertas.insert(q->Fields(0).AsInteger());
    if (q->Fields(2).AsInteger() == 2 && !q->Fields(3).AsString().isEmpty()) pedidosSite << q->Fields(3).AsString();
  }
  // Goes through the ids asked for, not the rows read, because an id without a row in this company
  // would otherwise go unnoticed.
  for (int id : ids)
    if (!abertas.contains(id)) r.naoAbertas << id;
  if (!r.naoAbertas.isEmpty()) return r;  // rolled back: nothing was written

  ExecutarSQLParametros(conexao,
                        QStringLiteral("update venda set id_entregador = :entregador, sit_001 = 6, "
                                       "data_saida = localtimestamp, motoboy_app_saiu = true "
                                       "where ven_001 = any(string_to_array(:ids, ',')::int[]) and emp_001 = :emp"),
                        ArrayDeVariant(idEntregador, textoIds(ids), idEmpresa));
  // The condition repeats the one that filled pedidosSite, so the sales emptied here are the ones
  // whose 'P' event follows.
  ExecutarSQLParametros(conexao,
                        QStringLiteral("update venda set retorno_despachar = '' "
                                       "where ven_001 = any(string_to_array(:ids, ',')::int[]) and emp_001 = :emp "
                                       "and coalesce(canal, 0) = 2 and coalesce(trim(pedido_ifood), '') <> ''"),
                        ArrayDeVariant(textoIds(ids), idEmpresa));
  for (const QString& pedido : pedidosSite) RegistrarEventoComandaWeb(conexao, QStringLiteral("P"), pedido);
  for (int id : ids) AtualizarStatusIntegracaoVenda(conexao, id, false);
  tx.commit();
  r.despachado = true;
  return r;
}

int ProntoRetiradaIFood(TClienteIFood& cliente, db::Connection& conexao, int idEmpresa, int idVenda) {
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select coalesce(trim(pedido_ifood), '') from venda "
                                        "where ven_001 = :ven and emp_001 = :emp"),
                         ArrayDeVariant(idVenda, idEmpresa));
  // A sale that is not found and a sale without a channel id both give an empty text, and 0 is
  // returned before any request goes out.
  const QString pedido = q->IsEmpty() ? QString() : q->Fields(0).AsString();
  if (pedido.isEmpty()) return 0;
  // No transaction over the request: the sale is written only once it answered.
  const int status = cliente.ProntoParaRetirar(pedido);
  if (ComandoIFoodAceito(status))
    ExecutarSQLParametros(conexao,
                          QStringLiteral("update venda set retorno_despachar = 'OK', entregue_site = true "
                                         "where ven_001 = :ven and emp_001 = :emp"),
                          ArrayDeVariant(idVenda, idEmpresa));
  return status;
}
