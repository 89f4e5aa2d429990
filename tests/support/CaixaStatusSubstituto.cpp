/*
 * Writes each step of a fake form's life into a record that the test owns: creation, the calls
 * made on it and destruction. The destructor still appends to that record, so it must outlive the
 * form.
 */
#include "CaixaStatusSubstituto.h"

#include <QDateTime>
#include <stdexcept>

namespace kvtest {

CaixaStatusSubstituto::CaixaStatusSubstituto(QWidget* owner, RegistroCaixaStatus& registro)
    : QDialog(owner), r_(registro) {
  r_.chamadas << QStringLiteral("criado");
}

CaixaStatusSubstituto::~CaixaStatusSubstituto() { r_.chamadas << QStringLiteral("liberado"); }

QString CaixaStatusSubstituto::TextoConsulta(const QString& nome) const { return QStringLiteral("<") + nome + QStringLiteral(">"); }

void CaixaStatusSubstituto::AbrirCaixaSql(const QString& sql, const QVariantMap& valores) {
  r_.chamadas << QStringLiteral("sql:") + sql;
  QStringList v;
  // QVariantMap iterates in key order, so the line comes out the same however the caller filled
  // the map. Dates keep their milliseconds, as in "fim=2024-01-31 23:59:59.000".
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
    const QVariant& x = it.value();
    v << it.key() + QLatin1Char('=') +
             (x.typeId() == QMetaType::QDateTime ? x.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                                                 : x.toString());
  }
  r_.chamadas << QStringLiteral("valores:") + v.join(QLatin1Char(';'));
}

void CaixaStatusSubstituto::ImprimeRelatorioDetalhadoCaixa(int pIdCaixa) {
  r_.chamadas << QStringLiteral("detalhado:%1").arg(pIdCaixa);
  // Thrown after recording, so a failed output still shows in chamadas.
  if (r_.falharSaida) throw std::runtime_error("falha na impressora");
}

void CaixaStatusSubstituto::RelatorioFechamentoWhats(bool pGerarPdf) {
  r_.chamadas << QStringLiteral("fechamento:%1").arg(pGerarPdf ? QStringLiteral("pdf") : QStringLiteral("preview"));
  if (r_.falharSaida) throw std::runtime_error("falha no relatório");
  // Called for the preview too; the hook tells them apart by the flag.
  if (r_.aoGerarPdf) r_.aoGerarPdf(pGerarPdf);
}

}  // namespace kvtest
