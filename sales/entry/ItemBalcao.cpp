/*
 * Writes one counter-sale insertion to the database on a connection whose transaction belongs to
 * the caller. Both insert functions follow the same path: lock the sale's items, read the sale's
 * state and next number, then insert rows through one shared statement. The main item also inserts
 * its add-on rows and takes stock for itself and for add-ons of product type 0, while package
 * parts get only their rows. The return function is the counterpart for stock the package dialogs
 * took and touches no sale row. Nothing here commits, so an exception leaves the rollback to the
 * caller.
 */
#include "sales/entry/ItemBalcao.h"

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// What one locked reading of the sale yields. The values hold only while the caller's transaction
// keeps its locks, so they must not be kept for a later insertion.
struct EstadoVenda {
  int proximoItem = 0;
  int setorProduto = 0;  // the stock sector of the product asked for
};

// Under the sale's item lock: the sale still open, its next item number and
// the product's stock sector, in one reading.
EstadoVenda lerEstado(db::Connection& c, int idVenda, int idMaterial) {
  // Coalesce turns the missing maximum of a sale without items into 0, so its first item gets
  // number 1. The share lock on the sale row makes a concurrent update of that row wait until this
  // transaction ends, so the state checked below still holds when the items are committed.
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select v.sit_001, (select coalesce(max(vi.ite_001), 0) from vendaitem vi where vi.ven_001 = v.ven_001),"
                     " (select coalesce(m.id_setor, 0) from materiais m where m.mat_001 = :MAT and m.emp_001 = v.emp_001)"
                     " from venda v where v.ven_001 = :VDA and v.emp_001 = :EMP for share of v"),
      ArrayDeVariant(idMaterial, idVenda, Projeto.iEmp));
  if (q->IsEmpty()) throw VendaBalcaoFechada();
  const int situacao = q->Fields(0).AsInteger();
  if (situacao != 8 && situacao != 0) throw VendaBalcaoFechada();
  return {q->Fields(1).AsInteger() + 1, q->Fields(2).AsInteger()};
}

// The stock sector and the product type of an add-on (0 and 0 when it is not there).
std::pair<int, int> setorETipo(db::Connection& c, int idMaterial) {
  // Both columns are coalesced, so a product with no sector or type set reads as 0 and 0, and type
  // 0 is the one that moves stock in GravarItemBalcao.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select coalesce(id_setor, 0), coalesce(tipo_produto, 0) from materiais"
                                        " where mat_001 = :MAT and emp_001 = :EMP"),
                         ArrayDeVariant(idMaterial, Projeto.iEmp));
  if (q->IsEmpty()) return {0, 0};
  return {q->Fields(0).AsInteger(), q->Fields(1).AsInteger()};
}

// The placeholders take their values in order of first appearance. :QTD occurs twice, for the
// quantity and for the quantity to print, but is given once, so both callers pass 17 values.
// Adding a placeholder means changing both lists at the same position.
const QString kInsertItem = QStringLiteral(
    "insert into vendaitem (emp_001, ven_001, mat_001, ite_002, ite_003, ite_005, ite_001, ite_012, sit_001, ite_011,"
    " ite_008, tamanho, b_venda_tamanho, ite_006, ite_013, item_fracionado, quantidade_impressao, desconto,"
    " tipo_produto, touch_pai, nome_terminal, data_hora_lancamento)"
    " values (:EMP, :VDA, :MAT, :QTD, :UNIT, :TOTAL, :ITE, 'N', 4, 'N', 'N', :TAM, :PORTAM, :OBS, :IMP, :FRAC, :QTD,"
    " :DESC, :TIPO, :PAI, :TERM, :AGORA)");

}  // namespace

int GravarItemBalcao(db::Connection& c, const ItemBalcao& it, const QVector<OpcionalPendente>& opcionais) {
  // The lock has to come before lerEstado: two screens that both read a highest number of 3 would
  // otherwise both write item 4.
  BloquearTabelaChave(c, QStringLiteral("vendaitem"), it.idVenda);
  const EstadoVenda estado = lerEstado(c, it.idVenda, it.idMaterial);
  const int item = estado.proximoItem;
  const QString terminal = NomeTerminal();
  // The three values before the terminal are the discount, product type 0 and a null touch_pai,
  // which mark a main item; parts are written with 1 and -1 in the last two places.
  ExecutarSQLParametros(c, kInsertItem,
                        ArrayDeVariant(Projeto.iEmp, it.idVenda, it.idMaterial, it.qtde, it.valorUnit, it.valorTotal,
                                       item, it.tamanho, it.vendaPorTamanho, it.observacao, it.codImpressora,
                                       idOuNulo(it.itemFracionado), it.desconto, 0, QVariant(), terminal,
                                       app::agora()));
  for (const OpcionalPendente& o : opcionais)
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional,"
                                         " qtde, valor) values (:VDA, :EMP, :ITE, :OPC, :QTDE, :VALOR)"),
                          ArrayDeVariant(it.idVenda, Projeto.iEmp, item, o.idProduto, o.qtde, o.valor));
  LancarMovimentoEstoque(c, {.idMaterial = it.idMaterial,
                             .sTipoMovimento = QStringLiteral("S"),
                             .dQuantidade = it.qtde,
                             .idVenda = it.idVenda,
                             .idVendaItem = item,
                             .idSetor = estado.setorProduto});
  RegistrarHistoricoEstoque(c, QStringLiteral("SAIDA"), QStringLiteral("DELIVERY"), it.idMaterial, it.qtde,
                            it.valorTotal, 0, -1, it.idVenda, 0, QString());
  // Add-ons that are stock products leave their own sector with the item.
  for (const OpcionalPendente& o : opcionais) {
    const auto [setorOpcional, tipoOpcional] = setorETipo(c, o.idProduto);
    // An add-on of another type, or with no quantity, keeps its vendaitemopcional row from the
    // loop above but moves no stock.
    if (tipoOpcional != 0 || o.qtde <= 0) continue;
    LancarMovimentoEstoque(c, {.idMaterial = o.idProduto,
                               .sTipoMovimento = QStringLiteral("S"),
                               .dQuantidade = o.qtde,
                               .idVenda = it.idVenda,
                               .idVendaItem = item,
                               .idSetor = setorOpcional});
    RegistrarHistoricoEstoque(c, QStringLiteral("SAIDA"), QStringLiteral("DELIVERY"), o.idProduto, o.qtde, o.valor, 0,
                              -1, it.idVenda, item, QString());
  }
  return item;
}

void GravarPartesBalcao(db::Connection& c, int idVenda, const QVector<PartePendente>& partes, double multiplicador) {
  // Written as a negated comparison so that NaN also becomes 1, not just zero and negative values.
  if (!(multiplicador > 0)) multiplicador = 1;
  BloquearTabelaChave(c, QStringLiteral("vendaitem"), idVenda);
  const QString terminal = NomeTerminal();
  // The number is read once and counted up locally, which the item lock allows: after a highest
  // number of 4, three parts become 5, 6 and 7. Product 0 is passed because the sector is not used
  // for parts.
  int item = lerEstado(c, idVenda, 0).proximoItem;
  for (const PartePendente& p : partes) {
    // A part of 0.5 with a multiplier of 2 is written as 1, and at a unit price of 10 its total is
    // 10.
    const double qtde = p.quantidade * multiplicador;
    ExecutarSQLParametros(c, kInsertItem,
                          ArrayDeVariant(Projeto.iEmp, idVenda, p.idMaterial, qtde, p.valorUnitario,
                                         p.valorUnitario * qtde, item, QString(), false, p.observacao,
                                         p.codImpressora, QVariant(), 0.0, 1, -1, terminal,
                                         app::agora()));
    ++item;
  }
}

void DevolverPartesBalcao(db::Connection& c, int idVenda, const QVector<PartePendente>& partes) {
  for (const PartePendente& p : partes) {
    // Parts for which the dialog took nothing have nothing to return. The quantity given back is
    // the one recorded as taken, without any multiplier.
    if (p.qtdeRetirada <= 0) continue;
    LancarMovimentoEstoque(c, {.idMaterial = p.idMaterial,
                               .sTipoMovimento = QStringLiteral("E"),
                               .sObservacao = QStringLiteral("ESTORNO DE ITEM DA VENDA ") + p.descricao,
                               .dQuantidade = p.qtdeRetirada,
                               .idVenda = idVenda,
                               .idSetor = p.idSetor});
  }
}
