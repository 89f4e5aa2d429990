/*
 * Records stock movements and keeps the quantities, costs and margins that follow from them.
 * LancarMovimentoEstoque is the centre: it inserts the movement, adds the signed quantity to the
 * item's sector row, updates the product's price and cost when asked, refreshes margins and
 * finally calls itself for the ingredients of the product's sheet. The stock history is a separate
 * log that changes no quantity. Everything works on the company in Projeto.iEmp, and the overloads
 * without a connection use the main one.
 */
#include "shell/Estoque.h"

#include <QVariant>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {


// Both switches stay false when the company has no row, so an ingredient entry then recalculates
// no cost.
struct ChavesComposicao {
  bool bAtualizaCusto = false;       // b_atualiza_custo_material_composicao
  bool bConsideraRendimento = false;  // b_considera_rendimento_entrada_composicao
};

ChavesComposicao lerChavesEmpresa(db::Connection& conexao) {
  ChavesComposicao chaves;
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT B_ATUALIZA_CUSTO_MATERIAL_COMPOSICAO, B_CONSIDERA_RENDIMENTO_ENTRADA_COMPOSICAO "
                                "  FROM EMPRESAS WHERE EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (!q->IsEmpty()) {
    chaves.bAtualizaCusto = q->Fields(0).AsBoolean();
    chaves.bConsideraRendimento = q->Fields(1).AsBoolean();
  }
  return chaves;
}

// Where an item's stock is kept. A product (kind "M") moves in MOVIMENTOESTOQUE
// and SETOR_ESTOQUE_MATERIAL under its mat_001; an ingredient (any other kind)
// in MOVIMENTO_ESTOQUE_COMPOSICAO and SETOR_ESTOQUE_COMPOSICAO under its
// id_composicao, the tables the ingredient screens, the transfers and the stock
// reports read. The two id spaces are apart: ingredient 5 is not product 5.
struct TabelasEstoque {
  QString movimento;  // the movement table
  QString setor;      // the stock per sector
  QString chave;      // the item's column in both
};

// The entries are static, so the returned reference stays valid. The names go into the SQL text
// itself, since a table or column name cannot be a parameter; they must therefore remain constants
// of the code.
const TabelasEstoque& tabelasEstoque(bool bProduto) {
  static const TabelasEstoque produto{QStringLiteral("MOVIMENTOESTOQUE"), QStringLiteral("SETOR_ESTOQUE_MATERIAL"),
                                      QStringLiteral("ID_MATERIAL")};
  static const TabelasEstoque ingrediente{QStringLiteral("MOVIMENTO_ESTOQUE_COMPOSICAO"),
                                          QStringLiteral("SETOR_ESTOQUE_COMPOSICAO"), QStringLiteral("ID_COMPOSICAO")};
  return bProduto ? produto : ingrediente;
}

// Returns the number of rows changed; 0 tells the caller that the item has no row in that sector
// for this company. The addition happens inside the database, so no quantity read earlier can
// overwrite another terminal's movement. A NULL quantity counts as 0: with a delta of -2 it
// becomes -2.
int atualizarSetor(db::Connection& conexao, const TabelasEstoque& t, int idItem, int idSetor, double dDelta) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("UPDATE %1 SET QUANTIDADE = COALESCE(QUANTIDADE, 0.0) + :QTDE "
                                " WHERE %2 = :ITEM AND ID_SETOR = :SETOR AND ID_EMPRESA = :EMP")
                     .arg(t.setor, t.chave));
  q->ParamByName(QStringLiteral("QTDE")).setAsFloat(dDelta);
  q->ParamByName(QStringLiteral("ITEM")).setAsInteger(idItem);
  q->ParamByName(QStringLiteral("SETOR")).setAsInteger(idSetor);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ExecSQL();
  return static_cast<int>(q->RowsAffected());
}

// Adds the signed quantity to the item's row of the sector when another
// statement found no row to add it to, creating the row. The additive UPDATE
// lets movements of several terminals add up; the creation runs under a lock
// per table and item, so two terminals that both find no row do not create it
// twice (the second one waits and then updates the row the first one created).
void criarEstoqueSetor(db::Connection& c, const TabelasEstoque& t, int idItem, int idSetor, double dDelta) {
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, t.setor.toLower(), idItem);
  // The update is repeated once the lock is held. If two terminals take out 2 and 3 from a missing
  // row, the first inserts -2 and the second finds that row and brings it to -5.
  if (atualizarSetor(c, t, idItem, idSetor, dDelta) == 0) {
    auto q = NovaQuery(c);
    // The new row starts at the delta itself, so an exit from a sector without a row leaves it
    // negative.
    DefinirSQL(*q, QStringLiteral("INSERT INTO %1 (%2, ID_SETOR, ID_EMPRESA, QUANTIDADE) "
                                  "VALUES (:ITEM, :SETOR, :EMP, 0.0 + :QTDE)")
                       .arg(t.setor, t.chave));
    q->ParamByName(QStringLiteral("ITEM")).setAsInteger(idItem);
    q->ParamByName(QStringLiteral("SETOR")).setAsInteger(idSetor);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->ParamByName(QStringLiteral("QTDE")).setAsFloat(dDelta);
    q->ExecSQL();
  }
  // Reached only when every statement worked; an exception leaves the scope without a commit.
  tx.commit();
}

// The usual case costs one UPDATE and takes no explicit lock; only a missing row needs the
// transaction and the lock of criarEstoqueSetor.
void alterarEstoqueSetor(db::Connection& c, const TabelasEstoque& t, int idItem, int idSetor, double dDelta) {
  if (atualizarSetor(c, t, idItem, idSetor, dDelta) > 0) return;
  criarEstoqueSetor(c, t, idItem, idSetor, dDelta);
}

// The ingredient's own stock sector (COMPOSICAO.id_setor); 0 when it has none.
int setorIngrediente(db::Connection& conexao, int idComposicao) {
  int setor = 0;
  BuscarInteiro(conexao, setor,
                QStringLiteral("SELECT COALESCE(ID_SETOR, 0) FROM COMPOSICAO WHERE ID_COMPOSICAO = :COMP AND ID_EMPRESA = :EMP"),
                {idComposicao, Projeto.iEmp});
  return setor;
}

// One ingredient of a product's sheet. The quantity is for one unit of the product and is
// multiplied by the moved quantity later.
struct IngredienteFicha {
  int idComposicao = 0;
  double dQuantidade = 0;
};

// The sheet of a product, empty when it has none. The order by ingredient is the same as in the
// combined statement of LancarMovimentoEstoque, so the ingredients move in the same sequence on
// either path.
std::vector<IngredienteFicha> fichaTecnica(db::Connection& conexao, int idProduto) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT ID_COMPOSICAO, QUANTIDADE FROM MATERIAIS_COMPOSICAO "
                                " WHERE ID_MATERIAL = :MAT AND ID_EMPRESA = :EMP ORDER BY ID_COMPOSICAO"));
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  std::vector<IngredienteFicha> linhas;
  while (!q->Eof()) {
    linhas.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsFloat()});
    q->Next();
  }
  return linhas;
}

}  // namespace

// Despite its name this is a fixed marker, not the current time. LancarMovimentoEstoque compares
// the given date with it and puts the clock's time in its place, so a movement cannot be dated
// with exactly this value.
QDateTime DataHoraAtualMovimento() { return QDateTime(QDate(1899, 12, 31), QTime(0, 0)); }

void LancarMovimentoEstoque(int idMaterial, const QString& sTipoMovimento, const QString& sObservacao, double dQuantidade,
                            int /*idUsuario*/, int idVenda, int idVendaItem, const QString& sTipo, bool bMovimentarComposicao,
                            int idFornecedor, double dValorCusto, double dValorVenda, const QDateTime& dData,
                            bool bAtualizarPrecoVenda, int idSetor, int idSetorDestino, int idNotaEntrada) {
  LancarMovimentoEstoque(ConexaoPrincipal(), {.idMaterial = idMaterial,
                                              .sTipoMovimento = sTipoMovimento,
                                              .sObservacao = sObservacao,
                                              .dQuantidade = dQuantidade,
                                              .idVenda = idVenda,
                                              .idVendaItem = idVendaItem,
                                              .sTipo = sTipo,
                                              .bMovimentarComposicao = bMovimentarComposicao,
                                              .idFornecedor = idFornecedor,
                                              .dValorCusto = dValorCusto,
                                              .dValorVenda = dValorVenda,
                                              .dData = dData,
                                              .bAtualizarPrecoVenda = bAtualizarPrecoVenda,
                                              .idSetor = idSetor,
                                              .idSetorDestino = idSetorDestino,
                                              .idNotaEntrada = idNotaEntrada});
}

// Steps in order: movement, product price and cost, sector stock, margins, ingredients. This
// routine opens no transaction around them; only the creation of a missing sector row has one.
// Whether all the steps stand or fall together therefore depends on the transaction of the caller.
void LancarMovimentoEstoque(db::Connection& conexao, const MovimentoEstoque& m) {
  const QString tipoMovimento = m.sTipoMovimento.toUpper();
  // Anything other than "E" counts as an exit and is subtracted. The quantity is expected to be
  // positive, since a negative one would reverse the direction.
  const bool bEntrada = tipoMovimento == QLatin1String("E");
  const bool bProduto = m.sTipo.toUpper() == QLatin1String("M");
  const TabelasEstoque& tabelas = tabelasEstoque(bProduto);

  // Taken once and handed on to the ingredient movements, so that the product and its ingredients
  // carry the same moment.
  const QDateTime data = m.dData == DataHoraAtualMovimento() ? app::agora() : m.dData;
  // An ingredient moved without a sector moves in its own sector.
  const int idSetor = m.idSetor > 0 ? m.idSetor : (bProduto ? 0 : setorIngrediente(conexao, m.idMaterial));
  // Price and cost belong to products only, and a value of 0 or less means "not given": it never
  // overwrites the stored one.
  const bool novoPreco = bProduto && m.bAtualizarPrecoVenda && m.dValorVenda > 0;
  const bool novoCusto = bProduto && m.dValorCusto > 0;
  const bool ficha = m.bMovimentarComposicao && bProduto;
  // The sign goes only to the sector stock. An exit of 3 stores the quantity 3 with its type in
  // the movement, while the sector receives -3.
  const double delta = bEntrada ? m.dQuantidade : -m.dQuantidade;

  const QString insercao = QStringLiteral(
                               "INSERT INTO %1 (ID_EMPRESA, %2, QUANTIDADE, ID_USUARIO, OBSERVACAO, "
                               "  TIPO_MOVIMENTO, DATA, ID_FORNECEDOR, VALOR_VENDA, VALOR_CUSTO, ID_VENDA, ID_VENDAITEM, "
                               "  ID_SETOR, ID_SETOR_DESTINO, ID_NOTA_ENTRADA) "
                               "VALUES (:EMP, :MAT, :QTDE, :USU, :OBS, :TIPO, :DATA, :FORN, :VENDA_VALOR, :CUSTO, :VEN, "
                               "  :ITEM, :SETOR, :DESTINO, :NOTA)")
                               .arg(tabelas.movimento, tabelas.chave);
  auto q = NovaQuery(conexao);
  // Fills the parameters of the insertion, which both branches use: alone in the first, inside the
  // WITH in the second. It has to run after DefinirSQL has set the text that holds those
  // parameters.
  auto valores = [&] {
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->ParamByName(QStringLiteral("MAT")).setAsInteger(m.idMaterial);
    q->ParamByName(QStringLiteral("QTDE")).setAsFloat(m.dQuantidade);
    q->ParamByName(QStringLiteral("USU")).setAsInteger(m.idUsuario > 0 ? m.idUsuario : Projeto.iUsuario);
    q->ParamByName(QStringLiteral("OBS")).setAsString(m.sObservacao);
    q->ParamByName(QStringLiteral("TIPO")).setAsString(tipoMovimento);
    q->ParamByName(QStringLiteral("DATA")).setAsDateTime(data);
    q->ParamByName(QStringLiteral("FORN")).setValue(idOuNulo(m.idFornecedor));
    q->ParamByName(QStringLiteral("VENDA_VALOR")).setAsFloat(m.dValorVenda);
    q->ParamByName(QStringLiteral("CUSTO")).setAsFloat(m.dValorCusto);
    q->ParamByName(QStringLiteral("VEN")).setValue(idOuNulo(m.idVenda));
    q->ParamByName(QStringLiteral("ITEM")).setValue(idOuNulo(m.idVendaItem));
    // A movement without a sector is stored with NULL here, while its stock goes to the row of
    // sector 0. That is why the combined statement has a second parameter, SETORESTOQUE, for the
    // stock row.
    q->ParamByName(QStringLiteral("SETOR")).setValue(idOuNulo(idSetor));
    q->ParamByName(QStringLiteral("DESTINO")).setValue(idOuNulo(m.idSetorDestino));
    q->ParamByName(QStringLiteral("NOTA")).setAsInteger(m.idNotaEntrada);
  };

  // Filled by either branch and moved at the end. Selling 2 units of a product whose sheet asks
  // for 0.15 of an ingredient takes out 0.30 of it. Those calls have kind "C", for which no sheet
  // is read, so the recursion ends after one level.
  std::vector<IngredienteFicha> ingredientes;
  if (novoPreco || novoCusto) {
    // A purchase that also sets the product's price or cost: the movement,
    // the product, then the sector, each a statement of its own.
    DefinirSQL(*q, insercao);
    valores();
    q->ExecSQL();
    // Assigning the column to itself changes nothing, but lets each real assignment start with a
    // comma. With a cost alone the list reads "EMP_001 = EMP_001, MAT_012 = :CUSTO".
    QString sets = QStringLiteral("EMP_001 = EMP_001");
    if (novoPreco) sets += QStringLiteral(", MAT_008 = :PRECO");
    if (novoCusto) sets += QStringLiteral(", MAT_012 = :CUSTO");
    DefinirSQL(*q, QStringLiteral("UPDATE MATERIAIS SET ") + sets +
                       QStringLiteral(" WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
    // Each value is set only under the condition that put its parameter into the text.
    if (novoPreco) q->ParamByName(QStringLiteral("PRECO")).setAsFloat(m.dValorVenda);
    if (novoCusto) q->ParamByName(QStringLiteral("CUSTO")).setAsFloat(m.dValorCusto);
    q->ParamByName(QStringLiteral("MAT")).setAsInteger(m.idMaterial);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->ExecSQL();
    // A movement without a sector keeps its quantity in the sector-0 row.
    alterarEstoqueSetor(conexao, tabelas, m.idMaterial, idSetor, delta);
    if (ficha) ingredientes = fichaTecnica(conexao, m.idMaterial);
  } else {
    // The movement and its sector in one statement, which also reads the
    // product's sheet when the ingredients move with it; a sector without a
    // row for the item (the count is 0) gets it created afterwards.
    DefinirSQL(*q, QStringLiteral("WITH MOVIMENTO AS (%1), "
                                  "  SETOR AS (UPDATE %2 SET QUANTIDADE = COALESCE(QUANTIDADE, 0.0) + :DELTA "
                                  "             WHERE %3 = :MAT AND ID_SETOR = :SETORESTOQUE AND ID_EMPRESA = :EMP "
                                  "            RETURNING 1) "
                                  "SELECT (SELECT COUNT(*) FROM SETOR) AS ATUALIZADOS, MC.ID_COMPOSICAO, MC.QUANTIDADE "
                                  "  FROM (SELECT 1) UM "
                                  "  LEFT JOIN MATERIAIS_COMPOSICAO MC "
                                  "    ON :FICHA AND MC.ID_MATERIAL = :MAT AND MC.ID_EMPRESA = :EMP "
                                  " ORDER BY MC.ID_COMPOSICAO")
                       .arg(insercao, tabelas.setor, tabelas.chave));
    valores();
    q->ParamByName(QStringLiteral("DELTA")).setAsFloat(delta);
    q->ParamByName(QStringLiteral("SETORESTOQUE")).setAsInteger(idSetor);
    q->ParamByName(QStringLiteral("FICHA")).setAsBoolean(ficha);
    // Opened as a query because it returns rows. PostgreSQL carries out the data-changing parts of
    // a WITH completely even when the SELECT does not read them, so the movement is inserted
    // although MOVIMENTO is not mentioned again.
    q->Open();
    // There is always a first row: the one-row source UM survives the left join even without a
    // sheet. The count is repeated on each row, so three ingredients give three rows with the same
    // value. It must be read before the loop moves past the rows.
    const bool semLinha = q->Fields(0).AsInteger() == 0;
    // A NULL ingredient marks the single row of a movement without a sheet and is not collected.
    for (; !q->Eof(); q->Next())
      if (!q->Fields(1).IsNull()) ingredientes.push_back({q->Fields(1).AsInteger(), q->Fields(2).AsFloat()});
    // The statement above has already inserted the movement, so only the sector row remains to be
    // made.
    if (semLinha) criarEstoqueSetor(conexao, tabelas, m.idMaterial, idSetor, delta);
  }

  // b_considera_rendimento_entrada_composicao is read with the other switch but
  // changes nothing stored: the movement keeps the cost it was given.
  if (!bProduto && bEntrada && lerChavesEmpresa(conexao).bAtualizaCusto) RecalcularCustoComposicao(conexao, m.idMaterial);
  // Runs after the product update above, so the margin is worked out from the new price and cost.
  // An entry tied to a sale leaves the margin as it is.
  if (bEntrada && bProduto && m.idVenda <= 0) AtualizarMargemProduto(conexao, m.idMaterial);

  // Only a product's own sheet: an ingredient has none to follow.
  for (const IngredienteFicha& i : ingredientes)
    LancarMovimentoEstoque(conexao, {.idMaterial = i.idComposicao,
                                     .sTipoMovimento = tipoMovimento,
                                     .sObservacao = m.sObservacao,
                                     .dQuantidade = i.dQuantidade * m.dQuantidade,
                                     .idVenda = m.idVenda,
                                     .idVendaItem = m.idVendaItem,
                                     .sTipo = QStringLiteral("C"),
                                     .idFornecedor = m.idFornecedor,
                                     .dData = data,  // in the ingredient's own sector
                                     .idUsuario = m.idUsuario});
}

void RegistrarHistoricoEstoque(const QString& sTipo, const QString& sModulo, int idProduto, double dQuantidade,
                               double dTotal, double dCusto, int idFornecedor, int idVenda, int idVendaItem,
                               const QString& sObservacao) {
  RegistrarHistoricoEstoque(ConexaoPrincipal(), sTipo, sModulo, idProduto, dQuantidade, dTotal, dCusto, idFornecedor,
                            idVenda, idVendaItem, sObservacao);
}

void RegistrarHistoricoEstoque(db::Connection& conexao, const QString& sTipo, const QString& sModulo, int idProduto,
                               double dQuantidade, double dTotal, double dCusto, int idFornecedor, int idVenda,
                               int idVendaItem, const QString& sObservacao) {
  // A single row built with the same two helpers that serve several rows at once:
  // SqlHistoricoEstoque writes the text, ValoresHistoricoEstoque fills one row of it.
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, SqlHistoricoEstoque(1));
  ValoresHistoricoEstoque(*q, 0, {sTipo, sModulo, idProduto, dQuantidade, dTotal, dCusto, idFornecedor, idVenda,
                                  idVendaItem, sObservacao});
  q->ExecSQL();
}

// One INSERT for several rows, each with parameters of its own: two rows use :H0_TIPO and
// :H1_TIPO, and so on. The number of rows must be at least 1, since the text would otherwise end
// at VALUES and not be valid SQL.
QString SqlHistoricoEstoque(int linhas) {
  QStringList valores;
  for (int i = 0; i < linhas; ++i)
    valores << QStringLiteral("(:H%1_TIPO, :H%1_MODULO, :H%1_QTDE, :H%1_PROD, :H%1_TOTAL, :H%1_CUSTO, :H%1_FORN, "
                              ":H%1_VEN, :H%1_ITEM, :H%1_USU, :H%1_DATA, :H%1_OBS)")
                   .arg(i);
  return QStringLiteral("INSERT INTO HISTORICO_ESTOQUE (TIPO, MODULO, QTDE, ID_PRODUTO, TOTAL, CUSTO, FORNECEDOR, "
                        "  ID_VENDA, ID_VENDAITEM, USUARIO, DATA, OBS) VALUES ") +
         valores.join(QStringLiteral(", "));
}

// The row number starts at 0 and must be below the count given to SqlHistoricoEstoque. Each row of
// the statement needs its own call before it is executed.
void ValoresHistoricoEstoque(db::Query& q, int linha, const LinhaHistoricoEstoque& l) {
  auto p = [&](const char* nome) -> db::Param& {
    return q.ParamByName(QStringLiteral("H%1_%2").arg(linha).arg(QLatin1String(nome)));
  };
  p("TIPO").setAsString(l.sTipo);
  p("MODULO").setAsString(l.sModulo);
  p("QTDE").setAsFloat(l.dQuantidade);
  p("PROD").setAsInteger(l.idProduto);
  p("TOTAL").setAsFloat(l.dTotal);
  p("CUSTO").setAsFloat(l.dCusto);
  // Supplier, sale and sale item are written as plain integers, so a missing one is stored as the
  // number passed, not turned into NULL.
  p("FORN").setAsInteger(l.idFornecedor);
  p("VEN").setAsInteger(l.idVenda);
  p("ITEM").setAsInteger(l.idVendaItem);
  p("USU").setAsInteger(l.idUsuario > 0 ? l.idUsuario : Projeto.iUsuario);
  // Here an unset date means now; the marker of DataHoraAtualMovimento is a valid date and would
  // be stored as it is.
  p("DATA").setAsDateTime(l.dData.isValid() ? l.dData : app::agora());
  // A longer note is cut to its first 200 characters without notice.
  p("OBS").setAsString(l.sObservacao.left(200));
}

void AtualizarMargemProduto(int idProduto) { AtualizarMargemProduto(ConexaoPrincipal(), idProduto); }

// The cost is MAT_012 plus MAT_006, the part that RecalcularCustoComposicao fills from the sheet.
// With 8 + 2 = 10 and a price of 15 the margin is (15 / 10 - 1) * 100 = 50.
void AtualizarMargemProduto(db::Connection& conexao, int idProduto) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT MAT_006, MAT_008, MAT_012 FROM MATERIAIS WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) return;
  const double custo = q->FieldByName(QStringLiteral("MAT_012")).AsFloat() + q->FieldByName(QStringLiteral("MAT_006")).AsFloat();
  const double preco = q->FieldByName(QStringLiteral("MAT_008")).AsFloat();
  // Without a positive cost the division has no meaning, and without a price neither has the
  // margin; the stored margin is then kept.
  if (custo <= 0 || preco <= 0) return;
  // The query is reused, so cost and price had to be copied out before its text is replaced.
  DefinirSQL(*q, QStringLiteral("UPDATE MATERIAIS SET MAT_018 = :MARGEM WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("MARGEM")).setAsFloat((preco / custo - 1) * 100);
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ExecSQL();
}

void RecalcularCustoComposicao(int idComposicao) { RecalcularCustoComposicao(ConexaoPrincipal(), idComposicao); }

// Goes through the products whose sheet contains the ingredient and refreshes their sheet cost and
// margin. It works from the ingredient's cost as stored in COMPOSICAO, which nothing here writes:
// a new cost must be saved there before the call.
void RecalcularCustoComposicao(db::Connection& conexao, int idComposicao) {
  auto produtos = NovaQuery(conexao);
  // DISTINCT keeps a product whose sheet names the ingredient twice from being handled twice.
  DefinirSQL(*produtos, QStringLiteral(
                            "SELECT DISTINCT M.MAT_001, M.MAT_008, M.MAT_012 "
                            "  FROM MATERIAIS_COMPOSICAO MC "
                            "  JOIN MATERIAIS M ON M.MAT_001 = MC.ID_MATERIAL AND M.EMP_001 = MC.ID_EMPRESA "
                            "  JOIN COMPOSICAO C ON C.ID_COMPOSICAO = MC.ID_COMPOSICAO AND C.ID_EMPRESA = MC.ID_EMPRESA "
                            " WHERE MC.ID_COMPOSICAO = :COMP AND MC.ID_EMPRESA = :EMP "
                            " ORDER BY M.MAT_001"));
  produtos->ParamByName(QStringLiteral("COMP")).setAsInteger(idComposicao);
  produtos->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  produtos->Open();

  // A query of its own, because the list of products is still being read while the updates run.
  auto upd = NovaQuery(conexao);
  DefinirSQL(*upd, QStringLiteral("UPDATE MATERIAIS SET MAT_018 = :MARGEM, MAT_006 = :CUSTO "
                                  " WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  while (!produtos->Eof()) {
    const int idProduto = produtos->Fields(0).AsInteger();
    const double preco = produtos->Fields(1).AsFloat();
    // The whole sheet is added up again, not just the changed ingredient, so repeated calls cannot
    // build up a difference.
    const double custoFicha = CustoComposicao(conexao, idProduto);
    const double total = produtos->Fields(2).AsFloat() + custoFicha;
    // With a price of 20, MAT_012 at 4 and a sheet cost of 6, the total is 10 and the margin 100.
    // A product without a positive price or total is passed over entirely: its MAT_006 keeps the
    // old value as well.
    if (total > 0 && preco > 0) {
      upd->ParamByName(QStringLiteral("MARGEM")).setAsFloat((preco / total - 1) * 100);
      upd->ParamByName(QStringLiteral("CUSTO")).setAsFloat(custoFicha);
      upd->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
      upd->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
      upd->ExecSQL();
    }
    produtos->Next();
  }
}

double CustoComposicao(int idProduto) { return CustoComposicao(ConexaoPrincipal(), idProduto); }

// Adds up cost times quantity over the sheet: 2 units at 0.50 and 10 at 0.20 give 3.00. A product
// without a sheet costs 0. SUM passes over a line whose ingredient has a NULL cost, and the join
// drops one whose ingredient is not in COMPOSICAO for this company.
double CustoComposicao(db::Connection& conexao, int idProduto) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT COALESCE(SUM(C.VALOR_CUSTO * MC.QUANTIDADE), 0) "
                                "  FROM MATERIAIS_COMPOSICAO MC "
                                "  JOIN COMPOSICAO C ON C.ID_COMPOSICAO = MC.ID_COMPOSICAO AND C.ID_EMPRESA = MC.ID_EMPRESA "
                                " WHERE MC.ID_MATERIAL = :MAT AND MC.ID_EMPRESA = :EMP"));
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  return q->IsEmpty() ? 0.0 : q->Fields(0).AsFloat();
}

bool BloquearEstoqueNegativo(db::Connection& conexao) { return EmpresaVendeEstoqueNegativo(&conexao, Projeto.iEmp); }
bool BloquearEstoqueNegativo() { return BloquearEstoqueNegativo(ConexaoPrincipal()); }
