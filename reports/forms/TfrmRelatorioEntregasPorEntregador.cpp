/*
 * Turns the courier, cash session and day filters into one aggregated query and shows its rows in
 * the grid or on a printed slip. The constructor builds the controls and loads the first listing;
 * after that btFiltrarClick rebuilds the SQL and reopens qrRelatorio. MontarSlip walks that same
 * query for the slip, so printing does not go back to the database for its rows. Grid and slip
 * share the query's cursor, which is why MontarSlip freezes the controls while it reads.
 */
#include "reports/forms/TfrmRelatorioEntregasPorEntregador.h"

#include <QMouseEvent>

#include "platform/app/Clock.h"
#include "reports/Slip.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// Every company's closed deliveries; [WHERE1] the cash session, [WHERE2] the
// courier. The end text is the day's last instant.
const QString kSql = QStringLiteral(
    "select u.usu_002 as nome_entregador,\n"
    "       sum(v.ven_009) as totalvenda,\n"
    "       count(*) as quantidadeentregas,\n"
    "       sum(coalesce(v.ven_008, 0.0) - coalesce(v.valor_couvert_f, 0.0) - coalesce(v.valor_couvert_m, 0.0)) as totaltaxas,\n"
    "       sum(v.ven_009) / count(*) as mediavalor,\n"
    "       sum(coalesce(v.ven_008, 0.0) - coalesce(v.valor_couvert_f, 0.0) - coalesce(v.valor_couvert_m, 0.0)) / count(*) as mediataxa,\n"
    "       date_trunc('second', coalesce(sum(v.data_entrega - v.data_saida), interval '0') / count(*)) as mediatempoentrega\n"
    "  from venda v\n"
    "  left join usuarios u on u.usu_001 = v.id_entregador\n"
    " where v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)\n"
    "   and v.ven_024 = 'D' and v.sit_001 = 1\n"
    "   [WHERE1]\n"
    "   [WHERE2]\n"
    " group by u.usu_002\n"
    " order by u.usu_002");

}  // namespace

// The order matters: the closing btFiltrarClick reads all four filters and fills the grid, so the
// controls, their start values and the columns must be in place before it.
TfrmRelatorioEntregasPorEntregador::TfrmRelatorioEntregasPorEntregador(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatórios de Entregas por Entregador"),
                          QStringLiteral("Entregas por Entregador")) {
  setObjectName(QStringLiteral("frmRelatorioEntregasPorEntregador"));
  FecharComEsc = true;
  resize(900, 600);

  lkEntregador = new rel::TLookupLista(PnlDados);
  lkEntregador->setObjectName(QStringLiteral("lkEntregador"));
  edCaixa = new QLineEdit(PnlDados);
  edCaixa->setObjectName(QStringLiteral("edCaixa"));
  rel::SomenteDigitos(edCaixa);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  AdicionarFiltro(lkEntregador, QStringLiteral("Entregador"), 0);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 1);
  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 2);
  AdicionarFiltro(dtFim, QStringLiteral("à"), 3);
  grFiltros->addWidget(btFiltrar, 0, 4, Qt::AlignBottom);
  grFiltros->setColumnStretch(0, 1);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("nome_entregador"), QStringLiteral("Entregador"));
    m->addColumn(QStringLiteral("quantidadeentregas"), QStringLiteral("Quantidade"));
    m->addColumn(QStringLiteral("totaltaxas"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("mediataxa"), QStringLiteral("Média")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("mediatempoentrega"), QStringLiteral("Tempo Médio"));
    m->columnsChanged();
  }
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  lkEntregador->Abrir(frmmenu().Conexao(), rel::SqlEntregadoresAtivos());
  // Zero adds no cash session condition, so the first listing covers every session of today.
  edCaixa->setText(QStringLiteral("0"));
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  btFiltrarClick();
}

TfrmRelatorioEntregasPorEntregador::~TfrmRelatorioEntregasPorEntregador() = default;

// A press that reaches the form itself reloads the listing with the current filters, after the
// base class has handled the event.
void TfrmRelatorioEntregasPorEntregador::mousePressEvent(QMouseEvent* e) {
  TfrmRelatorioModelo::mousePressEvent(e);
  executar([this] { FormClick(); });
}

void TfrmRelatorioEntregasPorEntregador::btFiltrarClick() {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const int entregador = lkEntregador->Chave();
  // With cash session 0 and courier 7, [WHERE1] drops out and [WHERE2] becomes " and
  // v.id_entregador = :id_entregador".
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE1]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.id_caixa_abertura = :id_caixa"))},
             {QStringLiteral("[WHERE2]"),
              rel::Condicao(entregador > 0, QStringLiteral(" and v.id_entregador = :id_entregador"))}});
  // The limits go in as text with the time, which is what the casts to timestamp in kSql expect.
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  // These two tests must stay the same as those that fill the markers: a value is passed only when
  // the SQL text contains its parameter.
  if (caixa > 0) valores.push_back({QStringLiteral("id_caixa"), caixa});
  if (entregador > 0) valores.push_back({QStringLiteral("id_entregador"), entregador});
  AbrirRelatorio(*qrRelatorio, sql, valores);
}

// Only exactly 32 selects the narrow layout; any other width gives 48. The column widths have to
// add up to the paper: 20 + 5 + 7 = 32 and 31 + 7 + 10 = 48. The heading texts are spaced to the
// same stops, so change both together.
QString TfrmRelatorioEntregasPorEntregador::MontarSlip(int colunas) const {
  const bool estreito = colunas == 32;
  rel::Slip s;
  s.colunas = estreito ? 32 : 48;
  s.empresa = rel::NomeFantasiaEmpresa();
  s.operador = Projeto.sUsuario;
  s.agora = app::agora();
  s.titulo = QStringLiteral("ENTREGAS POR ENTREGADOR");
  s.inicio = dtInicio->date();
  s.fim = dtFim->date();
  s.cabecalhoColunas = estreito ? QStringLiteral("ENTREGADOR          QTDE.  TOTAL")
                                : QStringLiteral("ENTREGADOR                       QTDE.     TOTAL");
  s.colunasLinha = {{estreito ? 20 : 31, QStringLiteral("E")},
                    {estreito ? 5 : 7, QStringLiteral("D")},
                    {estreito ? 7 : 10, QStringLiteral("D")}};
  long long quantidade = 0;
  double taxas = 0;
  db::Query& q = *qrRelatorio;
  // The grid shows this same query, so its updates are held while the loop moves the cursor.
  // Afterwards the cursor stands on the first row, not on the one selected before.
  q.DisableControls();
  for (q.First(); !q.Eof(); q.Next()) {
    const long long n = q.FieldByName(QStringLiteral("quantidadeentregas")).AsLargeInt();
    const double t = q.FieldByName(QStringLiteral("totaltaxas")).AsFloat();
    s.linhas.push_back({q.FieldByName(QStringLiteral("nome_entregador")).AsString(), QString::number(n),
                        rel::NumeroSlip(t)});
    quantidade += n;
    // The money on the slip is the delivery fee without couvert (totaltaxas), not the value of the
    // sales. Couriers with 12.50 and 7.50 give a general total of 20.00.
    taxas += t;
  }
  q.First();
  q.EnableControls();
  s.totais = {QStringLiteral("TOTAL QTDE.: ") + QString::number(quantidade),
              QStringLiteral("TOTAL GERAL: ") + rel::MoedaSlip(taxas)};
  return rel::ComporSlip(s);
}

// With no rows listed nothing is printed and no message appears. The printer's width decides the
// layout MontarSlip uses.
void TfrmRelatorioEntregasPorEntregador::btImprimirClick() {
  if (!TemLinhas()) return;
  rel::ImprimirSlip(MontarSlip(rel::LarguraSlipCaixa()));
}

void TfrmRelatorioEntregasPorEntregador::btCancelarClick() { Close(); }
