/*
 * Shows the active items of one sale and applies one of four actions to them, chosen by FModoTela:
 * observation, discount, cancellation or add-ons. The items and their add-ons live in two
 * in-memory tables, and what the user types is posted there at once; the database is changed only
 * from btConfirmarClick, which runs the writer of the current mode in a transaction. The cursor of
 * cdsVendaItem ties the parts together: moving it reloads the editors and refilters the add-ons.
 * The flag recalculando_ stops values set by code from being handled as user input.
 */
#include "sales/tables/TfrmControleMesaItensAcoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "sales/entry/CodigoPDV.h"
#include "sales/entry/ValorItemVenda.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

// AbrirItens replaces both %1 marks with the SQL for the part of the discount already held in the
// item's total. `desconto` is what remains and can be edited: a stored 5.00 with 2.00 embedded
// gives desconto 3.00 and desconto_embutido 2.00. The constant columns, such as desconto_perc and
// justificativa_cancelamento, exist so that the in-memory copy has fields for them. The casts fix
// the type and width of those fields, because the copy takes its structure from this query.
const QString kItens = QStringLiteral(
    "select vi.emp_001 as id_empresa, vi.ven_001 as id_venda, vi.ite_001 as nro_item,"
    " cast(coalesce(vi.ite_002, 0) as double precision) as qtdevenda,"
    " cast(coalesce(vi.ite_003, 0) as double precision) as vlrvenda,"
    " cast(substr(coalesce(m.mat_003, ''), 1, 50) as varchar(50)) as descricao_item,"
    " cast(coalesce(vi.ite_006, '') as varchar(200)) as observacao, vi.data_hora_lancamento,"
    " vi.sit_001 as cod_status, fn_situacoes(vi.sit_001) as status,"
    " cast(coalesce(vi.desconto, 0) - %1 as double precision) as desconto,"
    " cast(%1 as double precision) as desconto_embutido, cast(0 as double precision) as desconto_perc,"
    " cast(coalesce(vi.ite_005, 0) as double precision) as valor_total, vi.mat_001 as id_material,"
    " coalesce(vi.item_fracionado, 0) as item_fracionado,"
    " cast(coalesce(vi.acrescimo, 0) as double precision) as acrescimo, v.ven_024 as tipo_venda,"
    " cast(substr(case when v.ven_024 = 'M' then coalesce(me.mes_002, '')"
    "   else 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') end, 1, 40) as varchar(40)) as descricao_mesa,"
    " v.ven_029 as nro_venda,"
    " cast(case when coalesce(vi.item_fracionado, 0) <> 0 then 'SIM' else '' end as varchar(3)) as fracionado,"
    " cast(coalesce(vi.ite_002, 0) as double precision) as qtdevenda_old,"
    " cast('' as varchar(200)) as justificativa_cancelamento,"
    " cast(coalesce(vi.ite_005, 0) as double precision) as valor_total_calc"
    " from vendaitem vi"
    " join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001"
    " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
    " left join mesa me on me.mes_001 = v.ven_025 and me.emp_001 = v.emp_001"
    " where vi.emp_001 = :EMP and vi.ven_001 = :VDA and vi.sit_001 not in (0, 1, 2, 3)"
    " order by vi.ite_001");

}  // namespace

// The order of the steps matters. The widgets come first, then the items, because the sale type
// and the add-on filter read them. The scroll handler is attached last, when everything it touches
// exists.
TfrmControleMesaItensAcoes::TfrmControleMesaItensAcoes(QWidget* Sender, int id_venda, int id_usuario, int modoTela,
                                                       bool ModoTouch, bool ModoTemporario)
    : TfrmDialogoVenda(Sender),
      FIdVenda(id_venda),
      FIdUsuario(id_usuario),
      FModoTela(modoTela),
      FModoTouch(ModoTouch),
      FModoTemporario(ModoTemporario) {
  setCaption(QStringLiteral("Itens da venda"));
  auto* l = new QVBoxLayout(PnlDados);
  cdsVendaItem = std::make_shared<db::MemTable>();
  cdsVendaItemOpcional = std::make_shared<db::MemTable>();
  qrOpcional = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrOpcional->ReadOnly = true;

  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
  l->addWidget(cxGridItens);

  pgcAcoes = new QTabWidget(PnlDados);
  l->addWidget(pgcAcoes);
  tsObservacoes = new QWidget;
  edObservacao = new QPlainTextEdit(tsObservacoes);
  (new QVBoxLayout(tsObservacoes))->addWidget(edObservacao);
  tsDesconto = new QWidget;
  auto* fd = new QFormLayout(tsDesconto);
  // The field admits 100, but edDescontoExit refuses it, so a full discount can be typed and is
  // turned down when the field is left.
  edDescontoPerc = new TCampoValor(tsDesconto, 0, 100);
  edDescontoPerc->setObjectName(QStringLiteral("edDescontoPerc"));
  edDescontoValor = new TCampoValor(tsDesconto, 0, txt::kMaiorValor);
  edDescontoValor->setObjectName(QStringLiteral("edDescontoValor"));
  fd->addRow(QStringLiteral("Desconto (%)"), edDescontoPerc);
  fd->addRow(QStringLiteral("Desconto (R$)"), edDescontoValor);
  tsCancelamento = new QWidget;
  auto* lc = new QVBoxLayout(tsCancelamento);
  lblMotivo = new QLabel(tsCancelamento);
  edJustificativa = new QPlainTextEdit(tsCancelamento);
  lc->addWidget(lblMotivo);
  lc->addWidget(edJustificativa);
  tsOpcionais = new QWidget;
  auto* lo = new QVBoxLayout(tsOpcionais);
  edFiltroOpcional = new QLineEdit(tsOpcionais);
  grdOpcionais = new dbui::DBGrid(tsOpcionais);
  grdOpcionaisSelecionados = new dbui::DBGrid(tsOpcionais);
  auto* botoes = new QHBoxLayout;
  btAdicionar = new TBotaoPainel(QStringLiteral("Adicionar"), tsOpcionais);
  btRemover = new TBotaoPainel(QStringLiteral("Remover"), tsOpcionais);
  lblTotalOpcionais = new QLabel(tsOpcionais);
  lblItensOpcionais = new QLabel(tsOpcionais);
  botoes->addWidget(btAdicionar);
  botoes->addWidget(btRemover);
  botoes->addWidget(lblTotalOpcionais);
  botoes->addWidget(lblItensOpcionais);
  lo->addWidget(edFiltroOpcional);
  lo->addWidget(grdOpcionais);
  lo->addLayout(botoes);
  lo->addWidget(grdOpcionaisSelecionados);
  pgcAcoes->addTab(tsObservacoes, QStringLiteral("Observações"));
  pgcAcoes->addTab(tsDesconto, QStringLiteral("Desconto"));
  pgcAcoes->addTab(tsCancelamento, QStringLiteral("Cancelamento"));
  pgcAcoes->addTab(tsOpcionais, QStringLiteral("Opcionais"));
  // The modes count from 1 and the tabs from 0, so mode 2 shows the tab at index 1. The tabs must
  // therefore be added in the order of the modes.
  for (int i = 0; i < pgcAcoes->count(); ++i) pgcAcoes->setTabVisible(i, i == FModoTela - 1);
  if (FModoTela >= 1 && FModoTela <= 4) pgcAcoes->setCurrentIndex(FModoTela - 1);
  if (FModoTela == mCancelamento) {
    resize(width(), 370);
    pgcAcoes->setFixedHeight(100);
    // Touch mode offers no justification box, and CancelarItem accordingly does not demand a text
    // there.
    if (FModoTouch) pgcAcoes->hide();
  } else {
    resize(width(), 550);
    pgcAcoes->setFixedHeight(260);
  }
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // textEdited fires for typing but not for text set by code, which suits two fields that keep
  // updating each other.
  connect(edDescontoPerc, &QLineEdit::textEdited, this, [this] { executar([this] { edDescontoPercChange(); }); });
  connect(edDescontoValor, &QLineEdit::textEdited, this, [this] { executar([this] { edDescontoValorChange(); }); });
  connect(edDescontoPerc, &QLineEdit::editingFinished, this, [this] { executar([this] { edDescontoExit(); }); });
  connect(edDescontoValor, &QLineEdit::editingFinished, this, [this] { executar([this] { edDescontoExit(); }); });
  // QPlainTextEdit has only textChanged, which also fires when code sets the text. That is why
  // cdsVendaItemAfterScroll blocks the signals of both boxes while it loads them.
  connect(edObservacao, &QPlainTextEdit::textChanged, this, [this] { edObservacaoChange(); });
  connect(edJustificativa, &QPlainTextEdit::textChanged, this, [this] { edJustificativaChange(); });
  connect(btAdicionar, &QPushButton::clicked, this, [this] { executar([this] { btAdicionarClick(); }); });
  connect(btRemover, &QPushButton::clicked, this, [this] { executar([this] { btRemoverClick(); }); });
  grdOpcionais->OnEnter = [this] { btAdicionarClick(); };

  AbrirItens();
  // What the ticket and the justification follow: the sale type of the items.
  const QString tipo = cdsVendaItem->IsEmpty() ? BuscarTipoVenda(FIdVenda)
                                               : cdsVendaItem->FieldByName(QStringLiteral("tipo_venda")).AsString();
  // Tables and tabs have settings for both the cancellation ticket and the mandatory
  // justification; types B and P below set only the latter. Any other type leaves both flags as
  // they were.
  if (tipo == QLatin1String("M")) {
    bImprimirCupomCancelamento = LerGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA"), false);
    bExigeJustificativa = LerGeralBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMMESA"), false);
  } else if (tipo == QLatin1String("C")) {
    bImprimirCupomCancelamento = LerGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA"), false);
    bExigeJustificativa = LerGeralBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMCOMANDA"), false);
  } else if (tipo == QLatin1String("B")) {
    bExigeJustificativa = LerGeralBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMBALCAO"), false);
  } else if (tipo == QLatin1String("P")) {
    bExigeJustificativa = LerGeralBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMPDV"), false);
  }

  // The catalogue is limited to the session's company and to add-ons in state 4.
  AbrirSQL(*qrOpcional,
           QStringLiteral("select id_opcional, descricao, coalesce(valor, 0) as valor from opcional"
                          " where id_empresa = :EMP and id_situacao = 4 order by descricao"),
           ArrayDeVariant(Projeto.iEmp));
  // The grid is the parent of the data source, so Qt destroys the source together with it.
  grdOpcionais->setDataSource(new dbui::DataSource(qrOpcional, grdOpcionais));
  grdOpcionais->gridModel()->addColumn(QStringLiteral("descricao"), QStringLiteral("Opcional"));
  grdOpcionais->gridModel()->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat =
      QStringLiteral("###,##0.00");
  grdOpcionais->gridModel()->columnsChanged();

  // These names must match the columns read in AbrirOpcionaisVenda, which copies field by field
  // under the same name.
  cdsVendaItemOpcional->addField(QStringLiteral("id_venda"), db::FieldType::Integer);
  cdsVendaItemOpcional->addField(QStringLiteral("id_empresa"), db::FieldType::Integer);
  cdsVendaItemOpcional->addField(QStringLiteral("id_vendaitem"), db::FieldType::Integer);
  cdsVendaItemOpcional->addField(QStringLiteral("id_opcional"), db::FieldType::Integer);
  cdsVendaItemOpcional->addField(QStringLiteral("valor"), db::FieldType::Float);
  cdsVendaItemOpcional->addField(QStringLiteral("qtde"), db::FieldType::Integer);
  cdsVendaItemOpcional->addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  cdsVendaItemOpcional->CreateDataSet();
  // The selected add-ons shown are the current item's.
  cdsVendaItemOpcional->OnFilterRecord = [this](db::DataSet& d) {
    // id_vendaitem holds the item number, not a key of its own. Without items no add-on passes the
    // filter, and the first test also avoids reading a current row that does not exist.
    return !cdsVendaItem->IsEmpty() &&
           d.FieldByName(QStringLiteral("id_vendaitem")).AsInteger() ==
               cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger();
  };
  cdsVendaItemOpcional->setFiltered(true);
  grdOpcionaisSelecionados->setDataSource(new dbui::DataSource(cdsVendaItemOpcional, grdOpcionaisSelecionados));
  grdOpcionaisSelecionados->gridModel()->addColumn(QStringLiteral("descricao"), QStringLiteral("Selecionados"));
  grdOpcionaisSelecionados->gridModel()->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat =
      QStringLiteral("###,##0.00");
  grdOpcionaisSelecionados->gridModel()->columnsChanged();
  // In the other modes the table stays empty. GravarOpcionais replaces all stored add-ons with its
  // contents, so it depends on this load.
  if (FModoTela == mOpcionais) AbrirOpcionaisVenda();

  // The direct call after First fills the editors and the totals for the first row without relying
  // on First to raise a scroll event.
  cdsVendaItem->AfterScroll = [this](db::DataSet&) { cdsVendaItemAfterScroll(); };
  cdsVendaItem->First();
  cdsVendaItemAfterScroll();
}

void TfrmControleMesaItensAcoes::AbrirItens() {
  // The query is read once into memory, so later edits do not touch the database. CancelarItem
  // calls this method again to drop the cancelled rows.
  auto q = AbrirConsulta(kItens.arg(SqlDescontoEmbutidoItem(QStringLiteral("vi"))),
                         ArrayDeVariant(Projeto.iEmp, FIdVenda));
  // The scroll handler is taken off during the reload. Otherwise it would run for each step of the
  // loops below, at times when the fields are being replaced. It is put back once the cursor rests
  // on the first row.
  auto aoRolar = std::exchange(cdsVendaItem->AfterScroll, nullptr);
  cdsVendaItem->Close();
  // On a second call the old fields are still defined, so they are cleared before the structure is
  // copied again.
  cdsVendaItem->clearFields();
  cdsVendaItem->copyStructure(*q);
  cdsVendaItem->CreateDataSet();
  CopiarDataSet(*q, *cdsVendaItem);
  // The percentage each item's discount makes, and the discount again from it.
  for (cdsVendaItem->First(); !cdsVendaItem->Eof(); cdsVendaItem->Next()) {
    db::DataSet& t = *cdsVendaItem;
    const double qtd = t.FieldByName(QStringLiteral("qtdevenda")).AsFloat();
    const double preco = t.FieldByName(QStringLiteral("vlrvenda")).AsFloat();
    const double acrescimo = t.FieldByName(QStringLiteral("acrescimo")).AsFloat();
    const double desconto = t.FieldByName(QStringLiteral("desconto")).AsFloat();
    const double base = qtd * preco + acrescimo;
    t.Edit();
    // The percentage is measured against quantity times price plus surcharge: 2 x 10.00 + 1.00
    // gives a base of 21.00, and a discount of 2.10 makes 10%. A zero quantity, a zero price or a
    // base that is not positive gives 0, which avoids the division.
    t.FieldByName(QStringLiteral("desconto_perc"))
        .setAsFloat(qtd == 0 || preco == 0 || base <= 0 ? 0.0 : desconto / base * 100.0);
    t.Post();
    // The discount is then derived back from the percentage, so that the loaded rows follow the
    // same calculation as those the user edits.
    RecalcularDescontoPercentual();
  }
  cdsVendaItem->First();
  cdsVendaItem->AfterScroll = std::move(aoRolar);
  // The source is created only on the first call, since it stays bound to the same table object.
  // The columns are cleared and built again each time, which keeps a reload from adding them
  // twice.
  if (!cxGridItens->dataSource()) cxGridItens->setDataSource(new dbui::DataSource(cdsVendaItem, cxGridItens));
  dbui::DBGridModel* m = cxGridItens->gridModel();
  m->clearColumns();
  m->addColumn(QStringLiteral("nro_item"), QStringLiteral("Item"));
  m->addColumn(QStringLiteral("descricao_item"), QStringLiteral("Descrição"));
  m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde")).DisplayFormat = QStringLiteral("0.000");
  m->addColumn(QStringLiteral("vlrvenda"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("###,##0.00");
  m->addColumn(QStringLiteral("desconto"), QStringLiteral("Desconto")).DisplayFormat = QStringLiteral("###,##0.00");
  m->addColumn(QStringLiteral("fracionado"), QStringLiteral("Frac."));
  m->addColumn(QStringLiteral("status"), QStringLiteral("Situação"));
  m->columnsChanged();
}

void TfrmControleMesaItensAcoes::FormShow() {
  TfrmDialogoVenda::FormShow();
  // Discount mode goes straight to the percentage field; in the other modes the user starts by
  // choosing an item.
  if (FModoTela == mDesconto) edDescontoPerc->setFocus();
  else cxGridItens->setFocus();
}

// Loads the editors from the current item, or empties them when there is none. It writes nothing
// back to the row.
void TfrmControleMesaItensAcoes::cdsVendaItemAfterScroll() {
  const bool vazio = cdsVendaItem->IsEmpty();
  // Two guards are at work: the flag makes the change handlers return early, and the blockers
  // silence the text boxes. Without them, showing a row would post its own values back into it.
  recalculando_ = true;
  QSignalBlocker b1(edObservacao), b2(edJustificativa);
  edObservacao->setPlainText(vazio ? QString() : cdsVendaItem->FieldByName(QStringLiteral("observacao")).AsString());
  edJustificativa->setPlainText(
      vazio ? QString() : cdsVendaItem->FieldByName(QStringLiteral("justificativa_cancelamento")).AsString());
  edDescontoPerc->setValue(vazio ? 0.0 : cdsVendaItem->FieldByName(QStringLiteral("desconto_perc")).AsFloat());
  edDescontoValor->setValue(vazio ? 0.0 : cdsVendaItem->FieldByName(QStringLiteral("desconto")).AsFloat());
  lblMotivo->setText(QStringLiteral("Informe o motivo do cancelamento do item ") +
                     (vazio ? QString() : cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsString()));
  recalculando_ = false;
  // The add-on filter depends on the current row of another table, so moving that row does not
  // refresh it. Switching it off and on makes it run again for the new item.
  cdsVendaItemOpcional->setFiltered(false);
  cdsVendaItemOpcional->setFiltered(true);
  AtualizarTotaisOpcionais();
}

// ---------------------------------------------------------------- discount

void TfrmControleMesaItensAcoes::RecalcularDescontoPercentual() {
  // The percentage in the row is the source here, and the amount and calculated total are results.
  // Callers must store desconto_perc first and make sure there is a current row, because this
  // method edits it without checking.
  db::DataSet& t = *cdsVendaItem;
  double desconto = 0, total = 0;
  CalcularDescontoPercentualItem(desconto, total, t.FieldByName(QStringLiteral("desconto_perc")).AsFloat(),
                                 t.FieldByName(QStringLiteral("qtdevenda")).AsFloat(),
                                 t.FieldByName(QStringLiteral("vlrvenda")).AsFloat(),
                                 t.FieldByName(QStringLiteral("acrescimo")).AsFloat());
  t.Edit();
  t.FieldByName(QStringLiteral("desconto")).setAsFloat(desconto);
  t.FieldByName(QStringLiteral("valor_total_calc")).setAsFloat(total);
  t.Post();
}

void TfrmControleMesaItensAcoes::edDescontoPercChange() {
  // The flag is tested so that updates made by the twin field end here; an empty list has no row
  // to edit.
  if (recalculando_ || cdsVendaItem->IsEmpty()) return;
  recalculando_ = true;
  cdsVendaItem->Edit();
  cdsVendaItem->FieldByName(QStringLiteral("desconto_perc")).setAsFloat(edDescontoPerc->Value());
  cdsVendaItem->Post();
  RecalcularDescontoPercentual();
  // Only the other field is rewritten. The one being typed in is left alone, so the cursor and the
  // half-typed number are not disturbed.
  edDescontoValor->setValue(cdsVendaItem->FieldByName(QStringLiteral("desconto")).AsFloat());
  recalculando_ = false;
}

void TfrmControleMesaItensAcoes::edDescontoValorChange() {
  if (recalculando_ || cdsVendaItem->IsEmpty()) return;
  recalculando_ = true;
  db::DataSet& t = *cdsVendaItem;
  // The same base as in AbrirItens, so that both directions agree: with 21.00, typing 2.10 stores
  // 10%.
  const double base = t.FieldByName(QStringLiteral("qtdevenda")).AsFloat() *
                          t.FieldByName(QStringLiteral("vlrvenda")).AsFloat() +
                      t.FieldByName(QStringLiteral("acrescimo")).AsFloat();
  double valor = std::max(0.0, edDescontoValor->Value());
  // An amount above the base is cut down to it. With a base of 21.00, typing 30.00 counts as 21.00
  // and stores 100%, which edDescontoExit then refuses.
  if (valor > base) valor = base;
  t.Edit();
  // The amount is not stored directly. It becomes a percentage, and RecalcularDescontoPercentual
  // produces the amount from that, so the row has one rule for its discount. A base of 0 gives 0%.
  t.FieldByName(QStringLiteral("desconto_perc")).setAsFloat(base > 0 ? valor / base * 100.0 : 0.0);
  t.Post();
  RecalcularDescontoPercentual();
  edDescontoPerc->setValue(t.FieldByName(QStringLiteral("desconto_perc")).AsFloat());
  recalculando_ = false;
}

// Runs when either discount field is left and again on confirm, where false keeps the form open.
// It looks at the current item: 99.99% passes, while 100% shows the warning and resets the
// discount to 0.
bool TfrmControleMesaItensAcoes::edDescontoExit() {
  if (cdsVendaItem->IsEmpty() || cdsVendaItem->FieldByName(QStringLiteral("desconto_perc")).AsFloat() < 100) return true;
  ui::Aviso(QStringLiteral("Desconto não pode ser maior que 99,99%, verifique..."));
  // The flag is raised while both fields are reset, so that their handlers do not treat the zeros
  // as input. The recalculation comes before the amount is shown, because the field displays its
  // result.
  recalculando_ = true;
  cdsVendaItem->Edit();
  cdsVendaItem->FieldByName(QStringLiteral("desconto_perc")).setAsFloat(0);
  cdsVendaItem->Post();
  RecalcularDescontoPercentual();
  edDescontoPerc->setValue(0);
  edDescontoValor->setValue(cdsVendaItem->FieldByName(QStringLiteral("desconto")).AsFloat());
  recalculando_ = false;
  edDescontoPerc->setFocus();
  return false;
}

// ---------------------------------------------------------------- observation and justification

void TfrmControleMesaItensAcoes::edObservacaoChange() {
  // Each change of the text is posted to the row at once, so moving to another item loses nothing.
  // The text is cut to 200 characters, the width kItens gives the column.
  if (recalculando_ || cdsVendaItem->IsEmpty()) return;
  cdsVendaItem->Edit();
  cdsVendaItem->FieldByName(QStringLiteral("observacao")).setAsString(edObservacao->toPlainText().left(200));
  cdsVendaItem->Post();
}

void TfrmControleMesaItensAcoes::edJustificativaChange() {
  // The reason is kept per item in memory, and reaches the database only through CancelarItem. It
  // has the same limit of 200 characters as its column.
  if (recalculando_ || cdsVendaItem->IsEmpty()) return;
  cdsVendaItem->Edit();
  cdsVendaItem->FieldByName(QStringLiteral("justificativa_cancelamento"))
      .setAsString(edJustificativa->toPlainText().left(200));
  cdsVendaItem->Post();
}

// ---------------------------------------------------------------- add-ons

void TfrmControleMesaItensAcoes::AbrirOpcionaisVenda() {
  // Loads the add-ons of the whole sale, not just those of the current item, because the save
  // replaces them all. The price recorded with the item wins; the catalogue price is used only
  // when none was recorded.
  auto q = AbrirConsulta(QStringLiteral("select vo.id_venda, vo.id_empresa, vo.id_vendaitem, vo.id_opcional,"
                                        " coalesce(vo.valor, o.valor) as valor, vo.qtde, o.descricao"
                                        " from vendaitemopcional vo"
                                        " left join opcional o on o.id_opcional = vo.id_opcional"
                                        " where vo.id_venda = :VDA and vo.id_empresa = :EMP"
                                        " order by vo.id_vendaitem, vo.id_opcional"),
                         ArrayDeVariant(FIdVenda, Projeto.iEmp));
  // The filter is off while the table is emptied and refilled, so that rows of the other items are
  // reached as well.
  cdsVendaItemOpcional->setFiltered(false);
  cdsVendaItemOpcional->EmptyDataSet();
  for (q->First(); !q->Eof(); q->Next()) {
    cdsVendaItemOpcional->Append();
    for (const char* campo : {"id_venda", "id_empresa", "id_vendaitem", "id_opcional", "valor", "qtde", "descricao"})
      cdsVendaItemOpcional->FieldByName(QLatin1String(campo)).setValue(q->FieldByName(QLatin1String(campo)).Value());
    cdsVendaItemOpcional->Post();
  }
  cdsVendaItemOpcional->setFiltered(true);
}

void TfrmControleMesaItensAcoes::AtualizarTotaisOpcionais() {
  double total = 0;
  int n = 0;
  // The loop sees only what the filter lets through, so the labels speak of the current item:
  // add-ons of 2.00 and 3.50 give a total of 5.50 and a count of 2. It leaves the add-on cursor on
  // the first row, which callers have to allow for.
  for (cdsVendaItemOpcional->First(); !cdsVendaItemOpcional->Eof(); cdsVendaItemOpcional->Next()) {
    total += cdsVendaItemOpcional->FieldByName(QStringLiteral("valor")).AsFloat();
    ++n;
  }
  cdsVendaItemOpcional->First();
  lblTotalOpcionais->setText(txt::Format(QStringLiteral("Total: R$ %.2f"), {total}));
  lblItensOpcionais->setText(txt::Format(QStringLiteral("Itens: %d "), {n}));
}

void TfrmControleMesaItensAcoes::edFiltroOpcionalKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  // Clearing the key tells the caller that it was consumed here.
  Key = 0;
  const QString filtro = edFiltroOpcional->text().trimmed();
  // An empty search box brings the whole catalogue back.
  if (filtro.isEmpty()) {
    qrOpcional->setFiltered(false);
    return;
  }
  // The text is captured by value, because the filter goes on running after this method has
  // returned. It matches anywhere in the description, ignoring case.
  qrOpcional->OnFilterRecord = [filtro](db::DataSet& d) {
    return d.FieldByName(QStringLiteral("descricao")).AsString().contains(filtro, Qt::CaseInsensitive);
  };
  // Switching off first makes a new text take effect even when an earlier filter was still on.
  qrOpcional->setFiltered(false);
  qrOpcional->setFiltered(true);
  // With no match the focus stays in the search box, ready for another attempt.
  if (!qrOpcional->IsEmpty()) grdOpcionais->setFocus();
}

void TfrmControleMesaItensAcoes::btAdicionarClick() {
  if (!qrOpcional->Active() || qrOpcional->IsEmpty() || cdsVendaItem->IsEmpty()) return;
  const int opcional = qrOpcional->FieldByName(QStringLiteral("id_opcional")).AsInteger();
  const int itemAtual = cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger();
  const int grupo = cdsVendaItem->FieldByName(QStringLiteral("item_fracionado")).AsInteger();
  // The lookup runs with the filter on, so it finds the add-on only among the rows of the current
  // item.
  if (cdsVendaItemOpcional->Locate(QStringLiteral("id_opcional"), opcional)) return;  // the current item has it
  // The items that get it: the current one, or every part of its fraction group.
  QVector<int> itens;
  // Group 0 means the item is not part of a fraction. For a group, the loop has to visit all the
  // items, and the Locate after it returns to the one the user had selected.
  if (grupo == 0) {
    itens << itemAtual;
  } else {
    for (cdsVendaItem->First(); !cdsVendaItem->Eof(); cdsVendaItem->Next())
      if (cdsVendaItem->FieldByName(QStringLiteral("item_fracionado")).AsInteger() == grupo)
        itens << cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger();
    cdsVendaItem->Locate(QStringLiteral("nro_item"), itemAtual);
  }
  // The other parts' rows are hidden by the filter, so it has to be off for the duplicate check in
  // the loop to see them.
  cdsVendaItemOpcional->setFiltered(false);
  for (int item : itens) {
    // A part that already has the add-on keeps its row. If items 4 and 5 form a group and 5 has it
    // already, only 4 receives a new one.
    if (cdsVendaItemOpcional->Locate(QStringLiteral("id_vendaitem;id_opcional"), QVariantList{item, opcional})) continue;
    cdsVendaItemOpcional->Append();
    cdsVendaItemOpcional->FieldByName(QStringLiteral("id_venda")).setAsInteger(FIdVenda);
    cdsVendaItemOpcional->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    cdsVendaItemOpcional->FieldByName(QStringLiteral("id_vendaitem")).setAsInteger(item);
    cdsVendaItemOpcional->FieldByName(QStringLiteral("id_opcional")).setAsInteger(opcional);
    // The price is copied from the catalogue now, so the sale keeps it if the catalogue changes
    // later.
    cdsVendaItemOpcional->FieldByName(QStringLiteral("valor"))
        .setAsFloat(qrOpcional->FieldByName(QStringLiteral("valor")).AsFloat());
    cdsVendaItemOpcional->FieldByName(QStringLiteral("qtde")).setAsInteger(1);
    cdsVendaItemOpcional->FieldByName(QStringLiteral("descricao"))
        .setAsString(qrOpcional->FieldByName(QStringLiteral("descricao")).AsString());
    cdsVendaItemOpcional->Post();
  }
  cdsVendaItemOpcional->setFiltered(true);
  AtualizarTotaisOpcionais();
  edFiltroOpcional->setFocus();
}

void TfrmControleMesaItensAcoes::btRemoverClick() {
  if (cdsVendaItem->IsEmpty() || cdsVendaItemOpcional->IsEmpty()) return;
  // The add-on is read before the items are walked. Each step of that walk runs the scroll
  // handler, which refilters the add-on table and moves its cursor to the first row, so the user's
  // selection would be gone by then.
  const int opcional = cdsVendaItemOpcional->FieldByName(QStringLiteral("id_opcional")).AsInteger();
  const int grupo = cdsVendaItem->FieldByName(QStringLiteral("item_fracionado")).AsInteger();
  if (grupo == 0) {
    // With the filter on, the current row belongs to the current item, so it can be deleted
    // directly.
    cdsVendaItemOpcional->Delete();
  } else {
    QVector<int> partes;
    const int itemAtual = cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger();
    for (cdsVendaItem->First(); !cdsVendaItem->Eof(); cdsVendaItem->Next())
      if (cdsVendaItem->FieldByName(QStringLiteral("item_fracionado")).AsInteger() == grupo)
        partes << cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger();
    cdsVendaItem->Locate(QStringLiteral("nro_item"), itemAtual);
    // The rows to delete belong to several items, so the filter must be off for Locate to find
    // them. The inner loop repeats until no match is left, which also covers a part that holds the
    // same add-on more than once.
    cdsVendaItemOpcional->setFiltered(false);
    for (int parte : partes)
      while (cdsVendaItemOpcional->Locate(QStringLiteral("id_vendaitem;id_opcional"), QVariantList{parte, opcional}))
        cdsVendaItemOpcional->Delete();
    cdsVendaItemOpcional->setFiltered(true);
  }
  AtualizarTotaisOpcionais();
}

// ---------------------------------------------------------------- confirm

void TfrmControleMesaItensAcoes::btConfirmarClick() {
  // A row still in edit is posted first, so that the writers below read its final values.
  if (cdsVendaItem->State() == db::DataSetState::Edit) cdsVendaItem->Post();
  switch (FModoTela) {
    case mObservacao: GravarObservacoes(); break;
    case mDesconto:
      // A refused discount or a cancellation that did not go through returns before Tag is set,
      // and the form stays open for a correction.
      if (!edDescontoExit()) return;
      GravarDescontos();
      break;
    case mCancelamento:
      if (!CancelarItem()) return;
      break;
    case mOpcionais: GravarOpcionais(); break;
    default: break;
  }
  if (cdsVendaItem->State() == db::DataSetState::Edit) cdsVendaItem->Cancel();
  // The mark is set only after the writer has finished. An exception in it skips both this and the
  // closing.
  Tag = 1;
  Close();
}

void TfrmControleMesaItensAcoes::GravarObservacoes() {
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  // The observation of each listed item is written, changed or not, and the transaction makes it
  // all or nothing. Moving through the rows also reloads the editors, but their guards keep that
  // from altering the data.
  for (cdsVendaItem->First(); !cdsVendaItem->Eof(); cdsVendaItem->Next())
    ExecutarSQLParametros(c,
                          QStringLiteral("update vendaitem set ite_006 = :OBS where emp_001 = :EMP and ven_001 = :VDA"
                                         " and ite_001 = :ITE"),
                          ArrayDeVariant(cdsVendaItem->FieldByName(QStringLiteral("observacao")).AsString(),
                                         Projeto.iEmp, FIdVenda,
                                         cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger()));
  tx.commit();
}

void TfrmControleMesaItensAcoes::GravarDescontos() {
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  // The discounts logged before are taken back first, on the header and on
  // the items; the part of an item's discount that its total already holds (a
  // promotion) stays with the item.
  double anteriores = 0;
  // The amount to take back comes from the log in vendadesconto, not from the header, so it covers
  // just what was logged for this sale.
  BuscarDecimal(c, anteriores, QStringLiteral("select coalesce(sum(valor), 0) from vendadesconto where id_venda = :VDA"),
                ArrayDeVariant(FIdVenda));
  if (anteriores > 0) {
    ExecutarSQLParametros(c, QStringLiteral("delete from vendadesconto where id_venda = :VDA"), ArrayDeVariant(FIdVenda));
    // Undoes the logged discounts on the header before the new ones are applied. With 5.00 logged
    // and a new sum of 8.00, ven_009 goes up by 5.00 and later down by 8.00, while ven_007 and
    // desconto_total end 3.00 higher. Leaving this out would count the old discount twice.
    ExecutarSQLParametros(c,
                          QStringLiteral("update venda set ven_009 = coalesce(ven_009, 0) + :D,"
                                         " ven_007 = coalesce(ven_007, 0) - :D,"
                                         " desconto_total = coalesce(desconto_total, 0) - :D"
                                         " where ven_001 = :VDA and emp_001 = :EMP"),
                          ArrayDeVariant(anteriores, FIdVenda, Projeto.iEmp));
  }
  double soma = 0;
  for (cdsVendaItem->First(); !cdsVendaItem->Eof(); cdsVendaItem->Next()) {
    // Each amount is rounded before it is added, so the sum on the header matches the amounts
    // stored on the items.
    const double desconto = txt::ArredondarMoeda(cdsVendaItem->FieldByName(QStringLiteral("desconto")).AsFloat());
    soma += desconto;
    // The embedded part, which kItens had subtracted for editing, is added back: 2.00 embedded and
    // 3.00 edited are stored as 5.00. The next load subtracts it again and shows 3.00.
    ExecutarSQLParametros(c,
                          QStringLiteral("update vendaitem set desconto = :EMBUTIDO + :DESC where emp_001 = :EMP"
                                         " and ven_001 = :VDA and ite_001 = :ITE"),
                          ArrayDeVariant(cdsVendaItem->FieldByName(QStringLiteral("desconto_embutido")).AsFloat(),
                                         desconto, Projeto.iEmp, FIdVenda,
                                         cdsVendaItem->FieldByName(QStringLiteral("nro_item")).AsInteger()));
  }
  // Adding rounded amounts in floating point can leave a tiny residue. Rounding the sum removes
  // it, so the comparison with 0 and the values written are exact to the cent.
  soma = txt::ArredondarMoeda(soma);
  if (soma != 0)
    ExecutarSQLParametros(c,
                          QStringLiteral("update venda set ven_009 = coalesce(ven_009, 0) - :S,"
                                         " ven_007 = coalesce(ven_007, 0) + :S,"
                                         " desconto_total = coalesce(desconto_total, 0) + :S"
                                         " where ven_001 = :VDA and emp_001 = :EMP"),
                          ArrayDeVariant(soma, FIdVenda, Projeto.iEmp));
  else
    ExecutarSQLParametros(c,
                          QStringLiteral("update venda set ven_009 = 0, ven_007 = 0, desconto_total = 0"
                                         " where ven_001 = :VDA and emp_001 = :EMP"),
                          ArrayDeVariant(FIdVenda, Projeto.iEmp));
  // This row is what the next run reads as the earlier discount, so it must hold the same sum that
  // was applied to the header and be saved in the same transaction.
  ExecutarSQLParametros(c,
                        QStringLiteral("insert into vendadesconto (valor, id_venda, data, motivo, id_usuario)"
                                       " values (:VALOR, :VDA, :DATA, 'DESCONTO NO ITEM', :USU)"),
                        ArrayDeVariant(soma, FIdVenda, app::agora(), Projeto.iUsuario));
  tx.commit();
}

// Returns true only after the cancellation has been committed and the list reloaded. An empty
// list, a refused question or a missing justification returns false before anything is written.
bool TfrmControleMesaItensAcoes::CancelarItem() {
  if (cdsVendaItem->IsEmpty()) return false;
  db::DataSet& t = *cdsVendaItem;
  const int itemAtual = t.FieldByName(QStringLiteral("nro_item")).AsInteger();
  const int grupo = t.FieldByName(QStringLiteral("item_fracionado")).AsInteger();
  if (grupo != 0 && !ui::Pergunta(QStringLiteral("Este item faz parte de uma composição (item fracionado), todos os "
                                                "itens serão removidos. Deseja continuar?")))
    return false;
  const QString justificativa = t.FieldByName(QStringLiteral("justificativa_cancelamento")).AsString().trimmed();
  // The text is trimmed, so blanks do not count as a reason. It is required only when the setting
  // for the sale type asks for it and the form is not in touch mode.
  if (justificativa.isEmpty() && !FModoTouch && bExigeJustificativa) {
    ui::Aviso(QStringLiteral("Informe o motivo do cancelamento para continuar!"));
    edJustificativa->setFocus();
    return false;
  }
  // The item, or every part of its group, each with its stock back and its audit row.
  struct Parte {
    int item, material;
    double qtde, valor;
    QString descricao;
  };
  QVector<Parte> partes;
  // The parts are copied out before anything is written, since the steps that follow need their
  // quantity, value and description without depending on the cursor. An item outside a group is
  // matched by its number; inside a group the shared item_fracionado decides, so items 4 and 5 of
  // group 3 are both collected when either one is selected.
  for (t.First(); !t.Eof(); t.Next()) {
    const int item = t.FieldByName(QStringLiteral("nro_item")).AsInteger();
    if (grupo != 0 ? t.FieldByName(QStringLiteral("item_fracionado")).AsInteger() == grupo : item == itemAtual)
      partes.push_back({item, t.FieldByName(QStringLiteral("id_material")).AsInteger(),
                        t.FieldByName(QStringLiteral("qtdevenda")).AsFloat(),
                        t.FieldByName(QStringLiteral("valor_total")).AsFloat(),
                        t.FieldByName(QStringLiteral("descricao_item")).AsString().trimmed()});
  }
  t.Locate(QStringLiteral("nro_item"), itemAtual);
  db::Connection& c = frmmenu().Conexao();
  {
    // The transaction has a block of its own so that it ends before the ticket is printed. A
    // printer problem can then no longer affect the cancellation.
    db::TransactionScope tx(c);
    // One moment is taken for all parts, so a composition carries the same cancellation time
    // throughout.
    const QDateTime agora = app::agora();
    for (const Parte& p : partes) {
      // State 2 is among those kItens leaves out, which is how the item disappears from the list
      // at the next load. The justification of the selected item is stored on all the parts.
      ExecutarSQLParametros(c,
                            QStringLiteral("update vendaitem set sit_001 = 2, id_usuario_cancelamento = :USU,"
                                           " justificativa_cancelamento = :JUS, data_cancelamento = :DATA"
                                           " where emp_001 = :EMP and ven_001 = :VDA and ite_001 = :ITE"),
                            ArrayDeVariant(Projeto.iUsuario, justificativa, agora, Projeto.iEmp, FIdVenda, p.item));
      // The stock return gets the same connection as the update, so the two belong to the same
      // transaction.
      EstornarEstoqueItemVenda(c, {.idVenda = FIdVenda,
                                   .item = p.item,
                                   .quantidade = p.qtde,
                                   .observacao = QStringLiteral("EXCLUSAO DE ITEM DA VENDA ") + p.descricao,
                                   .modulo = QStringLiteral("CANCELAMENTO ITEM")});
      RegistrarCancelamentoItem(FIdVenda, p.item, p.material, p.qtde, p.valor, justificativa);
    }
    tx.commit();
  }
  // The ticket has to be printed before AbrirItens: it reads its lines from cdsVendaItem, and the
  // reload removes the items that were just cancelled.
  if (bImprimirCupomCancelamento) {
    QVector<int> itens;
    for (const Parte& p : partes) itens << p.item;
    ImprimirCancelamento(itens);
  }
  AbrirItens();
  return true;
}

void TfrmControleMesaItensAcoes::ImprimirCancelamento(const QVector<int>& itens) {
  // By this point the cancellation is committed, so no error may leave this method and make it
  // look as if it had failed. The message therefore says that the item was cancelled and only the
  // ticket is missing.
  try {
    db::DataSet& t = *cdsVendaItem;
    rel::Relatorio r(QStringLiteral("CANCELAMENTO DE ITEM"));
    QString usuario;
    BuscarTexto(usuario, QStringLiteral("select usu_002 from usuarios where usu_001 = :USU"), ArrayDeVariant(FIdUsuario));
    // The table or tab and the sale number are the same for all the items, so the heading can be
    // taken from the first one.
    t.Locate(QStringLiteral("nro_item"), itens.value(0));
    r.cabecalho << t.FieldByName(QStringLiteral("descricao_mesa")).AsString()
                << QStringLiteral("VENDA: ") + t.FieldByName(QStringLiteral("nro_venda")).AsString()
                << QStringLiteral("DATA: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), app::agora())
                << QStringLiteral("USUÁRIO: ") + usuario;
    auto& tabela = r.adicionar<rel::BlocoTabela>();
    tabela.colunas = {{QStringLiteral("Descrição"), QStringLiteral("descricao_item"), 4},
                      {QStringLiteral("Qtde."), QStringLiteral("qtdevenda"), 1, rel::Formato::Decimal3},
                      {QStringLiteral("Frac."), QStringLiteral("fracionado"), 1}};
    // Observations are gathered while the table is filled and printed together beneath it, one per
    // line. Items without one add nothing.
    QStringList observacoes;
    for (int item : itens) {
      if (!t.Locate(QStringLiteral("nro_item"), item)) continue;
      tabela.adicionarLinha({t.FieldByName(QStringLiteral("descricao_item")).Value(),
                             t.FieldByName(QStringLiteral("qtdevenda")).Value(),
                             t.FieldByName(QStringLiteral("fracionado")).Value()});
      const QString obs = t.FieldByName(QStringLiteral("observacao")).AsString().trimmed();
      if (!obs.isEmpty()) observacoes << obs;
    }
    auto& obs = r.adicionar<rel::BlocoTexto>();
    obs.titulo = QStringLiteral("OBSERVAÇÕES:");
    obs.texto = observacoes.join(QLatin1Char('\n'));
    // The ticket goes to the printer named in the setting CAMIMPCAIXA; an empty name is passed on
    // when nothing is configured.
    rel::Imprimir(r, LerGeralTexto(QStringLiteral("CAMIMPCAIXA"), QString()));
  } catch (const std::exception& e) {
    ui::Erro(QStringLiteral("O item foi cancelado, mas o cupom de cancelamento não foi impresso: ") +
             QString::fromUtf8(e.what()));
  }
}

void TfrmControleMesaItensAcoes::GravarOpcionais() {
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  // The stored add-ons are replaced as a whole, which covers additions and removals without
  // comparing. Deleting and inserting share one transaction, so a failure between them does not
  // leave the sale without its add-ons.
  ExecutarSQLParametros(c, QStringLiteral("delete from vendaitemopcional where id_venda = :VDA and id_empresa = :EMP"),
                        ArrayDeVariant(FIdVenda, Projeto.iEmp));
  // The filter must be off here. With it on, the loop would insert only the current item's
  // add-ons, and those of the other items, deleted just above, would be lost.
  cdsVendaItemOpcional->setFiltered(false);
  for (cdsVendaItemOpcional->First(); !cdsVendaItemOpcional->Eof(); cdsVendaItemOpcional->Next()) {
    db::DataSet& o = *cdsVendaItemOpcional;
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional,"
                                         " qtde, valor) values (:VDA, :EMP, :ITE, :OPC, :QTDE, :VALOR)"),
                          {FIdVenda, Projeto.iEmp, o.FieldByName(QStringLiteral("id_vendaitem")).AsInteger(),
                           o.FieldByName(QStringLiteral("id_opcional")).AsInteger(),
                           o.FieldByName(QStringLiteral("qtde")).Value(), o.FieldByName(QStringLiteral("valor")).Value()});
  }
  cdsVendaItemOpcional->setFiltered(true);
  tx.commit();
}
