/*
 * Searches products by a set of filters and writes one NCM and/or CEST into every row of the
 * result. The selectors are gathered by Filtro, turned into SQL by PrepararPesquisaNCM and opened
 * by PesquisarProdutos, which runs again after each change of a filter and after each edit. The
 * confirm button updates exactly the rows held by qrProdutos at that moment, so the filters are
 * also the choice of what gets changed. FormShow has to load the category list and the extra
 * printers before the first search.
 */
#include "fiscal/emission/forms/TfrmAtualizarNCM_Produtos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/ApoioFormularios.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

// Builds the text and the values side by side: the values follow the order in which their
// placeholders enter the statement, so a new condition has to append its text and its value
// together, at the same place in both.
void PrepararPesquisaNCM(db::Query& q, const FiltroProdutosNCM& filtro) {
  bool numero = false;
  const qlonglong lido = filtro.texto.toLongLong(&numero);
  // Text that is not a whole number, or is too large for 64 bits, searches the code and the EAN
  // for 0. The text 789 looks for names containing 789, for the code 789 and for the EAN '789';
  // the text CAFE looks for names containing CAFE, the code 0 and the EAN '0'.
  const qlonglong n = numero ? lido : 0;

  QString sql = QStringLiteral(
      "select m.mat_001, m.emp_001, m.mat_004, m.mat_003, m.discriminacao, c.cat_002 as categoria,"
      " m.cat_001 as pk_categoria,"
      " cast(left(concat(u.uni_003, ' - ', u.uni_002), 100) as varchar(100)) as unidade,"
      " m.mat_008, m.mat_012,"
      " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
      "   and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor limit 1), 0) as estoque,"
      " m.ncm, m.cest, cast(fn_situacoes(m.sit_001) as varchar(100)) as status, m.sit_001 as id_situacao,"
      // The whole sector number decides: sector 10 and onward are extra printers, not the counter.
      " cast(case m.mat_021 when 1 then 'BALCÃO' when 2 then 'COZINHA' when 3 then 'BAR' when 4 then 'ESPETOS'"
      "   when 5 then 'OUTROS' else coalesce(nullif(m.impressora_producao, ''), 'NENHUM') end as varchar(200)) as setor,"
      " cast(case when m.fracionado then 'INVISIVEL' else 'VISIVEL' end as varchar(10)) as visivel,"
      " cast(case m.tipo_produto when 0 then 'PRODUTO' when 1 then 'PACOTE' when 2 then 'COMPOSICAO'"
      "   else 'NENHUM' end as varchar(20)) as tipoproduto"
      " from materiais m"
      " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
      " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
      " where (remove_acentos(m.mat_003) like :prod or m.mat_001 = :codigo or m.mat_004 = :ean)");
  // Empty text gives the pattern '%%', which matches every product that has a name, so an empty
  // search box lists all that the other filters let through. The EAN is bound as text and the code
  // as a number, as their columns are compared that way.
  QVariantList valores{QLatin1Char('%') + EscaparLike(filtro.texto) + QLatin1Char('%'), n, QString::number(n)};
  if (filtro.somenteAtivos) sql += QStringLiteral(" and m.sit_001 <> 3");
  // 0 stands for no category chosen and adds neither text nor value.
  if (filtro.categoria > 0) {
    sql += QStringLiteral(" and m.cat_001 = :cat");
    valores << filtro.categoria;
  }
  if (filtro.setor >= 0 && filtro.setor != TfrmAtualizarNCM_Produtos::SetorTodos) {
    sql += QStringLiteral(" and m.mat_021 = :setor");
    valores << (filtro.setor < TfrmAtualizarNCM_Produtos::SetorTodos ? filtro.setor : filtro.setor - 1);
  }
  if (filtro.visibilidade == 1) sql += QStringLiteral(" and m.fracionado = false");
  if (filtro.visibilidade == 2) sql += QStringLiteral(" and m.fracionado = true");
  // Position 3 (all) and -1 fall outside the range and leave the product type open.
  if (filtro.tipoProduto >= 0 && filtro.tipoProduto < TfrmAtualizarNCM_Produtos::TipoTodos) {
    sql += QStringLiteral(" and m.tipo_produto = :tipo");
    valores << filtro.tipoProduto;
  }
  // The code and company at the end settle the order of products with equal names, so the list
  // does not shuffle between two searches.
  sql += QStringLiteral(" order by m.mat_003, m.emp_001, m.mat_001");
  // The query is closed before its statement is replaced, and the values go in after the text
  // because they belong to the placeholders of the new one. Opening is left to the caller.
  q.Close();
  q.SQL.setText(sql);
  q.setParams(valores);
}

TfrmAtualizarNCM_Produtos::TfrmAtualizarNCM_Produtos(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Alteracao de NCM/CEST"));
  resize(1200, 680);

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* topo = new QGridLayout();
  raiz->addLayout(topo);
  edPesquisa = new QLineEdit(PnlDados);
  edPesquisa->setValidator(ValidadorMaiusculas(edPesquisa));
  auto* categoria = new QWidget(PnlDados);
  auto* linhaCategoria = new QHBoxLayout(categoria);
  linhaCategoria->setContentsMargins(0, 0, 0, 0);
  linhaCategoria->setSpacing(2);
  cbCategoria = new QComboBox(categoria);
  cbCategoria->setMinimumWidth(200);
  btLimparCategoria = new QToolButton(categoria);
  btLimparCategoria->setText(QStringLiteral("X"));
  btLimparCategoria->setFocusPolicy(Qt::NoFocus);
  linhaCategoria->addWidget(cbCategoria, 1);
  linhaCategoria->addWidget(btLimparCategoria);
  cbSetor = new QComboBox(PnlDados);
  cbSetor->addItems({QStringLiteral("NENHUM"), QStringLiteral("PIZZA"), QStringLiteral("COZINHA"), QStringLiteral("BAR"),
                     QStringLiteral("ESPETOS"), QStringLiteral("OUTROS"), QStringLiteral("TODOS")});
  cbSetor->setCurrentIndex(SetorTodos);
  cbVisibilidade = new QComboBox(PnlDados);
  cbVisibilidade->addItems({QStringLiteral("TODOS"), QStringLiteral("VISÍVEIS"), QStringLiteral("INVÍSIVEIS")});
  cbVisibilidade->setCurrentIndex(0);
  cbTipoProduto = new QComboBox(PnlDados);
  cbTipoProduto->addItems(
      {QStringLiteral("PRODUTO"), QStringLiteral("PACOTE"), QStringLiteral("COMPOSIÇÃO"), QStringLiteral("TODOS")});
  cbTipoProduto->setCurrentIndex(TipoTodos);
  ckAtivos = new QCheckBox(QStringLiteral("Somente Produtos Ativos"), PnlDados);
  ckAtivos->setChecked(true);
  ColocarComRotulo(topo, edPesquisa, QStringLiteral("Pesquisa"), 0, 0);
  ColocarComRotulo(topo, categoria, QStringLiteral("Categoria"), 0, 1);
  ColocarComRotulo(topo, cbSetor, QStringLiteral("Setor"), 0, 2);
  ColocarComRotulo(topo, cbVisibilidade, QStringLiteral("Visibilidade"), 0, 3);
  ColocarComRotulo(topo, cbTipoProduto, QStringLiteral("Tipo de Produto"), 0, 4);
  topo->addWidget(ckAtivos, 0, 5, Qt::AlignBottom);
  topo->setColumnStretch(0, 1);

  qrProdutos = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrProdutos->ReadOnly = true;
  dsProdutos = new dbui::DataSource(qrProdutos, this);
  dsProdutos->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->EmptyText = QStringLiteral("<Sem dados para exibir>");
  cxGrid1->setDataSource(dsProdutos);
  cxGrid1->setSortByColumn(true);
  dbui::DBGridModel* m = cxGrid1->gridModel();
  m->addColumn(QStringLiteral("mat_001"), QStringLiteral("Código"));
  m->addColumn(QStringLiteral("mat_004"), QStringLiteral("EAN"));
  m->addColumn(QStringLiteral("mat_003"), QStringLiteral("Produto"));
  m->addColumn(QStringLiteral("discriminacao"), QStringLiteral("Discriminação"));
  m->addColumn(QStringLiteral("categoria"), QStringLiteral("Categoria"));
  m->addColumn(QStringLiteral("unidade"), QStringLiteral("Unidade"));
  m->addColumn(QStringLiteral("mat_008"), QStringLiteral("Preço")).DisplayFormat = QStringLiteral("R$ ,0.00;-R$ ,0.00");
  m->addColumn(QStringLiteral("mat_012"), QStringLiteral("Custo")).DisplayFormat = QStringLiteral(",0.00");
  m->addColumn(QStringLiteral("estoque"), QStringLiteral("Estoque"));
  m->addColumn(QStringLiteral("ncm"), QStringLiteral("NCM"));
  m->addColumn(QStringLiteral("cest"), QStringLiteral("CEST"));
  m->addColumn(QStringLiteral("status"), QStringLiteral("Status"));
  m->addColumn(QStringLiteral("setor"), QStringLiteral("Setor"));
  m->addColumn(QStringLiteral("visivel"), QStringLiteral("Visível"));
  m->addColumn(QStringLiteral("tipoproduto"), QStringLiteral("Tipo de Produto"));
  m->columnsChanged();
  aparencia::AplicarZebra(*cxGrid1);
  // The style goes by the raw status number, which the query returns as id_situacao beside the
  // readable status text. Status 3 is the one the "active only" filter leaves out, so red rows
  // appear only with that box unticked.
  m->OnGetRowStyle = [m](int row) -> std::optional<dbui::RowStyle> {
    if (m->value(row, QStringLiteral("id_situacao")).toInt() == 3) return aparencia::cxFundoVermelho();
    return std::nullopt;
  };
  cxGrid1->OnDblClick = [this] { cxGrid1DblClick(); };
  raiz->addWidget(cxGrid1, 1);
  lbTotal = new QLabel(QStringLiteral("Total de 0 registros localizados"), PnlDados);
  lbTotal->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lbTotal);

  auto* campos = new QGroupBox(QStringLiteral("Campos para atualização"), PnlDados);
  auto* gradeCampos = new QGridLayout(campos);
  edNCM = NovoCampoDigitos(campos, 10);
  edCEST = NovoCampoDigitos(campos, 7);
  ColocarComRotulo(gradeCampos, edNCM, QStringLiteral("NCM"), 0, 0);
  ColocarComRotulo(gradeCampos, edCEST, QStringLiteral("CEST"), 0, 1);
  gradeCampos->setColumnStretch(2, 1);
  raiz->addWidget(campos);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  // textChanged also fires when code sets the text, so every change of the search box searches
  // again, one query for each character typed.
  connect(edPesquisa, &QLineEdit::textChanged, this, [this] { executar([this] { edPesquisaChange(); }); });
  // activated, like clicked on the check box below, fires only on a user's action. Code that
  // changes a selector, such as FormShow and btLimparCategoriaClick, therefore has to call
  // PesquisarProdutos itself.
  for (QComboBox* c : {cbCategoria, cbSetor, cbVisibilidade, cbTipoProduto})
    connect(c, &QComboBox::activated, this, [this] { executar([this] { PesquisarProdutos(); }); });
  connect(ckAtivos, &QCheckBox::clicked, this, [this] { executar([this] { PesquisarProdutos(); }); });
  connect(btLimparCategoria, &QToolButton::clicked, this, [this] { executar([this] { btLimparCategoriaClick(); }); });

  qrCategoria = std::make_shared<db::Query>(&ConexaoPrincipal());
  // Both lookup queries are only prepared here. FormShow binds :emp and opens them, so that they
  // follow the company in use when the form is shown.
  qrCategoria->ReadOnly = true;
  qrCategoria->SQL.setText(QStringLiteral("select cat_001 as codigo, cast(cat_002 as varchar(200)) as descricao, 9 as ord"
                                          " from categoria where sit_001=4 and emp_001 = :emp order by cat_002"));
  // Opened with the company's sectors; offered nowhere yet.
  qrSetorEstoque = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrSetorEstoque->ReadOnly = true;
  qrSetorEstoque->SQL.setText(
      QStringLiteral("select id_setor, descricao from setor_estoque where id_empresa = :emp order by descricao"));
}

TfrmAtualizarNCM_Produtos::~TfrmAtualizarNCM_Produtos() = default;

FiltroProdutosNCM TfrmAtualizarNCM_Produtos::Filtro() const {
  FiltroProdutosNCM f;
  f.texto = edPesquisa->text();
  f.somenteAtivos = ckAtivos->isChecked();
  // With no category selected the code is an invalid QVariant, which becomes 0, the value that
  // means any category.
  const QVariant cat = CodigoEscolhido(cbCategoria);
  f.categoria = cat.isValid() ? cat.toInt() : 0;
  f.setor = cbSetor->currentIndex();
  f.visibilidade = cbVisibilidade->currentIndex();
  f.tipoProduto = cbTipoProduto->currentIndex();
  return f;
}

// Reads the filters afresh and reopens the one query that the grid, the total and the update
// share. The record count is taken after opening, as it describes the new result.
void TfrmAtualizarNCM_Produtos::PesquisarProdutos() {
  PrepararPesquisaNCM(*qrProdutos, Filtro());
  qrProdutos->Open();
  // These columns serve the code and not the reader: the company completes the product's key and
  // the status number drives the row colour. They are hidden after each opening, and the grid
  // model is told afterwards so that it takes the change in.
  for (const char* oculto : {"emp_001", "pk_categoria", "id_situacao"})
    qrProdutos->FieldByName(QLatin1String(oculto)).Visible = false;
  cxGrid1->gridModel()->columnsChanged();
  lbTotal->setText(QStringLiteral("Total de %1 registros localizados").arg(qrProdutos->RecordCount()));
}

// The order matters: the lists the filters read from are filled first, then comes the search, and
// last the sector column is looked up in the grid model to be shown or hidden.
void TfrmAtualizarNCM_Produtos::FormShow() {
  TfrmModelo::FormShow();
  // Closed first because the form may be shown more than once and :emp may have changed since; the
  // parameter takes effect on opening.
  for (auto* q : {qrCategoria.get(), qrSetorEstoque.get()}) {
    q->Close();
    q->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q->Open();
  }
  PreencherLista(cbCategoria, *qrCategoria);
  ckAtivos->setChecked(true);
  // The extra production printers that are set, in their order, after "TODOS".
  while (cbSetor->count() > SetorTodos + 1) cbSetor->removeItem(cbSetor->count() - 1);
  // The list was just cut back to its seven fixed entries, so showing the form again does not add
  // the printers a second time. Blank names get no entry.
  for (int i = 1; i <= 10; ++i) {
    const QString nome = LerNomeNovaImpressora(i);
    if (!nome.trimmed().isEmpty()) cbSetor->addItem(nome);
  }
  PesquisarProdutos();
  // The sector column is hidden when EmpresaEhMercado() holds; the selector for the sector filter
  // stays in place.
  if (dbui::DBGridColumn* setor = cxGrid1->gridModel()->ColumnByFieldName(QStringLiteral("setor")))
    setor->Visible = !EmpresaEhMercado();
  cxGrid1->gridModel()->columnsChanged();
  edPesquisa->setFocus();
}

void TfrmAtualizarNCM_Produtos::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // Key is passed by reference; setting it to 0 marks the key as used.
    Key = 0;
    Close();
  }
}

void TfrmAtualizarNCM_Produtos::edPesquisaChange() { PesquisarProdutos(); }

void TfrmAtualizarNCM_Produtos::btLimparCategoriaClick() {
  // Index -1 is "no selection", which Filtro turns into category 0. Changing it from code does not
  // fire activated, hence the explicit search.
  cbCategoria->setCurrentIndex(-1);
  PesquisarProdutos();
}

// Opens the product's own form and then searches again, since the edit may have changed any listed
// column. The code and company are read beforehand because the search replaces the rows; both are
// needed to find the product again, as two companies may use the same code.
void TfrmAtualizarNCM_Produtos::cxGrid1DblClick() {
  if (!qrProdutos->Active() || qrProdutos->IsEmpty()) return;
  const int id = qrProdutos->FieldByName(QStringLiteral("mat_001")).AsInteger();
  const int empresa = qrProdutos->FieldByName(QStringLiteral("emp_001")).AsInteger();
  {
    auto f = CriarCadastroProduto(this, id);
    // The inner block destroys the product form before the list is read again.
    ExibirModal(*f);
  }
  PesquisarProdutos();
  qrProdutos->Locate(QStringLiteral("mat_001;emp_001"), {id, empresa});
  cxGrid1->syncToRecord();
}

// Writes the filled-in fields into all listed rows, not just the selected one. An empty field
// means "leave that column alone", so this form cannot blank an NCM or a CEST.
void TfrmAtualizarNCM_Produtos::btConfirmarClick() {
  const QString ncm = edNCM->text();
  const QString cest = edCEST->text();
  if (ncm.isEmpty() && cest.isEmpty()) {
    ui::Aviso(QStringLiteral("Para atualização é necessário informar um NCM ou CEST válido!"));
    return;
  }
  if (!qrProdutos->Active() || qrProdutos->IsEmpty()) {
    ui::Aviso(QStringLiteral("Selecione pelo menos um produto!"));
    return;
  }
  // Every listed row by its own code and company, in one statement.
  QStringList materiais, empresas;
  // The column positions are looked up once, and the rows are read by index, which leaves the
  // grid's current record where it is.
  const int colMat = qrProdutos->FieldByName(QStringLiteral("mat_001")).Index();
  const int colEmp = qrProdutos->FieldByName(QStringLiteral("emp_001")).Index();
  for (int r = 0; r < qrProdutos->RecordCount(); ++r) {
    materiais << QString::number(qrProdutos->valueAt(r, colMat).toInt());
    empresas << QString::number(qrProdutos->valueAt(r, colEmp).toInt());
  }
  // The SET list is put together from the fields that were filled in. With both, it reads NCM =
  // :NCM, CEST = :CES; with the CEST alone, valores is still empty at the second test and no comma
  // is written. At least one part exists because of the check at the top.
  QString sql = QStringLiteral("UPDATE MATERIAIS m SET ");
  QVariantList valores;
  if (!ncm.isEmpty()) {
    sql += QStringLiteral("NCM = :NCM");
    valores << ncm;
  }
  if (!cest.isEmpty()) {
    sql += valores.isEmpty() ? QStringLiteral("CEST = :CES") : QStringLiteral(", CEST = :CES");
    valores << cest;
  }
  // unnest with two arrays pairs them by position. Products 5 and 9 of companies 1 and 2 travel as
  // {5,9} and {1,2} and become the rows (5,1) and (9,2); both lists are filled in the same loop,
  // so they have equal lengths.
  sql += QStringLiteral(" FROM unnest(cast(:MATS as integer[]), cast(:EMPS as integer[])) as l(mat, emp)"
                        " WHERE m.MAT_001 = l.mat AND m.EMP_001 = l.emp");
  // These two values come last because :MATS and :EMPS stand after the SET part in the statement.
  valores << QStringLiteral("{%1}").arg(materiais.join(QLatin1Char(','))) << QStringLiteral("{%1}").arg(empresas.join(QLatin1Char(',')));
  {
    // The controls are released by a destructor, so the grid comes back to life even when the
    // update throws. The block ends before the message and the new search, which need the controls
    // working.
    qrProdutos->DisableControls();
    struct Libera {
      db::Query& q;
      ~Libera() { q.EnableControls(); }
    } libera{*qrProdutos};
    ExecutarSQLParametros(sql, valores);
  }
  ui::Informacao(QStringLiteral("Atualização realizada com sucesso!"));
  // The new search shows the stored values.
  PesquisarProdutos();
}
