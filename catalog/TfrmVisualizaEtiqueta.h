#pragma once
// TfrmVisualizaEtiqueta ("Visualizar Etiquetas"): the preview of a label print.
// It shows the pages as they print and sends them to a printer chosen in the
// print dialog ("Imprimir"), or opens the PDF written for them in the system's
// viewer ("Abrir PDF").
#include <QLabel>
#include <QScrollArea>

#include "catalog/LayoutEtiqueta.h"
#include "shell/forms/TfrmModelo.h"

class TfrmVisualizaEtiqueta : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmVisualizaEtiqueta(QWidget* owner, ImpressaoEtiquetas impressao, QString arquivoPdf);

  QScrollArea* sbPaginas;
  QLabel* lbPaginas;  // "<n> página(s)"
  TBotaoPainel* btImprimir;
  TBotaoPainel* btAbrirPdf;
  TBotaoPainel* btFechar;

  const ImpressaoEtiquetas& Impressao() const { return impressao_; }

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btImprimirClick();
  void btAbrirPdfClick();
  void btFecharClick();

 private:
  ImpressaoEtiquetas impressao_;
  QString arquivoPdf_;
};
