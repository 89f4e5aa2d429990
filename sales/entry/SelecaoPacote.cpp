/*
 * Keeps the options picked for a package product in a memory table and moves their stock as the
 * picks change. Inserir and Excluir change one row, then RecalcularValoresPacote reprices the step
 * and posts the difference between each row's quantity and its qtde_estoque; Confirmar and
 * Cancelar settle the same field for the whole selection. Carregar must run first, because the
 * other methods look steps up in passos. The methods share one table cursor, and even const ones
 * move it. The free functions at the end filter product lists and lay out and scroll cards.
 */
#include "sales/entry/SelecaoPacote.h"

#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/ui/Dialogs.h"
#include "sales/entry/TfrmQuantidadePacote.h"
#include "shell/Estoque.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"

namespace {

// Shares such as 1/3 do not add up exactly in floating point; differences below this count as
// zero, so rounding noise posts no movement and refuses no sale.
constexpr double kEps = 1e-9;

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// ---------------------------------------------------------------- the price function

QVector<PrecoLinhaPacote> CalcularPassoPacote(int tipo, int funcao, const QVector<LinhaPassoPacote>& linhas) {
  QVector<PrecoLinhaPacote> r;
  const int k = linhas.size();
  // Leaving here keeps first() and the divisions by k below away from an empty list.
  if (k == 0) return r;
  double p = 0;
  switch (funcao) {
    case fpMinimo:
      // Starts from a real price: starting from 0 would make 0 the lowest price whenever the
      // options cost something.
      p = linhas.first().valorOriginal;
      for (const LinhaPassoPacote& l : linhas) p = std::min(p, l.valorOriginal);
      break;
    case fpMedia:
      for (const LinhaPassoPacote& l : linhas) p += l.valorOriginal;
      p /= k;
      break;
    case fpMaximo:
      p = linhas.first().valorOriginal;
      for (const LinhaPassoPacote& l : linhas) p = std::max(p, l.valorOriginal);
      break;
    default:
      break;
  }
  // A function code outside the three priced ones is treated like fpSoma, each row keeping its own
  // price.
  const bool proprio = funcao != fpMinimo && funcao != fpMedia && funcao != fpMaximo;
  for (const LinhaPassoPacote& l : linhas) {
    PrecoLinhaPacote x;
    x.valorUnit = proprio ? l.valorOriginal : p;
    x.valorFracionado = proprio ? 0 : p / (k + 1);
    // Three rows of a tpFracionado step get 1/3 each, whatever quantity came in; k counts the rows
    // passed, so the caller must hand over the complete step.
    x.quantidade = tipo == tpFracionado ? 1.0 / k : l.quantidade;
    r.push_back(x);
  }
  return r;
}

// ---------------------------------------------------------------- the selection

TSelecaoPacote::TSelecaoPacote() : cdsItens(std::make_shared<db::MemTable>()) {
  using db::FieldType;
  // The names and text sizes here bind the rest of the class: Inserir cuts its texts to these
  // lengths, and Excluir copies a row field by field in this order.
  db::MemTable& t = *cdsItens;
  t.addField(S("nro_item"), FieldType::Integer);
  t.addField(S("id_material"), FieldType::Integer);
  t.addField(S("quantidade"), FieldType::Float);
  t.addField(S("descricao"), FieldType::String, 100);
  t.addField(S("valor_unit"), FieldType::Float);
  t.addField(S("tamanho_desc"), FieldType::String, 100);
  t.addField(S("tamanho"), FieldType::String, 2);
  t.addField(S("valor_fracionado"), FieldType::Float);
  t.addField(S("cod_impressora"), FieldType::Integer);
  t.addField(S("observacao"), FieldType::String, 500);
  t.addField(S("cod_ref"), FieldType::String, 20);
  t.addField(S("id_categoria"), FieldType::Integer);
  t.addField(S("valor_unit_ref"), FieldType::Float);
  t.addField(S("b_70pc_valor_unit"), FieldType::Boolean);
  t.addField(S("pacote"), FieldType::Integer);
  t.addField(S("DescPacote"), FieldType::String, 20);
  t.addField(S("calcula_comissao"), FieldType::Boolean);
  t.addField(S("valor_original"), FieldType::Float);
  t.addField(S("id_setor"), FieldType::Integer);
  t.addField(S("qtde_estoque"), FieldType::Float);
  t.CreateDataSet();
  t.FieldByName(S("quantidade")).DisplayFormat = S("0.000");
}

void TSelecaoPacote::Carregar(int produto) {
  // Drops the rows without posting any movement, so a selection that still holds stock has to go
  // through Cancelar before another product is loaded.
  cdsItens->EmptyDataSet();
  passos.clear();
  auto q = NovaQuery();
  AbrirSQL(*q,
           S("select p.id, p.descricao, p.tipo, p.funcao, p.min, p.max from pacote p "
             "join materiais_pacotes mp on mp.id_pacote = p.id where mp.id_produto = :PRO "
             "order by mp.ordem, p.id"),
           ArrayDeVariant(produto));
  for (q->First(); !q->Eof(); q->Next())
    passos.push_back({.id = q->FieldByName(S("id")).AsInteger(),
                      .descricao = q->FieldByName(S("descricao")).AsString(),
                      .tipo = q->FieldByName(S("tipo")).AsInteger(),
                      .funcao = q->FieldByName(S("funcao")).AsInteger(),
                      .min = q->FieldByName(S("min")).AsInteger(),
                      .max = q->FieldByName(S("max")).AsInteger()});
}

// The pointer leads into passos and is good until that list changes, for instance by the next
// Carregar.
const PassoPacote* TSelecaoPacote::Passo(int idPasso) const {
  const int i = Indice(idPasso);
  return i < 0 ? nullptr : &passos[i];
}

int TSelecaoPacote::Indice(int idPasso) const {
  for (int i = 0; i < passos.size(); ++i)
    if (passos[i].id == idPasso) return i;
  return -1;
}

namespace {

struct LinhaMem {
  int nro = 0;
  int idMaterial = 0;
  int idSetor = 0;
  double quantidade = 0;
  double estoque = 0;
  double original = 0;
  QString descricao{};
};

// Returns a copy of the step's rows, so callers can locate, edit and delete in the table while
// they walk the list. The table cursor is left at the end, not where it was.
QVector<LinhaMem> linhasDoPasso(db::MemTable& t, int idPasso) {
  QVector<LinhaMem> r;
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.FieldByName(S("pacote")).AsInteger() != idPasso) continue;
    r.push_back({.nro = t.FieldByName(S("nro_item")).AsInteger(),
                 .idMaterial = t.FieldByName(S("id_material")).AsInteger(),
                 .idSetor = t.FieldByName(S("id_setor")).AsInteger(),
                 .quantidade = t.FieldByName(S("quantidade")).AsFloat(),
                 .estoque = t.FieldByName(S("qtde_estoque")).AsFloat(),
                 .original = t.FieldByName(S("valor_original")).AsFloat(),
                 .descricao = t.FieldByName(S("descricao")).AsString()});
  }
  return r;
}

QString observacaoExclusao(const QString& descricao) {
  return (S("EXCLUSAO DE ITEM DA VENDA") + descricao).trimmed();
}

}  // namespace

int TSelecaoPacote::LinhasDoPasso(int idPasso) const { return linhasDoPasso(*cdsItens, idPasso).size(); }

double TSelecaoPacote::QuantidadeDoPasso(int idPasso) const {
  double s = 0;
  for (const LinhaMem& l : linhasDoPasso(*cdsItens, idPasso)) s += l.quantidade;
  return s;
}

std::unique_ptr<db::Query> TSelecaoPacote::Opcoes(int idPasso, const QString& texto) const {
  auto q = NovaQuery();
  QString sql = S("select m.mat_001, m.mat_003, m.mat_004, coalesce(m.mat_021, 0) as mat_021, m.cat_001, "
                  "coalesce(m.calcula_comissao, false) as calcula_comissao, m.id_setor, "
                  "coalesce(pp.preco, 0)::double precision as preco, pp.max "
                  "from pacote_produtos pp join materiais m on m.mat_001 = pp.id_produto "
                  "left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001 "
                  "left join desc_tamanho_material d on d.id_empresa = m.emp_001 "
                  "where pp.id_pacote = :PAC");
  QVariantList valores{idPasso};
  // The filter appends an "and" condition and its values, so it has to come after the where clause
  // and :PAC, and before the order by.
  FiltrarNomeOuCodigo(sql, valores, texto);
  sql += S(" order by m.mat_003, m.mat_001");
  AbrirSQL(*q, sql, valores);
  return q;
}

int TSelecaoPacote::SolicitarQuantidadePacote(const PassoPacote& passo, int maxOpcao, QWidget* owner) const {
  // Shared units and options limited to one need no question: the quantity is 1.
  if (passo.tipo != tpInteiro || maxOpcao <= 1) return 1;
  // The limit is the option's max less what the whole step already holds: with a max of 5 and 2
  // chosen, up to 3 may be asked for. Quantities are stored as floats, hence the rounding.
  const int restante = maxOpcao - static_cast<int>(std::lround(QuantidadeDoPasso(passo.id)));
  if (restante <= 0) {
    ui::Aviso(S("Quantidade Máxima atingida!"));
    return -1;
  }
  for (;;) {
    TfrmQuantidadePacote f(owner);
    f.Label6->setText(QStringLiteral("Informe a quantidade de venda. Máximo [%1]").arg(restante));
    ExibirModal(f);
    // Anything below 1 left in the dialog counts as 1; a number above the remainder brings the
    // dialog up again.
    const int q = std::max(1, f.Quantidade);
    if (q <= restante) return q;
    ui::Aviso(S("Quantidade inválida, refaça o processo."));
  }
}

// The sign gives the direction: above zero leaves stock ('S'), below zero comes back ('E'), and
// the movement itself carries the absolute amount. It opens no transaction, so callers hold one
// around it.
void TSelecaoPacote::movimentar(int idMaterial, int idSetor, double quantidade, const QString& observacao) {
  if (std::fabs(quantidade) < kEps) return;
  LancarMovimentoEstoque(ConexaoPrincipal(), {.idMaterial = idMaterial,
                                              .sTipoMovimento = quantidade > 0 ? S("S") : S("E"),
                                              .sObservacao = observacao,
                                              .dQuantidade = std::fabs(quantidade),
                                              .idVenda = idVenda,
                                              .bMovimentarComposicao = true,
                                              .idSetor = idSetor});
}

void TSelecaoPacote::RecalcularValoresPacote(int idPasso) {
  const PassoPacote* passo = Passo(idPasso);
  db::MemTable& t = *cdsItens;
  const QVector<LinhaMem> linhas = linhasDoPasso(t, idPasso);
  // The step is empty after its last row is deleted; there is nothing left to share or price then.
  if (!passo || linhas.isEmpty()) return;
  QVector<LinhaPassoPacote> entrada;
  for (const LinhaMem& l : linhas) entrada.push_back({.valorOriginal = l.original, .quantidade = l.quantidade});
  // Prices start from valor_original, not from valor_unit, which an earlier run may have replaced
  // by the step price. The result has the same order as linhas, so one index serves both below.
  const QVector<PrecoLinhaPacote> precos = CalcularPassoPacote(passo->tipo, passo->funcao, entrada);
  // The stock first: a failing movement leaves the rows as they were.
  for (int i = 0; i < linhas.size(); ++i) movimentar(linhas[i].idMaterial, linhas[i].idSetor, precos[i].quantidade - linhas[i].estoque, QString());
  // With one row at quantity 1, adding a second makes both 0.5: the first gives 0.5 back and the
  // new one, at qtde_estoque 0, takes 0.5. Recording the new quantity in qtde_estoque makes the
  // next run start from what really left.
  for (int i = 0; i < linhas.size(); ++i) {
    if (!t.Locate(S("nro_item"), linhas[i].nro)) continue;
    t.Edit();
    t.FieldByName(S("valor_unit")).setAsFloat(precos[i].valorUnit);
    if (passo->funcao != fpSoma) t.FieldByName(S("valor_fracionado")).setAsFloat(precos[i].valorFracionado);
    t.FieldByName(S("quantidade")).setAsFloat(precos[i].quantidade);
    t.FieldByName(S("qtde_estoque")).setAsFloat(precos[i].quantidade);
    t.Post();
  }
}

TSelecaoPacote::Escolha TSelecaoPacote::Inserir(int idPasso, int idProduto, QWidget* owner) {
  const PassoPacote* passo = Passo(idPasso);
  if (!passo) return Escolha::Recusada;
  db::MemTable& t = *cdsItens;
  const QVector<LinhaMem> linhas = linhasDoPasso(t, idPasso);
  // A product may appear once per step; the same product in another step is accepted.
  for (const LinhaMem& l : linhas)
    if (l.idMaterial == idProduto) {
      ui::Aviso(S("Item já inserido, caso seja necessário exclua o mesmo e insira novamente."));
      return Escolha::JaInserida;
    }
  // The step's max counts rows, not units: an option taken three times still fills one place.
  if (linhas.size() >= passo->max) {
    ui::Aviso(S("Já foi selecionadas todas as opções deste pacote, verifique..."));
    return Escolha::PassoCompleto;
  }
  auto q = NovaQuery();
  if (!AbrirSQL(*q,
                S("select m.mat_001, m.mat_003, m.mat_004, coalesce(m.mat_021, 0) as mat_021, m.cat_001, "
                  "coalesce(m.calcula_comissao, false) as calcula_comissao, m.id_setor, "
                  "coalesce(pp.preco, 0)::double precision as preco, pp.max "
                  "from pacote_produtos pp join materiais m on m.mat_001 = pp.id_produto "
                  "where pp.id_pacote = :PAC and pp.id_produto = :PRO"),
                ArrayDeVariant(idPasso, idProduto)))
    return Escolha::Recusada;
  const int quantidade = SolicitarQuantidadePacote(*passo, q->FieldByName(S("max")).AsInteger(), owner);
  if (quantidade == -1) return Escolha::Recusada;  // its message was shown
  // Checks the quantity before it is shared, so an option of a tpFracionado step needs one whole
  // unit in stock although only 1/k of it will leave.
  if (BloquearEstoqueNegativo() && EstoqueSetorMaterial(nullptr, idProduto) - quantidade < 0) {
    ui::Aviso(S("Produto com estoque negativo, verifique..."));
    return Escolha::Recusada;
  }

  int nro = t.RecordCount() + 1;
  // Rows are located by nro_item, so it must stay unique after deletions: with rows 2 and 3 left,
  // the count suggests 3 and this loop raises it to 4.
  for (t.First(); !t.Eof(); t.Next()) nro = std::max(nro, t.FieldByName(S("nro_item")).AsInteger() + 1);
  const double preco = q->FieldByName(S("preco")).AsFloat() + ValorProdutoSelecionado;
  // Counts the new row too. The share is provisional, since RecalcularValoresPacote sets the
  // quantity of the whole step again.
  const double d = linhas.size() + 1;
  db::TransactionScope tx(ConexaoPrincipal());
  t.Append();
  t.FieldByName(S("nro_item")).setAsInteger(nro);
  t.FieldByName(S("id_material")).setAsInteger(idProduto);
  t.FieldByName(S("quantidade")).setAsFloat(passo->tipo == tpFracionado ? quantidade / d : quantidade);
  t.FieldByName(S("descricao")).setAsString(q->FieldByName(S("mat_003")).AsString().left(100));
  t.FieldByName(S("cod_ref")).setAsString(q->FieldByName(S("mat_004")).AsString().left(20));
  t.FieldByName(S("valor_unit")).setAsFloat(preco);
  t.FieldByName(S("valor_unit_ref")).setAsFloat(preco);
  t.FieldByName(S("valor_original")).setAsFloat(preco);
  t.FieldByName(S("tamanho_desc")).setAsString(QString());
  t.FieldByName(S("tamanho")).setAsString(QString());
  t.FieldByName(S("cod_impressora")).setAsInteger(q->FieldByName(S("mat_021")).AsInteger());
  t.FieldByName(S("id_categoria")).setAsInteger(q->FieldByName(S("cat_001")).AsInteger());
  t.FieldByName(S("b_70pc_valor_unit")).setAsBoolean(false);
  t.FieldByName(S("pacote")).setAsInteger(idPasso);
  t.FieldByName(S("DescPacote")).setAsString(passo->descricao.left(20));
  t.FieldByName(S("calcula_comissao")).setAsBoolean(q->FieldByName(S("calcula_comissao")).AsBoolean());
  t.FieldByName(S("id_setor")).setAsInteger(q->FieldByName(S("id_setor")).AsInteger());
  // Nothing has left for this row yet; zero makes the recalculation post its full quantity.
  t.FieldByName(S("qtde_estoque")).setAsFloat(0);
  t.Post();
  try {
    RecalcularValoresPacote(idPasso);  // the new row's stock and the other shares
    tx.commit();
  } catch (...) {
    // Nothing left stock: the row goes, the others keep what they took.
    if (t.Locate(S("nro_item"), nro)) t.Delete();
    throw;
  }
  return Escolha::Inserida;
}

bool TSelecaoPacote::Excluir(int nroItem) {
  db::MemTable& t = *cdsItens;
  if (!t.Locate(S("nro_item"), nroItem)) return false;
  const int passo = t.FieldByName(S("pacote")).AsInteger();
  const int material = t.FieldByName(S("id_material")).AsInteger();
  const int setor = t.FieldByName(S("id_setor")).AsInteger();
  const double estoque = t.FieldByName(S("qtde_estoque")).AsFloat();
  const QString descricao = t.FieldByName(S("descricao")).AsString();
  // The deletion and the recalculation both move the cursor, so the values needed later are read
  // first. This full copy allows the row to be put back if the recalculation fails.
  const QVector<QVariant> linha = [&] {
    QVector<QVariant> v;
    for (int i = 0; i < t.FieldCount(); ++i) v << t.Fields(i).Value();
    return v;
  }();
  db::TransactionScope tx(ConexaoPrincipal());
  // Comes before the Delete, so an exception here leaves the table as it was. It returns what the
  // row took according to qtde_estoque, which after a confirmation covers all the packages.
  movimentar(material, setor, -estoque, observacaoExclusao(descricao));
  t.Delete();
  try {
    // The remaining rows now share the unit among fewer: of two rows at 0.5, the deleted one has
    // returned 0.5 and the other takes 0.5 more to reach 1.
    RecalcularValoresPacote(passo);
    tx.commit();
  } catch (...) {
    // The row returns at the end of the table with its old nro_item and qtde_estoque; the
    // exception then goes on to the caller.
    t.Append();
    for (int i = 0; i < t.FieldCount(); ++i) t.Fields(i).setValue(linha[i]);
    t.Post();
    throw;
  }
  return true;
}

void TSelecaoPacote::Cancelar() {
  db::MemTable& t = *cdsItens;
  {
    db::TransactionScope tx(ConexaoPrincipal());
    for (t.First(); !t.Eof(); t.Next())
      movimentar(t.FieldByName(S("id_material")).AsInteger(), t.FieldByName(S("id_setor")).AsInteger(),
                 -t.FieldByName(S("qtde_estoque")).AsFloat(), observacaoExclusao(t.FieldByName(S("descricao")).AsString()));
    tx.commit();
  }
  // Emptied after the commit: if a movement throws, the rows are still there with the record of
  // what they hold.
  t.EmptyDataSet();
}

QStringList TSelecaoPacote::PassosSemMinimo() const {
  QStringList faltam;
  // Compares the number of rows with min, so one option with quantity 3 counts once; a step with
  // min 0 is never listed.
  for (const PassoPacote& p : passos)
    if (LinhasDoPasso(p.id) < p.min) faltam << p.descricao;
  return faltam;
}

bool TSelecaoPacote::Confirmar(double quantidade) {
  // Zero or a negative quantity confirms one package.
  const double n = quantidade > 0 ? quantidade : 1;
  db::MemTable& t = *cdsItens;
  // For one package the picks have already taken their stock, so there is no rest to check.
  if (n > 1 && BloquearEstoqueNegativo()) {
    QMap<int, double> resto;  // by product: one product may be in two steps
    // Sums what is still to leave. A row of 0.5 with 0.5 already taken needs 0.5 more for two
    // packages; the current stock already lacks the first half, so it is compared with the rest
    // alone.
    for (t.First(); !t.Eof(); t.Next())
      resto[t.FieldByName(S("id_material")).AsInteger()] +=
          t.FieldByName(S("quantidade")).AsFloat() * n - t.FieldByName(S("qtde_estoque")).AsFloat();
    for (auto r = resto.cbegin(); r != resto.cend(); ++r)
      if (r.value() > kEps && EstoqueSetorMaterial(nullptr, r.key()) - r.value() < -kEps) {
        ui::Aviso(S("Produto com estoque negativo, verifique..."));
        t.First();
        return false;
      }
  }
  struct Resto {
    int nro;
    double total;
  };
  // The new totals wait here until the commit, so a failing movement leaves qtde_estoque matching
  // what had left before.
  QVector<Resto> restos;
  {
    db::TransactionScope tx(ConexaoPrincipal());
    for (t.First(); !t.Eof(); t.Next()) {
      const double total = t.FieldByName(S("quantidade")).AsFloat() * n;
      // Only the difference moves, so confirming again with another quantity corrects the earlier
      // one: from 3 packages to 1, two packages' worth comes back.
      movimentar(t.FieldByName(S("id_material")).AsInteger(), t.FieldByName(S("id_setor")).AsInteger(),
                 total - t.FieldByName(S("qtde_estoque")).AsFloat(), QString());
      restos.push_back({t.FieldByName(S("nro_item")).AsInteger(), total});
    }
    tx.commit();
  }
  for (const Resto& r : restos) {
    if (!t.Locate(S("nro_item"), r.nro)) continue;
    t.Edit();
    t.FieldByName(S("qtde_estoque")).setAsFloat(r.total);
    t.Post();
  }
  t.First();
  return true;
}

// The value of one package: the quantity given to Confirmar does not enter. It runs the cursor to
// the end of the table.
double TSelecaoPacote::Total() const {
  double total = 0;
  db::MemTable& t = *cdsItens;
  for (t.First(); !t.Eof(); t.Next())
    total += t.FieldByName(S("quantidade")).AsFloat() * t.FieldByName(S("valor_unit")).AsFloat();
  return total;
}

void AvisarPacotesSemSelecao(const QStringList& faltam) {
  ui::Aviso(QStringLiteral("Existe pacote(s) (%1) sem seleção de item, verifique...").arg(faltam.join(S(" | "))));
}

void FiltrarNomeOuCodigo(QString& sql, QVariantList& valores, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return;
  // The text must already have a where clause, with materiais under the alias m. "12" finds names
  // containing 12 as well as product 12.
  sql += S(" and (upper(m.mat_003) like :NOME or m.mat_001 = :ID)");
  bool ok = false;
  const int id = t.toInt(&ok);
  // The order follows the placeholders, name then id. Text that is no number, or one too large for
  // an int, binds 0.
  valores << (QLatin1Char('%') + EscaparLike(t.toUpper()) + QLatin1Char('%')) << (ok ? id : 0);
}

// ---------------------------------------------------------------- cards

void DisporEmGrade(QScrollArea* area, const QVector<QWidget*>& itens, int largura, int altura, int passoX, int passoY,
                   int margem) {
  // The widgets are not reparented: they must already be children of the area's widget for the
  // positions to count from its corner.
  QWidget* conteudo = area->widget();
  // With a viewport of 640, margin 10 and step 200, 630 / 200 gives 3 across. The lower bound of
  // one keeps a narrow area from causing a division by zero below; passoX itself must not be 0.
  const int porLinha = std::max(1, (area->viewport()->width() - margem) / passoX);
  for (int i = 0; i < itens.size(); ++i) {
    itens[i]->setGeometry(margem + (i % porLinha) * passoX, margem + (i / porLinha) * passoY, largura, altura);
    // Qt leaves a child hidden when it is added to a parent already on screen, hence the explicit
    // show.
    itens[i]->show();
  }
  // Rounds up: 7 widgets at 3 across take (7 + 2) / 3 = 3 rows.
  const int linhas = (itens.size() + porLinha - 1) / porLinha;
  conteudo->setMinimumSize(margem + porLinha * passoX, margem + linhas * passoY + margem);
  // A minimum size can enlarge a widget but not shrink it; the resize brings the content back down
  // when fewer widgets are laid out than before.
  conteudo->resize(conteudo->minimumSize());
}

namespace {

class FiltroRoda : public QObject {
 public:
  FiltroRoda(QObject* pai, std::function<void(int)> rolar) : QObject(pai), rolar_(std::move(rolar)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    const int y = static_cast<QWheelEvent*>(e)->angleDelta().y();
    // Qt reports 120 per wheel notch. Fine wheels and touchpads send less, and 30 / 120 would be
    // 0, so any vertical turn counts as at least one notch; -240 gives -2.
    if (y != 0) rolar_(y > 0 ? std::max(1, y / 120) : std::min(-1, y / 120));
    // Consumes the event, sideways turns included, so the widget does not scroll by itself as
    // well.
    return true;
  }

 private:
  std::function<void(int)> rolar_;
};

}  // namespace

void RolarPorRoda(QWidget* origem, std::function<void(int entalhes)> rolar) {
  // The filter is a child of origem and is destroyed with it, so whatever rolar captures must live
  // as long as that widget. A second call puts a new filter in front, and the earlier one no
  // longer receives the wheel.
  origem->installEventFilter(new FiltroRoda(origem, std::move(rolar)));
}

void RolarArea(QScrollArea* area, int entalhes, int pixels) {
  QScrollBar* b = area->verticalScrollBar();
  // Bar values grow downwards, hence the minus: -2 notches of 40 pixels add 80. setValue keeps the
  // result within the bar's range.
  b->setValue(b->value() - pixels * entalhes);
}
