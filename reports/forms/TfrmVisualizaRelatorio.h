#pragma once
// "Visualização do relatório": the pages of a report as they will print,
// with the zoom (a step down or up, fit the page's width, fit the whole
// page), a search that marks each place the text is found and goes to the
// next or the previous one, the page set-up ("Configurar Página": A4 upright
// or on its side, the margins; the pages are laid out again), "Imprimir"
// (the print dialog first, proposing the printer queue the report was opened
// for), the exports "PDF" and "Excel" (the report's list as a spreadsheet,
// through the one spreadsheet writer) and "Fechar".
//
// The pages are the report engine's own drawing (rel::RenderizarPaginas) at
// the zoom's resolution; the search reads where that drawing puts its text
// (reports/BuscaRelatorio.h).
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVector>

#include "reports/BuscaRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

class QPushButton;
class QScrollArea;

class TfrmVisualizaRelatorio : public TfrmModelo {
  Q_OBJECT

 public:
  TfrmVisualizaRelatorio(QWidget* owner, rel::Relatorio relatorio, const QString& fila);

  QScrollArea* sbPaginas = nullptr;
  QPushButton* btZoomMenos = nullptr;
  QComboBox* cbZoom = nullptr;  // "Largura da página", "Página inteira", then the steps in percent
  QPushButton* btZoomMais = nullptr;
  QLineEdit* edBusca = nullptr;  // Enter finds the next place
  QPushButton* btBuscaAnterior = nullptr;
  QPushButton* btBuscaProxima = nullptr;
  QLabel* lbBusca = nullptr;  // "2 de 5", "Texto não encontrado."
  TBotaoPainel* btImprimir = nullptr;
  TBotaoPainel* btConfigurarPagina = nullptr;
  TBotaoPainel* btFechar = nullptr;
  TBotaoPainel* btPdf = nullptr;
  TBotaoPainel* btExcel = nullptr;

  // The zoom steps, in percent of the page's size at 96 dots per inch.
  static const QVector<int>& PassosZoom();
  // The scale the pages are drawn at (1: 96 dots per inch).
  double Zoom() const { return zoom_; }
  void DefinirZoom(double escala);  // kept between the smallest and the largest step
  void btZoomMaisClick();
  void btZoomMenosClick();
  void AjustarLargura();  // the page's width fills the view
  void AjustarPagina();   // a whole page fits the view

  // Finds the text from the first page (Enter, or a new text), then each
  // "Próxima" / "Anterior" the next or previous place, round the ends.
  void Buscar(const QString& texto);
  void btBuscaProximaClick();
  void btBuscaAnteriorClick();
  const QVector<rel::Ocorrencia>& Ocorrencias() const { return ocorrencias_; }
  int OcorrenciaAtual() const { return atual_; }  // -1: none

  // The page set-up: the form, and what it sets.
  void btConfigurarPaginaClick();
  void AplicarPagina(bool paisagem, double margemMm);
  bool Paisagem() const;
  double MargemMm() const;

  // The print dialog, then the report on the printer and in the copies chosen;
  // a cancelled dialog prints nothing.
  void btImprimirClick();
  void btFecharClick();
  // Ask for the file (save dialog) and write it; a cancelled dialog writes nothing.
  void btPdfClick();
  void btExcelClick();

  const rel::Relatorio& relatorio() const { return relatorio_; }
  const QString& fila() const { return fila_; }
  int quantidadePaginas() const { return static_cast<int>(imagens_.size()); }
  // The page as shown (its drawing at the zoom, the current place marked).
  QImage ImagemPagina(int pagina) const;

 private:
  rel::Relatorio relatorio_;
  QString fila_;
  rel::Montagem montagem_;
  double zoom_ = 1.0;
  QVector<QImage> imagens_;
  QVector<QLabel*> rotulos_;
  QWidget* conteudo_ = nullptr;
  QVector<rel::Ocorrencia> ocorrencias_;
  QString textoBuscado_;
  int atual_ = -1;

  void montarPaginas();    // lays the report out again and draws every page
  void desenharPaginas();  // draws every page at the zoom
  void mostrarPagina(int pagina);
  void irPara(int ocorrencia);
  double escalaPagina() const;  // page units to screen pixels at the zoom
  QSize areaVisivel() const;
};
