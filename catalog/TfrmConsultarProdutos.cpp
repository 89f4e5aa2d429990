/*
 * Shows a live product list and sends the user on to the forms that work on a product. The
 * constructor builds the controls and two queries, but runs neither of them; FormShow binds and
 * opens the category query, fills the combo box, sets the default filters and runs the first
 * search. From then on the search controls lead to Pesquisar, which reads their state, has
 * PrepararPesquisa write the statement and reopens qrConsulta, the query behind the grid. Actions
 * on the current product go through abrirEVoltar, which remembers the id, shows a dialog, searches
 * again and returns to that id.
 */
#include "catalog/TfrmConsultarProdutos.h"

#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "catalog/CadastroProdutoBase.h"
#include "printing/MenuImpressao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"

TfrmConsultarProdutos::TfrmConsultarProdutos(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Consulta de Produtos"));
  resize(1000, 600);

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  dados->setSpacing(6);
  auto* topo = new QGridLayout();
  topo->setHorizontalSpacing(8);
  DBLookupComboBoxCategoria = new QComboBox(PnlDados);
  DBLookupComboBoxCategoria->setMinimumWidth(200);
  // No signal of this box is connected here, so a change of its state is read at the next search,
  // for example after Filtrar.
  ckSomenteAtivos = new QCheckBox(QStringLiteral("Somente ativos"), PnlDados);
  ckMostrarDesconhecidos = new QCheckBox(QStringLiteral("Mostrar Desconhecidos"), PnlDados);
  edBusca = new QLineEdit(PnlDados);
  edBusca->setValidator(ValidadorMaiusculas(edBusca));
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  topo->addWidget(new QLabel(QStringLiteral("Categoria"), PnlDados), 0, 0);
  topo->addWidget(DBLookupComboBoxCategoria, 1, 0);
  topo->addWidget(new QLabel(QStringLiteral("Busca"), PnlDados), 0, 1);
  topo->addWidget(edBusca, 1, 1);
  topo->addWidget(ckSomenteAtivos, 1, 2);
  topo->addWidget(ckMostrarDesconhecidos, 1, 3);
  topo->addWidget(btFiltrar, 1, 4);
  topo->setColumnStretch(1, 1);
  dados->addLayout(topo);

  qrConsulta = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrConsulta->ReadOnly = true;
  dsConsulta = new dbui::DataSource(qrConsulta, this);
  // Browsing must not put the query into edit state; products are changed in the forms opened from
  // here.
  dsConsulta->setAutoEdit(false);
  cxGrid1 = NovaGradeProdutos(PnlDados, dsConsulta, QStringLiteral("status"), QStringLiteral("Status"));
  cxGrid1->OnDblClick = [this] { cxGrid1DblClick(); };
  cxGrid1->OnEnter = [this] { cxGrid1DblClick(); };
  dados->addWidget(cxGrid1, 1);
  lbTotal = new QLabel(QStringLiteral("Total de 0 produtos localizados"), PnlDados);
  lbTotal->setAlignment(Qt::AlignCenter);
  dados->addWidget(lbTotal);

  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btReplicar = adicionarBotao(QStringLiteral("Replicar"), [this] { btReplicarClick(); });
  btTributacao = adicionarBotao(QStringLiteral("Tributação"), [this] { btTributacaoClick(); });
  btMovimento = adicionarBotao(QStringLiteral("Movimento"), [this] { btMovimentoClick(); });
  btCompra = adicionarBotao(QStringLiteral("Compra"), [this] { btCompraClick(); });
  btEtiqueta = adicionarBotao(QStringLiteral("Etiqueta"), [this] { btEtiquetaClick(); });
  // The menu is created just below, which works because the lambda reads pmBalanca at the click
  // and not now. The point (0, height) is the button's lower left corner, mapped to screen
  // coordinates as popup expects.
  btBalanca = adicionarBotao(QStringLiteral("Balança"), [this] { pmBalanca->popup(btBalanca->mapToGlobal(QPoint(0, btBalanca->height()))); });
  pmBalanca = new QMenu(this);
  connect(pmBalanca->addAction(QStringLiteral("Filizola")), &QAction::triggered, this,
          [this] { executar([this] { Filizola1Click(); }); });
  connect(pmBalanca->addAction(QStringLiteral("Toledo")), &QAction::triggered, this,
          [this] { executar([this] { Toledo1Click(); }); });
  // Both buttons stay hidden until FormShow has asked EmpresaEhMercado.
  btEtiqueta->hide();
  btBalanca->hide();

  // Runs on every change of the text, so each typed or erased character reopens the query.
  connect(edBusca, &QLineEdit::textChanged, this, [this] { executar([this] { edBuscaChange(); }); });
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  // QComboBox emits activated for a choice by the user only. FormShow can therefore fill and reset
  // the combo, and Delete can clear it, without starting a search.
  connect(DBLookupComboBoxCategoria, &QComboBox::activated, this,
          [this] { executar([this] { DBLookupComboBoxCategoriaClick(); }); });
  connect(ckMostrarDesconhecidos, &QCheckBox::clicked, this, [this] { executar([this] { ckMostrarDesconhecidosClick(); }); });

  // Creation: the unknown-products category (the session company's first).
  db::Query q(&frmmenu().Conexao());
  // True sorts before false in descending order, so a row of the session company wins, then the
  // lowest company and the lowest category. With session company 2 and the rows company 1/category
  // 5 and company 2/category 9, the result is 9; without the second row it is 5.
  q.SQL.setText(QStringLiteral("select cat_001 from categoria where cat_002 = 'DESCONHECIDO'"
                               " order by (emp_001 = :emp) desc, emp_001, cat_001 limit 1"));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  // 0 stands for "no such category"; the id feeds both the category list, which leaves it out, and
  // the search for unknown products.
  IdCategoriaDesconhecido = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
  ckMostrarDesconhecidos->setChecked(false);

  // Only the text is set here. FormShow binds both values and opens it, so IdCategoriaDesconhecido
  // must be known by then.
  qrCategoria = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrCategoria->ReadOnly = true;
  qrCategoria->SQL.setText(QStringLiteral(
      "select cat_001, cast(cat_002 as varchar(200)) as descr, 9 as ord from categoria"
      " where sit_001=4 and emp_001 = :emp and cat_001 <> :DES order by descr"));
}

TfrmConsultarProdutos::~TfrmConsultarProdutos() = default;

// Reads the cat_001 that FormShow stored as item data, not the position in the list, and gives 0
// when nothing is selected.
int TfrmConsultarProdutos::CategoriaEscolhida() const {
  const int i = DBLookupComboBoxCategoria->currentIndex();
  return i < 0 ? 0 : DBLookupComboBoxCategoria->itemData(i).toInt();
}

// Static, so another form can build the same grid over its own query. That query must supply the
// columns named here, the caller's last column and id_situacao, which the row style reads.
dbui::DBGrid* TfrmConsultarProdutos::NovaGradeProdutos(QWidget* pai, dbui::DataSource* fonte, const QString& campoFinal,
                                                     const QString& legendaFinal) {
  auto* grade = new dbui::DBGrid(pai);
  grade->EmptyText = QStringLiteral("<Sem dados para exibir>");
  grade->setDataSource(fonte);
  grade->setSortByColumn(true);
  dbui::DBGridModel* m = grade->gridModel();
  m->addColumn(QStringLiteral("mat_001"), QStringLiteral("Código"));
  m->addColumn(QStringLiteral("mat_004"), QStringLiteral("EAN"));
  m->addColumn(QStringLiteral("mat_003"), QStringLiteral("Produto"));
  m->addColumn(QStringLiteral("categoria"), QStringLiteral("Categoria"));
  m->addColumn(QStringLiteral("mat_008"), QStringLiteral("Preço")).DisplayFormat = QStringLiteral("R$ ,0.00;-R$ ,0.00");
  m->addColumn(QStringLiteral("ncm"), QStringLiteral("NCM"));
  m->addColumn(campoFinal, legendaFinal);
  m->columnsChanged();
  aparencia::AplicarZebra(*grade);
  // The closure is stored in the model it points to, so the raw pointer does not outlive its
  // target. Situation 3 is the same value that PrepararPesquisa leaves out when only active
  // products are wanted, so red rows appear only without that filter.
  m->OnGetRowStyle = [m](int row) -> std::optional<dbui::RowStyle> {
    if (m->value(row, QStringLiteral("id_situacao")).toInt() == 3) return aparencia::cxFundoVermelho();
    return std::nullopt;
  };
  return grade;
}

// Leaves the query closed with its text and values set; the caller opens it. An empty text gives
// the pattern %%, which matches any name that is not null.
void TfrmConsultarProdutos::PrepararPesquisa(db::Query& q, const QString& texto, std::optional<int> categoria,
                                             bool somenteAtivos, bool comCest) {
  bool numero = false;
  const qlonglong n = texto.toLongLong(&numero);
  // Text that is not a whole number gives 0 for both the id and the barcode term. Typing 0012
  // searches for id 12 and barcode 12, while the name pattern keeps the text as typed, %0012%.
  const qlonglong codigo = numero ? n : 0;

  // The session company's products; the terms are bound, the barcode term as
  // the number's own digits (a barcode with leading zeros is not found by them).
  QString sql = QStringLiteral(
      "select m.mat_001, m.mat_004, m.mat_003, c.cat_002 as categoria, m.mat_008, m.ncm,%1 m.sit_001 as id_situacao,"
      " cast(fn_situacoes(m.sit_001) as varchar(100)) as status"
      " from materiais m left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
      " where m.emp_001 = :emp"
      " and (remove_acentos(m.mat_003) like :prod or m.mat_001 = :codigo or m.mat_004 = :ean)")
                    .arg(comCest ? QStringLiteral(" m.cest,") : QString());
  if (somenteAtivos) sql += QStringLiteral(" and m.sit_001 <> 3 ");
  // The :cat parameter exists only when this clause is added, so the binding at the end must stay
  // under the same condition.
  if (categoria) sql += QStringLiteral(" and m.cat_001 = :cat");
  sql += QStringLiteral(" order by m.mat_003");

  // The query may still be open from the previous search; it is closed before its text is
  // replaced.
  q.Close();
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("prod")).setAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
  q.ParamByName(QStringLiteral("codigo")).setAsInteger(codigo);
  q.ParamByName(QStringLiteral("ean")).setAsString(QString::number(codigo));
  if (categoria) q.ParamByName(QStringLiteral("cat")).setAsInteger(*categoria);
}

void TfrmConsultarProdutos::Pesquisar() {
  std::optional<int> categoria;
  // The unknown-products box takes precedence over the chosen category. An id of 0 is still a
  // present value here, so it filters by category 0 and does not lift the filter.
  if (ckMostrarDesconhecidos->isChecked())
    categoria = IdCategoriaDesconhecido;
  else if (CategoriaEscolhida() > 0)
    categoria = CategoriaEscolhida();
  PrepararPesquisa(*qrConsulta, edBusca->text(), categoria, ckSomenteAtivos->isChecked(), false);
  qrConsulta->Open();
  // The situation is needed in the result for the row colour but is not meant to be seen. The
  // fields are reached after Open, and the grid is then told to rebuild its columns.
  qrConsulta->FieldByName(QStringLiteral("id_situacao")).Visible = false;
  cxGrid1->gridModel()->columnsChanged();
  lbTotal->setText(QStringLiteral("Total de %1 registros localizados").arg(qrConsulta->RecordCount()));
}

void TfrmConsultarProdutos::FormShow() {
  TfrmModelo::FormShow();
  qrCategoria->Close();
  qrCategoria->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  // The unknown category is kept out of the list because it has its own check box.
  qrCategoria->ParamByName(QStringLiteral("DES")).setAsInteger(IdCategoriaDesconhecido);
  qrCategoria->Open();
  DBLookupComboBoxCategoria->clear();
  for (qrCategoria->First(); !qrCategoria->Eof(); qrCategoria->Next())
    DBLookupComboBoxCategoria->addItem(qrCategoria->FieldByName(QStringLiteral("descr")).AsString(),
                                       qrCategoria->FieldByName(QStringLiteral("cat_001")).Value());
  // Adding the first item to an empty QComboBox selects it. Without this reset the first search
  // would be limited to the first category.
  DBLookupComboBoxCategoria->setCurrentIndex(-1);
  // Must come before Pesquisar, which reads the box.
  ckSomenteAtivos->setChecked(true);
  Pesquisar();
  cxGrid1->EmptyText.clear();
  const bool mercado = EmpresaEhMercado();
  btEtiqueta->setVisible(mercado);
  btBalanca->setVisible(mercado);
  edBusca->setFocus();
}

void TfrmConsultarProdutos::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class sees the key first. If it sets Key to 0, neither branch below matches; the
  // branches do the same to mark the key as used.
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_Insert) {
    Key = 0;
    btReplicarClick();
  }
}

void TfrmConsultarProdutos::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (control == DBLookupComboBoxCategoria) DBLookupComboBoxCategoriaKeyDown(Key);
}

void TfrmConsultarProdutos::DBLookupComboBoxCategoriaKeyDown(int& Key) {
  if (Key != Qt::Key_Delete) return;
  Key = 0;
  DBLookupComboBoxCategoria->setCurrentIndex(-1);
}

void TfrmConsultarProdutos::edBuscaChange() { Pesquisar(); }
void TfrmConsultarProdutos::btFiltrarClick() { Pesquisar(); }
void TfrmConsultarProdutos::DBLookupComboBoxCategoriaClick() { Pesquisar(); }
void TfrmConsultarProdutos::ckMostrarDesconhecidosClick() { Pesquisar(); }

// With voltar the factory gets the current product's id, or 0 when there is none; without it the
// id is 0 and the position is not restored.
void TfrmConsultarProdutos::abrirEVoltar(const std::function<std::unique_ptr<QDialog>(int)>& criar, bool voltar) {
  // The id is taken before the dialog opens because Pesquisar replaces the result set, and the
  // current row with it.
  const int id = voltar && qrConsulta->Active() && !qrConsulta->IsEmpty()
                     ? qrConsulta->FieldByName(QStringLiteral("mat_001")).AsInteger()
                     : 0;
  auto f = criar(id);
  ExibirModal(*f);
  Pesquisar();
  // The product is found by id and not by row number, since an edit may have renamed it and moved
  // it in the name order. The grid is then brought to the query's record.
  if (voltar) qrConsulta->Locate(QStringLiteral("mat_001"), id);
  cxGrid1->syncToRecord();
}

void TfrmConsultarProdutos::cxGrid1DblClick() {
  // Enter and double click also arrive here on an empty list, where there is no product to open.
  if (!qrConsulta->Active() || qrConsulta->IsEmpty()) return;
  abrirEVoltar([this](int id) { return CriarCadastroProduto(this, id); }, true);
}

void TfrmConsultarProdutos::btNovoClick() {
  // The id is ignored and 0 passed, which opens the form for a new product.
  abrirEVoltar([this](int) { return CriarCadastroProduto(this, 0); }, false);
}

void TfrmConsultarProdutos::btReplicarClick() {
  if (!qrConsulta->Active() || qrConsulta->IsEmpty()) return;
  abrirEVoltar(
      [this](int id) {
        // The same id decides which form opens and is handed to it: one form for products with a
        // grade, another for the rest.
        return CriarFormulario(ProdutoTrabalhaGrade(id) ? QStringLiteral("TfrmProdutoGrade")
                                                        : QStringLiteral("TfrmProdutoDuplicar"),
                               this, {id});
      },
      true);
}

void TfrmConsultarProdutos::btTributacaoClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmAtualizarFiscal"), this);
  ExibirModal(*f);
}

void TfrmConsultarProdutos::btMovimentoClick() {
  abrirEVoltar([this](int id) { return CriarFormulario(QStringLiteral("TfrmMovimentoEstoque"), this, {id, QStringLiteral("M")}); },
               true);
}

void TfrmConsultarProdutos::btCompraClick() {
  // The list asks for its user itself; a refusal leaves the browse as it was.
  auto f = CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntrada"), this);
  ExibirModal(*f);
  // Searches again with the current filters, without going back to the earlier row.
  Pesquisar();
}

void TfrmConsultarProdutos::btEtiquetaClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmEtiquetaProduto"), this);
  ExibirModal(*f);
  Pesquisar();
}

void TfrmConsultarProdutos::Filizola1Click() { ExportaArquivoBalanca(QStringLiteral("F")); }
void TfrmConsultarProdutos::Toledo1Click() { ExportaArquivoBalanca(QStringLiteral("T")); }
