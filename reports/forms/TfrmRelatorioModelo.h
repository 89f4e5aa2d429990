#pragma once
// The panel layout every management report form shares: the title strip,
// the filter panel with its "Filtrar" button, the read-only grid over the
// report's query, a line of totals under it and the buttons. A report form
// derives from it, puts its filters in with AdicionarFiltro, its columns into
// cxGrid, and implements btFiltrarClick; AbrirRelatorio opens the query with
// its SQL text and bound values.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

class TfrmRelatorioModelo : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmRelatorioModelo(QWidget* owner, const QString& caption, const QString& titulo);
  ~TfrmRelatorioModelo() override;

  QGridLayout* grFiltros;
  QHBoxLayout* lyTotais;
  TBotaoPainel* btFiltrar;
  std::shared_ptr<db::Query> qrRelatorio;
  dbui::DataSource* dsRelatorio;
  dbui::DBGrid* cxGrid;

  virtual void btFiltrarClick() = 0;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  bool TemLinhas() const { return qrRelatorio->Active() && !qrRelatorio->IsEmpty(); }

 protected:
  // A filter control with its caption above it, in the filter panel's column.
  void AdicionarFiltro(QWidget* controle, const QString& rotulo, int coluna);
  // A label of the line of totals, named `nome`, after the ones added before.
  QLabel* AdicionarTotal(const QString& nome);
  // Closes the query, sets the SQL text, gives the named parameters their values and opens it.
  static void AbrirRelatorio(db::Query& q, const QString& sql, const QVector<QPair<QString, QVariant>>& valores);
  // The report of the listed rows in the preview; with no row (or before any
  // "Filtrar") the report's "no data" message in its place.
  void VisualizarLinhas(const QString& semDados, const std::function<rel::Relatorio()>& montar);
  // Esc closes the form (from any of its controls).
  bool FecharComEsc = false;
};
