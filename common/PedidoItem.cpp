/*
 * Finds or creates the product of an order line and writes the line, logging a database error and
 * raising it again. buscar tries the channel's keys or the name, consistir creates a product when
 * nothing matches, and both outcomes leave id_produto set for gravarLinha. The object is reused,
 * and a positive id_produto is written as it stands: between lines the caller must set it, put it
 * back to 0 or call ConsistirProdutos.
 */
#include "common/PedidoItem.h"

#include <QDateTime>
#include <cmath>

#include "common/FuncoesIFood.h"
#include "common/LargurasColunas.h"
#include "common/TSQL.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/SqlHelpers.h"

namespace {

// Trims as well, so a key with spaces around it is searched and stored without them.
QString semNulo(const QString& t) {
  return t.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QString() : t.trimmed();
}

}  // namespace

// std::round takes halves away from zero. 0.66666 becomes 6666.6, then 6667, then 0.6667.
double ArredondarMoeda4(double valor) { return std::round(valor * 10000.0) / 10000.0; }

std::vector<double> TotaisDasPartes(const std::vector<double>& precos) {
  std::vector<double> totais;
  if (precos.empty()) return totais;
  double soma = 0;
  for (double p : precos) soma += p;
  const double total = txt::ArredondarMoeda(soma);
  double dados = 0;
  for (size_t i = 0; i + 1 < precos.size(); ++i) {
    totais.push_back(txt::ArredondarMoeda(precos[i]));
    dados += totais.back();
  }
  // Rounded again, because the subtraction can leave a binary residue below the cent.
  totais.push_back(txt::ArredondarMoeda(total - dados));
  return totais;
}

// Answers the first match, or 0 when there is none; it changes no field of the line.
int TPedidoItem::buscar(bool pBuscarNome) {
  const TSQL sql;
  std::unique_ptr<db::Query> q;
  const QString codigo = semNulo(ExternalCode);
  const QString integracao = semNulo(item_id);
  if (!pBuscarNome && !codigo.isEmpty()) {
    // ExternalId is only searched together with a code; a line without one goes on to item_id.
    q = AbrirConsulta(conexao_, sql.BuscarProduto(false), ArrayDeVariant(id_empresa, codigo, semNulo(ExternalId)));
    if (!q->IsEmpty()) return q->FieldByName(QStringLiteral("ID")).AsInteger();
  }
  if (!pBuscarNome && !integracao.isEmpty()) {
    q = AbrirConsulta(conexao_, sql.BuscarProduto(true), ArrayDeVariant(id_empresa, integracao));
    if (!q->IsEmpty()) return q->FieldByName(QStringLiteral("ID")).AsInteger();
  }
  // The name is no last resort after keys that failed: a line whose code or id matches nothing
  // gets a new product, even if one of the same name exists.
  if (pBuscarNome || (codigo.isEmpty() && integracao.isEmpty())) {
    // The name as the channel sends it, then as this writer stores the
    // products it creates (upper case, trimmed).
    for (const QString& nome : {descricao, nomeProduto()}) {
      // An empty name could match a product stored without one.
      if (nome.isEmpty()) continue;
      q = AbrirConsulta(conexao_, sql.BuscarProdutoNome(), ArrayDeVariant(id_empresa, nome));
      if (!q->IsEmpty()) return q->FieldByName(QStringLiteral("ID")).AsInteger();
    }
  }
  return 0;
}

bool TPedidoItem::ConsistirProdutos(bool pBuscarNome) {
  try {
    return consistir(pBuscarNome);
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const db::Error& e) {
    // falhou does not return, so this path needs no return value.
    falhou(QStringLiteral("TPedidoItem.ConsistirProdutos: "), e);
  }
}

void TPedidoItem::falhou(const QString& passo, const db::Error& e) {
  log = passo + QString::fromUtf8(e.what());
  TFuncoesIFood::GravarLog(log, Dir);
  // A bare throw passes on the exception being handled with its own type, so callers can still
  // tell the kinds of database error apart.
  throw;
}

bool TPedidoItem::consistir(bool pBuscarNome) {
  if (ExternalCode.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) ExternalCode.clear();
  // A product matched by name is not tied to the channel's id.
  if (pBuscarNome) item_id.clear();
  const int achado = buscar(pBuscarNome);
  if (achado > 0) {
    id_produto = achado;
    return false;
  }
  int categoria = 0;
  BuscarInteiro(conexao_, categoria,
                QStringLiteral("select cat_001 from categoria where cat_002 = 'DESCONHECIDO' and emp_001 = :EMP "
                               "order by cat_001"),
                ArrayDeVariant(id_empresa));
  const TSQL sql;
  // Category and sector are read beforehand, which leaves only the insert for the callback that
  // holds the new code.
  const int setor = IdSetor(conexao_);
  id_produto = InserirComProximoCodigo(
      conexao_, QStringLiteral("materiais"), QStringLiteral("mat_001"), id_empresa, QStringLiteral("emp_001"), QString(),
      [&](int codigo) {
        db::Query q(&conexao_);
        q.SQL.setText(sql.InserirMaterial());
        q.ParamByName(QStringLiteral("ID")).setAsInteger(codigo);
        q.ParamByName(QStringLiteral("ID_EMPRESA")).setAsInteger(id_empresa);
        q.ParamByName(QStringLiteral("DESCRICAO")).setAsString(nomeProduto());
        // The product's code is its own new number. ExternalCode is not stored, so a later order
        // finds the product through INTEGRACAO.
        q.ParamByName(QStringLiteral("CODIGO")).setAsString(QString::number(codigo));
        q.ParamByName(QStringLiteral("PRECO")).setAsCurrency(ArredondarMoeda4(valor_unitario));
        q.ParamByName(QStringLiteral("SETOR")).setAsInteger(setor);
        // Empty after a search by name, because item_id was cleared above.
        q.ParamByName(QStringLiteral("INTEGRACAO"))
            .setAsString(LargurasColunas::Cortar(conexao_, QStringLiteral("materiais"), QStringLiteral("id_integracao"),
                                                 semNulo(item_id)));
        q.ParamByName(QStringLiteral("CATEGORIA")).setAsInteger(categoria);
        q.ExecSQL();
      });
  log = QStringLiteral("TPedidoItem.ConsistirProdutos: Gravando %1 %2").arg(id_produto).arg(descricao);
  return true;
}

// Shared by the search and the insert, so a product created from a long name is found again by its
// cut form.
QString TPedidoItem::nomeProduto() const {
  return LargurasColunas::Cortar(conexao_, QStringLiteral("materiais"), QStringLiteral("mat_003"),
                                 descricao.trimmed().toUpper());
}

int TPedidoItem::GetIdProduto() {
  ConsistirProdutos(false);
  return id_produto;
}

void TPedidoItem::GravarPedidoItem() {
  try {
    gravarLinha();
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const db::Error& e) {
    // Emptied on failure too, so the notes and total of a failed line cannot slip into the next
    // one.
    inicializar();
    falhou(QStringLiteral("TPedidoItem.GravarPedidoItem: "), e);
  }
}

void TPedidoItem::gravarLinha() {
  if (id_produto <= 0) id_produto = GetIdProduto();
  const TSQL sql;
  db::Query q(&conexao_);
  q.SQL.setText(sql.InserirVendaItem());
  q.ParamByName(QStringLiteral("ID_EMPRESA")).setAsInteger(id_empresa);
  q.ParamByName(QStringLiteral("ID_VENDA")).setAsInteger(id_venda);
  q.ParamByName(QStringLiteral("SEQUENCIA")).setAsInteger(sequencia);
  q.ParamByName(QStringLiteral("ID_PRODUTO")).setAsInteger(id_produto);
  q.ParamByName(QStringLiteral("QUANTIDADE")).setAsFloat(ArredondarMoeda4(quantidade));
  q.ParamByName(QStringLiteral("VALOR_UNITARIO")).setAsCurrency(ArredondarMoeda4(valor_unitario));
  // A valor_linha that is set counts even when it is 0. Otherwise the product is taken before
  // rounding: 0.33333 x 30 gives 9.9999, while the stored quantity 0.3333 would give 9.999.
  q.ParamByName(QStringLiteral("VALOR_TOTAL"))
      .setAsCurrency(ArredondarMoeda4(valor_linha ? *valor_linha : valor_unitario * quantidade));
  q.ParamByName(QStringLiteral("OBS"))
      .setAsString(LargurasColunas::Cortar(conexao_, QStringLiteral("vendaitem"), QStringLiteral("ite_006"), obs));
  q.ParamByName(QStringLiteral("ITE_008")).setAsString(ite_008);
  q.ParamByName(QStringLiteral("ITE_011")).setAsString(ite_011);
  q.ParamByName(QStringLiteral("ITE_012")).setAsString(ite_012);
  q.ParamByName(QStringLiteral("ITE_013")).setAsInteger(ite_013);
  q.ParamByName(QStringLiteral("SIT_001")).setAsInteger(sit_001);
  q.ParamByName(QStringLiteral("DESCONTO")).setAsCurrency(ArredondarMoeda4(desconto));
  q.ParamByName(QStringLiteral("ITEM_NAO_VINCULADO")).setAsBoolean(item_nao_vinculado);
  // A line outside a package stores null; 0 and the -1 of ProdutoEhPacote both count as no parent.
  q.ParamByName(QStringLiteral("TOUCH_PAI")).setValue(touch_pai > 0 ? QVariant(touch_pai) : QVariant());
  q.ParamByName(QStringLiteral("ITEM_FRACIONADO")).setAsInteger(item_fracionado);
  q.ParamByName(QStringLiteral("TIPO_PRODUTO")).setAsInteger(Tipo_produto);
  q.ExecSQL();
  log = QStringLiteral("TPedidoItem.GravarPedidoItem: ITEM GRAVADO %1 %2 x %3 - %4")
            .arg(descricao)
            .arg(quantidade)
            .arg(valor_unitario)
            .arg(app::agora().toString(QStringLiteral("HH:mm:ss")));
  inicializar();
}

void TPedidoItem::inicializar() {
  obs.clear();
  valor_linha.reset();
}

// More than a question: a true answer has inserted a parent row, so a second call for the same
// line inserts another.
bool TPedidoItem::ProdutoEhPacote() {
  id_produto_Pai = -1;
  if (iTotalSubitensItens > 0 && valor_unitario == 0) {
    id_produto_Pai = BuscaProdutoPai();
    return true;
  }
  return false;
}

int TPedidoItem::BuscaProdutoPai() {
  try {
    // This may create the product, since the parent row needs its id.
    const int produto = GetIdProduto();
    auto q = AbrirConsulta(conexao_,
                           QStringLiteral("insert into vendatouchpai(produto_pai, data) values(:prod, :dt) returning id"),
                           ArrayDeVariant(produto, app::agora()));
    return q->FieldByName(QStringLiteral("id")).AsInteger();
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const db::Error& e) {
    // order ends here and is written whole on a later pass.
    falhou(QStringLiteral("TPedidoItem.BuscaProdutoPai: "), e);
  }
}

// Looks by code alone, without the other searches of buscar, and creates nothing; no match answers
// false.
bool TPedidoItem::TrabalhaComPacote() {
  try {
    const TSQL sql;
    auto q = AbrirConsulta(conexao_, sql.BuscarProduto(false),
                           ArrayDeVariant(id_empresa, semNulo(ExternalCode), semNulo(ExternalId)));
    return !q->IsEmpty() && q->FieldByName(QStringLiteral("TRABALHA_PACOTE")).AsBoolean();
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const db::Error& e) {
    falhou(QStringLiteral("TPedidoItem.TrabalhaComPacote: "), e);
  }
}
