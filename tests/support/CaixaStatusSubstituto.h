#pragma once
// A stand-in for the cash status form where a report creates it by class
// name: it answers its query texts with their names, records the SQL and the
// values qrCaixa was opened with and every output called, and can fail an
// output or write the closing summary's PDF file.
#include <QDialog>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace kvtest {

struct RegistroCaixaStatus {
  QStringList chamadas;   // "criado", "sql:<text>", "valores:<name=value;...>", outputs, "liberado"
  bool falharSaida = false;
  std::function<void(bool)> aoGerarPdf;  // RelatorioFechamentoWhats(true): writes the file, when set
};

class CaixaStatusSubstituto : public QDialog {
  Q_OBJECT
 public:
  CaixaStatusSubstituto(QWidget* owner, RegistroCaixaStatus& registro);
  ~CaixaStatusSubstituto() override;
  Q_INVOKABLE QString TextoConsulta(const QString& nome) const;
  Q_INVOKABLE void AbrirCaixaSql(const QString& sql, const QVariantMap& valores);
  Q_INVOKABLE void ImprimeRelatorioDetalhadoCaixa(int pIdCaixa);
  Q_INVOKABLE void RelatorioFechamentoWhats(bool pGerarPdf);

 private:
  RegistroCaixaStatus& r_;
};

}  // namespace kvtest
