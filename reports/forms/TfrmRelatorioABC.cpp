/*
 * Totals the sales of a period by product or by category and gives each row its share of a chosen
 * measure. SqlRelatorio composes the query from the measure and the grouping, btFiltrarClick runs
 * it for the chosen dates and hours, and MontarRelatorio lays the rows of that same query out for
 * printing. Filtering therefore has to come before printing. The dates of the last filter are kept
 * apart from the date fields, so that the printed period belongs to the rows.
 */
#include "reports/forms/TfrmRelatorioABC.h"

#include <stdexcept>

#include "platform/app/Clock.h"
#include "reports/FormularioRelatorio.h"
#include "shell/Projeto.h"

namespace {

// The measure summed over the sale items: quantity, profit or sale value.
QString Medida(int analise) {
  // The value is the index of the selected option, so the enum must follow the order of the
  // options in rgAnalise.
  switch (analise) {
    case TfrmRelatorioABC::Quantidade: return QStringLiteral("sum(ite.ite_002)");
    case TfrmRelatorioABC::Lucro:
      // Profit is the line value less the two unit costs times the quantity: a line of 50 with
      // costs 8 and 2 and quantity 3 gives 50 - 10 * 3 = 20. A missing cost counts as 0. The
      // total_lucro column repeats this expression, so the two must change together.
      return QStringLiteral("sum((ite.ite_005 )-((coalesce(mat.mat_012,0.0)+ coalesce(mat.mat_006,0.0))* ite.ite_002))");
    case TfrmRelatorioABC::ValorVenda: return QStringLiteral("sum(ite.ite_005)");
  }
  throw std::logic_error("análise desconhecida");
}

// The conditions of the main query and of both totals: the period, the
// company, sales and items not cancelled, items with a price.
const QString kCondicoes = QStringLiteral(
    " where ven.ven_004 >=:dtini and  ven.ven_004 <= :dtfim\n"
    "   and ven.emp_001 = :emp\n"
    "   and ven.sit_001 <> 2\n"
    "   and ite.sit_001 <> 2\n"
    "   and ite.ite_003 > 0\n");

// The items with their sale and (when it exists) their product.
const QString kItensDoPeriodo = QStringLiteral(
    "  from vendaitem ite\n"
    "  left join venda ven on ven.ven_001 = ite.ven_001 and ven.emp_001 = ite.emp_001\n"
    "  left join materiais mat on mat.mat_001 = ite.mat_001 and mat.emp_001 = ite.emp_001\n");

// A share in percent of a total that may be 0 (then the share is 0).
QString Parcela(const QString& medida, const QString& total) {
  // nullif turns a zero total into null, the division then gives null instead of an error, and
  // coalesce makes that 0. A measure of 25 against a total of 200 gives 12.5.
  return QStringLiteral(" coalesce((%1/nullif(%2.somatoria, 0))*100, 0) ").arg(medida, total);
}

}  // namespace

// The measure goes into the query unchanged in the row's share, the overall total and the category
// total. All of them need the same expression and the same conditions, or the percentages would
// compare unlike amounts.
QString TfrmRelatorioABC::SqlRelatorio(int analise, int agrupar) {
  const QString x = Medida(analise);
  QString chave, grupo;
  if (agrupar == Produto) {
    chave = QStringLiteral(" mat.mat_001 as id_material, mat.mat_003 as descricao, mat.mat_004 as cod_ref, ");
    // The two somatoria columns are listed because the shares use them outside an aggregate. They
    // split no group, since the overall total is a single value and each category has just one.
    grupo = QStringLiteral(" mat.cat_001, mat.mat_003, mat.mat_004, mat.mat_001, sub.somatoria, sub_categoria.somatoria, cat.cat_002 ");
  } else if (agrupar == Categoria) {
    // Uses the same output names as the product grouping, so the grid and the report read either
    // result. The category code is cast to text to fill cod_ref.
    chave = QStringLiteral(" cat.cat_001 as id_material, cat.cat_002 as descricao, cast(cat.cat_001 as varchar(50)) as cod_ref, ");
    grupo = QStringLiteral(" mat.cat_001, cat.cat_001 , cat.cat_002 , sub.somatoria, sub_categoria.somatoria, cat.cat_002 ");
  } else {
    // An index that matches neither option stops here, before any SQL is put together.
    throw std::logic_error("agrupamento desconhecido");
  }
  // "sub" is a single row with the overall total, hence the join on true, while "sub_categoria"
  // has one row per category. The totals reach products by left join but the rows need a product,
  // unit and category, so an item lacking one of these can count in the overall total without
  // appearing in a row.
  return QStringLiteral("select mat.cat_001 as id_categoria, cat.cat_002 as descricao_categoria,\n") + chave +
         QStringLiteral(
             "\n sum(ite.ite_002) as total_quantidade,\n"
             " sum(ite.ite_005) as total_valorvenda,\n"
             " sum((coalesce(mat.mat_012,0.0)+ coalesce(mat.mat_006,0.0)) * ite.ite_002) as total_custo, \n"
             " sum((ite.ite_005 )-((coalesce(mat.mat_012,0.0)+ coalesce(mat.mat_006,0.0))* ite.ite_002)) as total_lucro,\n") +
         Parcela(x, QStringLiteral("sub")) + QStringLiteral("as percent,\n") +
         Parcela(x, QStringLiteral("sub_categoria")) + QStringLiteral("as percent_cat\n") +
         QStringLiteral(
             "  from vendaitem ite\n"
             "  left join venda ven on ven.ven_001 = ite.ven_001 and ven.emp_001 = ite.emp_001\n"
             "  join materiais mat on mat.mat_001 = ite.mat_001 and mat.emp_001 = ite.emp_001\n"
             "  join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001\n"
             "  join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001\n"
             "  join (select ") +
         x + QStringLiteral(" as somatoria\n") + kItensDoPeriodo + kCondicoes +
         QStringLiteral(") sub on true\n  join (select mat.cat_001 as id_categoria, ") + x +
         QStringLiteral(" as somatoria\n") + kItensDoPeriodo + kCondicoes +
         QStringLiteral(" group by mat.cat_001) sub_categoria on sub_categoria.id_categoria = mat.cat_001\n") + kCondicoes +
         QStringLiteral(" group by ") + grupo + QStringLiteral("\n order by 1, 2 ");
}

TfrmRelatorioABC::TfrmRelatorioABC(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório Curva ABC"), QStringLiteral("Relatório Curva ABC")) {
  setObjectName(QStringLiteral("frmRelatorioABC"));
  resize(1100, 640);
  // A second name for the inherited query, not another query.
  qrRelatorioProdutos = qrRelatorio;
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edHoraInicio = rel::NovoCampoHora(PnlDados);
  edHoraFim = rel::NovoCampoHora(PnlDados);
  // ItemIndex of these two groups goes straight to SqlRelatorio, so reordering the options changes
  // what is calculated.
  rgAnalise = new TGrupoOpcoes(QStringLiteral("Análise por"),
                               {QStringLiteral("Quantidade"), QStringLiteral("Lucro"), QStringLiteral("Valor de venda")},
                               PnlDados);
  rgAgrupar = new TGrupoOpcoes(QStringLiteral("Agrupar"), {QStringLiteral("Produto"), QStringLiteral("Categoria")}, PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Início"), 0);
  AdicionarFiltro(edHoraInicio, QString(), 1);
  AdicionarFiltro(dtFim, QStringLiteral("Fim"), 2);
  AdicionarFiltro(edHoraFim, QString(), 3);
  grFiltros->addWidget(rgAnalise, 0, 4, 2, 1);
  grFiltros->addWidget(rgAgrupar, 0, 5, 2, 1);
  grFiltros->addWidget(btFiltrar, 0, 6, 2, 1, Qt::AlignBottom);
  // The empty last column takes the spare width and keeps the filters together on the left.
  grFiltros->setColumnStretch(7, 1);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("cod_ref"), QStringLiteral("cod_ref"));
    m->addColumn(QStringLiteral("descricao"), QStringLiteral("descricao"));
    m->addColumn(QStringLiteral("total_quantidade"), QStringLiteral("total_quantidade")).DisplayFormat =
        QStringLiteral("###0.000");
    m->addColumn(QStringLiteral("total_valorvenda"), QStringLiteral("total_valorvenda")).DisplayFormat =
        QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("total_custo"), QStringLiteral("total_custo")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("total_lucro"), QStringLiteral("total_lucro")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("percent"), QStringLiteral("percent")).DisplayFormat = QStringLiteral("##0.00");
    // Hidden on screen, but the printed product layout uses it.
    m->addColumn(QStringLiteral("percent_cat"), QStringLiteral("percent_cat")).Visible = false;
    m->columnsChanged();
  }
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  const QDate hoje = app::agora().date();
  // The period starts as the current month to date: on the 17th it runs from the 1st to the 17th.
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  rgAnalise->setItemIndex(Quantidade);
  rgAgrupar->setItemIndex(Produto);
  edHoraInicio->setText(QStringLiteral("00:00"));
  edHoraFim->setText(QStringLiteral("23:59"));
}

TfrmRelatorioABC::~TfrmRelatorioABC() = default;

void TfrmRelatorioABC::FormShow() {
  TfrmRelatorioModelo::FormShow();
  // Only the hours go back to the full day at each showing; dates and options stay as the user
  // left them.
  edHoraInicio->setText(QStringLiteral("00:00"));
  edHoraFim->setText(QStringLiteral("23:59"));
}

void TfrmRelatorioABC::btFiltrarClick() {
  rel::HorasPeriodo horas;
  horas.horaInicio = edHoraInicio->text();
  horas.horaFim = edHoraFim->text();
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoDiaMes, dtInicio->date(), dtFim->date(), horas);
  // The period and company placeholders occur in the main query and in both totals, and one value
  // bound by name serves all of them.
  AbrirRelatorio(*qrRelatorioProdutos, SqlRelatorio(rgAnalise->ItemIndex(), rgAgrupar->ItemIndex()),
                 {{QStringLiteral("emp"), Projeto.iEmp},
                  {QStringLiteral("dtini"), periodo.inicio},
                  {QStringLiteral("dtfim"), periodo.fim}});
  // Set only after the query has opened, so if it throws the earlier dates stay. Changing the date
  // fields later does not alter the printed period until the next filter.
  inicioFiltrado_ = dtInicio->date();
  fimFiltrado_ = dtFim->date();
}

rel::Relatorio TfrmRelatorioABC::MontarRelatorio() {
  static const char* const kAnalises[] = {"Quantidade", "Lucro", "Valor de venda"};
  const int analise = rgAnalise->ItemIndex();
  rel::Relatorio r(QStringLiteral("RELATÓRIO CURVA ABC DE VENDAS"));
  r.FormatoPaisagem();
  r.variaveis[QStringLiteral("sPeriodo")] = rel::TextoPeriodo(inicioFiltrado_, fimFiltrado_);
  // The range check protects the array read: with no option selected, an index of -1 gives empty
  // text.
  r.variaveis[QStringLiteral("sTipoAnalise")] =
      analise >= 0 && analise <= 2 ? QString::fromUtf8(kAnalises[analise]) : QString();
  // The names in brackets refer to the entries placed in r.variaveis above and must match their
  // keys.
  r.cabecalho << QStringLiteral("Período: [sPeriodo]") << QStringLiteral("Análise por: [sTipoAnalise]");

  using rel::Alinhamento;
  using rel::Formato;
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.rotuloTotal = QStringLiteral("TOTAL FINAL");
  t.textoVazio = QString();
  // The values print as the query gives them; the sums and the shares formatted.
  const rel::Coluna quantidade{QStringLiteral("Quantidade"), QStringLiteral("total_quantidade"), 1, Formato::Texto, true,
                               Alinhamento::Direita, Formato::Decimal3};
  const rel::Coluna venda{QStringLiteral("Total Venda"), QStringLiteral("total_valorvenda"), 1, Formato::Texto, true,
                          Alinhamento::Direita, Formato::Reais};
  const rel::Coluna custo{QStringLiteral("Total Custo"), QStringLiteral("total_custo"), 1, Formato::Texto, true,
                          Alinhamento::Direita, Formato::Reais};
  const rel::Coluna lucro{QStringLiteral("Total Lucro"), QStringLiteral("total_lucro"), 1, Formato::Texto, true,
                          Alinhamento::Direita, Formato::Reais};
  const rel::Coluna total{QStringLiteral("% Total"), QStringLiteral("percent"), 0.8, Formato::Moeda, true};
  if (rgAgrupar->ItemIndex() == Categoria) {
    // Works on a copy, so only the category layout prints the quantity of each row with three
    // decimals; the product layout keeps the plain text.
    rel::Coluna qtdeCategoria = quantidade;
    qtdeCategoria.formato = Formato::Decimal3;
    t.colunas = {{QStringLiteral("Código"), QStringLiteral("cod_ref"), 0.8},
                 {QStringLiteral("Categoria"), QStringLiteral("descricao"), 2.5},
                 qtdeCategoria, venda, custo, lucro, total};
  } else {
    // The share within the category appears only in the product layout, as a category row would
    // merely be compared with its own total.
    rel::Coluna categoria{QStringLiteral("% Categoria"), QStringLiteral("percent_cat"), 0.8, Formato::Moeda, true};
    // These shares have a different base in each category, so they add up only inside one: a final
    // sum over three categories would come near 300.
    categoria.somaSoNosGrupos = true;
    t.colunas = {{QStringLiteral("Código"), QStringLiteral("cod_ref"), 0.8},
                 {QStringLiteral("Produto"), QStringLiteral("descricao"), 2.5},
                 quantidade, venda, custo, lucro, categoria, total};
    // Group breaks need the rows of a category to be adjacent, which the query ensures by sorting
    // on id_categoria first.
    t.campoGrupo = QStringLiteral("id_categoria");
    t.campoTituloGrupo = QStringLiteral("descricao_categoria");
    t.tituloGrupo = QStringLiteral("Categoria");
    t.rotuloSubtotal = QStringLiteral("TOTAL %1");
  }
  t.carregar(*qrRelatorioProdutos);
  // Loading the table moves the cursor of the shared query, so it is put back on the first row.
  qrRelatorioProdutos->First();
  return r;
}

void TfrmRelatorioABC::btImprimirClick() {
  // The report is passed as a function, not built beforehand, so it is put together only when
  // VisualizarLinhas calls it.
  VisualizarLinhas(QStringLiteral("Sem dados no período selecionado!"), [this] { return MontarRelatorio(); });
}
