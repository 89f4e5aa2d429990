/*
 * Shows stock history lines in a grid, newest last, from one query with four optional conditions.
 * The constructor fills the user and category lists and sets both dates to today, but does not
 * query the history itself. btFiltrarClick does that: it settles the product, reads the filters,
 * writes the conditions into the SQL and hands text and values to AbrirRelatorio. The names of
 * user, product and supplier and the kind of sale come through outer joins, so a line lacking one
 * of them is still listed.
 */
#include "reports/forms/TfrmRelatorioHistoricoEstoque.h"

#include <QPushButton>

#include "platform/app/Clock.h"
#include "shell/MenuServices.h"

namespace {

// The supplier's name gets a name of its own: c.* already brings the line's
// supplier id as "fornecedor".
const QString kSql = QStringLiteral(
    " select c.*, u.usu_003 as NomeUsuario, m.mat_003 as NomeProduto, f.nome_fantasia as NomeFornecedor, "
    " case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'D' then 'Delivery' when 'P' then 'PDV'"
    " else 'Outro' end as tipo_venda "
    " from historico_estoque c "
    "  left outer join venda v on v.ven_001 = c.id_venda "
    "  left outer join usuarios u on u.usu_001 = c.usuario "
    "  left outer join materiais m on m.mat_001 = c.id_produto "
    "  left outer join fornecedor f on f.id_fornecedor = c.fornecedor "
    " where c.data between cast(:INI as timestamp) and cast(:FIM as timestamp) [WHERE2][WHERE1][WHERE3][WHERE4]"
    " order by  c.data");

}  // namespace

TfrmRelatorioHistoricoEstoque::TfrmRelatorioHistoricoEstoque(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Historico de Estoque"),
                          QStringLiteral("Histórico de Estoque")) {
  setObjectName(QStringLiteral("frmRelatorioHistoricoEstoque"));
  FecharComEsc = true;
  resize(1200, 650);

  dtInicio = rel::NovoCampoData(PnlDados);
  dtInicio->setObjectName(QStringLiteral("dtInicio"));
  dtFim = rel::NovoCampoData(PnlDados);
  dtFim->setObjectName(QStringLiteral("dtFim"));
  lkUsuario = new rel::TLookupLista(PnlDados);
  lkUsuario->setObjectName(QStringLiteral("lkUsuario"));
  filtroProduto = new rel::TFiltroProduto(PnlDados);
  cbOperacao = new QComboBox(PnlDados);
  cbOperacao->setObjectName(QStringLiteral("cbOperacao"));
  // These texts are data as well as labels: btFiltrarClick compares them and binds the chosen one
  // to c.tipo. Rewording one here without changing the comparison would silently switch off the
  // operation filter.
  cbOperacao->addItems({QStringLiteral("TODOS"), QStringLiteral("SAIDA"), QStringLiteral("ENTRADA")});
  cbOperacao->setCurrentIndex(0);
  lkCategoria = new rel::TLookupLista(PnlDados);
  lkCategoria->setObjectName(QStringLiteral("lkCategoria"));

  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("à"), 1);
  AdicionarFiltro(lkUsuario, QStringLiteral("Usuário"), 2);
  AdicionarFiltro(filtroProduto->edCodProduto, QStringLiteral("Produto"), 3);
  grFiltros->addWidget(filtroProduto->btPesquisaProduto, 1, 4, Qt::AlignBottom);
  AdicionarFiltro(cbOperacao, QStringLiteral("Operação"), 5);
  AdicionarFiltro(lkCategoria, QStringLiteral("Categoria"), 6);
  grFiltros->addWidget(btFiltrar, 1, 7, Qt::AlignBottom);
  grFiltros->setColumnStretch(2, 1);
  grFiltros->setColumnStretch(6, 1);
  {
    // The field names are the query's aliases written in lower case; a column added here needs a
    // matching field in kSql, and c.* already brings those of historico_estoque.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("data"), QStringLiteral("Data/Hora"));
    m->addColumn(QStringLiteral("qtde"), QStringLiteral("Qtde.")).DisplayFormat = QStringLiteral("0.000");
    m->addColumn(QStringLiteral("tipo"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("nomeproduto"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("custo"), QStringLiteral("Custo"));
    m->addColumn(QStringLiteral("nomeusuario"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Módulo"));
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("N° Venda"));
    m->addColumn(QStringLiteral("id_vendaitem"), QStringLiteral("N° Item"));
    m->addColumn(QStringLiteral("nomefornecedor"), QStringLiteral("Fornecedor"));
    m->addColumn(QStringLiteral("obs"), QStringLiteral("Obs."));
    m->columnsChanged();
  }
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  lkUsuario->Abrir(frmmenu().Conexao(),
                   QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios where sit_001 = 4 "));
  lkCategoria->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select cat_001, cat_002 from categoria where sit_001 = 4"));
  // The clock is read once, so both ends of the period are the same day even if midnight passes in
  // between.
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
}

TfrmRelatorioHistoricoEstoque::~TfrmRelatorioHistoricoEstoque() = default;

void TfrmRelatorioHistoricoEstoque::btFiltrarClick() {
  // A product that cannot be looked up leaves the typed text as the filter.
  try {
    // Looks up what was typed before Condicao is asked for the condition further down, so the
    // filter uses the product found rather than an earlier state.
    filtroProduto->edCodProdutoExit();
  } catch (const std::exception&) {
    // Drops any id kept from before the failed lookup, so that an earlier product cannot go on
    // filtering.
    filtroProduto->FIdProdutoLocalizado = -1;
  }
  // The selections are read once into locals, which then decide both the condition text and the
  // values bound to it.
  const int usuario = lkUsuario->Chave();
  const int categoria = lkCategoria->Chave();
  const QString operacao = cbOperacao->currentText();
  const bool porOperacao = operacao == QLatin1String("SAIDA") || operacao == QLatin1String("ENTRADA");
  // The product and category conditions test columns of the outer-joined materiais. Once one of
  // them is active, a line whose product has no record there drops out, because a comparison with
  // null is not true.
  const auto produto = filtroProduto->Condicao(QStringLiteral("m"));
  // With user 3, "SAIDA" and no product or category, the text gains " and c.usuario = :id_usuario
  // and c.tipo = :tipo". The product text goes in without a test here, so it has to be empty
  // whenever produto.usado is false.
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE2]"), rel::Condicao(usuario > 0, QStringLiteral(" and c.usuario = :id_usuario"))},
             {QStringLiteral("[WHERE1]"), produto.texto},
             {QStringLiteral("[WHERE3]"), rel::Condicao(porOperacao, QStringLiteral(" and c.tipo = :tipo"))},
             {QStringLiteral("[WHERE4]"), rel::Condicao(categoria > 0, QStringLiteral(" and m.cat_001 = :id_categoria"))}});
  // The query casts both limits to timestamp and compares with between, so a line exactly on
  // either limit is included.
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  // Values go by name, so their order is free, but each optional one must follow the same test as
  // its condition. In the example above the list ends up with INI, FIM, id_usuario and tipo.
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  if (usuario > 0) valores.push_back({QStringLiteral("id_usuario"), usuario});
  if (produto.usado) valores.push_back(produto.valor);
  if (porOperacao) valores.push_back({QStringLiteral("tipo"), operacao});
  if (categoria > 0) valores.push_back({QStringLiteral("id_categoria"), categoria});
  AbrirRelatorio(*qrRelatorio, sql, valores);
}
