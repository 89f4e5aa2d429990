#include "shell/Estoque.h"

#include <QVariant>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {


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

const TabelasEstoque& tabelasEstoque(bool bProduto) {
  static const TabelasEstoque produto{QStringLiteral("MOVIMENTOESTOQUE"), QStringLiteral("SETOR_ESTOQUE_MATERIAL"),
                                      QStringLiteral("ID_MATERIAL")};
  static const TabelasEstoque ingrediente{QStringLiteral("MOVIMENTO_ESTOQUE_COMPOSICAO"),
                                          QStringLiteral("SETOR_ESTOQUE_COMPOSICAO"), QStringLiteral("ID_COMPOSICAO")};
  return bProduto ? produto : ingrediente;
}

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

// Adds the signed quantity to the item's row of the sector, creating the row
// when there is none. The additive UPDATE lets movements of several terminals
// add up; the creation path runs under a lock per table and item, so two
// terminals that both find no row do not create it twice (the second one
// waits and then updates the row the first one created).
void alterarEstoqueSetor(db::Connection& c, const TabelasEstoque& t, int idItem, int idSetor, double dDelta) {
  if (atualizarSetor(c, t, idItem, idSetor, dDelta) > 0) return;
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, t.setor.toLower(), idItem);
  if (atualizarSetor(c, t, idItem, idSetor, dDelta) == 0) {
    auto q = NovaQuery(c);
    DefinirSQL(*q, QStringLiteral("INSERT INTO %1 (%2, ID_SETOR, ID_EMPRESA, QUANTIDADE) "
                                  "VALUES (:ITEM, :SETOR, :EMP, 0.0 + :QTDE)")
                       .arg(t.setor, t.chave));
    q->ParamByName(QStringLiteral("ITEM")).setAsInteger(idItem);
    q->ParamByName(QStringLiteral("SETOR")).setAsInteger(idSetor);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->ParamByName(QStringLiteral("QTDE")).setAsFloat(dDelta);
    q->ExecSQL();
  }
  tx.commit();
}

// The ingredient's own stock sector (COMPOSICAO.id_setor); 0 when it has none.
int setorIngrediente(db::Connection& conexao, int idComposicao) {
  int setor = 0;
  BuscarInteiro(conexao, setor,
                QStringLiteral("SELECT COALESCE(ID_SETOR, 0) FROM COMPOSICAO WHERE ID_COMPOSICAO = :COMP AND ID_EMPRESA = :EMP"),
                {idComposicao, Projeto.iEmp});
  return setor;
}

struct IngredienteFicha {
  int idComposicao = 0;
  double dQuantidade = 0;
};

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

void LancarMovimentoEstoque(db::Connection& conexao, const MovimentoEstoque& m) {
  const QString tipoMovimento = m.sTipoMovimento.toUpper();
  const bool bEntrada = tipoMovimento == QLatin1String("E");
  const bool bProduto = m.sTipo.toUpper() == QLatin1String("M");
  const TabelasEstoque& tabelas = tabelasEstoque(bProduto);
  // b_considera_rendimento_entrada_composicao is read with the other switch but
  // changes nothing stored: the movement keeps the cost it was given.
  const ChavesComposicao chaves = lerChavesEmpresa(conexao);

  const QDateTime data = m.dData == DataHoraAtualMovimento() ? app::agora() : m.dData;
  // An ingredient moved without a sector moves in its own sector.
  const int idSetor = m.idSetor > 0 ? m.idSetor : (bProduto ? 0 : setorIngrediente(conexao, m.idMaterial));

  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral(
                     "INSERT INTO %1 (ID_EMPRESA, %2, QUANTIDADE, ID_USUARIO, OBSERVACAO, "
                     "  TIPO_MOVIMENTO, DATA, ID_FORNECEDOR, VALOR_VENDA, VALOR_CUSTO, ID_VENDA, ID_VENDAITEM, "
                     "  ID_SETOR, ID_SETOR_DESTINO, ID_NOTA_ENTRADA) "
                     "VALUES (:EMP, :MAT, :QTDE, :USU, :OBS, :TIPO, :DATA, :FORN, :VENDA_VALOR, :CUSTO, :VEN, :ITEM, "
                     "  :SETOR, :DESTINO, :NOTA)")
                     .arg(tabelas.movimento, tabelas.chave));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(m.idMaterial);
  q->ParamByName(QStringLiteral("QTDE")).setAsFloat(m.dQuantidade);
  q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  q->ParamByName(QStringLiteral("OBS")).setAsString(m.sObservacao);
  q->ParamByName(QStringLiteral("TIPO")).setAsString(tipoMovimento);
  q->ParamByName(QStringLiteral("DATA")).setAsDateTime(data);
  q->ParamByName(QStringLiteral("FORN")).setValue(idOuNulo(m.idFornecedor));
  q->ParamByName(QStringLiteral("VENDA_VALOR")).setAsFloat(m.dValorVenda);
  q->ParamByName(QStringLiteral("CUSTO")).setAsFloat(m.dValorCusto);
  q->ParamByName(QStringLiteral("VEN")).setValue(idOuNulo(m.idVenda));
  q->ParamByName(QStringLiteral("ITEM")).setValue(idOuNulo(m.idVendaItem));
  q->ParamByName(QStringLiteral("SETOR")).setValue(idOuNulo(idSetor));
  q->ParamByName(QStringLiteral("DESTINO")).setValue(idOuNulo(m.idSetorDestino));
  q->ParamByName(QStringLiteral("NOTA")).setAsInteger(m.idNotaEntrada);
  q->ExecSQL();

  if (bProduto) {
    const bool novoPreco = m.bAtualizarPrecoVenda && m.dValorVenda > 0;
    QString sets = QStringLiteral("EMP_001 = EMP_001");
    if (novoPreco) sets += QStringLiteral(", MAT_008 = :PRECO");
    if (m.dValorCusto > 0) sets += QStringLiteral(", MAT_012 = :CUSTO");
    DefinirSQL(*q, QStringLiteral("UPDATE MATERIAIS SET ") + sets +
                       QStringLiteral(" WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
    if (novoPreco) q->ParamByName(QStringLiteral("PRECO")).setAsFloat(m.dValorVenda);
    if (m.dValorCusto > 0) q->ParamByName(QStringLiteral("CUSTO")).setAsFloat(m.dValorCusto);
    q->ParamByName(QStringLiteral("MAT")).setAsInteger(m.idMaterial);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
    q->ExecSQL();
  }

  // A movement without a sector keeps its quantity in the sector-0 row.
  alterarEstoqueSetor(conexao, tabelas, m.idMaterial, idSetor, bEntrada ? m.dQuantidade : -m.dQuantidade);

  if (chaves.bAtualizaCusto && !bProduto && bEntrada) RecalcularCustoComposicao(conexao, m.idMaterial);
  if (bEntrada && bProduto && m.idVenda <= 0) AtualizarMargemProduto(conexao, m.idMaterial);

  // Only a product's own sheet: an ingredient has none to follow.
  if (m.bMovimentarComposicao && bProduto) {
    for (const IngredienteFicha& i : fichaTecnica(conexao, m.idMaterial))
      LancarMovimentoEstoque(conexao, {.idMaterial = i.idComposicao,
                                       .sTipoMovimento = tipoMovimento,
                                       .sObservacao = m.sObservacao,
                                       .dQuantidade = i.dQuantidade * m.dQuantidade,
                                       .idVenda = m.idVenda,
                                       .idVendaItem = m.idVendaItem,
                                       .sTipo = QStringLiteral("C"),
                                       .idFornecedor = m.idFornecedor,
                                       .dData = data});  // in the ingredient's own sector
  }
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
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("INSERT INTO HISTORICO_ESTOQUE (TIPO, MODULO, QTDE, ID_PRODUTO, TOTAL, CUSTO, FORNECEDOR, "
                                "  ID_VENDA, ID_VENDAITEM, USUARIO, DATA, OBS) "
                                "VALUES (:TIPO, :MODULO, :QTDE, :PROD, :TOTAL, :CUSTO, :FORN, :VEN, :ITEM, :USU, :DATA, :OBS)"));
  q->ParamByName(QStringLiteral("TIPO")).setAsString(sTipo);
  q->ParamByName(QStringLiteral("MODULO")).setAsString(sModulo);
  q->ParamByName(QStringLiteral("QTDE")).setAsFloat(dQuantidade);
  q->ParamByName(QStringLiteral("PROD")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("TOTAL")).setAsFloat(dTotal);
  q->ParamByName(QStringLiteral("CUSTO")).setAsFloat(dCusto);
  q->ParamByName(QStringLiteral("FORN")).setAsInteger(idFornecedor);
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("ITEM")).setAsInteger(idVendaItem);
  q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  q->ParamByName(QStringLiteral("DATA")).setAsDateTime(app::agora());
  q->ParamByName(QStringLiteral("OBS")).setAsString(sObservacao.left(200));
  q->ExecSQL();
}

void AtualizarMargemProduto(int idProduto) { AtualizarMargemProduto(ConexaoPrincipal(), idProduto); }

void AtualizarMargemProduto(db::Connection& conexao, int idProduto) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT MAT_006, MAT_008, MAT_012 FROM MATERIAIS WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) return;
  const double custo = q->FieldByName(QStringLiteral("MAT_012")).AsFloat() + q->FieldByName(QStringLiteral("MAT_006")).AsFloat();
  const double preco = q->FieldByName(QStringLiteral("MAT_008")).AsFloat();
  if (custo <= 0 || preco <= 0) return;
  DefinirSQL(*q, QStringLiteral("UPDATE MATERIAIS SET MAT_018 = :MARGEM WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  q->ParamByName(QStringLiteral("MARGEM")).setAsFloat((preco / custo - 1) * 100);
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ExecSQL();
}

void RecalcularCustoComposicao(int idComposicao) { RecalcularCustoComposicao(ConexaoPrincipal(), idComposicao); }

void RecalcularCustoComposicao(db::Connection& conexao, int idComposicao) {
  auto produtos = NovaQuery(conexao);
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

  auto upd = NovaQuery(conexao);
  DefinirSQL(*upd, QStringLiteral("UPDATE MATERIAIS SET MAT_018 = :MARGEM, MAT_006 = :CUSTO "
                                  " WHERE MAT_001 = :MAT AND EMP_001 = :EMP"));
  while (!produtos->Eof()) {
    const int idProduto = produtos->Fields(0).AsInteger();
    const double preco = produtos->Fields(1).AsFloat();
    const double custoFicha = CustoComposicao(conexao, idProduto);
    const double total = produtos->Fields(2).AsFloat() + custoFicha;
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
