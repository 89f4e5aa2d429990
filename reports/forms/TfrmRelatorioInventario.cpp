/*
 * Values the stock of the session company's products at cost and at sale price, shows the totals
 * under the grid and prints the same rows. CarregarInventario is the centre: the constructor,
 * FormShow, the two small buttons and a category choice all lead to it, and it reopens qrRelatorio
 * and rewrites the three labels. MontarSql supplies its text, with conditions that must match the
 * values it binds. Printing does not query again: MontarRelatorio reads the rows that are already
 * open.
 */
#include "reports/forms/TfrmRelatorioInventario.h"

#include "platform/text/Format.h"
#include "reports/Saida.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// The session company's products; stock is the quantity in the product's own
// sector (0 without a row there).
const QString kSql = QStringLiteral(
    "select m.mat_001 as CodigoProd, m.mat_003 as Produto, m.mat_004 as CodigoBarra, m.cat_001 as PK_CATEGORIA,\n"
    "       c.cat_002 as categoria, coalesce(m.mat_012, 0.00) as Custo, coalesce(m.mat_008, 0.00) as Preco,\n"
    "       coalesce(stm.quantidade, 0.00) as Estoque,\n"
    "       sum(coalesce(m.mat_012, 0.00) * coalesce(stm.quantidade, 0.00)) as CustoTotal,\n"
    "       sum(coalesce(m.mat_008, 0.00) * coalesce(stm.quantidade, 0.00)) as TotalVenda\n"
    "  from materiais m\n"
    "  left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001\n"
    "        and stm.id_setor = m.id_setor\n"
    "  left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001\n"
    " where m.sit_001 = 4 and m.emp_001 = :emp [WHERE2][CATEGORIA]\n"
    " group by m.mat_001, m.mat_003, m.mat_012, m.mat_008, m.mat_004, stm.quantidade, m.cat_001, c.cat_002\n"
    " order by m.mat_003");

}  // namespace

TfrmRelatorioInventario::TfrmRelatorioInventario(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Inventário"), QStringLiteral("Relatório de Inventário")) {
  setObjectName(QStringLiteral("frmRelatorioInventario"));
  setWindowState(windowState() | Qt::WindowMaximized);
  lkProduto = new rel::TLookupLista(PnlDados);
  lkProduto->setObjectName(QStringLiteral("lkProduto"));
  btProduto = new QPushButton(QStringLiteral("..."), PnlDados);
  lkCategoria = new rel::TLookupLista(PnlDados);
  lkCategoria->setObjectName(QStringLiteral("lkCategoria"));
  btLimparCategoria = new QPushButton(QStringLiteral("X"), PnlDados);
  btLimparCategoria->setMaximumWidth(30);
  AdicionarFiltro(lkProduto, QStringLiteral("Produto"), 0);
  grFiltros->addWidget(btProduto, 1, 1, Qt::AlignBottom);
  AdicionarFiltro(lkCategoria, QStringLiteral("Categoria"), 2);
  grFiltros->addWidget(btLimparCategoria, 1, 3, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 1, 4, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);
  FecharComEsc = true;
  // Reloads with the product now chosen in lkProduto. This constructor connects no signal of that
  // list, so choosing a product there does not reload by itself.
  connect(btProduto, &QPushButton::clicked, this, [this] { executar([this] { CarregarInventario(); }); });
  connect(btLimparCategoria, &QPushButton::clicked, this, [this] {
    // Clearing the list from code does not emit QComboBox::activated, so the reload is called
    // explicitly after it.
    lkCategoria->Limpar();
    executar([this] { CarregarInventario(); });
  });
  // activated is emitted for a choice made by the user, not for changes made by code, so filling
  // the list in FormShow does not trigger a load of its own.
  connect(lkCategoria, &QComboBox::activated, this, [this] { executar([this] { CarregarInventario(); }); });
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("codigoprod"), QStringLiteral("Cód. Produto"));
    m->addColumn(QStringLiteral("produto"), QStringLiteral("Produto"));
    // The barcode is hidden in the grid, but the query still has to return it because the printed
    // table has a column for it.
    m->addColumn(QStringLiteral("codigobarra"), QStringLiteral("Barras")).Visible = false;
    m->addColumn(QStringLiteral("categoria"), QStringLiteral("Categoria"));
    m->addColumn(QStringLiteral("custo"), QStringLiteral("Custo")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("estoque"), QStringLiteral("Estoque")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("preco"), QStringLiteral("Valor Unitário")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("custototal"), QStringLiteral("Total de Custo")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total de Venda")).DisplayFormat = QStringLiteral("#,##0.00");
    m->columnsChanged();
  }
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbTotalCusto = new QLabel(PnlDados);
  lbTotalVenda = new QLabel(PnlDados);
  lbTotalLucro = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotalCusto);
  lyTotais->addWidget(lbTotalVenda);
  lyTotais->addWidget(lbTotalLucro);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  lkProduto->Abrir(frmmenu().Conexao(),
                   QStringLiteral("select mat_001, mat_003 from materiais where sit_001 = 4 and emp_001 = :emp "
                                  "order by mat_003"),
                   {Projeto.iEmp});
  // Must come after the labels are created, since the load writes to them. The category list is
  // not opened until FormShow, so this first load has no category to filter by.
  CarregarInventario();
  cxGrid->EmptyText.clear();
}

TfrmRelatorioInventario::~TfrmRelatorioInventario() = default;

// The category list is opened only while it is empty, so showing the form again keeps the chosen
// category. The rows are loaded again in any case, which brings in stock changes made since the
// constructor's load.
void TfrmRelatorioInventario::FormShow() {
  if (lkCategoria->count() == 0)
    lkCategoria->Abrir(frmmenu().Conexao(),
                       QStringLiteral("select cat_001, cast(cat_002 as varchar(200)) as descr, 9 as ord from categoria "
                                      "where sit_001 = 4 and emp_001 = :emp"),
                       {Projeto.iEmp});
  CarregarInventario();
  TfrmRelatorioModelo::FormShow();
}

// Writes the product and category conditions into the query under the same tests, a key above 0,
// that CarregarInventario uses for the values. A change to a test in one method has to be made in
// the other.
QString TfrmRelatorioInventario::MontarSql() const {
  return rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE2]"), rel::Condicao(lkProduto->Chave() > 0, QStringLiteral(" and m.mat_001 = :produto "))},
             {QStringLiteral("[CATEGORIA]"), lkCategoria->Chave() > 0 ? QStringLiteral(" and m.cat_001 = :cat ") : QString()}});
}

// A product with cost 2.00, price 5.00 and 10 in stock adds 20.00 to the cost total, 50.00 to the
// sale total and 30.00 to the profit. Missing costs, prices and quantities count as 0 in the
// query, while negative stock lowers the totals: -1 of that product takes 2.00 off the cost.
void TfrmRelatorioInventario::CarregarInventario() {
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("emp"), Projeto.iEmp}};
  if (lkProduto->Chave() > 0) valores.push_back({QStringLiteral("produto"), lkProduto->Chave()});
  if (lkCategoria->Chave() > 0) valores.push_back({QStringLiteral("cat"), lkCategoria->Chave()});
  AbrirRelatorio(*qrRelatorio, MontarSql(), valores);
  // The sums come back in the order of the names given, so index 0 is the cost and index 1 the
  // sale value. Swapping the names would swap the labels and turn the sign of the profit.
  const QVector<double> s = rel::SomarCampos(*qrRelatorio, {QStringLiteral("custototal"), QStringLiteral("totalvenda")});
  lbTotalCusto->setText(txt::Format(QStringLiteral("Total Custo: R$ %.2f"), {s.value(0)}));
  lbTotalVenda->setText(txt::Format(QStringLiteral("Total Venda: R$ %.2f"), {s.value(1)}));
  lbTotalLucro->setText(txt::Format(QStringLiteral("Total Lucro: R$ %.2f"), {s.value(1) - s.value(0)}));
}

// Expects qrRelatorio to be open, and so prints the filters of the last load, not a product picked
// since then without reloading.
rel::Relatorio TfrmRelatorioInventario::MontarRelatorio() {
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE INVENTÁRIO"));
  r.FormatoPaisagem();
  // The reference points to the block inside the report, so the settings below take effect in the
  // report that is returned.
  auto& t = r.adicionar<rel::BlocoTabela>();
  // The block needs no text of its own for an empty table, because btImprimirClick supplies the
  // message for that case.
  t.textoVazio = QString();
  // No total row is printed; the three totals appear only in the labels of the form.
  t.linhaTotal = false;
  // The second entry of each column is a field name of the query, so renaming an alias in kSql
  // means changing it here and in the grid.
  t.colunas = {{QStringLiteral("Código"), QStringLiteral("codigoprod"), 0.8, rel::Formato::Inteiro},
               {QStringLiteral("Produto"), QStringLiteral("produto"), 3},
               {QStringLiteral("Barras"), QStringLiteral("codigobarra"), 1.3},
               {QStringLiteral("Qtd."), QStringLiteral("estoque"), 0.8, rel::Formato::Moeda},
               {QStringLiteral("Preço"), QStringLiteral("preco"), 0.9, rel::Formato::Moeda},
               {QStringLiteral("Custo"), QStringLiteral("custo"), 0.9, rel::Formato::Moeda},
               {QStringLiteral("Custo Total"), QStringLiteral("custototal"), 1, rel::Formato::Moeda},
               {QStringLiteral("Total venda"), QStringLiteral("totalvenda"), 1, rel::Formato::Moeda}};
  t.carregar(*qrRelatorio);
  // Reading the rows moves the shared query, so it is put back on the first one.
  qrRelatorio->First();
  return r;
}

void TfrmRelatorioInventario::btImprimirClick() {
  // Passes a function instead of a finished report, leaving it to VisualizarLinhas to build the
  // report.
  VisualizarLinhas(QStringLiteral("Sem dados para os critérios selecionados!"), [this] { return MontarRelatorio(); });
}
