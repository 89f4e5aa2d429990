/*
 * Shows sales grouped by month between two typed months. The constructor builds the two month
 * fields and fills them with January and the current month of this year, then calls Criar. The
 * overrides give the base class the grouped SQL, its parameter names, the period and the texts to
 * print. Both fields pass through PrimeiroDiaMes before they become the limits of the query.
 */
#include "reports/forms/TfrmRelatorioVendasAnual.h"

#include <stdexcept>

#include "platform/app/Clock.h"

namespace {

// The key is the month's "MM/YYYY" text and the rows come in its order.
const QString kSql = TfrmRelatorioVendasPeriodo::SqlAgrupado(QStringLiteral("to_char(v.ven_004, 'MM/YYYY')"),
                                                             QStringLiteral(":DATAINI"), QStringLiteral(":DATAFIM"));

// Goes to the first of the next month and back one day, so month lengths and leap years need no
// table: 01/02/2024 gives 01/03/2024, then 29/02/2024 at 23:59:59.999. The argument has to be day
// 1 of its month.
QDateTime FimDoMes(const QDate& primeiroDia) {
  return QDateTime(primeiroDia.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
}

}  // namespace

TfrmRelatorioVendasAnual::TfrmRelatorioVendasAnual(QWidget* owner)
    : TfrmRelatorioVendasPeriodo(owner, QStringLiteral("Relatório de Vendas Mensal"), QStringLiteral("Mes"),
                                 QStringLiteral("Qtde. Vendas"), false) {
  setObjectName(QStringLiteral("frmRelatorioVendasAnual"));
  edMesInicial = new QLineEdit(PnlDados);
  edMesFinal = new QLineEdit(PnlDados);
  for (QLineEdit* e : {edMesInicial, edMesFinal}) {
    // The mask admits digits only but does not limit the month: "13/2024" can be typed and is
    // refused later by PrimeiroDiaMes.
    e->setInputMask(QStringLiteral("99/9999;_"));
    e->setMaximumWidth(110);
  }
  AdicionarFiltro(edMesInicial, QStringLiteral("Mês Inicial"), 0);
  AdicionarFiltro(edMesFinal, QStringLiteral("Mês Final"), 1);
  grFiltros->addWidget(btFiltrar, 0, 2, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  const QDate hoje = app::agora().date();
  edMesInicial->setText(QStringLiteral("01/") + QString::number(hoje.year()));
  edMesFinal->setText(hoje.toString(QStringLiteral("MM/yyyy")));
  // Comes last because Periodo and TextosPeriodo read both fields, which must exist by then.
  Criar();
}

TfrmRelatorioVendasAnual::~TfrmRelatorioVendasAnual() = default;

QDate TfrmRelatorioVendasAnual::PrimeiroDiaMes(const QString& mes) {
  const QString texto = QStringLiteral("01/") + mes.trimmed();
  const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) throw std::runtime_error(QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
  return d;
}

QPair<QDateTime, QDateTime> TfrmRelatorioVendasAnual::Periodo() const {
  const QDate inicio = PrimeiroDiaMes(edMesInicial->text());
  const QDate fim = PrimeiroDiaMes(edMesFinal->text());
  return {QDateTime(inicio, QTime(0, 0)), FimDoMes(fim)};
}

QString TfrmRelatorioVendasAnual::SqlVendas() const { return kSql; }

QPair<QString, QString> TfrmRelatorioVendasAnual::ParametrosPeriodo() const {
  return {QStringLiteral("DATAINI"), QStringLiteral("DATAFIM")};
}

QString TfrmRelatorioVendasAnual::TituloRelatorio() const { return QStringLiteral("RELATÓRIO DE VENDAS MENSAL"); }

QPair<QString, QString> TfrmRelatorioVendasAnual::TextosPeriodo() const {
  return {edMesInicial->text(), edMesFinal->text()};
}
