/*
 * Lists products with new prices worked out from a percentage, lets the operator untick or correct
 * rows, and writes the ticked ones back in one transaction. btPesquisarClick passes each product
 * through Reajustar and stores old and new values side by side in cdsMateriais, which the grid,
 * the row editor and btConfirmarClick share. opcao_atualizacao holds the kind of adjustment used
 * by the last search, so changing the combo box has no effect until the next one. The database is
 * not changed before btConfirmarClick.
 */
#include "catalog/TfrmProdutoReajustePreco.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The hooks in criarTabela repeat these column names as literals, so a renamed column has to be
// changed there too.
const QString kMarcado = QStringLiteral("marcado");
const QString kNovoCusto = QStringLiteral("valor_custo_reajustado");
const QString kNovoVenda = QStringLiteral("valor_venda_reajustado");
const QString kNovoPrazo = QStringLiteral("valor_prazo_reajustado");

// "Atenção" with the information icon, then the quiet cancellation.
[[noreturn]] void recusar(const QString& texto) {
  ui::Informacao(texto);
  ui::Abort();
}

}  // namespace

// Works out the three prices for one product: m is the multiplier, c the cost, v the sale price, p
// the credit price and g the margin in percent. A price the chosen kind does not concern comes
// back as it was, only rounded. With PrecoVenda, m 1.1 and v 20, the sale price becomes 22 and the
// other two stay.
TfrmProdutoReajustePreco::Valores TfrmProdutoReajustePreco::Reajustar(int tipo, double m, double c, double v, double p,
                                                                      double g) {
  Valores r{c, v, p};
  switch (tipo) {
    case PrecoVenda:
      r.venda = v * m;
      break;
    case PrecoVendaPrazo:
      r.prazo = p * m;
      break;
    case PrecoCusto:
      r.custo = c * m;
      break;
    case VendaSobreCusto:
      // A cost of 0 gives no base to calculate from, so the old sale price is kept instead of
      // becoming 0. Cost 10 with m 1.5 gives 15.
      if (c > 0) r.venda = c * m;
      break;
    case PrazoSobreCusto:
      if (c > 0) r.prazo = c * m;
      break;
    case CustoMantendoMargem:
      r.custo = c * m;
      if (c > 0) {
        // The sale price is rebuilt from the new cost and the margin, while the credit price is
        // only scaled. Cost 10, margin 50, credit price 18 and m 1.1 give cost 11, sale 16.50 and
        // credit 19.80. With a cost of 0 none of the three changes.
        r.venda = c * m * (g * 0.01 + 1);
        r.prazo = p * m;
      }
      break;
    // An unknown kind, such as the -1 of a combo box without a selection, changes nothing apart
    // from the rounding.
    default:
      break;
  }
  // Rounded once at the end, so the sale price based on the margin is calculated from the
  // unrounded new cost.
  r.custo = txt::ArredondarMoeda(r.custo);
  r.venda = txt::ArredondarMoeda(r.venda);
  r.prazo = txt::ArredondarMoeda(r.prazo);
  return r;
}

TfrmProdutoReajustePreco::TfrmProdutoReajustePreco(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Reajuste de Preço"));
  setTitulo(QStringLiteral("Reajuste de Preços"));
  resize(1000, 620);

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* filtros = new QGridLayout();
  raiz->addLayout(filtros);
  QWidget* produto = NovaLinhaProduto(PnlDados, edCodProduto, btPesquisarProduto, lbNomeProduto);
  cbCategoria = new QComboBox(PnlDados);
  ckSomenteAtivos = new QCheckBox(QStringLiteral("Somente Ativos"), PnlDados);
  ckSomenteAtivos->setChecked(true);
  cbTipoReajuste = new QComboBox(PnlDados);
  // The position of each entry is passed to Reajustar as the kind, so the order has to match the
  // constants used in its switch.
  cbTipoReajuste->addItems({QStringLiteral("Preço de venda"), QStringLiteral("Preço de venda a prazo"),
                            QStringLiteral("Preço de custo"), QStringLiteral("Preço de venda com base no preço de custo"),
                            QStringLiteral("Preço de venda a prazo com base no preço de custo"),
                            QStringLiteral("Preço de custo mantendo margem para venda")});
  cbTipoReajuste->setCurrentIndex(0);
  edAjuste = new TCampoValor(PnlDados);
  edAjuste->setDecimals(2);
  // With this range the multiplier in btPesquisarClick lies between 1 and 11.
  edAjuste->setRange(0, 1000);
  btPesquisar = new TBotaoPainel(QStringLiteral("Pesquisar"), PnlDados);

  ColocarComRotulo(filtros, produto, QStringLiteral("Produto:"), 0, 0, 2);
  ColocarComRotulo(filtros, cbCategoria, QStringLiteral("Categoria:"), 0, 2);
  ColocarComRotulo(filtros, ckSomenteAtivos, QString(), 0, 3);
  ColocarComRotulo(filtros, cbTipoReajuste, QStringLiteral("Tipo de ajuste:"), 1, 0, 2);
  ColocarComRotulo(filtros, edAjuste, QStringLiteral("Ajuste (%):"), 1, 2);
  ColocarComRotulo(filtros, btPesquisar, QString(), 1, 3);
  filtros->setColumnStretch(1, 1);

  cdsMateriais = std::make_shared<db::MemTable>();
  criarTabela();
  // Also sets dsMateriais, which the editor fields and the OnStateChange hook below need, so the
  // grid has to be created before them.
  cxGrid = NovaListaMarcavel(PnlDados, cdsMateriais, kMarcado, dsMateriais);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("valor_custo"), QStringLiteral("Valor Custo"));
    m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Valor Venda"));
    m->addColumn(QStringLiteral("valor_venda2"), QStringLiteral("Valor Prazo"));
    m->addColumn(QStringLiteral("margem"), QStringLiteral("Margem"));
    m->addColumn(kNovoCusto, QStringLiteral("Novo Valor Custo"));
    m->addColumn(kNovoVenda, QStringLiteral("Novo Valor Venda"));
    m->addColumn(kNovoPrazo, QStringLiteral("Novo Valor Prazo"));
    m->columnsChanged();
  }
  raiz->addWidget(cxGrid, 1);

  auto* editor = new QGroupBox(QStringLiteral("Alterar Valores"), PnlDados);
  auto* ge = new QGridLayout(editor);
  edMargem = new dbui::DBEdit(dsMateriais, QStringLiteral("margem"), editor);
  edNovoCusto = new dbui::DBEdit(dsMateriais, kNovoCusto, editor);
  edNovoVenda = new dbui::DBEdit(dsMateriais, kNovoVenda, editor);
  edNovoPrazo = new dbui::DBEdit(dsMateriais, kNovoPrazo, editor);
  btEditar = new QPushButton(QStringLiteral("Editar"), editor);
  btSalvar = new QPushButton(QStringLiteral("Salvar"), editor);
  btCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), editor);
  ColocarComRotulo(ge, edMargem, QStringLiteral("Margem"), 0, 0);
  ColocarComRotulo(ge, edNovoCusto, QStringLiteral("Valor de Custo"), 0, 1);
  ColocarComRotulo(ge, edNovoVenda, QStringLiteral("Valor de Venda"), 0, 2);
  ColocarComRotulo(ge, edNovoPrazo, QStringLiteral("Valor a Prazo"), 0, 3);
  ge->addWidget(btEditar, 0, 4, Qt::AlignBottom);
  ge->addWidget(btSalvar, 0, 5, Qt::AlignBottom);
  ge->addWidget(btCancelarEdicao, 0, 6, Qt::AlignBottom);
  raiz->addWidget(editor);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btPesquisarProduto, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarProdutoClick(); }); });
  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });
  connect(btEditar, &QPushButton::clicked, this, [this] { executar([this] { btEditarClick(); }); });
  connect(btSalvar, &QPushButton::clicked, this, [this] { executar([this] { btSalvarClick(); }); });
  connect(btCancelarEdicao, &QPushButton::clicked, this, [this] { executar([this] { btCancelarEdicaoClick(); }); });
  // Starting, posting or cancelling an edit changes the table's state, and the three editor
  // buttons follow from here.
  dsMateriais->OnStateChange = [this](dbui::DataSource&) { AtualizarBotoesEdicao(); };

  qrCategorias = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrCategorias->ReadOnly = true;
  qrCategorias->SQL.setText(QStringLiteral("select cat_001 as codigo, cat_002 as descricao from categoria"
                                           " where emp_001 = :emp and sit_001 = 4 order by cat_002"));
  qrMateriais = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrMateriais->ReadOnly = true;

  // Creation: the company's categories, "(TODAS)" chosen, sale price, the new columns hidden.
  qrCategorias->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  qrCategorias->Open();
  PreencherLista(cbCategoria, *qrCategorias);
  // Inserted after the list is filled so that it stands first. Its invalid value is what
  // btPesquisarClick takes as "no category filter".
  cbCategoria->insertItem(0, QStringLiteral("(TODAS)"), QVariant());
  cbCategoria->setCurrentIndex(0);
  // -1 matches no kind of adjustment, so all three new columns start hidden.
  mostrarColunas(-1);
  AtualizarBotoesEdicao();
}

TfrmProdutoReajustePreco::~TfrmProdutoReajustePreco() = default;

// Declares the fields and the two hooks but does not open the table; the first search does that.
void TfrmProdutoReajustePreco::criarTabela() {
  db::MemTable& t = *cdsMateriais;
  t.clearFields();
  t.addField(kMarcado, db::FieldType::Boolean);
  t.addField(QStringLiteral("mat_001"), db::FieldType::Integer);
  t.addField(QStringLiteral("emp_001"), db::FieldType::Integer);
  t.addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  t.addField(QStringLiteral("cod_ref"), db::FieldType::String, 50);
  for (const QString& c : {QStringLiteral("valor_custo"), QStringLiteral("valor_venda"), QStringLiteral("valor_venda2"),
                           QStringLiteral("margem"), kNovoCusto, kNovoVenda, kNovoPrazo})
    t.addField(c, db::FieldType::Float);
  // Each search closes the table and creates it again, so formats and validators are set at every
  // opening and not once in the constructor.
  t.AfterOpen = [](db::DataSet& ds) {
    for (const char* c : {"valor_custo", "valor_venda", "valor_venda2", "margem", "valor_custo_reajustado",
                          "valor_venda_reajustado", "valor_prazo_reajustado"})
      ds.FieldByName(QLatin1String(c)).DisplayFormat = QStringLiteral("#,##0.00");
    // The row editor's values: none below 0.
    for (const char* c : {"margem", "valor_custo_reajustado", "valor_venda_reajustado", "valor_prazo_reajustado"})
      ds.FieldByName(QLatin1String(c)).OnValidate = [](db::Field&, const QVariant& v) {
        // Null passes here, so a field can be emptied while it is edited; BeforePost then refuses
        // the row if it is still empty.
        if (!v.isNull() && v.toDouble() < 0) recusar(QStringLiteral("Valor inválido!"));
      };
  };
  // Runs at every Post, those of the loading loop included. Loaded rows have no nulls because the
  // search query turns them into 0.
  t.BeforePost = [](db::DataSet& ds) {
    for (const char* c : {"margem", "valor_custo_reajustado", "valor_venda_reajustado", "valor_prazo_reajustado"}) {
      const db::Field& f = ds.FieldByName(QLatin1String(c));
      if (f.IsNull()) recusar(QStringLiteral("É necessário informar todos os valores!"));
      if (f.AsFloat() < 0) recusar(QStringLiteral("Valor inválido!"));
    }
  };
}

// Shows just the new prices the kind changes: one column for the simple kinds, all three for
// CustoMantendoMargem.
void TfrmProdutoReajustePreco::mostrarColunas(int tipo) {
  dbui::DBGridModel* m = cxGrid->gridModel();
  const bool custo = tipo == PrecoCusto || tipo == CustoMantendoMargem;
  const bool venda = tipo == PrecoVenda || tipo == VendaSobreCusto || tipo == CustoMantendoMargem;
  const bool prazo = tipo == PrecoVendaPrazo || tipo == PrazoSobreCusto || tipo == CustoMantendoMargem;
  // Only the display changes. A hidden column keeps its value, and btConfirmarClick writes it
  // along with the others.
  m->ColumnByFieldName(kNovoCusto)->Visible = custo;
  m->ColumnByFieldName(kNovoVenda)->Visible = venda;
  m->ColumnByFieldName(kNovoPrazo)->Visible = prazo;
  m->columnsChanged();
}

void TfrmProdutoReajustePreco::FormShow() {
  TfrmModelo::FormShow();
  edCodProduto->setFocus();
}

void TfrmProdutoReajustePreco::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !cxGrid->hasFocus()) {
    Key = 0;
    focusNextChild();
  }
}

void TfrmProdutoReajustePreco::btPesquisarProdutoClick() {
  const QString codigo = EscolherCodigoProduto(this);
  // Closing the choice without a product leaves the typed code in place, and that code is then
  // looked up for its name.
  if (!codigo.isEmpty()) edCodProduto->setText(codigo);
  if (edCodProduto->text().trimmed().isEmpty()) return;
  QString nome;
  BuscarTexto(nome, QStringLiteral("select mat_003 from materiais where mat_004 = :codigo and emp_001 = :emp"),
              {edCodProduto->text().trimmed(), Projeto.iEmp}, QStringLiteral("Produto"), true);
  lbNomeProduto->setText(nome);
}

// Runs the filtered query and rebuilds the list with freshly calculated prices. Corrections and
// ticks from an earlier search are lost.
void TfrmProdutoReajustePreco::btPesquisarClick() {
  // An open edit is dropped first, because its row disappears when the table is rebuilt below.
  if (dsMateriais->Editing()) cdsMateriais->Cancel();
  QString sql = QStringLiteral(
      "select mat_001, emp_001, mat_003 as descricao, mat_004 as cod_ref, coalesce(mat_012, 0) as valor_custo,"
      " coalesce(mat_008, 0) as valor_venda, coalesce(valor_tabela2, 0) as valor_venda2, coalesce(mat_018, 0) as margem"
      " from materiais where emp_001 = :emp");
  const QString codigo = edCodProduto->text().trimmed();
  const QVariant categoria = CodigoEscolhido(cbCategoria);
  // Each optional condition is added under the same test that later sets its parameter. The two
  // tests must stay alike, or a parameter would be set that the SQL does not contain, or the
  // reverse.
  if (!codigo.isEmpty()) sql += QStringLiteral(" and mat_004 = :cod_ref");
  if (categoria.isValid()) sql += QStringLiteral(" and cat_001 = :cat");
  if (ckSomenteAtivos->isChecked()) sql += QStringLiteral(" and sit_001 = 4");
  sql += QStringLiteral(" order by mat_003");
  qrMateriais->Close();
  qrMateriais->SQL.setText(sql);
  qrMateriais->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  if (!codigo.isEmpty()) qrMateriais->ParamByName(QStringLiteral("cod_ref")).setAsString(codigo);
  if (categoria.isValid()) qrMateriais->ParamByName(QStringLiteral("cat")).setValue(categoria);
  qrMateriais->Open();

  // 10 percent gives 1.1, and 0 gives 1, which leaves the simple kinds unchanged apart from
  // rounding.
  const double m = 1 + edAjuste->value() * 0.01;
  // Kept for btConfirmarClick, whose checks must follow the kind these prices were calculated
  // with, not what the combo box says later.
  opcao_atualizacao = cbTipoReajuste->currentIndex();
  db::MemTable& t = *cdsMateriais;
  // Close and CreateDataSet together drop the old rows and run AfterOpen again.
  t.Close();
  t.CreateDataSet();
  t.DisableControls();
  for (qrMateriais->First(); !qrMateriais->Eof(); qrMateriais->Next()) {
    auto de = [this](const char* c) { return qrMateriais->FieldByName(QLatin1String(c)).Value(); };
    const Valores r = Reajustar(opcao_atualizacao, m, de("valor_custo").toDouble(), de("valor_venda").toDouble(),
                                de("valor_venda2").toDouble(), de("margem").toDouble());
    t.Append();
    for (const char* c : {"mat_001", "emp_001", "descricao", "cod_ref", "valor_custo", "valor_venda", "valor_venda2",
                          "margem"})
      t.FieldByName(QLatin1String(c)).setValue(de(c));
    t.FieldByName(kNovoCusto).setAsFloat(r.custo);
    t.FieldByName(kNovoVenda).setAsFloat(r.venda);
    t.FieldByName(kNovoPrazo).setAsFloat(r.prazo);
    // Every product starts ticked, so the operator only takes out the exceptions.
    t.FieldByName(kMarcado).setAsBoolean(true);
    t.Post();
  }
  // Done while the controls are still disabled, so the grid appears on the first row right away.
  t.First();
  t.EnableControls();
  mostrarColunas(opcao_atualizacao);
  AtualizarBotoesEdicao();
}

// "Editar" needs an open table with rows that is not being edited; "Salvar" and "Cancelar" need a
// running edit. Before the first search the table is closed and all three are off.
void TfrmProdutoReajustePreco::AtualizarBotoesEdicao() {
  const db::DataSetState s = cdsMateriais->State();
  const bool editando = s == db::DataSetState::Edit || s == db::DataSetState::Insert;
  btEditar->setEnabled(s == db::DataSetState::Browse && !cdsMateriais->IsEmpty());
  btSalvar->setEnabled(editando);
  btCancelarEdicao->setEnabled(editando);
}

void TfrmProdutoReajustePreco::btEditarClick() {
  if (cdsMateriais->State() != db::DataSetState::Browse || cdsMateriais->IsEmpty()) return;
  cdsMateriais->Edit();
  edNovoVenda->setFocus();
}

void TfrmProdutoReajustePreco::btSalvarClick() {
  if (!dsMateriais->Editing()) return;
  // Moves the text still standing in the editor fields into the record, so that the value typed
  // last is part of the Post. BeforePost may still refuse the row.
  dsMateriais->UpdateRecord();
  cdsMateriais->Post();
}

void TfrmProdutoReajustePreco::btCancelarEdicaoClick() {
  if (dsMateriais->Editing()) cdsMateriais->Cancel();
}

// Goes through the list twice: the first pass checks every ticked row, the second writes. A
// refusal therefore comes before the first update and names the product that caused it.
void TfrmProdutoReajustePreco::btConfirmarClick() {
  db::MemTable& t = *cdsMateriais;
  // The table is closed before the first search and after a successful update, so confirming twice
  // in a row is refused here.
  if (!t.Active()) recusar(QStringLiteral("Não existem dados para atualizar!"));
  btSalvarClick();  // a row still being edited is posted first (or refused)

  bool algum = false;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.FieldByName(kMarcado).AsBoolean()) continue;
    algum = true;
    const QString descricao = t.FieldByName(QStringLiteral("descricao")).AsString();
    // Checked for every kind of adjustment, because the update always writes the sale price. A new
    // price of 0.01 passes, 0 does not.
    if (t.FieldByName(kNovoVenda).AsFloat() < 0.01)
      recusar(QStringLiteral("Não é possível atualizar os valores. Valor de venda zerado para o item:\r\n") + descricao);
    // Left out are PrecoVenda and VendaSobreCusto, so a product without a credit price can still
    // have its sale price adjusted.
    const bool comPrazo = opcao_atualizacao == PrecoVendaPrazo || opcao_atualizacao == PrecoCusto ||
                          opcao_atualizacao == PrazoSobreCusto || opcao_atualizacao == CustoMantendoMargem;
    if (comPrazo && t.FieldByName(kNovoPrazo).AsFloat() < 0.01)
      recusar(QStringLiteral("Não é possível atualizar os valores. Valor de venda a prazo zerado para o item:\r\n") +
              descricao);
  }
  if (!algum) recusar(QStringLiteral("Não foi selecionado nenhum registro!"));

  {
    // Every ticked row or none.
    db::TransactionScope tx(ConexaoPrincipal());
    for (t.First(); !t.Eof(); t.Next()) {
      if (!t.FieldByName(kMarcado).AsBoolean()) continue;
      // Writes all three prices and the margin whatever the kind; a price the kind does not
      // concern gets the value read at the search, rounded. The parameters follow the order of the
      // placeholders. Rounding is repeated because the row editor may have taken more decimals.
      ExecutarSQLParametros(
          QStringLiteral("update materiais set mat_008 = :valor_venda_reajustado, mat_012 = :valor_custo_reajustado,"
                         " valor_tabela2 = :valor_prazo_reajustado, mat_018 = :margem"
                         " where mat_001 = :id_material and emp_001 = :id_empresa"),
          {txt::ArredondarMoeda(t.FieldByName(kNovoVenda).AsFloat()),
           txt::ArredondarMoeda(t.FieldByName(kNovoCusto).AsFloat()),
           txt::ArredondarMoeda(t.FieldByName(kNovoPrazo).AsFloat()), t.FieldByName(QStringLiteral("margem")).AsFloat(),
           t.FieldByName(QStringLiteral("mat_001")).AsInteger(), Projeto.iEmp});
    }
    // Reached only when every update has gone through; a failing one leaves the block before the
    // commit.
    tx.commit();
  }
  ui::Informacao(QStringLiteral("Valores atualizados com sucesso!"));
  // The old prices in the list are out of date now, so it is closed and a new search is needed for
  // further changes.
  t.Close();
  edCodProduto->clear();
  lbNomeProduto->clear();
  // Back to "(TODAS)", which the constructor put at position 0.
  cbCategoria->setCurrentIndex(0);
  AtualizarBotoesEdicao();
}

void TfrmProdutoReajustePreco::btCancelarClick() { Close(); }
