/*
 * Lists products short of stock by running one fixed query whose two markers take optional
 * conditions. The constructor lays out the filters, opens the category list and loads the grid
 * once; the filter button returns to the same load through btFiltrarClick. The condition texts and
 * the bound values are chosen by the same tests, so the placeholders in the SQL and the values
 * sent with it stay in step.
 */
#include "reports/forms/TfrmRelatorioEstoqueMinimo.h"

#include <QPushButton>

#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// Products of the session company, of every state, whose stock is strictly
// below a minimum they have.
const QString kSql = QStringLiteral(
    "select m.mat_001, m.mat_003, coalesce(stm.quantidade, 0.0) as estoque, m.mat_014\n"
    "  from materiais m\n"
    "  left join setor_estoque_material stm on stm.id_material = m.mat_001 and stm.id_empresa = m.emp_001\n"
    "        and stm.id_setor = m.id_setor\n"
    " where m.emp_001 = :emp and m.mat_014 <> 0 and m.mat_014 is not null and coalesce(stm.quantidade, 0.0) < m.mat_014 [WHERE1][WHERE2]\n"
    " order by m.mat_003");

}  // namespace

TfrmRelatorioEstoqueMinimo::TfrmRelatorioEstoqueMinimo(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório Estoque Minimo"), QStringLiteral("Listagem Mínimo")) {
  setObjectName(QStringLiteral("frmRelatorioEstoqueMinimo"));
  resize(900, 600);
  filtroProduto = new rel::TFiltroProduto(PnlDados);
  filtroProduto->setResolverTexto(false);
  lkCategoria = new rel::TLookupLista(PnlDados);
  lkCategoria->setObjectName(QStringLiteral("lkCategoria"));
  AdicionarFiltro(filtroProduto->edCodProduto, QStringLiteral("Produto"), 0);
  grFiltros->addWidget(filtroProduto->btPesquisaProduto, 1, 1, Qt::AlignBottom);
  AdicionarFiltro(lkCategoria, QStringLiteral("Categoria"), 2);
  grFiltros->addWidget(btFiltrar, 1, 3, Qt::AlignBottom);
  grFiltros->setColumnStretch(4, 1);
  FecharComEsc = true;
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("mat_001"), QStringLiteral("Id"));
    m->addColumn(QStringLiteral("mat_003"), QStringLiteral("Produto"));
    // Negative stock is a normal row here: a product at -3 with a minimum of 5 is listed, and the
    // second part of the mask keeps its sign.
    m->addColumn(QStringLiteral("estoque"), QStringLiteral("Estoque")).DisplayFormat = QStringLiteral("0.00;-0.00");
    m->addColumn(QStringLiteral("mat_014"), QStringLiteral("Qtde. Mínima")).DisplayFormat = QStringLiteral("0.00;-0.00");
    m->columnsChanged();
  }
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });
  // Has to be open before CarregarLista runs below, because the load asks this list for its key.
  lkCategoria->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select cat_001, cat_002 from categoria where sit_001 = 4 and emp_001 = :emp"),
                     {Projeto.iEmp});
  // The first load starts without a product: -1 stands for none located, and the text is emptied
  // so that it does not filter either.
  filtroProduto->FIdProdutoLocalizado = -1;
  filtroProduto->edCodProduto->clear();
  CarregarLista();
}

TfrmRelatorioEstoqueMinimo::~TfrmRelatorioEstoqueMinimo() = default;

// A product without a row in its sector counts as holding 0, so with a minimum of 5 it is listed,
// while one holding exactly 5 is not.
void TfrmRelatorioEstoqueMinimo::CarregarLista() {
  // The typed name is a bound pattern: a quote in it is only a quote.
  const rel::TFiltroProduto::CondicaoProduto produto = filtroProduto->Condicao(QStringLiteral("m"));
  // Both markers are replaced even when their filter is off, then by an empty text, since a marker
  // left behind would not be valid SQL. The product condition is built for the alias "m", which
  // must stay the name of materiais in kSql.
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE1]"), produto.usado ? produto.texto : QString()},
             {QStringLiteral("[WHERE2]"), rel::Condicao(lkCategoria->Chave() > 0, QStringLiteral(" and m.cat_001 = :cat"))}});
  // Starts with the company, which the query needs in all cases, then adds a value just where its
  // condition went into the text above.
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("emp"), Projeto.iEmp}};
  if (produto.usado) valores.push_back(produto.valor);
  if (lkCategoria->Chave() > 0) valores.push_back({QStringLiteral("cat"), lkCategoria->Chave()});
  AbrirRelatorio(*qrRelatorio, sql, valores);
}
