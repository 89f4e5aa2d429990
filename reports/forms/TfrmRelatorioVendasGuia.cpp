/*
 * Reports sales and commissions per guide, optionally split by table, and prints them as a slip.
 * AbrirGuias fills one of two SQL templates and opens qrRelatorio; MostrarTotais then sums the
 * shown rows. The customised variant puts CopiarLinhas between these steps, which recalculates the
 * rows into cdsDados. Both queries also group by the sale's situation, so one guide can take up
 * more than one row. Printing first asks for the guide's consumption amounts, then warns about
 * open tables, and builds the slip last.
 */
#include "reports/forms/TfrmRelatorioVendasGuia.h"

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/RelatorioPessoas.h"
#include "reports/forms/TfrmGuiaConsumo.h"
#include "shell/Comissao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

// [MESA] the table column, [MESA_WHERE] its condition, [MESA_GROUP] and
// [MESA_ORDEM] its grouping and order. A sale whose consumption flag was never set counts as an
// ordinary sale. No company condition.
const QString kSqlGuias = QStringLiteral(
    "select distinct u.usu_001, u.usu_002 as Garcom, v.sit_001 as situacao, u.cpf,\n"
    "       case when u.Tipo_chave_pix = 0 then 'Cpf/Cnpj' when u.Tipo_chave_pix = 1 then 'E-mail'\n"
    "            when u.Tipo_chave_pix = 2 then 'Celular' when u.Tipo_chave_pix = 3 then 'Aleatória'\n"
    "            else '' end as TipoPix,\n"
    "       u.chave_pix, count(v.*) as QuantidadePedidos, coalesce(sum(v.ven_009), 0) as TotalVenda,\n"
    "       (coalesce(sum(v.ven_009), 0.00) * coalesce(u.comissao_guia, 10)) / 100 as Comissao[MESA]\n"
    "  from venda v\n"
    "  left join usuarios u on u.usu_001 = v.id_guia\n"
    " where v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)\n"
    "   and v.sit_001 <> 2 and coalesce(v.flag_consumo, false) <> true and v.id_guia is not null[MESA_WHERE]\n"
    "   [WHERE1][WHERE2][WHERE3]\n"
    " group by u.usu_001, u.usu_002, v.sit_001, u.cpf, u.tipo_chave_pix, u.chave_pix[MESA_GROUP]\n"
    " order by Garcom, usu_001[MESA_ORDEM], situacao");

// The customised basis: a closed sale counts without its discount and its
// service commission.
const QString kSqlGuiasPersonalizado = QStringLiteral(
    "select distinct u.usu_001, u.usu_002 as Garcom, v.sit_001 as situacao, count(v.*) as QuantidadePedidos,\n"
    "       case when v.sit_001 = 1\n"
    "            then coalesce(sum(coalesce(v.ven_009, 0) + coalesce(v.desconto_total, 0) - coalesce(v.valor_comissao, 0)), 0.00)\n"
    "            else coalesce(sum(v.ven_009), 0) end as TotalVenda[MESA]\n"
    "  from venda v\n"
    "  left join usuarios u on u.usu_001 = v.id_guia\n"
    " where v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)\n"
    "   and v.sit_001 <> 2 and coalesce(v.flag_consumo, false) <> true and v.id_guia is not null[MESA_WHERE]\n"
    "   [WHERE1][WHERE2][WHERE3]\n"
    " group by u.usu_001, u.usu_002, v.sit_001[MESA_GROUP]\n"
    " order by Garcom, usu_001[MESA_ORDEM], situacao");

}  // namespace

// The first search is made here, after the shared constructor has built the controls. The
// customised constructor makes its own search later, once its memory table exists.
TfrmRelatorioVendasGuia::TfrmRelatorioVendasGuia(QWidget* owner) : TfrmRelatorioVendasGuia(owner, false) {
  FiltrarGuias();
}

// Builds the controls of both variants and opens the guide list, but loads no report rows. The
// flag is kept in personalizado_, because MontarSlip needs it to know which fields the rows have.
TfrmRelatorioVendasGuia::TfrmRelatorioVendasGuia(QWidget* owner, bool personalizado)
    : TfrmRelatorioModelo(owner,
                          personalizado ? QStringLiteral("Relatório de Vendas por Guia Personalizado")
                                        : QStringLiteral("Relatório de Vendas por Guia"),
                          QStringLiteral("Relatório de Guias")),
      personalizado_(personalizado) {
  setObjectName(personalizado ? QStringLiteral("frmRelatorioVendasGuiaPersonalizado")
                              : QStringLiteral("frmRelatorioVendasGuia"));
  FecharComEsc = true;
  resize(1000, 620);
  // CriarFiltrosPessoa sets the five member pointers, and ColocarFiltrosPessoa places what it
  // returns in the filter grid. The table number and the check box are added after these.
  rel::ColocarFiltrosPessoa(
      grFiltros,
      rel::CriarFiltrosPessoa(PnlDados, QStringLiteral("lkGuia"), {dtInicio, dtFim, edMovimento, lkGuia, btLimparGuia}),
      QStringLiteral("Guia"));
  edMesa = new QLineEdit(PnlDados);
  // Digits only, since AbrirGuias reads the table as a number and filters by it when it is above
  // 0.
  rel::SomenteDigitos(edMesa);
  ckDetalharGuia = new QCheckBox(QStringLiteral("Detalhar Guia"), PnlDados);
  AdicionarFiltro(edMesa, QStringLiteral("N° Mesa"), 5);
  grFiltros->addWidget(ckDetalharGuia, 1, 6, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 1, 7, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  lbComissao = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbComissao);
  lyTotais->addWidget(lbTotal);
  dbui::DBGridModel* m = cxGrid->gridModel();
  m->addColumn(QStringLiteral("Garcom"), QStringLiteral("Guia"));
  // Has to stay the second column, because MostrarColunaMesa addresses it by index 1. Its field
  // name is spelled as in the data shown: "mesa" in cdsDados, "Mesa" in the query. It starts
  // hidden because the first search is not split by table.
  m->addColumn(personalizado ? QStringLiteral("mesa") : QStringLiteral("Mesa"), QStringLiteral("N° Mesa")).Visible = false;
  m->addColumn(QStringLiteral("QuantidadePedidos"), QStringLiteral("Qtde. Pedidos"));
  m->addColumn(QStringLiteral("Comissao"), QStringLiteral("Comissão")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("TotalVenda"), QStringLiteral("Total Vendas")).DisplayFormat = QStringLiteral("0.00");
  m->columnsChanged();
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  lkGuia->Abrir(frmmenu().Conexao(),
                QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios where b_guia = true "
                               "order by usu_002"));
}

TfrmRelatorioVendasGuia::~TfrmRelatorioVendasGuia() = default;

namespace {
// Changing Visible alters only the column's setting; columnsChanged then tells the grid model that
// its columns are different.
void MostrarColunaMesa(dbui::DBGrid* grade, bool mostrar) {
  dbui::DBGridModel* m = grade->gridModel();
  m->Columns(1).Visible = mostrar;
  m->columnsChanged();
}
}  // namespace

// Hides the table column after the base class has done its part, so the hiding has the last word
// when the form appears.
void TfrmRelatorioVendasGuia::FormShow() {
  TfrmRelatorioModelo::FormShow();
  MostrarColunaMesa(cxGrid, false);
}

// Takes one of three paths: the plain list, the list by table of one guide, or a message when
// details are wanted without a guide. The table column is hidden at the start, as only
// FiltrarGuiasPorMesa shows it again.
void TfrmRelatorioVendasGuia::btFiltrarClick() {
  MostrarColunaMesa(cxGrid, false);
  if (!ckDetalharGuia->isChecked()) {
    FiltrarGuias();
    return;
  }
  if (lkGuia->Chave() > 0) {
    FiltrarGuiasPorMesa();
    return;
  }
  // No query runs on this path, so the rows of the last search stay, and the focus moves to the
  // field to fill in.
  ui::Aviso(QStringLiteral("Para pesquisar por Mesa, é obrigatório a seleção do Guia!"));
  lkGuia->setFocus();
}

// Opens qrRelatorio for both variants: personalizado picks the template and porMesa adds the table
// number to it. In the standard template the commission is calculated in SQL, with 10 % for a
// guide without a percentage: sales of 500.00 give 50.00. The customised template returns only the
// sales, and the commission is added in CopiarLinhas. There a closed sale of 100.00 with a
// discount of 5.00 and a commission of 10.00 counts as 95.00.
void TfrmRelatorioVendasGuia::AbrirGuias(bool porMesa, bool personalizado) {
  const int movimento = rel::NumeroDigitado(edMovimento);
  const int guia = lkGuia->Chave();
  // A typed table number counts only in the search by table; in the plain one it is taken as 0, so
  // neither its condition nor its value is added.
  const int mesa = porMesa ? rel::NumeroDigitado(edMesa) : 0;
  // The four MESA markers have to switch together: a selected v.ven_025 that is not grouped, or an
  // order by Mesa without that alias, would make the query fail. The closing bracket keeps
  // "[MESA]" from matching inside "[MESA_WHERE]".
  const QString sql = rel::PreencherMarcadores(
      personalizado ? kSqlGuiasPersonalizado : kSqlGuias,
      {{QStringLiteral("[MESA]"), porMesa ? QStringLiteral(", v.ven_025 as Mesa") : QString()},
       {QStringLiteral("[MESA_WHERE]"), porMesa ? QStringLiteral(" and v.ven_025 is not null") : QString()},
       {QStringLiteral("[MESA_GROUP]"), porMesa ? QStringLiteral(", v.ven_025") : QString()},
       {QStringLiteral("[MESA_ORDEM]"), porMesa ? QStringLiteral(", Mesa") : QString()},
       {QStringLiteral("[WHERE1]"), rel::Condicao(movimento > 0, QStringLiteral(" and v.id_caixa_abertura = :MOV"))},
       {QStringLiteral("[WHERE2]"), rel::Condicao(guia > 0, QStringLiteral(" and v.id_guia = :GUIA"))},
       {QStringLiteral("[WHERE3]"), rel::Condicao(mesa > 0, QStringLiteral(" and v.ven_025 = :MESA"))}});
  const auto p = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), p.inicio}, {QStringLiteral("FIM"), p.fim}};
  // Each value is bound under the same test that put its condition in the text, so parameters and
  // values agree in every combination of filters.
  if (movimento > 0) valores.push_back({QStringLiteral("MOV"), movimento});
  if (guia > 0) valores.push_back({QStringLiteral("GUIA"), guia});
  if (mesa > 0) valores.push_back({QStringLiteral("MESA"), mesa});
  AbrirRelatorio(*qrRelatorio, sql, valores);
}

// Works on the rows behind Dados, so it has to be called after they are loaded and, in the
// customised variant, copied.
void TfrmRelatorioVendasGuia::MostrarTotais() {
  const QVector<double> s = rel::SomarCampos(Dados(), {QStringLiteral("Comissao"), QStringLiteral("TotalVenda")});
  lbComissao->setText(txt::Format(QStringLiteral("Comissão R$ %.2f"), {s.value(0)}));
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {s.value(1)}));
}

void TfrmRelatorioVendasGuia::FiltrarGuias() {
  AbrirGuias(false, false);
  MostrarTotais();
}

// Shows the table column only after the rows by table are loaded, since the plain query has no
// such field.
void TfrmRelatorioVendasGuia::FiltrarGuiasPorMesa() {
  AbrirGuias(true, false);
  MostrarTotais();
  MostrarColunaMesa(cxGrid, true);
}

// Asks for the parking and agency amounts in a modal form, for the guide of the current row and
// the first day of the period. Both results are zeroed first, so closing the form without
// confirming returns 0 and 0. The caller has to make sure there is a current row.
void TfrmRelatorioVendasGuia::LancarConsumoGuia(double& estacionamento, double& agenciamento) {
  estacionamento = 0;
  agenciamento = 0;
  TfrmGuiaConsumo f(this);
  f.id_guia = Dados().FieldByName(QStringLiteral("usu_001")).AsInteger();
  f.data = QDateTime(dtInicio->date(), QTime(0, 0));
  ExibirModal(f);
  // The amounts are read while f still exists; it is destroyed when the method returns.
  if (f.Confirmou) {
    estacionamento = f.Estacionamento();
    agenciamento = f.Agenciamento();
  }
}

// Gathers header, amounts and all listed rows into one structure, from which CupomGuias makes the
// text. It only reads the data already loaded and runs no query of its own.
QString TfrmRelatorioVendasGuia::MontarSlip(bool porMesa, double estacionamento, double agenciamento) const {
  rel::SlipGuias s;
  s.cabecalho = rel::CabecalhoSessao(dtInicio->date(), dtFim->date());
  s.porMesa = porMesa;
  s.personalizado = personalizado_;
  s.estacionamento = estacionamento;
  s.agenciamento = agenciamento;
  db::DataSet& d = Dados();
  // The document and Pix data come from the current row and are read before the loop walks the
  // rows. Only the standard query selects these fields; the customised rows do not have them, so
  // their slip leaves the three texts unset.
  if (!personalizado_ && d.Active() && !d.IsEmpty()) {
    s.cpf = d.FieldByName(QStringLiteral("cpf")).AsString();
    s.tipoPix = d.FieldByName(QStringLiteral("TipoPix")).AsString();
    s.chavePix = d.FieldByName(QStringLiteral("chave_pix")).AsString();
  }
  // The same two spellings as in the grid column, one for each source of rows.
  const QString campoMesa = personalizado_ ? QStringLiteral("mesa") : QStringLiteral("Mesa");
  rel::PercorrerLinhas(d, [&](db::DataSet& q) {
    // The table field is read only for a slip by table, because the plain query does not select
    // it; otherwise the line carries 0.
    s.linhas.push_back({q.FieldByName(QStringLiteral("Garcom")).AsString(),
                        porMesa ? q.FieldByName(campoMesa).AsInteger() : 0,
                        q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(),
                        q.FieldByName(QStringLiteral("Comissao")).AsFloat()});
  });
  return rel::CupomGuias(s);
}

QString TfrmRelatorioVendasGuia::ImprimirGuias(double estacionamento, double agenciamento) const {
  return MontarSlip(false, estacionamento, agenciamento);
}

QString TfrmRelatorioVendasGuia::ImprimirGuiasPorMesa(double estacionamento, double agenciamento) const {
  return MontarSlip(true, estacionamento, agenciamento);
}

// Does nothing without a current row. Cancelling the consumption form does not stop the printing,
// which goes on with both amounts at 0; only a refusal of the open-tables question does.
void TfrmRelatorioVendasGuia::btImprimirClick() {
  if (!TemLinhaAtual()) return;
  double estacionamento = 0, agenciamento = 0;
  LancarConsumoGuia(estacionamento, agenciamento);
  auto q = NovaQuery();
  // Finds the tables that still point to a sale of this guide. The condition on v.id_guia also
  // drops tables whose sale is not found, despite the outer join.
  q->SQL.setText(QStringLiteral("select m.mes_001, m.id_venda from mesa m left outer join venda v on v.ven_001 = m.id_venda "
                                "where m.id_venda is not null and v.id_guia = :GUIA"));
  q->ParamByName(QStringLiteral("GUIA")).setValue(Dados().FieldByName(QStringLiteral("usu_001")).AsInteger());
  q->Open();
  // Without open tables the question is skipped. With two of them the user is asked about "2
  // mesa(s)", and a refusal leaves before the slip is built.
  if (!q->IsEmpty() &&
      !Pergunta(txt::Format(QStringLiteral("Existe %d mesa(s) em aberto. Deseja Imprimir?"), {QVariant(static_cast<int>(q->RecordCount()))})))
    return;
  // The check box decides between one line per listed table and lines without a table number.
  const QString slip = ckDetalharGuia->isChecked() ? ImprimirGuiasPorMesa(estacionamento, agenciamento)
                                                   : ImprimirGuias(estacionamento, agenciamento);
  rel::ImprimirSlip(slip);
}

// ================================================================ the customised variant

TfrmRelatorioVendasGuiaPersonalizado::TfrmRelatorioVendasGuiaPersonalizado(QWidget* owner)
    : TfrmRelatorioVendasGuia(owner, true) {
  // Created before the first search, since CopiarLinhas writes to it. It has no document or Pix
  // fields, which is why MontarSlip skips them in this variant.
  cdsDados = std::make_shared<db::MemTable>();
  cdsDados->addField(QStringLiteral("usu_001"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("Garcom"), db::FieldType::String, 100);
  cdsDados->addField(QStringLiteral("mesa"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("QuantidadePedidos"), db::FieldType::Integer);
  cdsDados->addField(QStringLiteral("Comissao"), db::FieldType::Float);
  cdsDados->addField(QStringLiteral("TotalVenda"), db::FieldType::Float);
  cdsDados->CreateDataSet();
  // From here on the grid shows the recalculated rows, and qrRelatorio is only their source.
  dsRelatorio->setDataSet(cdsDados);
  FiltrarGuias();
}

TfrmRelatorioVendasGuiaPersonalizado::~TfrmRelatorioVendasGuiaPersonalizado() = default;

// The order matters: the query is opened, its rows are recalculated into cdsDados, and only then
// are the totals taken. Summing earlier would show the amounts of the previous search.
void TfrmRelatorioVendasGuiaPersonalizado::FiltrarGuias() {
  AbrirGuias(false, true);
  CopiarLinhas(false);
  MostrarTotais();
}

// The same steps as in FiltrarGuias, with the table number kept in each row and its column shown
// at the end.
void TfrmRelatorioVendasGuiaPersonalizado::FiltrarGuiasPorMesa() {
  AbrirGuias(true, true);
  CopiarLinhas(true);
  MostrarTotais();
  MostrarColunaMesa(cxGrid, true);
}

// Rebuilds cdsDados from the open query, one row for each row read. The argument has to be the
// same as the one given to AbrirGuias, because it says whether the query has a Mesa field to read.
void TfrmRelatorioVendasGuiaPersonalizado::CopiarLinhas(bool porMesa) {
  const double percentual = LerMesasGuiaPercentualComissaoPerso();
  const double mostrar = LerMesasGuiaPercentualComissaoMostrar();
  db::MemTable& t = *cdsDados;
  t.DisableControls();
  // Empties the table so that a new search replaces the old rows instead of adding to them. The
  // controls stay disabled until the copy ends, so the grid does not follow every row.
  t.EmptyDataSet();
  rel::PercorrerLinhas(*qrRelatorio, [&](db::DataSet& q) {
    // The id picks the calculation below and is also stored in the row, where printing reads it
    // back to ask for the consumption and look for open tables.
    const int guia = q.FieldByName(QStringLiteral("usu_001")).AsInteger();
    // Type-1 guides earn the configured share, the others 10 % shown at ten times it.
    const rel::ComissaoMostrada c =
        ComissionamentoTipo1(guia)
            ? rel::CalcularComissaoMostrada(q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(), percentual, mostrar)
            : rel::CalcularComissaoMostrada(q.FieldByName(QStringLiteral("TotalVenda")).AsFloat(), 10, 10);
    t.Append();
    t.FieldByName(QStringLiteral("usu_001")).setValue(guia);
    t.FieldByName(QStringLiteral("Garcom")).setValue(q.FieldByName(QStringLiteral("Garcom")).AsString());
    // In the plain search the source has no table field, so 0 is stored.
    t.FieldByName(QStringLiteral("mesa")).setValue(porMesa ? q.FieldByName(QStringLiteral("Mesa")).AsInteger() : 0);
    t.FieldByName(QStringLiteral("QuantidadePedidos")).setValue(q.FieldByName(QStringLiteral("QuantidadePedidos")).AsInteger());
    // Both amounts come from the calculation and not from the query, so grid, totals and slip show
    // the same figures.
    t.FieldByName(QStringLiteral("Comissao")).setValue(c.comissao);
    t.FieldByName(QStringLiteral("TotalVenda")).setValue(c.totalVenda);
    t.Post();
  });
  // Puts the cursor on the first guide before the grid is switched on again; the current row
  // decides which guide btImprimirClick works on.
  t.First();
  t.EnableControls();
}
