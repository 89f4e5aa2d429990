/*
 * Reads an invoice's stored amounts, hands them to RateiaFreteSeguro and AtualizaTotalNota and
 * writes the results back. The header table's name shapes the statements, so one code serves
 * incoming and outgoing invoices, and conferirNota checks that name before it enters any SQL.
 * GravarTotaisNota is the whole path (header, items, shares, header totals), while AplicarTotais
 * puts the same totals into a dataset the caller holds. No function here begins or commits a
 * transaction, so the steps stand or fall together only inside the caller's.
 */
#include "fiscal/emission/TotaisNota.h"

#include <stdexcept>

#include "shell/SqlHelpers.h"

namespace notafiscal {

// The row lock lasts until the caller's transaction ends: a second writer that also starts here
// waits, then goes on with the state the first one left. The company is part of the key, so
// another company's invoice gives -1 too.
int TravarNotaEntrada(db::Connection& c, int id_nota, int id_empresa) {
  auto q = AbrirConsulta(c,
                         QStringLiteral("select id_situacao from nota_entrada where id_nota_entrada = :id"
                                        " and id_empresa = :emp for update"),
                         {id_nota, id_empresa});
  return q->IsEmpty() ? -1 : q->Fields(0).AsInteger();
}

namespace {

// The header tables whose names go into the statements.
void conferirNota(const QString& nota) {
  // SQL parameters carry values, not table names, so the name has to be pasted into the text;
  // comparing it with these two keeps anything else out, and the throw comes before a statement is
  // built.
  if (nota != QLatin1String("nota_entrada") && nota != QLatin1String("nota_saida"))
    throw std::invalid_argument("tabela de nota desconhecida");
}

}  // namespace

// Both %1 take the same name: "nota_saida" reads nota_saida_item by id_nota_saida. The coalesce
// calls turn null amounts into 0.0, so the sums need no null test. Rows are not filtered by
// id_situacao; it travels in each ItemNota instead. An invoice without items gives an empty
// vector.
std::vector<ItemNota> LerItensNota(db::Connection& c, const QString& nota, int id_nota, int id_empresa) {
  conferirNota(nota);
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select item, id_situacao, coalesce(quantidade, 0.0) as quantidade,"
                     " coalesce(valor_unitario, 0.0) as valor_unitario,"
                     " coalesce(peso_unitario_bruto, 0.0) as peso_unitario_bruto, coalesce(valor_total, 0.0) as valor_total,"
                     " coalesce(valor_frete, 0.0) as valor_frete, coalesce(valor_seguro, 0.0) as valor_seguro,"
                     " coalesce(valor_base_icms, 0.0) as valor_base_icms, coalesce(valor_icms, 0.0) as valor_icms,"
                     " coalesce(valor_base_icms_sub, 0.0) as valor_base_icms_sub,"
                     " coalesce(valor_icms_sub, 0.0) as valor_icms_sub, coalesce(valor_desconto, 0.0) as valor_desconto,"
                     " coalesce(valor_despesas, 0.0) as valor_despesas, coalesce(valor_ipi, 0.0) as valor_ipi,"
                     " coalesce(valor_pis, 0.0) as valor_pis, coalesce(valor_cofins, 0.0) as valor_cofins"
                     " from %1_item where id_%1 = :id and id_empresa = :emp order by item")
          .arg(nota),
      {id_nota, id_empresa});
  std::vector<ItemNota> itens;
  for (q->First(); !q->Eof(); q->Next()) {
    auto v = [&q](const char* nome) { return q->FieldByName(QLatin1String(nome)).AsFloat(); };
    ItemNota i;
    i.item = q->FieldByName(QStringLiteral("item")).AsInteger();
    i.id_situacao = q->FieldByName(QStringLiteral("id_situacao")).AsInteger();
    i.quantidade = v("quantidade");
    i.valor_unitario = v("valor_unitario");
    i.peso_unitario_bruto = v("peso_unitario_bruto");
    i.valor_total = v("valor_total");
    i.valor_frete = v("valor_frete");
    i.valor_seguro = v("valor_seguro");
    i.valor_base_icms = v("valor_base_icms");
    i.valor_icms = v("valor_icms");
    i.valor_base_icms_sub = v("valor_base_icms_sub");
    i.valor_icms_sub = v("valor_icms_sub");
    i.valor_desconto = v("valor_desconto");
    i.valor_despesas = v("valor_despesas");
    i.valor_ipi = v("valor_ipi");
    i.valor_pis = v("valor_pis");
    i.valor_cofins = v("valor_cofins");
    itens.push_back(i);
  }
  return itens;
}

void GravarRateioItens(db::Connection& c, const QString& nota, int id_nota, int id_empresa,
                       const std::vector<ItemNota>& itens) {
  conferirNota(nota);
  // The values below are matched to the names in the order these appear in the text, so a change
  // to the statement must move the list with it.
  const QString sql = QStringLiteral("update %1_item set valor_frete = :frete, valor_seguro = :seguro"
                                     " where id_%1 = :id and id_empresa = :emp and item = :item")
                          .arg(nota);
  // One update per item, found by its number; just the two shares change, and an empty list runs
  // nothing.
  for (const ItemNota& i : itens)
    ExecutarSQLParametros(c, sql, {i.valor_frete, i.valor_seguro, id_nota, id_empresa, i.item});
}

// Fills the fields only: opening the record for editing and posting it are the caller's part.
// Freight and insurance are absent because they are inputs of the calculation, not results.
void AplicarTotais(db::DataSet& q, const TotaisNota& t) {
  auto por = [&q](const char* campo, double valor) { q.FieldByName(QLatin1String(campo)).setAsFloat(valor); };
  por("valor_base_icms", t.valor_base_icms);
  por("valor_icms", t.valor_icms);
  por("valor_base_icms_sub", t.valor_base_icms_sub);
  por("valor_icms_sub", t.valor_icms_sub);
  por("valor_produtos", t.valor_produtos);
  por("valor_desconto", t.valor_desconto);
  por("valor_despesas", t.valor_despesas);
  por("valor_ipi", t.valor_ipi);
  por("valor_pis", t.valor_pis);
  por("valor_cofins", t.valor_cofins);
  por("valor_icms_retido", t.valor_icms_retido);
  por("valor_total", t.valor_total);
}

TotaisNota GravarTotaisNota(db::Connection& c, const QString& nota, int id_nota, int id_empresa) {
  conferirNota(nota);
  auto h = AbrirConsulta(c,
                         QStringLiteral("select coalesce(valor_frete, 0.0) as frete, coalesce(valor_seguro, 0.0) as seguro,"
                                        " coalesce(valor_produtos, 0.0) as produtos from %1"
                                        " where id_%1 = :id and id_empresa = :emp")
                             .arg(nota),
                         {id_nota, id_empresa});
  // No such invoice for this company: the result is a value-initialised TotaisNota and nothing is
  // written.
  if (h->IsEmpty()) return {};
  const double frete = h->FieldByName(QStringLiteral("frete")).AsFloat();
  const double seguro = h->FieldByName(QStringLiteral("seguro")).AsFloat();
  std::vector<ItemNota> itens = LerItensNota(c, nota, id_nota, id_empresa);
  // The products value passed here is the one stored before this run, since valor_produtos is
  // rewritten only by the update further down. The shares are saved from the same vector, and a
  // false result skips the item updates.
  if (RateiaFreteSeguro(frete, seguro, h->FieldByName(QStringLiteral("produtos")).AsFloat(), itens))
    GravarRateioItens(c, nota, id_nota, id_empresa, itens);
  // Must follow the spreading: the totals are taken from the vector in memory, so the items are
  // not read a second time.
  const TotaisNota t = AtualizaTotalNota(frete, seguro, itens);
  // The header's own valor_frete and valor_seguro are left out on purpose of the calculation: they
  // are what is spread, so a repeated run starts from the same two amounts.
  ExecutarSQLParametros(
      c,
      QStringLiteral("update %1 set valor_base_icms = :base_icms, valor_icms = :icms,"
                     " valor_base_icms_sub = :base_sub, valor_icms_sub = :icms_sub, valor_produtos = :produtos,"
                     " valor_desconto = :desconto, valor_despesas = :despesas, valor_ipi = :ipi, valor_pis = :pis,"
                     " valor_cofins = :cofins, valor_icms_retido = :retido, valor_total = :total"
                     " where id_%1 = :id and id_empresa = :emp")
          .arg(nota),
      {t.valor_base_icms, t.valor_icms, t.valor_base_icms_sub, t.valor_icms_sub, t.valor_produtos, t.valor_desconto,
       t.valor_despesas, t.valor_ipi, t.valor_pis, t.valor_cofins, t.valor_icms_retido, t.valor_total, id_nota,
       id_empresa});
  return t;
}

void ReordenaItensNf(db::Connection& c, const QString& nota, const QString& tabela, int id_nota, int id_empresa) {
  conferirNota(nota);
  // The table name goes into the statement: only the invoice's child tables.
  const QStringList tabelas = {nota + QStringLiteral("_item"), nota + QStringLiteral("_doc_referenciado"),
                               nota + QStringLiteral("_duplicata")};
  // The table must belong to this very kind of invoice: "nota_entrada_item" is refused when nota
  // is "nota_saida", because the key column id_%2 is built from nota.
  if (!tabelas.contains(tabela)) throw std::invalid_argument("tabela de linhas desconhecida");
  // Traced for items 1, 3 and 4 after item 2 was removed: this step makes them 10001, 10003 and
  // 10004, and the loop then writes 1, 2 and 3.
  ExecutarSQLParametros(
      c, QStringLiteral("update %1 set item = item + 10000 where id_%2 = :id and id_empresa = :emp").arg(tabela, nota),
      {id_nota, id_empresa});
  // Read after the raise, so each row shows its raised number, which is what the update in the
  // loop searches for as :antigo. The order by keeps the rows in their former sequence.
  auto linhas = AbrirConsulta(
      c, QStringLiteral("select item from %1 where id_%2 = :id and id_empresa = :emp order by item").arg(tabela, nota),
      {id_nota, id_empresa});
  int novo = 0;
  for (linhas->First(); !linhas->Eof(); linhas->Next())
    ExecutarSQLParametros(c,
                          QStringLiteral("update %1 set item = :novo where item = :antigo and id_%2 = :id"
                                         " and id_empresa = :emp")
                              .arg(tabela, nota),
                          {++novo, linhas->Fields(0).AsInteger(), id_nota, id_empresa});
}

}  // namespace notafiscal
