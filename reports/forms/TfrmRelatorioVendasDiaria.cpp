/*
 * Shows sales grouped by day between two dates. The constructor creates the date fields, sets them
 * from the first of the current month to today and then calls Criar. The overrides supply the base
 * class with the SQL, the parameter names, the period and the texts to print.
 */
#include "reports/forms/TfrmRelatorioVendasDiaria.h"

#include "platform/app/Clock.h"
#include "reports/FormularioRelatorio.h"

namespace {

// The cast drops the time, so sales at 09:00 and 21:00 of one day fall in the same group. The
// names after the colons have to match those ParametrosPeriodo returns.
const QString kSql = TfrmRelatorioVendasPeriodo::SqlAgrupado(QStringLiteral("cast(v.ven_004 as date)"),
                                                             QStringLiteral(":INI"), QStringLiteral(":FIM"));

}  // namespace

TfrmRelatorioVendasDiaria::TfrmRelatorioVendasDiaria(QWidget* owner)
    : TfrmRelatorioVendasPeriodo(owner, QStringLiteral("Relatório de Vendas Diarias"), QStringLiteral("Data"),
                                 QStringLiteral("Qtde Vendas"), true) {
  setObjectName(QStringLiteral("frmRelatorioVendasDiaria"));
  dtInicial = rel::NovoCampoData(PnlDados);
  dtFinal = rel::NovoCampoData(PnlDados);
  AdicionarFiltro(dtInicial, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFinal, QStringLiteral("Data Final"), 1);
  grFiltros->addWidget(btFiltrar, 0, 2, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  const QDate hoje = app::agora().date();
  dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFinal->setDate(hoje);
  // Called after the dates are set, since Periodo and TextosPeriodo read them.
  Criar();
}

TfrmRelatorioVendasDiaria::~TfrmRelatorioVendasDiaria() = default;

QPair<QDateTime, QDateTime> TfrmRelatorioVendasDiaria::Periodo() const {
  const auto p = rel::LimitesPeriodo(rel::Periodo::DataHora, dtInicial->date(), dtFinal->date());
  return {p.inicio.toDateTime(), p.fim.toDateTime()};
}

QString TfrmRelatorioVendasDiaria::SqlVendas() const { return kSql; }

QPair<QString, QString> TfrmRelatorioVendasDiaria::ParametrosPeriodo() const {
  return {QStringLiteral("INI"), QStringLiteral("FIM")};
}

QString TfrmRelatorioVendasDiaria::TituloRelatorio() const { return QStringLiteral("RELATÓRIO DE VENDAS DIÁRIAS"); }

QPair<QString, QString> TfrmRelatorioVendasDiaria::TextosPeriodo() const {
  return {dtInicial->date().toString(QStringLiteral("dd/MM/yyyy")), dtFinal->date().toString(QStringLiteral("dd/MM/yyyy"))};
}
