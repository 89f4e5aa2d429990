/*
 * Reports sales and commissions per waiter and prints them as a slip, either of all listed waiters
 * or of one waiter's products. SqlGarcons builds the waiter query for both variants; the standard
 * form shows its rows directly, while the customised one recalculates them into the memory table
 * cdsDados. Grid totals and slips then work on whichever rows are shown, the waiters slip through
 * Dados and CampoComissao. The shared constructor only builds the controls, and each public
 * constructor runs the first search once its own data source is ready.
 */
#include "reports/forms/TfrmRelatorioVendasGarcons.h"

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/RelatorioPessoas.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// The waiter's share of the stored item commissions, and the rows both
// waiter queries read: the live items of live sales that have a waiter, in
// the day-month-year texts with the time fields (the whole end minute is in
// the period), of the session company.
const QString kComissao2 = QStringLiteral(
    "       case when u.perc_comissao_vendedor > 0\n"
    "            then (coalesce(sum(vi.valor_comissao), 0) * u.perc_comissao_vendedor) / 100\n"
    "            else coalesce(sum(vi.valor_comissao), 0) end as Comissao2\n");
// Ends inside the where clause, so each query can append its own "and" conditions before grouping.
// Both queries also have to group by u.perc_comissao_vendedor, because the Comissao2 expression
// uses it outside a sum. With 50.00 of stored commissions and a share of 40, Comissao2 is 20.00; a
// null share takes the else branch and leaves 50.00.
const QString kItensGarcom = QStringLiteral(
    "  from venda v\n"
    "  left join vendaitem vi on vi.emp_001 = v.emp_001 and vi.ven_001 = v.ven_001\n"
    "  left join usuarios u on u.usu_001 = vi.gar_001\n"
    "  left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001\n"
    " where v.emp_001 = :EMP and v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)\n"
    "   and v.sit_001 <> 2 and vi.sit_001 <> 2 and vi.gar_001 is not null\n");

// One row per waiter, of the products that earn a commission.
const QString kSqlGarcons = QStringLiteral(
    "select distinct vi.gar_001, u.usu_002 as Garcom, count(v.*) as QuantidadePedidos,\n"
    "       coalesce(sum(vi.ite_005), 0) as TotalVenda, sum(vi.ite_002) as QuantidadeVenda,\n"
    "       coalesce(sum(vi.valor_comissao), 0) as TotalComissao,\n"
    "       coalesce(u.perc_comissao_vendedor, 100) as PercComissaoVendedor,\n") +
    kComissao2 + kItensGarcom +
    QStringLiteral(
        "   and vi.ite_005 > 0 and m.calcula_comissao = true\n"
        "   [WHERE1][WHERE2]\n"
        " group by vi.gar_001, u.usu_002, u.perc_comissao_vendedor");

// One waiter's products: every item of the waiter, also of the products that
// earn no commission, whatever the cash session.
const QString kSqlProdutos = QStringLiteral(
    "select distinct m.mat_003 as NomeProduto, coalesce(sum(vi.ite_005), 0) as TotalVenda,\n"
    "       sum(vi.ite_002) as QuantidadeVenda, coalesce(sum(vi.valor_comissao), 0) as TotalComissao,\n") +
    kComissao2 + kItensGarcom +
    QStringLiteral(
        "   and vi.gar_001 = :GAR\n"
        " group by vi.mat_001, m.mat_003, u.perc_comissao_vendedor\n"
        " order by m.mat_003");

}  // namespace

// The search runs here and not in the shared constructor: there a virtual call would not reach the
// customised FiltrarGarcons, whose cdsDados does not exist yet at that point.
TfrmRelatorioVendasGarcons::TfrmRelatorioVendasGarcons(QWidget* owner) : TfrmRelatorioVendasGarcons(owner, false) {
  FiltrarGarcons();
}

// Builds what both variants share and loads no report rows. The flag decides the object name,
// whether the second commission label is shown, and whether the standard columns are added.
TfrmRelatorioVendasGarcons::TfrmRelatorioVendasGarcons(QWidget* owner, bool personalizada)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Vendas por Garçom"),
                          QStringLiteral("Relatório de Vendas por Garçom")) {
  setObjectName(personalizada ? QStringLiteral("frmRelatorioVendasGarconsPersonalizada")
                              : QStringLiteral("frmRelatorioVendasGarcons"));
  FecharComEsc = true;
  resize(1000, 620);

  // Sets the five member pointers used by the AdicionarFiltro calls below, so it has to come
  // first.
  rel::CriarFiltrosPessoa(PnlDados, QStringLiteral("lkGarcom"), {dtInicio, dtFim, edMovimento, lkGarcom, btLimparGarcom});
  edHoraInicio = rel::NovoCampoHora(PnlDados);
  edHoraFim = rel::NovoCampoHora(PnlDados);
  // Both times start at the limits of the day, so an untouched form covers whole days, the last
  // minute included.
  edHoraInicio->setText(QStringLiteral("00:00"));
  edHoraFim->setText(QStringLiteral("23:59"));
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(edHoraInicio, QStringLiteral("Hora"), 1);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 2);
  AdicionarFiltro(edHoraFim, QStringLiteral("Hora"), 3);
  AdicionarFiltro(edMovimento, QStringLiteral("ID do Movimento"), 4);
  AdicionarFiltro(lkGarcom, QStringLiteral("Garçom"), 5);
  grFiltros->addWidget(btLimparGarcom, 1, 6, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 1, 7, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);

  lbComissao = new QLabel(PnlDados);
  lbComissao2 = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbComissao);
  if (!personalizada) lyTotais->addWidget(lbComissao2);
  // In the customised variant the label is in no layout; left visible, it would be drawn loose
  // over the panel.
  lbComissao2->setVisible(!personalizada);
  lyTotais->addWidget(lbTotal);

  // The customised constructor adds its own columns, because its table names some fields
  // differently: QuantidadeProd and Comissao in place of QuantidadeVenda, TotalComissao and
  // Comissao2.
  if (!personalizada) {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("Garcom"), QStringLiteral("Garçom"));
    m->addColumn(QStringLiteral("QuantidadePedidos"), QStringLiteral("Qtde. Pedidos"));
    m->addColumn(QStringLiteral("QuantidadeVenda"), QStringLiteral("Qtde. Produtos"));
    m->addColumn(QStringLiteral("TotalComissao"), QStringLiteral("Comissão")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("Comissao2"), QStringLiteral("Comissão 2")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("PercComissaoVendedor"), QStringLiteral("% Garçom")).DisplayFormat =
        QStringLiteral("0.00 %");
    m->addColumn(QStringLiteral("TotalVenda"), QStringLiteral("Total Vendas")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btProdutosVendidos = adicionarBotao(QStringLiteral("Produtos Vendidos"), [this] { btProdutosVendidosClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  // A query of its own, so that loading one waiter's products leaves the rows listed in
  // qrRelatorio as they are. The release call hands ownership to the shared pointer, which becomes
  // the only owner.
  qrProdutos = std::shared_ptr<db::Query>(NovaQuery().release());

  lkGarcom->Abrir(frmmenu().Conexao(),
                  QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                                 "where sit_001 = 4 and b_funcao_garcom = true order by usu_002"));
}

TfrmRelatorioVendasGarcons::~TfrmRelatorioVendasGarcons() = default;

namespace {

// A time field of the period: "hh:mm" of a real time of day, or a message and
// the action ends (the server would otherwise refuse the text).
QString HoraDigitada(const QLineEdit* e) {
  const QString texto = e->text().trimmed();
  // The parsed time serves only as a check, and the typed text itself is returned. An empty field
  // or "24:00" gives an invalid QTime and is refused.
  if (!QTime::fromString(texto, QStringLiteral("hh:mm")).isValid()) {
    ui::Aviso(QStringLiteral("Hora inválida: %1").arg(texto));
    // Ends the action here; otherwise the refused text would be returned and bound to the query.
    ui::Abort();
  }
  return texto;
}

}  // namespace

// Returns the completed SQL and replaces the contents of valores with the values to bind. The
// suffix is joined to the template before the markers are filled and comes after the group by, so
// it can carry an order by. A bad time in the filters ends the action inside Periodo, before
// valores is changed.
QString TfrmRelatorioVendasGarcons::SqlGarcons(QVector<QPair<QString, QVariant>>& valores, const QString& sufixo) const {
  const int movimento = rel::NumeroDigitado(edMovimento);
  const int garcom = lkGarcom->Chave();
  const QString sql = rel::PreencherMarcadores(
      kSqlGarcons + sufixo,
      {{QStringLiteral("[WHERE1]"), rel::Condicao(movimento > 0, QStringLiteral(" and v.id_caixa_abertura = :MOV"))},
       {QStringLiteral("[WHERE2]"), rel::Condicao(garcom > 0, QStringLiteral(" and vi.gar_001 = :GARCOM"))}});
  const auto p = Periodo();
  valores = {{QStringLiteral("INI"), p.inicio}, {QStringLiteral("FIM"), p.fim}, {QStringLiteral("EMP"), Projeto.iEmp}};
  // The same tests as in the Condicao calls above, so a value is bound exactly when its parameter
  // is in the text.
  if (movimento > 0) valores.push_back({QStringLiteral("MOV"), movimento});
  if (garcom > 0) valores.push_back({QStringLiteral("GARCOM"), garcom});
  return sql;
}

// Runs the waiter query straight into qrRelatorio, which is also what the standard grid shows, and
// sums the three amounts over its rows.
void TfrmRelatorioVendasGarcons::FiltrarGarcons() {
  QVector<QPair<QString, QVariant>> valores;
  const QString sql = SqlGarcons(valores, QStringLiteral(" order by u.usu_002 "));
  AbrirRelatorio(*qrRelatorio, sql, valores);
  const QVector<double> s = rel::SomarCampos(
      *qrRelatorio, {QStringLiteral("TotalVenda"), QStringLiteral("TotalComissao"), QStringLiteral("Comissao2")});
  // The indexes follow the order of the names given to SomarCampos: 0 is TotalVenda, 1
  // TotalComissao and 2 Comissao2. Reading with value() gives 0 if an entry is not there.
  lbComissao->setText(txt::Format(QStringLiteral("Comissão R$ %.2f"), {s.value(1)}));
  lbComissao2->setText(txt::Format(QStringLiteral("Comissão 2 R$ %.2f"), {s.value(2)}));
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {s.value(0)}));
}

// Joins the dates with the checked times into the text limits that both waiter queries cast to
// timestamps. The fields are read anew at each call, and an invalid time ends the caller's action
// too.
rel::LimitesDoPeriodo TfrmRelatorioVendasGarcons::Periodo() const {
  rel::HorasPeriodo horas;
  horas.horaInicio = HoraDigitada(edHoraInicio);
  horas.horaFim = HoraDigitada(edHoraFim);
  return rel::LimitesPeriodo(rel::Periodo::TextoDiaMes, dtInicio->date(), dtFim->date(), horas);
}

rel::CabecalhoSlip TfrmRelatorioVendasGarcons::Cabecalho() const {
  return rel::CabecalhoSessao(dtInicio->date(), dtFim->date());
}

// Collects name, sales and commission of each listed row. Going through Dados and CampoComissao
// lets one loop serve both variants: Comissao2 from the query, or Comissao from cdsDados.
QVector<rel::LinhaSlipGarcom> TfrmRelatorioVendasGarcons::LinhasCupom() const {
  QVector<rel::LinhaSlipGarcom> r;
  const QString comissao = CampoComissao();
  rel::PercorrerLinhas(Dados(), [&r, &comissao](db::DataSet& q) {
    r.push_back({q.FieldByName(QStringLiteral("Garcom")).AsString(), q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(),
                 q.FieldByName(comissao).AsFloat()});
  });
  return r;
}

QString TfrmRelatorioVendasGarcons::MontarCupomGarcons(int colunas) const {
  return rel::CupomGarcons(Cabecalho(), colunas, LinhasCupom());
}

// Needs a current row, which btProdutosVendidosClick checks beforehand. It is the reason cdsDados
// also carries gar_001, a field no grid column shows. The waiter's id and name are taken from the
// list, then the products are loaded into qrProdutos for the period in the filters.
QString TfrmRelatorioVendasGarcons::MontarCupomProdutosGarcom(int colunas) {
  // The products of the waiter of the selected row.
  const int garcom = Dados().FieldByName(QStringLiteral("gar_001")).AsInteger();
  const QString nome = Dados().FieldByName(QStringLiteral("Garcom")).AsString();
  const auto p = Periodo();
  AbrirRelatorio(*qrProdutos, kSqlProdutos,
                 {{QStringLiteral("INI"), p.inicio},
                  {QStringLiteral("FIM"), p.fim},
                  {QStringLiteral("EMP"), Projeto.iEmp},
                  {QStringLiteral("GAR"), garcom}});
  // Quantities, sales and Comissao2 come from kSqlProdutos, so CampoComissao plays no part in this
  // slip.
  QVector<rel::LinhaSlipProduto> linhas;
  rel::PercorrerLinhas(*qrProdutos, [&linhas](db::DataSet& q) {
    linhas.push_back({q.FieldByName(QStringLiteral("NomeProduto")).AsString(),
                      q.FieldByName(QStringLiteral("QuantidadeVenda")).AsFloat(),
                      q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(),
                      q.FieldByName(QStringLiteral("Comissao2")).AsFloat()});
  });
  return rel::CupomProdutosGarcom(Cabecalho(), colunas, nome, linhas);
}

void TfrmRelatorioVendasGarcons::btImprimirClick() {
  // With the data closed or no row listed, the button does nothing and shows no message.
  if (!TemLinhaAtual()) return;
  rel::ImprimirSlip(MontarCupomGarcons(rel::LarguraSlipCaixa()));
}

void TfrmRelatorioVendasGarcons::btProdutosVendidosClick() {
  // Without this check the waiter's id would be read from a row that does not exist.
  if (!TemLinhaAtual()) return;
  rel::ImprimirSlip(MontarCupomProdutosGarcom(rel::LarguraSlipCaixa()));
}

// ================================================================ the customised variant

TfrmRelatorioVendasGarconsPersonalizada::TfrmRelatorioVendasGarconsPersonalizada(QWidget* owner)
    : TfrmRelatorioVendasGarcons(owner, true) {
  // Dados dereferences this pointer in this variant, so the table has to exist before anything
  // asks for the rows. Its fields are declared first and CreateDataSet is called afterwards.
  cdsDados = std::make_shared<db::MemTable>();
  cdsDados->addField(QStringLiteral("Garcom"), db::FieldType::String, 100);
  cdsDados->addField(QStringLiteral("gar_001"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("mesa"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("QuantidadePedidos"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("QuantidadeProd"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("Comissao"), db::FieldType::Float);
  cdsDados->addField(QStringLiteral("TotalVenda"), db::FieldType::Float);
  cdsDados->CreateDataSet();
  // Points the grid at the recalculated rows; qrRelatorio then serves only as their source.
  dsRelatorio->setDataSet(cdsDados);
  dbui::DBGridModel* m = cxGrid->gridModel();
  m->addColumn(QStringLiteral("Garcom"), QStringLiteral("Garçom"));
  m->addColumn(QStringLiteral("QuantidadePedidos"), QStringLiteral("Qtde. Pedidos"));
  m->addColumn(QStringLiteral("QuantidadeProd"), QStringLiteral("Qtde. Produtos"));
  m->addColumn(QStringLiteral("Comissao"), QStringLiteral("Comissão")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("TotalVenda"), QStringLiteral("Total Vendas")).DisplayFormat = QStringLiteral("0.00");
  m->columnsChanged();
  // Last, with the table and columns ready. Called from this class's own constructor, it reaches
  // the override below.
  FiltrarGarcons();
}

TfrmRelatorioVendasGarconsPersonalizada::~TfrmRelatorioVendasGarconsPersonalizada() = default;

// Runs the same waiter query as the standard form, then turns each of its rows into one row of
// cdsDados with the commission recalculated from the sales. The two percentages are read once
// before the loop, so all rows of a search use the same settings.
void TfrmRelatorioVendasGarconsPersonalizada::FiltrarGarcons() {
  QVector<QPair<QString, QVariant>> valores;
  const QString sql = SqlGarcons(valores, QStringLiteral(" order by u.usu_002 "));
  AbrirRelatorio(*qrRelatorio, sql, valores);
  const double percentual = LerComissaoPersonalizadaPercentualGarcom();
  const double mostrar = LerComissaoPersonalizadaPercentualGarcomMostrar();
  db::MemTable& t = *cdsDados;
  // Keeps the bound grid from following each appended row; EnableControls after the loop is its
  // counterpart and has to be reached.
  t.DisableControls();
  // Removes the rows of the previous search, which would otherwise stay in the list and in the
  // totals.
  t.EmptyDataSet();
  rel::PercorrerLinhas(*qrRelatorio, [&t, percentual, mostrar](db::DataSet& q) {
    // A waiter whose own share is 0 earns nothing of the customised commission.
    const bool comissiona = q.FieldByName(QStringLiteral("PercComissaoVendedor")).AsFloat() != 0;
    // The query turns a null share into 100, so only a stored 0 makes comissiona false and sends 0
    // as the percentage.
    const rel::ComissaoMostrada c = rel::CalcularComissaoMostrada(
        q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(), comissiona ? percentual : 0, mostrar);
    t.Append();
    t.FieldByName(QStringLiteral("Garcom")).setValue(q.FieldByName(QStringLiteral("Garcom")).AsString());
    t.FieldByName(QStringLiteral("gar_001")).setValue(q.FieldByName(QStringLiteral("gar_001")).AsInteger());
    // The waiter query selects no table number, so the field is filled with a fixed 0.
    t.FieldByName(QStringLiteral("mesa")).setValue(0);
    t.FieldByName(QStringLiteral("QuantidadePedidos")).setValue(q.FieldByName(QStringLiteral("QuantidadePedidos")).AsInteger());
    // The summed quantity can have decimals while the field is an integer, so it is rounded before
    // the cast, which alone would cut it: 2.6 gives 3 and not 2.
    t.FieldByName(QStringLiteral("QuantidadeProd"))
        .setValue(static_cast<int>(txt::Arredondar(q.FieldByName(QStringLiteral("QuantidadeVenda")).AsFloat(), 0)));
    t.FieldByName(QStringLiteral("Comissao")).setValue(c.comissao);
    t.FieldByName(QStringLiteral("TotalVenda")).setValue(c.totalVenda);
    t.Post();
  });
  // After the last Append the cursor is at the end; this makes the first waiter the current row,
  // the one btProdutosVendidosClick would use.
  t.First();
  t.EnableControls();
  // Sums the table and not the query, so the labels agree with the amounts shown in the grid.
  const QVector<double> s = rel::SomarCampos(t, {QStringLiteral("Comissao"), QStringLiteral("TotalVenda")});
  lbComissao->setText(txt::Format(QStringLiteral("Comissão R$ %.2f"), {s.value(0)}));
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {s.value(1)}));
}
