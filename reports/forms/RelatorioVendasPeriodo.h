#pragma once
// The daily and the monthly sales forms are twins: the sales of the session
// company that were made (shell/ValorVenda.h: the states the sale list counts),
// each worth its value with the service and delivery fees once, totalled per
// day or per month (gross, count), their courtesy payments taken off the gross
// (net), the average ticket to the cent, three labels of period totals (the
// sums of the rows) and an A4 report.
// The rows live in an in-memory table that the grid and the report read. A
// form says how its period is bounded, how a row's key is grouped, read and
// bounded, and what its report is called.
#include <QLabel>
#include <QPair>
#include <memory>

#include "platform/db/MemTable.h"
#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioVendasPeriodo : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  ~TfrmRelatorioVendasPeriodo() override;

  std::shared_ptr<db::MemTable> cdsDados;  // data, totalvenda, qtdevendas, cortesia, totalliquido, ticketmedio
  QLabel* lbQuantidade;
  QLabel* lbTotal;
  QLabel* lbCortesia;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override;
  void btImprimirClick();
  void btCancelarClick() { Close(); }

  // The average ticket: the net total per sale, to the cent (halves to even),
  // as every report computes it; 0 without sales.
  static double TicketMedio(double totalLiquido, long long quantidade);
  // The grouped query of the made sales of :EMP between the two bounds:
  // data (the key), totalvenda, qtdevendas, cortesia.
  static QString SqlAgrupado(const QString& chave, const QString& inicio, const QString& fim);
  // The A4 report of the listed rows.
  rel::Relatorio MontarRelatorio();

 protected:
  TfrmRelatorioVendasPeriodo(QWidget* owner, const QString& caption, const QString& colunaChave,
                             const QString& colunaQuantidade, bool chaveData);
  // Builds the in-memory table; the derived form calls it once its period
  // controls hold their defaults, and then filters.
  void Criar();

  // The period's first and last instants; raises when a field is no valid date.
  virtual QPair<QDateTime, QDateTime> Periodo() const = 0;
  // The grouped query over :<param> bounds (named by ParametrosPeriodo).
  virtual QString SqlVendas() const = 0;
  virtual QPair<QString, QString> ParametrosPeriodo() const = 0;
  virtual QString TituloRelatorio() const = 0;
  // The start and end as the report shows them (sINI, sFIM).
  virtual QPair<QString, QString> TextosPeriodo() const = 0;

 private:
  bool chaveData_;
};
