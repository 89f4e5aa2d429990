#pragma once
// "Visualização do relatório": the pages of a report as they will print, with
// "Imprimir" (to the printer queue the report was opened for), the exports
// "PDF" and "Excel" (the report's list as a spreadsheet, through the one
// spreadsheet writer) and "Fechar".
#include <QString>

#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

class QScrollArea;
class QVBoxLayout;

class TfrmVisualizaRelatorio : public TfrmModelo {
  Q_OBJECT

 public:
  TfrmVisualizaRelatorio(QWidget* owner, rel::Relatorio relatorio, const QString& fila);

  QScrollArea* sbPaginas = nullptr;
  TBotaoPainel* btImprimir = nullptr;
  TBotaoPainel* btFechar = nullptr;
  TBotaoPainel* btPdf = nullptr;
  TBotaoPainel* btExcel = nullptr;

  void btImprimirClick();
  void btFecharClick();
  // Ask for the file (save dialog) and write it; a cancelled dialog writes nothing.
  void btPdfClick();
  void btExcelClick();

  const rel::Relatorio& relatorio() const { return relatorio_; }
  const QString& fila() const { return fila_; }
  int quantidadePaginas() const { return paginas_; }

 private:
  rel::Relatorio relatorio_;
  QString fila_;
  int paginas_ = 0;
};
