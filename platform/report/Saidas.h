#pragma once
// Where laid-out report pages go: drawn with a QPainter (printer, PDF, image,
// preview), written as text (a dump of what each page holds, an HTML page)
// or, for a roll report sent to a receipt printer, turned into the printer
// tag language of the POS printers.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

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

// Raises std::runtime_error when the PDF cannot be written.
void GravarPdf(const TRLDocumento& doc, QIODevice& saida, const TRLDocumentInfo& info);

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
};

// Prints on the printer of `impressora` (the job's settings). A roll report
// whose printer names a receipt printer goes there as tag text (below).
// Raises std::runtime_error "Impressora não encontrada: <queue>".
void ImprimirDocumento(const TRLDocumento& doc, const TRLPrinterWrapper& impressora);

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
