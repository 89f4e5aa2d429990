/*
 * Walks the operator through the groups of one kit and collects the chosen products in cdsItens.
 * FormShow loads the groups, SelecionarGrupo makes one current, and BotaoClick adds a product to
 * it after checking duplicates, free units and the number of options. The limits are recomputed
 * from the rows of cdsItens after each change, so the table is the source of truth and the
 * counters are copies. The counting helpers move that table's cursor, which the methods around
 * them have to allow for. Confirming needs at least one row in each group.
 */
#include "sales/entry/TfrmMontaKIT.h"

#include <cmath>

#include "platform/ui/Dialogs.h"
#include "sales/entry/SelecaoPacote.h"
#include "sales/entry/TfrmQuantidadePacote.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Builds the empty table of chosen rows. id_funcao ties a row to its group and nro_item identifies
// it; the text sizes here are the limits BotaoClick cuts its strings to.
std::shared_ptr<db::MemTable> itensKit() {
  using db::FieldType;
  auto t = std::make_shared<db::MemTable>();
  t->addField(S("nro_item"), FieldType::Integer);
  t->addField(S("id_material"), FieldType::Integer);
  t->addField(S("quantidade"), FieldType::Float);
  t->addField(S("descricao"), FieldType::String, 100);
  t->addField(S("valor_unit"), FieldType::Float);
  t->addField(S("valor_unit_ref"), FieldType::Float);
  t->addField(S("valor_original"), FieldType::Float);
  t->addField(S("tamanho_desc"), FieldType::String, 100);
  t->addField(S("tamanho"), FieldType::String, 2);
  t->addField(S("valor_fracionado"), FieldType::Float);
  t->addField(S("cod_impressora"), FieldType::Integer);
  t->addField(S("observacao"), FieldType::String, 500);
  t->addField(S("cod_ref"), FieldType::String, 20);
  t->addField(S("id_categoria"), FieldType::Integer);
  t->addField(S("b_70pc_valor_unit"), FieldType::Boolean);
  t->addField(S("calcula_comissao"), FieldType::Boolean);
  t->addField(S("id_funcao"), FieldType::Integer);
  t->addField(S("NomeFuncao"), FieldType::String, 20);
  t->addField(S("id_setor"), FieldType::Integer);
  t->CreateDataSet();
  t->FieldByName(S("quantidade")).DisplayFormat = S("0.000");
  return t;
}

}  // namespace

TfrmMontaKIT::TfrmMontaKIT(QWidget* owner)
    : TfrmComposicaoTouch(owner, QStringLiteral("Montagem do KIT"), QStringLiteral("KIT")) {
  DefinirItens(itensKit(), {{S("nro_item"), QStringLiteral("Item"), {}},
                            {S("NomeFuncao"), QStringLiteral("Opção"), {}},
                            {S("descricao"), QStringLiteral("Produto"), {}},
                            {S("quantidade"), QStringLiteral("Quantidade"), S("0.000")}});
  btQuantidade = new QPushButton(QStringLiteral("Quantidade"), PnlDados);
  btQuantidade->setObjectName(QStringLiteral("btQuantidade"));
  pnAcoes->insertWidget(0, btQuantidade);
  connect(btQuantidade, &QPushButton::clicked, this, [this] { executar([this] { btQuantidadeClick(); }); });
  // A double click on a row does the same as the button, since both act on the current row of
  // cdsItens.
  grdItens->OnDblClick = [this] { executar([this] { btQuantidadeClick(); }); };
}

void TfrmMontaKIT::FormShow() {
  TfrmComposicaoTouch::FormShow();
  SelecionouFracionados = false;
  // Rows of an earlier showing are dropped before the first group is selected, because
  // SelecionarGrupo counts what is in the table.
  cdsItens->EmptyDataSet();
  grupos.clear();
  auto q = NovaQuery();
  // A null qtde_opcoes counts as one option. A null max counts as 0, which leaves nothing free, so
  // BotaoClick refuses products in that group.
  AbrirSQL(*q,
           S("select id, descricao, coalesce(qtde_opcoes, 1) as qtde_opcoes, coalesce(max, 0) as max "
             "from kit_funcoes where id_kit = :KIT order by id"),
           ArrayDeVariant(PkKit));
  for (q->First(); !q->Eof(); q->Next())
    grupos.push_back({.id = q->FieldByName(S("id")).AsInteger(),
                      .descricao = q->FieldByName(S("descricao")).AsString(),
                      .qtdeOpcoes = q->FieldByName(S("qtde_opcoes")).AsFloat(),
                      .max = q->FieldByName(S("max")).AsFloat()});
  SelecionarGrupo(0);
  edtPesquisa->setFocus();
}

// Finds the position of the current group by its id; -1 when none is selected, as in a kit without
// groups.
int TfrmMontaKIT::indice() const {
  for (int i = 0; i < grupos.size(); ++i)
    if (grupos[i].id == FIdFuncao) return i;
  return -1;
}

// Sums by walking cdsItens itself and leaves the cursor past the last row. A caller that needs a
// particular row must read it beforehand or locate it again afterwards.
double TfrmMontaKIT::QuantidadeDoGrupo(int idFuncao) const {
  double s = 0;
  db::MemTable& t = *cdsItens;
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(S("id_funcao")).AsInteger() == idFuncao) s += t.FieldByName(S("quantidade")).AsFloat();
  return s;
}

// Counts rows, not units, and moves the cursor in the same way as QuantidadeDoGrupo.
int TfrmMontaKIT::LinhasDoGrupo(int idFuncao) const {
  int n = 0;
  db::MemTable& t = *cdsItens;
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(S("id_funcao")).AsInteger() == idFuncao) ++n;
  return n;
}

void TfrmMontaKIT::AtualizarLivre() {
  const int i = indice();
  // What is free is max less the units already chosen: with max 5 and rows of 2 and 1.5, 1.5
  // remains.
  QuantidadeTotalKit = i < 0 ? 0 : grupos[i].max - QuantidadeDoGrupo(FIdFuncao);
}

// Makes group i current, or clears the selection when i is out of range. FIdFuncao must be set
// first, because the count, the free quantity and the product buttons are all derived from it.
void TfrmMontaKIT::SelecionarGrupo(int i) {
  if (i < 0 || i >= grupos.size()) {
    FIdFuncao = -1;
    FQtdeMax = 0;
    FQtdeSelecao = 0;
    lblTitulo->clear();
  } else {
    FIdFuncao = grupos[i].id;
    FQtdeMax = grupos[i].qtdeOpcoes;
    FQtdeSelecao = LinhasDoGrupo(FIdFuncao);
    lblTitulo->setText(grupos[i].descricao);
  }
  MostrarNavegacao(std::max(i, 0), grupos.size());
  AtualizarLivre();
  LimparPesquisa();
  CarregarProdutos();
}

void TfrmMontaKIT::CarregarProdutos() {
  // Without a group there is nothing to query, so buttons left from before are removed.
  if (FIdFuncao < 0) {
    LimparBotoes();
    return;
  }
  auto q = NovaQuery();
  QString sql = S("select m.mat_001, m.mat_003, m.mat_004, coalesce(m.mat_021, 0) as mat_021, m.cat_001, "
                  "coalesce(m.calcula_comissao, false) as calcula_comissao, m.id_setor "
                  "from kit_produtos k join materiais m on m.mat_001 = k.id_produto "
                  "left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001 "
                  "left join desc_tamanho_material d on d.id_empresa = m.emp_001 "
                  "where k.id_funcao = :FUN");
  QVariantList valores{FIdFuncao};
  // The filter extends both the SQL text and the value list, so the order clause can only be
  // appended after it.
  FiltrarNomeOuCodigo(sql, valores, edtPesquisa->text());
  AbrirSQL(*q, sql + S(" order by m.mat_003, m.mat_001"), valores);
  MontarBotoes(*q, [](db::Query& r) { return r.FieldByName(S("mat_003")).AsString(); });
}

void TfrmMontaKIT::edtPesquisaChange() { CarregarProdutos(); }

bool TfrmMontaKIT::PedirQuantidade(double proposta, double maximo, double& valor) {
  TfrmQuantidadeAlterar f(this);
  f.Propor(proposta);
  f.QtdeMaxima = maximo;
  ExibirModal(f);
  // valor is written only on confirmation; a cancelled dialog leaves the caller's number
  // untouched.
  if (!f.Confirmou) return false;
  valor = f.Valor();
  return true;
}

void TfrmMontaKIT::BotaoClick(int idProduto) {
  const int i = indice();
  if (i < 0) return;
  db::MemTable& t = *cdsItens;
  // The duplicate check covers the current group only, so the same product may still be chosen in
  // another group.
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(S("id_funcao")).AsInteger() == FIdFuncao &&
        t.FieldByName(S("id_material")).AsInteger() == idProduto) {
      ui::Aviso(S("Item já inserido, caso seja necessário exclua o mesmo e insira novamente."));
      return;
    }
  AtualizarLivre();
  // The tolerance absorbs binary rounding: ten portions of 0.1 add up to slightly less than 1, and
  // that remainder must not count as free.
  if (QuantidadeTotalKit <= 1e-9) {
    ui::Aviso(QStringLiteral("Inserido todos os itens disponíveis, verifique a quantidade já informada."));
    return;
  }
  if (FQtdeSelecao >= FQtdeMax) {
    ui::Aviso(QStringLiteral("Já foi selecionadas todas as opções desta operação, verifique..."));
    // A group with all its options used passes the operator on to the next one; the last group
    // stays where it is.
    if (i + 1 < grupos.size()) SelecionarGrupo(i + 1);
    return;
  }
  double quantidade = 0;
  // The free quantity is both the proposal and the ceiling, so accepting the dialog as it opens
  // uses up the group.
  if (!PedirQuantidade(QuantidadeTotalKit, QuantidadeTotalKit, quantidade) || quantidade <= 0) return;
  auto q = NovaQuery();
  if (!AbrirSQL(*q,
                S("select mat_003, mat_004, coalesce(mat_021, 0) as mat_021, cat_001, "
                  "coalesce(calcula_comissao, false) as calcula_comissao, id_setor from materiais where mat_001 = :MAT"),
                ArrayDeVariant(idProduto)))
    return;
  // The number must exceed every existing one, since rows may have been deleted. With rows 1 and 3
  // left, the count gives 3 and the loop raises it to 4.
  int nro = t.RecordCount() + 1;
  for (t.First(); !t.Eof(); t.Next()) nro = std::max(nro, t.FieldByName(S("nro_item")).AsInteger() + 1);
  t.Append();
  t.FieldByName(S("nro_item")).setAsInteger(nro);
  t.FieldByName(S("id_material")).setAsInteger(idProduto);
  t.FieldByName(S("quantidade")).setAsFloat(quantidade);
  t.FieldByName(S("descricao")).setAsString(q->FieldByName(S("mat_003")).AsString().left(100));
  for (const char* c : {"valor_unit", "valor_unit_ref", "valor_original"}) t.FieldByName(S(c)).setAsFloat(0);
  t.FieldByName(S("tamanho_desc")).setAsString(QString());
  t.FieldByName(S("tamanho")).setAsString(QString());
  t.FieldByName(S("cod_impressora")).setAsInteger(q->FieldByName(S("mat_021")).AsInteger());
  t.FieldByName(S("cod_ref")).setAsString(q->FieldByName(S("mat_004")).AsString().left(20));
  t.FieldByName(S("id_categoria")).setAsInteger(q->FieldByName(S("cat_001")).AsInteger());
  t.FieldByName(S("b_70pc_valor_unit")).setAsBoolean(false);
  t.FieldByName(S("calcula_comissao")).setAsBoolean(q->FieldByName(S("calcula_comissao")).AsBoolean());
  t.FieldByName(S("id_funcao")).setAsInteger(FIdFuncao);
  t.FieldByName(S("NomeFuncao")).setAsString(grupos[i].descricao.left(20));
  t.FieldByName(S("id_setor")).setAsInteger(q->FieldByName(S("id_setor")).AsInteger());
  t.Post();
  // Free units and option count are taken again only after Post, when the new row is part of the
  // table.
  AtualizarLivre();
  FQtdeSelecao = LinhasDoGrupo(FIdFuncao);
  LimparPesquisa();
  CarregarProdutos();
}

void TfrmMontaKIT::btQuantidadeClick() {
  db::MemTable& t = *cdsItens;
  if (!t.Active() || t.IsEmpty()) return;
  // Number, group and quantity are read now because QuantidadeDoGrupo will move the cursor away
  // from this row.
  const int nro = t.FieldByName(S("nro_item")).AsInteger();
  const int grupo = t.FieldByName(S("id_funcao")).AsInteger();
  const double atual = t.FieldByName(S("quantidade")).AsFloat();
  // The row's present quantity is given back before the limit is set: with max 5 and rows of 2 and
  // 1, the row of 2 may go up to 5 - 3 + 2 = 4.
  double max = 0;
  for (const Grupo& g : grupos)
    if (g.id == grupo) max = g.max;
  // The row's own group bounds it, whichever group is shown.
  const double maximo = max - QuantidadeDoGrupo(grupo) + atual;
  double nova = 0;
  if (!PedirQuantidade(atual, maximo, nova)) return;
  if (nova <= 0 || std::fabs(nova - atual) < 1e-9) return;
  // Returns to the row being changed; without this the edit would start wherever the sum left the
  // cursor.
  if (!t.Locate(S("nro_item"), nro)) return;
  t.Edit();
  t.FieldByName(S("quantidade")).setAsFloat(nova);
  t.Post();
  AtualizarLivre();
}

void TfrmMontaKIT::btExcluirClick() {
  db::MemTable& t = *cdsItens;
  if (!t.Active() || t.IsEmpty()) return;
  if (!ConfirmarExclusao()) return;
  // The remaining rows keep their nro_item, so gaps are normal.
  t.Delete();
  FQtdeSelecao = LinhasDoGrupo(FIdFuncao);
  AtualizarLivre();
}

void TfrmMontaKIT::btAvancarClick() {
  const int i = indice();
  // The test for i >= 0 matters: with -1, i + 1 would be 0 and would select the first group.
  if (i >= 0 && i + 1 < grupos.size()) SelecionarGrupo(i + 1);
}

void TfrmMontaKIT::btVoltarClick() {
  const int i = indice();
  if (i > 0) SelecionarGrupo(i - 1);
}

void TfrmMontaKIT::btConfirmarClick() {
  // Gathers the names of the groups without a row. A kit with no groups is refused too, with an
  // empty list.
  QStringList faltam;
  for (const Grupo& g : grupos)
    if (LinhasDoGrupo(g.id) == 0) faltam << g.descricao;
  if (grupos.isEmpty() || !faltam.isEmpty()) {
    AvisarPacotesSemSelecao(faltam);
    return;
  }
  SelecionouFracionados = true;
  // The counting above left the cursor at the end; the caller gets the table at its first row.
  cdsItens->First();
  Tag = 1;
  Close();
}

void TfrmMontaKIT::btCancelarClick() {
  SelecionouFracionados = false;
  Tag = 0;
  Close();
}
