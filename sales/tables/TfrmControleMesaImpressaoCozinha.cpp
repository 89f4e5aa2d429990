/*
 * Lets the user choose which items of a sale are printed again for production, working on an
 * in-memory copy of the rows. The constructor fills the copy from the database or from a caller's
 * list and keeps a snapshot of what it loaded; edits in the grid and the fields touch only the
 * copy. On confirm, stored mode writes the rows that differ from the snapshot, while list mode
 * carries the choices back into the caller's list. ReenviarCozinhaEmLista runs list mode from end
 * to end: read the items, show the form modally, then write the list, which therefore has to
 * outlive the form.
 */
#include "sales/tables/TfrmControleMesaImpressaoCozinha.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/DialogosComposicao.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// The sale's items with what the choice shows, in item order.
std::unique_ptr<db::Query> lerItens(int idVenda, const QString& condicao) {
  // `condicao` is spliced in as SQL text after the last "and", so it must be a complete condition
  // on the alias vi. The sale and the company travel as parameters, in the order :VEN, :EMP. An
  // item sold by size gets the company's own name for that size, or the bare code when that name
  // is blank: "Pizza" with size 'G' becomes "Pizza (Grande)" if tamanho_g is "Grande", otherwise
  // "Pizza (G)". The left join keeps an item whose product row is missing, with an empty
  // description.
  return AbrirConsulta(
      QStringLiteral(
          "select vi.ite_001 as nro_item,"
          " coalesce(m.mat_003, '') || case when coalesce(vi.b_venda_tamanho, false) and coalesce(vi.tamanho, '') <> ''"
          "   then ' (' || coalesce(nullif(case upper(vi.tamanho) when 'P' then d.tamanho_p when 'M' then d.tamanho_m"
          "     when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg when 'E' then d.tamanho_extra end, ''),"
          "     vi.tamanho) || ')' else '' end as descricao_item,"
          " coalesce(vi.ite_006, '') as observacao, coalesce(vi.ite_002, 0) as qtdevenda,"
          " coalesce(vi.ite_013, 0) as ite_013, coalesce(vi.ite_011, 'N') as ite_011, coalesce(vi.ite_008, 'N') as ite_008,"
          " coalesce(vi.quantidade_impressao, 0) as quantidade_impressao,"
          " coalesce(vi.b_producao, false) as b_producao, coalesce(vi.b_entregue, false) as b_entregue,"
          " vi.sit_001 as cod_status"
          " from vendaitem vi"
          " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
          " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
          " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and ") +
          condicao + QStringLiteral(" order by vi.ite_001"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
}

// The fields have to be declared before CreateDataSet, which opens the table with them. The names
// match the columns of lerItens where both have them, so one copying routine can fill the list
// from either source.
void criarLista(db::MemTable& t) {
  using db::FieldType;
  t.addField(QStringLiteral("ordem_item"), FieldType::Integer);
  t.addField(QStringLiteral("nro_item"), FieldType::Integer);
  t.addField(QStringLiteral("descricao_item"), FieldType::String, 300);
  t.addField(QStringLiteral("observacao"), FieldType::String, 800);
  t.addField(QStringLiteral("qtdevenda"), FieldType::Float);
  t.addField(QStringLiteral("quantidade_impressao"), FieldType::Float);
  t.addField(QStringLiteral("ite_013"), FieldType::Integer);
  t.addField(QStringLiteral("imprimir"), FieldType::Boolean);
  t.addField(QStringLiteral("ite_011"), FieldType::String, 1);
  t.addField(QStringLiteral("ite_008"), FieldType::String, 1);
  t.addField(QStringLiteral("b_producao"), FieldType::Boolean);
  t.addField(QStringLiteral("b_entregue"), FieldType::Boolean);
  t.CreateDataSet();
}

// A field of the caller's row, or the default when its list has none.
QVariant campo(db::DataSet& ds, const QString& nome, const QVariant& padrao = QVariant()) {
  // A missing column and a null value both give the default, so lists with different columns can
  // be read by the same code. Without a default the result is an invalid QVariant.
  db::Field* f = ds.FindField(nome);
  return f && !f->IsNull() ? f->Value() : padrao;
}

}  // namespace

// The position in this list is the code stored in ite_013, so the order must not change. A new
// printer goes at the end and also needs its number in the value list given to cbImpressora.
QStringList ImpressorasReenvio() {
  return {QStringLiteral("(NENHUMA)"), QStringLiteral("Balcão"),    QStringLiteral("Cozinha"),
          QStringLiteral("Bar"),       QStringLiteral("Cozinha 2"), QStringLiteral("Bar 2")};
}

TfrmControleMesaImpressaoCozinha::TfrmControleMesaImpressaoCozinha(QWidget* sender, int id_venda, bool temporario,
                                                                   db::DataSet* DataSetItensTemp)
    : TfrmDialogoVenda(sender), FIdVenda(id_venda), FTemporario(temporario), FItensTemp(DataSetItensTemp) {
  setCaption(QStringLiteral("Controle Mesa - Impressão à Cozinha"));
  setTitulo(QStringLiteral("Reimpressão Cozinha"));
  resize(760, 480);
  cdsVendaItem = std::make_shared<db::MemTable>();
  db::MemTable& t = *cdsVendaItem;
  criarLista(t);

  // Display numbering, independent of the item number: active items 2 and 5 are shown as 1 and 2.
  int ordem = 0;
  // Copies one source into the list. `doBanco` decides where the tick comes from: for database
  // rows it is derived from ite_008, for a caller's list the ite_011 already in the row is kept.
  auto acrescentar = [&](db::DataSet& origem, bool doBanco) {
    for (origem.First(); !origem.Eof(); origem.Next()) {
      const double qtd = campo(origem, QStringLiteral("qtdevenda"), 0).toDouble();
      const double qtdImpressao = campo(origem, QStringLiteral("quantidade_impressao"), 0).toDouble();
      // A list without ite_008 counts as not printed yet.
      QString ite008 = campo(origem, QStringLiteral("ite_008"), QStringLiteral("N")).toString();
      // Stored mode: what was not printed yet is ticked.
      const QString ite011 = doBanco ? (ite008 == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N"))
                                     : campo(origem, QStringLiteral("ite_011"), QStringLiteral("N")).toString();
      t.Append();
      t.FieldByName(QStringLiteral("ordem_item")).setAsInteger(++ordem);
      t.FieldByName(QStringLiteral("nro_item")).setValue(campo(origem, QStringLiteral("nro_item")));
      t.FieldByName(QStringLiteral("descricao_item"))
          .setValue(campo(origem, QStringLiteral("descricao_item"), campo(origem, QStringLiteral("descricao"))));
      t.FieldByName(QStringLiteral("observacao")).setValue(campo(origem, QStringLiteral("observacao"), QString()));
      t.FieldByName(QStringLiteral("qtdevenda")).setAsFloat(qtd);
      // A print quantity of 0 means none was chosen, so the sold quantity is proposed: sold 3 and
      // stored 0 gives 3, sold 3 and stored 2 gives 2.
      t.FieldByName(QStringLiteral("quantidade_impressao")).setAsFloat(qtdImpressao > 0 ? qtdImpressao : qtd);
      t.FieldByName(QStringLiteral("ite_013")).setValue(campo(origem, QStringLiteral("ite_013"), 0));
      t.FieldByName(QStringLiteral("ite_011")).setAsString(ite011);
      t.FieldByName(QStringLiteral("imprimir")).setAsBoolean(ite011 == QLatin1String("S"));
      t.FieldByName(QStringLiteral("ite_008")).setAsString(ite008);
      t.FieldByName(QStringLiteral("b_producao")).setAsBoolean(true);
      t.FieldByName(QStringLiteral("b_entregue")).setAsBoolean(false);
      t.Post();
      // The snapshot is taken from the posted row, after the defaults were applied. A proposed
      // quantity or a derived ite_011 therefore does not count as a change by the user when
      // btConfirmaClick compares.
      originais_.insert(t.FieldByName(QStringLiteral("nro_item")).AsInteger(),
                        {t.FieldByName(QStringLiteral("observacao")).AsString(), ite011, ite008,
                         t.FieldByName(QStringLiteral("quantidade_impressao")).AsFloat(),
                         t.FieldByName(QStringLiteral("ite_013")).AsInteger()});
    }
  };
  if (temporario) {
    // A null or closed list leaves the form with no rows. The copying loop moves the caller's
    // cursor, so its position is remembered and put back; an empty list has no position to
    // restore.
    if (DataSetItensTemp && DataSetItensTemp->Active()) {
      const int atual = DataSetItensTemp->RecNo();
      acrescentar(*DataSetItensTemp, false);
      if (atual > 0) DataSetItensTemp->setRecNo(atual);
    }
  } else {
    // This takes in every state outside 0 to 3, which is wider than ItensReenvioCozinha, where
    // only state 4 qualifies.
    auto q = lerItens(id_venda, QStringLiteral("vi.sit_001 not in (0, 1, 2, 3)"));
    acrescentar(*q, true);
  }
  // The change handler is attached after the rows are loaded, so that filling the list does not
  // run it.
  t.First();
  // Ticking "print" makes the production print take the item again.
  t.FieldByName(QStringLiteral("imprimir")).OnChange = [this](db::Field& f) {
    db::MemTable& l = *cdsVendaItem;
    l.FieldByName(QStringLiteral("ite_011")).setAsString(f.AsBoolean() ? QStringLiteral("S") : QStringLiteral("N"));
    // Only ticking touches ite_008. A row that starts as ite_011 'N' and ite_008 'S' becomes 'S'
    // and 'N' when ticked, then 'N' and 'N' when unticked, so it still differs from its snapshot
    // and is written on confirm.
    if (f.AsBoolean()) l.FieldByName(QStringLiteral("ite_008")).setAsString(QStringLiteral("N"));
  };

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  // The grid and the edit fields below it share this source, so they show and change the same
  // current row.
  dsVendaItem = new dbui::DataSource(cdsVendaItem, this);
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
  cxGridItens->setDataSource(dsVendaItem);
  dbui::DBGridModel* m = cxGridItens->gridModel();
  m->addColumn(QStringLiteral("ordem_item"), QStringLiteral("Item"));
  m->addColumn(QStringLiteral("descricao_item"), QStringLiteral("Descrição"));
  m->addColumn(QStringLiteral("observacao"), QStringLiteral("Observação"));
  m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde"));
  m->addColumn(QStringLiteral("quantidade_impressao"), QStringLiteral("Qtde Impressão"));
  dbui::DBGridColumn& impressora = m->addColumn(QStringLiteral("ite_013"), QStringLiteral("Impressora"));
  const QStringList nomes = ImpressorasReenvio();
  // The loop index is the ite_013 code, which makes the grid show the printer's name instead of
  // its number.
  for (int i = 0; i < nomes.size(); ++i) impressora.ImageItems.push_back({nomes[i], -1, i});
  m->addColumn(QStringLiteral("imprimir"), QStringLiteral("Imprimir"));
  m->columnsChanged();
  LigarColunaMarcacao(cxGridItens, QStringLiteral("imprimir"));
  dados->addWidget(cxGridItens, 1);
  auto* campos = new QFormLayout;
  edObservacao = new dbui::DBEdit(dsVendaItem, QStringLiteral("observacao"), PnlDados);
  edQuantidadeImpressao = new dbui::DBEdit(dsVendaItem, QStringLiteral("quantidade_impressao"), PnlDados);
  cbImpressora = new dbui::DBComboBox(dsVendaItem, QStringLiteral("ite_013"), PnlDados);
  // Names and values are paired by position, so both lists need the same length and order.
  cbImpressora->setItems(nomes, {0, 1, 2, 3, 4, 5});
  campos->addRow(QStringLiteral("Observação"), edObservacao);
  campos->addRow(QStringLiteral("Qtde Impressão"), edQuantidadeImpressao);
  campos->addRow(QStringLiteral("Impressora"), cbImpressora);
  dados->addLayout(campos);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

// Setting the field runs the same change handler as a click in the grid, so ite_011 and ite_008
// follow. The cursor stays on the row that was found; an unknown item number returns false and
// changes nothing.
bool TfrmControleMesaImpressaoCozinha::MarcarImpressao(int nro_item, bool imprimir) {
  if (!cdsVendaItem->Locate(QStringLiteral("nro_item"), nro_item)) return false;
  cdsVendaItem->Edit();
  cdsVendaItem->FieldByName(QStringLiteral("imprimir")).setAsBoolean(imprimir);
  cdsVendaItem->Post();
  return true;
}

void TfrmControleMesaImpressaoCozinha::btConfirmaClick() {
  db::MemTable& t = *cdsVendaItem;
  // A value still being edited is posted first, otherwise it would not be part of the comparison
  // or the copy below.
  if (t.State() != db::DataSetState::Browse) t.Post();
  if (!FTemporario) {
    QVector<int> alteradas;
    for (t.First(); !t.Eof(); t.Next()) {
      const Original o = originais_.value(t.FieldByName(QStringLiteral("nro_item")).AsInteger());
      if (o.observacao != t.FieldByName(QStringLiteral("observacao")).AsString() ||
          o.ite011 != t.FieldByName(QStringLiteral("ite_011")).AsString() ||
          o.ite008 != t.FieldByName(QStringLiteral("ite_008")).AsString() ||
          o.quantidadeImpressao != t.FieldByName(QStringLiteral("quantidade_impressao")).AsFloat() ||
          o.impressora != t.FieldByName(QStringLiteral("ite_013")).AsInteger())
        alteradas << t.FieldByName(QStringLiteral("nro_item")).AsInteger();
    }
    t.First();
    // The test for an empty list matters: GravarEscolhasCozinha takes an empty `soLinhas` as every
    // row, so calling it with no changes would rewrite all of them.
    if (!alteradas.isEmpty()) GravarEscolhasCozinha(FIdVenda, t, alteradas, false);
  } else if (FItensTemp && FItensTemp->Active()) {
    const int atual = FItensTemp->RecNo();
    CopiarEscolhas(t, *FItensTemp);
    if (atual > 0) FItensTemp->setRecNo(atual);
  }
  // ReenviarCozinhaEmLista reads this mark after the modal loop ends, so it is set before closing.
  Tag = 1;
  Close();
}

void CopiarEscolhas(db::DataSet& escolhas, db::DataSet& destino) {
  // b_producao and b_entregue are left out on purpose of the copy: the form holds fixed values for
  // them in its own list, and the destination keeps what it had.
  const QStringList campos{QStringLiteral("observacao"), QStringLiteral("quantidade_impressao"), QStringLiteral("ite_013"),
                           QStringLiteral("ite_011"), QStringLiteral("ite_008")};
  for (escolhas.First(); !escolhas.Eof(); escolhas.Next()) {
    // A choice whose item is not in the destination is skipped, so no rows are ever added there.
    // Columns the destination lacks are passed over in the same way below.
    if (!destino.Locate(QStringLiteral("nro_item"), escolhas.FieldByName(QStringLiteral("nro_item")).Value())) continue;
    destino.Edit();
    for (const QString& c : campos)
      if (db::Field* f = destino.FindField(c)) f->setValue(escolhas.FieldByName(c).Value());
    destino.Post();
  }
  escolhas.First();
}

// The result is detached from the query and belongs to the caller. The structure is copied before
// CreateDataSet so that the list has exactly the query's columns, including the two flags that are
// written back later.
std::unique_ptr<db::MemTable> ItensReenvioCozinha(int idVenda) {
  auto q = lerItens(idVenda, QStringLiteral("vi.sit_001 = 4"));
  auto t = std::make_unique<db::MemTable>();
  t->copyStructure(*q);
  t->CreateDataSet();
  CopiarDataSet(*q, *t);
  t->First();
  return t;
}

void GravarEscolhasCozinha(int idVenda, db::DataSet& linhas, const QVector<int>& soLinhas, bool recalcular) {
  db::Connection& c = ConexaoPrincipal();
  // All the rows and the optional total go in together: an exception on the way out skips the
  // commit at the end.
  db::TransactionScope tx(c);
  auto q = NovaQuery(c);
  DefinirSQL(*q, QStringLiteral("UPDATE VENDAITEM SET ITE_006 = :OBS, quantidade_impressao = :QTD, ite_013 = :IMP,"
                                " ite_011 = :I11, ite_008 = :I08, b_producao = :PROD, b_entregue = :ENT"
                                " WHERE emp_001 = :EMP and ven_001 = :VEN and ite_001 = :ITE"));
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    const int item = linhas.FieldByName(QStringLiteral("nro_item")).AsInteger();
    if (!soLinhas.isEmpty() && !soLinhas.contains(item)) continue;
    // The values are positional and must follow the order of the placeholders in the statement:
    // the seven columns first, then company, sale and item.
    q->setParams(ArrayDeVariant(linhas.FieldByName(QStringLiteral("observacao")).AsString(),
                                linhas.FieldByName(QStringLiteral("quantidade_impressao")).AsFloat(),
                                linhas.FieldByName(QStringLiteral("ite_013")).AsInteger(),
                                linhas.FieldByName(QStringLiteral("ite_011")).AsString(),
                                linhas.FieldByName(QStringLiteral("ite_008")).AsString(),
                                linhas.FieldByName(QStringLiteral("b_producao")).AsBoolean(),
                                linhas.FieldByName(QStringLiteral("b_entregue")).AsBoolean(), Projeto.iEmp, idVenda,
                                item));
    q->ExecSQL();
  }
  linhas.First();
  // This runs after the updates and before the commit, so the total is computed from the new
  // values and is saved or lost with them.
  if (recalcular)
    ExecutarSQLParametros(c, QStringLiteral("select fn_calcula_total_venda(:VEN, :EMP)"),
                          ArrayDeVariant(idVenda, Projeto.iEmp));
  tx.commit();
}

bool ReenviarCozinhaEmLista(QWidget* dono, int idVenda) {
  const QString classe = QStringLiteral("TfrmControleMesaImpressaoCozinha");
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(QStringLiteral("A reimpressão para a cozinha ainda não está disponível neste sistema."));
    return false;
  }
  // Declared before the form, the list is destroyed after it. The form keeps only a raw pointer to
  // these rows and writes to them on confirm.
  std::unique_ptr<db::MemTable> lista = ItensReenvioCozinha(idVenda);
  auto f = CriarFormulario(classe, dono, {idVenda, true, ArgumentoConjunto(lista.get())});
  const int resultado = ExibirModal(*f);
  const QVariant tag = f->property("Tag");
  // The Tag property decides when the form has one; a form without it is judged by its dialog
  // result.
  if (!(tag.isValid() ? tag.toInt() == 1 : resultado == QDialog::Accepted)) return false;
  // The empty filter writes every row of the list, changed or not. An untouched row gets back what
  // lerItens read, which includes its defaults for nulls.
  GravarEscolhasCozinha(idVenda, *lista, {}, true);
  return true;
}
