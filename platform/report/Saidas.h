#pragma once
// Where laid-out report pages go: drawn with a QPainter (printer, PDF, image,
// preview), written as text (a dump of what each page holds, an HTML page)
// or, for a roll report sent to a receipt printer, turned into the printer
// tag language of the POS printers.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "platform/report/RLReport.h"

class QIODevice;
class QPainter;

namespace rpt {

// ----- drawing

// Draws the page on a painter whose coordinates are report pixels (the caller
// scales from the device's resolution).
void DesenharPagina(QPainter& p, const TRLPagina& pagina);
// The page as an image, `escala` device pixels per report pixel.
QImage ImagemDaPagina(const TRLPagina& pagina, double escala = 1.0);

// ----- text dumps

// Every element of every page, one line each, positions in report pixels.
QString DespejoTexto(const TRLDocumento& doc);
// A plain HTML page: each report page a box, its texts, rules and images
// placed absolutely.
QString DespejoHtml(const TRLDocumento& doc, const QString& titulo = QString());

// ----- PDF

struct TRLDocumentInfo {
  QString Title;     // empty: the document's title
  QString Subject;
  QString Author;
  QString Keywords;
  QString Creator;
};

// Raises std::runtime_error when the PDF cannot be written; with `progresso`
// under the progress window (a cancellation raises ui::AbortException).
void GravarPdf(const TRLDocumento& doc, QIODevice& saida, const TRLDocumentInfo& info, bool progresso = false);

// The PDF filter: the pages to a file (FileName) or to a stream.
class TRLPDFFilter {
 public:
  QString FileName;
  bool ShowProgress = true;
  QString DisplayName = QStringLiteral("Documento PDF");
  TRLDocumentInfo DocumentInfo;
  // Raises std::runtime_error "Não foi possível gravar o arquivo <name>".
  void FilterPages(const TRLDocumento& doc) const;
  void FilterPages(const TRLDocumento& doc, QIODevice& saida) const;
};

// The HTML filter: DespejoHtml to a file or a stream.
class TRLHTMLFilter {
 public:
  QString FileName;
  bool ShowProgress = true;
  QString DisplayName = QStringLiteral("HTML");
  void FilterPages(const TRLDocumento& doc) const;
  void FilterPages(const TRLDocumento& doc, QIODevice& saida) const;
};

// ----- printing

// The queue a printer name stands for: "\\host\name" is its last part.
QString FilaDaImpressora(const QString& nome);

struct TRLTrabalhoImpressao {
  QString titulo;
  QString fila;  // empty: the default printer
  int copias = 1;
  bool duplex = false;
  bool progresso = false;  // the progress window, page by page, with "Cancelar"
};

// Prints on the printer of `impressora` (the job's settings). A roll report
// whose printer names a receipt printer goes there as tag text (below).
// Raises std::runtime_error "Impressora não encontrada: <queue>". With
// `progresso` the pages go out under the progress window (below); "Cancelar"
// abandons the job (the quiet cancellation).
void ImprimirDocumento(const TRLDocumento& doc, const TRLPrinterWrapper& impressora, bool progresso = false);

// ----- progress of prints and PDF exports

// The progress window of a print or PDF export whose report or filter asks
// for one (ShowProgress): told the job's title and page count, then each page
// done. Avancar answering false (the user pressed "Cancelar") stops the job
// before its next page: a print is abandoned, a PDF file is not left behind,
// and the job ends with the quiet cancellation (ui::AbortException).
class TRLProgresso {
 public:
  virtual ~TRLProgresso() = default;
  virtual void Iniciar(const QString& titulo, int paginas) = 0;
  virtual bool Avancar(int paginasFeitas) = 0;
  virtual void Terminar() = 0;
};
// Installs the progress window (tests: a scripted one); null: the program's,
// a window-modal dialog "Imprimindo página n de m" with "Cancelar" that shows
// itself only when the job lasts. Returns the one it replaces.
std::shared_ptr<TRLProgresso> DefinirProgresso(std::shared_ptr<TRLProgresso> progresso);

// How a job reaches a printer queue (empty: QPrinter). Returns the previous way.
using ImpressaoRelatorio = std::function<void(const TRLDocumento& doc, const TRLTrabalhoImpressao& trabalho)>;
ImpressaoRelatorio DefinirImpressaoRelatorio(ImpressaoRelatorio impressao);

// ----- receipt printers

// The roll report as text of the POS printer tag language: every row of text
// at its column of a `colunas`-wide line (bold runs in "<n>"), horizontal rules
// as "</linha_simples>", QR codes as "<qrcode>", Code 128 as "<code128c>" or
// "<code128>", pictures (the logo) as "<raster>" images, a "</corte>" after
// each page. Texts are escaped: data never becomes a printer command.
QString TextoTagsRolo(const TRLDocumento& doc, int colunas);
// Dots of a receipt printer per millimetre (203 per inch).
constexpr double kPontosPorMmRolo = 8.0;

// The program's receipt printers (impressoras.ini sectors). `setor` tells
// whether a printer name is one, with its sector and its columns; `imprimir`
// prints a tag text there. Without them every report goes to a queue.
struct ImpressoraRolo {
  std::function<bool(const QString& impressora, QString& setor, int& colunas)> setor;
  std::function<void(const QString& setor, const QString& texto, int copias)> imprimir;
};
void DefinirImpressoraRolo(ImpressoraRolo impressora);

}  // namespace rpt
