/*
 * Keeps the parts of one fractioned item in memory and prices them. Adding or deleting a part
 * changes the rows and then runs rateiaValores, which copies the reference prices out, lets
 * RecalcularFracionado work on them and writes the results back. All parts share one size, chosen
 * through PrecoNoTamanho and dropped when the last part goes. The free functions connect this set
 * to the composer screens: a product row becomes a part, the grid shows the rows and the
 * confirmation closes the form.
 */
#include "sales/entry/PartesFracionadas.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/entry/RegrasFracionado.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// The fields must all be added before CreateDataSet builds the table. The text lengths here are
// the limits that Adicionar cuts its input to.
TPartesFracionadas::TPartesFracionadas(bool H, bool S_)
    : cdsItens(std::make_shared<db::MemTable>()), b_item_maior_valor(H), b_70pc_categoria_diferente(S_) {
  db::MemTable& t = *cdsItens;
  t.addField(S("nro_item"), db::FieldType::Integer);
  t.addField(S("id_material"), db::FieldType::Integer);
  t.addField(S("quantidade"), db::FieldType::Float);
  t.addField(S("descricao"), db::FieldType::String, 100);
  t.addField(S("valor_unit"), db::FieldType::Float);
  t.addField(S("tamanho_desc"), db::FieldType::String, 100);
  t.addField(S("tamanho"), db::FieldType::String, 2);
  t.addField(S("valor_fracionado"), db::FieldType::Float);
  t.addField(S("cod_impressora"), db::FieldType::Integer);
  t.addField(S("observacao"), db::FieldType::String, 500);
  t.addField(S("cod_ref"), db::FieldType::String, 20);
  t.addField(S("id_categoria"), db::FieldType::Integer);
  t.addField(S("valor_unit_ref"), db::FieldType::Float);
  t.addField(S("b_70pc_valor_unit"), db::FieldType::Boolean);
  t.CreateDataSet();
  t.FieldByName(S("quantidade")).DisplayFormat = S("0.000");
}

bool TPartesFracionadas::Contem(int id_material) const {
  db::MemTable& t = *cdsItens;
  // The search moves the cursor of the table that the grid also shows, so the current row is
  // remembered and put back, although the method is const. With no current row there is nothing to
  // restore.
  const int atual = t.RecNo();
  bool achou = false;
  for (t.First(); !t.Eof() && !achou; t.Next()) achou = t.FieldByName(S("id_material")).AsInteger() == id_material;
  if (atual > 0) t.setRecNo(atual);
  return achou;
}

void TPartesFracionadas::rateiaValores() {
  // Edits made during a recalculation could call this again, so the flag turns such nested calls
  // into no-ops. Every way out below has to set it back to true, or later recalculations would
  // silently stop.
  if (!flag_rateio) return;
  flag_rateio = false;
  db::MemTable& t = *cdsItens;
  if (t.IsEmpty()) {
    // With the size cleared, the next product sold by size opens the picker again.
    tamanho.clear();
    tamanho_desc.clear();
    valor_item = 0;
    flag_rateio = true;
    return;
  }
  const int atual = t.RecNo();
  QVector<ParteFracionada> partes;
  for (t.First(); !t.Eof(); t.Next())
    partes.push_back({.id_categoria = t.FieldByName(S("id_categoria")).AsInteger(),
                      .valor_unit_ref = t.FieldByName(S("valor_unit_ref")).AsFloat()});
  // The call fills in the number, quantity and prices of each part and returns the value of the
  // whole item. It gets only the category and the reference price, so results of an earlier run do
  // not feed into the next one.
  valor_item = RecalcularFracionado(partes, b_item_maior_valor, b_70pc_categoria_diferente);
  int i = 0;
  // This pass must visit the rows in the same order as the one that filled the vector, because
  // they are matched by position alone.
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    const ParteFracionada& p = partes[i];
    t.Edit();
    t.FieldByName(S("nro_item")).setAsInteger(p.nro_item);
    t.FieldByName(S("quantidade")).setAsFloat(p.quantidade);
    t.FieldByName(S("tamanho")).setAsString(tamanho);
    t.FieldByName(S("tamanho_desc")).setAsString(tamanho_desc);
    t.FieldByName(S("valor_unit")).setAsFloat(p.valor_unit);
    t.FieldByName(S("valor_fracionado")).setAsFloat(p.valor_fracionado);
    t.FieldByName(S("b_70pc_valor_unit")).setAsBoolean(p.b_70pc_valor_unit);
    t.Post();
  }
  t.setRecNo(qMax(1, atual));
  flag_rateio = true;
}

void TPartesFracionadas::valida70pc() {
  if (cdsItens->IsEmpty()) return;
  // The recalculation starts from the references and applies the rule itself.
  const bool s = b_70pc_categoria_diferente;
  // The switch is forced on for this one recalculation and then restored, so the setting the
  // composer was opened with still governs later additions and deletions.
  b_70pc_categoria_diferente = true;
  rateiaValores();
  b_70pc_categoria_diferente = s;
}

QString TPartesFracionadas::Adicionar(const NovaParte& p) {
  // The negated comparison refuses zero, negative values and NaN. The checks run in a fixed order,
  // so a duplicate offered when four parts already exist is reported as a duplicate.
  if (!p.precoInformado || !(p.valor_unit > 0) || p.valor_unit > 99999999) return S("Valor unitário inválido!");
  if (Contem(p.id_material)) return S("Item já informado!");
  if (Quantidade() >= 4) return S("Não é possível informar mais itens!");
  db::MemTable& t = *cdsItens;
  // The flag keeps a recalculation from running on the half-filled row. It must be true again
  // before rateiaValores is called, which would otherwise return at once.
  flag_rateio = false;
  const int n = Quantidade();
  t.Append();
  t.FieldByName(S("nro_item")).setAsInteger(n + 1);
  t.FieldByName(S("id_material")).setAsInteger(p.id_material);
  // Only a starting value: the recalculation replaces the quantity with the part's share.
  t.FieldByName(S("quantidade")).setAsFloat(1);
  t.FieldByName(S("descricao")).setAsString(p.descricao.left(100));
  t.FieldByName(S("cod_ref")).setAsString(p.cod_ref.left(20));
  t.FieldByName(S("valor_unit")).setAsFloat(p.valor_unit);
  // The entered price is stored twice. The recalculation overwrites valor_unit but leaves
  // valor_unit_ref alone, so a part entered at 40 is still calculated from 40 after other parts
  // come and go.
  t.FieldByName(S("valor_unit_ref")).setAsFloat(p.valor_unit);
  t.FieldByName(S("tamanho")).setAsString(tamanho);
  t.FieldByName(S("tamanho_desc")).setAsString(tamanho_desc);
  t.FieldByName(S("cod_impressora")).setAsInteger(p.cod_impressora);
  t.FieldByName(S("id_categoria")).setAsInteger(p.id_categoria);
  t.FieldByName(S("b_70pc_valor_unit")).setAsBoolean(false);
  t.FieldByName(S("observacao")).setAsString(p.observacao.left(500));
  t.Post();
  flag_rateio = true;
  rateiaValores();
  // The recalculation returns to the row that was current before; this makes sure the new part is
  // the selected one.
  t.Last();
  return QString();
}

void TPartesFracionadas::ExcluirAtual() {
  if (cdsItens->IsEmpty()) return;
  cdsItens->Delete();
  rateiaValores();
}

bool TPartesFracionadas::PrecoNoTamanho(QWidget* owner, db::DataSet& produto, bool perguntarSemPartes,
                                        double& preco) {
  preco = produto.FieldByName(S("valor_unit_old")).AsFloat();
  if (!produto.FieldByName(S("b_venda_tamanho")).AsBoolean()) return true;
  // With a size already set, cancelling the picker keeps that size and pricing goes on. Cancelling
  // fails only while there is no size at all, and `preco` then still holds the plain price.
  if (tamanho.isEmpty() || (perguntarSemPartes && Quantidade() == 0)) {
    QString escolhido;
    if (EscolherTamanhoProduto(owner, produto.FieldByName(S("id_material")).AsInteger(), escolhido)) {
      tamanho = escolhido;
      tamanho_desc = LegendaTamanho(produto, escolhido);
    } else if (tamanho.isEmpty()) {
      return false;
    }
  }
  QString nome;
  // Only the price is wanted here; the name with the size caption is discarded, since parts carry
  // the caption in tamanho_desc.
  AplicarTamanhoProduto(produto, tamanho, nome, preco);
  return true;
}

// The price is the row's current valor_unit, so a caller that wants the price from PrecoNoTamanho
// has to put it there first. The observation stays empty and the price counts as entered.
TPartesFracionadas::NovaParte ParteDoProduto(db::DataSet& produto) {
  TPartesFracionadas::NovaParte p;
  p.id_material = produto.FieldByName(S("id_material")).AsInteger();
  p.descricao = produto.FieldByName(S("descricao_old")).AsString();
  p.cod_ref = produto.FieldByName(S("cod_ref")).AsString();
  p.cod_impressora = produto.FieldByName(S("cod_impressora")).AsInteger();
  p.id_categoria = produto.FieldByName(S("id_categoria")).AsInteger();
  p.valor_unit = produto.FieldByName(S("valor_unit")).AsFloat();
  return p;
}

bool ProdutoParaParte(db::DataSet& lista) {
  if (!lista.Active()) return false;
  if (lista.IsEmpty()) {
    ui::Informacao(S("Não foi informado nenhum item a adicionar!"));
    return false;
  }
  return true;
}

void ConfirmarFracionado(TfrmModelo& composer, const TPartesFracionadas& p, QWidget* foco) {
  if (p.Quantidade() < 2) {
    ui::Informacao(S("É necessário informar pelo menos dois itens!"));
    if (foco) foco->setFocus();
    return;
  }
  // The tag must be set before the form closes, as it is what tells a confirmation from a cancel.
  composer.Tag = 1;
  composer.Close();
}

dbui::DBGrid* GradePartes(QWidget* pai, TPartesFracionadas& p) {
  auto* g = new dbui::DBGrid(pai);
  // The grid works on the set's own table, so it shows whatever rateiaValores writes, and moving
  // in it changes the row that ExcluirAtual deletes.
  g->setDataSource(new dbui::DataSource(p.cdsItens, g));
  auto* m = g->gridModel();
  m->addColumn(S("nro_item"), S("Item"));
  m->addColumn(S("descricao"), S("Produto"));
  m->addColumn(S("tamanho_desc"), S("Tamanho"));
  m->addColumn(S("quantidade"), S("Qtde")).DisplayFormat = S("0.000");
  m->addColumn(S("valor_unit"), S("Valor Unit.")).DisplayFormat = S("###,##0.00");
  m->addColumn(S("valor_fracionado"), S("Valor")).DisplayFormat = S("###,##0.00");
  m->columnsChanged();
  return g;
}
