/*
 * Shows what each payment method brought in during a period and its share of the whole, on screen
 * and as a printed report. The constructor builds the filters, the grid columns and the buttons
 * and sets a starting period. The filter button runs the query into qrRelatorio and notes the
 * dates it used; printing then builds its table from those same rows and dates without a second
 * query. A filter therefore has to run before a print has rows to show.
 */
#include "reports/forms/TfrmRelatorioABCPagamentos.h"

#include "platform/app/Clock.h"
#include "reports/FormularioRelatorio.h"
#include "shell/Projeto.h"

namespace {

// The payments of the closed sales of the period per payment method, with
// each method's share of all of them (0 when they add up to 0). Payments whose
// method is missing count in the total but show in no row.
const QString kSql = QStringLiteral(
    "select fp.for_001 as id_forma, fp.for_002 as descricao_forma,\n"
    "       sum(evi.ite_003) as total_valor,\n"
    "       coalesce((sum(evi.ite_003)/nullif(sub.somatoria, 0))*100, 0) as percent\n"
    "  from venda v\n"
    "  join encerravenda ev on ev.ven_001 = v.ven_001 and ev.emp_001 = v.emp_001\n"
    "  join encerravendaitem evi on evi.enc_001 = ev.enc_001 and evi.emp_001 = ev.emp_001\n"
    "  join formapgto fp on evi.id_formapgto=fp.for_001 and fp.emp_001 = evi.emp_001\n"
    "  join (select sum(evi.ite_003) as somatoria\n"
    "          from venda v\n"
    "          join encerravenda ev on ev.ven_001 = v.ven_001 and ev.emp_001 = v.emp_001\n"
    "          join encerravendaitem evi on evi.enc_001 = ev.enc_001 and evi.emp_001 = ev.emp_001\n"
    "         where v.sit_001=1 and v.ven_004 >=:dtini and  v.ven_004 <= :dtfim and v.emp_001 = :emp) sub on true\n"
    " where v.sit_001=1\n"
    "   and v.ven_004 >=:dtini and  v.ven_004 <= :dtfim\n"
    "   and v.emp_001 = :emp\n"
    " group by fp.for_001, fp.for_002, sub.somatoria\n"
    " order by fp.for_001");

}  // namespace

// Only sets up the screen: the constructor itself opens no query, so the rows come with the first
// filter.
TfrmRelatorioABCPagamentos::TfrmRelatorioABCPagamentos(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório Curva ABC de Pagamentos"),
                          QStringLiteral("Relatório Curva ABC de Pagamentos")) {
  setObjectName(QStringLiteral("frmRelatorioABCPagamentos"));
  resize(900, 600);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Início"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Fim"), 1);
  grFiltros->addWidget(btFiltrar, 0, 2, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("id_forma"), QStringLiteral("id_forma"));
    m->addColumn(QStringLiteral("descricao_forma"), QStringLiteral("descricao_forma"));
    // The field names given here must match the aliases in kSql. percent arrives already
    // multiplied by 100: a method with 250 out of 1000 comes as 25 and shows as 25.00.
    m->addColumn(QStringLiteral("total_valor"), QStringLiteral("total_valor")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("percent"), QStringLiteral("percent")).DisplayFormat = QStringLiteral("##0.00");
    m->columnsChanged();
  }
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });

  // The starting period runs from the first of the current month to today: opened on the 17th, it
  // covers the 1st to the 17th.
  const QDate hoje = app::agora().date();
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
}

TfrmRelatorioABCPagamentos::~TfrmRelatorioABCPagamentos() = default;

void TfrmRelatorioABCPagamentos::btFiltrarClick() {
  // Midnight of the day after the end, compared with <=: its first instant counts.
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::FimExclusivo, dtInicio->date(), dtFim->date());
  // The same three parameters serve both the outer query and the subquery for the total, so each
  // share is measured against the same period and company as its row. For an end date of 31 March,
  // dtfim is 1 April at 00:00.
  AbrirRelatorio(*qrRelatorio, kSql,
                 {{QStringLiteral("emp"), Projeto.iEmp},
                  {QStringLiteral("dtini"), QDateTime(periodo.inicio.toDate(), QTime(0, 0))},
                  {QStringLiteral("dtfim"), QDateTime(periodo.fim.toDate(), QTime(0, 0))}});
  // Kept only once the query has opened, so the printed period describes the rows on hand even if
  // the date fields are changed afterwards.
  inicioFiltrado_ = dtInicio->date();
  fimFiltrado_ = dtFim->date();
}

rel::Relatorio TfrmRelatorioABCPagamentos::MontarRelatorio() {
  rel::Relatorio r(QStringLiteral("RELATÓRIO CURVA ABC DE PAGAMENTOS"));
  r.variaveis[QStringLiteral("sPeriodo")] = rel::TextoPeriodo(inicioFiltrado_, fimFiltrado_);
  r.cabecalho << QStringLiteral("Período: [sPeriodo]");
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.rotuloTotal = QStringLiteral("TOTAL");
  t.textoVazio = QString();
  // The final true adds a column to the total row. The shares can add up to less than 100 there,
  // since payments without a method count in the divisor but have no row.
  t.colunas = {{QStringLiteral("Código"), QStringLiteral("id_forma"), 0.7, rel::Formato::Inteiro},
               {QStringLiteral("Forma de pagamento"), QStringLiteral("descricao_forma"), 2.5},
               {QStringLiteral("Total Venda"), QStringLiteral("total_valor"), 1.2, rel::Formato::Reais, true},
               {QStringLiteral("% Total"), QStringLiteral("percent"), 0.8, rel::Formato::Moeda, true}};
  t.carregar(*qrRelatorio);
  // The form goes on using this query after the report is built, so it is left on its first row.
  qrRelatorio->First();
  return r;
}

void TfrmRelatorioABCPagamentos::btImprimirClick() {
  // The report is handed over as a function, not as a finished object; VisualizarLinhas also gets
  // the message for a period without rows.
  VisualizarLinhas(QStringLiteral("Sem dados no período selecionado!"), [this] { return MontarRelatorio(); });
}
