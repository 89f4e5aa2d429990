/*
 * Ranks sales data with one of five queries and draws the result as a pie that can be previewed
 * and printed. The queries return the same three columns (mat_004, descricao, qtdevenda), so
 * MontarSerie draws any of them without knowing which chart it is. btAbrirClick builds the SQL,
 * binds company and period, opens qrGrafico and has the slices made; the legend and percentage
 * options only redraw from the rows already open. Printing renders the chart widget to an image,
 * which goes to the default printer or to a replaceable process-wide function.
 */
#include "reports/forms/TfrmGraficoVendas.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLegend>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/FormularioRelatorio.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The sales every chart reads: closed, of the session's company (through the
// cash session they moved), in the period, of the chosen type. A sale counts
// once however many cash sessions its movements reached.
const QString kVendas = QStringLiteral(
    "   v.sit_001 = 1\n"
    "   and exists (select 1 from caixaitem ci\n"
    "                 join caixa c on c.id_caixa = ci.id_caixa and c.id_empresa = ci.id_empresa\n"
    "                where ci.id_venda = v.ven_001 and ci.id_empresa = v.emp_001 and c.id_empresa = :EMP)\n"
    "   and v.ven_004 >= :DTINI and v.ven_004 <= :DTFIM [TIPO]\n");

// Sold items: not cancelled nor in any of the states before sale.
const QString kItens = QStringLiteral(
    "  from venda v\n"
    "  join vendaitem i on i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001\n"
    "  join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001\n"
    " where i.sit_001 not in (0, 1, 2, 3) and\n");

// kItens ends in "and" and kVendas starts with a condition, so they must be joined in this order;
// kVendas also carries the [TIPO] mark that SqlGrafico fills later. Both rankings start from sold
// items, so a product with no sale in the period is absent even from the least sold. Equal amounts
// are ordered by mat_004, which keeps the cut made by the limit steady among products with
// different codes.
QString SqlProdutos(bool maisVendidos, bool porValor) {
  return QStringLiteral("select m.mat_004, substr(m.mat_003, 1, 25) as descricao, sum(%1) as qtdevenda\n")
             .arg(porValor ? QStringLiteral("i.ite_005") : QStringLiteral("i.ite_002")) +
         kItens + kVendas +
         QStringLiteral(" group by m.mat_001, m.mat_004, m.mat_003\n order by 3 %1, m.mat_004\n")
             .arg(maisVendidos ? QStringLiteral("desc") : QStringLiteral("asc"));
}

// The inner join leaves out sales without a matching customer. The name goes through coalesce
// because joining text to null gives null, which would lose the customer's number too. The count
// is cast to double so that qtdevenda has a floating-point type, and the label is cut to 20
// characters.
QString SqlClientes(bool porValor) {
  return QStringLiteral(
             "select cast('' as varchar(50)) as mat_004,\n"
             "       substr(cast(cl.cli_001 as varchar(20)) || ' ' || coalesce(cl.cli_002, ''), 1, 20) as descricao,\n"
             "       %1 as qtdevenda\n"
             "  from venda v\n"
             "  join clientes cl on cl.cli_001 = v.cli_001 and cl.emp_001 = v.emp_001\n"
             " where\n")
             .arg(porValor ? QStringLiteral("sum(v.ven_009)") : QStringLiteral("cast(count(*) as double precision)")) +
         kVendas + QStringLiteral(" group by cl.cli_001, cl.cli_002\n order by 3 desc\n");
}

// ite_005 is taken as the amount of the whole item line, while mat_012 and mat_006 are costs per
// unit, hence multiplied by the quantity. An item of 50.00 with 3 units costing 8.00 + 2.00 each
// yields 50 - 30 = 20.00. Null costs count as 0, as a null would otherwise drop the line from the
// sum.
QString SqlLucro() {
  return QStringLiteral(
             "select m.mat_004, substr(m.mat_003, 1, 25) as descricao,\n"
             "       sum(i.ite_005 - (coalesce(m.mat_012, 0.0) + coalesce(m.mat_006, 0.0)) * i.ite_002) as qtdevenda\n") +
         kItens + kVendas + QStringLiteral(" group by m.mat_001, m.mat_004, m.mat_003\n order by 3 desc\n");
}

// Per courier, or the waiter of the sale's first item when it has none; the
// pairs summed again per name.
QString SqlTaxas(bool porValor) {
  // The left joins keep sales that have no courier or no first item; where no name is found, they
  // gather in one group with a null descricao. Joining only item 1 avoids repeating a sale's fee
  // for each of its items. The inner query groups by ids and the outer by name, so two groups
  // named alike, with 30.00 and 20.00, become one entry of 50.00.
  return QStringLiteral(
             "select cast('' as varchar(50)) as mat_004, t.descricao, sum(t.qtdevenda) as qtdevenda\n"
             "  from (select case when coalesce(v.id_entregador, 0) > 0 then e.usu_002 else g.usu_002 end as descricao,\n"
             "               %1 as qtdevenda\n"
             "          from venda v\n"
             "          left join usuarios e on e.usu_001 = v.id_entregador\n"
             "          left join vendaitem i on i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 and i.ite_001 = 1\n"
             "          left join usuarios g on g.usu_001 = i.gar_001\n"
             "         where v.ven_008 > 0 and\n")
             .arg(porValor ? QStringLiteral("sum(v.ven_008)") : QStringLiteral("cast(count(*) as double precision)")) +
         kVendas +
         QStringLiteral(
             "         group by v.id_entregador, i.gar_001, e.usu_002, g.usu_002) t\n"
             " group by t.descricao\n");
}

// One function object for the whole process, created on first use and shared by all these forms.
// While it is empty, btImprimirClick uses the default printer.
TfrmGraficoVendas::ImpressaoGrafico& impressaoAtual() {
  static TfrmGraficoVendas::ImpressaoGrafico i;
  return i;
}

void imprimirNaImpressoraPadrao(const QImage& imagem) {
  QPrinter printer(QPrinter::HighResolution);
  if (!printer.isValid()) throw std::runtime_error("Impressora não encontrada: ");
  printer.setDocName(QStringLiteral("Gráfico de Vendas"));
  QPainter p;
  if (!p.begin(&printer)) throw std::runtime_error("Impressora não encontrada: ");
  const QRect area = p.viewport();
  // Fits the image inside the printable area without distortion, from its top left corner. An
  // image of 1800 x 1000 on an area of 4000 x 6000 is drawn at 4000 x 2222.
  const QSize tamanho = imagem.size().scaled(area.size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(area.topLeft(), tamanho), imagem);
  p.end();
}

}  // namespace

QString TfrmGraficoVendas::CondicaoTipoVenda(int filtro) {
  static const char* const kTipos[] = {"M", "D", "B", "C", "P"};
  if (filtro < 1 || filtro > 5) return QString();
  return QStringLiteral(" and v.ven_024 = '%1'").arg(QLatin1String(kTipos[filtro - 1]));
}

QString TfrmGraficoVendas::SqlGrafico(int grafico, int filtro, bool porValor, int limite) {
  QString sql;
  switch (grafico) {
    case MaisVendidos:
    case MenosVendidos:
      sql = SqlProdutos(grafico == MaisVendidos, porValor);
      break;
    case Clientes:
      sql = SqlClientes(porValor);
      break;
    case Lucro:
      sql = SqlLucro();
      break;
    case Taxas:
      sql = SqlTaxas(porValor);
      break;
    default:
      throw std::logic_error("gráfico desconhecido");
  }
  sql = rel::PreencherMarcadores(sql, {{QStringLiteral("[TIPO]"), rel::Condicao(filtro > 0, CondicaoTipoVenda(filtro))}});
  // At least one row is asked for: a `limite` of 0 or -5 gives "limit 1".
  return sql + QStringLiteral(" limit ") + QString::number(std::max(1, limite));
}

// Only the number is made here; MontarSerie adds the percent sign. Percentages take the plain
// format even when analysing by value, so no "R$" appears before them.
QString TfrmGraficoVendas::FormatarValor(double valor, bool porValor, bool porcentagem) {
  if (!porcentagem && porValor) return QStringLiteral("R$ ") + txt::FormatFloat(QStringLiteral("#,##0.00"), valor);
  return txt::FormatFloat(QStringLiteral("0.###"), valor);
}

TfrmGraficoVendas::TfrmGraficoVendas(QWidget* owner, int i_grafico) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmGraficoVendas"));
  setCaption(QStringLiteral("Gráfico de Vendas"));
  resize(1100, 680);

  cbRelatorio = new QComboBox(PnlDados);
  cbRelatorio->addItems({QStringLiteral("Produtos mais vendidos"), QStringLiteral("Produtos menos vendidos"),
                         QStringLiteral("Clientes mais frequentes"), QStringLiteral("Lucro de produtos vendidos"),
                         QStringLiteral("Taxas e serviços")});
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  rgFiltro = new TGrupoOpcoes(QStringLiteral("Filtrar por"),
                              {QStringLiteral("Todos"), QStringLiteral("Mesa"), QStringLiteral("Delivery"),
                               QStringLiteral("Balcão"), QStringLiteral("Comanda"), QStringLiteral("PDV")},
                              PnlDados);
  rgFiltro->setItemIndex(0);
  rgFiltroTipo = new TGrupoOpcoes(QStringLiteral("Analisar por"), {QStringLiteral("Quantidade"), QStringLiteral("Valor")},
                                  PnlDados);
  rgFiltroTipo->setItemIndex(0);
  edRegistros = new QSpinBox(PnlDados);
  edRegistros->setRange(1, 100000);
  edRegistros->setValue(20);
  rgOpcoes = new TGrupoOpcoes(QStringLiteral("Opções de gráfico"), {QStringLiteral("Porcentagem"), QStringLiteral("Valor")},
                              PnlDados);
  rgOpcoes->setItemIndex(1);
  cbLegenda = new QCheckBox(QStringLiteral("Mostrar legenda"), PnlDados);

  auto* filtros = new QGridLayout;
  ColocarComRotulo(filtros, cbRelatorio, QStringLiteral("Gráfico"), 0, 0);
  ColocarComRotulo(filtros, dtInicio, QStringLiteral("Início"), 0, 1);
  ColocarComRotulo(filtros, dtFim, QStringLiteral("Fim"), 0, 2);
  ColocarComRotulo(filtros, edRegistros, QStringLiteral("Número de registros"), 0, 3);
  filtros->addWidget(rgFiltro, 2, 0, 1, 2);
  filtros->addWidget(rgFiltroTipo, 2, 2);
  filtros->addWidget(rgOpcoes, 2, 3);
  filtros->addWidget(cbLegenda, 2, 4);
  filtros->setColumnStretch(0, 1);

  Series1 = new QPieSeries;
  auto* chart = new QChart;
  chart->addSeries(Series1);
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->legend()->setVisible(false);
  DBChart1 = new QChartView(chart, PnlDados);
  DBChart1->setRenderHint(QPainter::Antialiasing);

  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtros);
  v->addWidget(DBChart1, 1);

  // NovaQuery hands over ownership through release(), and the shared pointer deletes the query
  // when its last holder goes.
  qrGrafico = std::shared_ptr<db::Query>(NovaQuery().release());

  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btAbrir = adicionarBotao(QStringLiteral("Abrir"), [this] { btAbrirClick(); });

  // An index outside the list falls back to the first chart. It is set before the connections
  // below, so choosing the initial chart does not fire cbRelatorioChange.
  cbRelatorio->setCurrentIndex(i_grafico >= 0 && i_grafico < cbRelatorio->count() ? i_grafico : 0);
  connect(cbRelatorio, &QComboBox::currentIndexChanged, this, [this] { executar([this] { cbRelatorioChange(); }); });
  // The legend and the percentage option change only how the open rows are drawn, so they rebuild
  // the slices without going to the database.
  connect(cbLegenda, &QCheckBox::toggled, this, [this] { executar([this] { MontarSerie(); }); });
  connect(rgOpcoes, &TGrupoOpcoes::clicado, this, [this] { executar([this] { MontarSerie(); }); });
}

TfrmGraficoVendas::~TfrmGraficoVendas() = default;

void TfrmGraficoVendas::FormShow() {
  TfrmModelo::FormShow();
  const QDate hoje = app::agora().date();
  // The starting period is the current month so far: opened on 17 March, it runs from 1 to 17
  // March. The dates must be set before btAbrirClick reads them.
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  AjustarAnalise();
  btAbrirClick();
}

void TfrmGraficoVendas::AjustarAnalise() {
  // Profit is money: it is always analysed by value.
  const bool lucro = cbRelatorio->currentIndex() == Lucro;
  // The option stays on "Valor" after leaving the profit chart; the group is merely enabled again.
  if (lucro) rgFiltroTipo->setItemIndex(1);
  rgFiltroTipo->setEnabled(!lucro);
}

void TfrmGraficoVendas::cbRelatorioChange() { AjustarAnalise(); }

void TfrmGraficoVendas::btAbrirClick() {
  AjustarAnalise();
  const int grafico = cbRelatorio->currentIndex();
  // The same rule is repeated in MontarSerie, and the two must agree, or amounts in money would be
  // labelled as quantities.
  const bool porValor = grafico == Lucro || rgFiltroTipo->ItemIndex() == 1;
  db::Query& q = *qrGrafico;
  q.Close();
  // The text comes before the parameters because it is what names them.
  q.SQL.setText(SqlGrafico(grafico, rgFiltro->ItemIndex(), porValor, edRegistros->value()));
  q.ParamByName(QStringLiteral("EMP")).setValue(Projeto.iEmp);
  q.ParamByName(QStringLiteral("DTINI")).setValue(dtInicio->date());
  // The day after the end, compared with <=: its first instant is in the period.
  q.ParamByName(QStringLiteral("DTFIM")).setValue(dtFim->date().addDays(1));
  q.Open();
  // Drawn before the warning, so with no rows the previous pie is already gone when the message
  // appears.
  MontarSerie();
  if (q.IsEmpty()) rel::AvisoSemDados(QStringLiteral("Sem dados para exibir com estes critérios de pesquisa!"));
}

void TfrmGraficoVendas::MontarSerie() {
  Series1->clear();
  db::Query& q = *qrGrafico;
  DBChart1->chart()->legend()->setVisible(cbLegenda->isChecked());
  // Leaves the chart empty, with the slices cleared and the legend option already applied. This
  // also covers an option changed before any query was opened.
  if (!q.Active() || q.IsEmpty()) return;
  const bool porValor = cbRelatorio->currentIndex() == Lucro || rgFiltroTipo->ItemIndex() == 1;
  const bool porcentagem = rgOpcoes->ItemIndex() == 0;
  double total = 0;
  // A first pass over the rows, because each percentage needs the total. It covers the listed
  // entries only, so with a limit of 20 the shares are of those 20 and not of all sales.
  for (q.First(); !q.Eof(); q.Next()) total += q.FieldByName(QStringLiteral("qtdevenda")).AsFloat();
  for (q.First(); !q.Eof(); q.Next()) {
    const double valor = q.FieldByName(QStringLiteral("qtdevenda")).AsFloat();
    // An entry of 30 in a total of 120 shows 25. A total of 0 shows 0 and avoids the division.
    const double mostrado = porcentagem ? (total != 0 ? valor / total * 100.0 : 0.0) : valor;
    QString rotulo = q.FieldByName(QStringLiteral("descricao")).AsString() + QLatin1Char(' ') +
                     FormatarValor(mostrado, porValor, porcentagem);
    if (porcentagem) rotulo += QLatin1Char('%');
    // The slice keeps the raw amount in both modes, since the pie works out its own proportions;
    // only the label changes. Valores() therefore returns the amounts even when percentages are
    // shown.
    QPieSlice* s = Series1->append(rotulo, valor);
    s->setLabelVisible(true);
  }
  q.First();
}

QStringList TfrmGraficoVendas::Rotulos() const {
  QStringList r;
  for (const QPieSlice* s : Series1->slices()) r << s->label();
  return r;
}

QVector<double> TfrmGraficoVendas::Valores() const {
  QVector<double> r;
  for (const QPieSlice* s : Series1->slices()) r << s->value();
  return r;
}

QImage TfrmGraficoVendas::ImagemGrafico(double escala) const {
  // A view with an empty size falls back to 900 x 500, so the image has pixels to draw on. At a
  // scale of 2.0 that gives 1800 x 1000.
  const QSize base = DBChart1->size().isEmpty() ? QSize(900, 500) : DBChart1->size();
  QImage imagem(base * escala, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined content, so it is filled before painting.
  imagem.fill(Qt::white);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  DBChart1->render(&p, QRectF(QPointF(0, 0), QSizeF(imagem.size())), DBChart1->rect());
  p.end();
  return imagem;
}

// The previous function is moved out and returned, so a caller can put it back later. Passing an
// empty one restores the default printer.
TfrmGraficoVendas::ImpressaoGrafico TfrmGraficoVendas::DefinirImpressaoGrafico(ImpressaoGrafico impressao) {
  ImpressaoGrafico anterior = std::move(impressaoAtual());
  impressaoAtual() = std::move(impressao);
  return anterior;
}

void TfrmGraficoVendas::btImprimirClick() {
  if (!qrGrafico->Active() || qrGrafico->IsEmpty()) return;
  ui::PreviewRequest pedido;
  pedido.caption = windowTitle();
  pedido.pageCount = 1;
  // The preview asks for pages by index from 0 and chooses the scale. The chart has a single page,
  // and any other index gets a null image.
  pedido.page = [this](int pagina, double escala) { return pagina == 0 ? ImagemGrafico(escala) : QImage(); };
  if (ui::dialogs().preview(pedido) != ui::Ok) return;
  // Rendered again at twice the widget's size, independent of the preview's scale, so that the
  // print has more detail than the screen.
  const QImage imagem = ImagemGrafico(2.0);
  if (impressaoAtual())
    impressaoAtual()(imagem);
  else
    imprimirNaImpressoraPadrao(imagem);
}
